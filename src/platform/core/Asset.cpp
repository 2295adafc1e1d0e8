#include "Asset.hpp"

#include <optional>

#include "LoadProgress.hpp"

namespace vl {

namespace fs = std::filesystem;

Assets::Assets(fs::path root) { setRoot(std::move(root)); }

void Assets::setRoot(fs::path root) {
  std::error_code ec;
  root_ = root.empty() ? root : fs::weakly_canonical(root, ec);
  if (ec) root_ = root;
  cache_.clear();
}

void Assets::registerKind(const std::string& kind, Loader loader) {
  std::lock_guard lock(mutex_);
  loaders_[kind] = std::move(loader);
}

std::optional<fs::path> Assets::resolve(const std::string& relative, std::string& error) const {
  if (relative.empty()) {
    error = "an empty asset path";
    return std::nullopt;
  }
  if (relative.find('\0') != std::string::npos) {
    error = "an asset path with a NUL character";
    return std::nullopt;
  }
  fs::path rel(relative);
  if (rel.is_absolute() || relative[0] == '/' || relative[0] == '\\') {
    error = "absolute path \"" + relative + "\" (asset paths are relative to the asset folder)";
    return std::nullopt;
  }
  for (const auto& part : rel) {
    if (part == "..") {
      error = "asset path \"" + relative + "\" climbs out with \"..\"";
      return std::nullopt;
    }
  }
  // The root is canonical already, so below it a path with no link in it is
  // canonical as it stands (no "..", and "." and doubled slashes dropped):
  // one lstat of each part shows that, where resolving the whole path reads
  // every part of the root as well. A link anywhere goes the full way.
  if (root_.is_absolute()) {
    fs::path full = root_;
    bool linked = false, checking = true;
    for (const auto& part : rel.lexically_normal()) {
      if (part.empty() || part == ".") continue;
      full /= part;
      if (!checking) continue;
      std::error_code statError;
      const fs::file_type type = fs::symlink_status(full, statError).type();
      // What is not there holds no link, nor does anything below it.
      if (type == fs::file_type::not_found) checking = false;
      linked = type == fs::file_type::symlink || (statError && checking);
      if (linked) break;
    }
    if (!linked) return full;
  }
  std::error_code ec;
  fs::path full = fs::weakly_canonical(root_ / rel, ec);
  if (ec) {
    error = "asset path \"" + relative + "\" cannot be resolved: " + ec.message();
    return std::nullopt;
  }
  // A link inside the folder may still point out of it: compare the real path.
  auto rootIt = root_.begin();
  auto it = full.begin();
  for (; rootIt != root_.end(); ++rootIt, ++it) {
    if (it == full.end() || *it != *rootIt) {
      error = "asset path \"" + relative + "\" leads outside the asset folder";
      return std::nullopt;
    }
  }
  return full;
}

std::string Assets::displayName(const fs::path& file) const {
  fs::path below = file;
  if (file.is_absolute()) {
    below = file.lexically_relative(root_);
    if (below.empty() || *below.begin() == "..") return file.string();
  }
  std::string folder = root_.filename().string();
  if (folder.empty()) folder = root_.parent_path().filename().string();
  return folder.empty() ? below.generic_string() : folder + "/" + below.generic_string();
}

AssetValue Assets::load(const std::string& kind, const std::string& relative, std::string& error) {
  AssetValue out{kind, relative, nullptr};
  const auto key = std::make_pair(kind, relative);
  Loader loader;
  {
    std::lock_guard lock(mutex_);
    auto found = loaders_.find(kind);
    if (found == loaders_.end()) {
      error = "no loader for assets of kind \"" + kind + "\"";
      return out;
    }
    if (auto c = cache_.find(key); c != cache_.end()) {
      out.ptr = c->second;
      return out;
    }
    loader = found->second;
  }
  // Loading runs outside the lock: a background scene load reading a large
  // file must not hold up the main thread asking for an asset it already has.
  const LoadProgress::Part part;
  auto file = resolve(relative, error);
  if (!file) return out;
  if (!fs::is_regular_file(*file)) {
    error = "asset file \"" + relative + "\" does not exist";
    return out;
  }
  out.ptr = loader(*file, *this, error);
  if (!out.ptr) return out;
  std::lock_guard lock(mutex_);
  // Two threads may have loaded it at once: everyone shares the first one kept.
  auto [kept, inserted] = cache_.emplace(key, out.ptr);
  out.ptr = kept->second;
  return out;
}

}  // namespace vl
