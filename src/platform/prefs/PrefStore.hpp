#pragma once
// The preference store: everything the game remembers between runs. Values
// live in memory; save() writes the changed ones to <dir>/prefs.sqlite in one
// transaction. Used from the main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vl {

class Log;
class PrefDatabase;

/// The kind of a stored value; the order matches the alternatives of PrefValue.
enum class PrefType { Int, Float, String };

/// A stored value: a 32-bit signed integer, a 32-bit float or a string.
using PrefValue = std::variant<std::int32_t, float, std::string>;

/// One key of the store and its value, as listed by PrefStore::entries().
struct PrefEntry {
  /// The key exactly as written.
  std::string key;
  /// Its value.
  PrefValue value;
  /// The kind of the value.
  PrefType type() const { return PrefType(value.index()); }
};

/// How a preference store is opened.
struct PrefStoreDef {
  /// Folder that holds prefs.sqlite (usually defaultDataDir() or --data-dir);
  /// created when missing. Empty: the store works in memory only.
  std::filesystem::path dir;
  /// Keep everything in memory on purpose (tests): no file, nothing logged.
  bool memoryOnly = false;
  /// Read the file but never write to it, as with a file or folder that is
  /// not writable: changes stay in memory (a second copy of the game, tests).
  bool readOnly = false;
  /// The background thread checkpoints once the write-ahead log holds this
  /// many pages (4 KiB each; one save of a short value adds about one)...
  int checkpointPages = 64;
  /// ...in the first pause of this many milliseconds between saves, or at
  /// once when saves go on until the log holds 16 times as many pages.
  int checkpointPauseMs = 100;
  /// Longest the thread that writes saves into the file waits for it while
  /// someone else writes to it (the checkpoint thread starting the log over)
  /// before it tries again later; the saves wait in the journal meanwhile.
  int saveWaitMs = 1000;
};

/// Typed values under string keys, persisted in one SQLite file.
///
/// Reads of an absent key give 0, 0.0f or "". A key holds one value of one
/// type: a read of another type reads as absent, and a write of another type
/// replaces the value. Writes and deleteAll() stay in memory until save().
///
/// A bad file (not a database, corrupt, or not a preference file) is moved
/// aside as prefs.sqlite.corrupt-<UTC time> with its -wal, -shm and -saves
/// files and the store starts empty; a folder or file that cannot be used
/// leaves the store in memory only. A file or folder that is not writable, or
/// a file another copy of the game is writing, is read, and the store keeps
/// its changes in memory. Each is logged in one line; nothing throws.
class PrefStore {
 public:
  PrefStore(const PrefStoreDef& def, Log& log);
  /// Writes the saves still on their way into the file, stops the threads
  /// and checkpoints; unsaved writes are dropped.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// The stored integer, or 0 when the key is absent or holds another type.
  std::int32_t getInt(std::string_view key) const;
  /// The stored float, or 0.0f when the key is absent or holds another type.
  float getFloat(std::string_view key) const;
  /// The stored string, or "" when the key is absent or holds another type.
  std::string getString(std::string_view key) const;
  /// True when the key holds a value of any type.
  bool hasKey(std::string_view key) const;
  /// The type of the key's value; nothing when the key is absent.
  std::optional<PrefType> keyType(std::string_view key) const;

  /// Store the value in memory, replacing whatever the key held.
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  /// Removes every key at once in memory; the file loses them at the next
  /// save(), in the same transaction as any writes made after this call.
  void deleteAll();

  /// Writes every value changed since the last save, and a pending
  /// deleteAll(), as one record appended to prefs.sqlite-saves in one write,
  /// without waiting for the disk; a thread writes it into the database in
  /// one transaction soon after.
  ///
  /// true: written. From now on the values survive the game being killed
  /// or crashing at any moment (the next start reads what the thread had not
  /// written yet). They are not yet flushed to the disk itself: a power cut
  /// or system crash soon after can lose the latest saves, and the file then
  /// holds an older, whole state. The background checkpoint (see
  /// PrefStoreDef) and the destructor flush them.
  ///
  /// false: nothing was written, because the store works in memory only or
  /// the write failed (logged once until a save succeeds again); the changes
  /// stay pending and the next save tries again.
  bool save();

  /// Every key with its current value (saved or not), sorted by key.
  std::vector<PrefEntry> entries() const;

  /// False when the store works in memory only (read-only included).
  bool persistent() const { return db_ != nullptr; }
  /// The preference file (<dir>/prefs.sqlite), even when it could not be used.
  const std::filesystem::path& file() const { return file_; }
  /// Checkpoints the background thread has finished so far.
  std::int64_t checkpointsDone() const;
  /// True when every save has gone from the journal into the database.
  bool savesInFile() const;

 private:
  const PrefValue* find(std::string_view key) const;
  void put(std::string_view key, PrefValue value);

  Log& log_;
  std::filesystem::path file_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearPending_ = false;
  bool failing_ = false;
  bool reportedBackgroundError_ = false;
  bool writeFailing_ = false;
  std::unique_ptr<PrefDatabase> db_;
};

}  // namespace vl
