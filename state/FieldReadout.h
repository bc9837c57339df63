// Runner readouts of a long-lived object: every inspection field printed as
// "Type.FIELD = VALUE", one a line. Dotted fields (one per record or
// source) are left out; they are read one at a time as targets.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/runner/ScenarioRunner.h"

namespace hl {

class Component;

void PrintFieldSummary(Component& component, std::ostream& out);

// A runner command NAME, without arguments, that prints the summary of
// T::Instance() (refused when the world has none).
template <class T>
void AddReadoutCommand(ScenarioRunner& runner, const std::string& name, std::string description) {
  runner.AddCommand(name, {{name, std::move(description)}}, [name](ScenarioRunner&, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) throw ScenarioError{2, name + " takes no argument"};
    T* instance = T::Instance();
    if (!instance) throw ScenarioError{2, name + ": no " + std::string(T::StaticTypeName()) + " in this world"};
    PrintFieldSummary(*instance, out);
  });
}

}  // namespace hl
