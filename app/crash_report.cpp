/*
 * Turns exceptions and fatal signal codes into trace lines and builds "log.txt" from system facts
 * and the trace log. ReportCaughtException drives the interactive path: a time limit, the trace
 * lines, a message, the offer to save, then SendErrorReport. SaveRecoveryCopies is the path that
 * asks nothing itself and writes the registered drawings under recovery names. Both paths find the
 * drawings through one mutex-guarded list of pointers, which it does not own. Clock, screen data
 * and mail hand-over come from replaceable hooks.
 */
#include "app/crash_report.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>

#include "app/crash_handler.h"
#include "app/program_globals.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace {

int64_t Now() {
  auto& hooks = TheCrashReportHooks();
  return hooks.clock ? hooks.clock() : static_cast<int64_t>(std::time(nullptr));
}

// Time of the last report that got through, in seconds. It starts at 0, so a replaced clock must
// give at least 60 before a first report passes.
int64_t g_lastCaughtReport = 0;

struct CodeName {
  uint32_t code;
  const char* name;
};

constexpr CodeName kMessageNames[] = {
    {0x80000001u, "GUARD_PAGE"},
    {0x80000002u, "DATATYPE_MISALIGNMENT"},
    {0x80000003u, "BREAKPOINT"},
    {0x80000004u, "SINGLE_STEP"},
    {0xC0000005u, "ACCESS_VIOLATION"},
    {0xC0000006u, "IN_PAGE_ERROR"},
    {0xC0000008u, "INVALID_HANDLE"},
    {0xC000001Du, "ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "INVALID_DISPOSITION"},
    {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "FLT_INEXACT_RESULT"},
    {0xC0000090u, "FLT_INVALID_OPERATION"},
    {0xC0000091u, "FLT_OVERFLOW"},
    {0xC0000092u, "FLT_STACK_CHECK"},
    {0xC0000093u, "FLT_UNDERFLOW"},
    {0xC0000094u, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "INT_OVERFLOW"},
    {0xC0000096u, "PRIV_INSTRUCTION"},
    {0xC00000FDu, "STACK_OVERFLOW"},
};

// Has no entry for 0x80000001, 0xC0000008 and 0xC000001D, which kMessageNames does list. An
// illegal instruction therefore reads ILLEGAL_INSTRUCTION in the exception message but
// UNKNOWN_EXCEPTION in a record line.
constexpr CodeName kRecordNames[] = {
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
};

// Guards g_drawings. It is not recursive, so nothing that holds it may call into a drawing that
// could add or remove itself.
std::mutex g_registryMutex;
std::vector<OpenDrawing*> g_drawings;

}  // namespace

// The text is built once here, so what() can stay noexcept and return a pointer that is valid as
// long as the exception lives.
CSeException::CSeException(uint32_t code, uint64_t address) : code_(code), address_(address) { Format(message_); }

bool CSeException::Format(std::string& out) const {
  const char* name = ExceptionCodeName(code_);
  if (!name) {
    out = "Unknown exception.";
    return false;
  }
  // Code 0xC0000005 at address 0x1234 gives "Exception ACCESS_VIOLATION (0xc0000005) at address
  // 0x00001234."; eight digits are the minimum, so longer 64-bit addresses print in full.
  out = platform::text::StrFormat("Exception %s (0x%.8x) at address 0x%.8llx.", name, static_cast<unsigned>(code_),
                                  static_cast<unsigned long long>(address_));
  return true;
}

// The result tells whether the text fitted, not whether the code has a name: "Unknown exception."
// also returns true when there is room.
bool CSeException::GetErrorMessage(char* buffer, size_t size, unsigned* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || size == 0) return false;
  std::string message;
  Format(message);
  // Strictly less, to leave a byte for the terminator: the 18 characters of "Unknown exception."
  // need a buffer of 19.
  if (message.size() < size) {
    std::memcpy(buffer, message.c_str(), message.size() + 1);
    return true;
  }
  buffer[0] = '\0';
  return false;
}

const char* ExceptionCodeName(uint32_t code) {
  for (const auto& n : kMessageNames)
    if (n.code == code) return n.name;
  return nullptr;
}

const char* ExceptionRecordName(uint32_t code) {
  for (const auto& n : kRecordNames)
    if (n.code == code) return n.name;
  return "UNKNOWN_EXCEPTION";
}

// Signals not listed, SIGABRT among them, give 0. Neither name table holds 0, so such a code is
// reported as unknown.
uint32_t ExceptionCodeForSignal(int signalNumber, int signalCode) {
  switch (signalNumber) {
    case SIGSEGV:
      return 0xC0000005u;
    case SIGBUS:
      // A misaligned access is told apart from the other bus errors, which count as a failed page
      // read.
      return signalCode == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL:
      return signalCode == ILL_PRVOPC ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        default: return 0xC0000090u;
      }
    case SIGTRAP:
      return 0x80000003u;
    default:
      return 0;
  }
}

void LogExceptionRecord(const ExceptionRecord& record) {
  // Follows the chain from the outer record inwards; the last record must have a null link or the
  // loop does not end.
  for (const ExceptionRecord* r = &record; r; r = r->chained)
    AppendTraceLine(std::string("EXCEPTION code: ") + ExceptionRecordName(r->code));
}

namespace OpenDrawingRegistry {
void Add(OpenDrawing* drawing) {
  std::lock_guard lock(g_registryMutex);
  // Null and an already listed drawing are skipped, so a drawing added twice is rescued once and
  // one Remove is enough.
  if (drawing && std::find(g_drawings.begin(), g_drawings.end(), drawing) == g_drawings.end())
    g_drawings.push_back(drawing);
  // Published while the lock is still held, so the counts reach the crash handler in the same
  // order as the changes to the list.
  crash::PublishOpenDrawingCount(g_drawings.size());
}
void Remove(OpenDrawing* drawing) {
  std::lock_guard lock(g_registryMutex);
  std::erase(g_drawings, drawing);
  crash::PublishOpenDrawingCount(g_drawings.size());
}
std::vector<OpenDrawing*> All() {
  std::lock_guard lock(g_registryMutex);
  // Returns a copy, so callers can loop and save without holding the lock. The pointers in it are
  // still borrowed: a drawing must outlive the loop of whoever fetched the list.
  return g_drawings;
}
}  // namespace OpenDrawingRegistry

void SaveOpenDrawings(std::vector<std::string>* savedFiles) {
  const auto drawings = OpenDrawingRegistry::All();
  // CAM drawings do not count here: with only those modified, no question is asked and savedFiles
  // stays as it was.
  const bool anyModified = std::any_of(drawings.begin(), drawings.end(), [](OpenDrawing* d) {
    return d->DrawingKind() == OpenDrawing::Kind::Cad && d->IsModified();
  });
  if (!anyModified) return;
  if (platform::Ask(platform::LoadText(platform::text_id::kSaveModifiedQuestion), platform::Buttons::YesNo, platform::Answer::Yes) !=
      platform::Answer::Yes)
    return;
  for (OpenDrawing* d : drawings) {
    if (d->DrawingKind() != OpenDrawing::Kind::Cad) continue;
    if (d->IsModified()) d->SaveAsChosenName();
    // Unmodified drawings are listed too, and so is one whose save was cancelled, provided it
    // already has a path. An untitled drawing left unsaved has no path and is left out.
    if (savedFiles && !d->PathName().empty()) savedFiles->push_back(d->PathName());
  }
}

void ReportCaughtException(std::string_view name, const std::exception& exception,
                           std::vector<std::string>* savedFiles) {
  const int64_t now = Now();
  // After a report at second 1000, a call at 1059 is dropped and one at 1060 goes through.
  if (now - g_lastCaughtReport <= 59) return;
  // Set before any message opens, so a further exception caught while the user is still answering
  // falls under the limit instead of stacking up dialogs.
  g_lastCaughtReport = now;
  LogTrace(name);
  if (const auto* se = dynamic_cast<const CSeException*>(&exception)) {
    std::string message;
    se->Format(message);
    AppendTraceLine(message);
  } else {
    AppendTraceLine(std::string("Exception: ") + exception.what());
  }
  platform::ShowInfo(platform::LoadText(platform::text_id::kExecutionProblem));
  SaveOpenDrawings(savedFiles);
  SendErrorReport();
}

void ResetCaughtExceptionReportTime() { g_lastCaughtReport = 0; }

CrashReportHooks& TheCrashReportHooks() {
  // Handed out by reference, so a replaced hook takes effect at the next call. Access is not
  // locked.
  static CrashReportHooks hooks;
  return hooks;
}

std::vector<std::string> SystemInfoLines() {
  using platform::text::StrFormat;
  std::vector<std::string> lines;
  lines.push_back(std::string("Velkor Foam v2 - ") + kProgramVersion);
  struct utsname u {};
  if (uname(&u) == 0)
    lines.push_back(StrFormat("System: %s %s %s %s", u.sysname, u.release, u.version, u.machine));
  lines.push_back(StrFormat("Number of CPU(s): %d", static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))));
  struct sysinfo si {};
  if (sysinfo(&si) == 0) {
    // sysinfo gives memory sizes in multiples of mem_unit bytes; a unit of 0 is taken as plain
    // bytes.
    const unsigned long long unit = si.mem_unit ? si.mem_unit : 1;
    const unsigned long long total = si.totalram * unit;
    const unsigned long long avail = (si.freeram + si.bufferram) * unit;
    lines.push_back(StrFormat("Installed RAM: %lluMB", total >> 20));
    // The min keeps the unsigned subtraction from wrapping, and a total of 0 gives 0 instead of a
    // division by zero. With 8000 MB in total and 2000 MB available the load is 75.
    const long load = total ? static_cast<long>((total - std::min(avail, total)) * 100 / total) : 0;
    lines.push_back(StrFormat("Percent of used RAM: %%%ld", load));
    lines.push_back(StrFormat("Memory Available: %lluKB", avail / 1024));
  }
  int width = 0, height = 0, depth = 0, refresh = 0;
  // Without a screen hook the sizes stay 0 and the display mode lines below are skipped, since
  // depth is 0.
  if (auto& screen = TheCrashReportHooks().screen) screen(width, height, depth, refresh);
  lines.push_back(StrFormat("Screen resolution: %dx%d\r\nWidth: %d pixels\r\nHeight: %d pixels", width, height,
                            width, height));
  // The display mode, when it is known.
  if (depth > 0) {
    lines.push_back(StrFormat("Refresh frequency: %d Hz", refresh));
    lines.push_back(StrFormat("Pixel Height: %d", height));
    lines.push_back(StrFormat("Pixel Width: %d", width));
    lines.push_back(StrFormat("Color depth: %d Bits per pixel.", depth));
  }
  lines.push_back(StrFormat("Error: %s\r\n", std::strerror(errno)));
  return lines;
}

void AppendSystemInfo() {
  const auto lines = SystemInfoLines();
  // Each insertion goes to the very front, so the lines are walked backwards to end up in file
  // order.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) InsertTraceLineAtFront(*it);
}

bool AskToSendErrorReport() {
  std::string question = platform::LoadText(platform::text_id::kSendReportQuestion);
  question += "\n\n" + platform::LoadText(platform::text_id::kReportContentNote);
  return platform::Ask(question, platform::Buttons::YesNo, platform::Answer::Yes) == platform::Answer::Yes;
}

void HandOverErrorReport(const std::string& logPath) {
  auto& send = TheCrashReportHooks().sendReport;
  // A missing hook and a failed hand-over end the same way: the user is shown where the file is.
  if (send && send(logPath)) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kReportThanks));
    return;
  }
  platform::ShowInfo(platform::FormatText(platform::FormatText(platform::text_id::kReportWrittenTo, logPath),
                                          kErrorReportAddress));
}

void SendErrorReport() {
  if (!AskToSendErrorReport()) return;
  // Must come before TraceLines() is read below, or the file would lack the system lines.
  AppendSystemInfo();
  // TempFolder may still be empty, and then the folder is worked out afresh.
  const std::string folder = TempFolder.empty() ? platform::paths::ProgramTempFolder("VelkorFoam") : TempFolder;
  const std::string path = platform::paths::Join(folder, "log.txt");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    for (const auto& line : TraceLines()) out << line << "\n";
    // Closing flushes the buffer, so a full disk can show up only now; the test after it keeps an
    // incomplete file from being handed over.
    out.close();
    if (!out) return;
  }
  HandOverErrorReport(path);
}

std::string RecoveryFileName(const std::string& pathName, OpenDrawing::Kind kind, const std::string& fallbackFolder) {
  const char* extension = kind == OpenDrawing::Kind::Cad ? ".kv1" : ".kv2";
  if (pathName.empty())
    return MakeUniqueFileName(platform::paths::Join(fallbackFolder, std::string("unnamed_recovered") + extension));
  std::string ext = platform::paths::Extension(pathName);
  // A saved name without an extension gets the one of its kind: a CAM drawing "part" is rescued as
  // "part_recovered.kv2".
  if (ext.empty()) ext = extension;
  const std::string base = platform::paths::Join(platform::paths::Parent(pathName),
                                                 platform::paths::Stem(pathName) + "_recovered" + ext);
  return MakeUniqueFileName(base);
}

std::vector<std::string> SaveRecoveryCopies(const std::string& fallbackFolder) {
  std::vector<std::string> written;
  platform::paths::EnsureFolder(fallbackFolder);
  // Drawings are copied whether modified or not.
  for (OpenDrawing* d : OpenDrawingRegistry::All()) {
    const std::string target = RecoveryFileName(d->PathName(), d->DrawingKind(), fallbackFolder);
    // Last guard against overwriting the user's own file: a target that names the same file is
    // skipped.
    if (platform::paths::SameFileName(target, d->PathName())) continue;
    // A failed copy is only left out of the result, so the remaining drawings still get their
    // turn.
    if (d->SaveCopyTo(target)) written.push_back(target);
  }
  return written;
}
