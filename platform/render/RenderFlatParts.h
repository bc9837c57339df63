// What the renderer may do with flat parts (boxes, planes) without changing
// the picture: a large plane is cut into cells, and each part is checked
// for whether all of it lies before the fog starts (then the fog term is
// exactly nothing and a program without it serves) and whether any of it
// lies under the sun's shadow map (past the map's sides the map reads as
// lit, so the program without the map serves; a plane is cut where the
// map's square falls on it, so only that piece samples it), and whether a box is seen
// from outside (then its back faces, hidden behind its front ones, need
// not be drawn). Pure maths, checked headless.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/RenderFrame.h"

namespace hl {

struct RenderFlatParts {
  // Appends `plane` (a unit plane part: x, z in -0.5..0.5) cut into cells of
  // at most `cell` units a side, each reaching `overlap` into its
  // neighbours so no pixel between two falls through; a plane that fits one
  // cell is appended whole.
  static void Split(const RenderInstance& plane, float cell, float overlap, std::vector<RenderInstance>& out);
  // Every point of the part (a shape in the unit cube) is nearer to `eye`
  // than `fogStart`.
  static bool BeforeFog(const glm::mat4& model, glm::vec3 eye, float fogStart);
  // Some point of the part falls inside the map's square (x, y in 0..1
  // after `worldToMap`).
  static bool UnderMap(const glm::mat4& model, const glm::mat4& worldToMap);
  // Cuts `plane` (a unit plane part) where the map's square falls on it:
  // the rectangle of the plane's own square that holds all of its points
  // inside the map, grown by `overlap`, into `under`, and the rest of the
  // plane, in up to four pieces that reach as far into their neighbours,
  // into `beside`. False, with nothing
  // appended, when the sun runs along the plane (no such rectangle).
  static bool SplitAtMap(const RenderInstance& plane, const glm::mat4& worldToMap, float overlap,
                         std::vector<RenderInstance>& under, std::vector<RenderInstance>& beside);
  // A closed box part (the unit cube) whose back faces cannot show: its
  // matrix keeps the mesh's winding (not mirrored, not flattened) and
  // `eye` is more than `margin` outside it along one of its axes, so the
  // near plane cannot cut into the faces towards the eye. Its back faces
  // may then be culled.
  static bool SeenFromOutside(const glm::mat4& model, glm::vec3 eye, float margin);
};

}  // namespace hl
