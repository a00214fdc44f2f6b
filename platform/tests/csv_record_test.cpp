/*
 * Checks the CSV field parser, which consumes its input: a successful read takes one field and its
 * end off the front of the record and leaves the rest for the next call. Failures come out as a
 * message at once or, with collecting switched on, are gathered with their line numbers by
 * CsvFileFailures for a single report. The RecordingUserInteraction is not handed to the parser;
 * it catches messages by being alive, so it must be constructed before the reads it watches.
 */
#include <gtest/gtest.h>

#include "platform/csv_record.h"
#include "platform/testing/recording_user_interaction.h"

using platform::testing::RecordingUserInteraction;

namespace {

enum class Read { String, Long, Double };

// One read and what it must leave behind. The steps of a case share one record, so `rest` is also
// the input of the next step.
struct Step {
  Read read;
  int result;
  std::string text;   // for String
  double number;      // for Long and Double
  std::string rest;   // record after the read
  std::string message;  // shown message, empty for none
};

struct Case {
  const char* name;
  std::string record;
  // 0 turns quoting off; text then runs to the field end, and a last field without one is still
  // read.
  char quote;
  std::vector<Step> steps;
};

}  // namespace

TEST(CsvRecord, ReadsFieldsAndReportsEachFailure) {
  // A failed read leaves the record as it was, though a number may already be set: "12" without an
  // end fails with 12. On an empty record text fails without a message, while numbers give -1 and
  // "Record empty". A field ends at the separator, \r or \n, and that one character goes with it.
  // In "a"zz;7\r\n the separator is a comma, so zz;7 is dropped up to the \r and \n remains.
  const std::vector<Case> cases = {
      {"quoted text then number", "\"abc\",12.5\n", '"',
       {{Read::String, 1, "abc", 0, "12.5\n", ""}, {Read::Double, 1, "", 12.5, "", ""}}},
      {"unquoted text is skipped", "abc,1\n", '"', {{Read::String, 1, "", 0, "1\n", ""}}},
      {"quote never closed", "\"abc", '"',
       {{Read::String, 0, "", 0, "\"abc", "Alphanumeric field without delimiter"}}},
      {"number without field end", "12", '"',
       {{Read::Long, 0, "", 12, "12", "Record without field separator"}}},
      {"empty record", "", '"',
       {{Read::String, 0, "", 0, "", ""},
        {Read::Long, 0, "", -1, "", "Record empty"},
        {Read::Double, 0, "", -1.0, "", "Record empty"}}},
      {"unquoted text without field end", "abc", '"',
       {{Read::String, 0, "", 0, "abc", "Record without field separator"}}},
      {"closing quote is the last character", "\"x\"", '"', {{Read::String, 1, "x", 0, "", ""}}},
      {"quoted field keeps its separators", "\"a,b\",7\r\n", '"', {{Read::String, 1, "a,b", 0, "7\r\n", ""}}},
      {"text after the closing quote is dropped", "\"a\"zz;7\r\n", '"', {{Read::String, 1, "a", 0, "\n", ""}}},
      {"quoting off", "abc,def\n", 0,
       {{Read::String, 1, "abc", 0, "def\n", ""}, {Read::String, 1, "def", 0, "", ""},
        {Read::String, 0, "", 0, "", ""}}},
      {"quoting off, last field without end", "xyz", 0, {{Read::String, 1, "xyz", 0, "", ""}}},
      {"long then carriage return", "-42\r7,\n", '"',
       {{Read::Long, 1, "", -42, "7,\n", ""}, {Read::Long, 1, "", 7, "\n", ""}}},
      {"number field holding text reads 0", "abc,\n", '"', {{Read::Double, 1, "", 0.0, "\n", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCsvRecord parser(',', c.quote);
    std::string record = c.record;
    for (const auto& step : c.steps) {
      // New for each step, so that messages of earlier steps do not count.
      RecordingUserInteraction ui;
      // This and the start values below are ones that no case expects, so a value the parser
      // leaves unset fails its comparison.
      int result = -99;
      if (step.read == Read::String) {
        std::string out = "stale";
        result = parser.NextString(record, out);
        EXPECT_EQ(out, step.text);
      } else if (step.read == Read::Long) {
        int out = 1234;
        result = parser.NextLong(record, out);
        EXPECT_EQ(out, static_cast<int>(step.number));
      } else {
        double out = 1234.0;
        result = parser.NextDouble(record, out);
        EXPECT_DOUBLE_EQ(out, step.number);
      }
      EXPECT_EQ(result, step.result);
      EXPECT_EQ(record, step.rest);
      if (step.message.empty()) {
        EXPECT_TRUE(ui.messages.empty());
      } else {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, step.message);
        EXPECT_EQ(ui.messages[0].buttons, platform::Buttons::Ok);
      }
    }
  }
}

TEST(CsvRecord, SemicolonSeparator) {
  CCsvRecord parser(';', '"');
  std::string record = "\"a\";3;2.5\n";
  std::string s;
  int n = 0;
  double d = 0;
  EXPECT_EQ(parser.NextString(record, s), 1);
  EXPECT_EQ(parser.NextLong(record, n), 1);
  EXPECT_EQ(parser.NextDouble(record, d), 1);
  EXPECT_EQ(s, "a");
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(d, 2.5);
  // The line feed that ends the last field is taken with it, so nothing is left.
  EXPECT_TRUE(record.empty());
}

TEST(CsvRecord, WritesRecordsThatReadBack) {
  CCsvRecord parser;
  std::string line;
  // A double quote inside the text would close the field early on reading, so it is stored as an
  // apostrophe and comes back as one.
  parser.AppendField(line, "a\"b");
  EXPECT_EQ(line, "\"a'b\",");
  // Turns the trailing separator into the line end; a record without one, like "12" below, just
  // gets the line end added.
  parser.EndRecord(line);
  EXPECT_EQ(line, "\"a'b\"\n");

  std::string other = "12";
  parser.EndRecord(other);
  EXPECT_EQ(other, "12\n");

  line.clear();
  parser.AppendField(line, "Inches");
  parser.AppendField(line, "in");
  // A number goes in without quotes, together with the separator that EndRecord then replaces.
  line += "25.4,";
  parser.EndRecord(line);
  std::string name, abbreviation;
  double x = 0;
  EXPECT_EQ(parser.NextString(line, name), 1);
  EXPECT_EQ(parser.NextString(line, abbreviation), 1);
  EXPECT_EQ(parser.NextDouble(line, x), 1);
  EXPECT_EQ(name, "Inches");
  EXPECT_EQ(abbreviation, "in");
  EXPECT_DOUBLE_EQ(x, 25.4);
}

TEST(CsvRecord, CollectingParserShowsNothingAndTheFileReportsOnce) {
  RecordingUserInteraction ui;
  CCsvRecord parser;
  parser.SetCollectFailures(true);
  CsvFileFailures failures("/data/table.csv");
  const char* lines[] = {"\"ok\",1\n", "\"broken\n", "\"x\",\n"};
  int lineNumber = 0;
  for (const char* l : lines) {
    ++lineNumber;
    std::string record = l;
    std::string s;
    double d = 0;
    parser.NextString(record, s);
    parser.NextDouble(record, d);
    parser.NextDouble(record, d);
    // Has to follow the reads of each line, as the failures collected so far get the line number
    // passed here.
    failures.TakeFrom(parser, lineNumber);
  }
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(failures.Lines().size(), 4u);
  EXPECT_EQ(failures.Lines()[0], "line 1: Record empty");
  EXPECT_EQ(failures.Lines()[1], "line 2: Alphanumeric field without delimiter");
  EXPECT_TRUE(failures.ReportOnce());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("/data/table.csv"), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find("line 3: Record empty"), std::string::npos);

  CsvFileFailures clean("/data/clean.csv");
  // Without failures nothing is shown and the answer is false, so the message count stays at 1.
  EXPECT_FALSE(clean.ReportOnce());
  EXPECT_EQ(ui.messages.size(), 1u);
}
