/*
 * Draws frames of meshes, particles, debug lines and UI with OpenGL ES 3, and owns the GPU
 * resources behind them. Resources are handed out as handles that index growing tables, where id 0
 * means none. Create needs a current GL context, because Init builds the shaders, vertex arrays
 * and built-in resources straight away. Render sorts the cameras, lets DrawCamera build and draw a
 * queue for each one, then lays the UI on top. These steps share a cache of the bound program,
 * texture, mesh and blend, cull and depth-write state, so code that binds past the helper methods
 * must reset the matching entry.
 */
#include "engine/render/GlesRenderDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/log/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/system/SystemInfo.h"

namespace fw {

// Section index
//   1. Shaders
//   2. Resources: meshes, textures, render targets
//   3. Frame: cameras, meshes, particles, UI
//   4. Read-back

// ---------------------------------------------------------------------------
// 1. Shaders

namespace {

// Locations 0 to 3 come from the mesh's vertices and 4 to 10 from its instance, so the numbers
// must agree with CreateMesh, MeshInstance and kInstanceFirstAttribute. The inverse transpose
// keeps normals perpendicular to surfaces under uneven scale; their length is restored in the
// fragment shader. u_flipV acts after the uv transform, turning v into 1 - v.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_uvTransform;
layout(location = 10) in uvec3 i_lights;
uniform mat4 u_viewProj;
uniform float u_flipV;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
flat out uvec3 v_lights;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = transpose(inverse(mat3(model))) * a_normal;
  vec2 uv = a_uv * i_uvTransform.xy + i_uvTransform.zw;
  v_uv = vec2(uv.x, mix(uv.y, 1.0 - uv.y, u_flipV));
  v_color = a_color * i_color;
  v_lights = i_lights;
  gl_Position = u_viewProj * world;
}
)";

// Has no version line, because Init must put that line and the LIT and TEXTURED defines in front
// of it. Normals of back faces are reversed so that double-sided meshes are lit from both sides.
// The 1e-8 floor avoids dividing by zero at a light's own position. In the fog, f is the share of
// surface colour that is kept: in mode 1 with start 10 and end 50, a point 20 away keeps (50 - 20)
// / 40 = 0.75.
const char* kMeshFragment = R"(
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
flat in uvec3 v_lights;  // count, then 8 light indices, one byte each
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec4 u_pointPosRange[32];
uniform vec3 u_pointColor[32];
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;
out vec4 o_color;
void main() {
#ifdef TEXTURED
  vec4 albedo = texture(u_texture, v_uv) * v_color;
#else
  vec4 albedo = v_color;
#endif
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = u_ambient + u_sunColor * max(dot(n, -u_sunDir), 0.0);
  int count = int(v_lights.x);
  for (int i = 0; i < 8; ++i) {
    if (i >= count) break;
    uint word = i < 4 ? v_lights.y : v_lights.z;
    int index = int((word >> (8u * uint(i & 3))) & 255u);
    vec4 posRange = u_pointPosRange[index];
    vec3 toLight = posRange.xyz - v_worldPos;
    float d2 = dot(toLight, toLight);
    float fade = clamp(1.0 - d2 * posRange.w, 0.0, 1.0);
    float ndotl = max(dot(n, toLight * inversesqrt(max(d2, 1e-8))), 0.0);
    light += u_pointColor[index] * (fade * fade * ndotl);
  }
  vec3 rgb = albedo.rgb * light;
#else
  vec3 rgb = albedo.rgb;
#endif
  if (u_fogMode != 0) {
    float d = distance(v_worldPos, u_cameraPos);
    float f;
    if (u_fogMode == 1) {
      f = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
    } else if (u_fogMode == 2) {
      f = exp(-u_fogParams.z * d);
    } else {
      float k = u_fogParams.z * d;
      f = exp(-k * k);
    }
    rgb = mix(u_fogColor, rgb, f);
  }
  o_color = vec4(rgb, albedo.a);
}
)";

// Takes positions already in world space, so there is no model matrix. DrawParticles and DrawLines
// both draw through it.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform float u_flipV;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = vec2(a_uv.x, mix(a_uv.y, 1.0 - a_uv.y, u_flipV));
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Positions are pixels counted from the top left, with y downwards. On an 800x600 screen (0, 0)
// gives ndc (-1, -1), and negating y puts it at (-1, 1), the top left corner in GL.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform float u_flipV;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = vec2(a_uv.x, mix(a_uv.y, 1.0 - a_uv.y, u_flipV));
  v_color = a_color;
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// A u below -1 marks a vertex as plain colour: the texel is replaced by white, so solid and
// textured triangles can share one batch.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  o_color = (v_uv.x < -1.0 ? vec4(1.0) : t) * v_color;
}
)";

const char* kTexturedFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Uniform locations of one mesh program. They can differ between the four variants, so each
// variant keeps its own set.
struct MeshUniforms {
  int viewProj, flipV, cameraPos;
  int ambient, sunDir, sunColor, pointPosRange, pointColor;
  int fogMode, fogColor, fogParams, texture;

  // Needs a program that is already built, so Init calls it right after Build succeeds.
  void Find(ShaderProgram& p) {
    viewProj = p.Uniform("u_viewProj");
    flipV = p.Uniform("u_flipV");
    cameraPos = p.Uniform("u_cameraPos");
    ambient = p.Uniform("u_ambient");
    sunDir = p.Uniform("u_sunDir");
    sunColor = p.Uniform("u_sunColor");
    pointPosRange = p.Uniform("u_pointPosRange");
    pointColor = p.Uniform("u_pointColor");
    fogMode = p.Uniform("u_fogMode");
    fogColor = p.Uniform("u_fogColor");
    fogParams = p.Uniform("u_fogParams");
    texture = p.Uniform("u_texture");
  }
};

// Per-instance data of a mesh draw (attributes 4..10).
struct MeshInstance {
  // The four columns fill attributes 4 to 7. The struct is copied byte for byte into the instance
  // buffer and DrawMeshes derives the attribute offsets from it, so a new field also needs an
  // attribute there and in kMeshVertex.
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 uvTransform;
  glm::uvec3 lights;  // count, indices 0..3, indices 4..7 (one byte each)
};
// Must equal the location of i_model0 in kMeshVertex. Seven attributes follow from here, 4 to 10.
constexpr GLuint kInstanceFirstAttribute = 4;

// One corner of a particle or one end of a debug line, in world space. Init describes this layout
// to dynamicVao_, so changing a field means changing the attribute setup as well.
struct ParticleVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 color;
};

glm::u8vec4 ToColor32(const glm::vec4& c) {
  // The conversion to bytes truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 =
  // 128 and 1.0 becomes 255.5, stored as 255. Clamping first keeps values outside 0 to 1 from
  // leaving the byte range.
  const glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(v);
}

// Makes the default particle picture: white throughout, with only the alpha falling off, so that
// filtering at the rim doesn't mix in a darker colour.
Image SoftDot() {
  const int n = 32;
  Image img = Image::Filled(n, n, Color32(255, 255, 255, 0));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Measures from pixel centres on a scale of -1 to 1: x = 16 gives 16.5 / 32 * 2 - 1 =
      // 0.03125. At (16, 16) the distance is about 0.044, so a is about 0.956 and the stored alpha
      // 232. Corners lie further out than 1 and are clamped to 0.
      const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      img.Set(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f)));
    }
  }
  return img;
}

}  // namespace

// Mesh programs: index = (unlit ? 1 : 0) + (textured ? 2 : 0).
struct GlesRenderDevice::Programs {
  ShaderProgram mesh[4];
  MeshUniforms meshU[4]{};
  // A uniform keeps its value inside its program, so this cache stays valid between frames and
  // Render does not reset it. The starting -1 equals neither 0 nor 1, which makes the first draw
  // with each program upload the value.
  float meshFlip[4] = {-1, -1, -1, -1};  // u_flipV last set in each
  ShaderProgram particle, ui;
  // -1 is the location that glUniform calls silently ignore, until Init fills in the real ones.
  int particleViewProj = -1, particleFlip = -1, particleTexture = -1;
  int uiScreen = -1, uiFlip = -1, uiTexture = -1;
};

// Owns its three GL objects and deletes them in the destructor, so it is held through unique_ptr:
// a copy would delete the same names twice. The GL context must be current when it is destroyed.
struct GlesRenderDevice::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// Each table starts with one unused entry, so the first real handle has id 1 and a default handle
// matches no resource. No GL call is made yet.
GlesRenderDevice::GlesRenderDevice() : meshes_(1), gpuMeshes_(1), textures_(1), targets_(1) {}

// Runs GL deletions, so the context must still be current.
GlesRenderDevice::~GlesRenderDevice() {
  // Only a device that published its details in Create takes them back; one that failed in Init
  // leaves the existing ones alone.
  if (reportedInfo_) SystemInfo::SetGraphicsInfo(GraphicsInfo{});
  targets_.clear();
  textures_.clear();
  gpuMeshes_.clear();
  programs_.reset();
  GLuint vaos[2] = {dynamicVao_, uiVao_};
  GLuint vbos[3] = {dynamicVbo_, uiVbo_, instanceVbo_};
  glDeleteVertexArrays(2, vaos);
  glDeleteBuffers(3, vbos);
}

std::unique_ptr<GlesRenderDevice> GlesRenderDevice::Create(std::string& error) {
#if defined(__GLIBC__)
  // Software GL drivers allocate and free large vertex buffers on every draw. With
  // glibc's defaults those blocks go back to the system each time and come back as
  // fresh, zero-filled pages, which costs more than the drawing. Keep freed memory in
  // the heap instead (up to 128 MiB at its top) and serve blocks below 32 MiB from it.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  // Each time the heap grows it asks for 16 MiB more than needed, so it grows less often. These
  // three settings apply to the whole process, not just to the renderer.
  mallopt(M_TOP_PAD, 16 << 20);
#endif
  std::unique_ptr<GlesRenderDevice> device(new GlesRenderDevice());
  // On failure the half-built device is destroyed on return, and the caller gets null with the
  // reason in error.
  if (!device->Init(error)) return nullptr;
  GraphicsInfo info;
  info.deviceName = device->renderer_;
  info.deviceType = "OpenGLES3";
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  info.deviceVendor = vendor ? vendor : "Unknown";
  info.deviceVersion = device->version_;
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  info.maxTextureSize = maxTexture;
  SystemInfo::SetGraphicsInfo(std::move(info));
  device->reportedInfo_ = true;
  return device;
}

// The order matters: the context is checked before any object is made, and the shaders come before
// the uniform lookups. A false return leaves the device unusable, and Create then drops it.
bool GlesRenderDevice::Init(std::string& error) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString returns null when no context is current, which makes it a cheap first test before
  // the other GL calls.
  if (!version) {
    error = "no OpenGL ES context is current";
    return false;
  }
  version_ = version;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  renderer_ = renderer ? renderer : "";
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  // Both tests are needed. A desktop GL 4 context passes the number but lacks the ES text, while
  // an ES 2 context has the text but doesn't know GL_MAJOR_VERSION, so major stays 0.
  if (version_.find("OpenGL ES") == std::string::npos || major < 3) {
    error = "the GL context is not OpenGL ES 3.0 or later (" + version_ + ")";
    return false;
  }

  programs_ = std::make_unique<Programs>();
  Programs& p = *programs_;
  std::string why;
  for (int i = 0; i < 4; ++i) {
    // The version line has to come first in the shader source, so the defines go between it and
    // the shared body. Bit 0 of i means unlit and bit 1 textured: i = 2 is lit and textured, i = 3
    // unlit and textured.
    std::string fs = "#version 300 es\n";
    if ((i & 1) == 0) fs += "#define LIT 1\n";
    if ((i & 2) != 0) fs += "#define TEXTURED 1\n";
    if (!p.mesh[i].Build(kMeshVertex, fs + kMeshFragment, why)) {
      error = "shader build failed: " + why;
      return false;
    }
    p.meshU[i].Find(p.mesh[i]);
  }
  if (!p.particle.Build(kParticleVertex, kTexturedFragment, why) || !p.ui.Build(kUiVertex, kUiFragment, why)) {
    error = "shader build failed: " + why;
    return false;
  }
  p.particleViewProj = p.particle.Uniform("u_viewProj");
  p.particleFlip = p.particle.Uniform("u_flipV");
  p.particleTexture = p.particle.Uniform("u_texture");
  p.uiScreen = p.ui.Uniform("u_screen");
  p.uiFlip = p.ui.Uniform("u_flipV");
  p.uiTexture = p.ui.Uniform("u_texture");
  // Points each sampler at texture unit 0 once, as the value stays with the program. The two
  // untextured mesh programs are left out because they don't read u_texture. glUniform1i acts on
  // the current program, hence the glUseProgram before it.
  for (ShaderProgram* prog : {&p.mesh[2], &p.mesh[3], &p.particle, &p.ui}) {
    glUseProgram(prog->Id());
    glUniform1i(prog->Uniform("u_texture"), 0);
  }
  glUseProgram(0);

  // Dynamic buffers: particles (position, uv, colour) and UI (position, uv, colour).
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so this
  // bind must come before the pointer calls. Refilling the same buffer later with glBufferData
  // keeps the link intact.
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  // Gets no vertex array of its own: DrawMeshes attaches it to the vertex array of the mesh being
  // drawn.
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  white_ = CreateTexture(Image::Filled(1, 1, Color32(255)));
  dot_ = CreateTexture(SoftDot());
  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    // Stored at the position of its enum value, which is how BuiltinMesh finds it again.
    builtin_[i] = CreateMesh(Primitives::Build(static_cast<PrimitiveMesh>(i)));
  }

  // Takes the current viewport as the first screen size; later changes have to come through
  // SetScreenSize.
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  SetScreenSize(viewport[2], viewport[3]);

  // Triangles whose corners run clockwise on screen are front faces, the opposite of GL's default.
  // Mesh data must follow this or culling removes the visible side.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Lets a surface at exactly the same depth as an earlier one still be drawn, where GL's default
  // would reject it.
  glDepthFunc(GL_LEQUAL);
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "GL error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  return true;
}

// The minimum of 1 keeps the UI shader from dividing by zero, for example with a minimised window
// of 0x0. No GL call is made; the size takes effect at the next Render.
void GlesRenderDevice::SetScreenSize(int width, int height) { screen_ = {std::max(width, 1), std::max(height, 1)}; }

// ---------------------------------------------------------------------------
// 2. Resources

MeshHandle GlesRenderDevice::CreateMesh(const MeshData& data) {
  // Bad data is turned away before any GL object exists, so the failure paths have nothing to
  // clean up and return the empty handle.
  if (data.vertices.empty() || data.indices.size() < 3) {
    Log::Error("CreateMesh: the mesh has no triangles");
    return {};
  }
  // An index past the end would make the GPU read outside the vertex buffer, so the whole mesh is
  // refused at the first one.
  for (std::uint32_t i : data.indices) {
    if (i >= data.vertices.size()) {
      Log::Error("CreateMesh: index " + std::to_string(i) + " is out of range (" +
                 std::to_string(data.vertices.size()) + " vertices)");
      return {};
    }
  }
  // Leaves out indices that don't complete a triangle: 8 indices become 6.
  const std::size_t indexCount = data.indices.size() - data.indices.size() % 3;
  auto mesh = std::make_unique<GpuMesh>();
  glGenVertexArrays(1, &mesh->vao);
  glGenBuffers(1, &mesh->vbo);
  glGenBuffers(1, &mesh->ibo);
  glBindVertexArray(mesh->vao);
  // The vertex array was bound directly and not through BindMesh, so the cached mesh no longer
  // tells the truth.
  boundMesh_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
  // pointers are left to DrawMeshes, since the offset differs for each run.
  for (GLuint a = kInstanceFirstAttribute; a <= kInstanceFirstAttribute + 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // The index buffer binding is stored in the vertex array, so it has to be made while that array
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo);
  // With 65536 vertices the highest index is 65535, which still fits in 16 bits and halves the
  // index memory. One more vertex needs 32-bit indices.
  if (data.vertices.size() <= 65536) {
    std::vector<std::uint16_t> small(data.indices.begin(), data.indices.begin() + indexCount);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(), GL_STATIC_DRAW);
    mesh->indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * 4), data.indices.data(), GL_STATIC_DRAW);
    mesh->indexType = GL_UNSIGNED_INT;
  }
  // Unbound so that a later index buffer bind can't change this mesh's vertex array.
  glBindVertexArray(0);
  mesh->indexCount = static_cast<GLsizei>(indexCount);

  MeshRecord record;
  record.alive = true;
  record.bounds = data.ComputeBounds();
  record.indexCount = static_cast<std::uint32_t>(indexCount);
  // The two tables grow together, so one id finds both the record and its GPU objects. Pushing to
  // one without the other would shift the ids of later meshes.
  meshes_.push_back(record);
  gpuMeshes_.push_back(std::move(mesh));
  return MeshHandle{static_cast<std::uint32_t>(meshes_.size() - 1)};
}

void GlesRenderDevice::DestroyMesh(MeshHandle mesh) {
  // Destroyed entries stay in the table and their ids are not given out again, so an old handle
  // finds a dead record and a second destroy does nothing. Built-in meshes are kept, as they are
  // shared by all callers.
  if (mesh.id == 0 || mesh.id >= meshes_.size() || !meshes_[mesh.id].alive) return;
  for (MeshHandle b : builtin_) {
    if (b == mesh) return;
  }
  meshes_[mesh.id].alive = false;
  gpuMeshes_[mesh.id].reset();
  if (boundMesh_ == mesh.id) boundMesh_ = 0;
}

MeshHandle GlesRenderDevice::BuiltinMesh(PrimitiveMesh kind) const { return builtin_[static_cast<int>(kind)]; }

MeshBounds GlesRenderDevice::Bounds(MeshHandle mesh) const {
  if (mesh.id == 0 || mesh.id >= meshes_.size() || !meshes_[mesh.id].alive) return {};
  return meshes_[mesh.id].bounds;
}

bool GlesRenderDevice::IsTargetTexture(TextureHandle texture) const {
  // True only while the render target exists, because DestroyRenderTarget clears the flag.
  return texture.id != 0 && texture.id < textures_.size() && textures_[texture.id].ownedByTarget;
}

// Gives null for empty, unknown and destroyed handles, and also for a render target's colour
// texture, whose slot owns no Texture. Code that accepts both kinds asks IsTargetTexture too.
const Texture* GlesRenderDevice::LiveTexture(TextureHandle texture) const {
  if (texture.id == 0 || texture.id >= textures_.size()) return nullptr;
  return textures_[texture.id].texture.get();
}

TextureHandle GlesRenderDevice::CreateTexture(const Image& image, const TextureOptions& options) {
  auto texture = std::make_unique<Texture>();
  // An image that can't be uploaded is replaced by a placeholder, so the caller still gets a
  // usable handle and the mistake shows on screen.
  if (!texture->Create(image, options)) {
    Log::Error(image.Empty() ? std::string("CreateTexture: the image is empty; showing a placeholder")
                             : "CreateTexture: " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                                   " is larger than the GPU allows (" + std::to_string(Texture::MaxSize()) +
                                   "); showing a placeholder");
    texture->Create(Image::Placeholder(), TextureOptions{});
  }
  // Texture work may change what is bound, so the next BindTexture must bind again.
  boundTexture_ = 0;
  textures_.push_back(TextureSlot{std::move(texture), false, 0});
  return TextureHandle{static_cast<std::uint32_t>(textures_.size() - 1)};
}

void GlesRenderDevice::UpdateTexture(TextureHandle texture, const Image& image) {
  if (texture.id == 0 || texture.id >= textures_.size()) return;
  TextureSlot& slot = textures_[texture.id];
  // A render target's picture comes from drawing, so its handle is ignored here, as are destroyed
  // ones.
  if (!slot.texture || slot.ownedByTarget) return;
  if (!slot.texture->Update(image)) {
    Log::Error("UpdateTexture: the image is empty or too large; texture left unchanged");
  }
  boundTexture_ = 0;
}

TextureHandle GlesRenderDevice::CreateBlankTexture(glm::ivec2 size, const TextureOptions& options) {
  auto texture = std::make_unique<Texture>();
  // Unlike CreateTexture, failure gives the empty handle and no placeholder.
  if (!texture->CreateBlank(size.x, size.y, options)) {
    Log::Error("CreateBlankTexture: " + std::to_string(size.x) + "x" + std::to_string(size.y) +
               " is not a size the GPU allows (1 to " + std::to_string(Texture::MaxSize()) + ")");
    return {};
  }
  boundTexture_ = 0;
  textures_.push_back(TextureSlot{std::move(texture), false, 0});
  return TextureHandle{static_cast<std::uint32_t>(textures_.size() - 1)};
}

void GlesRenderDevice::UpdateTextureRegion(TextureHandle texture, glm::ivec2 origin, const Image& pixels) {
  if (texture.id == 0 || texture.id >= textures_.size()) return;
  TextureSlot& slot = textures_[texture.id];
  if (!slot.texture || slot.ownedByTarget) return;
  // A region that doesn't fit is refused as a whole and not cut to size.
  if (!slot.texture->UpdateRegion(origin, pixels)) {
    Log::Error("UpdateTextureRegion: " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
               " pixels at " + std::to_string(origin.x) + "," + std::to_string(origin.y) +
               " do not fit the texture; texture left unchanged");
  }
  boundTexture_ = 0;
}

void GlesRenderDevice::DestroyTexture(TextureHandle texture) {
  if (texture.id == 0 || texture.id >= textures_.size()) return;
  if (texture == white_ || texture == dot_) return;
  TextureSlot& slot = textures_[texture.id];
  if (slot.ownedByTarget || !slot.texture) return;
  // GL may give the freed name to the next texture. With the old name still cached, BindTexture
  // would then take the new texture for bound and skip the bind.
  if (boundTexture_ == slot.texture->Id()) boundTexture_ = 0;
  slot.texture.reset();
}

glm::ivec2 GlesRenderDevice::TextureSize(TextureHandle texture) const {
  const Texture* t = LiveTexture(texture);
  return t ? glm::ivec2(t->Width(), t->Height()) : glm::ivec2(0);
}

RenderTargetHandle GlesRenderDevice::CreateRenderTarget(int width, int height) {
  // Sizes outside 1 to 4096 are adjusted and not refused: 5000 becomes 4096. RenderTargetSize
  // tells the size really used.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  auto target = std::make_unique<RenderTarget>();
  std::string error;
  if (!target->Create(width, height, error)) {
    Log::Error("CreateRenderTarget: " + error);
    return {};
  }
  boundTexture_ = 0;
  // The colour texture is registered as a texture handle without owning it.
  textures_.push_back(TextureSlot{nullptr, true, static_cast<std::uint32_t>(targets_.size())});
  const TextureHandle texture{static_cast<std::uint32_t>(textures_.size() - 1)};
  // The texture slot above recorded targets_.size() as it was before this push, which is the id
  // the new target gets here. Swapping the two pushes would make the slot point one past its
  // target.
  targets_.push_back(TargetSlot{std::move(target), texture});
  return RenderTargetHandle{static_cast<std::uint32_t>(targets_.size() - 1)};
}

void GlesRenderDevice::DestroyRenderTarget(RenderTargetHandle target) {
  if (target.id == 0 || target.id >= targets_.size() || !targets_[target.id].target) return;
  TargetSlot& slot = targets_[target.id];
  // Must be cleared along with the target: BindTexture follows the flag into targets_ and would
  // otherwise dereference an empty pointer. Afterwards the texture handle counts as missing and
  // the fallback is used.
  textures_[slot.texture.id].ownedByTarget = false;
  boundTexture_ = 0;
  slot.target.reset();
}

TextureHandle GlesRenderDevice::RenderTargetTexture(RenderTargetHandle target) const {
  if (target.id == 0 || target.id >= targets_.size() || !targets_[target.id].target) return {};
  return targets_[target.id].texture;
}

glm::ivec2 GlesRenderDevice::RenderTargetSize(RenderTargetHandle target) const {
  if (target.id == 0 || target.id >= targets_.size() || !targets_[target.id].target) return {0, 0};
  const RenderTarget& t = *targets_[target.id].target;
  return {t.Width(), t.Height()};
}

// ---------------------------------------------------------------------------
// 3. Frame

void GlesRenderDevice::UseProgram(unsigned int program) {
  // Only real switches reach GL and the counter, so programBinds shows how well the draws were
  // grouped.
  if (boundProgram_ == program) return;
  glUseProgram(program);
  boundProgram_ = program;
  ++stats_.programBinds;
}

// Returns true when the texture is a render target's, whose rows GL stores bottom first; the
// caller must then set u_flipV so that it appears upright like an uploaded image. The fallback
// must be a live texture that isn't a render target's.
bool GlesRenderDevice::BindTexture(TextureHandle handle, TextureHandle fallback) {
  GLuint id = 0;
  bool flip = false;
  if (handle.id != 0 && handle.id < textures_.size()) {
    const TextureSlot& slot = textures_[handle.id];
    if (slot.texture) {
      id = slot.texture->Id();
    } else if (slot.ownedByTarget) {
      id = targets_[slot.target].target->Color().Id();
      flip = true;
    }
  }
  if (id == 0) id = textures_[fallback.id].texture->Id();
  // Compares GL names and not handles, so two missing textures with the same fallback need only
  // one bind.
  if (boundTexture_ != id) {
    glBindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
    ++stats_.textureBinds;
  }
  return flip;
}

// The id must belong to a live mesh. It is compared as an id from the mesh table, not as a GL
// name, and 0 means no known mesh.
void GlesRenderDevice::BindMesh(std::uint32_t id) {
  if (boundMesh_ == id) return;
  glBindVertexArray(gpuMeshes_[id]->vao);
  boundMesh_ = id;
  ++stats_.meshBinds;
}

void GlesRenderDevice::SetCull(bool on) {
  // The cached value is 0, 1 or -1 for unknown. After Render sets -1 the first call always reaches
  // GL.
  if (cull_ == static_cast<int>(on)) return;
  if (on) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  cull_ = on;
}

// Mode 0 is opaque, 1 ordinary transparency and any other value additive.
void GlesRenderDevice::SetBlend(int mode) {
  if (blend_ == mode) return;
  if (mode == 0) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in a render target: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75. The additive mode below brightens the colour and leaves the
    // stored alpha as it was.
    if (mode == 1) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
  blend_ = mode;
}

void GlesRenderDevice::SetDepthWrite(bool on) {
  if (depthWrite_ == static_cast<int>(on)) return;
  // This mask also governs glClear, so depth writing must be on before a depth buffer is cleared.
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  depthWrite_ = on;
}

void GlesRenderDevice::Render(const FrameData& frame) {
  stats_ = RenderStats{};
  // Other code may have touched GL state since the last frame: forget the cache.
  boundProgram_ = boundTexture_ = 0;
  boundMesh_ = 0;
  blend_ = cull_ = depthWrite_ = -1;
  glBindVertexArray(0);

  // Fills cameras_ with pointers in drawing order. The search for the first screen camera below
  // depends on that order.
  RenderQueue::SortCameras(frame, cameras_);
  queue_.BeginFrame(frame);

  // Cameras drawing to the screen are skipped when the UI covers all of it.
  const bool covered = frame.ui.CoversScreen(screen_);
  // The screen starts black unless its first camera clears all of it anyway.
  const CameraView* firstScreen = nullptr;
  // Stays null when no camera will draw to the screen, including when the UI covers it; the screen
  // is then cleared to black.
  for (const CameraView* c : cameras_) {
    if (!c->target && !covered) {
      firstScreen = c;
      break;
    }
  }
  if (!firstScreen || firstScreen->clear != ClearMode::ColorAndDepth || !(firstScreen->viewport == ViewportRect{})) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_.x, screen_.y);
    // glClear obeys the scissor rectangle, so a leftover one would leave part of the screen
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    SetDepthWrite(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  for (const CameraView* camera : cameras_) {
    // Cameras with a render target are still drawn, since the UI or a later frame may show their
    // texture.
    if (covered && !camera->target) {
      ++stats_.coveredCameras;
      continue;
    }
    DrawCamera(frame, *camera);
  }
  // Lets a software rasteriser start on the 3D picture while the UI is prepared.
  if (!cameras_.empty() && !frame.ui.Empty()) glFlush();
  DrawUi(frame);
  stats_.drawCalls = stats_.meshBatches + stats_.particleDraws + stats_.uiDraws;
  // Leaves no mesh's vertex array bound, so index buffer binds made elsewhere between frames can't
  // alter one.
  glBindVertexArray(0);
  boundMesh_ = 0;
}

void GlesRenderDevice::DrawCamera(const FrameData& frame, const CameraView& camera) {
  glm::ivec2 size = screen_;
  GLuint framebuffer = 0;
  if (camera.target) {
    // A camera whose target has been destroyed is skipped; it doesn't fall back to the screen.
    if (camera.target.id >= targets_.size() || !targets_[camera.target.id].target) return;
    const RenderTarget& t = *targets_[camera.target.id].target;
    size = {t.Width(), t.Height()};
    framebuffer = t.Framebuffer();
  }
  // The viewport is given as fractions of the target and rounded to whole pixels: 0.25 of 1001 is
  // 250.25, so 250. The y goes to glViewport as it is, which counts from the bottom edge.
  const int x = static_cast<int>(std::lround(camera.viewport.x * size.x));
  const int y = static_cast<int>(std::lround(camera.viewport.y * size.y));
  const int w = static_cast<int>(std::lround(camera.viewport.width * size.x));
  const int h = static_cast<int>(std::lround(camera.viewport.height * size.y));
  // Nothing to draw below one pixel, and the aspect ratio further down would divide by zero.
  if (w < 1 || h < 1) return;
  ++stats_.cameras;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, w, h);
  if (camera.clear != ClearMode::None) {
    // glViewport doesn't limit glClear, so a camera covering part of its target needs the scissor
    // to leave the rest alone.
    const bool partial = x != 0 || y != 0 || w != size.x || h != size.y;
    if (partial) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
    }
    SetDepthWrite(true);
    // Without the colour bit only the depth is reset, so this camera draws on top of the picture
    // already there.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clear == ClearMode::ColorAndDepth) {
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    if (partial) glDisable(GL_SCISSOR_TEST);
  }

  // Sorts out what this camera sees. The matrices, lights, lists and runs read from queue_ below
  // belong to this call and are replaced for the next camera. The aspect ratio uses the rounded
  // pixel size, so the picture isn't stretched.
  queue_.Build(frame, camera, static_cast<float>(w) / static_cast<float>(h), meshes_);
  stats_.culledMeshes += queue_.Culled();

  // Per-camera uniforms of the mesh programs: camera, fog, and for the lit ones the
  // sun and the camera's point lights.
  Programs& p = *programs_;
  const LightingData& lighting = frame.lighting;
  const glm::vec3 camPos = queue_.CameraPosition();
  const int fogMode = static_cast<int>(lighting.fog.mode);
  const glm::vec3 fogParams(lighting.fog.start, lighting.fog.end, lighting.fog.density);
  // Uniforms belong to a program, so each of the four gets its own copy up front and DrawMeshes
  // can switch between them without uploading these again.
  for (int i = 0; i < 4; ++i) {
    const MeshUniforms& u = p.meshU[i];
    UseProgram(p.mesh[i].Id());
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(queue_.ViewProjection()));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(camPos));
    glUniform1i(u.fogMode, fogMode);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(lighting.fog.color));
    glUniform3fv(u.fogParams, 1, glm::value_ptr(fogParams));
    if ((i & 1) == 0) {
      glUniform3fv(u.ambient, 1, glm::value_ptr(lighting.ambient));
      glm::vec3 dir = lighting.sun.direction;
      const float len = glm::length(dir);
      // A direction too short to normalise becomes straight down, which avoids a division by zero.
      // A disabled sun is sent as black, so the shader needs no switch for it.
      dir = len > 1e-6f ? dir / len : glm::vec3(0, -1, 0);
      const glm::vec3 sun = lighting.sun.enabled ? lighting.sun.color * lighting.sun.intensity : glm::vec3(0.0f);
      glUniform3fv(u.sunDir, 1, glm::value_ptr(dir));
      glUniform3fv(u.sunColor, 1, glm::value_ptr(sun));
      const auto& lights = queue_.Lights();
      // Holds kMaxCameraLights entries, so the queue must not deliver more, and the limit must fit
      // the 32 entries in the shader.
      std::array<glm::vec4, kMaxCameraLights> posRange;
      std::array<glm::vec3, kMaxCameraLights> colors;
      const int count = static_cast<int>(lights.size());
      for (int l = 0; l < count; ++l) {
        // The inverse square of the range saves the shader a square root. With range 10 it is
        // 0.01: at distance 5 the squared distance 25 gives 1 - 0.25 = 0.75, which the shader
        // squares to 0.5625. The range must not be zero.
        posRange[l] = glm::vec4(lights[l]->position, 1.0f / (lights[l]->range * lights[l]->range));
        colors[l] = lights[l]->color * lights[l]->intensity;
      }
      // Lights of an earlier camera may stay in the uniforms. They are harmless as long as each
      // instance's count and indices refer to this camera's list.
      if (count > 0) {
        glUniform4fv(u.pointPosRange, count, glm::value_ptr(posRange[0]));
        glUniform3fv(u.pointColor, count, glm::value_ptr(colors[0]));
      }
    }
  }

  // Per-mesh data of this camera, opaque then transparent, in one instance buffer.
  const std::size_t instanceCount = queue_.Opaque().size() + queue_.Transparent().size();
  instanceBytes_.resize(instanceCount * sizeof(MeshInstance));
  std::size_t at = 0;
  for (const auto* list : {&queue_.Opaque(), &queue_.Transparent()}) {
    for (const QueuedMesh& q : *list) {
      const MeshDraw& d = *q.draw;
      glm::uvec3 lights(q.lightCount, 0u, 0u);
      // Packs four light indices to a word. The sixth light, i = 5, with index 9 goes to lights[2]
      // as 9 << 8, and the shader reads it back with the same word and shift. Each index must fit
      // in a byte and the count must not exceed 8.
      for (int i = 0; i < q.lightCount; ++i) lights[1 + i / 4] |= static_cast<std::uint32_t>(q.lights[i]) << (8 * (i % 4));
      const MeshInstance instance{d.model, d.color, d.uvTransform, lights};
      std::memcpy(instanceBytes_.data() + at, &instance, sizeof(MeshInstance));
      at += sizeof(MeshInstance);
    }
  }
  if (instanceCount > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Each camera replaces the whole buffer, so draws still waiting from the previous camera keep
    // their old data and the GPU needn't be waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_.size()), instanceBytes_.data(), GL_STREAM_DRAW);
  }

  glEnable(GL_DEPTH_TEST);
  SetBlend(0);
  SetDepthWrite(true);
  DrawMeshes(queue_.Opaque(), queue_.OpaqueRuns(), 0);
  // Particles come after the opaque meshes so that those hide them, and before the transparent
  // ones, which blend over them.
  if (!queue_.ParticleBatches().empty()) DrawParticles(frame, camera);
  if (!queue_.Transparent().empty()) {
    SetBlend(1);
    // Transparent surfaces are still tested against the opaque depth but write none, so they don't
    // cut holes into one another. Their result depends on the order of the list.
    SetDepthWrite(false);
    // Transparent instances follow the opaque ones in the shared buffer. With 5 opaque meshes, a
    // transparent run starting at 2 begins at instance 7.
    DrawMeshes(queue_.Transparent(), queue_.TransparentRuns(), static_cast<std::uint32_t>(queue_.Opaque().size()));
  }
  SetDepthWrite(true);
  if (!frame.lines.empty()) DrawLines(frame);
}

void GlesRenderDevice::DrawLines(const FrameData& frame) {
  // Through the particle program with the white texture: the vertex colour as it is.
  Programs& p = *programs_;
  lineBytes_.resize(frame.lines.size() * 2 * sizeof(ParticleVertex));
  std::size_t at = 0;
  for (const DebugLine& l : frame.lines) {
    const glm::u8vec4 color = ToColor32(l.color);
    const ParticleVertex v[2] = {{l.a, {0, 0}, color}, {l.b, {0, 0}, color}};
    std::memcpy(lineBytes_.data() + at, v, sizeof(v));
    at += sizeof(v);
  }
  UseProgram(p.particle.Id());
  glUniformMatrix4fv(p.particleViewProj, 1, GL_FALSE, glm::value_ptr(queue_.ViewProjection()));
  // The program must be in use before this line, as the uniform goes to the current one. The white
  // texture is no render target, so the flip is 0.
  glUniform1f(p.particleFlip, BindTexture(white_, white_) ? 1.0f : 0.0f);
  glBindVertexArray(dynamicVao_);
  // dynamicVao_ was bound past BindMesh, so the cached mesh is no longer the bound one.
  boundMesh_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineBytes_.size()), lineBytes_.data(), GL_STREAM_DRAW);
  // Lines show through whatever is in front of them. With blending off, a line's alpha doesn't
  // make it fainter.
  glDisable(GL_DEPTH_TEST);
  SetBlend(0);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(frame.lines.size() * 2));
  stats_.debugLines += static_cast<int>(frame.lines.size());
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// Issues one instanced draw per run. Only the run's first mesh is looked at for geometry, texture,
// lighting and sidedness, so all members must agree on these; model, colour, uv transform and
// lights may differ. DrawCamera must have filled the instance buffer and the camera uniforms
// before.
void GlesRenderDevice::DrawMeshes(const std::vector<QueuedMesh>& list, const std::vector<DrawRun>& runs,
                                  std::uint32_t firstInstance) {
  Programs& p = *programs_;
  // The array buffer binding isn't part of a vertex array, so it survives the BindMesh calls in
  // the loop and serves each run.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (const DrawRun& run : runs) {
    const MeshDraw& d = *list[run.first].draw;
    // A handle whose texture is gone selects the untextured program, so the mesh is drawn in its
    // plain colours.
    const bool textured = LiveTexture(d.texture) != nullptr || IsTargetTexture(d.texture);
    const int program = (d.unlit ? 1 : 0) + (textured ? 2 : 0);
    const MeshUniforms& u = p.meshU[program];
    UseProgram(p.mesh[program].Id());
    const bool flip = textured && BindTexture(d.texture, white_);
    BindMesh(d.mesh.id);
    SetCull(!d.doubleSided);
    const float flipValue = flip ? 1.0f : 0.0f;
    float& current = p.meshFlip[program];
    if (current != flipValue) {
      glUniform1f(u.flipV, flipValue);
      current = flipValue;
    }
    // Point the instance attributes of this mesh's vertex array at the run.
    const std::size_t base = (firstInstance + run.first) * sizeof(MeshInstance);
    // ES 3.0 has no draw call that starts at a given instance, so the start is put into the
    // attribute offsets. They are stored in the bound vertex array, which is why BindMesh has to
    // come first.
    const GLsizei stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(kInstanceFirstAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kInstanceFirstAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kInstanceFirstAttribute + 5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, uvTransform)));
    glVertexAttribIPointer(kInstanceFirstAttribute + 6, 3, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<void*>(base + offsetof(MeshInstance, lights)));
    const GpuMesh& mesh = *gpuMeshes_[d.mesh.id];
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, static_cast<GLsizei>(run.count));
    ++stats_.meshBatches;
    stats_.meshDraws += static_cast<int>(run.count);
    // Widened to 64 bits before multiplying, so large meshes with many instances don't overflow.
    stats_.triangles += static_cast<std::int64_t>(mesh.indexCount / 3) * run.count;
  }
}

void GlesRenderDevice::DrawParticles(const FrameData& frame, const CameraView& camera) {
  Programs& p = *programs_;
  // The inverse of the view matrix places the camera in the world, so its first two columns are
  // the camera's right and up. Quads built on them face the camera, and normalising keeps a scale
  // in the matrix from changing particle sizes.
  const glm::mat4 world = glm::inverse(camera.view);
  const glm::vec3 right = glm::normalize(glm::vec3(world[0]));
  const glm::vec3 up = glm::normalize(glm::vec3(world[1]));

  // All visible batches of this camera go into one buffer, then one draw per batch.
  // The buffer and the ranges keep their memory from frame to frame.
  std::vector<unsigned char>& bytes = particleBytes_;
  std::vector<std::pair<int, int>>& ranges = particleRanges_;  // first vertex, count
  bytes.clear();
  ranges.clear();
  int vertexCount = 0;
  for (int index : queue_.ParticleBatches()) {
    const ParticleBatch& batch = frame.particles[index];
    const int first = vertexCount;
    for (const Particle& part : batch.particles) {
      const float half = part.size * 0.5f;
      const float a = glm::radians(part.rotation);
      const float c = std::cos(a) * half, s = std::sin(a) * half;
      // Rotation clockwise on screen: right axis turns towards −up.
      const glm::vec3 r = right * c - up * s;
      // At 90 degrees c is 0 and s is half, so r becomes -up * half and u becomes right * half:
      // the quad's right side points down and its top to the right.
      const glm::vec3 u = up * c + right * s;
      const glm::u8vec4 color = ToColor32(part.color);
      const ParticleVertex tl{part.position - r + u, {0, 0}, color};
      const ParticleVertex tr{part.position + r + u, {1, 0}, color};
      const ParticleVertex bl{part.position - r - u, {0, 1}, color};
      const ParticleVertex br{part.position + r - u, {1, 1}, color};
      // Two triangles sharing the diagonal from bottom left to top right, six vertices because no
      // index buffer is used.
      const ParticleVertex quad[6] = {bl, tl, tr, bl, tr, br};
      const std::size_t at = bytes.size();
      bytes.resize(at + sizeof quad);
      std::memcpy(bytes.data() + at, quad, sizeof quad);
      vertexCount += 6;
    }
    // An empty batch also adds its range, with count 0, because the drawing loop pairs ranges[i]
    // with ParticleBatches()[i].
    ranges.emplace_back(first, vertexCount - first);
    stats_.particles += static_cast<int>(batch.particles.size());
  }
  UseProgram(p.particle.Id());
  glUniformMatrix4fv(p.particleViewProj, 1, GL_FALSE, glm::value_ptr(queue_.ViewProjection()));
  glBindVertexArray(dynamicVao_);
  boundMesh_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
  SetCull(false);
  // Particles are hidden by nearer opaque surfaces but don't write depth, so overlapping quads
  // don't cut each other off along their square edges.
  SetDepthWrite(false);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const ParticleBatch& batch = frame.particles[queue_.ParticleBatches()[i]];
    // Blend mode and texture may change from batch to batch, which is why each has its own draw
    // although the vertices share a buffer.
    SetBlend(batch.additive ? 2 : 1);
    const bool flip = BindTexture(batch.texture, dot_);
    glUniform1f(p.particleFlip, flip ? 1.0f : 0.0f);
    glDrawArrays(GL_TRIANGLES, ranges[i].first, ranges[i].second);
    ++stats_.particleDraws;
    stats_.triangles += ranges[i].second / 3;
  }
  glBindVertexArray(0);
  SetBlend(0);
  SetDepthWrite(true);
}

void GlesRenderDevice::DrawUi(const FrameData& frame) {
  const UiMesh& ui = frame.ui;
  if (ui.Empty()) return;
  Programs& p = *programs_;
  // The last camera may have left a render target and a smaller viewport bound, so both are set
  // back to the full screen.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen_.x, screen_.y);
  glDisable(GL_DEPTH_TEST);
  SetCull(false);
  SetBlend(1);
  UseProgram(p.ui.Id());
  glUniform2f(p.uiScreen, static_cast<float>(screen_.x), static_cast<float>(screen_.y));
  glBindVertexArray(uiVao_);
  boundMesh_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.Vertices().size() * sizeof(UiVertex)), ui.Vertices().data(),
               GL_STREAM_DRAW);
  // The scissor test is off at this point, because DrawCamera turns it off after a partial clear.
  // Tracking it here avoids switching it for neighbouring batches that agree.
  bool scissor = false;
  float lastFlip = -1.0f;
  for (const UiBatch& whole : ui.Batches()) {
    // Trims the batch to what can be seen on the screen. A count of 0 means nothing is left, and
    // no state is touched for it.
    const UiBatch b = ui.Visible(whole, screen_);
    if (b.count == 0) continue;
    if (b.clipped) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      // The clip rectangle is widened to whole pixels so that partly covered edges stay: 10.3 to
      // 20.2 becomes 10 to 21, a width of 11.
      const int x0 = static_cast<int>(std::floor(b.clip.x));
      const int y0 = static_cast<int>(std::floor(b.clip.y));
      const int x1 = static_cast<int>(std::ceil(b.clip.Right()));
      const int y1 = static_cast<int>(std::ceil(b.clip.Bottom()));
      // glScissor counts from the bottom, the UI from the top. On a screen 600 high, a clip from y
      // 100 to 150 starts at 600 - 150 = 450 and is 50 high. The maximum with 0 is needed because
      // GL rejects negative sizes.
      glScissor(x0, screen_.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    const float flip = BindTexture(b.texture, white_) ? 1.0f : 0.0f;
    if (flip != lastFlip) {
      glUniform1f(p.uiFlip, flip);
      lastFlip = flip;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats_.uiDraws;
    stats_.triangles += b.count / 3;
  }
  // Left on, the scissor would also limit the clears of the next frame.
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  SetBlend(0);
}

// ---------------------------------------------------------------------------
// 4. Read-back

bool GlesRenderDevice::ReadPixels(Image& out, RenderTargetHandle target) {
  // Reads the screen, or the target if one is given. The picture is built in a local image, so out
  // stays untouched when false is returned, as for a destroyed target.
  GLuint framebuffer = 0;
  glm::ivec2 size = screen_;
  if (target) {
    if (target.id >= targets_.size() || !targets_[target.id].target) return false;
    const RenderTarget& t = *targets_[target.id].target;
    framebuffer = t.Framebuffer();
    size = {t.Width(), t.Height()};
  }
  Image image;
  image.width = size.x;
  image.height = size.y;
  // The cast comes first so that the multiplication is done in size_t and large sizes don't
  // overflow int.
  image.pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // Later code finds the screen bound again, whether or not the read succeeded.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) return false;
  // GL delivers the bottom row first; flipping puts the top row first.
  image.FlipRows();
  out = std::move(image);
  return true;
}

// Waits until the GPU has carried out the commands given so far, whereas the glFlush in Render
// only sends them on their way.
void GlesRenderDevice::Finish() { glFinish(); }

}  // namespace fw
