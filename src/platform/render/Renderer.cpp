/*
 * Draws frames with OpenGL: instanced meshes with a shadow map, a sky, particles and a last
 * full-screen pass into the window. create() builds the programs, shared buffers and built-in
 * meshes; meshes and materials then live in slots named by index and generation. Between
 * beginFrame and endFrame, submissions are only collected. endFrame culls and batches them,
 * uploads the matrices of both passes into one buffer, then draws shadows, scene, final pass and
 * interface in that order. The window's GL context must be current for work that touches GL,
 * destruction included.
 */
#include "platform/render/Renderer.hpp"

#include <GL/glcorearb.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/core/check.hpp"
#include "platform/core/log.hpp"
#include "platform/mesh/ObjLoader.hpp"
#include "platform/render/DrawQueue.hpp"
#include "platform/render/GlResources.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Window.hpp"

namespace vl {

namespace {

using Clock = std::chrono::steady_clock;

// The sRGB decoding curve: a straight line near black, a power curve above it, so 0.5 becomes
// about 0.214. Colours go through it before lighting, because light adds up correctly only in
// linear values.
float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
Vec3 toLinear(Vec3 c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z)}; }

float msSince(Clock::time_point t) { return std::chrono::duration<float, std::milli>(Clock::now() - t).count(); }

// Slots with generation counts: a handle names a slot and the generation it
// was made in, so a handle kept past destruction is caught, not misread.
template <class T>
struct SlotPool {
  // Generations start at 1, so an id left at its default generation 0 does not match a fresh slot.
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
    bool alive = false;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;

  // Reuses the slot freed last, or grows the list. The generation is not touched here because
  // remove() has already raised it: slot 3 made at generation 1, removed and used again gives the
  // id (3, 2), and the old (3, 1) no longer passes holds(). Growing can move the slots, so a
  // reference to a value lasts only until the next add().
  std::uint32_t add(T value) {
    std::uint32_t i;
    if (!freeList.empty()) {
      i = freeList.back();
      freeList.pop_back();
    } else {
      i = std::uint32_t(slots.size());
      slots.emplace_back();
    }
    slots[i].value = std::move(value);
    slots[i].alive = true;
    return i;
  }
  void remove(std::uint32_t i) {
    // Replacing the value frees its CPU memory but no GL objects; the caller deletes those first.
    slots[i].value = T{};
    slots[i].alive = false;
    ++slots[i].generation;
    freeList.push_back(i);
  }
  bool holds(std::uint32_t i, std::uint32_t generation) const {
    // The range test comes first, so the index ~0 of an empty id never reaches the array.
    return i < slots.size() && slots[i].alive && slots[i].generation == generation;
  }
};

// A plain value without a destructor: destroyMesh() and ~Impl() delete the GL objects by hand. A
// mesh without indices has none, and its three names stay 0.
struct GpuMesh {
  // The CPU copy stays after the upload so that meshData() can return it.
  MeshData data;
  Bounds bounds;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool builtin = false;
  /// Texture coordinates run in world units along each face (the built-in
  /// box and plane), so a texture keeps one size however the object is scaled.
  bool worldUv = false;
};

struct GpuMaterial {
  MaterialDef def;
  /// Index into the texture cache, or -1 for plain white.
  int texture = -1;
};

// Materials hold indices into the texture list, so entries are emptied and reused but never
// erased. An entry with users 0 is free; one with users but id 0 is a file that did not load.
struct CachedTexture {
  std::string path;
  GLuint id = 0;
  int users = 0;
};

// Uniform locations, looked up once when the programs are built.
struct LitUniforms {
  GLint viewProjection, uvTransform, color, emissive, toLight, lightColor, skyAmbient, groundAmbient, shadows,
      shadowMatrix, shadowTexel, cameraPosition, specular, fog, fogColor, fogRange, worldUv;
};
struct SkyUniforms {
  GLint inverseViewProjection, cameraPosition, zenith, horizon, ground, sun, toLight, sunColor;
};
struct PostUniforms {
  GLint post, exposure, lift, gamma, gain, saturation, contrast, vignette, aspect, tint, antialias, sceneTexel;
};
struct ParticleUniforms {
  GLint viewProjection, cameraRight, cameraUp;
};

// The instance matrix takes attributes 3 to 6, after position, normal and texture coordinates at 0
// to 2. The units are given to the samplers once in buildPrograms(), so texture binds must use the
// same constants.
constexpr GLuint kInstanceAttribute = 3;
constexpr int kMaterialUnit = 0;
constexpr int kShadowUnit = 1;

}  // namespace

struct Renderer::Impl {
  Window& window;
  RendererDef def;
  GlApi api = GlApi::Core33;
  bool allowHdr = true;

  GlProgram lit, shadow, sky, post, particle;
  LitUniforms litU{};
  ParticleUniforms particleU{};
  GLint shadowViewProjection = -1;
  SkyUniforms skyU{};
  PostUniforms postU{};

  GLuint emptyVao = 0;
  GLuint instanceBuffer = 0;
  // Counted in matrices, not bytes. It only grows.
  std::size_t instanceCapacity = 0;
  GLuint particleVao = 0, particleBuffer = 0;
  std::size_t particleCapacity = 0;
  std::vector<ParticleInstance> particles;
  GLuint whiteTexture = 0;
  // Bound to the shadow sampler while there is no shadow map, so it always
  // names a depth texture.
  DepthTarget dummyShadow;
  DepthTarget shadowMap;
  ColorTarget scene;

  SlotPool<GpuMesh> meshes;
  SlotPool<GpuMaterial> materials;
  std::vector<CachedTexture> textures;
  // Interface textures: stored top row first and not sRGB-decoded, as
  // ImGui draws them straight into the window.
  std::vector<std::pair<std::string, GLuint>> interfaceTextures;
  std::array<MeshId, 5> builtins{};
  // These two lists run parallel to the mesh and material slots and are indexed by slot number,
  // the form in which the draw queue reads them.
  std::vector<Bounds> meshBounds;
  std::vector<MaterialKind> materialKinds;

  DrawQueue queue;
  BatchList viewBatches, shadowBatches;

  ShadowQuality shadowQuality = ShadowQuality::Hard;
  float renderScale = 1.f;
  bool postOn = true;
  PostProcessDef postDef;
  Vec3 tintColor{1.f};
  float tintStrength = 0.f;
  std::function<void()> overlay;
  bool statsVisible = false;
  float smoothedFrameMs = 0.f;

  FrameDef frame;
  // A warm-up frame is being drawn (small, into targets of its own).
  bool warming = false;
  // The next warm-up frame (0 … 2; past 2 all are drawn) and its targets.
  int warmStage = 0;
  ColorTarget warmScene;
  DepthTarget warmShadow;
  bool inFrame = false;
  bool haveLastBegin = false;
  Clock::time_point lastBegin;
  RenderStats stats;
  bool frameDrawn = false;
  // The window's swap count when the last frame ended. readPixels() compares it with the present
  // count to tell whether that frame is still in the back buffer.
  std::uint64_t swapsAtEnd = 0;

  Impl(Window& w, const RendererDef& d) : window(w), def(d) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void logError(const std::string& text) const {
    if (def.log) def.log->error(text);
  }

  bool buildPrograms(std::string* error);
  MeshId addMesh(MeshData data, bool builtin);
  int acquireTexture(const std::string& path);
  void releaseTexture(int index);
  const GpuMesh& meshAt(MeshId id) const {
    // The reference returned points into the slot list, so it must not be kept across the making
    // of another mesh.
    VL_CHECK(meshes.holds(id.index, id.generation), "mesh id is not valid (never made, or destroyed)");
    return meshes.slots[id.index].value;
  }
  GpuMaterial& materialAt(MaterialId id) {
    VL_CHECK(materials.holds(id.index, id.generation), "material id is not valid (never made, or destroyed)");
    return materials.slots[id.index].value;
  }
  // Casting const away only shares the lookup; the result is handed out as const again.
  const GpuMaterial& materialAt(MaterialId id) const { return const_cast<Impl&>(*this).materialAt(id); }
  void uploadInstances();
  void drawBatches(const std::vector<DrawBatch>& batches, std::size_t instanceBase, bool withMaterials);
  void setInstancePointer(std::size_t firstInstance);
  void drawStatsOverlay();
  void drawParticles(const Mat4& viewProjection);
  bool warmUp(Renderer& renderer);
};

// Frees whatever was made, also when create() gave up half way.
Renderer::Impl::~Impl() {
  for (auto& slot : meshes.slots) {
    // A slot that is not alive had its GL objects deleted by destroyMesh() already.
    if (!slot.alive) continue;
    GpuMesh& m = slot.value;
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  // Materials need no walk of their own, since the only GL objects they use are these cached
  // textures.
  for (CachedTexture& t : textures) destroyTexture(t.id);
  for (auto& [path, id] : interfaceTextures) destroyTexture(id);
  destroyTexture(whiteTexture);
  destroyDepthTarget(dummyShadow);
  destroyDepthTarget(shadowMap);
  destroyColorTarget(scene);
  destroyDepthTarget(warmShadow);
  destroyColorTarget(warmScene);
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (particleVao) glDeleteVertexArrays(1, &particleVao);
  if (particleBuffer) glDeleteBuffers(1, &particleBuffer);
  lit.destroy();
  shadow.destroy();
  sky.destroy();
  post.destroy();
  particle.destroy();
}

// Stops at the first program that fails and leaves the message in error. create() then gives up,
// and ~Impl() frees the programs already built.
bool Renderer::Impl::buildPrograms(std::string* error) {
  if (!lit.build("lit.vert", "lit.frag", api, error)) return false;
  if (!shadow.build("shadow.vert", "shadow.frag", api, error)) return false;
  if (!sky.build("fullscreen.vert", "sky.frag", api, error)) return false;
  if (!post.build("fullscreen.vert", "post.frag", api, error)) return false;
  if (!particle.build("particle.vert", "particle.frag", api, error)) return false;

  // The values fill the struct in the order its fields are declared. All are GLint, so two swapped
  // entries would compile and quietly send values to the wrong uniform.
  litU = {lit.location("uViewProjection"), lit.location("uUvTransform"),   lit.location("uColor"),
          lit.location("uEmissive"),       lit.location("uToLight"),       lit.location("uLightColor"),
          lit.location("uSkyAmbient"),     lit.location("uGroundAmbient"), lit.location("uShadows"),
          lit.location("uShadowMatrix"),   lit.location("uShadowTexel"),   lit.location("uCameraPosition"),
          lit.location("uSpecular"),       lit.location("uFog"),           lit.location("uFogColor"),
          lit.location("uFogRange"),       lit.location("uWorldUv")};
  lit.bindSampler("uTexture", kMaterialUnit);
  lit.bindSampler("uShadowMap", kShadowUnit);
  shadowViewProjection = shadow.location("uViewProjection");
  skyU = {sky.location("uInverseViewProjection"),
          sky.location("uCameraPosition"),
          sky.location("uZenith"),
          sky.location("uHorizon"),
          sky.location("uGround"),
          sky.location("uSun"),
          sky.location("uToLight"),
          sky.location("uSunColor")};
  postU = {post.location("uPost"),     post.location("uExposure"),  post.location("uLift"),
           post.location("uGamma"),    post.location("uGain"),      post.location("uSaturation"),
           post.location("uContrast"), post.location("uVignette"),  post.location("uAspect"),
           post.location("uTint"),     post.location("uAntialias"), post.location("uSceneTexel")};
  // endFrame() binds the scene's colour texture to this same unit 0.
  post.bindSampler("uScene", 0);
  particleU = {particle.location("uViewProjection"), particle.location("uCameraRight"), particle.location("uCameraUp")};
  glUseProgram(0);
  return true;
}

// Uploads the mesh and takes a slot for it. A mesh without indices still gets a valid id but no GL
// objects, and drawBatches() passes over it. The instance buffer must exist before the first call.
MeshId Renderer::Impl::addMesh(MeshData data, bool builtin) {
  GpuMesh m;
  m.bounds = data.bounds();
  m.builtin = builtin;
  m.indexCount = GLsizei(data.indices.size());
  if (!data.indices.empty()) {
    glGenVertexArrays(1, &m.vao);
    // The vertex array must be bound before the calls below, as it records the attribute layout
    // and the index buffer binding. That is why drawBatches() can later bind the vertex array
    // alone and have the right indices.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // The world matrix comes per instance, four columns from the shared
    // instance buffer; each batch points them at its own range.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint k = 0; k < 4; ++k) {
      glEnableVertexAttribArray(kInstanceAttribute + k);
      // A divisor of 1 moves these attributes on once per instance instead of once per vertex, so
      // every vertex of one copy sees the same matrix.
      glVertexAttribDivisor(kInstanceAttribute + k, 1);
    }
    glBindVertexArray(0);
  }
  // Moved only now, because the bounds, the index count and the uploads above all read from data.
  m.data = std::move(data);
  std::uint32_t i = meshes.add(std::move(m));
  // A new slot lengthens the list; a reused one overwrites the bounds of the mesh that was there
  // before.
  if (meshBounds.size() <= i) meshBounds.resize(i + 1);
  meshBounds[i] = meshes.slots[i].value.bounds;
  return {i, meshes.slots[i].generation};
}

// Returns the index of a cached texture and counts one more user, which must be given back through
// releaseTexture(). Relative paths start at assetRoot, and normalising the text lets
// "textures/a/../grid.png" and "textures/grid.png" share one entry. The disk is not asked, so two
// links to one file count as two.
int Renderer::Impl::acquireTexture(const std::string& path) {
  std::filesystem::path file(path);
  if (file.is_relative() && !def.assetRoot.empty()) file = def.assetRoot / file;
  std::string key = file.lexically_normal().string();
  for (std::size_t i = 0; i < textures.size(); ++i) {
    // The users test keeps free entries from matching.
    if (textures[i].users > 0 && textures[i].path == key) {
      ++textures[i].users;
      return int(i);
    }
  }
  std::string error;
  std::optional<Image> image = loadImage(file, &error);
  GLuint id = 0;
  if (image) {
    id = createTexture(*image, true);
  } else {
    logError(error + "; the material is drawn without it");
  }
  // A failed load is cached too, so the message comes once per file.
  auto slot = std::find_if(textures.begin(), textures.end(), [](const CachedTexture& t) { return t.users == 0; });
  if (slot == textures.end()) slot = textures.insert(textures.end(), CachedTexture{});
  *slot = {key, id, 1};
  return int(slot - textures.begin());
}

void Renderer::Impl::releaseTexture(int index) {
  // -1 means the material has no texture, so there is nothing to give back.
  if (index < 0) return;
  CachedTexture& t = textures[std::size_t(index)];
  if (--t.users > 0) return;
  destroyTexture(t.id);
  // The entry is emptied in place, since erasing it would shift the indices other materials hold.
  t = CachedTexture{};
}

// Puts the view pass's matrices first and the shadow pass's right after them. With 10 view
// instances the shadow matrices begin at byte 640, 64 bytes each, so the shadow draw must start at
// instance 10.
void Renderer::Impl::uploadInstances() {
  std::size_t count = viewBatches.instances.size() + shadowBatches.instances.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Grows at least twofold, so a slowly growing scene does not raise the size every frame: from
  // 100, a count of 101 gives 200 and a count of 500 gives 500.
  if (count > instanceCapacity) instanceCapacity = std::max<std::size_t>(count, instanceCapacity * 2);
  // Re-specifying the store each frame lets the driver hand out fresh memory
  // instead of waiting for last frame's draws to finish with it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<std::size_t>(instanceCapacity, 1) * sizeof(Mat4)), nullptr,
               GL_STREAM_DRAW);
  if (!viewBatches.instances.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(viewBatches.instances.size() * sizeof(Mat4)),
                    viewBatches.instances.data());
  if (!shadowBatches.instances.empty())
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(viewBatches.instances.size() * sizeof(Mat4)),
                    GLsizeiptr(shadowBatches.instances.size() * sizeof(Mat4)), shadowBatches.instances.data());
}

// Moves the four matrix columns to a batch's first instance by changing the attribute offsets, so
// the draw call needs no base instance. For instance 10 the columns start at bytes 640, 656, 672
// and 688. The mesh's vertex array and the instance buffer must both be bound, because GL records
// the bound buffer with each pointer.
void Renderer::Impl::setInstancePointer(std::size_t firstInstance) {
  const std::size_t base = firstInstance * sizeof(Mat4);
  for (GLuint k = 0; k < 4; ++k)
    glVertexAttribPointer(kInstanceAttribute + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(base + k * sizeof(Vec4)));
}

// Draws each batch with one instanced call and changes GL state only where it differs from the
// batch before. The caller has the right program in use and has set its per-frame uniforms.
// withMaterials is false in the shadow pass, whose program has none of the lit uniforms.
void Renderer::Impl::drawBatches(const std::vector<DrawBatch>& batches, std::size_t instanceBase, bool withMaterials) {
  std::uint32_t boundMaterial = ~0u;
  bool boundMirrored = false;
  bool boundWorldUv = false;
  // Uniforms keep their value from the last call, so this one is set to match boundWorldUv, which
  // starts out false. The front face below is set for the same reason.
  if (withMaterials) glUniform1f(litU.worldUv, 0.f);
  glFrontFace(GL_CW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (const DrawBatch& b : batches) {
    const GpuMesh& mesh = meshes.slots[b.mesh].value;
    if (mesh.indexCount == 0) continue;
    if (withMaterials && b.material != boundMaterial) {
      boundMaterial = b.material;
      const GpuMaterial& m = materials.slots[b.material].value;
      // Only the colour is converted to linear; the fourth value is opacity and is passed on as it
      // is.
      Vec4 c(toLinear(Vec3(m.def.color)), m.def.color.w);
      glUniform4fv(litU.color, 1, glm::value_ptr(c));
      glUniform3fv(litU.emissive, 1, glm::value_ptr(m.def.emissive));
      glUniform2f(litU.specular, std::clamp(m.def.specular, 0.f, 1.f), std::clamp(m.def.shininess, 1.f, 512.f));
      Vec4 uv(m.def.mainTextureScale, m.def.mainTextureOffset);
      glUniform4fv(litU.uvTransform, 1, glm::value_ptr(uv));
      // Without a texture, or when its file did not load, the white one is bound, so the surface
      // shows its plain colour.
      GLuint tex =
          m.texture >= 0 && textures[std::size_t(m.texture)].id ? textures[std::size_t(m.texture)].id : whiteTexture;
      glActiveTexture(GL_TEXTURE0 + kMaterialUnit);
      glBindTexture(GL_TEXTURE_2D, tex);
    }
    // Our triangles face the viewer clockwise on screen; a mirroring
    // transform turns that round.
    if (b.mirrored != boundMirrored) {
      boundMirrored = b.mirrored;
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    }
    if (withMaterials && mesh.worldUv != boundWorldUv) {
      boundWorldUv = mesh.worldUv;
      glUniform1f(litU.worldUv, boundWorldUv ? 1.f : 0.f);
    }
    glBindVertexArray(mesh.vao);
    // Follows the vertex array bind, since the pointers are stored in whichever array is bound.
    setInstancePointer(instanceBase + b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instanceCount));
    ++stats.drawCalls;
    // A mesh of 36 indices drawn 10 times adds 120. The shadow pass is left out of this count,
    // though its calls are in drawCalls.
    if (withMaterials) stats.triangles += std::uint64_t(mesh.indexCount / 3) * b.instanceCount;
  }
  glFrontFace(GL_CW);
}

// Draws the particles in one call, in the order they were submitted. Depth testing stays on, so
// solid surfaces hide them, but they write no depth and therefore do not cut into each other.
void Renderer::Impl::drawParticles(const Mat4& viewProjection) {
  if (particles.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  if (particles.size() > particleCapacity) particleCapacity = std::max(particles.size(), particleCapacity * 2);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity * sizeof(ParticleInstance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(particles.size() * sizeof(ParticleInstance)), particles.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(particle.id());
  glUniformMatrix4fv(particleU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The camera's own right and up directions in world space, from which the sprites can be spread
  // to face it.
  const Vec3 right = frame.camera.rotation * Vec3(1, 0, 0), up = frame.camera.rotation * Vec3(0, 1, 0);
  glUniform3fv(particleU.cameraRight, 1, glm::value_ptr(right));
  glUniform3fv(particleU.cameraUp, 1, glm::value_ptr(up));
  glBindVertexArray(particleVao);
  // Four vertices make one square as a strip. The vertex array holds only per-instance values, so
  // the shader has to tell the corners apart by itself.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particles.size()));
  ++stats.drawCalls;
  stats.particles = std::uint32_t(particles.size());
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::Impl::drawStatsOverlay() {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  ImGui::SetNextWindowPos(ImVec2(8.f, 8.f));
  ImGui::SetNextWindowBgAlpha(0.6f);
  if (ImGui::Begin("##vl_render_stats", nullptr, flags)) {
    float ms = smoothedFrameMs;
    // Shows the smoothed time so the number can be read: 20 ms is 50 fps. The test avoids a
    // division by zero before a second frame has been timed.
    ImGui::Text("frame %.2f ms (%.0f fps)", ms, ms > 0.f ? 1000.f / ms : 0.f);
    ImGui::Text("cpu %.3f ms", stats.cpuMs);
    ImGui::Text("draw calls %u (shadow %u)", stats.drawCalls, stats.shadowDrawCalls);
    ImGui::Text("triangles %llu", static_cast<unsigned long long>(stats.triangles));
    ImGui::Text("items %u drawn, %u culled", stats.visible, stats.culled);
    ImGui::Text("particles %u", stats.particles);
    ImGui::Text("scene %dx%d (scale %.2f)", stats.sceneWidth, stats.sceneHeight, renderScale);
  }
  ImGui::End();
}

// A software GL driver builds the machine code of a program on its first
// draw in each state (blending, the target's formats, the kinds of texture
// bound): tens of milliseconds each time without its shader cache on disk.
// The first frame builds what it draws; warmUpMore() draws small frames of
// the kinds it may not have drawn (textured, transparent and mirrored
// items; particles; the shadow pass), one kind a frame after the first
// swaps, so no frame later in play stops to build one when glass, sparks or
// shadows first appear. Warm-up frames draw into targets of their own and
// leave the statistics and the last frame as they were.
bool Renderer::Impl::warmUp(Renderer& renderer) {
  if (warmStage > 2) return false;
  // Stage 0 draws textured, transparent and mirrored boxes, stage 1 a particle, stage 2 the shadow
  // pass. The first two calls return true, the third returns false, and later calls do nothing.
  const int stage = warmStage++;
  const RenderStats keptStats = stats;
  const bool keptDrawn = frameDrawn, keptHaveBegin = haveLastBegin;
  const Clock::time_point keptBegin = lastBegin;
  const float keptSmoothed = smoothedFrameMs;
  const std::uint64_t keptSwaps = swapsAtEnd;
  const ShadowQuality quality = shadowQuality;
  const int mapSize = def.shadowMapSize;
  // Swapped so that endFrame() makes and resizes the small targets, while the real ones keep their
  // size and need not be made again.
  std::swap(scene, warmScene);
  std::swap(shadowMap, warmShadow);
  warming = true;
  shadowQuality = stage == 2 ? ShadowQuality::Hard : ShadowQuality::None;
  // Set directly, below the minimum of 64 that create() applies, as this map is only needed to run
  // the pass.
  def.shadowMapSize = 16;

  const MaterialId plain = renderer.createMaterial({});
  const MaterialId glass = renderer.createMaterial({.color = {1.f, 1.f, 1.f, 0.5f}, .transparent = true});
  const MaterialId textured = renderer.createMaterial({});
  if (stage == 0) {
    // A material texture as a file would make it.
    const Image checker{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)};
    // Entered in the cache by hand with one user, so destroyMaterial() below frees it in the
    // ordinary way.
    textures.push_back({"", createTexture(checker, true), 1});
    materialAt(textured).texture = int(textures.size() - 1);
  }
  const MeshId box = builtins[std::size_t(BuiltinMesh::Box)];
  renderer.beginFrame({.camera = {.position = {0.f, 0.f, -4.f}}});
  renderer.submit(box, plain, Mat4(1.f));
  if (stage == 0) {
    renderer.submit(box, textured, glm::translate(Mat4(1.f), Vec3(1.f, 0.f, 0.f)));
    // The negative x scale mirrors the box, which makes the draw use the other front face.
    renderer.submit(box, glass, glm::scale(Mat4(1.f), Vec3(-1.f, 1.f, 1.f)));
  }
  const ParticleInstance spark{.position = {0.f, 1.f, 0.f}, .size = 0.2f};
  if (stage == 1) renderer.submitParticles({&spark, 1});
  renderer.endFrame();
  renderer.destroyMaterial(textured);
  renderer.destroyMaterial(glass);
  renderer.destroyMaterial(plain);

  warming = false;
  def.shadowMapSize = mapSize;
  shadowQuality = quality;
  std::swap(scene, warmScene);
  std::swap(shadowMap, warmShadow);
  // The small targets are kept between the stages and freed after the last one.
  if (warmStage > 2) {
    destroyColorTarget(warmScene);
    destroyDepthTarget(warmShadow);
  }
  // Puts back what beginFrame() and endFrame() changed. Without the old lastBegin, the next real
  // frame would be timed from the warm-up frame; frameDrawn and swapsAtEnd let readPixels() judge
  // by the last real frame.
  stats = keptStats;
  frameDrawn = keptDrawn;
  haveLastBegin = keptHaveBegin;
  lastBegin = keptBegin;
  smoothedFrameMs = keptSmoothed;
  swapsAtEnd = keptSwaps;
  return warmStage <= 2;
}

// Belongs outside beginFrame and endFrame, because it runs a whole frame of its own. It returns
// true while stages remain.
bool Renderer::warmUpMore() { return impl_->warmUp(*this); }

// Returns null with a message when a program or the first depth texture cannot be made. Leaving
// early needs no cleanup here, as ~Impl() deletes whatever exists by then.
std::unique_ptr<Renderer> Renderer::create(Window& window, const RendererDef& def, std::string* error) {
  auto impl = std::make_unique<Impl>(window, def);
  // Must be known before buildPrograms(), which builds the shaders for this kind of GL.
  impl->api = window.glApi();
  // A size of 20 becomes 64 and 100000 becomes 8192.
  impl->def.shadowMapSize = std::clamp(def.shadowMapSize, 64, 8192);
  // Desktop GL can always draw into half floats; GLES 3.0 only with this extension.
  impl->allowHdr = impl->api == GlApi::Core33 || hasGlExtension("GL_EXT_color_buffer_float");

  glGenBuffers(1, &impl->instanceBuffer);
  if (!impl->buildPrograms(error)) return nullptr;
  glGenVertexArrays(1, &impl->emptyVao);
  // Particles: centre and width, then colour, one of each per instance.
  glGenVertexArrays(1, &impl->particleVao);
  glGenBuffers(1, &impl->particleBuffer);
  glBindVertexArray(impl->particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl->particleBuffer);
  // The first attribute reads position and size together as four floats and the second reads the
  // colour, so the struct must be eight floats with no padding.
  static_assert(sizeof(ParticleInstance) == 8 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);

  Image white{1, 1, {255, 255, 255, 255}};
  impl->whiteTexture = createTexture(white, false);
  if (!createDepthTarget(impl->dummyShadow, 1)) {
    if (error) *error = "the context cannot make a depth texture for shadows";
    return nullptr;
  }

  // The order must be that of enum BuiltinMesh, because builtinMesh() uses the enum value as the
  // index. A new shape needs a place here and a longer array.
  impl->builtins = {impl->addMesh(makeBox(), true), impl->addMesh(makePlane(), true), impl->addMesh(makeSphere(), true),
                    impl->addMesh(makeCapsule(), true), impl->addMesh(makeCylinder(), true)};
  for (BuiltinMesh flat : {BuiltinMesh::Box, BuiltinMesh::Plane})
    impl->meshes.slots[impl->builtins[std::size_t(flat)].index].value.worldUv = true;
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() = default;

MeshId Renderer::builtinMesh(BuiltinMesh shape) const { return impl_->builtins[std::size_t(shape)]; }

// Copies the data, so the caller may let go of its own. The checks come before the upload because
// an index past the vertices would make the GPU read outside the buffer.
MeshId Renderer::createMesh(const MeshData& data) {
  for (std::uint32_t i : data.indices) VL_CHECK(i < data.vertices.size(), "mesh index points past the vertices");
  VL_CHECK(data.indices.size() % 3 == 0, "mesh indices must come in threes");
  return impl_->addMesh(data, false);
}

MeshId Renderer::loadMesh(const std::filesystem::path& file, std::string* error) {
  std::filesystem::path path = file;
  if (path.is_relative() && !impl_->def.assetRoot.empty()) path = impl_->def.assetRoot / path;
  std::optional<MeshData> data = loadObj(path, error);
  // An id that is not valid() reports the failure. Nothing is cached here: loading one file twice
  // makes two meshes.
  if (!data) return {};
  return impl_->addMesh(std::move(*data), false);
}

void Renderer::destroyMesh(MeshId id) {
  const GpuMesh& m = impl_->meshAt(id);
  // Built-in meshes are shared by everyone who calls builtinMesh(), so no single user may free
  // them.
  VL_CHECK(!m.builtin, "built-in meshes cannot be destroyed");
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  // Comes last, since m refers into the slot that this empties. From here on the old id is
  // refused.
  impl_->meshes.remove(id.index);
}

const MeshData& Renderer::meshData(MeshId id) const { return impl_->meshAt(id).data; }

MaterialId Renderer::createMaterial(const MaterialDef& def) {
  GpuMaterial m;
  m.def = def;
  if (!def.texture.empty()) m.texture = impl_->acquireTexture(def.texture);
  std::uint32_t i = impl_->materials.add(std::move(m));
  if (impl_->materialKinds.size() <= i) impl_->materialKinds.resize(i + 1);
  // Blending is decided here, by the flag and not by the colour's alpha, and none of the setters
  // below changes it. A solid material given an alpha of 0.5 later is still drawn in the solid
  // pass.
  impl_->materialKinds[i] = def.transparent ? MaterialKind::Transparent : MaterialKind::Opaque;
  return {i, impl_->materials.slots[i].generation};
}

void Renderer::destroyMaterial(MaterialId id) {
  // The texture goes back first, because removing the slot forgets its index.
  impl_->releaseTexture(impl_->materialAt(id).texture);
  impl_->materials.remove(id.index);
}

const MaterialDef& Renderer::material(MaterialId id) const { return std::as_const(*impl_).materialAt(id).def; }

// This setter and those below change only the stored values, which are read when endFrame() draws.
// A change made after submit() therefore shows on items already submitted this frame.
void Renderer::setMaterialColor(MaterialId id, Vec4 color) { impl_->materialAt(id).def.color = color; }

void Renderer::setMainTextureOffset(MaterialId id, Vec2 offset) {
  impl_->materialAt(id).def.mainTextureOffset = offset;
}

void Renderer::setMainTextureScale(MaterialId id, Vec2 scale) { impl_->materialAt(id).def.mainTextureScale = scale; }

void Renderer::setMaterialEmissive(MaterialId id, Vec3 emissive) { impl_->materialAt(id).def.emissive = emissive; }

void Renderer::setShadowQuality(ShadowQuality quality) { impl_->shadowQuality = quality; }

ShadowQuality Renderer::shadowQuality() const { return impl_->shadowQuality; }

void Renderer::setRenderScale(float scale) {
  // Tested before the clamp, which would let a NaN through. Finite values are limited: 0.05
  // becomes 0.1 and 2 becomes 1.
  VL_CHECK(std::isfinite(scale), "render scale must be a number");
  impl_->renderScale = std::clamp(scale, 0.1f, 1.f);
}

float Renderer::renderScale() const { return impl_->renderScale; }

void Renderer::setPostProcessing(bool on) { impl_->postOn = on; }

bool Renderer::postProcessing() const { return impl_->postOn; }

void Renderer::setPostProcess(const PostProcessDef& def) { impl_->postDef = def; }

const PostProcessDef& Renderer::postProcess() const { return impl_->postDef; }

void Renderer::setScreenTint(Vec3 color, float strength) {
  impl_->tintColor = color;
  impl_->tintStrength = std::clamp(strength, 0.f, 1.f);
}

// Gives the texture name for the interface to draw with. Each file is read once and kept until the
// renderer is destroyed, with no count of users; a file that does not load is kept as 0, so its
// message is logged once.
std::uintptr_t Renderer::interfaceTexture(const std::string& path) {
  Impl& r = *impl_;
  std::filesystem::path file(path);
  if (file.is_relative() && !r.def.assetRoot.empty()) file = r.def.assetRoot / file;
  std::string key = file.lexically_normal().string();
  for (const auto& [known, id] : r.interfaceTextures)
    if (known == key) return id;
  std::string error;
  std::optional<Image> image = loadImage(file, &error);
  GLuint id = 0;
  if (image) {
    // createTexture puts the bottom row first; the interface wants the top one there.
    const std::size_t row = std::size_t(image->width) * 4;
    // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 1 change places
    // with 4 and 3, and row 2 stays.
    for (int y = 0; y < image->height / 2; ++y)
      std::swap_ranges(image->rgba.begin() + std::ptrdiff_t(std::size_t(y) * row),
                       image->rgba.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                       image->rgba.begin() + std::ptrdiff_t(std::size_t(image->height - 1 - y) * row));
    id = createTexture(*image, false);
  } else {
    r.logError(error + "; the interface image is drawn without it");
  }
  r.interfaceTextures.emplace_back(key, id);
  return id;
}

// The function runs inside the interface frame at the end of each real frame; an empty one turns
// it off.
void Renderer::setOverlay(std::function<void()> overlay) { impl_->overlay = std::move(overlay); }

void Renderer::setStatsOverlay(bool visible) { impl_->statsVisible = visible; }

bool Renderer::statsOverlay() const { return impl_->statsVisible; }

const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::beginFrame(const FrameDef& frame) {
  Impl& r = *impl_;
  VL_CHECK(!r.inFrame, "beginFrame called twice without endFrame");
  Clock::time_point now = Clock::now();
  // The first frame has nothing to measure from and reports 0.
  float frameMs = r.haveLastBegin ? std::chrono::duration<float, std::milli>(now - r.lastBegin).count() : 0.f;
  r.lastBegin = now;
  r.haveLastBegin = true;
  // A running average that takes a tenth of each new time: at 16 ms, one frame of 26 ms moves it
  // to 17. While it is still 0 it takes the new time whole, so it does not creep up from nothing.
  r.smoothedFrameMs = r.smoothedFrameMs == 0.f ? frameMs : r.smoothedFrameMs * 0.9f + frameMs * 0.1f;
  r.stats = RenderStats{};
  r.stats.frameMs = frameMs;
  r.frame = frame;
  r.queue.clear();
  r.particles.clear();
  r.inFrame = true;
  // Stays false until endFrame() has gone all the way through, so a frame given up half way cannot
  // be read back.
  r.frameDrawn = false;
}

void Renderer::submit(MeshId mesh, MaterialId material, const Mat4& world) {
  Impl& r = *impl_;
  VL_CHECK(r.inFrame, "submit belongs between beginFrame and endFrame");
  // Ids are checked here because the queue keeps only the slot numbers, without the generation.
  VL_CHECK(r.meshes.holds(mesh.index, mesh.generation), "submit: mesh id is not valid (never made, or destroyed)");
  VL_CHECK(r.materials.holds(material.index, material.generation),
           "submit: material id is not valid (never made, or destroyed)");
  r.queue.add(mesh.index, material.index, world);
}

void Renderer::submitParticles(std::span<const ParticleInstance> particles) {
  Impl& r = *impl_;
  VL_CHECK(r.inFrame, "submitParticles belongs between beginFrame and endFrame");
  // Copied and added to what is there, so several calls in one frame add up and the caller's
  // memory is free again at once.
  r.particles.insert(r.particles.end(), particles.begin(), particles.end());
}

void Renderer::endFrame() {
  Impl& r = *impl_;
  VL_CHECK(r.inFrame, "endFrame without beginFrame");
  // Cleared before the early returns below, so a frame that could not be drawn does not block the
  // next beginFrame().
  r.inFrame = false;
  const Clock::time_point start = Clock::now();
  r.stats.submitted = std::uint32_t(r.queue.size());

  const Size drawable = r.warming ? Size{16, 16} : r.window.drawableSize();
  // A window with no area, such as a minimised one, has nothing to draw into. The interface is
  // skipped as well.
  if (drawable.width <= 0 || drawable.height <= 0) return;
  // Rounded, and never below one pixel: 768 at scale 0.1 gives 77, while 4 at 0.1 would round to 0
  // and is held at 1.
  int sceneW = std::max(1, int(std::lround(float(drawable.width) * r.renderScale)));
  int sceneH = std::max(1, int(std::lround(float(drawable.height) * r.renderScale)));
  if (r.scene.width != sceneW || r.scene.height != sceneH) {
    if (!createColorTarget(r.scene, sceneW, sceneH, r.allowHdr)) {
      r.logError("cannot make the scene's render target; nothing is drawn");
      return;
    }
  }
  r.stats.sceneWidth = sceneW;
  r.stats.sceneHeight = sceneH;

  const FrameDef& f = r.frame;
  // Taken from the window and not the scaled target, so rounding at small scales does not change
  // the picture's shape.
  const float aspect = float(drawable.width) / float(drawable.height);
  const Mat4 viewProjection = projectionMatrix(f.camera, aspect) * viewMatrix(f.camera);
  // Turned round to point from the surface to the light. A direction of almost no length cannot be
  // normalised, so the light is then taken to shine straight down and this becomes (0, 1, 0).
  const Vec3 toLight = -(glm::length(f.light.direction) > 1e-6f ? glm::normalize(f.light.direction) : Vec3(0, -1, 0));
  // Intensity multiplies after the conversion, so 2 means twice the light.
  const Vec3 lightColor = toLinear(f.light.color) * f.light.intensity;

  // Done once for both passes, before the two builds that sort the items into batches.
  r.queue.prepare(r.meshBounds, r.materialKinds);
  r.queue.build(Frustum::fromMatrix(viewProjection), f.camera.position, PassKind::View, r.viewBatches);
  r.stats.visible = r.viewBatches.visible;
  r.stats.culled = r.viewBatches.culled;
  r.stats.batches = std::uint32_t(r.viewBatches.opaque.size() + r.viewBatches.transparent.size());

  const bool shadows = r.shadowQuality == ShadowQuality::Hard;
  Mat4 shadowMatrix(1.f);
  float shadowTexel = 0.f;
  // Cleared even with shadows off, because uploadInstances() reads this list either way and would
  // send last frame's matrices again.
  r.shadowBatches.clear();
  if (shadows) {
    if (r.shadowMap.size != r.def.shadowMapSize && !createDepthTarget(r.shadowMap, r.def.shadowMapSize))
      r.logError("cannot make the shadow map; shadows are off");
  }
  const bool shadowPass = shadows && r.shadowMap.framebuffer;
  if (shadowPass) {
    shadowMatrix = shadowViewProjection(f.camera, aspect, f.light.direction, r.def.shadowDistance, r.shadowMap.size,
                                        100.f, &shadowTexel);
    // Culled against the light's own frustum and not the camera's, so an object outside the
    // picture can still throw its shadow into it.
    r.queue.build(Frustum::fromMatrix(shadowMatrix), f.camera.position, PassKind::Shadow, r.shadowBatches);
  }
  // Has to follow both builds and come before the first draw, since both passes read this one
  // buffer.
  r.uploadInstances();

  // The frame sets the states it depends on itself, whatever ran before. The depth mask also
  // governs glClear, so it must be on for the depth clears below to work.
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);

  if (shadowPass) {
    glBindFramebuffer(GL_FRAMEBUFFER, r.shadowMap.framebuffer);
    glViewport(0, 0, r.shadowMap.size, r.shadowMap.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides cast, so open meshes (planes) shadow too; the offset keeps
    // lit surfaces from testing against their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(r.shadow.id());
    glUniformMatrix4fv(r.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    std::uint32_t before = r.stats.drawCalls;
    // Only the solid batches are drawn, so transparent items cast no shadow. The base skips the
    // view pass's matrices, which lie first in the buffer.
    r.drawBatches(r.shadowBatches.opaque, r.viewBatches.instances.size(), false);
    r.stats.shadowDrawCalls = r.stats.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, r.scene.framebuffer);
  glViewport(0, 0, sceneW, sceneH);
  Vec3 clear = toLinear(f.clearColor);
  glClearColor(clear.x, clear.y, clear.z, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The sky is three vertices with no vertex data, but a core profile still needs some vertex
  // array bound to draw.
  glBindVertexArray(r.emptyVao);
  if (f.drawSky) {
    // The sky is painted first and leaves the depth buffer at its cleared value, so everything
    // drawn after it covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(r.sky.id());
    Mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(r.skyU.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(r.skyU.cameraPosition, 1, glm::value_ptr(f.camera.position));
    Vec3 zenith = toLinear(f.sky.zenith), horizon = toLinear(f.sky.horizon), ground = toLinear(f.sky.ground);
    glUniform3fv(r.skyU.zenith, 1, glm::value_ptr(zenith));
    glUniform3fv(r.skyU.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(r.skyU.ground, 1, glm::value_ptr(ground));
    glUniform1i(r.skyU.sun, f.sky.sun ? 1 : 0);
    glUniform3fv(r.skyU.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(r.skyU.sunColor, 1, glm::value_ptr(lightColor));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++r.stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  }

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(r.lit.id());
  glUniformMatrix4fv(r.litU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(r.litU.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(r.litU.lightColor, 1, glm::value_ptr(lightColor));
  Vec3 skyAmbient = toLinear(f.light.ambient);
  // Light bounced off the ground is dimmer (and usually warmer) than the sky's.
  Vec3 groundAmbient = skyAmbient * toLinear(f.sky.groundBounce);
  glUniform3fv(r.litU.skyAmbient, 1, glm::value_ptr(skyAmbient));
  glUniform3fv(r.litU.groundAmbient, 1, glm::value_ptr(groundAmbient));
  glUniform1i(r.litU.shadows, shadowPass ? 1 : 0);
  glUniformMatrix4fv(r.litU.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform1f(r.litU.shadowTexel, shadowTexel);
  glUniform3fv(r.litU.cameraPosition, 1, glm::value_ptr(f.camera.position));
  glUniform1i(r.litU.fog, f.fog.on ? 1 : 0);
  Vec3 fogColor = toLinear(f.fog.color);
  glUniform3fv(r.litU.fogColor, 1, glm::value_ptr(fogColor));
  // Keeps the end just past the start: 40 and 40 are sent as 40 and 40.001, so the range never has
  // zero width.
  glUniform2f(r.litU.fogRange, f.fog.start, std::max(f.fog.end, f.fog.start + 0.001f));
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowPass ? r.shadowMap.depth : r.dummyShadow.depth);
  r.drawBatches(r.viewBatches.opaque, 0, true);
  if (!r.viewBatches.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by solid ones in front but write no depth, so one pane
    // does not wipe out what is drawn behind it afterwards.
    glDepthMask(GL_FALSE);
    r.drawBatches(r.viewBatches.transparent, 0, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Particles come after all surfaces, because they blend over what is already in the target.
  r.drawParticles(viewProjection);

  // The final pass brings the scene to the window at full size, whatever the render scale. It runs
  // with post-processing off too, since without it nothing of the scene would reach the window;
  // the tint is sent either way.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.width, drawable.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(r.emptyVao);
  glUseProgram(r.post.id());
  const PostProcessDef& p = r.postDef;
  glUniform1i(r.postU.post, r.postOn ? 1 : 0);
  glUniform1f(r.postU.exposure, p.exposure);
  glUniform3fv(r.postU.lift, 1, glm::value_ptr(p.lift));
  glUniform3fv(r.postU.gamma, 1, glm::value_ptr(p.gamma));
  glUniform3fv(r.postU.gain, 1, glm::value_ptr(p.gain));
  glUniform1f(r.postU.saturation, p.saturation);
  glUniform1f(r.postU.contrast, p.contrast);
  glUniform1f(r.postU.vignette, std::clamp(p.vignette, 0.f, 1.f));
  glUniform1f(r.postU.aspect, aspect);
  glUniform4f(r.postU.tint, r.tintColor.x, r.tintColor.y, r.tintColor.z, r.tintStrength);
  glUniform1i(r.postU.antialias, r.postOn && p.antialias ? 1 : 0);
  // The size of one pixel of the scaled scene in texture coordinates, not of one window pixel.
  glUniform2f(r.postU.sceneTexel, 1.f / float(sceneW), 1.f / float(sceneH));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, r.scene.color);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++r.stats.drawCalls;
  glBindVertexArray(0);
  glUseProgram(0);

  // The CPU time covers the scene; the interface's own cost is its own.
  r.stats.cpuMs = msSince(start);

  // Warm-up frames come between real ones: the interface's frame is the real frames' alone.
  if (r.warming) return;
  // Drawn last and straight into the window, so the interface keeps full sharpness at a low render
  // scale and is not tinted.
  r.window.beginUiFrame();
  if (r.statsVisible) r.drawStatsOverlay();
  if (r.overlay) r.overlay();
  r.window.endUiFrame();

  r.frameDrawn = true;
  r.swapsAtEnd = r.window.swapCount();
}

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& r = *impl_;
  // After a swap the back buffer's contents are undefined, so a changed swap count means the frame
  // can no longer be read. The caller's outputs are then left as they were.
  if (!r.frameDrawn || r.window.swapCount() != r.swapsAtEnd) {
    r.logError("readPixels: there is no drawn frame to read (call it after endFrame and before swap)");
    return false;
  }
  Size s = r.window.drawableSize();
  width = s.width;
  height = s.height;
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> raw(row * std::size_t(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows start at the bottom.
  rgba.resize(raw.size());
  // For a height of 3, row 0 of the result comes from row 2 of what GL gave.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + std::size_t(y) * row, raw.data() + std::size_t(height - 1 - y) * row, row);
  // The window's buffer may have no alpha; a screenshot is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Renderer::writePng(const std::filesystem::path& file, std::string* error) {
  Image image;
  if (!readPixels(image.rgba, image.width, image.height)) {
    if (error) *error = file.string() + ": there is no drawn frame to write (call it after endFrame and before swap)";
    return false;
  }
  // The vl:: is needed: inside this member the plain name finds Renderer::writePng, which takes no
  // image.
  return vl::writePng(file, image, error);
}

}  // namespace vl
