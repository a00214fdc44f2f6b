#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"

SingleInstanceLock::SingleInstanceLock(std::string folder, std::string name)
    : folder_(folder.empty() ? DefaultFolder() : std::move(folder)), name_(std::move(name)) {}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

std::string SingleInstanceLock::DefaultFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return platform::paths::Join(runtime, "VelkorFoam");
  return platform::paths::ProgramTempFolder("VelkorFoam");
}

std::string SingleInstanceLock::LockPath() const { return platform::paths::Join(folder_, name_ + ".lock"); }
std::string SingleInstanceLock::SocketPath() const { return platform::paths::Join(folder_, name_ + ".sock"); }

bool SingleInstanceLock::Acquire() {
  if (fd_ >= 0) return true;
  platform::paths::EnsureFolder(folder_);
  ::chmod(folder_.c_str(), 0700);
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
