#pragma once
// Inside the preference store only: checkpoints the write-ahead log on a
// thread and connection of its own, so that no save waits for the disk.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace vl {

/// Copies committed pages from the write-ahead log into the database file
/// (flushing both) whenever the main connection asks for it, and starts the
/// log over itself so that the main connection never has to.
class Checkpointer {
 public:
  /// Takes over the connection, which must be used by this object alone and
  /// have read the file once.
  explicit Checkpointer(sqlite3* db);
  /// Stops the thread after the checkpoint under way and closes the connection.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  /// Asks for a checkpoint; cheap enough to call after every commit.
  void request();
  /// Checkpoints finished so far.
  std::int64_t done() const { return done_.load(std::memory_order_relaxed); }
  /// The first failure since the last call, or "" (the thread cannot log).
  std::string takeError();

 private:
  void run();
  void restartLog();

  sqlite3* db_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* mark_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::int64_t restarts_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stop_ = false;
  std::string error_;
  std::atomic<std::int64_t> done_{0};
  std::thread thread_;
};

}  // namespace vl
