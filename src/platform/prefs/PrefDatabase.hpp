#pragma once
// Inside the preference store only: the SQLite file behind it. Opening checks
// the file and moves a bad one aside; writing is one transaction per save.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/PrefStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vl {

class Checkpointer;

/// One key to write and its value.
using PrefWrite = std::pair<std::string_view, const PrefValue*>;

/// The open preference file: the main connection, its statements and the
/// background checkpointer.
class PrefDatabase {
 public:
  /// Opens or creates the file and fills `loaded` with its values. A bad file
  /// is moved aside and a new one started; null when the store has to stay in
  /// memory, with the values of a file it can read but not write in `loaded`.
  /// Logs at most one line for any of these.
  static std::unique_ptr<PrefDatabase> open(const std::filesystem::path& file, const PrefStoreDef& def, Log& log,
                                            std::vector<PrefEntry>& loaded);
  ~PrefDatabase();
  PrefDatabase(const PrefDatabase&) = delete;
  PrefDatabase& operator=(const PrefDatabase&) = delete;

  /// In one transaction: removes every key first when clearAll, then writes
  /// the values. "" on success, else why it failed (nothing was written).
  std::string write(bool clearAll, const std::vector<PrefWrite>& values);

  /// Checkpoints finished in the background.
  std::int64_t checkpointsDone() const;
  /// A failure of the background checkpointer since the last call, or "".
  std::string takeBackgroundError();

 private:
  PrefDatabase() = default;
  // Why a try at opening failed: the machine (no permission, locked, disk
  // full), the file's own bytes, or a file that can be read but not written.
  enum class Failure { Machine, File, ReadOnly };
  // One try at opening the file for writing: null with the reason and the
  // failure when it fails.
  static std::unique_ptr<PrefDatabase> attempt(const std::filesystem::path& file, const PrefStoreDef& def, Log& log,
                                               std::vector<PrefEntry>& loaded, std::string& reason, Failure& failure);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);
  static int onBusy(void* self, int attempt);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::chrono::milliseconds saveWait_{1000};
  std::chrono::steady_clock::time_point busySince_;
};

}  // namespace vl
