#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrefTestSupport.hpp"
#include "platform/prefs/SaveJournal.hpp"

namespace vl {
namespace {

// Writes saves numbered first.. (one value each: "n" = the number) into a
// journal at path, starting at its start; the bytes of each record go to sizes.
void writeSaves(const std::filesystem::path& path, std::uint64_t first, int count, std::vector<size_t>* sizes) {
  std::string reason;
  bool taken = false;
  auto journal = SaveJournal::open(path, reason, taken);
  ASSERT_TRUE(journal) << reason;
  for (int i = 0; i < count; ++i) {
    const PrefValue value = std::int32_t(first + i);
    const PrefValue text = std::string(size_t(i) * 7, 'x');
    std::string written;
    ASSERT_TRUE(journal->append(first + i, i == 1, {{"n", &value}, {"text", &text}}, written, reason)) << reason;
    if (sizes) sizes->push_back(written.size());
  }
}

std::vector<std::uint64_t> numbersIn(const std::filesystem::path& path, std::uint64_t after) {
  std::vector<std::uint64_t> numbers;
  for (const PrefRecord& record : SaveJournal::read(path, after)) {
    EXPECT_EQ(std::get<std::int32_t>(record.values.at(0).value), std::int32_t(record.number));
    numbers.push_back(record.number);
  }
  return numbers;
}

// Reading keeps the saves that follow one another from the start and stops
// at the first that a kill tore, the disk damaged, or that is left over from
// before the journal started over.
TEST(SaveJournal, ReadsTheWholeSavesInOrderAndStopsAtTheFirstBadOne) {
  test::TempDir tmp;
  const auto path = tmp.path() / "prefs.sqlite-saves";
  std::vector<size_t> sizes;
  writeSaves(path, 1, 3, &sizes);
  const std::string whole = test::readFile(path);
  const size_t secondStart = sizes[0];
  const size_t thirdStart = sizes[0] + sizes[1];

  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t after;
    std::vector<std::uint64_t> expected;
  } cases[] = {
      {"whole", whole, 0, {1, 2, 3}},
      {"only those after the database's last", whole, 2, {3}},
      {"the last torn by a kill", whole.substr(0, whole.size() - 3), 0, {1, 2}},
      {"a header torn", whole.substr(0, thirdStart + 10), 0, {1, 2}},
      {"a byte of the second changed",
       whole.substr(0, secondStart + 30) + char(whole[secondStart + 30] ^ 1) + whole.substr(secondStart + 31),
       0,
       {1}},
      {"empty", "", 0, {}},
      {"foreign bytes", std::string(200, '\x5a'), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(path, c.bytes);
    EXPECT_EQ(numbersIn(path, c.after), c.expected);
  }

  // Started over: save 4 lands on save 1's bytes; 2 and 3 after it are old.
  test::writeFile(path, whole);
  writeSaves(path, 4, 1, nullptr);
  EXPECT_EQ(numbersIn(path, 3), (std::vector<std::uint64_t>{4}));
  EXPECT_TRUE(SaveJournal::read(tmp.path() / "missing", 0).empty());

  // The second save cleared the store first; the rest replace or add.
  std::vector<PrefEntry> entries = {{"other", 5}, {"n", 0}};
  test::writeFile(path, whole);
  for (const PrefRecord& record : SaveJournal::read(path, 0)) applyRecord(record, entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "n");
  EXPECT_EQ(std::get<std::int32_t>(entries[0].value), 3);
  EXPECT_EQ(std::get<std::string>(entries[1].value), std::string(14, 'x'));
}

TEST(SaveJournal, OneCopyOfTheGameHoldsItAtATime) {
  test::TempDir tmp;
  const auto path = tmp.path() / "prefs.sqlite-saves";
  std::string reason;
  bool taken = false;
  auto first = SaveJournal::open(path, reason, taken);
  ASSERT_TRUE(first) << reason;
  EXPECT_FALSE(SaveJournal::open(path, reason, taken));
  EXPECT_TRUE(taken);
  first.reset();
  EXPECT_TRUE(SaveJournal::open(path, reason, taken));
}

}  // namespace
}  // namespace vl
