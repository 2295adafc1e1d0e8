#include "platform/prefs/Checkpointer.hpp"

#include <sqlite3.h>

#include <algorithm>

namespace vl {

Checkpointer::Checkpointer(sqlite3* db, const CheckpointerDef& def)
    : db_(db),
      pages_(std::max(1, def.pages)),
      forcePages_(pages_ * std::max(1, def.forceFactor)),
      quietNs_(std::chrono::nanoseconds(def.quiet).count()),
      forceAt_(forcePages_) {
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

std::int64_t Checkpointer::now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Checkpointer::committed(int logPages) {
  lastCommitNs_.store(now(), std::memory_order_relaxed);
  const int before = logPages_.exchange(logPages, std::memory_order_relaxed);
  const int forceAt = forceAt_.load(std::memory_order_relaxed);
  const bool due = logPages >= pages_ && !wanted_.load(std::memory_order_relaxed);
  const bool forced = before < forceAt && logPages >= forceAt;
  if (!due && !forced) return;
  {
    std::lock_guard lock(mutex_);
    wanted_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_one();
}

std::string Checkpointer::takeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, {});
}

void Checkpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || wanted_.load(std::memory_order_relaxed); });
    // Saves come in bursts (a slider being dragged); work in the pause after
    // one, unless the burst goes on so long that the log grows too large.
    for (;;) {
      if (stop_) return;
      const std::int64_t idle = now() - lastCommitNs_.load(std::memory_order_relaxed);
      if (idle >= quietNs_ || logPages_.load(std::memory_order_relaxed) >= forceAt_.load(std::memory_order_relaxed))
        break;
      wake_.wait_for(lock, std::chrono::nanoseconds(quietNs_ - idle));
    }
    lock.unlock();
    const bool caughtUp = checkpoint();
    lock.lock();
    // Not caught up: saves came in meanwhile, so the next pause tries again,
    // and a forced checkpoint only comes after the log has grown some more.
    if (caughtUp) wanted_.store(false, std::memory_order_relaxed);
    forceAt_.store(caughtUp ? forcePages_ : logPages_.load(std::memory_order_relaxed) + pages_,
                   std::memory_order_relaxed);
  }
}

bool Checkpointer::checkpoint() {
  // Passive: copies what no reader still needs and never blocks the writer.
  int logPages = -1;
  int copiedPages = -1;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
  if (rc == SQLITE_OK && logPages >= 0) done_.fetch_add(1, std::memory_order_relaxed);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = sqlite3_errmsg(db_);
  }
  const bool caughtUp = rc == SQLITE_OK && copiedPages == logPages;
  if (caughtUp && logPages > 0) restartLog();
  return caughtUp;
}

// Once a checkpoint has copied the whole log, the next writer starts the log
// over and first flushes its new header to the disk (without that flush a
// power cut could mix old and new log pages into a corrupt file). Writing a
// marker row here makes this thread that writer, so the flush stays off the
// main thread; the pause between saves makes a collision with a save unlikely.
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

}  // namespace vl
