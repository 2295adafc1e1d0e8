#pragma once
// Inside the preference store only: the file beside the database that every
// save is appended to in one write, so that a save is safe from a kill the
// moment it returns; a thread copies the saves into the database after.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/PrefStore.hpp"

namespace vl {

/// One key to write and its value.
using PrefWrite = std::pair<std::string_view, const PrefValue*>;

/// One save as the journal keeps it: its number, whether it removed every key
/// first, and the values it wrote.
struct PrefRecord {
  std::uint64_t number = 0;
  bool clearAll = false;
  std::vector<PrefEntry> values;
};

/// Applies a save to a list of entries (as loaded from the database).
void applyRecord(const PrefRecord& record, std::vector<PrefEntry>& entries);

/// <file>-saves: saves appended one after the other, each with its number and
/// a checksum. Numbers follow one another, so reading stops at the first
/// record that is torn, damaged or left from before the file was started over.
class SaveJournal {
 public:
  /// The journal that belongs to a database file.
  static std::filesystem::path pathFor(const std::filesystem::path& database);
  /// The saves of the journal numbered above `after`, oldest first; none when
  /// there is no journal.
  static std::vector<PrefRecord> read(const std::filesystem::path& path, std::uint64_t after);
  /// Decodes one record as append() writes it; false when it is not whole.
  static bool decode(std::string_view bytes, PrefRecord& record);

  /// Opens or creates the journal for writing and locks it against other
  /// copies of the game. Null with the reason; `taken` when another copy
  /// holds it.
  static std::unique_ptr<SaveJournal> open(const std::filesystem::path& path, std::string& reason, bool& taken);
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  /// Writes save `number` in one write at the end. False with the reason
  /// when the write fails; nothing counts as written then. `written` gets
  /// the record's bytes for decode().
  bool append(std::uint64_t number, bool clearAll, const std::vector<PrefWrite>& values, std::string& written,
              std::string& reason);
  /// Bytes written since the start of the file.
  std::uint64_t size() const { return end_; }
  /// The next save is written at the start of the file again; only once every
  /// save in it is in the database.
  void rewind() { end_ = 0; }
  /// Empties the file; false when that fails.
  bool clear();
  /// Removes the file (every save in it is in the database).
  void remove();

 private:
  SaveJournal(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_;
  std::uint64_t end_ = 0;
};

}  // namespace vl
