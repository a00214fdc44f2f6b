/*
 * Cuts records field by field from the front of a text the caller owns, builds such records, and
 * reads whole table files line by line. The field readers find the end of a field through
 * AfterFieldEnd and erase what they used, so fields have to be asked for in column order. A failed
 * read ends in Fail, which either shows the message at once or stores it in the parser.
 * ReadCsvFile switches storing on, moves the stored messages into a CsvFileFailures after each
 * line, and shows them together at the end.
 */
#include "platform/csv_record.h"

#include <fstream>

#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace {
// A damaged file can fail on every line; the message lists the first ones.
constexpr size_t kMaxListedLines = 12;
}  // namespace

CCsvRecord::CCsvRecord(char separator, char quote) : separator_(separator), quote_(quote) {}

std::vector<std::string> CCsvRecord::TakeFailures() {
  // The swap leaves the parser's list empty, so a message is handed out once and gets the number
  // of the line it came from.
  std::vector<std::string> out;
  out.swap(failures_);
  return out;
}

void CCsvRecord::Fail(const std::string& message) {
  if (collect_) {
    failures_.emplace_back(message);
    return;
  }
  platform::MessageRequest request;
  request.kind = platform::MessageKind::Information;
  request.text = message;
  request.buttons = platform::Buttons::Ok;
  platform::UI().ShowMessage(request);
}

// Quotes mean nothing here: a quoted field has to be searched from behind its closing quote, or a
// separator inside the text would end it.
size_t CCsvRecord::AfterFieldEnd(const std::string& record, size_t from) const {
  for (size_t i = from; i < record.size(); ++i) {
    const char c = record[i];
    if (c == separator_ || c == '\n' || c == '\r') return i + 1;
  }
  return std::string::npos;
}

int CCsvRecord::NextString(std::string& record, std::string& out) {
  out.clear();
  // An empty record gives 0 without a message, whereas NextNumber reports it.
  if (record.empty()) return 0;
  if (quote_ != 0 && record.front() == quote_) {
    const size_t close = record.find(quote_, 1);
    if (close == std::string::npos) {
      Fail(platform::LoadText(platform::text_id::kCsvNoDelimiter));
      return 0;
    }
    out = record.substr(1, close - 1);
    // The text between the closing quote and the separator is dropped. For "ab",5 the closing
    // quote is at 3 and the cut at 5, which leaves 5 as the record.
    const size_t cut = AfterFieldEnd(record, close + 1);
    if (cut == std::string::npos)
      record.clear();
    else
      record.erase(0, cut);
    return 1;
  }
  if (quote_ != 0) {
    // An unquoted field where text is expected is skipped.
    const size_t cut = AfterFieldEnd(record, 0);
    if (cut == std::string::npos) {
      Fail(platform::LoadText(platform::text_id::kCsvNoSeparator));
      return 0;
    }
    record.erase(0, cut);
    return 1;
  }
  const size_t cut = AfterFieldEnd(record, 0);
  if (cut == std::string::npos) {
    out = record;
    record.clear();
  } else {
    out = record.substr(0, cut - 1);
    record.erase(0, cut);
  }
  return 1;
}

template <class T, class Parse>
int CCsvRecord::NextNumber(std::string& record, T& out, Parse parse) {
  out = T(-1);
  if (record.empty()) {
    Fail(platform::LoadText(platform::text_id::kCsvEmptyRecord));
    return 0;
  }
  // parse gets the whole rest of the record and has to stop by itself at the field's end. It runs
  // before the separator is looked for, so on that failure out holds the parsed value and not -1.
  out = parse(record);
  const size_t cut = AfterFieldEnd(record, 0);
  if (cut == std::string::npos) {
    Fail(platform::LoadText(platform::text_id::kCsvNoSeparator));
    return 0;
  }
  record.erase(0, cut);
  return 1;
}

int CCsvRecord::NextLong(std::string& record, int& out) {
  return NextNumber(record, out, [](std::string_view s) { return platform::text::ParseIntPrefix(s); });
}

int CCsvRecord::NextDouble(std::string& record, double& out) {
  return NextNumber(record, out, [](std::string_view s) { return platform::text::ParseDoublePrefix(s); });
}

void CCsvRecord::AppendField(std::string& line, std::string_view text) const {
  std::string field(text);
  // NextString ends a field at the next quote and knows no escape, so a quote inside the text
  // becomes an apostrophe.
  if (quote_ != 0)
    for (char& c : field)
      if (c == quote_) c = '\'';
  if (quote_ != 0) line += quote_;
  line += field;
  if (quote_ != 0) line += quote_;
  line += separator_;
}

void CCsvRecord::EndRecord(std::string& line) const {
  // AppendField leaves a separator behind the last field; it is overwritten, because it would
  // otherwise announce one more, empty field.
  if (!line.empty() && line.back() == separator_)
    line.back() = '\n';
  else
    line += '\n';
}

void CsvFileFailures::TakeFrom(CCsvRecord& parser, int lineNumber) {
  for (auto& message : parser.TakeFailures())
    lines_.push_back(platform::text::StrFormat(platform::LoadText(platform::text_id::kCsvDamagedLine).c_str(), lineNumber, message.c_str()));
}

std::string CsvFileFailures::MessageText() const {
  if (lines_.empty()) return {};
  std::string text = platform::FormatText(platform::text_id::kCsvDamagedFile, fileName_);
  for (size_t i = 0; i < lines_.size() && i < kMaxListedLines; ++i) text += "\n" + lines_[i];
  // With 15 failures the first 12 are listed, followed by "(3 more)".
  if (lines_.size() > kMaxListedLines)
    text += platform::text::StrFormat("\n(%zu more)", lines_.size() - kMaxListedLines);
  return text;
}

bool CsvFileFailures::ReportOnce() const {
  if (lines_.empty()) return false;
  platform::ShowWarning(MessageText());
  return true;
}

CsvFileResult ReadCsvFile(const std::string& path, OpenFailureReport report,
                          const std::function<void(std::string& record, CCsvRecord& parser)>& perLine) {
  // Looked up apart from opening, so that a failed open can be told as missing or as unreadable.
  const bool exists = platform::paths::FileExists(path);
  std::ifstream in(path, std::ios::binary);
  if (!exists || !in) {
    if (report == OpenFailureReport::Always || (exists && report == OpenFailureReport::WhenUnreadable))
      ReportFileException(path, exists ? FileErrorCause::AccessDenied : FileErrorCause::FileNotFound);
    return exists ? CsvFileResult::Unreadable : CsvFileResult::Missing;
  }
  CCsvRecord parser;
  parser.SetCollectFailures(true);
  CsvFileFailures failures(path);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // AfterFieldEnd would cut behind the carriage return and leave the line feed in the record as
    // a further field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // getline removed the line feed; without it the last number of a line would fail for want of a
    // separator.
    std::string record = platform::text::FromStored(line) + "\n";
    perLine(record, parser);
    failures.TakeFrom(parser, lineNumber);
  }
  failures.ReportOnce();
  return CsvFileResult::Read;
}
