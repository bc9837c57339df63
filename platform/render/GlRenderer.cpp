// The OpenGL backend. Repeated geometry goes out as instanced draws because
// a software rasteriser pays per draw call; text and pictures become cached
// textures, dropped when no frame has used them for a while.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlRenderer.h"
#include "platform/core/Log.h"
#include "platform/image/RenderImageFile.h"
#include "platform/render/RenderMeshes.h"
#include "platform/render/RenderText.h"

namespace hl {
namespace {

const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColour;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColour;
out vec3 vWorld;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  // A flattened part (scale 0 on an axis) has no inverse; its own matrix
  // still gives a usable normal.
  mat3 m = mat3(iModel);
  vNormal = abs(determinant(m)) > 1e-12 ? transpose(inverse(m)) * aNormal : m * aNormal;
  vColour = iColour;
  gl_Position = uViewProj * w;
}
)";

const char* kSceneFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uFog;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float sun = max(dot(n, -normalize(uLightDir)), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 c = vColour.rgb * (0.32 + 0.28 * sky + 0.55 * sun);
  float fog = clamp((length(vWorld - uEye) - 60.0) / 160.0, 0.0, 0.65);
  fragColour = vec4(mix(c, uFog, fog), vColour.a);
}
)";

// Pictures and text standing in the scene: a unit quad facing +z, lit like
// the shapes, with an emission share that shows the picture at full strength.
const char* kPanelVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 0.0, 1.0);
  vWorld = w.xyz;
  vNormal = normalize(mat3(uModel) * vec3(0.0, 0.0, 1.0));
  // Pictures run top-down; seen from the +z side, +x is on the right.
  vUv = vec2(0.5 + aPos.x, 0.5 - aPos.y);
  gl_Position = uViewProj * w;
}
)";

const char* kPanelFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vNormal;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColour;
uniform float uEmission;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uFog;
out vec4 fragColour;
void main() {
  vec4 t = texture(uTex, vUv) * uColour;
  if (t.a < 0.02) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float sun = max(dot(n, -normalize(uLightDir)), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = t.rgb * (0.32 + 0.28 * sky + 0.55 * sun);
  vec3 c = mix(lit, t.rgb, uEmission);
  float fog = clamp((length(vWorld - uEye) - 60.0) / 160.0, 0.0, 0.65);
  fragColour = vec4(mix(c, uFog, fog), t.a);
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColour = aColour;
  vShape = aShape;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vShape: x > 0.5 cuts the quad to a disc; yz are the quad-local coordinates.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec3 vShape;
uniform sampler2D uTex;
out vec4 fragColour;
void main() {
  if (vShape.x > 0.5) {
    vec2 q = vShape.yz * 2.0 - 1.0;
    if (dot(q, q) > 1.0) discard;
  }
  fragColour = texture(uTex, vUv) * vColour;
}
)";

// A shader's or program's status: true, or false with its log written out.
template <class GetStatus, class GetLog>
bool Succeeded(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const char* what) {
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return true;
  char log[1024] = {0};
  getLog(object, sizeof log, nullptr, log);
  Log::Error(std::string("GlRenderer: ") + what + ": " + log);
  return false;
}

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  if (Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader does not compile")) return s;
  glDeleteShader(s);
  return 0;
}

GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  if (Succeeded(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "shaders do not link")) return p;
  glDeleteProgram(p);
  return 0;
}

struct Mesh {
  GLuint vao = 0, vertices = 0, instances = 0;
  GLsizei count = 0;
};

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t lastUsed = 0;
};

struct UiVertex {
  float x, y, u, v;
  float r, g, b, a;
  float round, lx, ly;
};

GLuint Upload(const RenderBitmap& bm) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bm.width, bm.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bm.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

constexpr uint64_t kTextureIdleFrames = 240;

}  // namespace

struct GlRenderer::Impl {
  bool ready = false;
  GLuint sceneProgram = 0, uiProgram = 0, panelProgram = 0;
  GLint pViewProj = -1, pModel = -1, pTex = -1, pColour = -1, pEmission = -1, pLightDir = -1, pEye = -1, pFog = -1;
  GLuint panelVao = 0, panelVbo = 0;
  GLint uViewProj = -1, uLightDir = -1, uEye = -1, uFog = -1, uScreen = -1, uTex = -1;
  Mesh meshes[kRenderShapeCount];
  GLuint uiVao = 0, uiVbo = 0;
  GLuint white = 0;
  std::map<std::string, Texture> texts;
  std::map<std::string, Texture> images;
  // Pictures in memory by texture id, with the version last uploaded.
  std::map<uint64_t, std::pair<Texture, uint64_t>> memory;
  std::vector<UiVertex> uiVertices;
  uint64_t frame = 0;
  Stats stats;

  ~Impl() {
    if (!ready) return;
    for (auto& m : meshes) {
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.instances);
      glDeleteVertexArrays(1, &m.vao);
    }
    for (auto* cache : {&texts, &images})
      for (auto& [k, t] : *cache) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : memory) glDeleteTextures(1, &t.first.id);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &panelVbo);
    glDeleteVertexArrays(1, &panelVao);
    glDeleteProgram(panelProgram);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(sceneProgram);
    glDeleteProgram(uiProgram);
  }

  void DrawInstances(const std::array<std::vector<RenderInstance>, kRenderShapeCount>& lists) {
    for (int s = 0; s < kRenderShapeCount; ++s) {
      const auto& list = lists[s];
      if (list.empty()) continue;
      Mesh& m = meshes[s];
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.instances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(RenderInstance)), list.data(),
                   GL_STREAM_DRAW);
      glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(list.size()));
      ++stats.drawCalls;
      stats.instances += static_cast<int>(list.size());
    }
  }

  // Panels face the camera from either side; one draw call each (a scene
  // has a handful).
  void DrawPanels(const RenderFrame& f, const glm::mat4& vp) {
    if (f.panels.empty()) return;
    glUseProgram(panelProgram);
    glUniformMatrix4fv(pViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(pLightDir, 1, glm::value_ptr(f.lightDirection));
    glUniform3fv(pEye, 1, glm::value_ptr(f.eye));
    glUniform3f(pFog, f.background.r, f.background.g, f.background.b);
    glUniform1i(pTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(panelVao);
    for (const RenderPanel& p : f.panels) {
      glm::mat4 model = p.model;
      GLuint tex = white;
      if (!p.text.empty()) {
        constexpr int kPanelTextPixels = 64;
        RenderUiItem item;
        item.kind = RenderUiItem::Kind::Text;
        item.text = p.text;
        item.bold = p.bold;
        Texture* t = CachedText(item, kPanelTextPixels, 0);
        if (!t) continue;
        tex = t->id;
        float h = p.textHeight * static_cast<float>(t->height) / kPanelTextPixels;
        float w = p.textHeight * static_cast<float>(t->width) / kPanelTextPixels;
        if (w > p.textWidth && w > 0) {
          h *= p.textWidth / w;
          w = p.textWidth;
        }
        model = glm::scale(model, {w, h, 1.0f});
      } else if (!p.image.empty()) {
        tex = ImageTexture(p.image);
      }
      glBindTexture(GL_TEXTURE_2D, tex);
      glUniformMatrix4fv(pModel, 1, GL_FALSE, glm::value_ptr(model));
      glUniform4fv(pColour, 1, glm::value_ptr(p.colour));
      glUniform1f(pEmission, p.emission);
      glDrawArrays(GL_TRIANGLES, 0, 6);
      ++stats.drawCalls;
    }
  }

  // A text's texture, wrapped to its box when it is too wide for one line
  // and the box has room for more.
  Texture* TextTexture(const RenderUiItem& item, int pixelSize) {
    int wrap = 0;
    Texture* t = CachedText(item, pixelSize, wrap);
    if (t && t->width > item.rect.w * 1.02f && item.rect.h >= pixelSize * 2.4f && item.rect.w >= pixelSize * 4) {
      wrap = static_cast<int>(item.rect.w);
      if (Texture* wrapped = CachedText(item, pixelSize, wrap)) t = wrapped;
    }
    return t;
  }

  Texture* CachedText(const RenderUiItem& item, int pixelSize, int wrap) {
    std::string key = std::to_string(pixelSize) + "/" + std::to_string(wrap) + "/" + std::to_string(item.align) +
                      (item.bold ? "b:" : ":") + item.text;
    auto it = texts.find(key);
    if (it == texts.end()) {
      RenderBitmap bm = RenderText::Rasterize(item.text, pixelSize, item.bold, wrap, item.align);
      if (bm.empty()) return nullptr;
      Texture t{Upload(bm), bm.width, bm.height, frame};
      it = texts.emplace(key, t).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  GLuint ImageTexture(const std::string& path) {
    auto it = images.find(path);
    if (it == images.end()) {
      Texture t;
      if (auto bm = RenderImageFile::Load(path)) t = Texture{Upload(*bm), bm->width, bm->height, frame};
      it = images.emplace(path, t).first;  // a failed load is remembered as untextured
    }
    it->second.lastUsed = frame;
    return it->second.id ? it->second.id : white;
  }

  // A picture in memory, uploaded again only when its pixels changed (a
  // playing video) and in place when its size stayed.
  GLuint MemoryTexture(const RenderTexture& tex) {
    auto& [t, version] = memory[tex.id()];
    const RenderBitmap& bm = tex.bitmap();
    if (!t.id || version != tex.version()) {
      if (t.id && t.width == bm.width && t.height == bm.height) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bm.width, bm.height, GL_RGBA, GL_UNSIGNED_BYTE, bm.rgba.data());
      } else {
        if (t.id) glDeleteTextures(1, &t.id);
        t = Texture{Upload(bm), bm.width, bm.height, frame};
      }
      version = tex.version();
    }
    t.lastUsed = frame;
    return t.id ? t.id : white;
  }

  void Quad(RenderRect r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c, bool round, float rotation) {
    glm::vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    float cs = std::cos(glm::radians(rotation)), sn = std::sin(glm::radians(rotation));
    auto corner = [&](float lx, float ly) {
      glm::vec2 d{(lx - 0.5f) * r.w, (ly - 0.5f) * r.h};
      glm::vec2 p = centre + glm::vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
      return UiVertex{p.x, p.y, uv0.x + (uv1.x - uv0.x) * lx, uv0.y + (uv1.y - uv0.y) * ly, c.r, c.g, c.b, c.a,
                      round ? 1.0f : 0.0f, lx, ly};
    };
    UiVertex a = corner(0, 0), b = corner(1, 0), cc = corner(1, 1), d = corner(0, 1);
    for (const UiVertex& v : {a, b, cc, a, cc, d}) uiVertices.push_back(v);
  }

  void Flush(GLuint texture) {
    if (uiVertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices.size()));
    ++stats.drawCalls;
    uiVertices.clear();
  }

  void DrawUi(const RenderFrame& f) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uScreen, static_cast<float>(f.width), static_cast<float>(f.height));
    glUniform1i(uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    GLuint current = white;
    auto use = [&](GLuint tex) {
      if (tex != current) {
        Flush(current);
        current = tex;
      }
    };
    if (f.fade.a > 0.0f) Quad({0, 0, float(f.width), float(f.height)}, {0, 0}, {1, 1}, f.fade, false, 0);
    for (const RenderUiItem& item : f.ui) {
      ++stats.uiItems;
      if (item.colour.a <= 0.0f || item.rect.w <= 0 || item.rect.h <= 0) continue;
      switch (item.kind) {
        case RenderUiItem::Kind::Rect:
          use(white);
          Quad(item.rect, {0, 0}, {1, 1}, item.colour, item.round, item.rotation);
          break;
        case RenderUiItem::Kind::Image: {
          GLuint tex = item.texture ? MemoryTexture(*item.texture) : item.image.empty() ? white : ImageTexture(item.image);
          use(tex);
          Quad(item.rect, {item.uv.x, item.uv.y}, {item.uv.z, item.uv.w}, item.colour, item.round, item.rotation);
          break;
        }
        case RenderUiItem::Kind::Text: {
          if (item.text.empty()) break;
          int px = static_cast<int>(std::lround(item.fontSize));
          Texture* t = TextTexture(item, px);
          if (!t) break;
          use(t->id);
          float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
          // Shrink a text that does not fit its box rather than spill over.
          float k = std::min({1.0f, item.rect.w / w, item.rect.h / h * 1.15f});
          w *= k;
          h *= k;
          float x = item.align < 0 ? item.rect.x : item.align > 0 ? item.rect.x + item.rect.w - w
                                                                  : item.rect.x + (item.rect.w - w) / 2;
          float y = item.rect.y + (item.rect.h - h) / 2;
          Quad({std::round(x), std::round(y), w, h}, {0, 0}, {1, 1}, item.colour, false, item.rotation);
          break;
        }
      }
    }
    Flush(current);
  }

  void DropIdleTextures() {
    for (auto* cache : {&texts, &images}) {
      for (auto it = cache->begin(); it != cache->end();) {
        if (frame - it->second.lastUsed > kTextureIdleFrames) {
          if (it->second.id) glDeleteTextures(1, &it->second.id);
          it = cache->erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto it = memory.begin(); it != memory.end();) {
      if (frame - it->second.first.lastUsed > kTextureIdleFrames) {
        if (it->second.first.id) glDeleteTextures(1, &it->second.first.id);
        it = memory.erase(it);
      } else {
        ++it;
      }
    }
    stats.cachedTextures = static_cast<int>(texts.size() + images.size() + memory.size());
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }

void GlRenderer::Finish() { glFinish(); }

std::string GlRenderer::DriverName() {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

bool GlRenderer::Init() {
  Impl& m = *impl_;
  m.sceneProgram = Link(kSceneVertex, kSceneFragment);
  m.uiProgram = Link(kUiVertex, kUiFragment);
  m.panelProgram = Link(kPanelVertex, kPanelFragment);
  if (!m.sceneProgram || !m.uiProgram || !m.panelProgram) return false;
  for (auto [loc, name] : {std::pair{&m.pViewProj, "uViewProj"}, {&m.pModel, "uModel"}, {&m.pTex, "uTex"},
                           {&m.pColour, "uColour"}, {&m.pEmission, "uEmission"}, {&m.pLightDir, "uLightDir"},
                           {&m.pEye, "uEye"}, {&m.pFog, "uFog"}})
    *loc = glGetUniformLocation(m.panelProgram, name);
  m.uViewProj = glGetUniformLocation(m.sceneProgram, "uViewProj");
  m.uLightDir = glGetUniformLocation(m.sceneProgram, "uLightDir");
  m.uEye = glGetUniformLocation(m.sceneProgram, "uEye");
  m.uFog = glGetUniformLocation(m.sceneProgram, "uFog");
  m.uScreen = glGetUniformLocation(m.uiProgram, "uScreen");
  m.uTex = glGetUniformLocation(m.uiProgram, "uTex");

  for (int s = 0; s < kRenderShapeCount; ++s) {
    std::vector<RenderVertex> v = RenderMeshes::Build(static_cast<ModelShape>(s));
    Mesh& mesh = m.meshes[s];
    mesh.count = static_cast<GLsizei>(v.size());
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(RenderVertex)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
    glGenBuffers(1, &mesh.instances);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    for (int c = 0; c < 5; ++c) {
      GLuint loc = static_cast<GLuint>(2 + c);
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * sizeof(glm::vec4))));
      glVertexAttribDivisor(loc, 1);
    }
  }

  glGenVertexArrays(1, &m.uiVao);
  glBindVertexArray(m.uiVao);
  glGenBuffers(1, &m.uiVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8 * sizeof(float)));

  glGenVertexArrays(1, &m.panelVao);
  glBindVertexArray(m.panelVao);
  glGenBuffers(1, &m.panelVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.panelVbo);
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  RenderBitmap white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  m.white = Upload(white);
  glBindVertexArray(0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    Log::Error("GlRenderer: set-up failed with GL error " + std::to_string(e));
    return false;
  }
  m.ready = true;
  return true;
}

void GlRenderer::Draw(const RenderFrame& f) {
  Impl& m = *impl_;
  if (!m.ready) return;
  ++m.frame;
  m.stats = {};
  glViewport(0, 0, f.width, f.height);
  glClearColor(f.background.r, f.background.g, f.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glUseProgram(m.sceneProgram);
  glm::mat4 vp = f.projection * f.view;
  glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(m.uLightDir, 1, glm::value_ptr(f.lightDirection));
  glUniform3fv(m.uEye, 1, glm::value_ptr(f.eye));
  glUniform3f(m.uFog, f.background.r, f.background.g, f.background.b);
  m.DrawInstances(f.opaque);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m.DrawPanels(f, vp);
  glUseProgram(m.sceneProgram);
  glDepthMask(GL_FALSE);
  m.DrawInstances(f.transparent);
  glDepthMask(GL_TRUE);

  m.DrawUi(f);
  glBindVertexArray(0);
  m.DropIdleTextures();
}

RenderBitmap GlRenderer::ReadPixels(int width, int height) const {
  RenderBitmap out;
  if (width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  std::vector<uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.rgba.resize(raw.size());
  // GL rows run bottom-up; pictures run top-down.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                out.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

}  // namespace hl
