/*
 * Hands a block of bytes from one process to another through a named POSIX shared-memory object.
 * The sending side creates the object, fills it through a short-lived mapping and then keeps just
 * the descriptor and the names. The object can be found by name until Release, which the
 * destructor also calls, unlinks it, so the sender has to hold its block until the receiver has
 * opened it. The receiving side derives the same system name, maps the object read-only, checks
 * the length prefix and copies the data out.
 */
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/string_table.h"

std::string SharedBlockSystemName(const std::string& name) {
  std::string safe;
  // Portable names have a slash only at the front, so inner ones are replaced: "a/b" for user 1000
  // becomes "/a_b-1000".
  for (char c : name) safe += (c == '/' ? '_' : c);
  return "/" + safe + "-" + std::to_string(::getuid());
}

SharedMemoryBlock::~SharedMemoryBlock() { Release(); }

SharedMemoryBlock::SharedMemoryBlock(SharedMemoryBlock&& other) noexcept
    : name_(std::move(other.name_)), systemName_(std::move(other.systemName_)), fd_(other.fd_) {
  // A descriptor of -1 makes Release do nothing; otherwise the moved-from object would unlink and
  // close the block now owned here.
  other.fd_ = -1;
}

SharedMemoryBlock& SharedMemoryBlock::operator=(SharedMemoryBlock&& other) noexcept {
  if (this != &other) {
    Release();
    name_ = std::move(other.name_);
    systemName_ = std::move(other.systemName_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

SharedMemoryBlock::Result SharedMemoryBlock::Create(const std::string& name, std::span<const uint8_t> data) {
  Release();
  // The stored length counts its own 4 bytes and must still fit 32 bits.
  if (data.size() > 0xFFFFFFFFull - 4) return Result::Failed;
  const std::string systemName = SharedBlockSystemName(name);
  const int fd = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? Result::AlreadyExists : Result::Failed;
  const size_t total = data.size() + 4;
  auto fail = [&] {
    ::close(fd);
    ::shm_unlink(systemName.c_str());
    return Result::Failed;
  };
  if (::ftruncate(fd, static_cast<off_t>(total)) != 0) return fail();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < total) return fail();
  void* view = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) return fail();
  auto* bytes = static_cast<uint8_t*>(view);
  const uint32_t length = static_cast<uint32_t>(total);
  // Low byte first whatever the host's byte order: 10 data bytes give a total of 14, stored as 0E
  // 00 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(length >> (8 * i));
  if (!data.empty()) std::memcpy(bytes + 4, data.data(), data.size());
  ::munmap(view, total);
  name_ = name;
  systemName_ = systemName;
  fd_ = fd;
  return Result::Ok;
}

void SharedMemoryBlock::Release() {
  if (fd_ < 0) return;
  ::shm_unlink(systemName_.c_str());
  ::close(fd_);
  fd_ = -1;
}

bool ReadSharedMemoryBlock(const std::string& name, std::vector<uint8_t>& data, std::string* error) {
  auto failure = [&](int what) {
    if (error) *error = platform::LoadText(what);
    return false;
  };
  const int fd = ::shm_open(SharedBlockSystemName(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return failure(platform::text_id::kNoSharedBlock);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 4) {
    ::close(fd);
    return failure(platform::text_id::kSharedBlockTooSmall);
  }
  const size_t size = static_cast<size_t>(st.st_size);
  void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (view == MAP_FAILED) return failure(platform::text_id::kSharedBlockUnmapped);
  const auto* bytes = static_cast<const uint8_t*>(view);
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  // The object may be larger than what was written, so the prefix decides how much is copied; a
  // length of 4 means no data.
  bool ok = length >= 4 && length <= size;
  if (ok) data.assign(bytes + 4, bytes + length);
  ::munmap(view, size);
  return ok || failure(platform::text_id::kSharedBlockBadLength);
}
