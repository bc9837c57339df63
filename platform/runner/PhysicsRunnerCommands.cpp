// Physics and navigation in the scenario runner.
#include "platform/runner/PhysicsRunnerCommands.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "platform/core/GameObject.h"
#include "platform/core/Value.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {

namespace {

// Lets a scenario cast rays, place objects and read physics or navigation state. The ray command
// and the ray.hit and ray.distance readouts share one LastRay through a shared_ptr that both
// lambdas capture, so it lives on after ExtendRunnerWithPhysics returns. The object properties
// keep no state: they look up the component when asked and give nullopt if it is missing, which
// the runner turns into a refusal.
struct LastRay {
  bool cast = false;
  std::string hit;  // empty: missed
  float distance = 0;
};

// ParseArg either throws a ScenarioError or returns the float alternative for OpArgType::Float, so
// std::get cannot meet another type here.
float Number(const std::string& text) {
  OpArg v = ScenarioRunner::ParseArg(text, OpArgType::Float);
  return std::get<float>(v);
}

}  // namespace

void ExtendRunnerWithPhysics(ScenarioRunner& runner) {
  auto last = std::make_shared<LastRay>();
  runner.AddCommand("ray",
                    {{"ray X Y Z DX DY DZ LENGTH",
                      "casts a ray; prints \"ray = OBJECT DISTANCE\" or \"ray = null\" and keeps the result"}},
                    [last](ScenarioRunner& r, const std::vector<std::string>& a, std::ostream& out) {
    // a[0] is the command's own name, so seven numbers make eight tokens.
    if (a.size() != 8) throw ScenarioError{2, "usage: ray X Y Z DX DY DZ LENGTH"};
    glm::vec3 origin(Number(a[1]), Number(a[2]), Number(a[3]));
    glm::vec3 dir(Number(a[4]), Number(a[5]), Number(a[6]));
    RaycastHit hit;
    last->cast = true;
    if (PhysicsWorld::Of(r.world()).Raycast(origin, dir, Number(a[7]), &hit)) {
      // The name is stored as text, not the collider's pointer, so ray.hit can still be read after
      // the object is destroyed or the world relaunched.
      last->hit = hit.collider->gameObject()->name;
      last->distance = hit.distance;
      out << "ray = " << last->hit << " " << Value(hit.distance).ToString() << "\n";
    } else {
      // A miss must wipe the earlier hit: ray.hit reads an empty name as null.
      last->hit.clear();
      last->distance = 0;
      out << "ray = null\n";
    }
  });
  runner.AddCommand("place",
                    {{"place OBJECT X Y Z", "moves an object (a body is teleported); coordinates within +-100000"}},
                    [](ScenarioRunner& r, const std::vector<std::string>& a, std::ostream&) {
    if (a.size() != 5) throw ScenarioError{2, "usage: place OBJECT X Y Z"};
    GameObject* o = r.FindObject(a[1]);
    // Far beyond any level, positions only overflow what reads them.
    constexpr double kFar = 100000.0;
    // All three coordinates are parsed before the move, so a refused one leaves the object where
    // it was.
    glm::vec3 to(ScenarioRunner::ParseNumber(a[2], -kFar, kFar, "place X"),
                 ScenarioRunner::ParseNumber(a[3], -kFar, kFar, "place Y"),
                 ScenarioRunner::ParseNumber(a[4], -kFar, kFar, "place Z"));
    if (Rigidbody* rb = o->GetComponent<Rigidbody>()) rb->MovePosition(to);
    else o->transform.SetPosition(to);
  });
  runner.AddReadouts({{"ray.hit", "the last ray's collider object, or null"}, {"ray.distance", "the last ray's distance"}},
                     [last](ScenarioRunner&, const std::string& target) -> std::optional<Value> {
    if (target == "ray.hit") return last->hit.empty() ? Value(nullptr) : Value::Object(last->hit);
    if (target == "ray.distance") return Value(last->distance);
    // nullopt passes the target on: the runner asks its other readouts, then its built-in targets.
    return std::nullopt;
  });
  runner.AddObjectProperty("velocity", "of its rigid body, else of its navigation agent", [](GameObject& o) -> std::optional<Value> {
    // The rigid body wins when an object has both components.
    if (Rigidbody* rb = o.GetComponent<Rigidbody>()) return Value(rb->velocity());
    if (NavigationAgent* a = o.GetComponent<NavigationAgent>()) return Value(a->velocity());
    return std::nullopt;
  });
  runner.AddObjectProperty("remainingDistance", "of its navigation agent", [](GameObject& o) -> std::optional<Value> {
    if (NavigationAgent* a = o.GetComponent<NavigationAgent>()) return Value(a->remainingDistance());
    return std::nullopt;
  });
  runner.AddObjectProperty("pathPending", "whether its navigation agent waits for a path", [](GameObject& o) -> std::optional<Value> {
    if (NavigationAgent* a = o.GetComponent<NavigationAgent>()) return Value(a->pathPending());
    return std::nullopt;
  });
  runner.AddObjectProperty("contacts", "names of what its colliders touch", [](GameObject& o) -> std::optional<Value> {
    auto colliders = o.GetComponents<Collider>();
    // No collider means the property is refused; a collider that touches nothing, or a world
    // without a PhysicsWorld, gives an empty list.
    if (colliders.empty()) return std::nullopt;
    PhysicsWorld* physics = o.world().GetSystem<PhysicsWorld>();
    // Names are kept once, in the order found. Two colliders that both touch "Fence" give one
    // entry, and so do two different objects that are both named "Fence".
    std::vector<std::string> names;
    if (physics)
      for (Collider* c : colliders)
        for (Collider* other : physics->ContactsOf(*c))
          if (std::find(names.begin(), names.end(), other->gameObject()->name) == names.end())
            names.push_back(other->gameObject()->name);
    return Value(names);
  });
  runner.AddObjectProperty("colliderEnabled", "whether its first collider is enabled", [](GameObject& o) -> std::optional<Value> {
    if (Collider* c = o.GetComponent<Collider>()) return Value(c->enabled());
    return std::nullopt;
  });
}

}  // namespace hl
