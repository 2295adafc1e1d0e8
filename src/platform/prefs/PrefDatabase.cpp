#include "platform/prefs/PrefDatabase.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/log.hpp"
#include "platform/prefs/Checkpointer.hpp"
#include "platform/prefs/SaveJournal.hpp"

namespace vl {

namespace {

// How each value is kept: integers as they are, floats as their 32-bit
// pattern (so -0.0 and every NaN come back bit for bit), strings as text.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

constexpr const char* kMemoryOnly = "; settings and progress are kept only until the game quits";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

std::string describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  const char* detail = db ? sqlite3_errmsg(db) : nullptr;
  if (detail && text != detail) text += std::string(": ") + detail;
  return text;
}

// These codes mean the bytes of the file are wrong; anything else (locked,
// no permission, disk full, I/O) is a problem of the machine, and the file
// must not be touched.
bool blamesFile(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a fixed statement to the end; `row` sees the first column of each row.
template <typename OnRow>
int run(sqlite3* db, const char* sql, OnRow&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK) {
    const int step = sqlite3_step(stmt);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    row(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return rc;
}

int run(sqlite3* db, const char* sql) {
  return run(db, sql, [](const char*) {});
}

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
}

// Steps a statement that returns no rows and readies it for the next use.
int stepOnce(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Never replaces an existing file, even if one appears after we looked.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (exists(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the file and its -wal, -shm and -saves companions to
// <file>.corrupt-<UTC time>[-n] (and -wal, -shm, -saves); "" and a reason on failure.
std::string moveAside(const std::filesystem::path& file, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string from = file.string();
  const std::string base = from + ".corrupt-" + stamp;
  const char* companions[] = {"-wal", "-shm", "-saves"};

  for (int n = 1; n <= 1000; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (exists(aside) || std::any_of(std::begin(companions), std::end(companions),
                                     [&](const char* suffix) { return exists(aside + suffix); }))
      continue;
    if (!renameNoReplace(from, aside)) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return {};
    }
    for (const char* suffix : companions) {
      if (!exists(from + suffix)) continue;
      if (!renameNoReplace(from + suffix, aside + suffix)) {
        error = std::string("moving its ") + suffix + " file: " + std::strerror(errno);
        return {};
      }
    }
    return aside;
  }
  error = "no free name beside it";
  return {};
}

// A file that does not even start like a database is judged before SQLite
// sees it, which would otherwise create an index file beside it.
bool lacksDatabaseHeader(const std::filesystem::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";
  char head[sizeof kMagic] = {};
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  const size_t n = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  return n > 0 && std::memcmp(head, kMagic, std::min(n, sizeof head)) != 0;
}

bool readRow(sqlite3_stmt* stmt, PrefEntry& entry) {
  const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  if (!key) return false;
  entry.key.assign(key, size_t(sqlite3_column_bytes(stmt, 0)));
  const int type = sqlite3_column_int(stmt, 1);
  const int storage = sqlite3_column_type(stmt, 2);
  const sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
  if (type == kTypeInt && storage == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
    entry.value = std::int32_t(number);
    return true;
  }
  if (type == kTypeFloat && storage == SQLITE_INTEGER && number >= 0 && number <= sqlite3_int64(UINT32_MAX)) {
    entry.value = std::bit_cast<float>(std::uint32_t(number));
    return true;
  }
  if (type == kTypeString && storage == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    entry.value = std::string(text, size_t(sqlite3_column_bytes(stmt, 2)));
    return true;
  }
  return false;
}

// The file is outside input: its schema runs no function and no trigger of
// its own choosing, and SQL cannot corrupt it on purpose.
void harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// The checks every file meets before the store trusts it, all of them reads:
// SQLite's quick integrity check and the shape of the table. False, with the
// reason and whether the file's bytes are to blame, when it fails.
bool verify(sqlite3* db, bool& hasTables, std::string& reason, bool& badFile) {
  auto fail = [&](int rc, const char* what) {
    reason = std::string(what) + ": " + describe(db, rc);
    badFile = blamesFile(rc);
    return false;
  };
  // Opening reads nothing; the first statement is what meets the file's bytes.
  std::string tables;
  int rc = run(db, "SELECT count(*) FROM sqlite_schema", [&](const char* n) { tables = n; });
  if (rc != SQLITE_OK) return fail(rc, "reading");
  hasTables = tables != "0";
  std::string check;
  int checkLines = 0;
  rc = run(db, "PRAGMA quick_check", [&](const char* line) {
    if (checkLines++ == 0) check = line;
  });
  if (rc != SQLITE_OK) return fail(rc, "checking");
  if (check != "ok") {
    // The report can run to many lines; the log gets one.
    std::replace(check.begin(), check.end(), '\n', ' ');
    if (check.size() > 160) check = check.substr(0, 160) + "...";
    reason = "integrity check: " + check + (checkLines > 1 ? " (and more)" : "");
    badFile = true;
    return false;
  }
  // A database of some other shape at our path is as useless to us as a
  // damaged one, and moving it aside keeps it for whoever owns it. Ours has
  // tables and their indexes only: a trigger or a view would change what the
  // store's statements do.
  std::string others;
  rc = run(db, "SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index')",
           [&](const char* n) { others = n; });
  if (rc != SQLITE_OK) return fail(rc, "reading");
  if (others != "0") {
    reason = "not a preference file: it has triggers or views";
    badFile = true;
    return false;
  }
  if (hasTables) {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    sqlite3_finalize(select);
    if (rc != SQLITE_OK) {
      fail(rc, "not a preference file");
      badFile = badFile || (rc & 0xff) == SQLITE_ERROR;
      return false;
    }
  }
  return true;
}

// Every row of the table; a row of a type this build does not know reads as absent.
int loadRows(sqlite3* db, std::vector<PrefEntry>& loaded) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  PrefEntry entry;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW)
    if (readRow(select, entry)) loaded.push_back(entry);
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The number of the last save of the journal that is in the database; 0 when
// none is (or the file is older than the journal).
std::uint64_t savesInDatabase(sqlite3* db) {
  std::string number;
  run(db, "SELECT seq FROM saves_applied WHERE id = 1", [&](const char* n) { number = n; });
  return std::strtoull(number.c_str(), nullptr, 10);
}

// A path as a "file:" address, every byte but the plainest percent-encoded.
std::string fileUri(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(file, ec).string();
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
      uri += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

// Reads the values of a file the store will not write. When the file has
// no log beside it, SQLite is told it cannot change ("immutable"): then it
// takes no lock and makes no index file, so it reads even in a folder that
// cannot be written. A log (the game was killed) is read too when SQLite
// can; otherwise the file alone holds an older, whole state.
bool readOnlyValues(const std::filesystem::path& file, std::vector<PrefEntry>& loaded, std::string& reason) {
  std::error_code ec;
  const bool hasLog = std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec;
  std::vector<const char*> modes = {"?immutable=1"};
  if (hasLog) modes.insert(modes.begin(), "?mode=ro");
  for (const char* mode : modes) {
    loaded.clear();
    reason.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((fileUri(file) + mode).c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    bool hasTables = false;
    bool badFile = false;
    if (rc == SQLITE_OK) harden(db);
    if (rc != SQLITE_OK) {
      reason = "opening: " + describe(db, rc);
    } else if (verify(db, hasTables, reason, badFile) && hasTables) {
      if ((rc = loadRows(db, loaded)) != SQLITE_OK) reason = "loading: " + describe(db, rc);
    }
    // Saves of a running (or killed) copy that are not in the database yet.
    if (reason.empty())
      for (const PrefRecord& record :
           SaveJournal::read(SaveJournal::pathFor(file), hasTables ? savesInDatabase(db) : 0))
        applyRecord(record, loaded);
    sqlite3_close(db);
    if (reason.empty()) return true;
    // A damaged file stays damaged without its log.
    if (badFile) return false;
  }
  return false;
}

}  // namespace

std::unique_ptr<PrefDatabase> PrefDatabase::open(const std::filesystem::path& file, const PrefStoreDef& def, Log& log,
                                                 std::vector<PrefEntry>& loaded) {
  const std::string name = file.string();
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!def.readOnly) std::filesystem::create_directories(folder, ec);
  if (ec) {
    log.error("preferences: cannot create the folder " + folder.string() + " (" + ec.message() + ")" + kMemoryOnly);
    return nullptr;
  }

  // A store that cannot write its file still starts with the progress in it.
  auto readOnly = [&](const std::string& why) -> std::unique_ptr<PrefDatabase> {
    std::string reason;
    if (!exists(name)) {
      log.error("preferences: there is no " + name + " to read (" + why + ")" + kMemoryOnly);
    } else if (!readOnlyValues(file, loaded, reason)) {
      log.error("preferences: cannot read " + name + " (" + reason + "; " + why + ")" + kMemoryOnly);
    } else {
      log.error("preferences: read " + name + " but cannot write it (" + why +
                "); changes are kept only until the game quits");
    }
    return nullptr;
  };
  if (def.readOnly) return readOnly("opened read-only");
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
    return readOnly("the folder " + folder.string() + " is not writable: " + std::strerror(errno));

  std::string reason = "not a database";
  Failure failure = lacksDatabaseHeader(file) ? Failure::File : Failure::Machine;
  if (failure != Failure::File)
    if (auto db = attempt(file, def, log, loaded, reason, failure)) return db;
  if (failure == Failure::ReadOnly) return readOnly("the file is read-only");
  if (failure == Failure::Taken) return readOnly("another copy of the game is writing it");
  if (failure != Failure::File) {
    log.error("preferences: cannot use " + name + " (" + reason + ")" + kMemoryOnly);
    return nullptr;
  }

  std::string moveError;
  const std::string aside = moveAside(file, moveError);
  if (aside.empty()) {
    log.error("preferences: " + name + " is damaged (" + reason + ") and cannot be moved aside (" + moveError + ")" +
              kMemoryOnly);
    return nullptr;
  }
  std::string freshReason;
  auto db = attempt(file, def, log, loaded, freshReason, failure);
  if (!db) {
    log.error("preferences: " + name + " was damaged (" + reason + "); moved it to " + aside +
              " but cannot start a new one (" + freshReason + ")" + kMemoryOnly);
    return nullptr;
  }
  log.error("preferences: " + name + " was damaged (" + reason + "); moved it to " + aside +
            " and started with empty preferences");
  return db;
}

std::unique_ptr<PrefDatabase> PrefDatabase::attempt(const std::filesystem::path& file, const PrefStoreDef& def,
                                                    Log& log, std::vector<PrefEntry>& loaded, std::string& reason,
                                                    Failure& failure) {
  loaded.clear();
  std::unique_ptr<PrefDatabase> self(new PrefDatabase);
  auto fail = [&](int rc, const char* what) {
    reason = std::string(what) + ": " + describe(self->db_, rc);
    failure = blamesFile(rc) ? Failure::File : Failure::Machine;
    return nullptr;
  };

  int rc = sqlite3_open_v2(file.c_str(), &self->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc, "opening");
  sqlite3* db = self->db_;
  harden(db);
  // SQLite opens a file it may not write read-only without a word; saves
  // would then fail one by one.
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure = Failure::ReadOnly;
    return nullptr;
  }
  // Until the file has passed its checks, closing must not write into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_wal_autocheckpoint(db, 0);
  self->saveWait_ = std::chrono::milliseconds(def.saveWaitMs);
  sqlite3_busy_handler(db, &PrefDatabase::onBusy, self.get());

  // Nothing is written before the file is known to be ours.
  bool hasTables = false;
  bool badFile = false;
  if (!verify(db, hasTables, reason, badFile)) {
    failure = badFile ? Failure::File : Failure::Machine;
    return nullptr;
  }
  // One copy of the game writes the file at a time: the one holding the journal.
  bool taken = false;
  self->journal_ = SaveJournal::open(SaveJournal::pathFor(file), reason, taken);
  if (!self->journal_) {
    failure = taken ? Failure::Taken : Failure::Machine;
    return nullptr;
  }

  std::string mode;
  rc = run(db, "PRAGMA journal_mode=WAL", [&](const char* m) { mode = m; });
  if (rc != SQLITE_OK) return fail(rc, "switching to write-ahead logging");
  if (mode != "wal") {
    reason = "write-ahead logging unavailable (journal mode " + mode + ")";
    return nullptr;
  }
  // In WAL mode NORMAL does not flush on commit; the checkpoint flushes.
  if ((rc = run(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "setting synchronous");
  rc = run(db,
           "CREATE TABLE IF NOT EXISTS prefs("
           "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
  if (rc == SQLITE_OK)
    rc = run(db, "CREATE TABLE IF NOT EXISTS log_restarts(id INTEGER PRIMARY KEY, count INTEGER NOT NULL)");
  if (rc == SQLITE_OK)
    rc = run(db, "CREATE TABLE IF NOT EXISTS saves_applied(id INTEGER PRIMARY KEY, seq INTEGER NOT NULL)");
  if (rc != SQLITE_OK) return fail(rc, "creating the tables");
  if ((rc = prepare(db, "BEGIN IMMEDIATE", &self->begin_)) != SQLITE_OK ||
      (rc = prepare(db, "INSERT OR REPLACE INTO saves_applied(id, seq) VALUES(1, ?1)", &self->mark_)) != SQLITE_OK ||
      (rc = prepare(db, "COMMIT", &self->commit_)) != SQLITE_OK ||
      (rc = prepare(db, "ROLLBACK", &self->rollback_)) != SQLITE_OK ||
      (rc = prepare(db, "DELETE FROM prefs", &self->clear_)) != SQLITE_OK ||
      (rc = prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &self->put_)) != SQLITE_OK)
    return fail(rc, "preparing statements");
  // Saves a killed copy made that did not reach the database go in first;
  // the journal then starts over.
  self->applied_ = savesInDatabase(db);
  std::vector<PrefRecord> pending = SaveJournal::read(SaveJournal::pathFor(file), self->applied_);
  if (!pending.empty()) {
    if (const std::string why = self->apply(pending); !why.empty()) {
      reason = "writing the saves of its journal: " + why;
      return nullptr;
    }
  }
  if (!self->journal_->clear()) {
    reason = std::string("emptying the journal: ") + std::strerror(errno);
    return nullptr;
  }
  self->written_ = self->applied_;
  self->appliedShared_ = self->applied_;
  if ((rc = loadRows(db, loaded)) != SQLITE_OK) return fail(rc, "loading");

  sqlite3* background = nullptr;
  rc = sqlite3_open_v2(file.c_str(), &background, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) harden(background);
  // A connection that has read nothing does not know the file is in WAL mode
  // yet, and its checkpoints would quietly do nothing.
  if (rc == SQLITE_OK) rc = run(background, "SELECT count(*) FROM sqlite_schema");
  if (rc == SQLITE_OK) rc = run(background, "PRAGMA synchronous=NORMAL");
  // When it starts the log over, the thread also trims a log that one large
  // save blew up.
  if (rc == SQLITE_OK) rc = run(background, "PRAGMA journal_size_limit=1048576");
  if (rc == SQLITE_OK) {
    self->checkpointer_ = std::make_unique<Checkpointer>(
        background,
        CheckpointerDef{.pages = def.checkpointPages, .quiet = std::chrono::milliseconds(def.checkpointPauseMs)});
    sqlite3_wal_hook(db, &PrefDatabase::onWalCommit, self.get());
  } else {
    log.error("preferences: no background checkpoints for " + file.string() + " (" + describe(background, rc) +
              "); saves will checkpoint now and then");
    sqlite3_close(background);
    sqlite3_wal_autocheckpoint(db, 1000);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  self->writer_ = std::thread([me = self.get()] { me->writeInBackground(); });
  return self;
}

PrefDatabase::~PrefDatabase() {
  const bool started = writer_.joinable();
  if (started) {
    {
      std::lock_guard lock(queueMutex_);
      stop_ = true;
    }
    queueWake_.notify_one();
    writer_.join();
  }
  checkpointer_.reset();
  for (sqlite3_stmt* stmt : {begin_, mark_, commit_, rollback_, clear_, put_}) sqlite3_finalize(stmt);
  // The last connection to close checkpoints what is left and removes the log.
  sqlite3_close(db_);
  // A journal whose saves could not all be written stays for the next start.
  if (started && applied_ == written_) journal_->remove();
}

// The checkpoint thread starting the log over, or another copy of the game,
// may hold the write lock for as long as a flush to the disk takes. Waiting is
// better than failing the save; SQLite's own busy timeout sleeps a whole
// millisecond at a time, so the first waits here are shorter.
int PrefDatabase::onBusy(void* self, int attempt) {
  auto* me = static_cast<PrefDatabase*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) me->busySince_ = now;
  if (now - me->busySince_ >= me->saveWait_) return 0;
  struct timespec pause = {0, attempt < 40 ? 50'000 : 1'000'000};
  nanosleep(&pause, nullptr);
  return 1;
}

int PrefDatabase::onWalCommit(void* self, sqlite3*, const char*, int pages) {
  static_cast<PrefDatabase*>(self)->checkpointer_->committed(pages);
  return SQLITE_OK;
}

std::string PrefDatabase::write(bool clearAll, const std::vector<PrefWrite>& values) {
  // A journal holding only saves that are in the database starts over.
  if (journal_->size() >= kJournalRewindBytes && savesInFile()) journal_->rewind();
  std::string record;
  std::string why;
  if (!journal_->append(written_ + 1, clearAll, values, record, why)) return why;
  ++written_;
  bool wake = false;
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(record));
    wake = writerAsleep_;
  }
  if (wake) queueWake_.notify_one();
  return {};
}

std::string PrefDatabase::apply(const std::vector<PrefRecord>& records) {
  int rc = stepOnce(begin_);
  if (rc != SQLITE_OK) return describe(db_, rc);
  for (const PrefRecord& record : records) {
    if (record.clearAll) rc = stepOnce(clear_);
    for (size_t i = 0; rc == SQLITE_OK && i < record.values.size(); ++i) {
      const PrefEntry& entry = record.values[i];
      sqlite3_bind_text(put_, 1, entry.key.data(), int(entry.key.size()), SQLITE_STATIC);
      if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
        sqlite3_bind_int(put_, 2, kTypeInt);
        sqlite3_bind_int64(put_, 3, *number);
      } else if (const auto* real = std::get_if<float>(&entry.value)) {
        sqlite3_bind_int(put_, 2, kTypeFloat);
        sqlite3_bind_int64(put_, 3, std::bit_cast<std::uint32_t>(*real));
      } else {
        const auto& text = std::get<std::string>(entry.value);
        sqlite3_bind_int(put_, 2, kTypeString);
        sqlite3_bind_text64(put_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
      rc = stepOnce(put_);
      sqlite3_clear_bindings(put_);
    }
    if (rc != SQLITE_OK) break;
  }
  if (rc == SQLITE_OK && !records.empty()) {
    sqlite3_bind_int64(mark_, 1, sqlite3_int64(records.back().number));
    rc = stepOnce(mark_);
  }
  if (rc == SQLITE_OK) rc = stepOnce(commit_);
  if (rc == SQLITE_OK) {
    if (!records.empty()) applied_ = records.back().number;
    return {};
  }
  std::string why = describe(db_, rc);
  if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
  return why;
}

// Copies the journal's saves into the database, as many at once as have
// come meanwhile. While saves keep coming it looks every few milliseconds,
// between bursts (a slider let go and taken up again) less often, so a save
// costs no wake-up call; only after a long quiet spell does it sleep until
// the next save wakes it.
void PrefDatabase::writeInBackground() {
  using namespace std::chrono_literals;
  std::vector<std::string> taken;
  std::vector<PrefRecord> records;
  auto lastSave = std::chrono::steady_clock::now();
  std::unique_lock lock(queueMutex_);
  for (;;) {
    if (queue_.empty() && records.empty()) {
      if (stop_) return;
      const auto quiet = std::chrono::steady_clock::now() - lastSave;
      if (quiet > 5s) {
        writerAsleep_ = true;
        queueWake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        writerAsleep_ = false;
      } else {
        queueWake_.wait_for(lock, quiet > 250ms ? 50ms : 4ms);
      }
      continue;
    }
    taken.swap(queue_);
    lock.unlock();
    lastSave = std::chrono::steady_clock::now();
    for (const std::string& bytes : taken) {
      PrefRecord record;
      SaveJournal::decode(bytes, record);
      records.push_back(std::move(record));
    }
    taken.clear();
    const std::string why = apply(records);
    lock.lock();
    if (why.empty()) {
      records.clear();
      appliedShared_.store(applied_, std::memory_order_release);
      writeError_.clear();
      continue;
    }
    // Kept, in the journal too; tried again in a moment, or at the next start.
    writeError_ = why;
    if (stop_) return;
    queueWake_.wait_for(lock, 100ms);
  }
}

std::string PrefDatabase::writeError() {
  std::lock_guard lock(queueMutex_);
  return writeError_;
}

std::int64_t PrefDatabase::checkpointsDone() const { return checkpointer_ ? checkpointer_->done() : 0; }

std::string PrefDatabase::takeBackgroundError() { return checkpointer_ ? checkpointer_->takeError() : std::string(); }

}  // namespace vl
