#pragma once
// Assets: files under the asset root that scene fields refer to by path
// (clips, meshes, materials, animation assets, level data, templates).
// Loaders are registered by kind; a loaded asset is shared by every field
// that names the same path.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vl {

/// A reference to a loaded asset of type T. T names its kind in
/// `static constexpr const char* kAssetKind`.
template <class T>
class Asset {
 public:
  Asset() = default;
  Asset(std::shared_ptr<T> p, std::string path) : ptr_(std::move(p)), path_(std::move(path)) {}
  T* get() const { return ptr_.get(); }
  T* operator->() const { return ptr_.get(); }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return bool(ptr_); }
  bool operator==(const Asset& o) const { return ptr_ == o.ptr_; }
  const std::string& path() const { return path_; }
  const std::shared_ptr<T>& shared() const { return ptr_; }

 private:
  std::shared_ptr<T> ptr_;
  std::string path_;
};

/// Type-erased asset reference, as scene fields and the dump see it.
struct AssetValue {
  std::string kind;
  std::string path;
  std::shared_ptr<void> ptr;
  bool operator==(const AssetValue& o) const { return ptr == o.ptr && path == o.path; }
};

/// The asset root and the loaders by kind.
class Assets {
 public:
  /// Loads the file at an absolute, already checked path; returns null and
  /// fills error when the file is not a valid asset of the kind.
  using Loader =
      std::function<std::shared_ptr<void>(const std::filesystem::path& file, Assets& assets, std::string& error)>;

  explicit Assets(std::filesystem::path root = {});
  const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root);

  void registerKind(const std::string& kind, Loader loader);
  bool hasKind(const std::string& kind) const { return loaders_.count(kind) > 0; }

  /// Resolves a path relative to the asset root. Refuses absolute paths, "..",
  /// and links that lead outside the root; error says which.
  std::optional<std::filesystem::path> resolve(const std::string& relative, std::string& error) const;

  /// How messages name a file: the asset folder's own name and the path below
  /// it ("assets/scenes/lvl001.json"). A relative path is taken as given; an
  /// absolute one outside the folder is named as it is.
  std::string displayName(const std::filesystem::path& file) const;

  /// Loads (or returns the cached) asset; on failure ptr is null and error set.
  AssetValue load(const std::string& kind, const std::string& relative, std::string& error);

  template <class T>
  Asset<T> load(const std::string& relative, std::string& error) {
    AssetValue v = load(T::kAssetKind, relative, error);
    return Asset<T>(std::static_pointer_cast<T>(v.ptr), v.path);
  }

  /// Drops the cache (assets still referenced stay alive through their refs).
  void clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
  }

 private:
  std::filesystem::path root_;
  std::map<std::string, Loader> loaders_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> cache_;
  // Scene files load on a worker thread too; loaders themselves must only
  // read files and build plain data. The lock guards the maps only; loaders
  // run outside it.
  mutable std::recursive_mutex mutex_;
};

}  // namespace vl
