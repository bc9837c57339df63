// One frame as the renderer draws it: the camera, every model part as an
// instance grouped by shape, the screen-space UI items in drawing order and
// the full-screen fade. Built from the world without any graphics API, so
// what is drawn can be checked headless.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ModelRenderer.h"
#include "platform/image/RenderTexture.h"

namespace hl {

struct RenderInstance {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
  glm::vec4 coat{0.0f};     // pattern (ModelCoat), scale, seed, shadow role (kShadowCaster, kShadowReceiver)
  glm::vec4 colour2{0.0f};  // the pattern's colour
};

constexpr int kRenderShapeCount = 6;

// RenderInstance::coat.w: a part that casts into the shadow map (and does
// not sample it: a figure never shades itself, so it shows no acne), and a
// part that the map's area reaches and that samples it.
constexpr float kShadowCaster = -1.0f;
constexpr float kShadowReceiver = 1.0f;

// The sun's shadow map of a frame: the casters' parts, drawn by depth as
// the sun sees them, and the matrix from world space to the map (x, y in
// 0..1 across the map, z the depth in 0..1 from the sun). Empty when no
// actor is near enough or the quality has no map.
struct RenderShadowMap {
  int size = 0;  // texels a side
  glm::mat4 worldToMap{1.0f};
  std::array<std::vector<RenderInstance>, kRenderShapeCount> casters;
  bool empty() const;
};

// What the graphics quality level buys: the costly parts of a frame.
struct RenderQuality {
  int samples = 0;             // multisample anti-aliasing, where the context has it
  bool shadows = false;        // soft shadows under the figures
  float drawDistance = 250.0f; // parts farther from the eye are left out; fog closes before it
  float lowDetailBelow = 0.03f;  // curved parts smaller than this (radius over distance) get coarse meshes
  float particleShare = 1.0f;  // the share of live particles drawn (dust, bursts)
  // Actors within `shadowDistance` of the eye cast real shadows into a map
  // of `shadowMapSize` texels a side; farther ones (and every one when the
  // size is 0) get the soft round blob, if `shadows` holds.
  int shadowMapSize = 0;
  float shadowDistance = 0.0f;
  static RenderQuality ForLevel(int level);  // 0 Low, 1 Medium, 2 High; outside: the nearest
};

// A screen rectangle in pixels, top-left origin, y down.
struct RenderRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct RenderUiItem {
  enum class Kind { Rect, Image, Text };
  Kind kind = Kind::Rect;
  RenderRect rect;
  glm::vec4 colour{1.0f};
  std::string image;  // Image: a file path or a built-in picture name
  std::shared_ptr<const RenderTexture> texture;  // Image: a picture in memory, before `image`
  std::string text;   // Text: UTF-8
  float fontSize = 24.0f;
  int align = 0;      // Text: -1 left, 0 centre, 1 right
  bool bold = false;
  float rotation = 0; // degrees, about the rect centre
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // Image: texture corners u0, v0, u1, v1 (v down)
  bool round = false; // Rect: drawn as a disc (joystick, minimap markers)
  float radius = 0;   // Rect: corner radius in pixels
  float softness = 0; // Rect: edge blur in pixels (a shadow); drawn that far beyond the rect
  float hollow = 0;   // Rect: a middle this far inside the edge is not drawn (covered by what casts the shadow)
};

// A flat picture or text standing in the scene, facing its +z axis: an
// image quad scaled by `model`, or a text whose quad the renderer sizes from
// the rasterised text (`textHeight` world units a line, at most `textWidth`).
struct RenderPanel {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
  std::string image;
  std::string text;
  bool bold = false;
  float textHeight = 0.5f;
  float textWidth = 4.0f;
  float emission = 0.0f;  // 1: shows at full brightness whatever the light
};

struct RenderFrame {
  // The picture's area: `width` x `height` pixels at `originX`, `originY`
  // (top-left) of a window of `windowWidth` x `windowHeight` (0: the area
  // is the whole window). Everything below is in the area's own pixels; the
  // rest of the window is black.
  int width = 0, height = 0;
  int originX = 0, originY = 0;
  int windowWidth = 0, windowHeight = 0;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec4 background{0.53f, 0.72f, 0.90f, 1.0f};
  bool hasCamera = false;
  glm::vec3 lightDirection{-0.4f, -1.0f, -0.3f};  // towards the ground
  std::array<std::vector<RenderInstance>, kRenderShapeCount> opaque;
  std::array<std::vector<RenderInstance>, kRenderShapeCount> transparent;
  std::vector<RenderPanel> panels;
  RenderShadowMap shadow;
  std::vector<RenderUiItem> ui;
  glm::vec4 fade{0.0f};  // full-screen cover drawn over the scene, under the UI
  int culled = 0;         // instances left out as outside the camera's view
  RenderQuality quality;

  std::size_t InstanceCount() const;
  // The last UI item that hides the whole screen (an opaque flat box over
  // all of it), if any: nothing drawn before it can be seen.
  std::optional<std::size_t> ScreenCover() const;
  void Clear();
};

}  // namespace hl
