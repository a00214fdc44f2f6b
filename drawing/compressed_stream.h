#pragma once
// One snapshot of a drawing: held as a memory file, or, once compressed on a
// worker thread, as an in-memory ZIP archive with the single entry "a.dat"
// that is inflated again on the first read.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drawing/memory_file.h"

class CCompressedStream {
 public:
  enum State : int32_t { kEmpty = 0, kBeingWritten = 1, kBeingRead = 2, kCompressed = 3 };

  // Snapshots up to this size stay uncompressed.
  static constexpr size_t kCompressionThreshold = 1000;
  // Entries above this size show a progress display while a ZIP file is written.
  static constexpr size_t kProgressThreshold = 200000;
  static constexpr const char* kEntryName = "a.dat";

  // Dispatches the waiting messages of the user-interface thread while a
  // read waits for a worker; returns false when the program is quitting.
  using MessagePump = std::function<bool()>;
  static void SetMessagePump(MessagePump pump);

  CCompressedStream();
  virtual ~CCompressedStream();
  CCompressedStream(const CCompressedStream&) = delete;
  CCompressedStream& operator=(const CCompressedStream&) = delete;

  // The owning undo step's lock, held by the worker while it deflates. The
  // lock must outlive the stream, and must not be held by the caller of
  // BeginRead or WriteZipFile (they wait for the worker).
  void SetLock(std::mutex* lock) { lock_ = lock; }

  // Frees everything. A worker that is deflating is waited for; one still
  // waiting for the lock is called off, so the owner may clear while it
  // holds the lock.
  void Clear();
  bool HasData() const;
  bool IsCompressed() const { return compressed_.load() && uncompressedSize_.load() != 0; }

  // sizeHint: the expected size; the memory file grows as needed anyway.
  CRuvMemFile* BeginWrite(size_t sizeHint = 0);
  CRuvMemFile* GetWriteFile() { return memFile_.get(); }
  // The snapshot, its read position at 0: waits for a running worker, inflates a
  // compressed snapshot once. Null without data, when the program quits
  // while waiting, or when the compressed bytes are damaged.
  CRuvMemFile* BeginRead();

  // Deflates on a worker thread of its own; nothing without data or when
  // already compressed.
  void StartCompression();
  // Deflates on the calling thread.
  void Compress();
  // Writes the uncompressed snapshot as a ZIP file with the single entry
  // "a.dat" (through a temporary file). False when the file could not be
  // written; a compressed stream writes nothing.
  bool WriteZipFile(const std::string& path, bool showProgress);

  // Blocks until a running worker has finished and is joined.
  void WaitForWorker();

  // Test seam: called on the deflating thread just before it deflates, and by
  // Clear just before it waits for a running worker.
  enum class TestPoint { kDeflating, kClearWaits };
  void SetTestHook(std::function<void(TestPoint)> hook) { testHook_ = std::move(hook); }

  int32_t GetState() const { return state_.load(); }
  bool IsBusy() const { return busy_.load(); }
  bool IsInflated() const { return inflated_.load(); }
  int32_t GetCompressedSize() const { return compressedSize_.load(); }
  int32_t GetUncompressedSize() const { return uncompressedSize_.load(); }

 private:
  void SetBusy();
  void ClearBusy();
  void ClearData();

  // The data below belongs to the worker while busy is set; the flags and
  // sizes are atomic so that the other thread may look at them meanwhile.
  std::unique_ptr<CRuvMemFile> memFile_;
  std::atomic<bool> hasMemFile_{false};
  std::atomic<int32_t> state_{kEmpty};
  std::atomic<bool> busy_{false};
  std::atomic<bool> compressed_{false};
  std::atomic<bool> inflated_{false};
  std::vector<uint8_t> compressedBytes_;
  std::atomic<int32_t> compressedSize_{0};
  std::atomic<int32_t> uncompressedSize_{0};
  int32_t diskImage_ = 0;  // of the memory file that was compressed
  std::mutex* lock_ = nullptr;
  std::mutex workMutex_;  // one compression at a time
  std::atomic<bool> cancel_{false};

  // Completion event of the worker: busy cleared under doneMutex_.
  std::mutex doneMutex_;
  std::condition_variable doneEvent_;
  std::thread worker_;
  std::function<void(TestPoint)> testHook_;
};
