#pragma once
// Runs the outside programs the tests check our files with (LinuxCNC's
// rs274, the system's python with ezdxf): argument lists, never a shell.

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace platform::testing {

// A program found on the PATH, its input empty and its output and errors
// into a file; the exit status, or -1 when it could not start or did not exit.
inline int RunOutsideProgram(std::vector<std::string> args, const std::string& outputPath) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  pid_t waited = 0;
  // A signal may interrupt the wait; the child is still ours to reap.
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited == -1 && errno == EINTR);
  if (waited != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Whether a program of that name is on the PATH and may be run.
inline bool HaveOutsideProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t from = 0; from <= dirs.size();) {
    size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    std::string candidate = to > from ? dirs.substr(from, to - from) : std::string(".");
    candidate += '/';
    candidate += name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

// rs274 -g program canon, its output into log; the exit status. One run at
// a time on this machine: the interpreter dies with a bus error when several
// start at once, as the test programs' parallel runs would have them.
inline int RunRs274(const std::string& program, const std::string& canon, const std::string& log) {
  const char* tmp = std::getenv("TMPDIR");
  std::string lockPath = tmp && *tmp ? tmp : "/tmp";
  lockPath += "/velkor-rs274.lock";
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock >= 0)
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
  const int rc = RunOutsideProgram({"rs274", "-g", program, canon}, log);
  if (lock >= 0) ::close(lock);  // closing lets the lock go
  return rc;
}

}  // namespace platform::testing
