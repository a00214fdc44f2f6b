/*
 * Turns a fatal signal into a written report, recovery copies of the drawings and a restart of the
 * program. The signal handler works from buffers and descriptors prepared beforehand, then wakes a
 * waiting rescue thread through a pipe and leaves it the work that needs ordinary C++ code. A
 * second pipe tells the handler when that thread is done without having replaced the process.
 * Install prepares all of this before it hooks the signals, the trace log refreshes the snapshot
 * while the program runs, and Uninstall takes it down in reverse.
 */
#include "app/crash_handler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/crash_report.h"
#include "platform/paths.h"
#include "platform/trace_log.h"

namespace crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// PublishTraceSnapshot stores at most 255 characters and a newline per line, which is the 256 used
// here.
constexpr size_t kSnapshotCapacity = kTraceLogMaxLines * 256 + 4096;
constexpr size_t kHeaderCapacity = 4096;

// Two buffers: the trace log renders into the idle one and then flips the
// index, so the handler always reads a complete text.
char g_snapshot[2][kSnapshotCapacity];
size_t g_snapshotLength[2] = {0, 0};
std::atomic<int> g_activeSnapshot{0};
std::mutex g_publishMutex;

char g_header[kHeaderCapacity];
size_t g_headerLength = 0;

std::atomic<bool> g_installed{false};
// The first fatal signal sets this to 1 and gets the report; a further one, from the handler
// itself or another thread, goes straight to ReRaise.
std::atomic<int> g_entered{0};
int g_reportDirFd = -1;
int g_wakePipe[2] = {-1, -1};
int g_donePipe[2] = {-1, -1};
int g_rescueTimeoutMs = 60000;
CrashHandlerConfig g_config;
std::thread g_rescueThread;
struct sigaction g_previous[std::size(kSignals)];
stack_t g_altStack{};
std::vector<char> g_altStackMemory;

// write may take just part of the data or be interrupted by a signal, so it is repeated until all
// is out. Other errors end the attempt silently.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

// Builds the digits backwards in tmp and then reverses them, padding to at least eight: 11 gives
// "0000000b". The buffer must hold a terminated text and have room for up to 16 more digits.
void AppendHex(char* out, uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  char tmp[17];
  int n = 0;
  do {
    tmp[n++] = digits[value & 0xF];
    value >>= 4;
  } while (value && n < 16);
  while (n < 8) tmp[n++] = '0';
  size_t len = std::strlen(out);
  while (n > 0) out[len++] = tmp[--n];
  out[len] = '\0';
}

// A missing stamp means no earlier report. The 60 seconds keep a program that crashes again right
// after its restart from restarting over and over.
bool ReportIsRecent() {
  struct stat st {};
  if (::fstatat(g_reportDirFd, "crash.stamp", &st, 0) != 0) return false;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - st.st_mtim.tv_sec < 60;
}

// Restores the default action so that the process ends by the signal itself. Inside the handler
// that signal is still blocked, so the raise takes effect once the handler returns.
void ReRaise(int signalNumber) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(signalNumber, &dfl, nullptr);
  ::raise(signalNumber);
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (g_entered.exchange(1) != 0 || g_reportDirFd < 0 || ReportIsRecent()) {
    ReRaise(signalNumber);
    return;
  }
  // The stamp marks the time of this report for the next crash.
  const int stamp = ::openat(g_reportDirFd, "crash.stamp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (stamp >= 0) {
    WriteAll(stamp, "1", 1);
    ::close(stamp);
  }
  // Written under a temporary name and renamed at the end, so a process that dies midway leaves
  // the earlier log.txt in place.
  const int fd = ::openat(g_reportDirFd, "log.txt.part", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteAll(fd, g_header, g_headerLength);
    // Pairs with the release store in PublishTraceSnapshot: whoever sees the new index also sees
    // the text and length written before it.
    const int active = g_activeSnapshot.load(std::memory_order_acquire);
    WriteAll(fd, g_snapshot[active], g_snapshotLength[active]);
    const uint32_t code = ExceptionCodeForSignal(signalNumber, info ? info->si_code : 0);
    char line[160] = "EXCEPTION code: ";
    std::strcat(line, ExceptionRecordName(code));
    std::strcat(line, " (signal 0x");
    AppendHex(line, static_cast<uint64_t>(signalNumber));
    std::strcat(line, " at address 0x");
    AppendHex(line, info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    std::strcat(line, ")\n");
    WriteText(fd, line);
    ::fsync(fd);
    ::close(fd);
    ::renameat(g_reportDirFd, "log.txt.part", g_reportDirFd, "log.txt");
  }
  // The rescue thread saves the drawings and restarts; exec ends this process.
  const char wake = 1;
  WriteAll(g_wakePipe[1], &wake, 1);
  struct pollfd p {g_donePipe[0], POLLIN, 0};
  // Waits for the done byte or the timeout. An interrupted poll starts again with the full
  // timeout; after a successful exec this code no longer exists.
  while (::poll(&p, 1, g_rescueTimeoutMs) < 0 && errno == EINTR) {
  }
  errno = savedErrno;
  ReRaise(signalNumber);
}

// Blocks in read until a byte arrives: 1 from the signal handler starts the rescue, 0 from
// Uninstall ends the thread.
void RescueThreadMain() {
  char byte = 0;
  ssize_t n;
  do {
    n = ::read(g_wakePipe[0], &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1 || byte != 1) return;  // Uninstall
  const std::string logPath = platform::paths::Join(g_config.reportFolder, "log.txt");
  std::vector<std::string> recovered;
  // An exception leaving the thread function would terminate the process before the restart; after
  // a failure the program restarts without a list of copies.
  try {
    recovered = SaveRecoveryCopies(g_config.recoveryFolder);
  } catch (...) {
  }
  // Comes before execv, because a successful exec leaves no code of this process to run it.
  if (g_config.releaseInstance) g_config.releaseInstance();
  if (!g_config.restartProgram.empty()) {
    const auto args = RestartArguments(g_config, logPath, recovered);
    // The array holds pointers into g_config and args, which must stay alive and unchanged until
    // execv; the final null marks its end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(g_config.restartProgram.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(g_config.restartProgram.c_str(), argv.data());
  }
  // Reached when no restart program is set or execv failed; it spares the handler the rest of the
  // timeout.
  const char done = 1;
  WriteAll(g_donePipe[1], &done, 1);
}

// Runs at Install, because building these strings allocates memory, which a signal handler must
// not do. Text beyond kHeaderCapacity is cut off.
void RenderHeader() {
  std::string text;
  for (const auto& line : SystemInfoLines()) text += line + "\n";
  g_headerLength = std::min(text.size(), kHeaderCapacity);
  std::memcpy(g_header, text.data(), g_headerLength);
}

void ClosePipe(int p[2]) {
  for (int i = 0; i < 2; ++i)
    if (p[i] >= 0) {
      ::close(p[i]);
      p[i] = -1;
    }
}

}  // namespace

void PublishTraceSnapshot(const std::vector<std::string>& lines) {
  // Keeps two threads from picking the same idle buffer and writing into it together.
  std::lock_guard lock(g_publishMutex);
  const int idle = 1 - g_activeSnapshot.load(std::memory_order_relaxed);
  size_t length = 0;
  for (const auto& line : lines) {
    const size_t take = std::min<size_t>(line.size(), 255);
    if (length + take + 1 > kSnapshotCapacity) break;
    std::memcpy(g_snapshot[idle] + length, line.data(), take);
    length += take;
    g_snapshot[idle][length++] = '\n';
  }
  // The length must be in place before the index flips, or the handler could pair the new text
  // with an old length.
  g_snapshotLength[idle] = length;
  g_activeSnapshot.store(idle, std::memory_order_release);
}

void PublishOpenDrawingCount(size_t) {}

// The order is a contract with ParseAfterCrashArguments, which takes everything after the option
// and the log path as recovered files.
std::vector<std::string> RestartArguments(const CrashHandlerConfig& config, const std::string& logPath,
                                          const std::vector<std::string>& recovered) {
  std::vector<std::string> args = config.restartArguments;
  args.push_back(kAfterCrashOption);
  args.push_back(logPath);
  args.insert(args.end(), recovered.begin(), recovered.end());
  return args;
}

// The arguments "a", option, "log", "x", "y" give "a" as other argument, "log" as log path, and
// "x" and "y" as recovered. An option in last place has no path after it and is kept as an
// ordinary argument.
AfterCrashStart ParseAfterCrashArguments(const std::vector<std::string>& arguments) {
  AfterCrashStart start;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (!start.afterCrash && arguments[i] == kAfterCrashOption && i + 1 < arguments.size()) {
      start.afterCrash = true;
      start.logPath = arguments[++i];
      start.recovered.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      break;
    }
    start.otherArguments.push_back(arguments[i]);
  }
  return start;
}

bool Install(const CrashHandlerConfig& config) {
  if (g_installed) Uninstall();
  platform::paths::EnsureFolder(config.reportFolder);
  g_reportDirFd = ::open(config.reportFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_reportDirFd < 0) return false;
  if (::pipe2(g_wakePipe, O_CLOEXEC) != 0 || ::pipe2(g_donePipe, O_CLOEXEC) != 0) {
    ClosePipe(g_wakePipe);
    ::close(g_reportDirFd);
    g_reportDirFd = -1;
    return false;
  }
  // The configuration and header are filled before the thread starts and the signals are hooked,
  // since both sides read them without a lock.
  g_config = config;
  g_rescueTimeoutMs = config.rescueTimeoutMs;
  g_entered = 0;
  RenderHeader();
  SetTraceLogListener(PublishTraceSnapshot);
  g_rescueThread = std::thread(RescueThreadMain);

  // A stack of its own so that a stack overflow can still be reported.
  g_altStackMemory.assign(64 * 1024, 0);
  // sigaltstack applies to the calling thread alone, so Install and Uninstall belong on the same
  // thread.
  g_altStack.ss_sp = g_altStackMemory.data();
  g_altStack.ss_size = g_altStackMemory.size();
  g_altStack.ss_flags = 0;
  ::sigaltstack(&g_altStack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
  g_installed = true;
  return true;
}

void Uninstall() {
  if (!g_installed) return;
  SetTraceLogListener(nullptr);
  // The signals are unhooked first, while the pipes and the folder descriptor are still open. The
  // thread is joined before the pipes close, as it reads from one of them.
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  const char stop = 0;
  WriteAll(g_wakePipe[1], &stop, 1);
  if (g_rescueThread.joinable()) g_rescueThread.join();
  ClosePipe(g_wakePipe);
  ClosePipe(g_donePipe);
  if (g_reportDirFd >= 0) ::close(g_reportDirFd);
  g_reportDirFd = -1;
  stack_t disable{};
  disable.ss_flags = SS_DISABLE;
  ::sigaltstack(&disable, nullptr);
  g_installed = false;
}

bool IsInstalled() { return g_installed; }

}  // namespace crash
