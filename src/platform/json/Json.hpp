#pragma once
// The one JSON reader behind every asset file: scenes, templates, the scene
// list, animation clips and state machines, the audio mixer, materials, and
// whatever kind comes next. Every file gets the same rules:
//
//   - strict JSON (no comments, no trailing commas); a UTF-8 byte-order mark
//     at the start is skipped;
//   - a key appears once per object;
//   - arrays and objects nest at most kMaxDepth levels;
//   - a number must fit a double (1e400 is refused where it stands); typed
//     reads add the rules of the C++ type: an int is a JSON integer that fits
//     32 bits (3.5, 3.0 and 1e20 are not), a float fits a 32-bit float;
//
// and the same message shape: "<file>:<line>:<col>: <what>" for text that is
// not sound JSON, "<file>: <where>: <what is wrong, what would be right>" for
// data, where <where> is the JSON path of the value ("states[2].speed").
//
// The parser underneath (nlohmann/json) stays private to this library: the
// readers see a small read-only tree of our own, whose values know their
// place in the file (so messages need no hand-built paths) and keep numbers
// as they were written (so a message quotes "1e20", not "1e+20").

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vl::json {

/// Deepest nesting of arrays and objects a file may have.
inline constexpr int kMaxDepth = 128;

enum class Type { Null, Bool, Number, String, Array, Object };

struct Member;

/// One value of a parsed file, with everything under it. Read-only; values
/// live in their Document and are not copied.
class Value {
 public:
  Value() = default;
  Value(Value&&) = default;
  Value& operator=(Value&&) = default;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isNumber() const { return type_ == Type::Number; }
  /// A number written without a fraction or an exponent ("3", not "3.0" or "3e0").
  bool isInteger() const { return type_ == Type::Number && integer_; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }

  /// The flag of a bool; false for anything else.
  bool boolean() const { return type_ == Type::Bool && bool_; }
  /// The number (always finite); 0 for anything else.
  double number() const { return type_ == Type::Number ? number_ : 0.0; }
  /// The text of a string, or a number as written; empty for anything else.
  const std::string& text() const { return text_; }

  /// Items of an array, members of an object; 0 for anything else.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  /// The items of an array (empty for anything else).
  const std::vector<Value>& items() const { return items_; }
  /// Item i of an array; i must be below size().
  const Value& operator[](std::size_t i) const { return items_[i]; }
  /// The members of an object in file order (empty for anything else).
  const std::vector<Member>& members() const { return members_; }
  /// The member of that key, or null (also when this is not an object).
  const Value* find(std::string_view key) const;

  /// Where the value is in its file: "objects[0].components.Light.range"; the
  /// top value's path is empty.
  std::string path() const;
  /// Where a member of this object would be, for messages about a missing key.
  std::string pathOf(std::string_view key) const;
  /// The value as messages quote it: compact JSON, shortened past 60 bytes.
  std::string quote() const;

 private:
  friend class Builder;
  void dump(std::string& out, std::size_t budget) const;
  void adopt();

  Type type_ = Type::Null;
  bool bool_ = false;
  bool integer_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<Value> items_;
  std::vector<Member> members_;
  const Value* parent_ = nullptr;
  std::size_t index_ = 0;  // in the parent's items or members
};

/// One key and its value.
struct Member {
  std::string key;
  Value value;
};

inline std::size_t Value::size() const { return type_ == Type::Array ? items_.size() : members_.size(); }

/// A parsed file: the top value, or the lines that say why there is none.
struct Document {
  /// The top value; null when the text is not sound.
  std::unique_ptr<const Value> root;
  /// "<source>:<line>:<col>: <what>" lines (every repeated key; otherwise the first fault).
  std::vector<std::string> errors;

  explicit operator bool() const { return root != nullptr; }
};

/// Parses text; `source` names the file in messages ("assets/scenes/lvl001.json").
Document parse(std::string_view text, const std::string& source);

/// Reads and parses a file; "<source>: cannot read the file" when it cannot be read.
Document readFile(const std::filesystem::path& file, const std::string& source);

/// The one shape of a data error: "<source>: <where>: <what>" ("<source>: <what>"
/// when where is empty, as for the top value).
std::string message(const std::string& source, const std::string& where, const std::string& what);

/// "expected <what>, got <the value as quoted>".
std::string expected(std::string_view what, const Value& got);

/// Typed reads with the number rules. On failure `needed` says what the value
/// should have been ("a whole number from -2147483648 to 2147483647"), for
/// expected(needed, v).
bool readInt(const Value& v, int& out, std::string& needed);
bool readFloat(const Value& v, float& out, std::string& needed);

/// Bad data at a place in a file, for readers that stop at the first fault:
/// thrown by fail, caught where the file name is put in front (message()).
struct DataError {
  std::string where;
  std::string what;
};
[[noreturn]] void fail(const std::string& where, const std::string& what);
[[noreturn]] inline void fail(const Value& at, const std::string& what) { fail(at.path(), what); }
/// Fails at `object` on its first key that is not among `known`: "unknown key
/// "x" (expected "a", "b" or "c")".
void requireKnownKeys(const Value& object, std::initializer_list<std::string_view> known);

}  // namespace vl::json
