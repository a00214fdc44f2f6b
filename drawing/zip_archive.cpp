/*
 * Packs and unpacks zip archives held in memory, by giving minizip file callbacks that work on a
 * MemoryStream. Writing goes through SingleEntryArchiveWriter or CreateArchive, and the bytes are
 * handed out only after the archive is closed without error. Reading opens a MemoryArchive, checks
 * an entry's declared sizes in OpenCurrentEntry before memory is taken for it, then inflates it in
 * InflateCurrentEntry. StreamedEntry does that last step on a worker thread, so a reader can start
 * on the first bytes while the rest arrive. Failures come back as empty results or false, in the
 * reading functions with a text for callers that pass an error string.
 */
#include "drawing/zip_archive.h"

#include <zip.h>
#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/text.h"
#include "platform/string_table.h"

namespace drawing::zip {
namespace {

// The archive's bytes while minizip works on them: a growable buffer for the
// writer, a read-only view for the reader.
struct MemoryStream {
  // Set for a writer only; while it is null the callbacks read from input and MemWrite refuses.
  std::vector<uint8_t>* output = nullptr;
  std::span<const uint8_t> input;
  // Stays within 0 and Size(): MemSeek refuses to pass the end, and MemWrite grows the buffer
  // before moving on.
  size_t position = 0;
  bool error = false;

  size_t Size() const { return output ? output->size() : input.size(); }
};

// The file name minizip passes here is really the MemoryStream address given to the open call.
// Returned as the handle, it comes back as stream in the other callbacks, so the MemoryStream must
// stay in place until the archive is closed.
voidpf ZCALLBACK MemOpen(voidpf, const void* filename, int) {
  return const_cast<void*>(filename);
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  const uint8_t* data = s->output ? s->output->data() : s->input.data();
  const size_t total = s->Size();
  if (s->position >= total) return 0;
  // Clipped to what is left: with 10 bytes remaining, a request for 64 returns 10 and is no error.
  const size_t n = std::min<size_t>(size, total - s->position);
  std::memcpy(buf, data + s->position, n);
  s->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  if (!s->output) {
    s->error = true;
    return 0;
  }
  // An exception must not travel through the C library, so lack of memory becomes the error flag
  // and a short count.
  try {
    const size_t end = s->position + size;
    // Grows only past the end, because minizip seeks back to fill in an entry's header once its
    // sizes are known. Writing 12 bytes at position 14 of a 100-byte buffer replaces bytes 14 to
    // 25 and keeps the length.
    if (end > s->output->size()) s->output->resize(end);
    std::memcpy(s->output->data() + s->position, buf, size);
    s->position = end;
  } catch (const std::bad_alloc&) {
    s->error = true;
    return 0;
  }
  return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->position; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->Size(); break;
    default: return -1;
  }
  const uint64_t target = base + offset;
  // The offset is unsigned, so a sum below base has wrapped round. The end itself is a valid
  // target; counted from the end, only offset 0 passes.
  if (target < base || target > s->Size()) return -1;
  s->position = static_cast<size_t>(target);
  return 0;
}

// Nothing is released: the stream and its bytes belong to the caller, who still needs them after
// the archive is closed.
int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->error ? 1 : 0; }

zlib_filefunc64_def MemoryFunctions() {
  zlib_filefunc64_def f{};
  f.zopen64_file = MemOpen;
  f.zread_file = MemRead;
  f.zwrite_file = MemWrite;
  f.ztell64_file = MemTell;
  f.zseek64_file = MemSeek;
  f.zclose_file = MemClose;
  f.zerror_file = MemError;
  f.opaque = nullptr;
  return f;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

zip_fileinfo EntryInfoNow() {
  zip_fileinfo info{};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) {
    info.tmz_date.tm_sec = local.tm_sec;
    info.tmz_date.tm_min = local.tm_min;
    info.tmz_date.tm_hour = local.tm_hour;
    info.tmz_date.tm_mday = local.tm_mday;
    info.tmz_date.tm_mon = local.tm_mon;
    // struct tm counts years from 1900 while minizip takes the full year, so 124 becomes 2024.
    // Months count from 0 in both and are copied as they are.
    info.tmz_date.tm_year = local.tm_year + 1900;
  }
  return info;
}

}  // namespace

// Kept below 4 GiB: the archives carry no 64-bit extensions.
constexpr size_t kMaxEntrySize = std::numeric_limits<uint32_t>::max() - 1024u;

// Kept on the heap so that the addresses minizip works with, the stream and through it the byte
// buffer, do not move.
struct SingleEntryArchiveWriter::State {
  std::vector<uint8_t> bytes;
  MemoryStream stream;
  zlib_filefunc64_def functions{};
  // Non-null exactly while the archive is open; Finish sets it back to null so the destructor does
  // not close it again.
  zipFile zf = nullptr;
  size_t added = 0;
  // True only once the entry is open; after a failure it stays false and Add refuses further data.
  bool ok = false;
};

SingleEntryArchiveWriter::SingleEntryArchiveWriter(std::string_view entryName, size_t capacityHint)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  // The constructor reports no failure itself: without memory or an open archive ok stays false,
  // and Add and Finish then fail.
  try {
    s.bytes.reserve(capacityHint);
  } catch (const std::bad_alloc&) {
    return;
  }
  s.stream.output = &s.bytes;
  s.functions = MemoryFunctions();
  s.zf = zipOpen2_64(&s.stream, APPEND_STATUS_CREATE, nullptr, &s.functions);
  if (!s.zf) return;
  const std::string name(entryName);
  zip_fileinfo info = EntryInfoNow();
  s.ok = zipOpenNewFileInZip64(s.zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
}

SingleEntryArchiveWriter::~SingleEntryArchiveWriter() {
  // Reached with an open archive only when Finish was not called; the half-made bytes go with the
  // state.
  if (state_->zf) zipClose(state_->zf, nullptr);
}

bool SingleEntryArchiveWriter::Add(std::span<const uint8_t> data) {
  State& s = *state_;
  if (!s.ok) return false;
  // Subtracting keeps the test from overflowing, since added stays below the limit. With
  // 4294966000 bytes added the difference is 271, so 270 more are taken and 271 are refused.
  if (data.size() >= kMaxEntrySize - s.added) return s.ok = false;
  s.added += data.size();
  // The kit takes at most 4 GiB a call.
  constexpr size_t kMaxCall = 1u << 30;
  for (size_t done = 0; s.ok && done < data.size();) {
    const size_t n = std::min(kMaxCall, data.size() - done);
    s.ok = zipWriteInFileInZip(s.zf, data.data() + done, static_cast<unsigned>(n)) == ZIP_OK && !s.stream.error;
    done += n;
  }
  return s.ok;
}

// Works once: the handle is given up and the bytes are moved out, so a second call returns
// nothing.
std::optional<std::vector<uint8_t>> SingleEntryArchiveWriter::Finish() {
  State& s = *state_;
  if (!s.zf) return std::nullopt;
  bool ok = s.ok && zipCloseFileInZip(s.zf) == ZIP_OK;
  // zipClose stands first in the condition so that it runs, and frees the handle, even when
  // closing the entry failed.
  ok = zipClose(s.zf, nullptr) == ZIP_OK && ok && !s.stream.error;
  s.zf = nullptr;
  s.ok = false;
  if (!ok) return std::nullopt;
  s.bytes.resize(s.stream.Size());
  return std::move(s.bytes);
}

std::optional<std::vector<uint8_t>> CreateSingleEntryArchive(std::string_view entryName,
                                                             std::span<const uint8_t> data, size_t capacityHint,
                                                             const DeflateProgress& progress) {
  if (data.size() >= kMaxEntrySize) return std::nullopt;
  SingleEntryArchiveWriter writer(entryName, capacityHint);
  // Rounded up so that progress is told at most 30 times: 1000 bytes give pieces of 34, 29 full
  // ones and a last one of 14. The lower bound of 1 covers empty data, for which the loop does not
  // run and progress is not called.
  const size_t chunk = progress ? std::max<size_t>(1, (data.size() + 29) / 30) : std::max<size_t>(1, data.size());
  bool ok = true;
  for (size_t done = 0; ok && done < data.size();) {
    const size_t n = std::min(chunk, data.size() - done);
    ok = writer.Add(data.subspan(done, n));
    done += n;
    if (ok && progress) progress(done, data.size());
  }
  auto bytes = writer.Finish();
  if (!ok || !bytes) return std::nullopt;
  // The room reserved up front is not kept: a snapshot is compressed to save memory.
  bytes->shrink_to_fit();
  return bytes;
}

namespace {

// The entry the reader stands on, checked against the limit and against the
// sizes the archive can really hold, and opened: its name, and in size the
// bytes it declares (not yet read).
std::optional<std::string> OpenCurrentEntry(unzFile uf, size_t archiveSize, size_t maxSize, size_t* size,
                                            std::string* error) {
  // Asked twice: the first call gives the sizes, among them the name's length, and the second
  // fills a string of just that length.
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    SetError(error, platform::LoadText(platform::text_id::kZipDamagedDirectory));
    return std::nullopt;
  }
  std::string name(info.size_filename, '\0');
  if (info.size_filename > 0 &&
      unzGetCurrentFileInfo64(uf, nullptr, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                              nullptr, 0) != UNZ_OK) {
    SetError(error, platform::LoadText(platform::text_id::kZipDamagedDirectory));
    return std::nullopt;
  }
  if (info.uncompressed_size > maxSize) {
    SetError(error, platform::LoadText(platform::text_id::kZipEntryTooLarge));
    return std::nullopt;
  }
  // Deflate expands at most about 1032 times: a larger declared size is a lie
  // that would only make us allocate memory the data can never fill.
  constexpr uint64_t kMaxDeflateRatio = 1032;
  const bool stored = info.compression_method == 0;
  // Stored data must have equal sizes. Deflated data of 1000 bytes may declare up to 1000 * 1032 +
  // 1024 = 1033024 bytes. The compressed size is held against the archive's length first, so it
  // cannot itself be inflated to raise that bound.
  if (info.compressed_size > archiveSize ||
      (stored ? info.uncompressed_size != info.compressed_size
              : info.uncompressed_size > info.compressed_size * kMaxDeflateRatio + 1024)) {
    SetError(error, platform::LoadText(platform::text_id::kZipSizeWrong));
    return std::nullopt;
  }
  // Opened last, so the refusals above leave no entry open behind them.
  if (unzOpenCurrentFilePassword(uf, nullptr) != UNZ_OK) {
    SetError(error, platform::LoadText(platform::text_id::kZipEntryNotOpened));
    return std::nullopt;
  }
  *size = static_cast<size_t>(info.uncompressed_size);
  return name;
}

// Inflates the opened entry into bytes, piece by piece, telling arrived the
// bytes there after every piece (it stops on false); then checks that nothing
// follows and the checksum, and closes the entry.
bool InflateCurrentEntry(unzFile uf, std::span<uint8_t> bytes, size_t piece, std::string* error,
                         const std::function<bool(size_t)>& arrived = {}) {
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const unsigned n = static_cast<unsigned>(std::min(bytes.size() - done, piece));
    const int got = unzReadCurrentFile(uf, bytes.data() + done, n);
    // Zero counts as failure too: the loop runs only while declared bytes are still missing, so
    // the data ended early.
    if (got <= 0) ok = false;
    else done += static_cast<size_t>(got);
    if (ok && arrived && !arrived(done)) ok = false;
  }
  // Data beyond the declared size means a forged directory: refuse it.
  uint8_t extra = 0;
  if (ok && unzReadCurrentFile(uf, &extra, 1) != 0) ok = false;
  // Closed on failure as well, so the entry does not stay open. minizip compares the checksum
  // here, and only when the entry was read to its end; an entry stopped half way gets the size
  // message instead.
  const int closeResult = unzCloseCurrentFile(uf);
  if (!ok || closeResult != UNZ_OK) {
    SetError(error, closeResult == UNZ_CRCERROR ? platform::LoadText(platform::text_id::kZipChecksumMismatch) : platform::LoadText(platform::text_id::kZipDataSizeMismatch));
    return false;
  }
  return true;
}

std::optional<Entry> ReadCurrentEntry(unzFile uf, size_t archiveSize, size_t maxSize, std::string* error) {
  size_t size = 0;
  auto name = OpenCurrentEntry(uf, archiveSize, maxSize, &size, error);
  if (!name) return std::nullopt;
  // The declared size has passed the checks by now, so this allocation is bounded by maxSize.
  Entry entry{std::move(*name), std::vector<uint8_t>(size)};
  if (!InflateCurrentEntry(uf, entry.bytes, size_t{1} << 20, error)) return std::nullopt;
  return entry;
}

}  // namespace

// The reader over an archive in memory, closed with it.
struct MemoryArchive {
  explicit MemoryArchive(std::span<const uint8_t> archive, std::string* error) {
    // The archive is only viewed, not copied: its bytes must outlive this object.
    stream.input = archive;
    functions = MemoryFunctions();
    uf = unzOpen2_64(&stream, &functions);
    if (!uf) SetError(error, platform::LoadText(platform::text_id::kZipNotAnArchive));
  }
  ~MemoryArchive() {
    if (uf) unzClose(uf);
  }
  // A copy would close the same handle twice, and minizip would still work on the first object's
  // stream.
  MemoryArchive(const MemoryArchive&) = delete;
  MemoryArchive& operator=(const MemoryArchive&) = delete;

  MemoryStream stream;
  zlib_filefunc64_def functions{};
  unzFile uf = nullptr;
};

std::optional<Entry> ReadFirstEntry(std::span<const uint8_t> archive, size_t maxSize, std::string* error) {
  MemoryArchive reader(archive, error);
  unzFile uf = reader.uf;
  if (!uf) return std::nullopt;
  if (unzGoToFirstFile(uf) != UNZ_OK) {
    SetError(error, platform::LoadText(platform::text_id::kZipNoEntry));
    return std::nullopt;
  }
  return ReadCurrentEntry(uf, archive.size(), maxSize, error);
}

struct StreamedEntry::State {
  // Declared before reader, which views these bytes, so that it is destroyed after it.
  std::vector<uint8_t> archive;
  std::unique_ptr<MemoryArchive> reader;
  // Not zeroed first: the inflating thread is the first to touch its pages,
  // while the reader is already at work.
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  platform::ByteArrival arrival;
  // Looked at after each piece, so a destructor that sets it waits for little more than the piece
  // in hand.
  std::atomic<bool> cancel{false};
  // Written before the arrival ends, read once the thread is joined.
  bool ok = false;
  std::string error;
  std::thread worker;

  void Inflate() {
    std::string why;
    // The count is announced only after the bytes of a piece are in place. Ended below is reached
    // on failure too, so the arrival does not stay open when inflating stops early.
    ok = InflateCurrentEntry(reader->uf, {bytes.get(), size}, kStreamPiece, &why, [this](size_t there) {
      arrival.Arrived(there);
      return !cancel.load();
    });
    error = std::move(why);
    arrival.Ended();
  }

  // Small enough that the reader starts soon, large enough to cost nothing.
  static constexpr size_t kStreamPiece = size_t{256} << 10;
};

// The directory checks run on the calling thread, so a bad archive gives null at once. Damage
// inside the data shows only later, through Finish.
std::unique_ptr<StreamedEntry> StreamedEntry::Start(std::vector<uint8_t> archive, size_t maxSize,
                                                    std::string* error) {
  auto state = std::make_unique<State>();
  state->archive = std::move(archive);
  state->reader = std::make_unique<MemoryArchive>(state->archive, error);
  unzFile uf = state->reader->uf;
  if (!uf) return nullptr;
  if (unzGoToFirstFile(uf) != UNZ_OK) {
    SetError(error, platform::LoadText(platform::text_id::kZipNoEntry));
    return nullptr;
  }
  if (!OpenCurrentEntry(uf, state->archive.size(), maxSize, &state->size, error)) return nullptr;
  // At least one byte, so that an empty entry is not a special case and null can only mean lack of
  // memory.
  state->bytes.reset(new (std::nothrow) uint8_t[std::max<size_t>(state->size, 1)]);
  if (!state->bytes) {
    SetError(error, platform::LoadText(platform::text_id::kZipNoMemory));
    return nullptr;
  }
  // Stays valid when the unique_ptr is moved below, because the State itself does not move.
  State* s = state.get();
  try {
    s->worker = std::thread([s] { s->Inflate(); });
  } catch (const std::system_error&) {
    // No thread to be had: inflated here and now.
    s->Inflate();
  }
  return std::unique_ptr<StreamedEntry>(new StreamedEntry(std::move(state)));
}

StreamedEntry::StreamedEntry(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The thread writes into the state, so it must be stopped and joined before the state goes;
// destroying a joinable std::thread would also end the program. After Finish there is nothing left
// to join.
StreamedEntry::~StreamedEntry() {
  if (state_->worker.joinable()) {
    state_->cancel.store(true);
    state_->worker.join();
  }
}

// Spans the whole declared size from the start, though bytes not yet inflated hold no meaningful
// value; wait for them with WaitFor before reading.
std::span<const uint8_t> StreamedEntry::Data() const { return {state_->bytes.get(), state_->size}; }

size_t StreamedEntry::WaitFor(size_t end) { return state_->arrival.WaitFor(end); }

bool StreamedEntry::Finish(std::string* error) {
  // Joins without cancelling, so the whole entry is inflated first. The checksum is compared last:
  // data read earlier is provisional until this returns true. Later calls give the same answer.
  if (state_->worker.joinable()) state_->worker.join();
  if (!state_->ok) SetError(error, state_->error);
  return state_->ok;
}

std::optional<std::vector<Entry>> ReadAllEntries(std::span<const uint8_t> archive, const ArchiveLimits& limits,
                                                 std::string* error) {
  MemoryArchive reader(archive, error);
  unzFile uf = reader.uf;
  if (!uf) return std::nullopt;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(uf, &global) != UNZ_OK) {
    SetError(error, platform::LoadText(platform::text_id::kZipDamagedDirectory));
    return std::nullopt;
  }
  if (global.number_entry > limits.maxEntries) {
    SetError(error, platform::LoadText(platform::text_id::kZipTooManyEntries));
    return std::nullopt;
  }
  std::vector<Entry> entries;
  size_t total = 0;
  for (int r = unzGoToFirstFile(uf); r == UNZ_OK; r = unzGoToNextFile(uf)) {
    // The number tested above is only what the archive declares, so the entries really met are
    // counted as well.
    if (entries.size() >= limits.maxEntries) {
      SetError(error, platform::LoadText(platform::text_id::kZipTooManyEntries));
      return std::nullopt;
    }
    // An entry may use no more than is left of the total. With limits of 50 an entry and 100 in
    // all, after 70 bytes the next may have 30. Since total cannot pass maxTotalSize, the
    // subtraction does not wrap.
    auto entry = ReadCurrentEntry(uf, archive.size(), std::min(limits.maxEntrySize, limits.maxTotalSize - total), error);
    if (!entry) return std::nullopt;
    total += entry->bytes.size();
    entries.push_back(std::move(*entry));
  }
  return entries;
}

std::optional<std::vector<uint8_t>> CreateArchive(const std::vector<Entry>& entries) {
  std::vector<uint8_t> bytes;
  MemoryStream stream;
  stream.output = &bytes;
  zlib_filefunc64_def functions = MemoryFunctions();
  zipFile zf = zipOpen2_64(&stream, APPEND_STATUS_CREATE, nullptr, &functions);
  if (!zf) return std::nullopt;
  bool ok = true;
  for (const Entry& e : entries) {
    if (!ok) break;
    if (e.bytes.size() >= kMaxEntrySize) {
      // Leaves the loop rather than the function, so that zipClose below still frees the handle.
      ok = false;
      break;
    }
    zip_fileinfo info = EntryInfoNow();
    ok = zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    constexpr size_t kMaxCall = 1u << 30;
    for (size_t done = 0; ok && done < e.bytes.size();) {
      const size_t n = std::min(kMaxCall, e.bytes.size() - done);
      ok = zipWriteInFileInZip(zf, e.bytes.data() + done, static_cast<unsigned>(n)) == ZIP_OK && !stream.error;
      done += n;
    }
    ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
  }
  ok = zipClose(zf, nullptr) == ZIP_OK && ok && !stream.error;
  if (!ok) return std::nullopt;
  bytes.resize(stream.Size());
  return bytes;
}

// Looks at two bytes only, so other data beginning with PK passes too; opening it is the real
// test.
bool LooksLikeArchive(std::span<const uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K';
}

bool IsSafeEntryName(std::string_view name) {
  // A zero byte would cut the name short wherever it is used as a C string.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  // Runs up to and including the end, so the empty part after a final slash is met too and start
  // then passes the size. Only a whole part counts: a/../b is refused, a..b is not.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Both separators count whatever the platform: a\b/c.txt gives c.txt, while a name ending in a
// slash gives an empty string.
std::string BareEntryName(std::string_view name) {
  const size_t cut = name.find_last_of("/\\");
  const std::string_view bare = cut == std::string_view::npos ? name : name.substr(cut + 1);
  return bare == "." ? std::string() : std::string(bare);
}

bool ReadFolderFiles(const std::string& folder, std::span<const std::string_view> leftOut,
                     std::vector<Entry>& entries, std::string* error) {
  namespace fs = std::filesystem;
  entries.clear();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so a file whose status cannot be read is skipped without ending the
    // walk.
    std::error_code kindEc;
    // symlink_status: a link is no file of the folder, wherever it points.
    if (!fs::is_regular_file(it->symlink_status(kindEc))) continue;
    Entry e;
    e.name = it->path().filename().string();
    if (std::find(leftOut.begin(), leftOut.end(), e.name) != leftOut.end()) continue;
    if (!platform::ReadWholeFile(it->path().string(), e.bytes, error)) return false;
    entries.push_back(std::move(e));
  }
  // An error also ends the loop, so only ec tells a folder read to its end from one broken off.
  if (ec) {
    SetError(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kZipFolderUnreadable).c_str(), folder.c_str(), ec.message().c_str()));
    return false;
  }
  // Directory order is unspecified; sorting by name makes the result repeatable.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

bool ExtractFirstEntryToFile(const std::string& zipPath, const std::string& targetPath, size_t maxSize,
                             std::string* error) {
  std::vector<uint8_t> archive;
  if (!platform::ReadWholeFile(zipPath, archive, error)) return false;
  auto entry = ReadFirstEntry(archive, maxSize, error);
  if (!entry) return false;
  // The target path comes from the caller, not from the entry, yet an entry with a refused name is
  // not written at all. By now it is fully inflated and its checksum compared.
  if (!IsSafeEntryName(entry->name)) {
    SetError(error, platform::FormatText(platform::text_id::kZipUnsafeEntryName, entry->name));
    return false;
  }
  return platform::WriteFileAtomically(targetPath, entry->bytes, error);
}

}  // namespace drawing::zip
