#include "app/simulator_handover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/paths.h"

bool ScrambleCopyFile(const std::string& source, const std::string& target, bool deleteSource, char key) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  const uint8_t mix = static_cast<uint8_t>(static_cast<uint8_t>(key) ^ kScrambleConstant);
  bool ok = true;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) buffer[i] ^= mix;
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  struct stat st {};
  const bool regular = ::fstat(out, &st) == 0 && S_ISREG(st.st_mode);
  if (regular && ::fsync(out) != 0) ok = false;
  if (::close(out) != 0) ok = false;
  if (!ok) {
    if (regular) ::unlink(target.c_str());
    return false;
  }
  if (deleteSource) ::unlink(source.c_str());
  return true;
}

std::string ScrambledCopyPath(const std::string& gcodePath) {
  std::string name = "E";
  name += platform::paths::FileName(gcodePath);
  return platform::paths::Join(platform::paths::Parent(gcodePath), name);
}

char ScrambleKey(const std::string& gcodePath) {
  const std::string stem = platform::paths::Stem(gcodePath);
  return stem.empty() ? '\0' : stem.back();
}
