// The reference beside `houndline play --frames 1`: the least an SDL2 and
// GL program does to show one frame (a window, a context, a clear, one
// triangle, the swap and a finish). The goals bench runs the two side by
// side, so a loaded machine slows both.
#include <SDL.h>
#include <SDL_opengl.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                        SDL_WINDOW_OPENGL);
  if (!window) return 2;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 3;
  glViewport(0, 0, 1280, 720);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(-0.5f, -0.5f);
  glColor3f(0, 1, 0);
  glVertex2f(0.5f, -0.5f);
  glColor3f(0, 0, 1);
  glVertex2f(0.0f, 0.5f);
  glEnd();
  SDL_GL_SwapWindow(window);
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
