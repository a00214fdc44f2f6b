#pragma once
// The trace of what the user did (the last 200 lines), which a crash report
// writes out, and the report of a failed file operation that the readers and
// writers of the program's files share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kTraceLogMaxLines = 200;

// Appends a line and cuts the log to its newest 200 lines.
void LogTrace(std::string_view text);
// Appends "%.7lf, %.7lf" and cuts like LogTrace.
void LogTraceXY(double x, double y);
// Appends without cutting (the cut comes with the next LogTrace).
void AppendTraceLine(std::string_view text);
void InsertTraceLineAtFront(std::string_view text);
std::vector<std::string> TraceLines();
void ClearTraceLog();

// Called with the whole log when set and after every change, under the log's
// lock (the crash handler keeps a copy that a fatal signal can still write).
// Null stops the calls.
using TraceLogListener = void (*)(const std::vector<std::string>& lines);
void SetTraceLogListener(TraceLogListener listener);

// Why a file operation failed, as the readers and writers report it.
enum class FileErrorCause {
  None = 0, Generic = 1, FileNotFound = 2, BadPath = 3, TooManyOpenFiles = 4, AccessDenied = 5, InvalidFile = 6,
  RemoveCurrentDir = 7, DirectoryFull = 8, BadSeek = 9, HardIO = 10, SharingViolation = 11, LockViolation = 12,
  DiskFull = 13, EndOfFile = 14
};
// The cause for an errno value.
FileErrorCause FileErrorCauseFromErrno(int error);
// "Failure on <file>\n" and the cause's text, as a warning.
void ReportFileException(std::string_view fileName, FileErrorCause cause);
std::string FileExceptionText(std::string_view fileName, FileErrorCause cause);
