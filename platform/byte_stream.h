#pragma once
// Little-endian binary streams: the archive layer under every stored format.
// A reader never trusts a count or a length it reads: it checks them against
// the bytes left, and any short read puts the reader into a failed state that
// makes every later read fail too.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ByteWriter {
 public:
  ByteWriter() = default;

  void WriteU8(uint8_t v) { buffer_.push_back(v); }
  void WriteI8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
  void WriteU16(uint16_t v);
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteU64(uint64_t v);
  void WriteI64(int64_t v) { WriteU64(static_cast<uint64_t>(v)); }
  void WriteF32(float v);
  void WriteF64(double v);
  void WriteBytes(const void* data, size_t size);
  void WriteBytes(std::span<const uint8_t> data) { WriteBytes(data.data(), data.size()); }

  // Text record: signed 32-bit length, then the bytes, no terminator.
  void WriteString(std::string_view text);
  // The framework's length-prefixed string (1, 3 or 7 bytes of length prefix).
  void WriteFrameworkString(std::string_view text);

  // Overwrites 4 bytes already written (for counts known only afterwards).
  void PatchU32(size_t offset, uint32_t v);

  size_t Size() const { return buffer_.size(); }
  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  std::vector<uint8_t> TakeBuffer() { return std::move(buffer_); }
  void Clear() { buffer_.clear(); }

  // Writes the buffer to a file through a temporary file renamed over it.
  bool SaveToFile(const std::string& path, std::string* error = nullptr) const;

 private:
  std::vector<uint8_t> buffer_;
};

class ByteReader {
 public:
  // Upper bound of a single text record, to catch damaged lengths early.
  static constexpr size_t kMaxStringLength = 64u * 1024u * 1024u;

  ByteReader() = default;
  // Reads over bytes the caller keeps alive.
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  // Reads over its own copy (or moved buffer).
  explicit ByteReader(std::vector<uint8_t>&& owned);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ByteReader(ByteReader&& other) noexcept;
  ByteReader& operator=(ByteReader&& other) noexcept;

  // Loads a whole file; nullopt (and the reason in error) when it cannot be read.
  static std::optional<ByteReader> FromFile(const std::string& path, std::string* error = nullptr);

  bool ReadU8(uint8_t& v);
  bool ReadI8(int8_t& v);
  bool ReadU16(uint16_t& v);
  bool ReadI16(int16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadI32(int32_t& v);
  bool ReadU64(uint64_t& v);
  bool ReadI64(int64_t& v);
  bool ReadF32(float& v);
  bool ReadF64(double& v);
  bool ReadBytes(void* out, size_t size);
  bool ReadBytes(std::vector<uint8_t>& out, size_t size);
  bool Skip(size_t size);

  // Text record; the text is cut at the first zero byte and decoded from the
  // stored encoding (UTF-8, else Windows-1252). A negative or oversized length
  // fails the read.
  bool ReadString(std::string& out, size_t maxLength = kMaxStringLength);
  // The same record, bytes exactly as stored.
  bool ReadRawString(std::string& out, size_t maxLength = kMaxStringLength);
  // The framework's length-prefixed string, narrow or wide; decoded to UTF-8.
  bool ReadFrameworkString(std::string& out);

  // Checks that count items of itemSize bytes can still follow; fails the
  // reader when they cannot. Use before allocating for a count read from data.
  bool CheckCount(int64_t count, size_t itemSize);

  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return failed_ ? 0 : data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  bool Seek(size_t position);
  bool Failed() const { return failed_; }
  bool Ok() const { return !failed_; }
  // Marks the stream as bad (a caller found the content invalid).
  void Fail() { failed_ = true; }
  std::span<const uint8_t> Data() const { return data_; }

 private:
  bool Take(size_t size, const uint8_t*& where);

  std::vector<uint8_t> owned_;
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace platform
