/*
 * Gives the preference tests a scratch folder that lives as long as its object, whole-file reads
 * and writes that bypass the store, and a look at the database through a separate SQLite
 * connection.
 */
#include "PrefTestSupport.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vl::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::path(testing::TempDir()) / "vl-prefs-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own mutable buffer.
  const char* made = mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("cannot make a temp folder from " + pattern);
  path_ = made;
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> namesStartingWith(const std::filesystem::path& dir, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string integrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // Without this, closing the last connection would checkpoint the log into the file and delete
    // it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  // Runs after a failed open too, since SQLite usually hands back a handle even then.
  sqlite3_close(db);
  return result;
}

}  // namespace vl::test
