#pragma once
// Inside the preference store only: checkpoints the write-ahead log on a
// thread and connection of its own, so that no save waits for the disk.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace vl {

/// When the checkpoint thread does its work.
struct CheckpointerDef {
  /// Checkpoint once the log holds this many pages...
  int pages = 64;
  /// ...at the first pause of this length in the saves...
  std::chrono::milliseconds quiet{100};
  /// ...or at once when the log has grown this many times larger.
  int forceFactor = 16;
};

/// Copies committed pages from the write-ahead log into the database file
/// (flushing both) in the pauses between saves, and starts the log over
/// itself so that the main connection never has to.
class Checkpointer {
 public:
  /// Takes over the connection, which must be used by this object alone and
  /// have read the file once.
  Checkpointer(sqlite3* db, const CheckpointerDef& def);
  /// Stops the thread after the checkpoint under way and closes the connection.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  /// Told by the main connection after each commit; a few atomic operations.
  void committed(int logPages);
  /// Checkpoints finished so far.
  std::int64_t done() const { return done_.load(std::memory_order_relaxed); }
  /// The first failure since the last call, or "" (the thread cannot log).
  std::string takeError();

 private:
  void run();
  bool checkpoint();
  void restartLog();
  static std::int64_t now();

  sqlite3* db_;
  const int pages_;
  const int forcePages_;
  const std::int64_t quietNs_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* mark_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::int64_t restarts_ = 0;

  std::atomic<int> logPages_{0};
  std::atomic<int> forceAt_;
  std::atomic<std::int64_t> lastCommitNs_{0};
  std::atomic<bool> wanted_{false};
  std::atomic<std::int64_t> done_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::string error_;
  std::thread thread_;
};

}  // namespace vl
