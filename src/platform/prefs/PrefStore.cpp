/*
 * Reads are answered from a sorted map in memory that is filled once at construction, and changes
 * reach the database only through save(). The setters go through put(), which updates the map and
 * notes the key in dirty_; deleteAll() empties both and sets clearPending_. save() hands the noted
 * keys and the flag to the database object and resets them only on success, so a failed save is
 * retried whole.
 */
#include "platform/prefs/PrefStore.hpp"

#include "platform/core/log.hpp"
#include "platform/prefs/PrefDatabase.hpp"

namespace vl {

PrefStore::PrefStore(const PrefStoreDef& def, Log& log) : log_(log) {
  if (def.memoryOnly) return;
  if (def.dir.empty()) {
    file_ = "prefs.sqlite";
    log_.error(
        "preferences: no data folder (neither XDG_DATA_HOME nor a home folder is known); "
        "settings and progress are kept only until the game quits");
    return;
  }
  file_ = def.dir / "prefs.sqlite";
  std::vector<PrefEntry> loaded;
  db_ = PrefDatabase::open(file_, def, log_, loaded);
  // Runs even when db_ is null, since a file that can be read but not written still yields its
  // values.
  for (PrefEntry& entry : loaded) values_.insert_or_assign(std::move(entry.key), std::move(entry.value));
}

// Defined here, where PrefDatabase is complete; with only the header's forward declaration the
// unique_ptr could not delete it.
PrefStore::~PrefStore() = default;

const PrefValue* PrefStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::int32_t PrefStore::getInt(std::string_view key) const {
  const PrefValue* value = find(key);
  const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
  return number ? *number : 0;
}

float PrefStore::getFloat(std::string_view key) const {
  const PrefValue* value = find(key);
  const auto* number = value ? std::get_if<float>(value) : nullptr;
  return number ? *number : 0.0f;
}

std::string PrefStore::getString(std::string_view key) const {
  const PrefValue* value = find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string();
}

bool PrefStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::optional<PrefType> PrefStore::keyType(std::string_view key) const {
  const PrefValue* v = find(key);
  if (!v) return std::nullopt;
  return PrefType(v->index());
}

void PrefStore::put(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), PrefValue()).first;
  it->second = std::move(value);
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PrefStore::setInt(std::string_view key, std::int32_t value) { put(key, value); }

void PrefStore::setFloat(std::string_view key, float value) { put(key, value); }

void PrefStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

void PrefStore::deleteAll() {
  values_.clear();
  // The keys noted so far no longer have a value, and save() would pass null pointers for them. A
  // setInt() after this notes its key again, so the record clears first and then writes that key.
  dirty_.clear();
  clearPending_ = true;
}

bool PrefStore::save() {
  if (!db_) return false;
  if (!reportedBackgroundError_) {
    if (const std::string error = db_->takeBackgroundError(); !error.empty()) {
      log_.error("preferences: checkpointing " + file_.string() + " failed (" + error + ")");
      reportedBackgroundError_ = true;
    }
  }
  // The thread that writes the journal's saves into the file: a failure is
  // said once, and when it works again.
  if (const std::string error = db_->writeError(); error.empty() != !writeFailing_) {
    // Entered only on a change of state: with writeFailing_ true and an empty error the test is
    // true != false, while a second failure in a row gives false != false and stays quiet.
    if (error.empty())
      log_.info("preferences: writing to " + file_.string() + " works again");
    else
      log_.error("preferences: writing to " + file_.string() + " failed (" + error +
                 "); the saves are kept beside it and written later");
    writeFailing_ = !error.empty();
  }
  if (dirty_.empty() && !clearPending_) return true;

  std::vector<PrefWrite> writes;
  writes.reserve(dirty_.size());
  // Holds views into dirty_ and pointers into values_, so neither may change before write()
  // returns. find() cannot give null here, because put() fills the map before noting a key.
  for (const std::string& key : dirty_) writes.emplace_back(key, find(key));
  if (const std::string error = db_->write(clearPending_, writes); !error.empty()) {
    if (!failing_) log_.error("preferences: saving to " + file_.string() + " failed (" + error + "); will retry");
    failing_ = true;
    return false;
  }
  if (failing_) log_.info("preferences: saving to " + file_.string() + " works again");
  failing_ = false;
  dirty_.clear();
  clearPending_ = false;
  return true;
}

std::vector<PrefEntry> PrefStore::entries() const {
  std::vector<PrefEntry> list;
  list.reserve(values_.size());
  for (const auto& [key, value] : values_) list.push_back({key, value});
  return list;
}

std::int64_t PrefStore::checkpointsDone() const { return db_ ? db_->checkpointsDone() : 0; }

bool PrefStore::savesInFile() const { return db_ && db_->savesInFile(); }

}  // namespace vl
