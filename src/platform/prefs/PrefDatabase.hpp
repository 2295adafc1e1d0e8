#pragma once
// Inside the preference store only: the SQLite file behind it. Opening checks
// the file and moves a bad one aside; a save goes into the journal beside it
// and a thread writes it into the file.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/prefs/PrefStore.hpp"
#include "platform/prefs/SaveJournal.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vl {

class Checkpointer;

/// The open preference file: its journal, the connection that writes the
/// saves on a thread of its own, and the background checkpointer.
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

  /// Appends the save to the journal (removing every key first when
  /// clearAll, then writing the values), where it is safe from a kill; the
  /// thread writes it into the file. "" on success, else why it failed
  /// (nothing was written).
  std::string write(bool clearAll, const std::vector<PrefWrite>& values);
  /// Why the thread's last try at writing saves into the file failed, or ""
  /// when it worked. Failed saves stay in the journal and are tried again.
  std::string writeError();

  /// True when every save of the journal is in the file.
  bool savesInFile() const { return appliedShared_.load(std::memory_order_acquire) == written_; }
  /// Checkpoints finished in the background.
  std::int64_t checkpointsDone() const;
  /// A failure of the background checkpointer since the last call, or "".
  std::string takeBackgroundError();

 private:
  PrefDatabase() = default;
  // Why a try at opening failed: the machine (no permission, locked, disk
  // full), the file's own bytes, or a file that can be read but not written.
  // Taken: another copy of the game holds the journal.
  enum class Failure { Machine, File, ReadOnly, Taken };
  // One try at opening the file for writing: null with the reason and the
  // failure when it fails.
  static std::unique_ptr<PrefDatabase> attempt(const std::filesystem::path& file, const PrefStoreDef& def, Log& log,
                                               std::vector<PrefEntry>& loaded, std::string& reason, Failure& failure);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);
  static int onBusy(void* self, int attempt);
  // In one transaction: the saves in order and the number of the last; on
  // the writing thread (or while opening).
  std::string apply(const std::vector<PrefRecord>& records);
  void writeInBackground();

  // Once the journal is this long and every save in it is in the file, the
  // next save goes to its start again.
  static constexpr std::uint64_t kJournalRewindBytes = 64 * 1024;

  sqlite3* db_ = nullptr;
  std::unique_ptr<SaveJournal> journal_;
  // The number of the last save in the journal (main thread), and of the
  // last in the file (writing thread; shared after each write).
  std::uint64_t written_ = 0;
  std::uint64_t applied_ = 0;
  std::atomic<std::uint64_t> appliedShared_{0};
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* mark_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::chrono::milliseconds saveWait_{1000};
  std::chrono::steady_clock::time_point busySince_;

  // Records on their way from the journal to the writing thread.
  std::mutex queueMutex_;
  std::condition_variable queueWake_;
  std::vector<std::string> queue_;
  bool writerAsleep_ = false;
  bool stop_ = false;
  std::string writeError_;
  std::thread writer_;
};

}  // namespace vl
