/*
 * Enters the level flow's component classes in the single TypeRegistry instance, pairing each
 * class with a name string, and hands the asset kinds on to the level data's own registration. The
 * two functions share no state and can be called in either order.
 */
#include "levelflow/LevelFlowComponents.hpp"

#include "levelflow/ButtonReact.hpp"
#include "levelflow/CollectTrigger.hpp"
#include "levelflow/ControlsHint.hpp"
#include "levelflow/Crosshair.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/IntroCutscene.hpp"
#include "levelflow/LevelData_gameMode.hpp"
#include "levelflow/LevelEndResults.hpp"
#include "levelflow/LevelMusicController.hpp"
#include "levelflow/LoadLevels.hpp"
#include "levelflow/NoticeController.hpp"
#include "levelflow/PauseController.hpp"
#include "levelflow/SceneTransition.hpp"
#include "levelflow/Scenes_Buttons.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerLevelFlowComponents() {
  // The initialiser of a function-local static runs on the first call only, and the language makes
  // concurrent first calls wait for it. Later calls therefore skip the whole list; the returned
  // true merely gives the static a value to hold.
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<PauseController>("PauseController");
    r.add<NoticeController>("NoticeController");
    r.add<EndLevelTrigger>("EndLevelTrigger");
    r.add<GameMode_modeStatic>("GameMode_modeStatic");
    r.add<GameMode_statistics>("GameMode_statistics");
    r.add<CollectTrigger>("CollectTrigger");
    r.add<LevelEndResults>("LevelEndResults");
    r.add<Scenes_Buttons>("Scenes_Buttons");
    r.add<SceneTransition>("SceneTransition");
    r.add<LoadLevels>("LoadLevels");
    r.add<LevelMusicController>("LevelMusicController");
    r.add<IntroCutscene>("IntroCutscene");
    r.add<ButtonReact>("ButtonReact");
    r.add<ControlsHint>("ControlsHint");
    r.add<Crosshair>("Crosshair");
    return true;
  }();
  (void)once;
}

void registerLevelFlowAssets(Assets& assets) { registerLevelDataAssets(assets); }

}  // namespace vl
