/*
 * Adds three component types to the TypeRegistry from the initialiser of a function-local static,
 * so the first call does the work and later ones skip it.
 */
#include "replays/ReplayComponents.hpp"

#include "platform/core/Registry.hpp"
#include "replays/LevelRecordsText.hpp"
#include "replays/RunSettings.hpp"
#include "replays/WatchBestRun.hpp"

namespace vl {

void registerReplayComponents() {
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<LevelRecordsText>("LevelRecordsText");
    r.add<RunSettings>("RunSettings");
    r.add<WatchBestRun>("WatchBestRun");
    return true;
  }();
  (void)once;
}

}  // namespace vl
