#pragma once
// One line of a comma-separated text table at a time. The record being cut is
// a text the caller owns; every successful read shortens it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CCsvRecord {
 public:
  explicit CCsvRecord(char separator = ',', char quote = '"');

  char Separator() const { return separator_; }
  char Quote() const { return quote_; }

  // 1 with the field in out and the record shortened; 0 on error (the record
  // is left as it was at the failure).
  int NextString(std::string& record, std::string& out);
  // out is -1 / -1.0 when nothing was read.
  int NextLong(std::string& record, int& out);
  int NextDouble(std::string& record, double& out);

  // Appends text as a quoted field followed by the separator.
  void AppendField(std::string& line, std::string_view text) const;
  // Turns the line into a finished record (ending with a line feed).
  void EndRecord(std::string& line) const;

  // By default every failed read shows its message at once. Readers of whole
  // files collect the failures instead and report them once per file.
  void SetCollectFailures(bool collect) { collect_ = collect; }
  bool CollectsFailures() const { return collect_; }
  // The messages collected since the last call, oldest first.
  std::vector<std::string> TakeFailures();

 private:
  void Fail(const std::string& message);
  // Position just after the next separator, line feed or carriage return
  // at or after from; npos when there is none.
  size_t AfterFieldEnd(const std::string& record, size_t from) const;
  // Reads a number field with parse and drops it from record; out is -1 when
  // the record is empty.
  template <class T, class Parse>
  int NextNumber(std::string& record, T& out, Parse parse);

  char separator_;
  char quote_;
  bool collect_ = false;
  std::vector<std::string> failures_;
};

// Gathers the failures of the lines of one file and shows them in a single
// message naming the file.
class CsvFileFailures {
 public:
  explicit CsvFileFailures(std::string fileName) : fileName_(std::move(fileName)) {}

  // Takes what parser collected while cutting line lineNumber (counted from 1).
  void TakeFrom(CCsvRecord& parser, int lineNumber);
  bool Empty() const { return lines_.empty(); }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The text of the one message; empty when nothing failed.
  std::string MessageText() const;
  // Shows the message when something failed; returns whether it did.
  bool ReportOnce() const;

 private:
  std::string fileName_;
  std::vector<std::string> lines_;  // "line 3: Record empty"
};

enum class CsvFileResult { Read, Missing, Unreadable };
// When a file that cannot be opened shows the file error message.
enum class OpenFailureReport { Never, WhenUnreadable, Always };

// Reads a table file line by line: perLine gets each line (stored text with
// a line feed appended) and a parser that collects its failures, which are
// then reported once for the whole file.
CsvFileResult ReadCsvFile(const std::string& path, OpenFailureReport report,
                          const std::function<void(std::string& record, CCsvRecord& parser)>& perLine);
