/*
 * Reads a text table line by line, hands each non-blank line to the caller's function with one
 * shared CSV parser, and gathers the failures with their line numbers for a single report at the
 * end.
 */
#include "cad_window/startup_table_file.h"

#include <fstream>

#include "platform/csv_record.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trace_log.h"

TableFileResult ReadTableFile(const std::string& path, OpenFailureReport report,
                              const std::function<void(std::string& record, CCsvRecord& parser)>& perLine) {
  const bool exists = platform::paths::FileExists(path);
  std::ifstream in(path, std::ios::binary);
  if (!exists || !in) {
    // Existence is tested apart from opening, so WhenUnreadable stays silent about a missing file.
    if (report == OpenFailureReport::Always || (exists && report == OpenFailureReport::WhenUnreadable))
      ReportFileException(path, exists ? FileErrorCause::AccessDenied : FileErrorCause::FileNotFound);
    return exists ? TableFileResult::Unreadable : TableFileResult::Missing;
  }
  CCsvRecord parser(',', '"');
  parser.SetCollectFailures(true);
  CsvFileFailures failures(path);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    // Blank lines are counted too, so reported numbers match the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (platform::text::Trim(line).empty()) continue;
    std::string record = platform::text::FromStored(line) + "\n";
    perLine(record, parser);
    failures.TakeFrom(parser, lineNumber);
  }
  failures.ReportOnce();
  return TableFileResult::Read;
}
