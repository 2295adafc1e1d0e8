#pragma once
// Helpers shared by the preference store's tests: a scratch folder and raw
// file access.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vl::test {

/// A fresh folder under the test temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);
/// Names of the entries of dir that start with prefix, sorted.
std::vector<std::string> namesStartingWith(const std::filesystem::path& dir, std::string_view prefix);
/// The first line of PRAGMA integrity_check on the file, through its own
/// connection that leaves the file as it found it.
std::string integrityCheck(const std::filesystem::path& file);

}  // namespace vl::test
