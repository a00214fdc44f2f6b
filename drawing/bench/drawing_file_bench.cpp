// Saving and opening a drawing of 200 000 lines, arcs and 8-vertex polylines,
// beside what the system under it costs for the same bytes: write + fsync +
// rename, a plain read, zlib's own deflate and inflate (raw deflate at the
// writer's level, as the archive entry holds it) and a plain minizip round
// trip. Run with --benchmark_filter to compare one pair at a time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/bench/bench_drawing.h"
#include "drawing/cad_drawing.h"
#include "drawing/memory_file.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_memory.h"
#include "platform/testing/paired_timing.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 200000;

std::string BenchFile(const char* name) { return (fs::temp_directory_path() / name).string(); }

// Lines, arcs and 8-vertex polylines in equal shares.
std::unique_ptr<CQvxCurves> MakeLinesArcsPolylines(int count) {
  using drawing::bench::BenchShape;
  return drawing::bench::MakeDrawing(count, {BenchShape::kLine, BenchShape::kArc, BenchShape::kPolyline});
}

std::unique_ptr<CCadDrawing> MakeBenchDrawing() {
  auto d = std::make_unique<CCadDrawing>();
  d->Initialize({}, MakeLinesArcsPolylines(kEntities));
  return d;
}

// The plain image of the bench drawing, made once.
const std::vector<uint8_t>& PlainImage() {
  static const std::vector<uint8_t> image = [] {
    CRuvMemFile file;
    file.SetDiskImage(1);
    MakeBenchDrawing()->Write(file, false);
    return file.Buffer();
  }();
  return image;
}

// The bench drawing saved once, plain or zipped.
const std::string& SavedFile(bool zipped) {
  static const std::string plain = [] {
    const std::string p = BenchFile("velkor_file_bench_plain_open.kv1");
    MakeBenchDrawing()->Save(p, false);
    return p;
  }();
  static const std::string zip = [] {
    const std::string p = BenchFile("velkor_file_bench_zip_open.kv1");
    MakeBenchDrawing()->Save(p, true);
    return p;
  }();
  return zipped ? zip : plain;
}

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool WriteFsyncRename(const std::string& path, const uint8_t* data, size_t size) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == size && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

std::vector<uint8_t> PlainRead(const std::string& path) {
  std::vector<uint8_t> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return bytes;
}

// Raw deflate at the archive writer's level, window and memory level.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, in.size()));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

bool Inflate(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out) {
  z_stream z{};
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(inSize);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return rc == Z_STREAM_END && z.total_out == out.size();
}

// Heap bytes in use, small blocks and mapped ones, and the kernel's records,
// which live apart from the heap.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd + static_cast<size_t>(GeoRecordBytesInUse());
}

// ------------------------------------------------------------ the drawing

void BM_FileSave(benchmark::State& state) {
  const bool zipped = state.range(0) != 0;
  auto d = MakeBenchDrawing();
  const std::string path = BenchFile(zipped ? "velkor_file_bench_zip.kv1" : "velkor_file_bench_plain.kv1");
  for (auto _ : state)
    if (!d->Save(path, zipped)) state.SkipWithError("save failed");
  Report(state, fs::file_size(path));
  fs::remove(path);
}

void BM_FileOpen(benchmark::State& state) {
  const bool zipped = state.range(0) != 0;
  const std::string& path = SavedFile(zipped);
  for (auto _ : state) {
    auto d = std::make_unique<CCadDrawing>();
    if (!d->Open(path, true, false) || d->GetCollection()->GetCount() != kEntities)
      state.SkipWithError("open failed");
    // Closing the drawing is not part of opening it.
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  Report(state, fs::file_size(path));
}

// Heap the opened drawing holds per entity, against the plain file's bytes
// per entity.
void BM_FileOpenedMemory(benchmark::State& state) {
  const std::string& path = SavedFile(false);
  double perEntity = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t before = HeapInUse();
    auto d = std::make_unique<CCadDrawing>();
    if (!d->Open(path, true, false)) state.SkipWithError("open failed");
    perEntity = static_cast<double>(HeapInUse() - before) / kEntities;
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  const double diskPerEntity = static_cast<double>(fs::file_size(path)) / kEntities;
  state.counters["heap_B_per_entity"] = perEntity;
  state.counters["disk_B_per_entity"] = diskPerEntity;
  state.counters["heap_to_disk"] = perEntity / diskPerEntity;
}

// ------------------------------------------------------------ the anchors

void BM_AnchorWriteFsyncRename(benchmark::State& state) {
  const std::vector<uint8_t>& image = PlainImage();
  const std::string path = BenchFile("velkor_file_bench_floor.kv1");
  for (auto _ : state)
    if (!WriteFsyncRename(path, image.data(), image.size())) state.SkipWithError("write failed");
  Report(state, image.size());
  fs::remove(path);
}

void BM_AnchorPlainRead(benchmark::State& state) {
  const std::string& path = SavedFile(state.range(0) != 0);
  for (auto _ : state) {
    auto bytes = PlainRead(path);
    if (bytes.empty()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  Report(state, fs::file_size(path));
}

void BM_AnchorZlibDeflate(benchmark::State& state) {
  const std::vector<uint8_t>& image = PlainImage();
  size_t packed = 0;
  for (auto _ : state) {
    auto out = Deflate(image);
    packed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, image.size());
  state.counters["deflated_MB"] = static_cast<double>(packed) / (1024.0 * 1024.0);
}

// Deflate and write + fsync + rename of what it gives: a zipped save's floor.
void BM_AnchorZlibDeflateAndWrite(benchmark::State& state) {
  const std::vector<uint8_t>& image = PlainImage();
  const std::string path = BenchFile("velkor_file_bench_floor.zip");
  for (auto _ : state) {
    auto out = Deflate(image);
    if (!WriteFsyncRename(path, out.data(), out.size())) state.SkipWithError("write failed");
  }
  Report(state, image.size());
  fs::remove(path);
}

// Plain read of the deflated bytes and zlib's inflate of them: a zipped
// open's floor before parsing.
void BM_AnchorReadAndInflate(benchmark::State& state) {
  const std::vector<uint8_t>& image = PlainImage();
  const std::string path = BenchFile("velkor_file_bench_floor.z");
  const auto packed = Deflate(image);
  WriteFsyncRename(path, packed.data(), packed.size());
  for (auto _ : state) {
    auto bytes = PlainRead(path);
    std::vector<uint8_t> out(image.size());
    if (!Inflate(bytes.data(), bytes.size(), out)) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, image.size());
  fs::remove(path);
}

// The same with the entry's checksum taken over the inflated bytes, as
// reading a ZIP entry must: the floor of a zipped open that checks its data.
void BM_AnchorReadInflateAndChecksum(benchmark::State& state) {
  const std::vector<uint8_t>& image = PlainImage();
  const std::string path = BenchFile("velkor_file_bench_floor_crc.z");
  const auto packed = Deflate(image);
  WriteFsyncRename(path, packed.data(), packed.size());
  const uLong expected = crc32_z(crc32_z(0L, Z_NULL, 0), image.data(), image.size());
  for (auto _ : state) {
    auto bytes = PlainRead(path);
    std::vector<uint8_t> out(image.size());
    if (!Inflate(bytes.data(), bytes.size(), out) ||
        crc32_z(crc32_z(0L, Z_NULL, 0), out.data(), out.size()) != expected)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, image.size());
  fs::remove(path);
}

// minizip on its own: the image written as a one-entry archive file and read back.
void BM_AnchorMinizipRoundTrip(benchmark::State& state) {
  const std::vector<uint8_t>& image = PlainImage();
  const std::string path = BenchFile("velkor_file_bench_minizip.zip");
  for (auto _ : state) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    bool ok = zf && zipOpenNewFileInZip64(zf, "a.dat", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
              zipWriteInFileInZip(zf, image.data(), static_cast<unsigned>(image.size())) == ZIP_OK &&
              zipCloseFileInZip(zf) == ZIP_OK;
    if (zf) ok = zipClose(zf, nullptr) == ZIP_OK && ok;
    unzFile uf = ok ? unzOpen64(path.c_str()) : nullptr;
    std::vector<uint8_t> out(image.size());
    ok = uf && unzGoToFirstFile(uf) == UNZ_OK && unzOpenCurrentFile(uf) == UNZ_OK &&
         unzReadCurrentFile(uf, out.data(), static_cast<unsigned>(out.size())) == static_cast<int>(out.size()) &&
         unzCloseCurrentFile(uf) == UNZ_OK;
    if (uf) unzClose(uf);
    if (!ok) state.SkipWithError("minizip round trip failed");
  }
  Report(state, image.size());
  fs::remove(path);
}

// Zipped open and zipped save beside their floors, turn about (see
// PairedTiming): medians of the wall times and of the turns' own ratios.
// Processor time is the calling thread's: a zipped open inflates on a
// thread of its own, which it leaves out.
void ReportPaired(benchmark::State& state, const platform::testing::PairedTiming& timing) {
  const platform::testing::PairedTiming::Summary s = timing.Summarise();
  state.counters["ours_ms"] = s.firstMs;
  state.counters["anchor_ms"] = s.secondMs;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
  state.counters["ratio_lo"] = s.ratioLo;
  state.counters["ratio_hi"] = s.ratioHi;
}

void BM_ZippedOpenBesideReadInflateAndChecksum(benchmark::State& state) {
  using platform::testing::PairedTiming;
  const std::vector<uint8_t>& image = PlainImage();
  const std::string& path = SavedFile(true);
  const std::string floorPath = BenchFile("velkor_file_bench_paired_floor.z");
  const auto packed = Deflate(image);
  WriteFsyncRename(floorPath, packed.data(), packed.size());
  const uLong expected = crc32_z(crc32_z(0L, Z_NULL, 0), image.data(), image.size());
  bool ok = true;
  PairedTiming timing;
  auto open = [&] {
    auto d = std::make_unique<CCadDrawing>();
    const PairedTiming::Times t = PairedTiming::Time([&] { ok = d->Open(path, true, false) && ok; });
    ok = d->GetCollection()->GetCount() == kEntities && ok;
    return t;
  };
  auto floor = [&] {
    return PairedTiming::Time([&] {
      auto bytes = PlainRead(floorPath);
      std::vector<uint8_t> out(image.size());
      ok = Inflate(bytes.data(), bytes.size(), out) &&
           crc32_z(crc32_z(0L, Z_NULL, 0), out.data(), out.size()) == expected && ok;
    });
  };
  for (auto _ : state) timing.Turn(open, floor);
  if (!ok) state.SkipWithError("open or inflate failed");
  ReportPaired(state, timing);
  fs::remove(floorPath);
}

// The bench drawing of count entities saved plain, once per count.
std::string SavedPlainFile(int count) {
  if (count == kEntities) return SavedFile(false);
  std::string p = BenchFile("velkor_file_bench_plain_open_");
  p += std::to_string(count);
  p += ".kv1";
  static std::vector<int> made;
  if (std::find(made.begin(), made.end(), count) == made.end()) {
    CCadDrawing d;
    d.Initialize({}, MakeLinesArcsPolylines(count));
    d.Save(p, false);
    made.push_back(count);
  }
  return p;
}

// Plain open of range(0) entities beside fread of the same file into one
// buffer, turn about.
void BM_PlainOpenBesideFread(benchmark::State& state) {
  using platform::testing::PairedTiming;
  const int count = static_cast<int>(state.range(0));
  const std::string path = SavedPlainFile(count);
  bool ok = true;
  PairedTiming timing;
  auto open = [&] {
    auto d = std::make_unique<CCadDrawing>();
    const PairedTiming::Times t = PairedTiming::Time([&] { ok = d->Open(path, true, false) && ok; });
    ok = d->GetCollection()->GetCount() == count && ok;
    return t;
  };
  auto floor = [&] {
    return PairedTiming::Time([&] {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) {
        ok = false;
        return;
      }
      // Fresh room, not zeroed first, as the open's own.
      const size_t size = fs::file_size(path);
      const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
      ok = std::fread(bytes.get(), 1, size, f) == size && ok;
      std::fclose(f);
      benchmark::DoNotOptimize(bytes.get());
    });
  };
  for (auto _ : state) timing.Turn(open, floor);
  if (!ok) state.SkipWithError("open or fread failed");
  ReportPaired(state, timing);
}

void BM_ZippedSaveBesideDeflateAndWrite(benchmark::State& state) {
  using platform::testing::PairedTiming;
  const std::vector<uint8_t>& image = PlainImage();
  auto d = MakeBenchDrawing();
  const std::string path = BenchFile("velkor_file_bench_paired_zip.kv1");
  const std::string floorPath = BenchFile("velkor_file_bench_paired_floor.zip");
  bool ok = true;
  PairedTiming timing;
  auto save = [&] { return PairedTiming::Time([&] { ok = d->Save(path, true) && ok; }); };
  auto floor = [&] {
    return PairedTiming::Time([&] {
      auto out = Deflate(image);
      ok = WriteFsyncRename(floorPath, out.data(), out.size()) && ok;
    });
  };
  for (auto _ : state) timing.Turn(save, floor);
  if (!ok) state.SkipWithError("save or deflate failed");
  ReportPaired(state, timing);
  fs::remove(path);
  fs::remove(floorPath);
}

}  // namespace

BENCHMARK(BM_FileSave)->ArgName("zipped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorWriteFsyncRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorZlibDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorZlibDeflateAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileOpen)->ArgName("zipped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorPlainRead)->ArgName("zipped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorReadAndInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorReadInflateAndChecksum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorMinizipRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileOpenedMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZippedOpenBesideReadInflateAndChecksum)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_PlainOpenBesideFread)
    ->ArgName("entities")
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(31);
BENCHMARK(BM_ZippedSaveBesideDeflateAndWrite)->Unit(benchmark::kMillisecond)->Iterations(6);
