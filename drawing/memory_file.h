#pragma once
// Memory files: the byte stream that compressed saves, backups, undo
// snapshots and copy buffers are written into. Records are written through
// the stream's own writer; they are read back through Reader().

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/byte_stream.h"

// The memory file of drawings, with the disk-image flag: 1 when it holds the
// image of a drawing file (compressed save, backup), 0 for an in-memory
// snapshot (undo step, copy buffer). Records whose snapshot-only fields
// depend on it are told IsSnapshot() by their caller.
class CRuvMemFile : public platform::ByteWriter {
 public:
  CRuvMemFile() = default;
  // Holding a copy of bytes (the inflated copy of a compressed snapshot).
  explicit CRuvMemFile(std::span<const uint8_t> bytes);

  int32_t GetDiskImage() const { return diskImage_; }
  void SetDiskImage(int32_t diskImage) { diskImage_ = diskImage; }
  bool IsSnapshot() const { return diskImage_ == 0; }

  // Appends count bytes (nothing when count is 0).
  void Write(const void* data, size_t count) { WriteBytes(data, count); }
  // Copies up to count bytes from the read position and advances it; 0 when
  // count is 0 or the position is at or past the end. Never throws.
  size_t Read(void* buffer, size_t count);
  // The read position may lie past the end.
  void Seek(size_t position) { position_ = position; }
  void SeekToBegin() { position_ = 0; }
  size_t GetPosition() const { return position_; }
  size_t GetLength() const { return Size(); }

  std::span<const uint8_t> Data() const { return {Buffer().data(), Buffer().size()}; }
  // A reader over the whole content; valid until the file is written again.
  platform::ByteReader Reader() const { return platform::ByteReader(Data()); }

 private:
  int32_t diskImage_ = 0;
  size_t position_ = 0;
};

// A memory file of its own kind, without the flag: records treat it like a
// file on disk.
class CRuvMemFile2 : public platform::ByteWriter {};
