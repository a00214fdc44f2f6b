#pragma once
// Hand-over of data between programs: a per-user POSIX shared-memory block
// (mode 0600) holding the total length n + 4 as unsigned 32-bit little-endian
// followed by the n data bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The system name of a block: "/" + name + "-" + the user id.
std::string SharedBlockSystemName(const std::string& name);

class SharedMemoryBlock {
 public:
  enum class Result { Ok, AlreadyExists, Failed };

  SharedMemoryBlock() = default;
  ~SharedMemoryBlock();
  SharedMemoryBlock(SharedMemoryBlock&& other) noexcept;
  SharedMemoryBlock& operator=(SharedMemoryBlock&& other) noexcept;

  // Creates the block (never opens an existing one) and writes the length
  // prefix and the data.
  Result Create(const std::string& name, std::span<const uint8_t> data);
  // Removes the name and closes the block; a receiver that mapped it keeps
  // its mapping.
  void Release();
  bool IsValid() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string systemName_;
  int fd_ = -1;
};

// Receiving side: opens the block by name and returns its data after
// checking the length prefix against the size of the mapping.
bool ReadSharedMemoryBlock(const std::string& name, std::vector<uint8_t>& data, std::string* error = nullptr);
