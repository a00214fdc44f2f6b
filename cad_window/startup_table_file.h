#pragma once
// The start-up tables of the CAD window are comma-separated text files read
// once; their damaged lines are gathered and reported in one message per
// file, so that a broken file never opens a box for every line.

#include <functional>
#include <string>

class CCsvRecord;

enum class TableFileResult { Read, Missing, Unreadable };
// When a file that cannot be opened shows the file error message.
enum class OpenFailureReport { Never, WhenUnreadable, Always };

// Calls perLine with each line (stored text, ending with a line feed) and a
// parser that collects its failures; blank lines are passed over.
TableFileResult ReadTableFile(const std::string& path, OpenFailureReport report,
                              const std::function<void(std::string& record, CCsvRecord& parser)>& perLine);
