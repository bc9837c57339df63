// Where a frame's sky has to be shaded. Below the horizon the sky is the
// horizon colour plus the sun's glow; with the sun well above the horizon
// that glow stays under one step of 8-bit colour there, so the part of the
// screen below the horizon line can be cleared to the horizon colour
// instead, which costs a software rasteriser next to nothing. Pure maths,
// no graphics API, so it is checked headless.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace hl {

struct RenderSkyArea {
  // True: clear the picture to the horizon colour and shade the sky only
  // inside `polygon`. False: shade it everywhere (`polygon` is the screen).
  bool clearBelow = false;
  // The sky's part of the screen in clip space (x, y in -1..1), convex and
  // counter-clockwise; empty when the view sees no sky at all.
  std::vector<glm::vec2> polygon;

  // `viewProj` and `eye` of the frame, `toSun` the unit direction towards
  // the sun, `sunStrength` the sun colour's largest channel (linear), the
  // picture `width` x `height` pixels.
  static RenderSkyArea Of(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 toSun, float sunStrength, int width,
                          int height);
  // The sky's brightest glow along any view ray at or below the horizon
  // (linear light, as the sky shader adds it).
  static float GlowBelowHorizon(glm::vec3 toSun, float sunStrength);
};

}  // namespace hl
