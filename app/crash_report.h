#pragma once
// The exception that command handlers catch and the crash report built from
// it and the trace log: the offer to save the open drawings, "log.txt" with
// system information and the trace, and the hand-over of that file to the
// user's mail program.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace_log.h"

// A hardware fault turned into an exception that handlers can catch. The
// codes are those of the report ("ACCESS_VIOLATION" is 0xC0000005).
class CSeException : public std::exception {
 public:
  CSeException(uint32_t code, uint64_t address);
  uint32_t Code() const { return code_; }
  uint64_t Address() const { return address_; }
  // "Exception %s (0x%.8x) at address 0x%.8x."; "Unknown exception." and
  // false for a code without a name.
  bool Format(std::string& out) const;
  // Copies the message when it fits (with its terminator), else stores "".
  bool GetErrorMessage(char* buffer, size_t size, unsigned* helpContext) const;
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  uint32_t code_;
  uint64_t address_;
  std::string message_;
};

// Name used in the exception message; null for a code not in its table.
const char* ExceptionCodeName(uint32_t code);
// Name used in the exception record lines; "UNKNOWN_EXCEPTION" when not listed.
const char* ExceptionRecordName(uint32_t code);
// The exception code standing for a fatal signal (si_code refines SIGFPE).
uint32_t ExceptionCodeForSignal(int signalNumber, int signalCode);

struct ExceptionRecord {
  uint32_t code = 0;
  uint64_t address = 0;
  const ExceptionRecord* chained = nullptr;
};
// Appends "EXCEPTION code: <name>" for the record and each one chained to it.
void LogExceptionRecord(const ExceptionRecord& record);

// One open drawing, as the crash report sees it. The documents register
// themselves (OpenDrawingRegistry) while they are open.
class OpenDrawing {
 public:
  enum class Kind { Cad = 1, Cam = 2 };
  virtual ~OpenDrawing() = default;
  virtual Kind DrawingKind() const = 0;
  virtual bool IsModified() const = 0;
  // Empty for a drawing never saved.
  virtual std::string PathName() const = 0;
  // Save under a name the user picks; false when cancelled or failed.
  virtual bool SaveAsChosenName() = 0;
  // Writes the drawing to path without changing the document's own name.
  virtual bool SaveCopyTo(const std::string& path) = 0;
};

namespace OpenDrawingRegistry {
void Add(OpenDrawing* drawing);
void Remove(OpenDrawing* drawing);
std::vector<OpenDrawing*> All();
}  // namespace OpenDrawingRegistry

// Offers to save the modified CAD drawings (question kSaveModifiedQuestion); every CAD
// drawing with a path name then goes on savedFiles (when given).
void SaveOpenDrawings(std::vector<std::string>* savedFiles);

// The handler's name ("CViewCad::OnLButtonDown") and the exception go to the
// trace log, the user is told and offered to save and to send the report; at
// most once per 60 seconds, later calls within that time only log nothing.
void ReportCaughtException(std::string_view name, const std::exception& exception,
                           std::vector<std::string>* savedFiles);

// Asks kSendReportQuestion; on Yes writes "log.txt" into TempFolder with the system
// information first and hands it to the report sender.
void SendErrorReport();
// The question of the report (it says the report holds document paths); true for Yes.
bool AskToSendErrorReport();
// Gives a written report to the mail program, or tells the user where it is.
void HandOverErrorReport(const std::string& logPath);
// Puts the system lines at the front of the trace log.
void AppendSystemInfo();
// Lines that AppendSystemInfo puts first, in file order.
std::vector<std::string> SystemInfoLines();

// Hooks of the report (tests and the windows replace them).
struct CrashReportHooks {
  // Seconds since 1970.
  std::function<int64_t()> clock;
  // Hands the written report to the user's mail program; false when that
  // failed (the user is then shown where the file is).
  std::function<bool(const std::string& logPath)> sendReport;
  // Primary screen: width, height, colour depth and refresh rate; zeros when unknown.
  std::function<void(int& width, int& height, int& depth, int& refreshHz)> screen;
};
CrashReportHooks& TheCrashReportHooks();
// Forgets the time of the last caught-exception report (tests).
void ResetCaughtExceptionReportTime();

// Where a drawing is rescued after a crash: beside its file with
// "_recovered" added to the base name (a free name, never the file itself);
// an untitled drawing goes to fallbackFolder as "unnamed_recovered.kv1/.kv2".
std::string RecoveryFileName(const std::string& pathName, OpenDrawing::Kind kind, const std::string& fallbackFolder);
// Writes every open drawing, CAD and CAM, to its recovery name; returns the
// names written.
std::vector<std::string> SaveRecoveryCopies(const std::string& fallbackFolder);

// The report address (a setting; several addresses separated by ";").
inline constexpr const char* kErrorReportAddress = "support@velkorfoam.example";
