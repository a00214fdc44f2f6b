#pragma once
// Hand-over of data to the simulators: a per-user POSIX shared-memory block
// (mode 0600) holding the total length n + 4 as unsigned 32-bit little-endian
// followed by the n data bytes, and the scrambled copy of a G-code file for
// the cutting simulator.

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

// The byte the cutting simulator mixes in besides the file's key character.
inline constexpr uint8_t kScrambleConstant = 0x5A;

// Each byte of the copy is the source byte XOR (key XOR kScrambleConstant).
// Every read and write is checked; the source is deleted (when asked) only
// after the whole copy was written and closed. A failed copy is removed.
bool ScrambleCopyFile(const std::string& source, const std::string& target, bool deleteSource, char key);

// "E" + base name + extension in the folder of the G-code file, and the key:
// the last character of the base name (0 when the name is empty).
std::string ScrambledCopyPath(const std::string& gcodePath);
char ScrambleKey(const std::string& gcodePath);
