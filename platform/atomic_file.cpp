/*
 * Replaces files by writing a temporary neighbour and renaming it, and reads whole files into
 * memory. An AtomicFileWriter goes through Open, Write and Commit in that order; the first failure
 * is remembered and blocks the later steps until the next Open. The temporary's name stays in
 * tempPath_ until Commit succeeds or Abort removes the file, so a writer dropped halfway cleans up
 * after itself.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/string_table.h"

namespace platform {
namespace fs = std::filesystem;

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

// Keeps only the first error, and returns false so that callers can return its result directly.
bool AtomicFileWriter::Failure(int textId) {
  if (!failed_) error_ = FormatText(textId, target_) + ": " + std::strerror(errno);
  failed_ = true;
  return false;
}

bool AtomicFileWriter::Open(const std::string& targetPath) {
  Abort();
  target_ = targetPath;
  failed_ = false;
  error_.clear();
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    tempPath_ = targetPath + suffix;
    // O_EXCL refuses a name that exists instead of truncating another writer's file; only that
    // case earns a new random name.
    const int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      file_ = ::fdopen(fd, "wb");
      if (!file_) {
        ::close(fd);
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return Failure(text_id::kCannotWriteFileNamed);
      }
      return true;
    }
    if (errno != EEXIST) break;
  }
  tempPath_.clear();
  return Failure(text_id::kCannotCreateFile);
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (failed_ || !file_) return false;
  if (size && std::fwrite(data, 1, size, file_) != size) return Failure(text_id::kCannotWriteFileNamed);
  return true;
}

bool AtomicFileWriter::Commit() {
  if (failed_ || !file_) return false;
  if (std::fflush(file_) != 0) return Failure(text_id::kCannotWriteFileNamed);
  // Stdio's buffer must be emptied first, or the sync would miss its content. EINVAL means the
  // file does not support syncing, which is accepted.
  if (::fsync(::fileno(file_)) != 0 && errno != EINVAL) return Failure(text_id::kCannotWriteFileNamed);
  // Keep the old file's permissions when there is one.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) ::fchmod(::fileno(file_), st.st_mode & 07777);
  const int rc = std::fclose(file_);
  // fclose ends the stream even when it fails, so the pointer is dropped before rc is checked and
  // Abort cannot close it twice.
  file_ = nullptr;
  if (rc != 0) return Failure(text_id::kCannotWriteFileNamed);
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return Failure(text_id::kCannotReplaceFile);
  // The temporary name no longer exists after the rename; clearing it keeps Abort from unlinking
  // it.
  tempPath_.clear();
  return true;
}

void AtomicFileWriter::Abort() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, std::string* error) {
  AtomicFileWriter w;
  const bool ok = w.Open(path) && w.Write(data.data(), data.size()) && w.Commit();
  if (!ok && error) *error = w.Error();
  return ok;
}

bool WriteTextFileAtomically(const std::string& path, std::string_view text, std::string* error) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = FormatText(text_id::kCannotOpenFileNamed, path) + ": " + std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> bytes;
  // Read at once into a buffer of the file's length; what a file that grew
  // meanwhile holds beyond it follows in chunks.
  struct stat st {};
  // A file may report length 0 and still have content; the loop below then reads all of it.
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    // Cuts the buffer when the file turned out shorter than its reported length.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  }
  uint8_t chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    if (error) *error = FormatText(text_id::kCannotReadFile, path);
    return false;
  }
  out = std::move(bytes);
  return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace platform
