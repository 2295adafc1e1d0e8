#pragma once
// Interned names. Text is made into a Name once (one look-up in the run's
// table); Names then compare as numbers. Tags and animation parameter names
// are Names, so a trigger asking "is this the Player?" every step, or the
// player setting its animation inputs, compares no strings.

#include <optional>
#include <string>
#include <string_view>

namespace vl {

namespace detail {
struct NameEntry;
}  // namespace detail

class Name {
 public:
  /// The empty name.
  Name() = default;
  /// The name of that text, made on first use (from any thread).
  explicit Name(std::string_view text);
  /// The name of that text if one was ever made, else nothing; makes none.
  static std::optional<Name> find(std::string_view text);

  const std::string& str() const;
  bool empty() const { return entry_ == nullptr; }
  bool operator==(const Name& other) const = default;

 private:
  explicit Name(const detail::NameEntry* entry) : entry_(entry) {}
  const detail::NameEntry* entry_ = nullptr;  // lives as long as the run; null for ""
};

}  // namespace vl
