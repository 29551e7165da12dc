// The field splitter: fields, vacancy marks, mode flags, and that nothing is
// written outside the table or into the caller's line.
#include <gtest/gtest.h>
#include <vtseq/SplitV1.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace vtseq::test {
namespace {

using SplitV1::kVacant;
using SplitV1::Structure;

// A field that fills the whole text array has no NUL after it, so the length is bounded by the
// array's size instead of being left to the string constructor, which would read on into the next
// record.
std::string Text(const SplitV1::FieldRec& r) { return std::string(r.text, ::strnlen(r.text, sizeof r.text)); }

// The texts of the records before the first vacant one.
std::vector<std::string> Fields(const Structure& table) {
  // Stopping at the first vacancy mark matters because a vacant record may still hold text from an
  // earlier split, which must not be counted as a field.
  std::vector<std::string> fields;
  for (const auto& r : table) {
    if (r.number == kVacant) break;
    fields.push_back(Text(r));
  }
  return fields;
}

// A table with no vacant record gives table.size(), so a full table compares equal to 21 in the
// tests below.
std::size_t FirstVacant(const Structure& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].number == kVacant) return i;
  return table.size();
}

// One bit for each mode, so that a table row can name several modes at once with |.
enum Flag : unsigned { kTrim = 1, kLtrim = 2, kRtrim = 4, kNoDup = 8, kAllTrim = 16 };

// Assigns all five modes on each call: a bit that is absent switches its mode off, so nothing
// carries over from the row before, and SetFlags(0) clears everything.
void SetFlags(unsigned flags) {
  SplitV1::trimMode = flags & kTrim;
  SplitV1::ltrim = flags & kLtrim;
  SplitV1::rtrim = flags & kRtrim;
  SplitV1::noDupMode = flags & kNoDup;
  SplitV1::allTrimMode = flags & kAllTrim;
}

// The quotes make empty fields visible and countable: {"24", ""} becomes "'24' '' ", which differs
// from the "'24' " of a single field.
std::string Joined(const std::vector<std::string>& fields) {
  std::string s;
  for (const auto& f : fields) s += "'" + f + "' ";
  return s;
}

class Split : public ::testing::Test {
 protected:
  // The modes are variables of SplitV1 and not of the fixture, so they would outlive a test and
  // change the next one if both ran in one process.
  void TearDown() override { SetFlags(0); }
  // The braces zero every number and text; NeverInitialisedTable depends on that.
  Structure table_{};
};

// Each test runs in a process of its own, so this sees the start-up values.
TEST(SplitFlags, AllFalseAtStartUp) {
  EXPECT_FALSE(SplitV1::trimMode);
  EXPECT_FALSE(SplitV1::ltrim);
  EXPECT_FALSE(SplitV1::rtrim);
  EXPECT_FALSE(SplitV1::noDupMode);
  EXPECT_FALSE(SplitV1::allTrimMode);
}

// Worked example: ";;24;;;1;;" with kLtrim | kNoDup loses its leading separators and has its runs
// collapsed, leaving "24;1;". The separator kept at the end still opens a last, empty field, hence
// "24", "1", "".
TEST_F(Split, LinesAndFlags) {
  struct Row {
    const char* line;
    unsigned flags;
    std::vector<std::string> fields;
  } const rows[] = {
      {"24;1", 0, {"24", "1"}},
      {";24;1", 0, {"", "24", "1"}},
      {"24;1;", 0, {"24", "1", ""}},
      {"24;;1", 0, {"24", "", "1"}},
      {";24;;1;", kAllTrim, {"24", "1"}},
      {";24;;1;", kNoDup, {"", "24", "1", ""}},
      {";24;;1;", kTrim, {"24", "", "1"}},
      {";24;;1;", kLtrim, {"24", "", "1", ""}},
      {";24;;1;", kRtrim, {"", "24", "", "1"}},
      {";", 0, {"", ""}},
      {"abc", 0, {"abc"}},
      // Several flags at once: only which ends are trimmed and whether runs
      // collapse counts.
      {";;24;;;1;;", kLtrim | kRtrim, {"24", "", "", "1"}},
      {";;24;;;1;;", kLtrim | kNoDup, {"24", "1", ""}},
      {";;24;;;1;;", kRtrim | kNoDup, {"", "24", "1"}},
      {";;24;;;1;;", kTrim | kNoDup, {"24", "1"}},
      {";;24;;;1;;", kTrim | kLtrim | kRtrim | kNoDup | kAllTrim, {"24", "1"}},
      // Only the separator is special.
      {" 24 ; 1\t", kAllTrim, {" 24 ", " 1\t"}},
      {"a,b;c", 0, {"a,b", "c"}},
  };
  for (const Row& row : rows) {
    SetFlags(row.flags);
    // All rows share one table, and a split does not give a vacant record its number back. Without
    // this call, a row with more fields than the one before it would seem to end too early.
    SplitV1::InitStructure(table_);
    SplitV1::SplitStr(std::string_view(row.line), ';', table_);
    EXPECT_EQ(Joined(Fields(table_)), Joined(row.fields)) << row.line << " flags " << row.flags;
    // The records holding fields keep the numbers InitStructure gave them;
    // every later record is vacant.
    ASSERT_EQ(FirstVacant(table_), row.fields.size()) << row.line;
    // The ASSERT above ends the test on a wrong count, so these loops run only when the boundary
    // between used and vacant records is where the row expects it.
    for (std::size_t i = 0; i < row.fields.size(); ++i) EXPECT_EQ(table_[i].number, i) << row.line;
    for (std::size_t i = row.fields.size(); i < table_.size(); ++i) EXPECT_EQ(table_[i].number, kVacant) << row.line;
  }
}

// No character is scanned: record 0 stays exactly as it was.
TEST_F(Split, EmptyTextChangesNoRecordButMarksTheRestVacant) {
  struct Row {
    const char* line;
    unsigned flags;
  } const rows[] = {{"", 0}, {";;;", kAllTrim}, {";;;", kTrim}, {";", kLtrim}};
  for (const Row& row : rows) {
    SetFlags(row.flags);
    SplitV1::InitStructure(table_);
    // Planted after InitStructure and before the split, so the checks below show what the split
    // alone does to the record.
    std::strcpy(table_[0].text, "old");
    SplitV1::SplitStr(std::string_view(row.line), ';', table_);
    EXPECT_EQ(table_[0].number, 0u) << row.line;
    EXPECT_EQ(Text(table_[0]), "old") << row.line;
    // Record 0 keeps its number though no field was found, so by the marks alone an empty text
    // looks like a single field. Compare ";" without flags in LinesAndFlags, which gives two empty
    // fields.
    EXPECT_EQ(FirstVacant(table_), 1u) << row.line;
    for (std::size_t i = 1; i < table_.size(); ++i) EXPECT_EQ(table_[i].number, kVacant) << row.line;
  }
}

// Exactly as many fields as records, "0" to "20": the last record must be filled too, and no
// vacancy mark is left to end the table.
TEST_F(Split, TwentyOneFieldsFillTheTable) {
  std::string line = "0";
  for (int i = 1; i <= 20; ++i) line.append(";").append(std::to_string(i));
  SplitV1::InitStructure(table_);
  SplitV1::SplitStr(line, ';', table_);
  for (std::uint32_t i = 0; i < 21; ++i) {
    EXPECT_EQ(table_[i].number, i);
    EXPECT_EQ(Text(table_[i]), std::to_string(i));
  }
}

// The table between two guard areas: nothing around it changes, whatever
// the line; fields past the 21st are dropped.
TEST_F(Split, NothingIsWrittenOutsideTheTable) {
  struct Guarded {
    char before[512];
    Structure table;
    char after[512];
  };
  const std::string longField(300, 'x');
  std::string numbered = "0";
  for (int i = 1; i < 40; ++i) numbered.append(";").append(std::to_string(i));
  // One short field and 29 of 300 characters: both too many fields and fields too long for their
  // record, so either kind of overrun would reach the guard areas.
  std::string longFields = "a";
  for (int i = 1; i < 30; ++i) longFields.append(";").append(longField);
  struct Row {
    std::string line;
    std::size_t fields;  // records that keep their own number
  } const rows[] = {
      {"", 1},          {"24;1", 2},
      {numbered, 21},   {std::string(1000, ';'), 21},
      {longFields, 21}, {numbered + ";" + longField, 21},
  };
  for (const Row& row : rows) {
    const std::string name = row.line.substr(0, 20);
    Guarded g;
    // The pattern covers the table as well, so here InitStructure and the split start from
    // non-zero bytes, unlike the zeroed table_ of the fixture.
    std::memset(&g, 0x5a, sizeof g);
    SplitV1::InitStructure(g.table);
    SplitV1::SplitStr(row.line, ';', g.table);
    EXPECT_EQ(std::string(g.before, sizeof g.before), std::string(sizeof g.before, 0x5a)) << name;
    EXPECT_EQ(std::string(g.after, sizeof g.after), std::string(sizeof g.after, 0x5a)) << name;
    EXPECT_EQ(FirstVacant(g.table), row.fields) << name;
  }
  SplitV1::InitStructure(table_);
  SplitV1::SplitStr(numbered, ';', table_);
  // The last record holds only its own field, "20", and not the rest of the line, "20;21;...;39".
  EXPECT_EQ(Text(table_[0]), "0");
  EXPECT_EQ(Text(table_[20]), "20");
}

TEST_F(Split, LongFieldIsCutTo256CharactersWithoutTerminator) {
  const std::string line = std::string(300, 'a') + ";b;" + std::string(256, 'c');
  SplitV1::InitStructure(table_);
  SplitV1::SplitStr(line, ';', table_);
  // Read with an explicit length, since no NUL ends these 256 characters. The 44 left over are
  // dropped and do not spill into a field of their own: record 1 is "b".
  EXPECT_EQ(std::string(table_[0].text, 256), std::string(256, 'a'));
  EXPECT_EQ(table_[1].number, 1u) << "the cut field ran into the next record";
  EXPECT_EQ(Text(table_[1]), "b");
  // The exact limit: 256 characters fit without loss.
  EXPECT_EQ(std::string(table_[2].text, 256), std::string(256, 'c'));
  EXPECT_EQ(FirstVacant(table_), 3u);
}

TEST_F(Split, CallersLineIsUnchanged) {
  char line[16];
  // Seven characters, a NUL, "garbage" and the literal's own NUL make exactly 16 bytes. The split
  // must stop at the first NUL, and the comparison below covers the bytes after it too.
  std::memcpy(line, ";24;;1;\0garbage", sizeof line);
  char before[sizeof line];
  std::memcpy(before, line, sizeof line);
  // Trimming and collapsing are switched on because they shorten the text, which must not happen
  // in the caller's array.
  SetFlags(kAllTrim | kNoDup | kTrim);
  SplitV1::InitStructure(table_);
  SplitV1::SplitStr(line, ';', table_);
  EXPECT_EQ(std::string(line, sizeof line), std::string(before, sizeof before));
  EXPECT_EQ(Joined(Fields(table_)), Joined({"24", "1"}));
}

// A line that fills its array has no NUL; its text is the whole array.
TEST_F(Split, FullLineWithoutTerminator) {
  const char line[5] = {'2', '4', ';', '1', '7'};
  SplitV1::InitStructure(table_);
  SplitV1::SplitStr(line, ';', table_);
  EXPECT_EQ(Joined(Fields(table_)), Joined({"24", "17"}));
}

// Both used records still have the number 0 from the zeroed table: a split writes text into the
// records it fills and the vacancy mark into the rest, but leaves the numbers of filled records to
// InitStructure.
TEST_F(Split, NeverInitialisedTable) {
  SplitV1::SplitStr(std::string_view("24;1"), ';', table_);
  EXPECT_EQ(table_[0].number, 0u);
  EXPECT_EQ(table_[1].number, 0u);
  EXPECT_EQ(Text(table_[0]), "24");
  EXPECT_EQ(Text(table_[1]), "1");
  for (std::size_t i = 2; i < table_.size(); ++i) EXPECT_EQ(table_[i].number, kVacant);
}

// Without a fresh InitStructure a split renumbers nothing and clears nothing.
TEST_F(Split, SecondSplitWithoutInitStructure) {
  SplitV1::InitStructure(table_);
  SplitV1::SplitStr(std::string_view("a;bb;c;d"), ';', table_);
  // Two fields after four: records 2 and 3 become vacant, with "c" and "d" still in them.
  SplitV1::SplitStr(std::string_view("x;y"), ';', table_);
  EXPECT_EQ(Joined(Fields(table_)), Joined({"x", "y"}));
  EXPECT_EQ(Text(table_[2]), "c") << "a vacant record keeps its text";
  EXPECT_EQ(Text(table_[3]), "d");
  // The third field lands in record 2, which the split before marked vacant. Fields would
  // therefore stop after "q", although "r" was stored.
  SplitV1::SplitStr(std::string_view("p;q;r"), ';', table_);
  EXPECT_EQ(table_[2].number, kVacant) << "a filled record keeps the vacancy mark";
  EXPECT_EQ(Text(table_[2]), "r");
  EXPECT_EQ(table_[1].number, 1u);
  // An empty field replaces the old text.
  SplitV1::SplitStr(std::string_view(";z;"), ';', table_);
  EXPECT_EQ(Text(table_[0]), "");
  EXPECT_EQ(Text(table_[1]), "z");
  EXPECT_EQ(Text(table_[2]), "");
}

// The three functions share one signature and edit the text in place, so one table can drive them
// all. Only the separator counts: removeDuplicate turns "a;;;b;;" into "a;b;", keeping one of each
// run even at the end, but leaves the double letters and blanks of "aa;;  " alone.
TEST(SplitTrim, TrimmingAndCollapsing) {
  using Op = void (*)(std::span<char>, char) noexcept;
  struct Row {
    const char* name;
    Op op;
    const char* in;
    const char* out;
  } const rows[] = {
      {"Ltrim", SplitV1::Ltrim, "", ""},
      {"Ltrim", SplitV1::Ltrim, ";;a;", "a;"},
      {"Ltrim", SplitV1::Ltrim, ";;;", ""},
      {"Ltrim", SplitV1::Ltrim, " ;a", " ;a"},
      {"Rtrim", SplitV1::Rtrim, ";;;", ""},
      {"Rtrim", SplitV1::Rtrim, ";a;;", ";a"},
      {"Rtrim", SplitV1::Rtrim, "", ""},
      {"Rtrim", SplitV1::Rtrim, "a; ", "a; "},
      {"removeDuplicate", SplitV1::removeDuplicate, "a;;;b;;", "a;b;"},
      {"removeDuplicate", SplitV1::removeDuplicate, ";;", ";"},
      {"removeDuplicate", SplitV1::removeDuplicate, "", ""},
      {"removeDuplicate", SplitV1::removeDuplicate, ";a;b;", ";a;b;"},
      {"removeDuplicate", SplitV1::removeDuplicate, "aa;;  ", "aa;  "},
  };
  for (const Row& row : rows) {
    char s[32];
    // The span passed below is the whole array, so the text's end is known only from its NUL. The
    // filler behind it would show up in the result if a function took in characters past that
    // point.
    std::memset(s, 'Z', sizeof s);
    std::strcpy(s, row.in);
    row.op(std::span<char>(s), ';');
    EXPECT_EQ(std::string(s), row.out) << row.name << " '" << row.in << "'";
  }
}

// Full arrays (no NUL): the result is terminated once it is shorter.
TEST(SplitTrim, FullArrays) {
  // Collapsing leaves three characters in four places, so there is now room for a NUL, and strnlen
  // finds it at index 3.
  char a[4] = {'a', ';', ';', 'b'};
  SplitV1::removeDuplicate(a, ';');
  EXPECT_EQ(std::string(a, ::strnlen(a, sizeof a)), "a;b");
  char b[3] = {';', ';', ';'};
  SplitV1::Ltrim(b, ';');
  // Nothing but separators: the result is empty, so the NUL must stand in the very first place.
  EXPECT_EQ(::strnlen(b, sizeof b), 0u);
  char c[3] = {'x', ';', ';'};
  SplitV1::Rtrim(c, ';');
  EXPECT_EQ(std::string(c, ::strnlen(c, sizeof c)), "x");
}

}  // namespace
}  // namespace vtseq::test
