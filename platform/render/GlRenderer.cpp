// The OpenGL backend. Repeated geometry goes out as instanced draws because
// a software rasteriser pays per draw call; text and pictures become cached
// textures, dropped when no frame has used them for a while.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlRenderer.h"
#include "platform/core/Log.h"
#include "platform/image/RenderImageFile.h"
#include "platform/render/DriverCodeResidency.h"
#include "platform/render/GlDriverName.h"
#include "platform/render/RenderFlatParts.h"
#include "platform/render/RenderIcons.h"
#include "platform/render/RenderMeshes.h"
#include "platform/render/RenderSkyArea.h"
#include "platform/render/RenderUiLayers.h"
#include "platform/render/RenderText.h"

namespace hl {
namespace {

// An instance's data, as instanced attributes or, where a driver pays per
// instance (INSTANCE_BLOCK), from a uniform block: the mesh is held there
// as copies whose vertices each name their copy, and one plain draw of n
// copies draws n instances, the i-th copy with the block's i-th instance.
const std::string kInstanceInputs = R"(
#ifdef INSTANCE_BLOCK
layout(location = 2) in float aCopy;
layout(std140) uniform Instances { vec4 uInstances[7 * BLOCK_INSTANCES]; };
mat4 iModel;
vec4 iColour;
vec4 iCoat;
vec4 iColour2;
void FetchInstance() {
  int b = int(aCopy) * 7;
  iModel = mat4(uInstances[b], uInstances[b + 1], uInstances[b + 2], uInstances[b + 3]);
  iColour = uInstances[b + 4];
  iCoat = uInstances[b + 5];
  iColour2 = uInstances[b + 6];
}
#else
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColour;
layout(location = 7) in vec4 iCoat;
layout(location = 8) in vec4 iColour2;
void FetchInstance() {}
#endif
)";

const std::string kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
)" + kInstanceInputs + R"(
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColour;
out vec3 vWorld;
out vec3 vLocal;
flat out vec4 vCoat;
flat out vec3 vColour2;
#ifdef SHADOW
uniform mat4 uWorldToMap;
out vec3 vShadow;
#endif
#ifdef FACETED
// Flat faces (boxes, planes): one normal per triangle, so the light is
// worked out here once per face side rather than for every pixel; the
// sun's share stays apart where the shadow map scales it per pixel.
uniform vec3 uLightDir;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uSun;
flat out vec3 vLitFront;
flat out vec3 vLitBack;
flat out float vAlpha;
#ifdef SHADOW
flat out vec3 vSunFront;
flat out vec3 vSunBack;
#endif
void Light(vec3 n, vec3 albedo, out vec3 lit, out vec3 sunLit) {
  float sun = max(dot(n, -uLightDir), 0.0);
  lit = albedo * mix(uGround, uSky, 0.5 + 0.5 * n.y);
  sunLit = albedo * uSun * sun;
#ifndef SHADOW
  lit += sunLit;
#endif
}
#endif
void main() {
  FetchInstance();
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
#ifdef SHADOW
  vShadow = (uWorldToMap * w).xyz;
#endif
  // Parts are rotated and scaled, never sheared: the normal matrix is the
  // model matrix over the squared scales, with no inverse per vertex. A
  // flattened part (scale 0 on an axis) keeps its own matrix's normal.
  mat3 m = mat3(iModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vColour = iColour;
  vCoat = iCoat;
  vColour2 = iColour2.rgb;
  // Patterns sit on the part in metres (spots stay round on a long body);
  // a shadow blob uses the unit shape.
  vLocal = iCoat.x > 4.5 ? aPos : aPos * sqrt(s2) * iCoat.y + vec3(iCoat.z);
#ifdef FACETED
  vec3 n = normalize(vNormal);
  vec3 albedo = iColour.rgb * iColour.rgb;
  vec3 sunFront, sunBack;
  Light(n, albedo, vLitFront, sunFront);
  Light(-n, albedo, vLitBack, sunBack);
  vAlpha = iColour.a;
#ifdef SHADOW
  vSunFront = sunFront;
  vSunBack = sunBack;
#endif
#endif
  gl_Position = uViewProj * w;
}
)";

// Lighting in linear light (colours arrive as sRGB and are squared, the
// result is square-rooted: gamma 2, close to sRGB and cheap): a sky/ground
// hemisphere, the sun, and fog towards the horizon colour.
// The coat patterns live in their own build of the program (COAT): a
// software rasteriser runs both sides of a branch, so the plain parts must
// not pay for the noise. Parts wholly nearer than the fog's start, where its
// term is exactly nothing, use a build without it (BEFORE_FOG).
const char* kSceneFragment = R"(
in vec3 vNormal;
in vec4 vColour;
in vec3 vWorld;
in vec3 vLocal;
flat in vec4 vCoat;
flat in vec3 vColour2;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec2 uFogRange;
out vec4 fragColour;
#ifdef SHADOW
// Depth compared in the sampler, with linear filtering: a 2x2 soft edge
// from one fetch. Past the map's far plane is as lit as the cleared map.
uniform highp sampler2DShadow uShadowMap;
in vec3 vShadow;
#endif
#ifdef FACETED
flat in vec3 vLitFront;
flat in vec3 vLitBack;
flat in float vAlpha;
#ifdef SHADOW
flat in vec3 vSunFront;
flat in vec3 vSunBack;
#endif
#endif
#ifdef COAT
float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}
#endif
void main() {
#ifdef FACETED
  // A flat part is one colour and never a shadow blob: nothing of the
  // part's own varies across its face but depth and, past the fog's
  // start, distance.
  float alpha = vAlpha;
  vec3 c = gl_FrontFacing ? vLitFront : vLitBack;
#ifdef SHADOW
  c += (gl_FrontFacing ? vSunFront : vSunBack) * texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
#endif
#else
  float alpha = vColour.a;
  if (vCoat.x > 4.5) alpha *= clamp(1.0 - dot(vLocal.xz, vLocal.xz) * 4.0, 0.0, 1.0);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 base = vColour.rgb;
#ifdef COAT
  int coat = int(vCoat.x + 0.5);
  {
    float grain = noise(vLocal * 55.0);
    if (coat == 2) base = mix(base, vColour2, smoothstep(0.7, 0.76, noise(vLocal * 7.0)));
    else if (coat == 3) base = mix(base, vColour2, smoothstep(0.45, 0.75, n.y + 0.25 * noise(vLocal * 9.0)));
    else if (coat == 4) base = mix(base, vColour2, smoothstep(-0.35, -0.7, n.y + 0.2 * noise(vLocal * 9.0)));
    else base = mix(base, vColour2, 0.35 * smoothstep(-0.1, -0.6, n.y));
    base *= 0.88 + 0.24 * grain;
  }
#endif
  vec3 albedo = base * base;
  float sun = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOW
  sun *= texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
#endif
  vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
  vec3 c = albedo * (ambient + uSun * sun);
#endif
#ifndef BEFORE_FOG
  float fog = clamp((length(vWorld - uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  c = mix(c, uFog, fog * fog);
#endif
  fragColour = vec4(sqrt(c), alpha);
}
)";

// The shadow casters as the sun sees them: depth only.
const std::string kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
)" + kInstanceInputs + R"(
uniform mat4 uWorldToMap;
void main() {
  FetchInstance();
  // The map's 0..1 back to clip space's -1..1.
  vec4 p = uWorldToMap * (iModel * vec4(aPos, 1.0));
  gl_Position = vec4(p.xyz * 2.0 - 1.0, 1.0);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// The sky behind everything: its part of the screen at the far plane, which
// the depth test lets through only where nothing was drawn.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
  vec4 h = uInverseViewProj * vec4(aPos, 1.0, 1.0);
  vDir = h.xyz - uEye * h.w;
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uLightDir;
uniform vec3 uFog;
uniform vec3 uZenith;
uniform vec3 uSun;
out vec4 fragColour;
void main() {
  vec3 d = normalize(vDir);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 c = mix(uFog, uZenith, sqrt(up));
  float s = max(dot(d, -uLightDir), 0.0);
  float s2 = s * s, s8 = s2 * s2 * s2 * s2;
  c += uSun * (0.2 * s8 + smoothstep(0.9995, 0.9998, s) * 6.0);
  fragColour = vec4(sqrt(c), 1.0);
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
  // Pictures run top-down; seen from the +z side (looking along -z in a
  // left-handed world), -x is on the right.
  vUv = vec2(0.5 - aPos.x, 0.5 - aPos.y);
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
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  vec4 t = texture(uTex, vUv) * uColour;
  if (t.a < 0.02) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = t.rgb * t.rgb;
  float sun = max(dot(n, -uLightDir), 0.0);
  vec3 lit = albedo * (mix(uGround, uSky, 0.5 + 0.5 * n.y) + uSun * sun);
  vec3 c = mix(lit, albedo, uEmission);
  float fog = clamp((length(vWorld - uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColour = vec4(sqrt(mix(c, uFog, fog * fog)), t.a);
}
)";

// The UI has two small programs: pictures and text (a texture times a
// colour), and shapes (a rounded box by its distance field, whose edge
// softness also makes the drop shadows), so neither pays for the other.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTex;
out vec4 fragColour;
void main() { fragColour = texture(uTex, vUv) * vColour; }
)";

// vUv: the pixel's offset from the box centre; vShape: half size, corner
// radius, edge softness (1 px anti-aliasing, more for a shadow).
const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColour = aColour;
  vShape = aShape;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kShapeFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
flat in vec4 vShape;
out vec4 fragColour;
void main() {
  vec2 q = abs(vUv) - vShape.xy + vec2(vShape.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float a = clamp(0.5 - d / vShape.w, 0.0, 1.0);
  fragColour = vec4(vColour.rgb, vColour.a * a);
}
)";

// The middle of a large shape, where its distance field gives full
// coverage: the colour as it is, without the field's per-pixel work.
const char* kFlatFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// A soft shadow and the box over it in one pass: each one's coverage by
// its distance field, the box blended over the shadow here, so the picture
// gets one blend where it would get two. vUv, vShape: as for the box;
// uShadowOffset: the shadow's centre from the box's; uShadowShape: its half
// size, corner radius and softness.
const char* kShadowedShapeFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
flat in vec4 vShape;
uniform vec2 uShadowOffset;
uniform vec4 uShadowShape;
uniform vec4 uShadowColour;
out vec4 fragColour;
float coverage(vec2 p, vec4 shape) {
  vec2 q = abs(p) - shape.xy + vec2(shape.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - shape.z;
  return clamp(0.5 - d / shape.w, 0.0, 1.0);
}
void main() {
  float box = vColour.a * coverage(vUv, vShape);
  float shadow = uShadowColour.a * coverage(vUv - uShadowOffset, uShadowShape) * (1.0 - box);
  float a = box + shadow;
  fragColour = vec4((vColour.rgb * box + uShadowColour.rgb * shadow) / max(a, 1e-6), a);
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

// The shaders are written for GLSL 3.30; a browser's WebGL 2 takes the same
// bodies as GLSL ES 3.00 once the version line says so and precisions are set.
std::string ForThisGl(std::string text) {
#ifdef __EMSCRIPTEN__
  const std::string desktop = "#version 330 core\n";
  if (text.rfind(desktop, 0) == 0)
    text = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" +
           text.substr(desktop.size());
#endif
  return text;
}

// Sources without their own version line get ours, after `defines`.
GLuint Compile(GLenum type, const char* source, const char* defines = "") {
  std::string text = source;
  if (text.rfind("#version", 0) != 0) text = std::string("#version 330 core\n") + defines + text;
  text = ForThisGl(std::move(text));
  const char* s = text.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &s, nullptr);
  glCompileShader(shader);
  if (Succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader does not compile")) return shader;
  glDeleteShader(shader);
  return 0;
}

constexpr GLuint kInstanceBinding = 0;

// Programs linked so far, by every renderer of the process.
std::size_t programsLinked = 0;

GLuint Link(const char* vs, const char* fs, const char* defines = "") {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, defines), f = Compile(GL_FRAGMENT_SHADER, fs, defines);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  if (Succeeded(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "shaders do not link")) {
    ++programsLinked;
    // Every program reads its instances' block from the one binding.
    if (GLuint block = glGetUniformBlockIndex(p, "Instances"); block != GL_INVALID_INDEX)
      glUniformBlockBinding(p, block, kInstanceBinding);
    return p;
  }
  glDeleteProgram(p);
  return 0;
}

struct Mesh {
  GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
  GLsizei count = 0;  // indices
  // Where instances cost a draw each: copies of the mesh, each vertex
  // naming its copy, for instances from a uniform block (Impl::DrawBlocks).
  std::vector<RenderVertex> shape;
  std::vector<uint32_t> shapeIndices;
  GLuint copiesVao = 0, copiesVertices = 0, copiesIndices = 0;
  std::size_t copiesHeld = 0;
};

// A vertex of one copy of a mesh: its own attributes and the copy's index.
struct CopyVertex {
  glm::vec3 position, normal;
  float copy;
};

// Instances one uniform block holds: 128 of 112 bytes is 14 KiB, under the
// 16 KiB that every OpenGL 3.3 and WebGL 2 context allows a block.
constexpr std::size_t kBlockInstances = 128;
static_assert(sizeof(RenderInstance) == 7 * sizeof(glm::vec4), "the block reads an instance as seven vec4");

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t lastUsed = 0;
};

struct UiVertex {
  float x, y, u, v;  // shapes: u, v are the offset from the box centre in pixels
  float r, g, b, a;
  float halfW, halfH, radius, soft;
};

// The light of a frame, from the camera's background colour (the horizon):
// linear colours for the shaders.
struct Lighting {
  glm::vec3 horizon, zenith, sky, ground, sun;
  glm::vec2 fogRange;
};

Lighting LightingOf(const RenderFrame& f) {
  glm::vec3 bg = glm::vec3(f.background);
  glm::vec3 lin = bg * bg;
  Lighting l;
  l.horizon = glm::mix(lin, glm::vec3(1.0f), 0.3f);
  l.zenith = lin * glm::vec3(0.45f, 0.6f, 0.95f);
  l.sky = lin * 0.5f + glm::vec3(0.1f);
  l.ground = glm::vec3(0.13f, 0.12f, 0.11f);
  l.sun = glm::vec3(1.0f, 0.93f, 0.8f) * 1.05f;
  float far = std::max(10.0f, f.quality.drawDistance);
  l.fogRange = {far * 0.3f, 1.0f / (far * 0.7f)};
  return l;
}

struct LightingUniforms {
  GLint lightDir = -1, eye = -1, fog = -1, sky = -1, ground = -1, sun = -1, fogRange = -1;
  void Find(GLuint program) {
    lightDir = glGetUniformLocation(program, "uLightDir");
    eye = glGetUniformLocation(program, "uEye");
    fog = glGetUniformLocation(program, "uFog");
    sky = glGetUniformLocation(program, "uSky");
    ground = glGetUniformLocation(program, "uGround");
    sun = glGetUniformLocation(program, "uSun");
    fogRange = glGetUniformLocation(program, "uFogRange");
  }
  void Set(const RenderFrame& f, const Lighting& l) const {
    glm::vec3 d = glm::normalize(f.lightDirection);
    glUniform3fv(lightDir, 1, glm::value_ptr(d));
    glUniform3fv(eye, 1, glm::value_ptr(f.eye));
    glUniform3fv(fog, 1, glm::value_ptr(l.horizon));
    glUniform3fv(sky, 1, glm::value_ptr(l.sky));
    glUniform3fv(ground, 1, glm::value_ptr(l.ground));
    glUniform3fv(sun, 1, glm::value_ptr(l.sun));
    glUniform2fv(fogRange, 1, glm::value_ptr(l.fogRange));
  }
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
  GLuint uiProgram = 0, panelProgram = 0, shapeProgram = 0, skyProgram = 0;
  bool sceneProgramsTried = false;
  // A build of the scene's shader (its defines), linked when a frame first
  // draws with it: each linked program holds about a megabyte of the
  // software rasteriser's memory, and most scenes draw with a few of them.
  struct SceneVariant {
    const char* defines = "";
    GLuint id = 0;
    bool tried = false;
    GLint viewProj = -1, worldToMap = -1, sampler = -1;
    LightingUniforms light;
    uint64_t givenFrame = 0;  // the frame whose uniforms it holds
  };
  SceneVariant scene, coat{"#define COAT 1\n"}, shadow{"#define SHADOW 1\n"};
  // Boxes and planes, whose faces are flat, lit once per face (FACETED),
  // with and without the shadow map; 0 when they do not build, and those
  // shapes go through the general programs. Indexed by the flat parts'
  // buckets: plain, plain before the fog, -, -, shadowed, shadowed before
  // the fog.
  std::array<SceneVariant, 6> faceted{
      SceneVariant{"#define FACETED 1\n"}, SceneVariant{"#define FACETED 1\n#define BEFORE_FOG 1\n"}, SceneVariant{},
      SceneVariant{}, SceneVariant{"#define FACETED 1\n#define SHADOW 1\n"},
      SceneVariant{"#define FACETED 1\n#define SHADOW 1\n#define BEFORE_FOG 1\n"}};
  // What the variants' uniforms are set from, for the frame in hand.
  const RenderFrame* frameInHand = nullptr;
  glm::mat4 viewProjInHand{1.0f};
  Lighting lightInHand{};
  std::vector<RenderInstance> pieces;  // a plane's cells
  std::vector<RenderInstance> under, beside;  // a cell's pieces under the shadow map and beside it
  std::vector<RenderInstance> twoSided;  // boxes the eye is in or near
  // Built when a frame first pairs a shadow with its box (ShadowedProgram),
  // not at the start; without it, shadows and boxes go out one by one.
  GLuint shadowedProgram = 0;
  bool shadowedTried = false;
  GLint shadowedScreen = -1, shadowedOffset = -1, shadowedShape = -1, shadowedColour = -1;
  // Built when a frame first has a shape large enough to split (FlatProgram).
  GLuint flatProgram = 0;
  bool flatTried = false;
  GLint flatScreen = -1;
  glm::vec2 flatScreenSet{-1.0f};  // the size uScreen was last given
  // The pending shapes' middles, drawn with the flat program after them.
  std::vector<UiVertex> middles;
  glm::vec2 screenSize{0.0f};  // the picture's, for the UI drawn now
  GLint pViewProj = -1, pModel = -1, pTex = -1, pColour = -1, pEmission = -1;
  LightingUniforms panelLight;
  GLint skyInverse = -1, skyEye = -1, skyLightDir = -1, skyFog = -1, skyZenith = -1, skySun = -1;
  GLuint panelVao = 0, panelVbo = 0, skyVao = 0, skyVbo = 0;
  GLint uScreen = -1, uTex = -1, shapeScreen = -1;
  // The multisampled target the scene is drawn into, resolved before the UI.
  GLuint msaaFbo = 0, msaaColour = 0, msaaDepth = 0;
  int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0, maxSamples = 0;
  bool software = false;
  // SwiftShader runs each instance of an instanced draw as a draw of its
  // own; there instances come from a uniform block and go out as copies of
  // the mesh in one plain draw (DrawBlocks).
  bool copyInstances = false;
  std::string instanceDefines;  // what the scene's programs are built with
  std::vector<CopyVertex> copyVertices;
  std::vector<uint32_t> copyIndices;
  // Blocks of instance data, each filled once a frame, so a draw never
  // waits on a buffer that an earlier draw of the frame still reads.
  std::vector<GLuint> blocks;
  std::size_t blocksUsed = 0;
  // Each shape at full detail and at low detail, for parts small on screen.
  Mesh meshes[2][kRenderShapeCount];
  std::array<std::vector<RenderInstance>, 6> buckets;  // plain/coated/shadowed x near/far
  // The sun's shadow map: a depth texture compared on sampling, and the
  // scene program's build that samples it (SHADOW); both built for the
  // first frame with a map.
  GLuint depthProgram = 0;
  bool shadowProgramsTried = false;
  GLint depthWorldToMap = -1;
  GLuint shadowFbo = 0, shadowDepth = 0;
  int shadowSize = 0;
  bool shadowFailed = false;
  bool shadowThisFrame = false;  // the map was drawn for the frame in hand
  GLuint uiVao = 0, uiVbo = 0;
  GLuint white = 0;
  std::map<std::string, Texture> texts;
  std::map<std::string, Texture> images;
  // Pictures in memory by texture id, with the version last uploaded.
  std::map<uint64_t, std::pair<Texture, uint64_t>> memory;
  std::vector<UiVertex> uiVertices;
  uint64_t frame = 0;
  // When the driver's code generator's pages are let go again
  // (DriverCodeResidency): the programs linked as of the last time, and
  // the frame to do it once more after a frame that linked some.
  std::size_t linkedAtRelease = 0;
  uint64_t releaseAgainAt = 0;
  Stats stats;

  // A program that draws instances, built for where they come from.
  GLuint LinkScene(const std::string& vs, const char* fs, const char* defines = "") const {
    return Link(vs.c_str(), fs, (instanceDefines + defines).c_str());
  }

  // Builds the programs every scene draws with on the first call; false
  // (with one error line) when they do not build, and the scene is then
  // left undrawn. The other variants wait for their first draw (Ensure).
  bool ScenePrograms() {
    if (sceneProgramsTried) return scene.id != 0;
    sceneProgramsTried = true;
    // What the code generator's start touched (DriverCodeResidency) goes
    // before its largest set of builds maps what they need.
    DriverCodeResidency::Release();
    panelProgram = Link(kPanelVertex, kPanelFragment);
    skyProgram = Link(kSkyVertex, kSkyFragment);
    if (!Ensure(scene) || !panelProgram || !skyProgram) {
      Log::Error("GlRenderer: the scene's programs do not build on " + DriverName() + "; drawing the UI alone");
      for (GLuint* p : {&scene.id, &panelProgram, &skyProgram}) {
        glDeleteProgram(*p);
        *p = 0;
      }
      return false;
    }
    for (auto [loc, name] : {std::pair{&pViewProj, "uViewProj"}, {&pModel, "uModel"}, {&pTex, "uTex"},
                             {&pColour, "uColour"}, {&pEmission, "uEmission"}})
      *loc = glGetUniformLocation(panelProgram, name);
    panelLight.Find(panelProgram);
    for (auto [loc, name] : {std::pair{&skyInverse, "uInverseViewProj"}, {&skyEye, "uEye"},
                             {&skyLightDir, "uLightDir"}, {&skyFog, "uFog"}, {&skyZenith, "uZenith"},
                             {&skySun, "uSun"}})
      *loc = glGetUniformLocation(skyProgram, name);
    return true;
  }

  // The variant's program, linked on the first call; 0 when it does not
  // build (said once).
  GLuint Ensure(SceneVariant& v) {
    if (v.tried) return v.id;
    v.tried = true;
    v.id = LinkScene(kSceneVertex, kSceneFragment, v.defines);
    if (!v.id) return 0;
    v.viewProj = glGetUniformLocation(v.id, "uViewProj");
    v.worldToMap = glGetUniformLocation(v.id, "uWorldToMap");
    v.sampler = glGetUniformLocation(v.id, "uShadowMap");
    v.light.Find(v.id);
    return v.id;
  }

  // Puts the variant's program in use with the frame's uniforms (given
  // once a frame); 0, leaving the program in use as it was, when it does
  // not build.
  GLuint Use(SceneVariant& v) {
    if (!Ensure(v)) return 0;
    glUseProgram(v.id);
    if (v.givenFrame == frame) return v.id;
    v.givenFrame = frame;
    glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjInHand));
    if (v.worldToMap >= 0)
      glUniformMatrix4fv(v.worldToMap, 1, GL_FALSE, glm::value_ptr(frameInHand->shadow.worldToMap));
    if (v.sampler >= 0) glUniform1i(v.sampler, 1);
    v.light.Set(*frameInHand, lightInHand);
    return v.id;
  }

  // The shadow map's two programs, built for the first frame that has a
  // map; false (once with a warning) when either does not build, and the
  // scene is drawn without shadows.
  bool ShadowPrograms() {
    if (shadowProgramsTried) return !shadowFailed;
    shadowProgramsTried = true;
    depthProgram = LinkScene(kDepthVertex, kDepthFragment);
    depthWorldToMap = glGetUniformLocation(depthProgram, "uWorldToMap");
    if (!Ensure(shadow) || !depthProgram) {
      Log::Warning("GlRenderer: the shadow programs do not build; drawing without shadows");
      shadowFailed = true;
    }
    return !shadowFailed;
  }

  ~Impl() {
    if (!ready) return;
    for (auto& detail : meshes)
      for (auto& m : detail) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.copiesVertices);
        glDeleteBuffers(1, &m.copiesIndices);
        glDeleteVertexArrays(1, &m.copiesVao);
      }
    if (!blocks.empty()) glDeleteBuffers(static_cast<GLsizei>(blocks.size()), blocks.data());
    DropMultisample();
    DropShadowMap();
    for (const SceneVariant* v : {&scene, &coat, &shadow}) glDeleteProgram(v->id);
    for (const SceneVariant& v : faceted) glDeleteProgram(v.id);
    glDeleteProgram(depthProgram);
    glDeleteBuffers(1, &skyVbo);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteProgram(skyProgram);
    glDeleteProgram(shapeProgram);
    glDeleteProgram(shadowedProgram);
    glDeleteProgram(flatProgram);
    for (auto* cache : {&texts, &images})
      for (auto& [k, t] : *cache) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : memory) glDeleteTextures(1, &t.first.id);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &panelVbo);
    glDeleteVertexArrays(1, &panelVao);
    glDeleteProgram(panelProgram);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(uiProgram);
  }

  // Copies of the mesh for at least `n` instances (at most a block's), in
  // static buffers that only grow; leaves the copies' vertex array bound.
  void HoldCopies(Mesh& m, std::size_t n) {
    glBindVertexArray(m.copiesVao);
    if (n <= m.copiesHeld) return;
    const std::size_t copies = std::min(kBlockInstances, std::max(n, m.copiesHeld * 2));
    copyVertices.clear();
    copyVertices.reserve(copies * m.shape.size());
    copyIndices.clear();
    copyIndices.reserve(copies * m.shapeIndices.size());
    for (std::size_t c = 0; c < copies; ++c) {
      for (const RenderVertex& v : m.shape) copyVertices.push_back({v.position, v.normal, static_cast<float>(c)});
      for (uint32_t index : m.shapeIndices) copyIndices.push_back(static_cast<uint32_t>(c * m.shape.size()) + index);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.copiesVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copyVertices.size() * sizeof(CopyVertex)),
                 copyVertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(copyIndices.size() * sizeof(uint32_t)),
                 copyIndices.data(), GL_STATIC_DRAW);
    m.copiesHeld = copies;
  }

  // The instances a block at a time, each block one plain draw of as many
  // copies: the same vertices through the same shaders in the same order
  // as the instanced draw, so the same picture.
  void DrawBlocks(Mesh& m, const std::vector<RenderInstance>& list) {
    for (std::size_t first = 0; first < list.size(); first += kBlockInstances) {
      const std::size_t n = std::min(kBlockInstances, list.size() - first);
      if (blocksUsed == blocks.size()) {
        GLuint b = 0;
        glGenBuffers(1, &b);
        glBindBuffer(GL_UNIFORM_BUFFER, b);
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(kBlockInstances * sizeof(RenderInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
        blocks.push_back(b);
      }
      // Bound to the programs' binding, and with it to the target filled.
      glBindBufferBase(GL_UNIFORM_BUFFER, kInstanceBinding, blocks[blocksUsed++]);
      glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(RenderInstance)), list.data() + first);
      HoldCopies(m, n);
      glDrawElements(GL_TRIANGLES, m.count * static_cast<GLsizei>(n), GL_UNSIGNED_INT, nullptr);
      ++stats.drawCalls;
    }
    stats.instances += static_cast<int>(list.size());
  }

  void DrawList(Mesh& m, const std::vector<RenderInstance>& list) {
    if (list.empty()) return;
    if (copyInstances) {
      DrawBlocks(m, list);
      return;
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(RenderInstance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(list.size());
  }

  // A part whose size is small beside its distance (a few pixels across)
  // goes out with the low-detail mesh of its shape; coated parts (the
  // dogs) go through the program with the patterns. Leaves the plain scene
  // program in use. In the opaque pass, flat parts go through DrawFlat.
  void DrawInstances(const RenderFrame& f, const std::array<std::vector<RenderInstance>, kRenderShapeCount>& lists,
                     bool opaque) {
    const glm::vec3 eye = f.eye;
    const float kSmall = f.quality.lowDetailBelow;
    for (int s = 0; s < kRenderShapeCount; ++s) {
      const auto& list = lists[s];
      if (list.empty()) continue;
      const bool flat = s == static_cast<int>(ModelShape::Box) || s == static_cast<int>(ModelShape::Plane);
      if (flat && opaque && Ensure(faceted[0])) {
        DrawFlat(f, s, list);
        continue;
      }
      for (auto& b : buckets) b.clear();
      for (const RenderInstance& i : list) {
        bool coated = i.coat.x > 0.5f && i.coat.x < 4.5f;
        int kind = coated ? 2 : shadowThisFrame && i.coat.w == kShadowReceiver ? 4 : 0;
        bool small = false;
        if (!flat) {
          float r2 = std::max({glm::dot(glm::vec3(i.model[0]), glm::vec3(i.model[0])),
                               glm::dot(glm::vec3(i.model[1]), glm::vec3(i.model[1])),
                               glm::dot(glm::vec3(i.model[2]), glm::vec3(i.model[2]))});
          glm::vec3 d = glm::vec3(i.model[3]) - eye;
          small = r2 < kSmall * kSmall * 4.0f * glm::dot(d, d);
        }
        buckets[kind + (small ? 1 : 0)].push_back(i);
      }
      for (int kind : {0, 2, 4}) {
        if (buckets[kind].empty() && buckets[kind + 1].empty()) continue;
        const bool faces = flat && kind != 2 && Use(faceted[kind]);
        if (!faces && !Use(kind == 2 ? coat : kind == 4 ? shadow : scene)) Use(scene);
        DrawList(meshes[0][s], buckets[kind]);
        DrawList(meshes[1][s], buckets[kind + 1]);
        Use(scene);
      }
    }
  }

  // Opaque boxes and planes, lit once per face (FACETED). A large plane
  // (the ground) is cut into cells first, so that the cells wholly before
  // the fog go without it and only the cells under the shadow map sample
  // it (RenderFlatParts): the same picture for less work per pixel.
  void DrawFlat(const RenderFrame& f, int s, const std::vector<RenderInstance>& list) {
    constexpr float kCell = 16.0f, kOverlap = 0.02f;  // metres
    const float fogStart = LightingOf(f).fogRange.x;
    for (auto& b : buckets) b.clear();
    for (const RenderInstance& i : list) {
      pieces.clear();
      if (s == static_cast<int>(ModelShape::Plane)) RenderFlatParts::Split(i, kCell, kOverlap, pieces);
      else pieces.push_back(i);
      auto add = [&](const RenderInstance& p, bool shadowed) {
        const bool clear = RenderFlatParts::BeforeFog(p.model, f.eye, fogStart);
        buckets[(shadowed ? 4 : 0) + (clear ? 1 : 0)].push_back(p);
      };
      for (const RenderInstance& p : pieces) {
        if (p.coat.x > 0.5f && p.coat.x < 4.5f) {
          buckets[2].push_back(p);
          continue;
        }
        const bool shadowed = shadowThisFrame && p.coat.w == kShadowReceiver &&
                              RenderFlatParts::UnderMap(p.model, f.shadow.worldToMap);
        // Only the piece of a plane that the map's square falls on samples
        // it; a whole cell would sample it over metres that read as lit.
        under.clear();
        beside.clear();
        if (shadowed && s == static_cast<int>(ModelShape::Plane) &&
            RenderFlatParts::SplitAtMap(p, f.shadow.worldToMap, kOverlap, under, beside)) {
          for (const RenderInstance& u : under) add(u, true);
          for (const RenderInstance& b : beside) add(b, false);
          continue;
        }
        add(p, shadowed);
      }
    }
    // A box seen from outside hides its back faces behind its front ones:
    // culled, they are never rasterised. The near plane may cut into a box
    // the eye is close to, so those stay two-sided.
    const bool boxes = s == static_cast<int>(ModelShape::Box);
    const float margin = 2.0f * NearPlane(f.projection) + 0.05f;
    for (int b : {0, 1, 2, 4, 5}) {
      if (buckets[b].empty()) continue;
      if (b == 2 ? !Use(coat) : !Use(faceted[b]) && !Use(faceted[b & ~1]) && !Use(b >= 4 ? shadow : scene))
        Use(scene);
      if (!boxes) {
        DrawList(meshes[0][s], buckets[b]);
        continue;
      }
      twoSided.clear();
      std::erase_if(buckets[b], [&](const RenderInstance& i) {
        if (RenderFlatParts::SeenFromOutside(i.model, f.eye, margin)) return false;
        twoSided.push_back(i);
        return true;
      });
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      DrawList(meshes[0][s], buckets[b]);
      glDisable(GL_CULL_FACE);
      DrawList(meshes[0][s], twoSided);
    }
    Use(scene);
  }

  // The near plane's distance of a perspective projection; 0 for any other.
  static float NearPlane(const glm::mat4& projection) {
    if (projection[2][3] == 0.0f || projection[2][2] == 1.0f) return 0.0f;
    return std::fabs(projection[3][2] / (projection[2][2] - 1.0f));
  }

  void DropShadowMap() {
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
    shadowFbo = shadowDepth = 0;
    shadowSize = 0;
  }

  // A depth texture of `size` texels a side with its framebuffer, made
  // again when the size changes; false when the context cannot make one
  // (then the frame goes without, and it is not asked again).
  bool UseShadowMap(int size) {
    if (shadowFailed || size <= 0) return false;
    if (shadowFbo && shadowSize == size) {
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      return true;
    }
    DropShadowMap();
    glGenTextures(1, &shadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    // 16 bits: the map's depth spans only the casters and half a metre
    // each side (a step well under a millimetre), and casters never
    // receive, so no comparison sits near a step; half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("GlRenderer: no shadow map of " + std::to_string(size) + " texels; drawing without shadows");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      DropShadowMap();
      shadowFailed = true;
      return false;
    }
    shadowSize = size;
    return true;
  }

  // The casters' depth from the sun, into the map; leaves the default
  // framebuffer bound and the map on texture unit 1.
  bool DrawShadowMap(const RenderShadowMap& map) {
    if (map.size <= 0 || map.empty() || !ShadowPrograms() || !UseShadowMap(map.size)) return false;
    glViewport(0, 0, map.size, map.size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthWorldToMap, 1, GL_FALSE, glm::value_ptr(map.worldToMap));
    // Shadows are soft at the edge anyway: coarse curves serve.
    for (int s = 0; s < kRenderShapeCount; ++s) {
      const bool curved = s != static_cast<int>(ModelShape::Box) && s != static_cast<int>(ModelShape::Plane);
      DrawList(meshes[curved ? 1 : 0][s], map.casters[s]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glActiveTexture(GL_TEXTURE0);
    WaitForShadowMap();
    return true;
  }

  // The software rasteriser bins a whole frame before its threads draw it.
  // The first draw that samples a map still being drawn makes it draw the
  // part of the frame binned so far, wait for that, and start the rest
  // anew: the submission stalls for most of the opaque pass's fill, and
  // the frame is rasterised in two passes. Waiting here, for the small map
  // alone, keeps the frame whole. A GPU's driver orders this itself.
  void WaitForShadowMap() {
#ifndef __EMSCRIPTEN__
    if (software) glFinish();
#endif
  }

  // Panels face the camera from either side; one draw call each (a scene
  // has a handful).
  void DropMultisample() {
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (msaaColour) glDeleteRenderbuffers(1, &msaaColour);
    if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
    msaaFbo = msaaColour = msaaDepth = 0;
    msaaWidth = msaaHeight = msaaSamples = 0;
  }

  // The resolve copies only into a buffer of the same format: a page's
  // canvas is opaque (no alpha), a desktop window's back buffer has one.
#ifdef __EMSCRIPTEN__
  static constexpr GLenum kResolveFormat = GL_RGB8;
#else
  static constexpr GLenum kResolveFormat = GL_RGBA8;
#endif

  // A multisampled target of the window's size, made again when the size or
  // the sample count changes; false when the context cannot make one.
  bool UseMultisample(int width, int height, int samples) {
    samples = std::min(samples, maxSamples);
    if (samples < 2) return false;
    if (msaaFbo && msaaWidth == width && msaaHeight == height && msaaSamples == samples) {
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      return true;
    }
    DropMultisample();
    glGenFramebuffers(1, &msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glGenRenderbuffers(1, &msaaColour);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, kResolveFormat, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour);
    glGenRenderbuffers(1, &msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("GlRenderer: no multisampled target with " + std::to_string(samples) + " samples; drawing without");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      DropMultisample();
      maxSamples = 0;  // not asked again
      return false;
    }
    msaaWidth = width;
    msaaHeight = height;
    msaaSamples = samples;
    return true;
  }

  void DrawSky(const RenderFrame& f, const glm::mat4& vp, const std::vector<glm::vec2>& polygon) {
    if (polygon.size() < 3) return;
    Lighting l = LightingOf(f);
    glUseProgram(skyProgram);
    glm::mat4 inverse = glm::inverse(vp);
    glm::vec3 d = glm::normalize(f.lightDirection);
    glUniformMatrix4fv(skyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyEye, 1, glm::value_ptr(f.eye));
    glUniform3fv(skyLightDir, 1, glm::value_ptr(d));
    glUniform3fv(skyFog, 1, glm::value_ptr(l.horizon));
    glUniform3fv(skyZenith, 1, glm::value_ptr(l.zenith));
    glUniform3fv(skySun, 1, glm::value_ptr(l.sun));
    // A fan over the convex polygon.
    std::vector<glm::vec2> triangles;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
      for (const glm::vec2& p : {polygon[0], polygon[i], polygon[i + 1]}) triangles.push_back(p);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(glm::vec2)), triangles.data(),
                 GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
  }

  void DrawPanels(const RenderFrame& f, const glm::mat4& vp) {
    if (f.panels.empty()) return;
    glUseProgram(panelProgram);
    glUniformMatrix4fv(pViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    panelLight.Set(f, LightingOf(f));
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
      if (std::string_view icon = RenderIcons::IconName(path); !icon.empty()) {
        constexpr int kIconPixels = 128;  // drawn once, scaled down with mipmaps
        RenderBitmap bm = RenderIcons::Draw(icon, kIconPixels);
        if (!bm.empty()) {
          t = Texture{Upload(bm), bm.width, bm.height, frame};
          glGenerateMipmap(GL_TEXTURE_2D);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
      } else if (auto bm = RenderImageFile::Load(path)) {
        t = Texture{Upload(*bm), bm->width, bm->height, frame};
      }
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

  // A textured quad (picture or text), turned about its centre.
  void Quad(RenderRect r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c, float rotation) {
    glm::vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    float cs = std::cos(glm::radians(rotation)), sn = std::sin(glm::radians(rotation));
    auto corner = [&](float lx, float ly) {
      glm::vec2 d{(lx - 0.5f) * r.w, (ly - 0.5f) * r.h};
      glm::vec2 p = centre + glm::vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
      return UiVertex{p.x, p.y, uv0.x + (uv1.x - uv0.x) * lx, uv0.y + (uv1.y - uv0.y) * ly, c.r, c.g, c.b, c.a,
                      0, 0, 0, 0};
    };
    UiVertex a = corner(0, 0), b = corner(1, 0), cc = corner(1, 1), d = corner(0, 1);
    for (const UiVertex& v : {a, b, cc, a, cc, d}) uiVertices.push_back(v);
  }

  // A shape: the box with rounded corners, its quad grown by the edge
  // softness so a shadow fades out beyond the box.
  // `hollow` > 0 leaves out a middle that far inside the box (a shadow's
  // middle, which its panel covers): the rasteriser never shades it.
  // A large shape's middle, at full strength, goes out as a flat colour
  // (DrawMiddle) and only the band round it through the distance field.
  void Shape(RenderRect r, glm::vec4 c, float radius, float softness, float rotation, float hollow = 0.0f) {
    float hw = r.w / 2, hh = r.h / 2;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    float soft = std::max(1.0f, softness);
    float grow = softness > 0 ? softness : 1.0f;
    glm::vec2 centre{r.x + hw, r.y + hh};
    float cs = std::cos(glm::radians(rotation)), sn = std::sin(glm::radians(rotation));
    auto at = [&](float dx, float dy) {
      glm::vec2 p = centre + glm::vec2{dx * cs - dy * sn, dx * sn + dy * cs};
      return UiVertex{p.x, p.y, dx, dy, c.r, c.g, c.b, c.a, hw, hh, radius, soft};
    };
    const float X = hw + grow, Y = hh + grow, ix = hw - hollow, iy = hh - hollow;
    if (hollow <= 0.0f || ix <= 0.0f || iy <= 0.0f) {
      const float inset = RenderUiLayers::FullCoverageInset(radius, soft);
      const float mx = hw - inset, my = hh - inset;
      if (mx < kSmallestMiddle || my < kSmallestMiddle || !FlatProgram()) {
        Quad(uiVertices, at, -X, -Y, X, Y);
        return;
      }
      Band(uiVertices, at, {-X, -Y, X, Y}, {-mx, -my, mx, my});
      Flush();
      Quad(middles, at, -mx, -my, mx, my);
      DrawMiddle();
      return;
    }
    Band(uiVertices, at, {-X, -Y, X, Y}, {-ix, -iy, ix, iy});
  }

  // Middles smaller than this many pixels from the centre each way are
  // not worth their own draw.
  static constexpr float kSmallestMiddle = 24.0f;

  // Two triangles over the box x0, y0 to x1, y1 in a shape's own offsets,
  // placed on screen by `at`.
  template <class At>
  static void Quad(std::vector<UiVertex>& out, const At& at, float x0, float y0, float x1, float y1) {
    const UiVertex a = at(x0, y0), b = at(x1, y0), c = at(x1, y1), d = at(x0, y1);
    for (const UiVertex& v : {a, b, c, a, c, d}) out.push_back(v);
  }

  // The box `outer` less `inner` (x0, y0, x1, y1 each, inner within
  // outer) as four boxes that share their edges, so no pixel is drawn
  // twice.
  template <class At>
  static void Band(std::vector<UiVertex>& out, const At& at, glm::vec4 outer, glm::vec4 inner) {
    Quad(out, at, outer.x, outer.y, outer.z, inner.y);
    Quad(out, at, outer.x, inner.w, outer.z, outer.w);
    Quad(out, at, outer.x, inner.y, inner.x, inner.w);
    Quad(out, at, inner.z, inner.y, outer.z, inner.w);
  }

  // Not on the first frame: the start shows it without waiting for one
  // more program to be built and its code generated.
  bool FlatProgram() {
    if (frame <= 1) return false;
    if (!flatTried) {
      flatTried = true;
      flatProgram = Link(kShapeVertex, kFlatFragment);
      flatScreen = glGetUniformLocation(flatProgram, "uScreen");
    }
    return flatProgram != 0;
  }

  // Draws the pending middles with the flat program; leaves the shape
  // program in use.
  void DrawMiddle() {
    if (middles.empty()) return;
    glUseProgram(flatProgram);
    if (flatScreenSet != screenSize) {
      glUniform2f(flatScreen, screenSize.x, screenSize.y);
      flatScreenSet = screenSize;
    }
    middles.swap(uiVertices);
    Flush();
    middles.swap(uiVertices);
    glUseProgram(shapeProgram);
  }

  bool ShadowedProgram() {
    if (!shadowedTried) {
      shadowedTried = true;
      shadowedProgram = Link(kShapeVertex, kShadowedShapeFragment);
      for (auto [loc, name] : {std::pair{&shadowedScreen, "uScreen"}, {&shadowedOffset, "uShadowOffset"},
                               {&shadowedShape, "uShadowShape"}, {&shadowedColour, "uShadowColour"}})
        *loc = glGetUniformLocation(shadowedProgram, name);
    }
    return shadowedProgram != 0;
  }

  // A soft shadow and the flat box over it as one quad over both, drawn
  // with the program that blends the two in the shader (RenderUiLayers).
  // Flushes what is pending first and leaves the shape program in use.
  void ShadowedShape(const RenderUiItem& shadow, const RenderUiItem& box, glm::vec2 screen) {
    Flush();
    auto shapeOf = [](const RenderUiItem& item) {
      float hw = item.rect.w / 2, hh = item.rect.h / 2;
      return glm::vec4{hw, hh, std::clamp(item.round ? 1e6f : item.radius, 0.0f, std::min(hw, hh)),
                       std::max(1.0f, item.softness)};
    };
    const glm::vec4 b = shapeOf(box), s = shapeOf(shadow);
    const glm::vec2 centre{box.rect.x + b.x, box.rect.y + b.y};
    const glm::vec2 offset = glm::vec2{shadow.rect.x + s.x, shadow.rect.y + s.y} - centre;
    glUseProgram(shadowedProgram);
    glUniform2f(shadowedScreen, screen.x, screen.y);
    glUniform2fv(shadowedOffset, 1, glm::value_ptr(offset));
    glUniform4fv(shadowedShape, 1, glm::value_ptr(s));
    glUniform4fv(shadowedColour, 1, glm::value_ptr(shadow.colour));
    const float x0 = std::min(-b.x - 1.0f, offset.x - s.x - shadow.softness);
    const float x1 = std::max(b.x + 1.0f, offset.x + s.x + shadow.softness);
    const float y0 = std::min(-b.y - 1.0f, offset.y - s.y - shadow.softness);
    const float y1 = std::max(b.y + 1.0f, offset.y + s.y + shadow.softness);
    glm::vec4 c = box.colour;
    auto at = [&](float dx, float dy) {
      return UiVertex{centre.x + dx, centre.y + dy, dx, dy, c.r, c.g, c.b, c.a, b.x, b.y, b.z, b.w};
    };
    // Where both are at full strength the blend of the two is one colour.
    const float eb = RenderUiLayers::FullCoverageInset(b.z, b.w), es = RenderUiLayers::FullCoverageInset(s.z, s.w);
    const glm::vec4 middle{std::max(-b.x + eb, offset.x - s.x + es), std::max(-b.y + eb, offset.y - s.y + es),
                           std::min(b.x - eb, offset.x + s.x - es), std::min(b.y - eb, offset.y + s.y - es)};
    const bool split = middle.z - middle.x >= 2 * kSmallestMiddle && middle.w - middle.y >= 2 * kSmallestMiddle &&
                       FlatProgram();
    if (!split) {
      Quad(uiVertices, at, x0, y0, x1, y1);
      Flush();
      glUseProgram(shapeProgram);
      return;
    }
    Band(uiVertices, at, {x0, y0, x1, y1}, middle);
    Flush();
    const float boxAlpha = box.colour.a, shadowAlpha = shadow.colour.a * (1.0f - boxAlpha);
    const float a = boxAlpha + shadowAlpha;
    c = glm::vec4((glm::vec3(box.colour) * boxAlpha + glm::vec3(shadow.colour) * shadowAlpha) / std::max(a, 1e-6f), a);
    Quad(middles, at, middle.x, middle.y, middle.z, middle.w);
    DrawMiddle();
  }

  // `bound`: the texture the pending text and pictures show (making a new
  // text's texture binds that one meanwhile).
  void Flush(GLuint bound = 0) {
    if (uiVertices.empty()) return;
    if (bound) glBindTexture(GL_TEXTURE_2D, bound);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices.size()));
    ++stats.drawCalls;
    uiVertices.clear();
  }

  // Draws the UI items from `first` on. Consecutive items that share a
  // program and texture go out as one draw call.
  void DrawUi(const RenderFrame& f, std::size_t first, bool fade) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float W = static_cast<float>(f.width), H = static_cast<float>(f.height);
    screenSize = {W, H};
    // The shape program last: drawing starts with it in use.
    for (auto [program, screen] : {std::pair{uiProgram, uScreen}, {shapeProgram, shapeScreen}}) {
      glUseProgram(program);
      glUniform2f(screen, W, H);
    }
    glUniform1i(uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    GLuint program = shapeProgram, texture = 0;
    auto use = [&](GLuint p, GLuint tex) {
      if (p == program && (p == shapeProgram || tex == texture)) return;
      Flush(program == uiProgram ? texture : 0);
      if (p != program) glUseProgram(p);
      if (p == uiProgram && tex != texture) {
        glBindTexture(GL_TEXTURE_2D, tex);
        texture = tex;
      }
      program = p;
    };
    if (fade && f.fade.a > 0.0f) Shape({0, 0, W, H}, f.fade, 0, 0, 0);
    for (std::size_t i = first; i < f.ui.size(); ++i) {
      const RenderUiItem& item = f.ui[i];
      ++stats.uiItems;
      if (item.colour.a <= 0.0f || item.rect.w <= 0 || item.rect.h <= 0) continue;
      // Off the picture (a panel slid away): not even its text is made.
      if (RenderUiLayers::OffScreen(item, W, H)) continue;
      if (i + 1 < f.ui.size() && RenderUiLayers::ShadowUnderBox(item, f.ui[i + 1]) && ShadowedProgram()) {
        use(shapeProgram, 0);
        ShadowedShape(item, f.ui[i + 1], {W, H});
        ++i;
        ++stats.uiItems;
        continue;
      }
      switch (item.kind) {
        case RenderUiItem::Kind::Rect:
          use(shapeProgram, 0);
          Shape(item.rect, item.colour, item.round ? 1e6f : item.radius, item.softness, item.rotation, item.hollow);
          break;
        case RenderUiItem::Kind::Image: {
          if (!item.texture && item.image.empty()) {  // a flat colour: a shape
            use(shapeProgram, 0);
            Shape(item.rect, item.colour, item.round ? 1e6f : item.radius, item.softness, item.rotation);
            break;
          }
          GLuint tex = item.texture ? MemoryTexture(*item.texture) : ImageTexture(item.image);
          use(uiProgram, tex);
          Quad(item.rect, {item.uv.x, item.uv.y}, {item.uv.z, item.uv.w}, item.colour, item.rotation);
          break;
        }
        case RenderUiItem::Kind::Text: {
          if (item.text.empty()) break;
          int px = static_cast<int>(std::lround(item.fontSize));
          Texture* t = TextTexture(item, px);
          if (!t) break;
          use(uiProgram, t->id);
          float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
          // Shrink a text that does not fit its box rather than spill over.
          float k = std::min({1.0f, item.rect.w / w, item.rect.h / h * 1.15f});
          w *= k;
          h *= k;
          float x = item.align < 0 ? item.rect.x : item.align > 0 ? item.rect.x + item.rect.w - w
                                                                  : item.rect.x + (item.rect.w - w) / 2;
          float y = item.rect.y + (item.rect.h - h) / 2;
          Quad({std::round(x), std::round(y), w, h}, {0, 0}, {1, 1}, item.colour, item.rotation);
          break;
        }
      }
    }
    Flush(program == uiProgram ? texture : 0);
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

void GlRenderer::Finish() {
#ifdef __EMSCRIPTEN__
  // A browser's WebGL finish() only flushes; the frame's work is done when
  // a pixel of it can be read back, so one is.
  GLint bound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
#else
  glFinish();
#endif
}

std::string GlRenderer::DriverName() {
  if (std::string own = GlDriverName::Unmasked(); !own.empty()) return own;
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

bool GlRenderer::Init() {
  Impl& m = *impl_;
  // Every frame draws the UI; the scene's programs wait for the first frame
  // that shows the scene (Impl::ScenePrograms), so a start whose first
  // frames are the UI alone does not wait for them.
  m.uiProgram = Link(kUiVertex, kUiFragment);
  m.shapeProgram = Link(kShapeVertex, kShapeFragment);
  if (!m.uiProgram || !m.shapeProgram) return false;
  m.uScreen = glGetUniformLocation(m.uiProgram, "uScreen");
  m.uTex = glGetUniformLocation(m.uiProgram, "uTex");
  m.shapeScreen = glGetUniformLocation(m.shapeProgram, "uScreen");
  glGetIntegerv(GL_MAX_SAMPLES, &m.maxSamples);
  // A software rasteriser shades every sample on the CPU: multisampling
  // there costs several times the frame, so only a GPU's context gets it.
  // A browser's WebGL on SwiftShader is one as much as Mesa's llvmpipe is.
  const std::string driver = DriverName();
  m.software = GlDriverName::IsSoftware(driver);
  if (m.software) m.maxSamples = 0;
  m.copyInstances = GlDriverName::DrawsEachInstance(driver);
  // Either way on any driver, to compare the two on one machine.
  if (const char* copies = std::getenv("HOUNDLINE_GL_INSTANCE_COPIES"); copies && *copies)
    m.copyInstances = std::string(copies) == "1";
  if (m.copyInstances)
    m.instanceDefines = "#define INSTANCE_BLOCK 1\n#define BLOCK_INSTANCES " + std::to_string(kBlockInstances) + "\n";

  for (int detail = 0; detail < 2; ++detail)
    for (int s = 0; s < kRenderShapeCount; ++s) {
      RenderMesh built = RenderMeshes::BuildIndexed(static_cast<ModelShape>(s), detail == 1);
      Mesh& mesh = m.meshes[detail][s];
      mesh.count = static_cast<GLsizei>(built.indices.size());
      glGenVertexArrays(1, &mesh.vao);
      glBindVertexArray(mesh.vao);
      glGenBuffers(1, &mesh.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(built.vertices.size() * sizeof(RenderVertex)),
                   built.vertices.data(), GL_STATIC_DRAW);
      glGenBuffers(1, &mesh.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(built.indices.size() * sizeof(uint32_t)),
                   built.indices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
      glGenBuffers(1, &mesh.instances);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
      for (int c = 0; c < 7; ++c) {
        GLuint loc = static_cast<GLuint>(2 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * sizeof(glm::vec4))));
        glVertexAttribDivisor(loc, 1);
      }
      // Only a driver that draws copies gets their buffers.
      if (!m.copyInstances) continue;
      mesh.shape = built.vertices;
      mesh.shapeIndices = built.indices;
      glGenVertexArrays(1, &mesh.copiesVao);
      glBindVertexArray(mesh.copiesVao);
      glGenBuffers(1, &mesh.copiesVertices);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.copiesVertices);
      glGenBuffers(1, &mesh.copiesIndices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.copiesIndices);
      // position, normal, the copy's index
      const std::size_t offsets[] = {offsetof(CopyVertex, position), offsetof(CopyVertex, normal),
                                     offsetof(CopyVertex, copy)};
      for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a < 2 ? 3 : 1, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              reinterpret_cast<void*>(offsets[a]));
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
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8 * sizeof(float)));

  glGenVertexArrays(1, &m.skyVao);
  glBindVertexArray(m.skyVao);
  glGenBuffers(1, &m.skyVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.skyVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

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
  // The UI's programs are not a reason to let the code generator's pages
  // go after the first frame: that frame waits for nothing more.
  m.linkedAtRelease = programsLinked;
  m.ready = true;
  return true;
}

void GlRenderer::Draw(const RenderFrame& f) {
  Impl& m = *impl_;
  if (!m.ready) return;
  ++m.frame;
  m.stats = {};
  m.blocksUsed = 0;
  // The first frame is shown: what the code generator's start touched
  // (DriverCodeResidency) is not needed for the builds to come.
  if (m.frame == 2) DriverCodeResidency::Release();
  // What an opaque full-screen item hides (a loading cover, a full fade) is
  // not drawn at all: neither the scene nor the items under it.
  const std::optional<std::size_t> cover = f.ScreenCover();
  const bool uiCover = cover.has_value();
  const std::size_t first = cover.value_or(0);
  const bool covered = uiCover || f.fade.a >= 0.999f || !m.ScenePrograms();
  m.stats.sceneSkipped = covered;
  // The picture's area of the window; bars around it when the window's
  // shape is outside what the layout fills.
  const int windowWidth = f.windowWidth > 0 ? f.windowWidth : f.width;
  const int windowHeight = f.windowHeight > 0 ? f.windowHeight : f.height;
  const bool boxed = windowWidth != f.width || windowHeight != f.height;
  if (boxed) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (m.frame == 1 && !uiCover) {
    // A new surface holds transparent black; cleared to it, the picture is
    // the same, but the software rasteriser writes each page of it before
    // anything blends over it. Left as it is, every page is first read and
    // then copied on its first write, each copy interrupting the other
    // rasteriser threads, which costs the first frame about 20 ms.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const int glY = windowHeight - f.originY - f.height;  // GL counts rows from the bottom
  auto pictureArea = [&] {
    glViewport(f.originX, glY, f.width, f.height);
    if (boxed) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(f.originX, glY, f.width, f.height);
    }
  };
  m.shadowThisFrame = !covered && m.DrawShadowMap(f.shadow);
  m.stats.shadowMap = m.shadowThisFrame ? m.shadowSize : 0;
  pictureArea();
  if (!covered) {
    // The multisampled target is the window's size and the picture takes
    // its own place in it, so the resolve copies a rectangle to the same
    // rectangle: OpenGL ES 3 and WebGL 2 resolve nothing else.
    const bool msaa = m.UseMultisample(windowWidth, windowHeight, f.quality.samples);
    m.stats.samples = msaa ? m.msaaSamples : 0;
    if (msaa) pictureArea();
    // The sky fills every pixel the scene leaves, so only depth is cleared,
    // unless the part below the horizon is the clear colour (RenderSkyArea).
    const glm::mat4 vp = f.projection * f.view;
    const Lighting light = LightingOf(f);
    const RenderSkyArea sky = RenderSkyArea::Of(vp, f.eye, -glm::normalize(f.lightDirection),
                                                std::max({light.sun.r, light.sun.g, light.sun.b}), f.width, f.height);
    // The sky shader's colour at the horizon, encoded as it writes it.
    const glm::vec3 horizon = glm::sqrt(light.horizon);
    if (sky.clearBelow) glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | (sky.clearBelow ? GL_COLOR_BUFFER_BIT : 0));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // A mirrored view (the world is left-handed) turns every triangle's
    // winding; the shaders light the face they see by gl_FrontFacing, so
    // the front face follows the view's handedness.
    glFrontFace(glm::determinant(glm::mat3(f.view)) < 0.0f ? GL_CW : GL_CCW);
    m.frameInHand = &f;
    m.viewProjInHand = vp;
    m.lightInHand = light;
    m.Use(m.scene);
    m.DrawInstances(f, f.opaque, true);
    m.DrawSky(f, vp, sky.polygon);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m.DrawPanels(f, vp);
    m.Use(m.scene);
    glDepthMask(GL_FALSE);
    m.DrawInstances(f, f.transparent, false);
    glDepthMask(GL_TRUE);
    if (msaa) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msaaFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(f.originX, glY, f.originX + f.width, glY + f.height, f.originX, glY, f.originX + f.width,
                        glY + f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      pictureArea();
    }
  }
  glFrontFace(GL_CCW);
  if (uiCover) {
    // The cover is one colour over every pixel of the picture: a clear
    // writes it (within the scissor, when the picture is boxed) without
    // shading and blending a screen of fragments, and the new surface's
    // first frame needs no clear of its own under it.
    const glm::vec4 c = f.ui[first].colour;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ++m.stats.uiItems;
  }
  m.DrawUi(f, uiCover ? first + 1 : 0, !uiCover);
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  m.DropIdleTextures();
  // A frame that linked programs ran the code generator, and the draws of
  // the next frames make code for their new states: its pages go after the
  // frame and once more a second later.
  if (programsLinked != m.linkedAtRelease || m.frame == m.releaseAgainAt) {
    if (programsLinked != m.linkedAtRelease) m.releaseAgainAt = m.frame + 60;
    m.linkedAtRelease = programsLinked;
    DriverCodeResidency::Release();
  }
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
