#include "Name.hpp"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace vl {

namespace detail {
struct NameEntry {
  std::string text;
};
}  // namespace detail

namespace {

// One table for the run. Scene files are read on a loading thread, so making
// and finding names takes the lock; reading a Name's text does not (an entry
// never changes once made).
struct NameTable {
  std::mutex lock;
  std::unordered_map<std::string_view, std::unique_ptr<detail::NameEntry>> entries;  // keys view the entries' text
};

NameTable& table() {
  static NameTable t;
  return t;
}

}  // namespace

Name::Name(std::string_view text) {
  if (text.empty()) return;
  NameTable& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.entries.find(text);
  if (it == t.entries.end()) {
    auto entry = std::make_unique<detail::NameEntry>(detail::NameEntry{std::string(text)});
    const std::string_view key = entry->text;
    it = t.entries.emplace(key, std::move(entry)).first;
  }
  entry_ = it->second.get();
}

std::optional<Name> Name::find(std::string_view text) {
  if (text.empty()) return Name();
  NameTable& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.entries.find(text);
  if (it == t.entries.end()) return std::nullopt;
  return Name(it->second.get());
}

const std::string& Name::str() const {
  static const std::string empty;
  return entry_ ? entry_->text : empty;
}

}  // namespace vl
