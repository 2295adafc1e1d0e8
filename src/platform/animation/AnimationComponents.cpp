/*
 * Connects the animation code to the type registry and the asset store; each loader hands its
 * error text back through the out parameter and returns the asset as an untyped shared pointer.
 */
#include "platform/animation/AnimationComponents.hpp"

#include "platform/animation/Animator.hpp"

namespace vl {

void registerAnimationComponents() { TypeRegistry::instance().add<Animator>("Animator"); }

void registerAnimationAssets(Assets& assets) {
  assets.registerKind(
      AnimationClip::kAssetKind,
      [](const std::filesystem::path& file, Assets& owner, std::string& error) -> std::shared_ptr<void> {
        AnimationClipLoad r = AnimationClip::load(file, owner.displayName(file));
        error = r.error;
        return r.clip;
      });
  assets.registerKind(
      AnimatorController::kAssetKind,
      [](const std::filesystem::path& file, Assets& owner, std::string& error) -> std::shared_ptr<void> {
        // A controller's states load their clips while the file is read, so this loader needs the
        // store as well.
        AnimatorControllerLoad r = AnimatorController::load(file, owner.displayName(file), owner);
        error = r.error;
        return r.controller;
      });
}

}  // namespace vl
