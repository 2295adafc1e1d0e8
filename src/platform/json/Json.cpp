#include "Json.hpp"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace vl::json {

namespace {

struct TextPosition {
  std::size_t line = 1, column = 1;
};

TextPosition positionOf(std::string_view text, std::size_t offset) {
  TextPosition p;
  offset = std::min(offset, text.size());
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::string at(const std::string& source, std::string_view text, std::size_t offset) {
  TextPosition p = positionOf(text, offset);
  return source + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": ";
}

void escapeInto(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += hex[(c >> 4) & 0xf];
          out += hex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
}

bool isIdentifier(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::string memberPath(const std::string& parent, std::string_view key) {
  if (isIdentifier(key)) return parent.empty() ? std::string(key) : parent + "." + std::string(key);
  std::string out = parent + "[\"";
  escapeInto(out, key);
  return out + "\"]";
}

// A syntax message may quote the bytes the parser stopped at; bytes that are
// not UTF-8 are written as \xNN, so that the message stays text.
std::string printable(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80                   ? 1
                    : (b >= 0xC2 && b <= 0xDF) ? 2
                    : (b >= 0xE0 && b <= 0xEF) ? 3
                    : (b >= 0xF0 && b <= 0xF4) ? 4
                                               : 0;
    bool whole = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (whole) {
      out.append(s, i, n);
      i += n;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The parser pulls characters one at a time through this iterator, so the
// builder always knows how far into the text the parser is.
struct CountingIterator {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  const char** cursor = nullptr;

  reference operator*() const { return *p; }
  CountingIterator& operator++() {
    *cursor = ++p;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& o) const { return p == o.p; }
};

const Member* unknownMember(const Value& object, std::initializer_list<std::string_view> known) {
  for (const Member& m : object.members()) {
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == m.key;
    if (!ok) return &m;
  }
  return nullptr;
}

std::string unknownKeyText(const Member& member, std::initializer_list<std::string_view> known) {
  std::string list;
  std::size_t i = 0;
  for (std::string_view k : known) {
    list += i == 0 ? "" : i + 1 == known.size() ? " or " : ", ";
    list += "\"" + std::string(k) + "\"";
    ++i;
  }
  return "unknown key \"" + member.key + "\" (expected " + list + ")";
}

}  // namespace

// Builds our tree from the parser's events and applies the rules the parser
// does not know: the nesting limit (before the parser recurses into anything)
// and keys given twice (the parser would keep the last without a word).
class Builder {
 public:
  Builder(std::string_view text, const std::string& source) : text_(text), source_(source), cursor_(text.data()) {}

  Document run() {
    CountingIterator first{text_.data(), &cursor_}, last{text_.data() + text_.size(), &cursor_};
    nlohmann::json::sax_parse(first, last, this);
    Document d;
    d.errors = std::move(errors_);
    if (d.errors.empty() && root_) {
      root_->adopt();
      d.root = std::move(root_);
    }
    return d;
  }

  // The parser's event interface.
  bool null() { return add(Type::Null) != nullptr; }
  bool boolean(bool v) {
    add(Type::Bool)->bool_ = v;
    return true;
  }
  bool number_integer(std::int64_t v) { return integer(double(v), std::to_string(v)); }
  bool number_unsigned(std::uint64_t v) { return integer(double(v), std::to_string(v)); }
  bool number_float(double v, const std::string& literal) {
    Value* n = add(Type::Number);
    n->number_ = v;
    n->text_ = literal;
    // A whole number too long for 64 bits arrives here too; it is still written as one.
    n->integer_ = literal.find_first_of(".eE") == std::string::npos;
    return true;
  }
  bool string(std::string& s) {
    add(Type::String)->text_ = std::move(s);
    return true;
  }
  bool binary(std::vector<std::uint8_t>&) { return false; }  // never sent for JSON text
  bool start_object(std::size_t) { return open(Type::Object); }
  bool start_array(std::size_t) { return open(Type::Array); }
  bool end_object() {
    close();
    return true;
  }
  bool end_array() {
    close();
    return true;
  }
  bool key(std::string& k) {
    Open& o = open_.back();
    if (repeated(o, k)) {
      const std::string where = o.value->path();
      errors_.push_back(at(source_, text_, keyStart()) + (where.empty() ? "" : where + ": ") + "duplicate key \"" + k +
                        "\" (each key may appear only once in an object; keep one)");
    }
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
    if (e.id == 406) {
      // A number beyond a double ("1e400").
      const std::string where = pendingPath();
      errors_.push_back(at(source_, text_, numberStart()) + (where.empty() ? "" : where + ": ") + "the number " +
                        token + " is out of range (numbers must lie within ±1.7e308)");
      return false;
    }
    errors_.push_back(syntaxMessage(byte, e.what()));
    return false;
  }

 private:
  struct Open {
    Value* value;
    std::unique_ptr<std::unordered_set<std::string>> keys;  // only for objects with many keys
  };

  // Whether the object already has key k. Most objects hold a handful of
  // keys, which a look along the members finds quickest; long ones get a set.
  static bool repeated(Open& o, const std::string& k) {
    constexpr std::size_t kFew = 16;
    const std::vector<Member>& members = o.value->members_;
    if (!o.keys && members.size() < kFew) {
      for (const Member& m : members)
        if (m.key == k) return true;
      return false;
    }
    if (!o.keys) {
      o.keys = std::make_unique<std::unordered_set<std::string>>();
      for (const Member& m : members) o.keys->insert(m.key);
    }
    return !o.keys->insert(k).second;
  }

  std::size_t consumed() const { return std::size_t(cursor_ - text_.data()); }

  // The path the next value gets.
  std::string pendingPath() const {
    if (open_.empty()) return {};
    const Value& parent = *open_.back().value;
    if (parent.type_ == Type::Array) return parent.path() + "[" + std::to_string(parent.items_.size()) + "]";
    return memberPath(parent.path(), key_);
  }

  Value* add(Type type) {
    Value* v;
    if (open_.empty()) {
      root_ = std::make_unique<Value>();
      v = root_.get();
    } else if (Value& parent = *open_.back().value; parent.type_ == Type::Array) {
      v = &parent.items_.emplace_back();
      v->parent_ = &parent;
      v->index_ = parent.items_.size() - 1;
    } else {
      v = &parent.members_.emplace_back(Member{std::move(key_), {}}).value;
      v->parent_ = &parent;
      v->index_ = parent.members_.size() - 1;
    }
    v->type_ = type;
    return v;
  }

  bool integer(double v, std::string literal) {
    Value* n = add(Type::Number);
    n->number_ = v;
    n->integer_ = true;
    n->text_ = std::move(literal);
    return true;
  }

  bool open(Type type) {
    if (int(open_.size()) >= kMaxDepth) {
      errors_.push_back(at(source_, text_, consumed() - 1) + "JSON nested deeper than " + std::to_string(kMaxDepth) +
                        " levels of arrays and objects");
      return false;
    }
    // A parent's item list does not grow while its child is open, so the pointer holds.
    open_.push_back({add(type), {}});
    return true;
  }

  void close() { open_.pop_back(); }

  // The parser has just read a key's closing quote; find its opening one.
  std::size_t keyStart() const {
    std::size_t i = consumed();
    if (i < 2) return 0;
    for (i -= 2; i > 0; --i) {
      if (text_[i] != '"') continue;
      std::size_t slashes = 0;
      while (slashes < i && text_[i - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return i;
    }
    return 0;
  }

  // The parser has read a number and perhaps the character after it.
  std::size_t numberStart() const {
    std::size_t i = std::min(consumed(), text_.size());
    if (i > 0 && !isNumberChar(text_[i - 1])) --i;
    while (i > 0 && isNumberChar(text_[i - 1])) --i;
    return i;
  }

  // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax
  // error while parsing object - unexpected '}'; expected string literal":
  // whoever fixes the file needs the place and the part after the dash.
  std::string syntaxMessage(std::size_t byte, const std::string& what) const {
    std::size_t line = 0, column = 0;
    std::string detail = what;
    if (auto p = what.find("at line ");
        p != std::string::npos && std::sscanf(what.c_str() + p, "at line %zu, column %zu", &line, &column) == 2) {
      if (auto colon = what.find(": ", p); colon != std::string::npos) detail = what.substr(colon + 2);
    } else {
      TextPosition pos = positionOf(text_, byte > 0 ? byte - 1 : 0);
      line = pos.line;
      column = pos.column;
      if (auto b = what.find("] "); b != std::string::npos) detail = what.substr(b + 2);
    }
    if (auto dash = detail.find(" - "); detail.rfind("syntax error", 0) == 0 && dash != std::string::npos)
      detail = detail.substr(dash + 3);
    return source_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
           ": JSON syntax error: " + printable(detail);
  }

  std::string_view text_;
  const std::string& source_;
  const char* cursor_;
  std::unique_ptr<Value> root_;
  std::vector<Open> open_;
  std::string key_;
  std::vector<std::string> errors_;
};

const Value* Value::find(std::string_view key) const {
  for (const Member& m : members_)
    if (m.key == key) return &m.value;
  return nullptr;
}

std::string Value::path() const {
  if (!parent_) return {};
  if (parent_->type_ == Type::Array) return parent_->path() + "[" + std::to_string(index_) + "]";
  return memberPath(parent_->path(), parent_->members_[index_].key);
}

std::string Value::pathOf(std::string_view key) const { return memberPath(path(), key); }

// Values moved while their parent's list grew; once the tree stands, each
// child learns where its parent finally is.
void Value::adopt() {
  for (Value& item : items_) {
    item.parent_ = this;
    item.adopt();
  }
  for (Member& m : members_) {
    m.value.parent_ = this;
    m.value.adopt();
  }
}

void Value::dump(std::string& out, std::size_t budget) const {
  if (out.size() > budget) return;
  switch (type_) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += bool_ ? "true" : "false"; break;
    case Type::Number: out += text_; break;
    case Type::String:
      out += '"';
      escapeInto(out, text_);
      out += '"';
      break;
    case Type::Array:
      out += '[';
      for (std::size_t i = 0; i < items_.size() && out.size() <= budget; ++i) {
        if (i) out += ',';
        items_[i].dump(out, budget);
      }
      out += ']';
      break;
    case Type::Object:
      out += '{';
      for (std::size_t i = 0; i < members_.size() && out.size() <= budget; ++i) {
        if (i) out += ',';
        out += '"';
        escapeInto(out, members_[i].key);
        out += "\":";
        members_[i].value.dump(out, budget);
      }
      out += '}';
      break;
  }
}

std::string Value::quote() const {
  constexpr std::size_t kMax = 60;
  std::string s;
  dump(s, kMax);
  if (s.size() > kMax) {
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
    s = s.substr(0, cut) + "…";
  }
  return s;
}

Document parse(std::string_view text, const std::string& source) { return Builder(text, source).run(); }

Document readFile(const std::filesystem::path& file, const std::string& source) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  // In blocks: a character at a time cost more than the parse of a small file.
  char block[16384];
  while (in && (in.read(block, sizeof block) || in.gcount() > 0)) text.append(block, std::size_t(in.gcount()));
  if (!in.is_open() || in.bad()) {
    Document d;
    d.errors.push_back(source + ": cannot read the file");
    return d;
  }
  return parse(text, source);
}

std::string message(const std::string& source, const std::string& where, const std::string& what) {
  return where.empty() ? source + ": " + what : source + ": " + where + ": " + what;
}

std::string expected(std::string_view what, const Value& got) {
  return "expected " + std::string(what) + ", got " + got.quote();
}

bool readInt(const Value& v, int& out, std::string& needed) {
  if (!v.isInteger()) {
    needed = "a whole number";
    return false;
  }
  if (v.number() < double(INT_MIN) || v.number() > double(INT_MAX)) {
    needed = "a whole number from -2147483648 to 2147483647";
    return false;
  }
  out = int(v.number());
  return true;
}

bool readFloat(const Value& v, float& out, std::string& needed) {
  if (!v.isNumber()) {
    needed = "a number";
    return false;
  }
  if (v.number() < -double(FLT_MAX) || v.number() > double(FLT_MAX)) {
    needed = "a number within the range of a 32-bit float (±3.4e38)";
    return false;
  }
  out = float(v.number());
  return true;
}

void fail(const std::string& where, const std::string& what) { throw DataError{where, what}; }

void requireKnownKeys(const Value& object, std::initializer_list<std::string_view> known) {
  if (const Member* m = unknownMember(object, known)) fail(object, unknownKeyText(*m, known));
}

}  // namespace vl::json
