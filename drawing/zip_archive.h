#pragma once
// Single-entry ZIP archives, written and read in memory. Reading never trusts
// the sizes an archive declares: an entry larger than the caller's limit is
// refused before anything is allocated, and inflating stops at the limit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drawing::zip {

// Called while deflating with the bytes consumed so far and the entry size.
using DeflateProgress = std::function<void(size_t consumed, size_t total)>;

// A standard deflated ZIP archive with one entry; nullopt when the kit fails.
// capacityHint reserves room for the archive. With a progress callback the
// entry is fed in chunks of a thirtieth of its size.
std::optional<std::vector<uint8_t>> CreateSingleEntryArchive(std::string_view entryName,
                                                             std::span<const uint8_t> data,
                                                             size_t capacityHint = 0,
                                                             const DeflateProgress& progress = {});

// The same archive built while the entry's bytes arrive piece by piece, so
// that the entry never has to lie in memory whole.
class SingleEntryArchiveWriter {
 public:
  SingleEntryArchiveWriter(std::string_view entryName, size_t capacityHint = 0);
  ~SingleEntryArchiveWriter();
  SingleEntryArchiveWriter(const SingleEntryArchiveWriter&) = delete;
  SingleEntryArchiveWriter& operator=(const SingleEntryArchiveWriter&) = delete;

  // Deflates the next bytes of the entry; false once anything failed.
  bool Add(std::span<const uint8_t> data);
  // The whole archive, its spare room kept; nullopt when anything failed.
  std::optional<std::vector<uint8_t>> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

struct Entry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The entry with index 0. Fails (nullopt, reason in error) when the archive
// is damaged, the entry is larger than maxSize, its data does not match its
// declared size or its checksum.
std::optional<Entry> ReadFirstEntry(std::span<const uint8_t> archive, size_t maxSize, std::string* error = nullptr);

// The entry with index 0, inflated on a thread of its own into room of its
// declared size, front first, so that its reader can start on the first
// bytes. Start checks the archive and the sizes as ReadFirstEntry does; the
// data and the checksum are known once Finish has waited for the end.
class StreamedEntry {
 public:
  // Null, the reason in error, when the archive or its entry is refused.
  static std::unique_ptr<StreamedEntry> Start(std::vector<uint8_t> archive, size_t maxSize,
                                              std::string* error = nullptr);
  // Stops inflating and waits for the thread.
  ~StreamedEntry();
  StreamedEntry(const StreamedEntry&) = delete;
  StreamedEntry& operator=(const StreamedEntry&) = delete;

  // The entry's room, filled from the front.
  std::span<const uint8_t> Data() const;
  // Waits until the bytes before end are there or inflating has stopped;
  // how many bytes are there.
  size_t WaitFor(size_t end);
  // Waits for the end: false, the reason in error, when the data does not
  // match its size or its checksum.
  bool Finish(std::string* error = nullptr);

 private:
  struct State;
  explicit StreamedEntry(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// What an archive of several entries may hold before reading stops.
struct ArchiveLimits {
  size_t maxEntries = 1000;
  size_t maxEntrySize = size_t{256} << 20;
  size_t maxTotalSize = size_t{1} << 30;
};

// Every entry in directory order; fails (nullopt, reason in error) when the
// archive is damaged or goes beyond a limit. Names are not checked here.
std::optional<std::vector<Entry>> ReadAllEntries(std::span<const uint8_t> archive, const ArchiveLimits& limits,
                                                 std::string* error = nullptr);
// A deflated archive of the entries in their order; nullopt when the kit fails.
std::optional<std::vector<uint8_t>> CreateArchive(const std::vector<Entry>& entries);

// The first two bytes are "PK".
bool LooksLikeArchive(std::span<const uint8_t> bytes);

// A name that, taken as a relative path, stays below the folder it is
// extracted into: not empty, not absolute, no drive, no ".." component.
bool IsSafeEntryName(std::string_view name);
// The part of an entry name after its last "/" or "\\": what a folder of plain
// files keeps of it; empty for a folder entry (ending in a separator) or ".".
std::string BareEntryName(std::string_view name);

// The plain files of one folder (links and sub-folders left out, and the
// names in leftOut, compared exactly) as entries, in name order so that equal
// folders give equal archives. False, the reason in error, when the folder or
// a file cannot be read.
bool ReadFolderFiles(const std::string& folder, std::span<const std::string_view> leftOut,
                     std::vector<Entry>& entries, std::string* error = nullptr);

// Extracts entry 0 of the archive file zipPath into targetPath (written
// through a temporary file). Refuses entries over maxSize and entries whose
// names are not safe, before anything is written.
bool ExtractFirstEntryToFile(const std::string& zipPath, const std::string& targetPath, size_t maxSize,
                             std::string* error = nullptr);

}  // namespace drawing::zip
