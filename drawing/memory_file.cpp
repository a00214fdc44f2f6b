/*
 * Fills a memory file from given bytes and copies them out again from a movable read position.
 */
#include "drawing/memory_file.h"

#include <algorithm>
#include <cstring>

CRuvMemFile::CRuvMemFile(std::span<const uint8_t> bytes) { WriteBytes(bytes); }

size_t CRuvMemFile::Read(void* buffer, size_t count) {
  const size_t length = Size();
  // Must precede the subtraction, which would wrap for a position past the end.
  if (count == 0 || position_ >= length) return 0;
  const size_t n = std::min(count, length - position_);
  std::memcpy(buffer, Buffer().data() + position_, n);
  position_ += n;
  return n;
}
