// The reference beside the 720p mission frame: frames of the least a GL
// program draws that still touches every pixel (a clear, one full-screen
// quad of blended vertex colours, the swap and a finish) on the same
// rasteriser. The frame bench runs it in turns with the game's frames, so
// a loaded machine slows both; it prints its median frame.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                        SDL_WINDOW_OPENGL);
  if (!window) return 2;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 3;
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, 1280, 720);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  std::vector<double> times;
  const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int i = 0; i < frames + 5; ++i) {
    const Uint64 t0 = SDL_GetPerformanceCounter();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex2f(-1, -1);
    glColor3f(0, 1, 0);
    glVertex2f(1, -1);
    glColor3f(0, 0, 1);
    glVertex2f(1, 1);
    glColor3f(1, 1, 1);
    glVertex2f(-1, 1);
    glEnd();
    SDL_GL_SwapWindow(window);
    glFinish();
    if (i >= 5) times.push_back(static_cast<double>(SDL_GetPerformanceCounter() - t0) / tick);  // past the first
  }
  std::sort(times.begin(), times.end());
  std::printf("reference frame %.1f us\n", times[times.size() / 2] * 1e6);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
