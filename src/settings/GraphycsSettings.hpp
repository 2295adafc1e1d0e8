#pragma once
// The graphics panel: the render resolution as one of six steps, post-
// processing on or off, dynamic shadows on or off. When it is created it
// applies the stored choices (or the defaults: 0.4, on, off) to its scene's
// camera and to the run's shadow quality, shows them on the toggles and
// stores them back; every choice on the panel is applied and stored at once.

#include "platform/core/Registry.hpp"

namespace vl {

class DownsamplingEffect;
class PostProcessingEffect;
class Toggle;

class GraphycsSettings : public Component {
 public:
  /// The six resolution toggles (one toggle group in the scene); scene.
  Ref<Toggle> toggleResUltra;
  Ref<Toggle> toggleResVeryGood;
  Ref<Toggle> toggleResGood;
  Ref<Toggle> toggleResMedium;
  Ref<Toggle> toggleResLow;
  Ref<Toggle> toggleResVeryLow;
  /// Post-processing off and on; scene.
  Ref<Toggle> togglePostOFF;
  Ref<Toggle> togglePostON;
  /// Dynamic shadows off and on; scene.
  Ref<Toggle> toggleDynamicShadowsOFF;
  Ref<Toggle> toggleDynamicShadowsON;
  /// The camera's render-resolution component; scene. Left empty, the
  /// player's camera's (tagged "fppCamera", else "MainCamera") is taken.
  Ref<DownsamplingEffect> downsampler;
  /// The camera's post-processing component; scene. Left empty, as above.
  Ref<PostProcessingEffect> postEffect;

  /// Takes each setting from its toggles, then applies and stores it.
  void SetResolution();
  void SetPostProcessing();
  void SetDynamicShadowsNow();
  /// Applies and stores the three defaults.
  void SetDefaultGraphycsSettings();

  void awake() override;
  static void reflect(TypeBuilder<GraphycsSettings>& t);

 private:
  void LoadResolution();
  void LoadPostProcessing();
  void LoadDynamicShadows();
  void SetResolutionDefault();
  void SetPostprocessingDefault();
  void SetDynamicShadowsDefault();
  void CheckChoisenResolution();
  void CheckChoisenPostprocessing();
  void CheckChoisenDynamicShadows();
  void SetResolutionToggle();
  void SetPostprocessingToggle();
  void SetDynamicShadowsToggle();
  void SetDownsamplingResolution();
  void SetPostProcessingEffect();
  void SetDynamicShadows();

  float ResolutionUltra = 1.0f;
  float ResolutionVeryGood = 0.8f;
  float ResolutionGood = 0.7f;
  float ResolutionMedium = 0.5f;
  float ResolutionLow = 0.4f;
  float ResolutionVeryLow = 0.3f;
  float ResolutionCurrent = 0;
  int PostProcessON = 2;
  int PostProcessOFF = 1;
  int PostProcessCurrent = 0;
  int DynamicShadowsON = 2;
  int DynamicShadowsOFF = 1;
  int DynamicShadowsCurrent = 0;
};

}  // namespace vl
