// Runner commands, targets and object properties of physics and navigation:
//
//   ray X Y Z DX DY DZ LENGTH   casts a ray; prints "ray = OBJECT DISTANCE"
//                               or "ray = null", and keeps the result
//   place OBJECT X Y Z          moves an object (a body is teleported);
//                               OBJECT is a runner path (@Level4/Criminal);
//                               coordinates within +-100000
//   get ray.hit | ray.distance  the last ray's collider object and distance
//   get @Object.velocity        of its Rigidbody, else of its agent
//   get @Object.remainingDistance | .pathPending   of its agent
//   get @Object.contacts        names of what its colliders touch
//   get @Object.colliderEnabled of its first collider
#pragma once

namespace hl {

class ScenarioRunner;

void AddPhysicsRunnerCommands(ScenarioRunner& runner);

}  // namespace hl
