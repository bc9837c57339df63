// The reference GL program of the goals bench, in two uses:
// - with no argument, beside `houndline play --frames 1`: the least an SDL2
//   and GL program does to show one frame (a window, a context, a clear,
//   one triangle, the swap and a finish);
// - with a frame count, beside the 720p mission frame: that many frames of
//   the least that still touches every pixel (a clear, one full-screen quad
//   of blended vertex colours, the swap and a finish) on the same
//   rasteriser, printing its median frame.
// The bench runs each side by side with the game, so a loaded machine slows
// both.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

struct Corner {
  float x, y, r, g, b;
};

// One primitive of coloured corners, in immediate mode.
void Draw(GLenum mode, std::initializer_list<Corner> corners) {
  glBegin(mode);
  for (const Corner& c : corners) {
    glColor3f(c.r, c.g, c.b);
    glVertex2f(c.x, c.y);
  }
  glEnd();
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                        SDL_WINDOW_OPENGL);
  if (!window) return 2;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 3;
  glViewport(0, 0, 1280, 720);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  if (frames == 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw(GL_TRIANGLES, {{-0.5f, -0.5f, 1, 0, 0}, {0.5f, -0.5f, 0, 1, 0}, {0.0f, 0.5f, 0, 0, 1}});
    SDL_GL_SwapWindow(window);
    glFinish();
  } else {
    SDL_GL_SetSwapInterval(0);
    std::vector<double> times;
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int i = 0; i < frames + 5; ++i) {  // the first few warm the rasteriser
      const Uint64 t0 = SDL_GetPerformanceCounter();
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      Draw(GL_QUADS, {{-1, -1, 1, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 0, 1}, {-1, 1, 1, 1, 1}});
      SDL_GL_SwapWindow(window);
      glFinish();
      if (i >= 5) times.push_back(static_cast<double>(SDL_GetPerformanceCounter() - t0) / tick);
    }
    std::sort(times.begin(), times.end());
    std::printf("reference frame %.1f us\n", times[times.size() / 2] * 1e6);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
