// Mesa's EGL driver and its DRI driver are unloaded when a window closes.
// Whatever they still held then is reachable only from their globals, which
// LeakSanitizer can no longer see, so it reports it as leaked, with stacks
// that name no library. Keeping the driver's libraries mapped until the
// process ends keeps those globals in view, and the reports go away with no
// suppression list. Only sanitised builds do this: the driver is meant to be
// unloaded.

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#include "RenderTestSupport.hpp"

namespace vl::test {

void keepGlDriverLoaded() {
#ifdef __SANITIZE_ADDRESS__
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos || path.find("libEGL") != std::string::npos)
          static_cast<std::vector<std::string>*>(out)->push_back(path);
        return 0;
      },
      &drivers);
  // RTLD_NODELETE on an already loaded library makes every later dlclose of
  // it keep it mapped. The handle is deliberately never closed.
  for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace vl::test
