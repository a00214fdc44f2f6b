/*
 * Builds and reads little-endian binary data, and lets a reader start on a file that is still
 * being loaded. ByteWriter collects bytes in memory and can hand them to a sink in chunks.
 * ByteReader walks over a span; once a check fails, failed_ stays set and later checks refuse too.
 * StreamedFile reads the front itself, then a thread fills the rest of the same buffer while
 * ByteArrival tells the waiting reader how far it has come. The order is Open, Reader, then
 * Finish, which says whether the whole file arrived.
 */
#include "platform/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/text.h"

namespace platform {

static_assert(std::endian::native == std::endian::little, "stored formats are little-endian");

void ByteWriter::WriteString(std::string_view text) {
  WriteI32(static_cast<int32_t>(text.size()));
  WriteBytes(text.data(), text.size());
}

// The prefix grows with the length: up to 254 it is one byte, up to 65533 it is FF and two bytes,
// so 300 becomes FF 2C 01, and beyond that it is FF FF FF and four bytes. 0xFFFE is never written
// as a short length, because the reader takes it as the mark of a wide string.
void ByteWriter::WriteFrameworkString(std::string_view text) {
  const size_t n = text.size();
  if (n < 0xFF) {
    WriteU8(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteU8(0xFF);
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU8(0xFF);
    WriteU16(0xFFFF);
    WriteU32(static_cast<uint32_t>(n));
  }
  WriteBytes(text.data(), n);
}

// Reaches only bytes still in buffer_: the offset counts from its start, and a drain empties it.
// An offset past the end is ignored.
void ByteWriter::PatchU32(size_t offset, uint32_t v) {
  if (offset + 4 <= buffer_.size()) std::memcpy(buffer_.data() + offset, &v, 4);
}

void ByteWriter::WriteBytes(const void* data, size_t size) {
  if (size == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), p, p + size);
  if (sink_ && buffer_.size() >= chunkSize_) Drain();
}

void ByteWriter::StreamTo(Sink sink, size_t chunkSize) {
  sink_ = std::move(sink);
  chunkSize_ = chunkSize;
  sinkFailed_ = false;
  streamed_ = 0;
  buffer_.reserve(chunkSize + chunkSize / 4);
  if (sink_ && buffer_.size() >= chunkSize_) Drain();
}

// Once the sink has refused, later data is thrown away, so the buffer does not pile up and Flush
// can report the failure at the end.
void ByteWriter::Drain() {
  if (!sinkFailed_ && !buffer_.empty()) {
    sinkFailed_ = !sink_(std::span<const uint8_t>(buffer_.data(), buffer_.size()));
    streamed_ += buffer_.size();
  }
  buffer_.clear();
}

bool ByteWriter::Flush() {
  if (sink_) Drain();
  return !sinkFailed_;
}

bool ByteWriter::SaveToFile(const std::string& path, std::string* error) const {
  return WriteFileAtomically(path, buffer_, error);
}

ByteReader::ByteReader(std::vector<uint8_t>&& owned)
    : owned_(std::move(owned)), data_(owned_), ready_(data_.size()) {}

ByteReader::ByteReader(ByteReader&& other) noexcept { *this = std::move(other); }

ByteReader& ByteReader::operator=(ByteReader&& other) noexcept {
  if (this == &other) return *this;
  // Has to be worked out before the move empties other.owned_. A reader over its own bytes must
  // point into the new owned_, while one over foreign bytes keeps the same view.
  const bool ownsData = !other.owned_.empty() && other.data_.data() == other.owned_.data();
  owned_ = std::move(other.owned_);
  data_ = ownsData ? std::span<const uint8_t>(owned_) : other.data_;
  pos_ = other.pos_;
  failed_ = other.failed_;
  waitFor_ = std::move(other.waitFor_);
  ready_ = other.ready_;
  other.waitFor_ = nullptr;
  other.data_ = {};
  other.ready_ = 0;
  other.pos_ = 0;
  return *this;
}

std::optional<ByteReader> ByteReader::FromFile(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, error)) return std::nullopt;
  return std::optional<ByteReader>(std::in_place, std::move(bytes));
}

bool ByteReader::ReadBytes(std::vector<uint8_t>& out, size_t size) {
  const uint8_t* p = nullptr;
  if (!Take(size, p)) return false;
  out.assign(p, p + size);
  return true;
}

// Refuses a count that the remaining data cannot hold, before the caller allocates for it.
// Dividing avoids an overflowing product: with 10 bytes left and items of 4, 10 / 4 = 2, so 3
// items fail.
bool ByteReader::CheckCount(int64_t count, size_t itemSize) {
  if (failed_ || count < 0) {
    failed_ = true;
    return false;
  }
  const size_t left = data_.size() - pos_;
  if (itemSize != 0 && static_cast<uint64_t>(count) > left / itemSize) {
    failed_ = true;
    return false;
  }
  return true;
}

// The position just past the last byte is allowed. With streamed data this can block until the
// bytes are there.
bool ByteReader::Seek(size_t position) {
  if (failed_ || position > data_.size() || (position > ready_ && !Await(position))) {
    failed_ = true;
    return false;
  }
  pos_ = position;
  return true;
}

bool ByteReader::ReadRawString(std::string& out, size_t maxLength) {
  int32_t n = 0;
  if (!ReadI32(n)) return false;
  if (n < 0 || static_cast<size_t>(n) > maxLength || !CheckCount(n, 1)) {
    failed_ = true;
    return false;
  }
  const uint8_t* p = nullptr;
  if (!Take(static_cast<size_t>(n), p)) return false;
  out.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
  return true;
}

bool ByteReader::ReadString(std::string& out, size_t maxLength) {
  std::string raw;
  if (!ReadRawString(raw, maxLength)) return false;
  // The cursor has already passed the full stored length, so cutting at the first zero does not
  // shift what is read next.
  const auto zero = raw.find('\0');
  if (zero != std::string::npos) raw.resize(zero);
  out = text::FromStored(raw);
  return true;
}

bool ByteReader::ReadFrameworkString(std::string& out) {
  // Returns false for two reasons, short data or the wide mark, and the wide flag tells them
  // apart. A wide string of two units starts FF FE FF 02, followed by four bytes of text.
  auto readLength = [this](uint32_t& n, bool& wide) -> bool {
    uint8_t b = 0;
    if (!ReadU8(b)) return false;
    if (b < 0xFF) {
      n = b;
      return true;
    }
    uint16_t w = 0;
    if (!ReadU16(w)) return false;
    if (w == 0xFFFE) {
      wide = true;
      return false;  // the caller reads the wide string's own prefix
    }
    if (w < 0xFFFF) {
      n = w;
      return true;
    }
    return ReadU32(n);
  };
  uint32_t n = 0;
  bool wide = false;
  if (!readLength(n, wide)) {
    if (!wide || failed_) return false;
    // A second wide mark after the first counts as an error.
    bool again = false;
    if (!readLength(n, again)) {
      failed_ = true;
      return false;
    }
  }
  if (wide) {
    if (!CheckCount(n, 2)) return false;
    std::u16string units(n, u'\0');
    for (uint32_t i = 0; i < n; ++i) {
      uint16_t u = 0;
      ReadU16(u);
      units[i] = static_cast<char16_t>(u);
    }
    out = text::FromUtf16(units);
    return true;
  }
  if (!CheckCount(n, 1)) return false;
  const uint8_t* p = nullptr;
  if (!Take(n, p)) return false;
  out = text::FromStored(std::string_view(reinterpret_cast<const char*>(p), n));
  return true;
}

// ------------------------------------------------------------ StreamedFile

namespace {
// Open reads this much itself: the front a caller looks at to tell the kind
// of file, and all of a small one.
constexpr size_t kHeadBytes = 64 * 1024;
// The thread hands on the bytes in pieces that grow from the first size to
// the last: the reader starts on the first soon, and the large ones that
// follow cost few wake-ups.
constexpr size_t kFirstPieceBytes = 64 * 1024;
constexpr size_t kPieceBytes = 1024 * 1024;

// Reads up to size bytes from where the file stands; how many were read
// (fewer only at its end), -1 on an error.
ssize_t ReadAt(int fd, uint8_t* to, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, to + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}
}  // namespace

void ByteArrival::Arrived(size_t there) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Changed under the mutex so that the store cannot fall between a waiter's test and its sleep,
    // which would lose the wake-up.
    ready_.store(there, std::memory_order_release);
  }
  moved_.notify_all();
}

void ByteArrival::Ended() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_.store(true, std::memory_order_release);
  }
  moved_.notify_all();
}

// Can return less than end when the source has ended, so the caller must compare.
size_t ByteArrival::WaitFor(size_t end) {
  // The reader mostly catches up with a piece about to come: waiting a
  // little without sleeping spares it being woken on a busy machine.
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
  do {
    const size_t there = ready_.load(std::memory_order_acquire);
    if (there >= end) return there;
    std::this_thread::yield();
  } while (!ended_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until);
  std::unique_lock<std::mutex> lock(mutex_);
  moved_.wait(lock, [&] {
    return ended_.load(std::memory_order_relaxed) || ready_.load(std::memory_order_relaxed) >= end;
  });
  return ready_.load(std::memory_order_relaxed);
}

struct StreamedFile::Arrival {
  ByteArrival bytes;
  std::atomic<bool> stop{false};
  bool ok = false;  // written by the thread before it ends
  std::thread worker;
};

std::unique_ptr<StreamedFile> StreamedFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<StreamedFile> file(new StreamedFile);
  // Once stored here, the descriptor is closed by the destructor, also on the early returns below.
  file->fd_ = fd;
  file->size_ = static_cast<size_t>(st.st_size);
  file->bytes_.reset(new (std::nothrow) uint8_t[file->size_]);
  if (!file->bytes_) return nullptr;
  const size_t head = std::min(file->size_, kHeadBytes);
  if (ReadAt(fd, file->bytes_.get(), head) != static_cast<ssize_t>(head)) return nullptr;
  file->head_ = head;
  return file;
}

// The thread writes into bytes_ and reads from fd_, so it has to be stopped and joined before
// either goes.
StreamedFile::~StreamedFile() {
  if (arrival_) {
    arrival_->stop.store(true, std::memory_order_relaxed);
    if (arrival_->worker.joinable()) arrival_->worker.join();
  }
  if (fd_ >= 0) ::close(fd_);
}

void StreamedFile::ReadRest() {
  Arrival& a = *arrival_;
  size_t done = head_;
  bool failed = false;
  size_t piece = kFirstPieceBytes;
  while (done < size_ && !a.stop.load(std::memory_order_relaxed)) {
    const size_t want = std::min(piece, size_ - done);
    piece = std::min(2 * piece, kPieceBytes);
    const ssize_t n = ReadAt(fd_, bytes_.get() + done, want);
    if (n > 0) {
      done += static_cast<size_t>(n);
      a.bytes.Arrived(done);
    }
    // Fewer bytes than asked for mean a read error or a file that shrank.
    if (n != static_cast<ssize_t>(want)) {
      failed = true;
      break;
    }
  }
  // A file that grew meanwhile is not the file that was sized.
  uint8_t more = 0;
  // Set before the thread ends and read after the join in Finish, so a plain bool is enough.
  a.ok = !failed && done == size_ && ReadAt(fd_, &more, 1) == 0;
  a.bytes.Ended();
}

// The returned reader calls back into this object, so the object must outlive it. Call this once:
// replacing arrival_ while its thread is still joinable would terminate the program.
ByteReader StreamedFile::Reader() {
  arrival_ = std::make_unique<Arrival>();
  arrival_->bytes.Arrived(head_);
  try {
    arrival_->worker = std::thread([this] { ReadRest(); });
  } catch (const std::system_error&) {
    // No thread to be had: read here and now.
    ReadRest();
  }
  return ByteReader(std::span<const uint8_t>(bytes_.get(), size_),
                    [this](size_t end) { return arrival_->bytes.WaitFor(end); });
}

// Waits for the thread to end. Data parsed earlier counts as complete only when this returns true;
// without a Reader call it returns false.
bool StreamedFile::Finish() {
  if (!arrival_) return false;
  if (arrival_->worker.joinable()) arrival_->worker.join();
  return arrival_->ok;
}

}  // namespace platform
