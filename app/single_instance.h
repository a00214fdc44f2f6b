#pragma once
// One running copy of the program per user: an exclusive lock on a file in a
// private folder (mode 0700, the lock file 0600). The running copy listens on
// a local socket beside it so that a second start can hand over its files.

#include <string>

class SingleInstanceLock {
 public:
  // folder: empty for the per-user runtime folder of the program.
  explicit SingleInstanceLock(std::string folder = {}, std::string name = "velkorFoam");
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // False when another process holds the lock (or the lock file cannot be made).
  bool Acquire();
  // Lets a new copy start (language switch, restart after a crash).
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

  const std::string& Folder() const { return folder_; }
  std::string LockPath() const;
  std::string SocketPath() const;

  // $XDG_RUNTIME_DIR/VelkorFoam, else the program's per-user temporary folder.
  static std::string DefaultFolder();

 private:
  std::string folder_;
  std::string name_;
  int fd_ = -1;
};
