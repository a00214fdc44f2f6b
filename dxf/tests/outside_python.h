#pragma once
// Runs a script of the system's python (the one python3-ezdxf is installed
// for) with an argument list, its output going to a file.

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <string>
#include <vector>

extern char** environ;

namespace dxf::testing {

inline std::string SystemPython() { return VELKOR_PYTHON; }

// The exit status, or -1 when the program could not be started.
inline int RunPython(const std::vector<std::string>& args, const std::string& outputPath) {
  std::vector<std::string> all{SystemPython()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited == -1 && errno == EINTR);
  if (waited != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline bool HaveEzdxf(const std::string& scratch) { return RunPython({"-c", "import ezdxf"}, scratch) == 0; }

}  // namespace dxf::testing
