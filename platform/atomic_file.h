#pragma once
// Saving never destroys the old file: data goes to a temporary file in the same
// folder, every write and the close are checked, and only then is the
// temporary renamed over the target.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // Removes the temporary file when Commit was not reached.
  ~AtomicFileWriter();

  bool Open(const std::string& targetPath);
  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Flushes, syncs and closes the temporary file, then renames it over the target.
  bool Commit();
  // Drops the temporary file; the target stays as it was.
  void Abort();

  const std::string& Error() const { return error_; }
  const std::string& TempPath() const { return tempPath_; }

 private:
  bool Failure(int textId);  // the text names the file with "%s"

  std::string target_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string error_;
};

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, std::string* error = nullptr);
bool WriteTextFileAtomically(const std::string& path, std::string_view text, std::string* error = nullptr);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);
bool ReadTextFile(const std::string& path, std::string& out, std::string* error = nullptr);

}  // namespace platform
