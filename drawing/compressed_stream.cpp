/*
 * Holds a snapshot as a plain memory file and exchanges it for a single-entry archive, usually on
 * a worker thread. BeginWrite empties the stream and hands out the file; once the caller has
 * filled it, StartCompression lets a worker run Compress, which frees that file. BeginRead waits
 * for the worker and returns either the plain file or one inflated from the archive. The busy flag
 * tells waiting readers that the data is free again, and joining the thread completes the
 * handover.
 */
#include "drawing/compressed_stream.h"

#include <chrono>
#include <limits>
#include <system_error>

#include "drawing/zip_archive.h"
#include "platform/atomic_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace {
constexpr int kProgressSteps = 30;

// One pump serves the streams of the whole program; an empty one means BeginRead simply waits.
CCompressedStream::MessagePump& Pump() {
  static CCompressedStream::MessagePump pump;
  return pump;
}

}  // namespace

void CCompressedStream::SetMessagePump(MessagePump pump) { Pump() = std::move(pump); }

CCompressedStream::CCompressedStream() = default;

CCompressedStream::~CCompressedStream() { Clear(); }

void CCompressedStream::SetBusy() { busy_.store(true); }

// The flag changes under the mutex so that a reader between testing it and going to sleep cannot
// miss the notification.
void CCompressedStream::ClearBusy() {
  {
    std::lock_guard<std::mutex> guard(doneMutex_);
    busy_.store(false);
  }
  doneEvent_.notify_all();
}

void CCompressedStream::WaitForWorker() {
  if (worker_.joinable()) worker_.join();
}

// Touches data the worker may be using, so it must run only after the join in Clear.
void CCompressedStream::ClearData() {
  compressedBytes_ = {};
  memFile_.reset();
  hasMemFile_.store(false);
  compressedSize_.store(0);
  uncompressedSize_.store(0);
  compressed_.store(false);
  inflated_.store(false);
  state_.store(kEmpty);
}

void CCompressedStream::Clear() {
  // The worker owns the data until it has finished.
  if (worker_.joinable()) {
    // Must come before the join: a worker still trying for a lock held by this caller would
    // otherwise never end.
    cancel_.store(true);
    if (testHook_) testHook_(TestPoint::kClearWaits);
    worker_.join();
    // Reset, or the next worker would call itself off at once.
    cancel_.store(false);
  }
  ClearData();
}

bool CCompressedStream::HasData() const {
  // Reads only atomics, so it may be asked while a worker is replacing the memory file.
  return compressedSize_.load() != 0 || uncompressedSize_.load() != 0 || hasMemFile_.load();
}

// The stream keeps ownership. The pointer goes stale when the stream is cleared or Compress swaps
// the file for the archive.
CRuvMemFile* CCompressedStream::BeginWrite(size_t sizeHint) {
  Clear();
  state_.store(kBeingWritten);
  memFile_ = std::make_unique<CRuvMemFile>();
  memFile_->Reserve(sizeHint);
  hasMemFile_.store(true);
  return memFile_.get();
}

void CCompressedStream::StartCompression() {
  if (!HasData() || IsCompressed()) return;
  // An earlier worker has to be joined first, because assigning to a joinable std::thread ends the
  // program.
  WaitForWorker();
  // Set before the thread exists, so a BeginRead that follows at once enters its pumping wait
  // instead of blocking in the join.
  SetBusy();
  try {
    worker_ = std::thread([this] {
      std::unique_lock<std::mutex> stepLock;
      if (lock_) {
        // The owner may hold its lock while it clears the stream (its
        // destructor does): then the clear cancels a worker that has not
        // started deflating, instead of both waiting for each other.
        stepLock = std::unique_lock<std::mutex>(*lock_, std::defer_lock);
        while (!stepLock.try_lock()) {
          if (cancel_.load()) {
            ClearBusy();
            return;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      // The cancel may have come just as the lock was won. Compress clears busy itself; the other
      // branch has to do so here.
      if (!cancel_.load()) Compress();
      else ClearBusy();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the snapshot simply stays uncompressed.
    ClearBusy();
  }
}

void CCompressedStream::Compress() {
  std::lock_guard<std::mutex> work(workMutex_);
  SetBusy();
  const size_t length = memFile_ ? memFile_->GetLength() : 0;
  // 1000 bytes stay as they are and 1001 are deflated. The upper bound exists because the sizes
  // are kept as 32-bit integers.
  if (!compressed_.load() && memFile_ && length > kCompressionThreshold &&
      length <= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    if (testHook_) testHook_(TestPoint::kDeflating);
    std::optional<std::vector<uint8_t>> archive;
    try {
      archive = drawing::zip::CreateSingleEntryArchive(kEntryName, memFile_->Data(), length + 1000);
    } catch (const std::exception&) {
      archive.reset();
    }
    // When deflating fails the snapshot simply stays uncompressed.
    if (archive) {
      // Saved before the file is freed, since BeginRead sets it on the inflated file.
      diskImage_ = memFile_->GetDiskImage();
      memFile_.reset();
      hasMemFile_.store(false);
      uncompressedSize_.store(static_cast<int32_t>(length));
      compressedBytes_ = std::move(*archive);
      compressedSize_.store(static_cast<int32_t>(compressedBytes_.size()));
      state_.store(kCompressed);
      inflated_.store(false);
      // Set last, so whoever sees this flag finds the sizes already stored.
      compressed_.store(true);
    }
  }
  ClearBusy();
}

CRuvMemFile* CCompressedStream::BeginRead() {
  // Waits in slices of at most 10 ms so that the pump runs between them, without the mutex held.
  while (busy_.load()) {
    if (const MessagePump& pump = Pump(); pump && !pump()) return nullptr;
    std::unique_lock<std::mutex> lock(doneMutex_);
    doneEvent_.wait_for(lock, std::chrono::milliseconds(10), [this] { return !busy_.load(); });
  }
  WaitForWorker();
  state_.store(kBeingRead);
  if (compressed_.load()) {
    // The inflated file is kept beside the archive, so later reads only rewind it.
    if (inflated_.load() && memFile_) {
      memFile_->SeekToBegin();
      return memFile_.get();
    }
    if (compressedBytes_.empty()) return nullptr;
    const size_t expected = static_cast<size_t>(uncompressedSize_.load());
    auto entry = drawing::zip::ReadFirstEntry(compressedBytes_, expected);
    // An entry of any other length than the one recorded at compression counts as damaged.
    if (!entry || entry->bytes.size() != expected) return nullptr;
    memFile_ = std::make_unique<CRuvMemFile>(entry->bytes);
    memFile_->SetDiskImage(diskImage_);
    hasMemFile_.store(true);
    inflated_.store(true);
    return memFile_.get();
  }
  if (!memFile_) return nullptr;
  memFile_->SeekToBegin();
  return memFile_.get();
}

bool CCompressedStream::WriteZipFile(const std::string& path, bool showProgress) {
  WaitForWorker();
  SetBusy();
  bool ok = false;
  const size_t length = memFile_ ? memFile_->GetLength() : 0;
  if (!IsCompressed() && memFile_ && length > 0 &&
      length <= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    // IsCompressed stays false after this, as it also needs the compressed flag.
    uncompressedSize_.store(static_cast<int32_t>(length));
    std::unique_ptr<platform::Progress> progress;
    drawing::zip::DeflateProgress onChunk;
    if (showProgress && length > kProgressThreshold) {
      const std::string text = platform::LoadText(platform::text_id::kFileWriting);
      progress = platform::UI().BeginProgress(text, false);
      if (progress) {
        progress->SetText(text);
        progress->SetRange(0, kProgressSteps);
        onChunk = [&progress](size_t consumed, size_t total) {
          // Scales to the 30 steps: 100000 of 300000 bytes gives position 10.
          progress->SetPosition(static_cast<int>(consumed * kProgressSteps / total));
        };
      }
    }
    try {
      auto archive = drawing::zip::CreateSingleEntryArchive(kEntryName, memFile_->Data(), length + 1000, onChunk);
      ok = archive && platform::WriteFileAtomically(path, *archive);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  ClearBusy();
  return ok;
}
