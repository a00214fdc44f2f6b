#pragma once
// The square fixture job (a 100 x 100 square profiled with a 6 mm tool, 3
// deep, in a 140 x 140 x 20 stock whose Z origin is its top) and LinuxCNC's
// rs274 run on the G-code written for it.

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cam/paths.h"
#include "cam/tests/cam_test_support.h"
#include "cam/toolpath_moves.h"

extern char** environ;

namespace cam::testing {

inline CToolpath SquareJob(CQvxCurves& c) {
  CQvxCurve& square = MakeRegion(c, Box(0, 0, 100, 100));
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
  t.name = "Square";
  t.safeZ = 5, t.homeX = -10, t.homeY = -10, t.homeZ = 20;
  t.tool.feedRate = 20, t.tool.plungeRate = 5, t.tool.spindleSpeed = 18000, t.tool.toolNumber = 3;
  EXPECT_EQ(UpdateToolpathGeometry(t, c, true), "");
  return t;
}

inline StockBlock SquareJobStock() {
  StockBlock stock;
  stock.rect = CRectD(-20, 120, 120, -20);
  stock.thickness = 20;
  stock.originOnTop = true;
  return stock;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool HaveRs274() {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
    if (::access((std::string(dir) + "rs274").c_str(), X_OK) == 0) return true;
  return false;
}

// Holds the lock that lets one rs274 run at a time on this machine: the
// interpreter dies with a bus error when several start at once, as the test
// programs' parallel runs would have them.
class Rs274RunLock {
 public:
  Rs274RunLock() {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = tmp && *tmp ? tmp : "/tmp";
    path += "/velkor-rs274.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~Rs274RunLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  Rs274RunLock(const Rs274RunLock&) = delete;
  Rs274RunLock& operator=(const Rs274RunLock&) = delete;

 private:
  int fd_ = -1;
};

// rs274 -g program canon, its output into log; the exit status.
inline int RunRs274(const std::string& program, const std::string& canon, const std::string& log) {
  const Rs274RunLock oneAtATime;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string a0 = "rs274", a1 = "-g";
  std::string p = program, c = canon;
  char* argv[] = {a0.data(), a1.data(), p.data(), c.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "rs274", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  pid_t waited = 0;
  // A signal may interrupt the wait; the child is still ours to reap.
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited == -1 && errno == EINTR);
  if (waited != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Point3 {
  double x, y, z;
};

// The end points the interpreter moved through.
inline std::vector<Point3> Rs274Points(const std::string& canon) {
  std::vector<Point3> points;
  const std::regex motion(R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\))");
  for (std::sregex_iterator m(canon.begin(), canon.end(), motion), e; m != e; ++m) {
    std::vector<double> v;
    std::stringstream values((*m)[2].str());
    for (std::string field; std::getline(values, field, ',');) v.push_back(std::stod(field));
    if ((*m)[1] == "ARC_FEED" && v.size() >= 6)
      points.push_back({v[0], v[1], v[5]});
    else if (v.size() >= 3)
      points.push_back({v[0], v[1], v[2]});
  }
  return points;
}

}  // namespace cam::testing
