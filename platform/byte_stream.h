#pragma once
// Little-endian binary streams: the archive layer under every stored format.
// A reader never trusts a count or a length it reads: it checks them against
// the bytes left, and any short read puts the reader into a failed state that
// makes every later read fail too.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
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
  void WriteU16(uint16_t v) { WriteBytes(&v, sizeof v); }
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU32(uint32_t v) { WriteBytes(&v, sizeof v); }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteU64(uint64_t v) { WriteBytes(&v, sizeof v); }
  void WriteI64(int64_t v) { WriteU64(static_cast<uint64_t>(v)); }
  void WriteF32(float v) { WriteBytes(&v, sizeof v); }
  void WriteF64(double v) { WriteBytes(&v, sizeof v); }
  void WriteBytes(const void* data, size_t size);
  void WriteBytes(std::span<const uint8_t> data) { WriteBytes(data.data(), data.size()); }

  // Text record: signed 32-bit length, then the bytes, no terminator.
  void WriteString(std::string_view text);
  // The framework's length-prefixed string (1, 3 or 7 bytes of length prefix).
  void WriteFrameworkString(std::string_view text);

  // Overwrites 4 bytes already written (for counts known only afterwards).
  void PatchU32(size_t offset, uint32_t v);

  // Room for at least this many bytes in all, so that a large image is not
  // moved again and again while it grows.
  void Reserve(size_t bytes) { buffer_.reserve(bytes); }

  size_t Size() const { return buffer_.size(); }
  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  std::vector<uint8_t> TakeBuffer() { return std::move(buffer_); }
  void Clear() { buffer_.clear(); }

  // Writes the buffer to a file through a temporary file renamed over it.
  bool SaveToFile(const std::string& path, std::string* error = nullptr) const;

  // Streaming: the bytes gathered are handed to sink whenever chunkSize of
  // them have come together, and the buffer starts again, so that a large
  // image never lies in memory whole. While streaming, Buffer(), Size() and
  // PatchU32 see only the bytes not handed on yet. A sink that returns false
  // gets nothing more; Flush() then reports the failure.
  using Sink = std::function<bool(std::span<const uint8_t>)>;
  void StreamTo(Sink sink, size_t chunkSize);
  // Hands on what is left; false when the sink refused any chunk.
  bool Flush();
  // The bytes handed on so far.
  size_t Streamed() const { return streamed_; }

 private:
  void Drain();

  std::vector<uint8_t> buffer_;
  Sink sink_;
  size_t chunkSize_ = 0;
  size_t streamed_ = 0;
  bool sinkFailed_ = false;
};

class ByteReader {
 public:
  // Upper bound of a single text record, to catch damaged lengths early.
  static constexpr size_t kMaxStringLength = 64u * 1024u * 1024u;

  ByteReader() = default;
  // Reads over bytes the caller keeps alive.
  explicit ByteReader(std::span<const uint8_t> data) : data_(data), ready_(data.size()) {}
  // Reads over its own copy (or moved buffer).
  explicit ByteReader(std::vector<uint8_t>&& owned);
  // Reads over bytes that are still arriving, front first: data has its
  // final size, and waitFor(end) blocks until the bytes before end are there
  // or no more will come, and gives how many are there.
  using WaitForBytes = std::function<size_t(size_t end)>;
  ByteReader(std::span<const uint8_t> data, WaitForBytes waitFor) : data_(data), waitFor_(std::move(waitFor)) {}
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ByteReader(ByteReader&& other) noexcept;
  ByteReader& operator=(ByteReader&& other) noexcept;

  // Loads a whole file; nullopt (and the reason in error) when it cannot be read.
  static std::optional<ByteReader> FromFile(const std::string& path, std::string* error = nullptr);

  bool ReadU8(uint8_t& v) { return ReadBytes(&v, 1); }
  bool ReadI8(int8_t& v) { return ReadBytes(&v, 1); }
  bool ReadU16(uint16_t& v) { return ReadBytes(&v, 2); }
  bool ReadI16(int16_t& v) { return ReadBytes(&v, 2); }
  bool ReadU32(uint32_t& v) { return ReadBytes(&v, 4); }
  bool ReadI32(int32_t& v) { return ReadBytes(&v, 4); }
  bool ReadU64(uint64_t& v) { return ReadBytes(&v, 8); }
  bool ReadI64(int64_t& v) { return ReadBytes(&v, 8); }
  bool ReadF32(float& v) { return ReadBytes(&v, 4); }
  bool ReadF64(double& v) { return ReadBytes(&v, 8); }
  bool ReadBytes(void* out, size_t size) {
    const uint8_t* p = nullptr;
    if (!Take(size, p)) return false;
    if (size) std::memcpy(out, p, size);
    return true;
  }
  bool ReadBytes(std::vector<uint8_t>& out, size_t size);
  // The next size bytes, read past at once; null, with nothing read and the
  // stream still sound, when fewer are left (the caller then reads field by
  // field, to fail where that fails).
  const uint8_t* TakeIfThere(size_t size) {
    if (failed_ || (size > ready_ - pos_ && !Await(pos_ + size))) return nullptr;
    const uint8_t* p = data_.data() + pos_;
    pos_ += size;
    return p;
  }
  bool Skip(size_t size) {
    const uint8_t* p = nullptr;
    return Take(size, p);
  }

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
  // All the bytes (of a stream still arriving, once they are all there).
  std::span<const uint8_t> Data() const {
    if (waitFor_ && ready_ < data_.size()) ready_ = waitFor_(data_.size());
    return data_.first(ready_);
  }

 private:
  bool Take(size_t size, const uint8_t*& where) {
    if (failed_ || (size > ready_ - pos_ && !Await(pos_ + size))) {
      failed_ = true;
      return false;
    }
    where = data_.data() + pos_;
    pos_ += size;
    return true;
  }
  // Waits for the bytes before end of a stream still arriving.
  bool Await(size_t end) const {
    if (!waitFor_ || end > data_.size()) return false;
    ready_ = waitFor_(end);
    return end <= ready_;
  }

  std::vector<uint8_t> owned_;
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
  // The bytes there (of a stream still arriving, so far) and how to wait for more.
  mutable size_t ready_ = 0;
  WaitForBytes waitFor_;
};

// Bytes arriving front first from a thread of their own: that thread says
// how many are there and, once, that no more will come; a reader waits for
// the bytes before a position (ByteReader's waiting form).
class ByteArrival {
 public:
  void Arrived(size_t there);
  void Ended();
  // Waits until the bytes before end are there or no more will come; how
  // many are there.
  size_t WaitFor(size_t end);

 private:
  std::mutex mutex_;
  std::condition_variable moved_;
  std::atomic<size_t> ready_{0};
  std::atomic<bool> ended_{false};
};

// A regular file read front first on a thread of its own, so that a
// ByteReader can work through the bytes already there while the rest
// arrives. Open reads the first bytes itself; Reader starts on the rest.
class StreamedFile {
 public:
  // Null when the file cannot be opened or is not a regular file of at least
  // one byte (the caller then reads it whole, which names the reason).
  static std::unique_ptr<StreamedFile> Open(const std::string& path);
  // Stops reading and waits for the thread.
  ~StreamedFile();
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // The bytes Open read (all of a small file).
  std::span<const uint8_t> Head() const { return {bytes_.get(), head_}; }
  // A reader over the whole file, of its length at opening; valid while this
  // object lives. Call once.
  ByteReader Reader();
  // Waits for the end: true when the file gave exactly its length at
  // opening, false when reading failed or the file grew or shrank meanwhile.
  bool Finish();

 private:
  struct Arrival;
  StreamedFile() = default;
  void ReadRest();

  int fd_ = -1;
  size_t size_ = 0;
  size_t head_ = 0;
  // Not zeroed first: every byte a reader may see has been read into it.
  std::unique_ptr<uint8_t[]> bytes_;
  std::unique_ptr<Arrival> arrival_;
};

}  // namespace platform
