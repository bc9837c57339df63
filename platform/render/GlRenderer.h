// Draws a RenderFrame with OpenGL 3.3 core: the scene's shapes instanced,
// one draw call per shape and pass, lit by a sun and a sky term, with the
// actors' shadows from a depth map of them seen from the sun, then the
// fade cover and the UI as textured quads batched by texture. Needs a
// current context (DesktopWindow makes one); holds no game state.
#pragma once

#include <memory>
#include <string>

#include "platform/image/RenderBitmap.h"
#include "platform/render/RenderFrame.h"

namespace hl {

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    int uiItems = 0;
    int cachedTextures = 0;
    int samples = 0;            // multisampling the scene was drawn with
    int shadowMap = 0;          // texels a side of the shadow map drawn, 0 for none
    bool sceneSkipped = false;  // hidden under an opaque full-screen item, or its shaders do not build
  };

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the UI's shaders and uploads the meshes; false (with an error
  // line) when the context lacks what is needed. The scene's shaders are
  // compiled by the first frame that shows the scene, each variant of them
  // (coated, shadowed, faceted) by the first frame that draws with it; when
  // they do not build, an error line says so and frames show the UI alone.
  bool Init();
  void Draw(const RenderFrame& frame);
  // Waits until the drawn frame is complete. Surfaces that are never shown
  // (the offscreen driver) need it: their swap returns at once, and the
  // software rasteriser would queue frame after frame without it.
  void Finish();
  // The framebuffer as drawn, rows top to bottom.
  RenderBitmap ReadPixels(int width, int height) const;
  const Stats& stats() const;
  // The driver of the current context ("llvmpipe ..."), empty without one.
  static std::string DriverName();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hl
