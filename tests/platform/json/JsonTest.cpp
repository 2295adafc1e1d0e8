/*
 * Checks the JSON reader from raw text to typed values. parse() turns text into a Document that
 * tests true when sound and otherwise lists its errors with line and column. The values of a sound
 * document know their own path, which readInt, readFloat, requireKnownKeys and the message helpers
 * build on to say what was needed and where. Tests that look at values therefore first assert that
 * the document is sound, before they use its root.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.hpp"

namespace vl::json {
namespace {

// Arrays inside one another with nothing in the innermost: nested(2) is "[[]]".
std::string nested(int levels) { return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']'); }

TEST(JsonReader, ValuesKeepFileOrderTheirPlaceAndNumbersAsWritten) {
  // The first three bytes are a UTF-8 byte order mark, which the reader must skip.
  Document d = parse(
      "\xEF\xBB\xBF{\"b\": [1, 2.50, -3e2], \"a\": {\"Player/Camera\": null, \"on\": true}, \"s\": \"x\"}", "f.json");
  ASSERT_TRUE(d) << d.errors.front();
  const Value& top = *d.root;
  ASSERT_EQ(top.size(), 3u);
  // "b" stands before "a" in the text, so a reader that sorted its keys would fail here.
  EXPECT_EQ(top.members()[0].key, "b");
  EXPECT_EQ(top.members()[1].key, "a");
  const Value& b = *top.find("b");
  // Whether a number is an integer depends on how it is written, and text() keeps the trailing
  // zero of 2.50.
  EXPECT_TRUE(b[0].isInteger());
  EXPECT_FALSE(b[1].isInteger());
  EXPECT_EQ(b[1].text(), "2.50");
  EXPECT_EQ(b[2].number(), -300.0);
  EXPECT_EQ(b[2].path(), "b[2]");
  // A key that isn't a plain name goes in brackets and quotes, so its slash can't be misread as
  // part of the path.
  EXPECT_EQ(top.find("a")->members()[0].value.path(), "a[\"Player/Camera\"]");
  EXPECT_TRUE(top.find("a")->find("on")->boolean());
  // pathOf also works for a key the object lacks, which lets a message name a missing field.
  EXPECT_EQ(top.find("a")->pathOf("off"), "a.off");
  EXPECT_EQ(top.find("s")->text(), "x");
  EXPECT_EQ(top.find("nope"), nullptr);
  EXPECT_EQ(b.quote(), "[1,2.50,-3e2]");
}

// Syntax errors, an excess of depth and numbers out of range stop at one message, while repeated
// keys are all listed. Columns count from 1: in {"a": 1, "a": 2} the second key's opening quote is
// the tenth character.
TEST(JsonReader, TextThatIsNotSoundGivesThePlaceAndWhatIsWrong) {
  const struct {
    std::string text;
    std::vector<std::string> errors;
  } cases[] = {
      {"{\n  \"a\": 1,\n}", {"f.json:3:1: JSON syntax error: unexpected '}'; expected string literal"}},
      {"", {"f.json:1:1: JSON syntax error: unexpected end of input; expected '[', '{', or a literal"}},
      {"[1] 2", {"f.json:1:5: JSON syntax error: unexpected number literal; expected end of input"}},
      {"[\"\xFF\"]", {"f.json:1:3: JSON syntax error: invalid string: ill-formed UTF-8 byte; last read: '\"\\xFF'"}},
      {R"({"a": 1, "a": 2})",
       {"f.json:1:10: duplicate key \"a\" (each key may appear only once in an object; keep one)"}},
      // Every repeat is listed, each with the place of the object that holds it.
      {R"({"o": {"k": 1, "k": 2, "k": 3}, "l": [{"x": 0, "x": 1}]})",
       {"f.json:1:16: o: duplicate key \"k\" (each key may appear only once in an object; keep one)",
        "f.json:1:24: o: duplicate key \"k\" (each key may appear only once in an object; keep one)",
        "f.json:1:48: l[0]: duplicate key \"x\" (each key may appear only once in an object; keep one)"}},
      {R"({"k\"y": 1, "k\"y": 2})",
       {"f.json:1:13: duplicate key \"k\"y\" (each key may appear only once in an object; keep one)"}},
      {nested(kMaxDepth + 1), {"f.json:1:129: JSON nested deeper than 128 levels of arrays and objects"}},
      {"{\"speed\":\n  1e400}",
       {"f.json:2:3: speed: the number 1e400 is out of range (numbers must lie within ±1.7e308)"}},
      {"[0, -1e400]", {"f.json:1:5: [1]: the number -1e400 is out of range (numbers must lie within ±1.7e308)"}},
  };
  for (const auto& c : cases) {
    Document d = parse(c.text, "f.json");
    EXPECT_FALSE(d) << c.text;
    EXPECT_EQ(d.errors, c.errors) << c.text;
  }
  // Exactly kMaxDepth levels still pass; the table above has the first depth that fails.
  EXPECT_TRUE(parse(nested(kMaxDepth), "f.json"));
  // The first argument is the path to open and the second is the name that messages use. With no
  // text read there is no line or column to give.
  EXPECT_EQ(readFile("/nonexistent/f.json", "assets/f.json").errors,
            std::vector<std::string>{"assets/f.json: cannot read the file"});
}

// An int must be written without fraction or exponent, so 3.0 is refused although its value is
// whole. A whole number that doesn't fit, such as 2147483648, gets the message with the range
// instead. A float takes each of these numbers up to its own limit.
TEST(JsonReader, TypedReadsApplyTheNumberRules) {
  const struct {
    const char* text;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    const char* intNeeded;
    const char* floatNeeded;
  } cases[] = {
      {"3", 3, 3.f, "", ""},
      {"-2147483648", INT_MIN, -2147483648.f, "", ""},
      {"3.0", {}, 3.f, "a whole number", ""},
      {"3.5", {}, 3.5f, "a whole number", ""},
      {"1e20", {}, 1e20f, "a whole number", ""},
      {"2147483648", {}, 2147483648.f, "a whole number from -2147483648 to 2147483647", ""},
      {"123456789012345678901234567890", {}, 1.2345679e29f, "a whole number from -2147483648 to 2147483647", ""},
      {"1e39", {}, {}, "a whole number", "a number within the range of a 32-bit float (±3.4e38)"},
      {"-1e39", {}, {}, "a whole number", "a number within the range of a 32-bit float (±3.4e38)"},
      {"\"3\"", {}, {}, "a whole number", "a number"},
      {"null", {}, {}, "a whole number", "a number"},
  };
  for (const auto& c : cases) {
    // A document around the bare value lets it be read as element 0.
    Document d = parse(std::string("[") + c.text + "]", "f.json");
    ASSERT_TRUE(d) << c.text;
    const Value& v = (*d.root)[0];
    int i = 0;
    float f = 0;
    std::string needed;
    EXPECT_EQ(readInt(v, i, needed), c.asInt.has_value()) << c.text;
    // The output is compared only where the read should succeed; after a refusal its value is left
    // open.
    EXPECT_EQ(c.asInt ? i : 0, c.asInt.value_or(0)) << c.text;
    EXPECT_EQ(needed, c.intNeeded) << c.text;
    // readInt may have left its reason here, which would hide whether readFloat wrote one.
    needed.clear();
    EXPECT_EQ(readFloat(v, f, needed), c.asFloat.has_value()) << c.text;
    EXPECT_FLOAT_EQ(c.asFloat ? f : 0.f, c.asFloat.value_or(0.f)) << c.text;
    EXPECT_EQ(needed, c.floatNeeded) << c.text;
  }
}

TEST(JsonReader, MessagesQuoteValuesShortAndWhole) {
  // The opening quote and 58 letters fill 59 bytes, so the first é would take bytes 60 and 61. It
  // is dropped whole, and the ellipsis stands in place of the rest, closing quote included.
  Document d = parse("[\"" + std::string(58, 'a') + "éé\", {\"k\": \"\\n\"}]", "f.json");
  ASSERT_TRUE(d);
  // Cut at 60 bytes, not inside the two-byte é that would end past them.
  EXPECT_EQ((*d.root)[0].quote(), "\"" + std::string(58, 'a') + "…");
  EXPECT_EQ((*d.root)[1].quote(), "{\"k\":\"\\n\"}");
  EXPECT_EQ(expected("a number", (*d.root)[1]), "expected a number, got {\"k\":\"\\n\"}");
  EXPECT_EQ(message("f.json", "a.b", "is wrong"), "f.json: a.b: is wrong");
  EXPECT_EQ(message("f.json", "", "is wrong"), "f.json: is wrong");
  try {
    requireKnownKeys((*d.root)[1], {"a", "b", "c"});
    // Reached only if requireKnownKeys returns without throwing.
    ADD_FAILURE() << "an unknown key passed";
  } catch (const DataError& e) {
    EXPECT_EQ(e.where, "[1]");
    EXPECT_EQ(e.what, "unknown key \"k\" (expected \"a\", \"b\" or \"c\")");
  }
}

}  // namespace
}  // namespace vl::json
