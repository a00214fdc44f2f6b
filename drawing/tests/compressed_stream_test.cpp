/*
 * Checks CCompressedStream, which takes written bytes, deflates them on a worker thread and
 * inflates them again for reading. The tests write through BeginWrite, start compression, and
 * compare what BeginRead hands back with the original bytes. Where thread order matters, a test
 * holds the mutex given to SetLock or stops the worker in the test hook, so the outcome does not
 * hang on scheduling. The message pump is static state that BeginRead runs while it waits. Saving
 * to a zip file and reuse after a clear are covered too.
 */
#include "drawing/compressed_stream.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "drawing/zip_archive.h"
#include "platform/atomic_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

std::vector<uint8_t> Snapshot(size_t size) {
  std::vector<uint8_t> data(size);
  // The pattern repeats after 251 bytes, not 256, so data shifted by a 256-byte block differs at
  // each position: byte 0 is 0, byte 256 is 5.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i % 251);
  return data;
}

void Fill(CCompressedStream& stream, const std::vector<uint8_t>& data) {
  CRuvMemFile* file = stream.BeginWrite(1024);
  // ASSERT_NE returns from Fill alone, so after a failure here the calling test still runs on.
  ASSERT_NE(file, nullptr);
  file->Write(data.data(), data.size());
}

std::vector<uint8_t> Content(CRuvMemFile* file) {
  // A null file gives an empty vector, so a comparison with real data fails instead of crashing.
  // Null and empty files therefore look alike to callers.
  if (!file) return {};
  std::vector<uint8_t> out(static_cast<size_t>(file->GetLength()));
  EXPECT_EQ(file->Read(out.data(), out.size()), out.size());
  return out;
}

// Installs a message pump for one test.
class ScopedPump {
 public:
  explicit ScopedPump(CCompressedStream::MessagePump pump) { CCompressedStream::SetMessagePump(std::move(pump)); }
  // The pump is shared by all streams and its lambda may refer to a test's locals, so it has to be
  // gone before they are. An earlier pump is not restored.
  ~ScopedPump() { CCompressedStream::SetMessagePump({}); }
};

TEST(CompressedStreamTest, SnapshotIsDeflatedOnAWorkerAndInflatedOnceOnDemand) {
  const std::vector<uint8_t> data = Snapshot(1001);
  std::mutex stepLock;
  // Declared after the mutex and before the lock on it: on leaving the test the lock is released
  // first, then the stream is destroyed, and the mutex goes last.
  CCompressedStream stream;
  stream.SetLock(&stepLock);
  Fill(stream, data);

  // While the test holds the step's lock the worker cannot start deflating,
  // so the read below must wait for it, pumping messages meanwhile.
  std::unique_lock<std::mutex> held(stepLock);
  stream.StartCompression();
  EXPECT_TRUE(stream.IsBusy());
  EXPECT_FALSE(stream.IsCompressed());
  int pumped = 0;
  ScopedPump pump([&] {
    // Only the first call may unlock, since a unique_lock that no longer owns its mutex throws. A
    // mutex must also be released by the thread that locked it, so this relies on BeginRead
    // pumping on its own thread.
    if (++pumped == 1) held.unlock();
    return true;
  });

  CRuvMemFile* first = stream.BeginRead();
  EXPECT_GE(pumped, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(stream.IsBusy());
  EXPECT_TRUE(stream.IsCompressed());
  EXPECT_TRUE(stream.IsInflated());
  EXPECT_EQ(stream.GetState(), CCompressedStream::kBeingRead);
  EXPECT_EQ(stream.GetUncompressedSize(), 1001);
  EXPECT_GT(stream.GetCompressedSize(), 0);
  EXPECT_TRUE(first->IsSnapshot());
  EXPECT_EQ(Content(first), data);

  // The second read reuses the inflated copy, rewound.
  CRuvMemFile* second = stream.BeginRead();
  EXPECT_EQ(second, first);
  EXPECT_EQ(Content(second), data);
}

TEST(CompressedStreamTest, OnlySnapshotsAboveThresholdAreCompressed) {
  struct Case {
    size_t size;
    // The limit is exclusive: 1000 bytes stay as written, 1001 are deflated.
    bool compressed;
  } cases[] = {{0, false}, {1000, false}, {1001, true}, {50000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    CCompressedStream stream;
    const std::vector<uint8_t> data = Snapshot(c.size);
    Fill(stream, data);
    stream.Compress();
    EXPECT_EQ(stream.IsCompressed(), c.compressed);
    EXPECT_EQ(stream.GetState(), c.compressed ? CCompressedStream::kCompressed : CCompressedStream::kBeingWritten);
    // Data below the limit must be readable straight from the written state. For size 0 this
    // passes for a null file as well as for an empty one.
    EXPECT_EQ(Content(stream.BeginRead()), data);
  }
}

TEST(CompressedStreamTest, ImagesOfDrawingFilesStayImagesThroughCompression) {
  CCompressedStream stream;
  const std::vector<uint8_t> data = Snapshot(3000);
  Fill(stream, data);
  // Marked before compressing, so the mark has to be carried over to the file that is inflated
  // later.
  stream.GetWriteFile()->SetDiskImage(1);
  stream.Compress();
  CRuvMemFile* file = stream.BeginRead();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetDiskImage(), 1);
}

TEST(CompressedStreamTest, EmptyStreamGivesNoFile) {
  CCompressedStream stream;
  EXPECT_FALSE(stream.HasData());
  stream.StartCompression();  // nothing to do, no worker
  EXPECT_FALSE(stream.IsBusy());
  EXPECT_EQ(stream.BeginRead(), nullptr);
}

TEST(CompressedStreamTest, QuittingWhileWaitingGivesNoFileAndTheWorkerIsStillJoined) {
  std::mutex stepLock;
  // Held by pointer so that the destructor runs at a chosen moment, while stepLock still exists.
  auto stream = std::make_unique<CCompressedStream>();
  stream->SetLock(&stepLock);
  Fill(*stream, Snapshot(5000));
  std::unique_lock<std::mutex> held(stepLock);
  stream->StartCompression();
  {
    // A pump that returns false ends the wait, so BeginRead returns null although the worker is
    // still blocked on stepLock.
    ScopedPump pump([] { return false; });
    EXPECT_EQ(stream->BeginRead(), nullptr);
  }
  held.unlock();
  stream.reset();  // waits for the worker before the data goes
}

// The worker is held just before it deflates until Clear is seen waiting for
// it, so a clear that does not wait shows however the threads are scheduled.
TEST(CompressedStreamTest, ClearWaitsForAWorkerThatIsDeflating) {
  using Point = CCompressedStream::TestPoint;
  CCompressedStream stream;
  Fill(stream, Snapshot(50000));
  // The first latch tells the test that the worker has reached the hook; the second keeps it there
  // until the test lets it go.
  std::latch deflating(1);
  std::latch release(1);
  std::mutex m;
  std::condition_variable changed;
  bool clearWaits = false;
  bool clearReturned = false;
  auto mark = [&](bool& flag) {
    {
      std::lock_guard<std::mutex> lock(m);
      flag = true;
    }
    changed.notify_all();
  };
  stream.SetTestHook([&](Point point) {
    // One hook serves both sides: at kDeflating it blocks the worker, and another point is taken
    // as the sign that Clear is waiting.
    if (point == Point::kDeflating) {
      deflating.count_down();
      release.wait();
    } else {
      mark(clearWaits);
    }
  });
  stream.StartCompression();
  // Without this wait Clear could come before the worker has begun, and there would be no
  // deflating to wait for.
  deflating.wait();
  // Clear needs its own thread because it blocks until the release latch opens, which this thread
  // does further down.
  std::thread clearer([&] {
    stream.Clear();
    mark(clearReturned);
  });
  {
    std::unique_lock<std::mutex> lock(m);
    // Waiting for either flag turns a Clear that returns too early into a failed check instead of
    // a hang.
    changed.wait(lock, [&] { return clearWaits || clearReturned; });
    // These checks must not leave the test: returning here would destroy a joinable std::thread,
    // which ends the process, and the worker would stay held.
    EXPECT_FALSE(clearReturned) << "Clear returned while the worker was deflating";
    EXPECT_TRUE(stream.HasData()) << "the data went before the worker had finished";
  }
  release.count_down();
  clearer.join();
  // Nothing the worker did may survive the clear.
  EXPECT_FALSE(stream.IsBusy());
  EXPECT_FALSE(stream.HasData());
  EXPECT_FALSE(stream.IsCompressed());
  EXPECT_EQ(stream.GetState(), CCompressedStream::kEmpty);
  EXPECT_EQ(stream.BeginRead(), nullptr);
}

TEST(CompressedStreamTest, WritingAgainStartsFromEmpty) {
  CCompressedStream stream;
  Fill(stream, Snapshot(4000));
  stream.Compress();
  ASSERT_TRUE(stream.IsCompressed());
  const std::vector<uint8_t> next = Snapshot(10);
  // Ten bytes are below the limit, so any compressed state seen afterwards would be left over from
  // the 4000 bytes.
  Fill(stream, next);
  EXPECT_FALSE(stream.IsCompressed());
  EXPECT_EQ(stream.GetCompressedSize(), 0);
  EXPECT_EQ(Content(stream.BeginRead()), next);
}

TEST(CompressedStreamTest, WriteZipFileShowsProgressOnlyForLargeEntries) {
  platform::testing::TempDir dir;
  struct Case {
    size_t size;
    bool showProgress;
    // Progress needs both the flag and more than 200000 bytes: 200001 shows it, while 300000
    // without the flag does not.
    bool progressShown;
  } cases[] = {{200000, true, false}, {200001, true, true}, {300000, false, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // A new recorder for each case keeps the caption count to a single save.
    platform::testing::RecordingUserInteraction ui;
    CCompressedStream stream;
    const std::vector<uint8_t> data = Snapshot(c.size);
    Fill(stream, data);
    stream.GetWriteFile()->SetDiskImage(1);
    const std::string path = dir.File("drawing" + std::to_string(n++) + ".kv1");
    ASSERT_TRUE(stream.WriteZipFile(path, c.showProgress));
    EXPECT_FALSE(stream.IsBusy());

    std::vector<uint8_t> archive;
    ASSERT_TRUE(platform::ReadWholeFile(path, archive));
    auto entry = drawing::zip::ReadFirstEntry(archive, data.size());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "a.dat");
    EXPECT_EQ(entry->bytes, data);

    EXPECT_EQ(ui.progressCaptions.size(), c.progressShown ? 1u : 0u);
    if (c.progressShown) {
      EXPECT_EQ(ui.progressCaptions[0], platform::LoadText(platform::text_id::kFileWriting));
      EXPECT_EQ(ui.maxProgressPosition, 30);
    }
    // The image stays readable after the save.
    EXPECT_EQ(Content(stream.BeginRead()), data);
  }
}

TEST(CompressedStreamTest, WriteZipFileReportsWhatItCouldNotWrite) {
  platform::testing::TempDir dir;
  CCompressedStream unwritable;
  Fill(unwritable, Snapshot(100));
  EXPECT_FALSE(unwritable.WriteZipFile(dir.File("no/such/folder/a.kv1"), false));
  // A failed save must leave the data readable.
  EXPECT_EQ(Content(unwritable.BeginRead()), Snapshot(100));

  CCompressedStream compressed;
  Fill(compressed, Snapshot(2000));
  compressed.Compress();
  const std::string path = dir.File("b.kv1");
  // At 2000 bytes the stream really is compressed, and in that state the save is refused before a
  // file appears.
  EXPECT_FALSE(compressed.WriteZipFile(path, false));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

namespace {

// The undo step clears its streams while holding its own lock.
TEST(CompressedStreamTest, ClearWhileHoldingTheLockCallsOffAWaitingWorker) {
  std::mutex stepLock;
  CCompressedStream stream;
  stream.SetLock(&stepLock);
  Fill(stream, Snapshot(5000));
  {
    std::lock_guard<std::mutex> held(stepLock);
    stream.StartCompression();
    // This thread holds the lock the worker needs, so waiting for the deflating to finish would
    // never end. Clear has to make the worker give up instead.
    stream.Clear();
  }
  EXPECT_FALSE(stream.IsBusy());
  EXPECT_FALSE(stream.HasData());

  // The stream works as before afterwards.
  const std::vector<uint8_t> data = Snapshot(4000);
  Fill(stream, data);
  stream.StartCompression();
  EXPECT_EQ(Content(stream.BeginRead()), data);
  EXPECT_TRUE(stream.IsCompressed());
}

}  // namespace
