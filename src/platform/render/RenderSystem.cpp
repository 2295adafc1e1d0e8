/*
 * Gathers what one scene shows and hands it to the renderer once a frame. Components enter and
 * leave the lists through add() and remove(); lateFrame() turns those lists, the drawing camera
 * and the global settings into a SceneView, then submits meshes and particles between beginFrame
 * and endFrame. Renderer meshes and materials are made when first drawn and belong to one renderer
 * epoch. They must be dropped without being destroyed once that epoch has passed, because their
 * ids mean nothing to a later renderer.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>

#include "platform/render/Camera.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/ScreenTintEffect.hpp"

namespace vl {

// These are single values for the whole run. view() and lateFrame() read shadowQuality and
// screenEffects afresh, so a change shows from the next frame drawn.
ShadowQuality RenderSettings::shadowQuality = ShadowQuality::Hard;
bool RenderSettings::shake = true;
float RenderSettings::screenEffects = 1.f;
DisplayChoice RenderSettings::display;
bool RenderSettings::displayTakenUp = false;

namespace {

// A camera that is not the preferred kind may be replaced by a tagged one
// shown later; looking again this often keeps the scene walk off most frames.
constexpr double kCameraSearchInterval = 0.25;

// Either tag is enough, and both rank alike: findCamera() takes whichever it meets first.
bool preferred(const Object& o) { return o.compareTag("MainCamera") || o.compareTag("fppCamera"); }

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : SceneSystem(scene) {}

RenderSystem::~RenderSystem() {
  Renderer* r = renderer();
  // Ids are destroyed only while the renderer that issued them is still the current one. After a
  // change of renderer the lists name slots of one that has gone.
  if (!r || gpuEpoch_ != epoch()) return;
  for (const SharedMaterial& m : sharedMaterials_) r->destroyMaterial(m.id);
  for (MaterialId id : ownMaterials_) r->destroyMaterial(id);
  for (const SharedMesh& m : meshes_) r->destroyMesh(m.id);
}

// Looked up on each call rather than stored, so a renderer set or taken away during the run is
// noticed.
Renderer* RenderSystem::renderer() const {
  const RunDevices* d = scene().devices();
  return d ? d->renderer() : nullptr;
}

// Epoch 0 is "no renderer yet"; each renderer set gets a new one, so copies
// made for a renderer that has gone are recognised and dropped.
std::uint64_t RenderSystem::epoch() const {
  const RunDevices* d = scene().devices();
  return d ? d->rendererEpoch() : 0;
}

// Lists whose order does not matter (the renderer sorts what they draw):
// the last item fills the hole. Each item keeps its own index.
template <class T>
void RenderSystem::addUnordered(std::vector<T*>& list, T& item) {
  // An index of 0 or more means the item is already listed, so adding it twice is harmless.
  if (item.listIndex_ >= 0) return;
  item.listIndex_ = int(list.size());
  list.push_back(&item);
}

template <class T>
void RenderSystem::removeUnordered(std::vector<T*>& list, T& item) {
  if (item.listIndex_ < 0) return;
  // With items A, B, C, removing A moves C to index 0 and gives C that index. When the item is
  // itself the last one, these lines write it onto itself, so its index may be set to -1 only at
  // the end.
  T* last = list.back();
  list[std::size_t(item.listIndex_)] = last;
  last->listIndex_ = item.listIndex_;
  list.pop_back();
  item.listIndex_ = -1;
}

// Lists that keep the order their items were shown in: the first one is drawn.
template <class T>
void RenderSystem::addOrdered(std::vector<T*>& list, T& item) {
  if (item.listIndex_ >= 0) return;
  // For ordered lists the index is just a "listed" mark, always 0, because erasing shifts later
  // items and a real position would go stale. Removal therefore searches for the pointer.
  item.listIndex_ = 0;
  list.push_back(&item);
}

template <class T>
void RenderSystem::removeOrdered(std::vector<T*>& list, T& item) {
  if (item.listIndex_ < 0) return;
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
  item.listIndex_ = -1;
}

void RenderSystem::add(MeshRenderer& m) { addUnordered(renderers_, m); }
void RenderSystem::remove(MeshRenderer& m) { removeUnordered(renderers_, m); }
void RenderSystem::add(ParticleEmitter& e) { addUnordered(emitters_, e); }
void RenderSystem::remove(ParticleEmitter& e) { removeUnordered(emitters_, e); }
void RenderSystem::add(Light& l) { addOrdered(lights_, l); }
void RenderSystem::remove(Light& l) { removeOrdered(lights_, l); }
void RenderSystem::add(ScreenTintEffect& t) { addOrdered(tints_, t); }
void RenderSystem::remove(ScreenTintEffect& t) { removeOrdered(tints_, t); }
void RenderSystem::add(Environment& e) { addOrdered(environments_, e); }
void RenderSystem::remove(Environment& e) { removeOrdered(environments_, e); }

// Appends without clearing, so the caller empties the vector first when it wants this frame's
// particles alone.
void RenderSystem::collectParticles(std::vector<ParticleInstance>& out) const {
  for (const ParticleEmitter* e : emitters_) e->pool().appendInstances(e->look(), out);
}

void RenderSystem::release(MeshRenderer& m) {
  Renderer* r = renderer();
  const std::uint64_t now = epoch();
  // The material is destroyed only if the component's copy and this system's lists both belong to
  // the current epoch. It also leaves ownMaterials_, or the destructor would destroy the same id a
  // second time.
  if (m.gpuOwnMaterial_ && r && m.gpuEpoch_ == now && gpuEpoch_ == now) {
    r->destroyMaterial(m.gpuMaterial_);
    ownMaterials_.erase(std::remove(ownMaterials_.begin(), ownMaterials_.end(), m.gpuMaterial_), ownMaterials_.end());
  }
  m.gpuOwnMaterial_ = false;
  m.gpuMaterial_ = {};
}

// Returns the first preferred camera at once. Otherwise the whole scene is walked and the first
// active, enabled camera is the answer, or null.
Camera* RenderSystem::findCamera() const {
  Camera* first = nullptr;
  for (Object* o : scene().allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (Camera* c : o->getComponents<Camera>()) {
      if (!c->enabled()) continue;
      if (preferred(*o)) return c;
      if (!first) first = c;
    }
  }
  return first;
}

Camera* RenderSystem::drawingCamera() {
  Camera* c = camera_.get();
  const double now = scene().time().unscaledTime();
  // A missing or disabled camera is replaced at once, without waiting for the interval. A usable
  // but untagged one is looked at again only when the time is up: after a search at 10.0 s the
  // next is due at 10.25 s. A usable tagged camera is kept with no search.
  const bool usable = c && c->isActiveAndEnabled();
  if (!usable || (!cameraPreferred_ && now >= nextCameraSearch_)) {
    c = findCamera();
    camera_ = c;
    cameraPreferred_ = c && preferred(c->object());
    nextCameraSearch_ = now + kCameraSearchInterval;
  }
  return c;
}

// Fills the view from the camera, then from the first light, environment and tint in the order
// they were shown. What is absent keeps its default.
SceneView RenderSystem::view() {
  SceneView v;
  v.camera = drawingCamera();
  if (v.camera) {
    const Object& o = v.camera->object();
    // A camera on the player follows the player as drawn, between the steps.
    const DrawnPose pose = scene().interpolation().drawnPose(o, scene().time().stepFraction());
    v.frame.camera = {.position = pose.position,
                      .rotation = pose.rotation,
                      .fieldOfView = v.camera->fieldOfView,
                      .nearPlane = v.camera->nearClipPlane,
                      .farPlane = v.camera->farClipPlane,
                      .orthographic = v.camera->orthographic,
                      .orthographicSize = v.camera->orthographicSize};
    if (auto* d = o.getComponent<DownsamplingEffect>(); d && d->enabled()) v.downsampling = true;
    if (auto* p = o.getComponent<PostProcessingEffect>(); p && p->enabled()) {
      v.postProcessing = true;
      v.post = p->def();
      // Scales the copy in the view, not the component's own setting: a vignette of 0.3 at
      // screenEffects 0.5 is drawn at 0.15.
      v.post.vignette *= RenderSettings::screenEffects;
    }
  } else {
    v.frame.camera = overviewCamera();
  }
  if (!lights_.empty()) v.frame.light = lights_.front()->def();
  if (!environments_.empty()) {
    v.frame.sky = environments_.front()->sky();
    v.frame.fog = environments_.front()->fogDef();
  }
  if (!tints_.empty()) {
    const ScreenTintEffect& t = *tints_.front();
    v.tintColor = {t.color.r, t.color.g, t.color.b};
    v.tintStrength = t.strength * RenderSettings::screenEffects;
  }
  return v;
}

CameraDef RenderSystem::overviewCamera() const {
  // A scene with no camera of its own (a demo) is seen from above and behind
  // the middle of what it draws, far enough back to take it all in.
  Vec3 lo(0.f), hi(0.f);
  bool any = false;
  for (const MeshRenderer* m : renderers_) {
    const Mat4 w = m->object().localToWorld();
    // The lengths of the matrix's first three columns are the object's scales, so each object
    // counts as a box of that size around its position. The mesh's real bounds and the object's
    // rotation are not considered.
    const Vec3 half = 0.5f * Vec3(glm::length(Vec3(w[0])), glm::length(Vec3(w[1])), glm::length(Vec3(w[2])));
    const Vec3 p(w[3]);
    lo = any ? glm::min(lo, p - half) : p - half;
    hi = any ? glm::max(hi, p + half) : p + half;
    any = true;
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  // The radius is at least 5, which also covers a scene with nothing to draw: the centre is then
  // the origin and the eye stands 5 / sin(30°) = 10 units away.
  const float radius = std::max(glm::length(hi - lo) * 0.5f, 5.f);
  constexpr float kFieldOfView = 60.f;
  const float distance = radius / std::sin(glm::radians(kFieldOfView * 0.5f));
  const Vec3 eye = centre + glm::normalize(Vec3(0.f, 0.6f, -1.f)) * distance;
  return {.position = eye,
          .rotation = lookRotation(centre - eye),
          .fieldOfView = kFieldOfView,
          .nearPlane = 0.3f,
          .farPlane = std::max(1000.f, distance + radius * 2.f)};
}

void RenderSystem::forgetStaleCopies() {
  // Clears without destroying, since the old ids belong to a renderer that is no longer current.
  // It must run before prepare(), which compares each component's epoch with gpuEpoch_.
  if (gpuEpoch_ == epoch()) return;
  sharedMaterials_.clear();
  meshes_.clear();
  ownMaterials_.clear();
  gpuEpoch_ = epoch();
}

MaterialId RenderSystem::sharedMaterial(const MeshRenderer& m, Renderer& r) {
  // Components with the same asset and the same colour share one renderer material, which lets
  // them be drawn together. A second colour of the same asset gets its own entry.
  const MaterialAsset* asset = m.material.get();
  for (const SharedMaterial& s : sharedMaterials_)
    if (s.asset.get() == asset && s.color == m.color) return s.id;
  // The asset is held so its address cannot come back as a different material.
  sharedMaterials_.push_back({m.material.shared(), m.color, r.createMaterial(m.instance_)});
  return sharedMaterials_.back().id;
}

MeshId RenderSystem::meshFor(const std::shared_ptr<MeshAsset>& asset, Renderer& r) {
  // The entry holds the asset, so one mesh is uploaded once per epoch and stays until this system
  // drops its copies.
  for (const SharedMesh& s : meshes_)
    if (s.asset == asset) return s.id;
  meshes_.push_back({asset, r.createMesh(asset->data)});
  return meshes_.back().id;
}

void RenderSystem::prepare(MeshRenderer& m, Renderer& r) {
  // Ids from another epoch are reset, not destroyed, and the steps below then make new ones.
  if (m.gpuEpoch_ != gpuEpoch_) {
    m.gpuEpoch_ = gpuEpoch_;
    m.gpuMesh_ = {};
    m.gpuMaterial_ = {};
    m.gpuOwnMaterial_ = false;
  }
  if (!m.gpuMesh_.valid()) m.gpuMesh_ = m.mesh ? meshFor(m.mesh.shared(), r) : r.builtinMesh(m.builtin_);
  if (!m.ownMaterial_) {
    // The shared id is looked up once and then kept on the component.
    if (!m.gpuMaterial_.valid()) m.gpuMaterial_ = sharedMaterial(m, r);
    return;
  }
  // The first draw with an own material makes a private copy; a shared id held until now is simply
  // left, as sharedMaterials_ still owns it. Later, a changed revision sends over only the colour,
  // the texture offset and scale, and the emissive light.
  if (!m.gpuOwnMaterial_) {
    m.gpuMaterial_ = r.createMaterial(m.instance_);
    m.gpuOwnMaterial_ = true;
    m.gpuRevision_ = m.revision_;
    ownMaterials_.push_back(m.gpuMaterial_);
  } else if (m.gpuRevision_ != m.revision_) {
    r.setMaterialColor(m.gpuMaterial_, m.instance_.color);
    r.setMainTextureOffset(m.gpuMaterial_, m.instance_.mainTextureOffset);
    r.setMainTextureScale(m.gpuMaterial_, m.instance_.mainTextureScale);
    r.setMaterialEmissive(m.gpuMaterial_, m.instance_.emissive);
    m.gpuRevision_ = m.revision_;
  }
}

void RenderSystem::lateFrame() {
  Renderer* r = renderer();
  if (!r) return;
  forgetStaleCopies();
  // The view is built before beginFrame because the render scale and post-processing are set from
  // it.
  SceneView v = view();
  r->setShadowQuality(RenderSettings::shadowQuality);
  r->setPostProcessing(v.postProcessing);
  if (v.postProcessing) r->setPostProcess(v.post);
  r->setScreenTint(v.tintColor, v.tintStrength);
  auto* downsampling = v.downsampling ? v.camera->object().getComponent<DownsamplingEffect>() : nullptr;
  if (downsampling)
    downsampling->drive(*r, v.frame.camera.position, v.frame.camera.rotation);
  else
    r->setRenderScale(1.f);

  r->beginFrame(v.frame);
  {
    const StepInterpolation& blend = scene().interpolation();
    const float alpha = scene().time().stepFraction();
    for (MeshRenderer* m : renderers_) {
      prepare(*m, *r);
      // The matrix is the object's pose blended between simulation steps, so movement looks smooth
      // when frames and steps do not line up.
      r->submit(m->gpuMesh_, m->gpuMaterial_, blend.drawnMatrix(m->object(), alpha));
    }
    particles_.clear();
    collectParticles(particles_);
    r->submitParticles(particles_);
  }
  r->endFrame();
  ++framesDrawn_;
}

}  // namespace vl
