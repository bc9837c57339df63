// A component that writes every callback it gets into a shared journal,
// for tests of the frame order and of activation.
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl::test {

class Recorder : public Component {
  HL_COMPONENT(Recorder)
 public:
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnFixedUpdate() override { Note("fixed"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationQuit() override { Note("quit"); }
  void Ping() { Note("ping"); }
  void Describe(OpBinder& b) override { b.Op("Ping", &Recorder::Ping); }

  void Note(const std::string& what) {
    if (journal_) journal_->push_back(label_ + ":" + what);
  }

 private:
  std::vector<std::string>* journal_;
  std::string label_;
};

// Journal entries without the per-frame noise, for activation tests.
inline std::vector<std::string> Lifecycle(const std::vector<std::string>& journal) {
  std::vector<std::string> out;
  for (auto& e : journal)
    if (e.find(":update") == std::string::npos && e.find(":fixed") == std::string::npos &&
        e.find(":late") == std::string::npos)
      out.push_back(e);
  return out;
}

}  // namespace hl::test
