/*
 * Holds a log of text lines behind one mutex and hands a complete copy of it to a single listener
 * after each change; separately, it turns errno values into causes and causes into warning texts.
 * The functions whose names end in Locked expect the caller to hold the mutex already. The
 * listener runs inside that lock, and std::mutex is not recursive, so a listener must not call
 * back into the log.
 */
#include "platform/trace_log.h"

#include <cerrno>
#include <deque>
#include <iterator>
#include <mutex>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

std::mutex g_traceMutex;
std::deque<std::string> g_trace;

TraceLogListener g_listener = nullptr;

void PublishLocked() {
  if (g_listener) g_listener(std::vector<std::string>(g_trace.begin(), g_trace.end()));
}

// Drops lines from the front until the limit holds. It loops because AppendTraceLine and
// InsertTraceLineAtFront can leave the log over the limit: 200 lines plus two appended make 202,
// the next LogTrace makes 203, and three go.
void CutLocked() {
  while (g_trace.size() > kTraceLogMaxLines) g_trace.pop_front();
}

}  // namespace

void LogTrace(std::string_view text) {
  std::lock_guard lock(g_traceMutex);
  g_trace.emplace_back(text);
  CutLocked();
  PublishLocked();
}

void LogTraceXY(double x, double y) {
  LogTrace(platform::text::StrFormat("%.7lf, %.7lf", x, y));
}

void AppendTraceLine(std::string_view text) {
  std::lock_guard lock(g_traceMutex);
  g_trace.emplace_back(text);
  PublishLocked();
}

// When the log is full, this line is the first that the next LogTrace cuts.
void InsertTraceLineAtFront(std::string_view text) {
  std::lock_guard lock(g_traceMutex);
  g_trace.emplace_front(text);
  PublishLocked();
}

std::vector<std::string> TraceLines() {
  std::lock_guard lock(g_traceMutex);
  return {g_trace.begin(), g_trace.end()};
}

void ClearTraceLog() {
  std::lock_guard lock(g_traceMutex);
  g_trace.clear();
  PublishLocked();
}

// Publishing at once gives a new listener the lines logged before it was set.
void SetTraceLogListener(TraceLogListener listener) {
  std::lock_guard lock(g_traceMutex);
  g_listener = listener;
  PublishLocked();
}

FileErrorCause FileErrorCauseFromErrno(int error) {
  switch (error) {
    case 0: return FileErrorCause::None;
    case ENOENT: return FileErrorCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE: return FileErrorCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return FileErrorCause::AccessDenied;
    case EBADF: return FileErrorCause::InvalidFile;
    case EBUSY: return FileErrorCause::SharingViolation;
    case ESPIPE: return FileErrorCause::BadSeek;
    case EIO: return FileErrorCause::HardIO;
    case ENOLCK:
    case EDEADLK: return FileErrorCause::LockViolation;
    case ENOSPC:
    case EDQUOT: return FileErrorCause::DiskFull;
    default: return FileErrorCause::Generic;
  }
}

std::string FileExceptionText(std::string_view fileName, FileErrorCause cause) {
  namespace id = platform::text_id;
  // Indexed by the numeric value of FileErrorCause, so the order must follow the enum: ENOSPC
  // becomes DiskFull, which is 13, and entry 13 is kDiskFull.
  static constexpr int kCauseTexts[] = {0,
                                        id::kUnhandledError,
                                        id::kFileNotFound,
                                        id::kInvalidPath,
                                        id::kUnhandledFileError,
                                        id::kAccessDenied,
                                        id::kInvalidFileHandle,
                                        id::kCannotDeleteDirectory,
                                        id::kDirectoryFull,
                                        id::kSeekError,
                                        id::kHardwareError,
                                        id::kFileLocked,
                                        id::kBlocked,
                                        id::kDiskFull,
                                        id::kEndOfFile};
  std::string text = platform::FormatText(id::kFailureOn, fileName);
  const int index = static_cast<int>(cause);
  // None and values outside the table add nothing, which leaves just the opening text with the
  // file name.
  if (index > 0 && index < static_cast<int>(std::size(kCauseTexts))) text += platform::LoadText(kCauseTexts[index]);
  return text;
}

void ReportFileException(std::string_view fileName, FileErrorCause cause) {
  platform::ShowWarning(FileExceptionText(fileName, cause));
}
