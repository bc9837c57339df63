// Builds the mission scene. Main-thread steps make the objects; the chosen
// level's navigation mesh is baked in a background step, so a background
// load of the scene shows progress while it bakes.
#include "scenes/GamePlayScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdsRunner.h"
#include "loading/LoadingManager.h"
#include "sound/SoundManager.h"
#include "sound/SoundManagerRunner.h"
#include "mission/ArrowFollowTarget.h"
#include "mission/DogDust.h"
#include "mission/DogFootsteps.h"
#include "mission/LevelManager.h"
#include "mission/LevelsData.h"
#include "mission/LookAt.h"
#include "mission/MoveDog.h"
#include "mission/Patrol.h"
#include "mission/PlayUI.h"
#include "mission/Player.h"
#include "mission/PolicemanMovement.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/MinimapOverlay.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModelLibrary.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "scenes/DogFollowCamera.h"
#include "scenes/GamePlayHud.h"
#include "scenes/LoadingWindow.h"
#include "scenes/PromoViews.h"
#include "scenes/GamePlayLayoutReader.h"
#include "state/GameManager.h"

namespace hl {
namespace {

// The four breeds of the garage, in its order.
std::string DogModel(int index) { return "Dog" + std::to_string(index + 1); }

// Position and yaw are local to the parent; a null parent makes a top-level object. Most of the
// builders below create their objects through here.
GameObject* Make(Scene& scene, const std::string& name, GameObject* parent, glm::vec3 at = {0, 0, 0}, float yaw = 0) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

// Returns the renderer so a caller can go on setting it up, as Actor does with the look rules.
ModelRenderer* Model(GameObject* o, const char* model, glm::vec4 colour = {0, 0, 0, 0}) {
  auto* r = o->AddComponent<ModelRenderer>();
  r->SetModel(model, colour);
  return r;
}

// A model built at unit size, scaled to `size` on a child so the parent's
// collider keeps its own size.
void UnitModel(Scene& scene, GameObject* parent, const char* model, glm::vec3 size, glm::vec4 colour = {0, 0, 0, 0}) {
  GameObject* visual = Make(scene, "Model", parent);
  visual->transform.localScale = size;
  Model(visual, model, colour);
}

// The centre is raised by half the height so the box stands on the object's origin: 3 metres high
// gives a centre at 1.5. Layout positions are footprint centres, so objects can be placed at them
// directly.
Collider* Box(GameObject* o, glm::vec3 size, bool trigger) {
  auto* c = o->AddComponent<Collider>(ColliderShape::Box);
  c->size = size;
  c->center = {0.0f, size.y * 0.5f, 0.0f};
  c->isTrigger = trigger;
  return c;
}

// Stands on the origin like Box: a height of 1.8 puts the centre at 0.9.
Collider* Capsule(GameObject* o, float radius, float height, bool trigger) {
  auto* c = o->AddComponent<Collider>(ColliderShape::Capsule);
  c->radius = radius;
  c->height = height;
  c->center = {0.0f, height * 0.5f, 0.0f};
  c->isTrigger = trigger;
  return c;
}

// An animated character: an Animator with its controller name, and a model with the actor look
// rules. The Animator is returned for the scripts that drive it, such as Player and
// PolicemanMovement.
Animator* Actor(GameObject* o, const char* model, const char* controller, glm::vec4 colour = {0, 0, 0, 0}) {
  auto* anim = o->AddComponent<Animator>();
  anim->controller = controller;
  Model(o, model, colour)->AddActorLookRules();
  return anim;
}

// The collider is the whole layout box whatever the kind; the kind decides just what is drawn. A
// kind not named below is drawn as a building.
void Obstacle(Scene& scene, GameObject* parent, const LayoutBox& box, const std::string& name) {
  GameObject* o = Make(scene, name, parent, box.at, box.yaw);
  Box(o, box.size, false);
  const std::string& k = box.kind;
  if (k == "seat") {
    // A row of seats along the box's long side.
    bool alongX = box.size.x >= box.size.z;
    float length = alongX ? box.size.x : box.size.z;
    // Rounding down keeps seats at least 0.6 apart once there is more than one, and a shorter box
    // still gets one. A length of 3.2 gives 5 seats at a spacing of 0.64.
    int seats = std::max(1, static_cast<int>(length / 0.6f));
    for (int i = 0; i < seats; ++i) {
      // Centres each seat in its own share of the length: for those 5 seats the offsets run from
      // -1.28 through 0 to 1.28.
      float offset = -length * 0.5f + (static_cast<float>(i) + 0.5f) * (length / static_cast<float>(seats));
      GameObject* seat = Make(scene, "Seat", o, alongX ? glm::vec3{offset, 0, 0} : glm::vec3{0, 0, offset},
                              alongX ? 0.0f : 90.0f);
      Model(seat, "Seat");
    }
  } else if (k == "tree") {
    // Drawn at the model's own size; the box's size shapes the collider alone.
    Model(Make(scene, "Model", o), "Tree");
  } else if (k == "car" && std::max(box.size.x, box.size.z) <= 5.0f) {
    // The car model is not scaled either, just turned a quarter when the box is longer in x. Boxes
    // with a side above 5 metres fall to the next branch, which stretches a crate to fit.
    Model(Make(scene, "Model", o, {0, 0, 0}, box.size.x > box.size.z ? 90.0f : 0.0f), "Car");
  } else if (k == "car") {
    UnitModel(scene, o, "Crate", box.size, {0.85f, 0.55f, 0.1f, 1.0f});  // a bus
  } else if (k == "container") {
    UnitModel(scene, o, "Crate", box.size, {0.2f, 0.35f, 0.6f, 1.0f});
  } else if (k == "crate") {
    UnitModel(scene, o, "Crate", box.size);
  } else if (k == "counter") {
    UnitModel(scene, o, "Wall", box.size, {0.5f, 0.45f, 0.42f, 1.0f});
  } else if (k == "wall") {
    UnitModel(scene, o, "Wall", box.size);
  } else if (k == "window wall") {
    // The parts are generated for this size instead of being looked up by SetModel, so the name is
    // filled in by hand.
    auto* model = Make(scene, "Model", o)->AddComponent<ModelRenderer>();
    model->parts = RenderModelLibrary::WindowWall(box.size);
    model->modelName = "WindowWall";
  } else {
    // Laid out for its size, so windows and doors keep theirs; the seed
    // from its place picks the colour and the roof.
    auto* model = Make(scene, "Model", o)->AddComponent<ModelRenderer>();
    // The same place and height give the same seed on every run, while moving a building can
    // change its look. At x = 10, z = 4 with height 8 the seed is 70 + 52 + 8 = 130. A negative
    // sum wraps round in the unsigned cast, which is well defined.
    model->parts = RenderModelLibrary::SizedBuilding(
        box.size, static_cast<uint32_t>(std::lround(box.at.x * 7.0f + box.at.z * 13.0f + box.size.y)));
    model->modelName = "Building";
  }
}

// A trigger volume that reports contact without blocking. The collider takes the full height of
// the box, but the optional model is scaled in x and z alone, so a tall zone does not stretch its
// marking. A null model leaves the zone invisible.
GameObject* Zone(Scene& scene, GameObject* parent, const LayoutBox& box, const std::string& name, const char* tag,
                 const char* model, glm::vec4 colour) {
  GameObject* o = Make(scene, name, parent, box.at, box.yaw);
  o->tag = tag;
  Box(o, box.size, true);
  if (model) UnitModel(scene, o, model, {box.size.x, 1.0f, box.size.z}, colour);
  return o;
}

// The terminal looks out onto the apron: an airliner parked beyond the
// boundary wall nearest the dog's start, side on to it and turned a
// little, so it stands over the wall close by from the first moment. Only
// scenery: it stands outside the level and has no collider.
void Apron(Scene& scene, GameObject* parent, const LevelLayout& L) {
  // The ground is centred on the level's origin, so half its size is the distance from there to
  // each wall.
  const glm::vec2 half = L.ground * 0.5f;
  const glm::vec2 dog{L.dogStart.at.x, L.dogStart.at.z};
  // Distances to the walls at +x, -x, +z, -z.
  const float gaps[] = {half.x - dog.x, half.x + dog.x, half.y - dog.y, half.y + dog.y};
  // Indices 0 and 1 are the x walls, 2 and 3 the z walls, and an even index is the positive side.
  // On a tie the first wall wins.
  const int wall = static_cast<int>(std::min_element(std::begin(gaps), std::end(gaps)) - std::begin(gaps));
  constexpr float kOut = 26.0f;  // beyond the wall by more than half a wing
  const float side = wall % 2 == 0 ? 1.0f : -1.0f;
  glm::vec2 at = dog;
  // On a 60 x 40 ground with the dog at (0, -15) the gaps are 30, 30, 35 and 5, so wall 3 is
  // chosen, `side` is -1 and the plane stands at (0, -46).
  if (wall < 2) at.x = side * (half.x + kOut);
  else at.y = side * (half.y + kOut);
  // Along the wall, nose towards the level's middle so the whole length shows.
  float yaw = wall < 2 ? (dog.y > 0 ? 180.0f : 0.0f) : (dog.x > 0 ? -90.0f : 90.0f);
  // The extra turn changes sign with the side of the level.
  yaw += 15.0f * side;
  GameObject* plane = Make(scene, "ParkedAirplane", parent, {at.x, 0.0f, at.y}, yaw);
  Model(plane, "Airplane");
  // The apron's tarmac under it, reaching back to the terminal.
  const glm::vec3 tarmac = wall < 2 ? glm::vec3{2 * kOut + 8, 1, L.ground.y + 60} : glm::vec3{L.ground.x + 60, 1, 2 * kOut + 8};
  // The strip is 60 deep and centred 26 beyond the wall, so it runs 4 metres back under the level.
  // It lies 2 centimetres lower than the level's floor so the two surfaces do not flicker where
  // they overlap.
  UnitModel(scene, Make(scene, "Apron", parent, {wall < 2 ? at.x : 0.0f, -0.02f, wall < 2 ? 0.0f : at.y}), "Ground",
            tarmac, {0.36f, 0.37f, 0.39f, 1});
}

// The parts of a level the scene step needs afterwards. Ground and obstacles are kept apart
// because the navigation mesh takes them as different kinds of source.
struct BuiltLevel {
  GameObject* root = nullptr;
  GameObject* ground = nullptr;
  GameObject* obstacles = nullptr;
};

// The level's ground plan for the minimap: the floor, then every box that
// stands on it, coloured by what it is.
std::vector<MinimapShape> MinimapPlan(const LevelLayout& L) {
  const bool cabin = L.setting == "airplane";
  glm::vec4 floor = cabin ? glm::vec4{0.42f, 0.38f, 0.52f, 1} :
                    L.setting == "park" ? glm::vec4{0.36f, 0.58f, 0.32f, 1} :
                    L.setting == "airport" ? glm::vec4{0.72f, 0.72f, 0.70f, 1} :
                                             glm::vec4{0.30f, 0.30f, 0.33f, 1};  // roads and yards
  std::vector<MinimapShape> plan;
  // Coordinates are local to the level, and the floor is centred on its origin as in BuildLevel.
  // The boundary walls are not in the plan; the floor's edge shows where they stand.
  plan.push_back({{0.0f, 0.0f}, L.ground, 0.0f, floor});
  for (const LayoutBox& b : L.obstacles) {
    glm::vec4 c = b.kind == "building" ? glm::vec4{0.80f, 0.62f, 0.45f, 1} :
                  b.kind == "container" ? glm::vec4{0.80f, 0.42f, 0.22f, 1} :
                  b.kind == "wall" ? glm::vec4{0.85f, 0.85f, 0.85f, 1} :
                  b.kind == "tree" ? glm::vec4{0.15f, 0.42f, 0.15f, 1} :
                  b.kind == "water" ? glm::vec4{0.20f, 0.40f, 0.75f, 1} :
                  b.kind == "seat" || b.kind == "counter" ? glm::vec4{0.25f, 0.35f, 0.60f, 1} :
                                                            glm::vec4{0.60f, 0.60f, 0.55f, 1};
    // Seen from above: x and z are kept, height is dropped, and the yaw carries over.
    plan.push_back({{b.at.x, b.at.z}, {b.size.x, b.size.z}, b.yaw, c});
  }
  return plan;
}

// Builds one level under a single root: ground, walls, obstacles, intro camera, criminal, zones
// and people. LevelsData on the root gathers the references and flags that the mission code needs.
// The optional parts of the layout are built just when present.
BuiltLevel BuildLevel(Scene& scene, const LevelLayout& L) {
  BuiltLevel built;
  GameObject* root = Make(scene, "Level" + std::to_string(L.mission), nullptr);
  built.root = root;
  auto* data = root->AddComponent<LevelsData>();
  data->IsPoliceManMoving = L.IsPoliceManMoving;
  data->IsSuspiciousManGetLevel = L.IsSuspiciousManGetLevel;
  data->IsBagPickLevel = L.IsBagPickLevel;
  data->IsHitLevel = L.IsHitLevel;
  data->IsAirplaneLevel = L.IsAirplaneLevel;
  const bool cabin = L.setting == "airplane";

  // Ground and the boundary walls around it.
  GameObject* ground = Make(scene, "Ground", root);
  auto* floor = ground->AddComponent<Collider>(ColliderShape::Box);
  // A slab one metre thick whose top lies at y = 0, the height that layout positions start from.
  floor->size = {L.ground.x, 1.0f, L.ground.y};
  floor->center = {0.0f, -0.5f, 0.0f};
  glm::vec4 floorColour = cabin ? glm::vec4{0.35f, 0.3f, 0.45f, 1} :
                          L.setting == "airport" ? glm::vec4{0.75f, 0.75f, 0.72f, 1} :
                          L.setting == "park" ? glm::vec4{0.35f, 0.55f, 0.3f, 1} :
                          L.setting == "docks" ? glm::vec4{0.45f, 0.45f, 0.47f, 1} :
                                                 glm::vec4{0.4f, 0.4f, 0.42f, 1};
  UnitModel(scene, ground, "Ground", {L.ground.x, 1.0f, L.ground.y}, floorColour);
  built.ground = ground;

  GameObject* obstacles = Make(scene, "Obstacles", root);
  built.obstacles = obstacles;
  float wallHeight = cabin ? 2.6f : 3.0f;
  float hw = L.ground.x * 0.5f, hd = L.ground.y * 0.5f;
  // The terminal's outer walls are glass, onto the apron.
  const char* boundary = L.setting == "airport" ? "window wall" : "wall";
  // Each wall is centred half a metre outside the edge, so its inner face meets the ground
  // exactly. The two along x are 2 metres longer to close the corners: on a 60 metre ground they
  // span -31 to 31, level with the outer faces of the side walls.
  const LayoutBox walls[] = {{boundary, {0, 0, hd + 0.5f}, {L.ground.x + 2, wallHeight, 1}, 0},
                             {boundary, {0, 0, -hd - 0.5f}, {L.ground.x + 2, wallHeight, 1}, 0},
                             {boundary, {hw + 0.5f, 0, 0}, {1, wallHeight, L.ground.y}, 0},
                             {boundary, {-hw - 0.5f, 0, 0}, {1, wallHeight, L.ground.y}, 0}};
  // The walls go under the same parent as the obstacles, so the navigation bake takes them in too.
  for (const LayoutBox& w : walls) Obstacle(scene, obstacles, w, "BoundaryWall");
  for (std::size_t i = 0; i < L.obstacles.size(); ++i)
    Obstacle(scene, obstacles, L.obstacles[i], L.obstacles[i].kind + std::to_string(i + 1));

  // Placed under the root and not under the obstacles, which keeps the scenery out of the
  // navigation sources.
  if (L.setting == "airport") Apron(scene, root, L);

  GameObject* start = Make(scene, "DogStartPoint", root, L.dogStart.at, L.dogStart.yaw);
  data->DogStartPoint = start;

  // The intro camera glides toward the start point; outside the cabin it
  // keeps the dog's start in view.
  GameObject* intro = Make(scene, "IntroCamera", root, L.introCamera);
  // Comes after Make because the direction depends on the position set there.
  intro->transform.LookAt(L.introLookAt);
  intro->AddComponent<Camera>()->depth = 1;
  // About a third of the way to the point looked at. On the fallback level the camera goes from
  // (6, 6, -18) to (3.9, 4.25, -15.2).
  glm::vec3 glideTo = L.introCamera + (L.introLookAt - L.introCamera) * 0.35f;
  // A sibling of the camera and not its child, so the goal stays put while the camera moves.
  GameObject* glideEnd = Make(scene, "IntroCameraEnd", root, glideTo);
  auto* glide = intro->AddComponent<MoveDog>();
  glide->StartPoint = &intro->transform;
  glide->End = &glideEnd->transform;
  glide->Speed = cabin ? 0.01f : 0.03f;
  if (!L.IsAirplaneLevel) intro->AddComponent<LookAt>();
  data->StartCamera = intro;

  // The criminal and his loop.
  GameObject* criminal = Make(scene, "Criminal", root, L.criminal.start.at, L.criminal.start.yaw);
  // An untagged criminal looks the same and walks the same, but code that tests for this tag
  // passes him by. The spelling is part of the tag.
  if (L.criminal.tagged) criminal->tag = "SuspeciousMan";
  auto* body = criminal->AddComponent<Rigidbody>();
  // Kinematic and without gravity: the physics leaves his movement to the navigation agent. His
  // capsule is a trigger, so he registers contact without pushing the dog.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  Capsule(criminal, 0.35f, 1.8f, true);
  Actor(criminal, "Criminal", "Criminal");
  auto* agent = criminal->AddComponent<NavigationAgent>();
  agent->speed = L.criminal.speed;
  agent->acceleration = 12.0f;
  agent->angularSpeed = 360.0f;
  // Hit levels start him at the hand-over; a patroller walks from the start;
  // anyone else waits for the dog to come into his area.
  bool startedAtHandOver = L.IsHitLevel && !L.IsAirplaneLevel;
  // The hand-over rule outranks patrolling: on a hit level outside the airplane the agent starts
  // off even for a patroller. On other levels it follows the patrolling flag.
  agent->SetEnabled(L.criminal.patrolling && !startedAtHandOver);
  auto* patrol = criminal->AddComponent<Patrol>();
  // Stays on for a criminal who is waiting with his agent off; just the hand-over case switches
  // both off.
  patrol->SetEnabled(!startedAtHandOver);
  // The waypoints hang under the root and not under the criminal, or they would travel with him.
  GameObject* waypoints = Make(scene, "Waypoints", root);
  for (std::size_t i = 0; i < L.criminal.waypoints.size(); ++i)
    patrol->points.push_back(&Make(scene, "Waypoint" + std::to_string(i), waypoints, L.criminal.waypoints[i])->transform);
  data->CriminalTarget = criminal;

  // No model, so the area cannot be seen in play.
  if (L.criminalArea) Zone(scene, root, *L.criminalArea, "CriminalArea", "CriminalArea", nullptr, {});
  for (std::size_t i = 0; i < L.hidingPoints.size(); ++i)
    Zone(scene, root, L.hidingPoints[i], "HiddenPoint" + std::to_string(i + 1), "HiddenPoint", "Zone",
         {0.9f, 0.2f, 0.2f, 0.45f});
  for (std::size_t i = 0; i < L.metalDetectors.size(); ++i) {
    GameObject* gate = Zone(scene, root, L.metalDetectors[i], "MetalDetector" + std::to_string(i + 1),
                            "MetalDetector", nullptr, {});
    // The gate's frame spans the short side of the zone.
    bool acrossX = L.metalDetectors[i].size.x >= L.metalDetectors[i].size.z;
    Model(Make(scene, "Frame", gate, {0, 0, 0}, acrossX ? 0.0f : 90.0f), "MetalDetector");
  }

  // The one thing the arrow leads to: the criminal, unless this is a bag level that has a bag. A
  // bag level without one keeps the criminal, so the target is not null. A bag on any other level
  // is still built but does not become the target.
  GameObject* arrowTarget = criminal;
  if (L.bag) {
    GameObject* bag = Make(scene, "SuspiciousBag", root, L.bag->at, L.bag->yaw);
    bag->tag = "Bag";
    Box(bag, {1.4f, 1.0f, 1.4f}, true);
    Model(bag, "Bag");
    if (L.IsBagPickLevel) arrowTarget = bag;
  }
  if (L.officer) {
    GameObject* officer = Make(scene, "Officer", root, L.officer->at, L.officer->yaw);
    // This tag belongs to the standing officer. The policeman built further down is another
    // character, who shares the model but carries no tag from here.
    officer->tag = "PoliceMan";
    Capsule(officer, 0.6f, 1.8f, true);
    Model(officer, "Officer");
    officer->AddComponent<MinimapMarker>()->icon = "officer";
    if (!L.IsAirplaneLevel) officer->AddComponent<LookAt>();
    // Built but hidden; LevelsData keeps the reference through which he can be shown later.
    officer->SetActive(false);
    data->PoliceMan = officer;
  }
  // Added once the target is settled, so either the criminal or the bag gets it and not both. The
  // officer has a marker of his own.
  auto* marker = arrowTarget->AddComponent<MinimapMarker>();
  marker->icon = arrowTarget == criminal ? "criminal" : "bag";
  marker->SetActive(false);
  data->ArrowTarget = arrowTarget;

  if (L.policeman) {
    // He gets no collider here and takes no part in the officer's trigger; his movement component
    // receives the animator it drives.
    GameObject* police = Make(scene, "Policeman", root, L.policeman->at, L.policeman->yaw);
    auto* mover = police->AddComponent<PolicemanMovement>();
    mover->PoliceAnimator = Actor(police, "Officer", "Officer", {0.2f, 0.3f, 0.7f, 1.0f});
  }
  for (std::size_t i = 0; i < L.bystanders.size(); ++i) {
    GameObject* b = Make(scene, "Bystander" + std::to_string(i + 1), root, L.bystanders[i].at, L.bystanders[i].yaw);
    // Bystanders get no collider and are not under the obstacles, so they do not block the dog or
    // cut holes in the navigation mesh.
    Model(b, "Civilian");
    if (!L.IsAirplaneLevel) b->AddComponent<LookAt>();
  }
  // Each level's root sits at the world origin, so two active levels would stand inside each
  // other. All of them therefore leave here switched off.
  root->SetActive(false);
  return built;
}

// The dog with the two children LevelManager is given separately.
struct BuiltDog {
  GameObject* dog = nullptr;
  GameObject* camera = nullptr;
  GameObject* policeTarget = nullptr;
};

// Called twice for each breed, once for open levels and once for the cabin, where the dog is
// slower and the camera lower and closer. The HUD must exist first, because Player is wired to its
// buttons here. The dog is returned inactive.
BuiltDog BuildDog(Scene& scene, const std::string& name, int index, bool airplane, const GamePlayHud& hud) {
  BuiltDog built;
  GameObject* dog = Make(scene, name, nullptr);
  dog->tag = "Player";
  auto* body = dog->AddComponent<Rigidbody>();
  body->mass = 30.0f;
  // Keeps the dog from tipping over on slopes or in collisions while leaving it free to turn about
  // the vertical axis.
  body->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
  // A solid capsule, unlike those of the criminal and the officer, so walls stop the dog while
  // zones let it through.
  Capsule(dog, 0.35f, 0.9f, false);
  auto* controller = dog->AddComponent<CharacterController>();
  controller->runSpeed = airplane ? 4.3f : 5.2f;
  Animator* anim = Actor(dog, DogModel(index).c_str(), "Dog");
  auto* player = dog->AddComponent<Player>();
  player->DogAnimatior = anim;
  player->AttackButton = hud.attackButton;
  player->BarkButton = hud.barkButton;
  player->PickBagButton = hud.pickBagButton;
  // The bag at the dog's mouth is a separate, hidden object, not the one lying in the level.
  GameObject* carried = Make(scene, "CarriedBag", dog, {0.0f, 0.55f, 0.75f});
  Model(carried, "Bag");
  carried->SetActive(false);
  player->Bag = carried;
  GameObject* sounds = Make(scene, "Swimming_ Particles & Sounds", dog);
  for (const char* s : {"Paddle", "Splash"}) {
    auto* source = Make(scene, s, sounds)->AddComponent<AudioSource>();
    // Silent until something plays them; otherwise they would sound as soon as the dog is switched
    // on.
    source->playOnAwake = false;
  }
  // Dust from the paws while running, one burst in front of the dog at the catch.
  auto* dust = dog->AddComponent<DogDust>();
  // Placed behind the dog's centre, at the hind paws, while the burst below is a metre in front.
  dust->Dust = Make(scene, "RunDust", dog, {0.0f, 0.05f, -0.45f})->AddComponent<ParticleSystem>();
  // Scales the component's own default, so a change to that default carries over to the cabin.
  if (airplane) dust->MaxDustRate *= 0.4f;  // the cabin's carpet
  ParticleSystem* burst = Make(scene, "BustedBurst", dog, {0.0f, 0.6f, 1.0f})->AddComponent<ParticleSystem>();
  // With a rise of 1.2 and a pull of 3 the particles peak after 0.4 seconds, about 0.24 metres up,
  // and are back near 0.1 when their 0.7 seconds end. The end colour has no alpha, so they fade
  // out rather than vanish.
  burst->lifetime = 0.7f;
  burst->maxParticles = 40;
  burst->spawnRadius = 0.3f;
  burst->baseVelocity = {0.0f, 1.2f, 0.0f};
  burst->gravity = {0.0f, -3.0f, 0.0f};
  burst->startSize = 0.22f;
  burst->endSize = 0.08f;
  burst->startColour = {1.0f, 0.92f, 0.45f, 0.9f};
  burst->endColour = {1.0f, 1.0f, 1.0f, 0.0f};
  dust->Burst = burst;
  auto* steps = dog->AddComponent<DogFootsteps>();
  steps->DogAnimator = anim;
  steps->Step = AudioClipLibrary::Get("Footstep");
  steps->Source = Make(scene, "Footsteps", dog)->AddComponent<AudioSource>();
  steps->Source->playOnAwake = false;
  // The scene step creates the sound manager before the dogs so that it can be found here. Without
  // one the source keeps its default output.
  if (SoundManager* sm = SoundManager::Instance()) steps->Source->outputAudioMixerGroup = sm->GameSound;
  GameObject* camera = Make(scene, airplane ? "AirplaneDogCamera" : "DogCamera", dog,
                            airplane ? glm::vec3{0.0f, 1.7f, -2.6f} : glm::vec3{0.0f, 2.4f, -4.8f});
  camera->transform.SetLocalEulerAngles({airplane ? 12.0f : 15.0f, 0.0f, 0.0f});
  camera->AddComponent<Camera>();
  auto* follow = camera->AddComponent<DogFollowCamera>();
  // Taken from the position just given to Make, so the open and cabin distances are written in one
  // place.
  follow->Offset = camera->transform.localPosition;
  follow->LookHeight = airplane ? 1.15f : 0.9f;  // the pitch of the old fixed view
  if (airplane) follow->MaxLookAhead = 1.0f;     // the cabin is narrow
  // Each dog carries a camera of its own, so they start off and LevelManager gets the list to pick
  // from.
  camera->SetActive(false);
  built.camera = camera;
  // A point beside the dog and slightly behind it. As a child it moves and turns with the dog, so
  // a follower aiming for it stays at its side.
  built.policeTarget = Make(scene, "PoliceManTarget", dog, {2.2f, 0.0f, -0.6f});
  dog->SetActive(false);
  built.dog = dog;
  return built;
}

// The mission and dog the menu chose. A scene opened without a choice (a
// direct start) plays the first mission with the first dog rather than an
// empty scene.
int ChosenMission() {
  // More than a query: with a progress object but no choice it selects the first mission or dog
  // there, so later readers of the selection see the same answer. Without the object it just
  // returns 1.
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log::Error("GamePlay: no progress object; the scene has no mission to play");
    return 1;
  }
  if (!gm->SelectedLevel) {
    Log::Error("GamePlay: no mission chosen; playing mission 1");
    gm->SelectLevelById(1);
  }
  if (!gm->SelectedDog) {
    Log::Warning("GamePlay: no dog chosen; playing the first dog");
    gm->SelectDogById(1);
  }
  // Covers the case where even the selection of mission 1 left nothing selected.
  return gm->SelectedLevel ? gm->SelectedLevel->Id : 1;
}

}  // namespace

// Stores settings and a recipe; no scene object is made yet. The recipe queues four stages: build
// the objects, look up the mesh folders, bake in the background, install the mesh. Each stage
// hands its result on through shared pointers.
void RegisterGamePlayScene(World& world, int buildIndex) {
  Application& app = world.app();
  app.RegisterSetting(
      "levels",
      [&app](const std::string& path) {
        // Refusing an empty path leaves the earlier value in place, so DefaultPath can still
        // apply.
        if (path.empty()) return false;
        app.SetString("levels", path);
        return true;
      },
      "the level file of the mission scene");
  for (const char* name : {"navmesh.cache", "navmesh.write"}) {
    // `name` is captured by value because the loop variable is gone by the time a setting arrives.
    // It points to a string literal, which lives as long as the program.
    app.RegisterSetting(
        name,
        [&app, name](const std::string& folder) {
          app.SetString(name, folder);
          return true;
        },
        std::string(name) == "navmesh.cache" ? "the folder of navigation meshes baked with the build"
                                              : "the folder new navigation mesh bakes are kept in");
  }
  world.scenes().Register(kGamePlaySceneName, buildIndex, [](SceneBuild& build) {
    // Shared because the steps run after this function has returned, when its locals no longer
    // exist.
    auto sources = std::make_shared<NavMeshSources>();
    // The outer pointer is a slot that the background step fills and the last step reads; the
    // inner one is the mesh itself, null until it is baked.
    auto mesh = std::make_shared<std::shared_ptr<NavMesh>>();
    build.Step([&build, sources] {
      Scene& scene = build.scene();
      World& world = build.world();
      const int chosen = ChosenMission();  // settled before the HUD reads it
      std::vector<LevelLayout> layouts =
          GamePlayLayoutReader::ReadFile(world.app().GetString("levels", GamePlayLayoutReader::DefaultPath()));

      // Long-lived objects this scene brings along; copies remove themselves.
      CreateAdsObjects(world);
      CreateSoundManagerObject(world);
      // Made before the loading window and the promotions, which both take it as an argument.
      auto* loader = Make(scene, "LoadingManager", nullptr)->AddComponent<LoadingManager>();

      GamePlayHud hud = BuildGamePlayHud(scene);
      LoadingWindowParts loading = BuildLoadingWindow(scene, *loader);
      hud.ui->LoadingPanel = loading.window;
      AttachPromotions(scene, nullptr, nullptr, loading.promotionPlace, loader);
      // Both lists and `dummies` are filled in breed order, so one index means the same breed in
      // each.
      std::vector<BuiltDog> dogs, airplaneDogs;
      std::vector<GameObject*> dummies;
      for (int i = 0; i < kDogCount; ++i) {
        dogs.push_back(BuildDog(scene, "Dog" + std::to_string(i + 1), i, false, hud));
        airplaneDogs.push_back(BuildDog(scene, "AirplaneDog" + std::to_string(i + 1), i, true, hud));
        // A model that moves and nothing else: no physics, no Player and no camera.
        GameObject* dummy = Make(scene, "DummyDog" + std::to_string(i + 1), nullptr);
        Model(dummy, DogModel(i).c_str());
        // The dummy trots a few steps forward during the intro.
        GameObject* ahead = Make(scene, "Ahead", dummy, {0.0f, 0.0f, 3.0f});
        auto* trot = dummy->AddComponent<MoveDog>();
        trot->StartPoint = &dummy->transform;
        trot->End = &ahead->transform;
        trot->Speed = 0.004f;
        dummy->SetActive(false);
        dummies.push_back(dummy);
      }
      GameObject* arrow = Make(scene, "Arrow", nullptr);
      Model(arrow, "Arrow");
      arrow->AddComponent<ArrowFollowTarget>();
      arrow->SetActive(false);

      std::vector<GameObject*> levels;
      for (const LevelLayout& layout : layouts) {
        BuiltLevel level = BuildLevel(scene, layout);
        levels.push_back(level.root);
        // All levels are built, but just the chosen one feeds the navigation mesh and the minimap.
        // The others share its origin, so adding them would fill the mesh with obstacles that are
        // not there in play. An id outside the fifteen matches no level and leaves the sources
        // empty.
        if (layout.mission == chosen) {
          sources->AddGroundFrom(*level.ground);
          sources->AddObstaclesFrom(*level.obstacles);
          if (auto* map = hud.ui->MiniMap ? hud.ui->MiniMap->GetComponent<MinimapOverlay>() : nullptr)
            map->SetPlan(MinimapPlan(layout), {0.08f, 0.10f, 0.12f, 1.0f});
        }
      }

      // Last, so every object exists when its creation sets the mission up.
      auto* lm = Make(scene, "LevelManager", nullptr)->AddComponent<LevelManager>();
      lm->DogControls = hud.ui->DogControls;
      lm->BlackIn = hud.blackIn;
      lm->BlackOut = hud.blackOut;
      lm->Arrow = arrow;
      // The lists run in parallel and the breed's index picks from each of them. Adding to one
      // without the others would pair a dog with the wrong camera.
      for (int i = 0; i < kDogCount; ++i) {
        lm->Dogs.push_back(dogs[static_cast<std::size_t>(i)].dog);
        lm->DogsForAirplaneLevels.push_back(airplaneDogs[static_cast<std::size_t>(i)].dog);
        // Taken from the ordinary dogs; the airplane dogs' own targets are not handed over.
        lm->PoliceManTargets.push_back(dogs[static_cast<std::size_t>(i)].policeTarget);
        lm->DogsCameras.push_back(dogs[static_cast<std::size_t>(i)].camera);
        lm->DogsCamerasForAirplaneLevels.push_back(airplaneDogs[static_cast<std::size_t>(i)].camera);
      }
      lm->DummyDogs = dummies;
      // In mission order, as Parse returns them: mission m is at index m - 1.
      lm->Levels = levels;
    });
    auto folders = std::make_shared<NavMeshCache::Folders>();
    // Done in a main-thread step of its own, so the background step gets plain folder values and
    // need not touch the world.
    build.Step([&build, folders] { *folders = NavMeshCache::FoldersOf(build.world()); });
    // Captures just the shared data, not `build`, so the bake works away from scene objects while
    // the main thread shows progress.
    build.Background([sources, mesh, folders] {
      std::string error;
      *mesh = NavMeshCache::BakeOrLoad(*sources, *folders, nullptr, &error);
      // A failed bake is logged and the load goes on, with the slot left null.
      if (!*mesh) Log::Error("GamePlay: navigation mesh not baked: " + error);
    });
    build.Step([&build, mesh] {
      // Back on the main thread, where the scene may be changed. Without a mesh nothing is
      // installed and the scene still opens.
      if (*mesh) NavigationSystem::Of(build.world()).SetNavMesh(build.scene(), *mesh);
    });
  });
}

}  // namespace hl
