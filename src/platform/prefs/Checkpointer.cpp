#include "platform/prefs/Checkpointer.hpp"

#include <sqlite3.h>

#include <chrono>

namespace vl {

Checkpointer::Checkpointer(sqlite3* db) : db_(db) {
  // No waiting: when the main connection is writing, the restart is skipped.
  sqlite3_busy_timeout(db_, 0);
  const bool prepared = sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr) == SQLITE_OK &&
                        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO log_restarts(id, count) VALUES(1, ?1)", -1,
                                           &mark_, nullptr) == SQLITE_OK &&
                        sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) == SQLITE_OK &&
                        sqlite3_prepare_v2(db_, "ROLLBACK", -1, &rollback_, nullptr) == SQLITE_OK;
  if (!prepared) error_ = sqlite3_errmsg(db_);
  thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  for (sqlite3_stmt* stmt : {begin_, mark_, commit_, rollback_}) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void Checkpointer::request() {
  {
    std::lock_guard lock(mutex_);
    if (wanted_) return;
    wanted_ = true;
  }
  wake_.notify_one();
}

std::string Checkpointer::takeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, {});
}

// Once a checkpoint has copied the whole log, the next writer starts the log
// over and first flushes its new header to the disk (without that flush a
// power cut could mix old and new log pages into a corrupt file). Writing a
// marker row here makes this thread that writer, so the flush stays off the
// main thread.
void Checkpointer::restartLog() {
  if (!mark_ || sqlite3_step(begin_) != SQLITE_DONE) {
    if (begin_) sqlite3_reset(begin_);
    return;
  }
  sqlite3_reset(begin_);
  sqlite3_bind_int64(mark_, 1, ++restarts_);
  bool ok = sqlite3_step(mark_) == SQLITE_DONE;
  sqlite3_reset(mark_);
  ok = ok && sqlite3_step(commit_) == SQLITE_DONE;
  sqlite3_reset(commit_);
  if (!ok && !sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
}

void Checkpointer::run() {
  // While saves keep arriving the log cannot be caught up at once; try again
  // after a pause (not at once, to keep the disk calm) until it is.
  constexpr auto kRetryPause = std::chrono::milliseconds(50);
  bool behind = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto due = [this] { return wanted_ || stop_; };
    if (behind)
      wake_.wait_for(lock, kRetryPause, due);
    else
      wake_.wait(lock, due);
    if (stop_) return;
    wanted_ = false;
    lock.unlock();
    // Passive: copies what no reader still needs and never blocks the writer.
    int logPages = -1;
    int copiedPages = -1;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
    const std::string message = rc == SQLITE_OK || rc == SQLITE_BUSY ? std::string() : sqlite3_errmsg(db_);
    behind = rc == SQLITE_BUSY || (rc == SQLITE_OK && copiedPages < logPages);
    if (rc == SQLITE_OK && logPages > 0 && copiedPages == logPages) restartLog();
    lock.lock();
    if (rc == SQLITE_OK && logPages >= 0) done_.fetch_add(1, std::memory_order_relaxed);
    if (!message.empty() && error_.empty()) error_ = message;
  }
}

}  // namespace vl
