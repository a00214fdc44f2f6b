#pragma once
// Lines of a text DXF file as group-code/value pairs: the file context of the
// store's reader (a 32 KB read buffer with a mark to push back what was read)
// and of its writer (the current layer, linetype, text style and colour every
// entity writer puts on its entity, and the section, table and block state),
// and the progress that both report.

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/atomic_file.h"

namespace platform {
class Progress;
}

enum class DxfSection : int { None = 0, Header = 1, Tables = 4, Blocks = 8, Entities = 16, Other = 64 };

namespace dxf {
inline constexpr size_t kReadBufferBytes = 32768;
inline constexpr size_t kLineChars = 2047;
// Room before a block for the start of a line that runs on into it.
inline constexpr size_t kCarryBytes = 4096;
// Table kind of a table the store does not hold.
inline constexpr int kOtherTable = 512;
// A writer hands its bytes on a block of this many at a time.
inline constexpr size_t kWriteBlockBytes = size_t{1} << 20;
// Section bit of the writer while a block is open.
inline constexpr int kInBlockBit = 0x10;
}  // namespace dxf

struct DxfIoContext {
  std::string path;
  bool writer = false;

  // Writer.
  std::string layer = "0";
  std::string linetype;
  std::string textStyle;
  bool textStyleSet = false;  // by an entity writer since the context was made
  int colour = 256;
  int lineweight = -1;  // by layer: not written
  // An entity's layer, colour, linetype and lineweight pairs as the file
  // holds them, for the last few settings entities were written with.
  struct EntityLines {
    std::string layer, linetype, lines;
    int colour = 0, lineweight = 0;
    size_t layerBytes = 0;  // of the layer pair, at the start of lines
    bool made = false;
    // The store and record ids the names were found by, when they were:
    // a store never gives an id again, so its record keeps the name.
    const void* store = nullptr;
    uint32_t layerId = 0, linetypeId = 0;
  };
  std::array<EntityLines, 4> entityLines;
  unsigned nextEntityLines = 0;
  // The entry made for the layer and linetype set now (DxfIoSetLayer forgets
  // it when they change), or null. While it is set its names are the ones
  // in force and layer and linetype may be behind: read them through
  // DxfIoLayer and DxfIoLinetype.
  EntityLines* currentLines = nullptr;
  int sectionsWritten = 0;
  int currentSection = 0;  // with dxf::kInBlockBit while a block is open
  int tablesWritten = 0;
  int openTable = 0;
  platform::AtomicFileWriter out;
  // Bytes not yet handed to the file, in one block; a writer into memory
  // keeps each full block.
  std::unique_ptr<char[]> block;
  size_t used = 0;
  std::vector<std::pair<std::unique_ptr<char[]>, size_t>> kept;
  bool writeFailed = false;
  bool inMemory = false;

  // Reader.
  std::FILE* file = nullptr;
  std::string memoryText;  // what file reads, when it reads from memory
  uint64_t fileLength = 0;
  uint64_t mark = 0;
  DxfSection section = DxfSection::None;
  int table = 0;
  bool insideBlock = false;
  std::vector<char> buffer;
  std::string longLine;  // a line longer than the carried room, as far as it is kept
  size_t bufferCount = 0;
  uint64_t bufferOffset = 0;
  uint64_t position = 0;
  // The last pair of code 0 read whole from the buffer, by file offsets: the
  // entity readers push it back and read it again, up to three times.
  uint64_t zeroAt = UINT64_MAX, zeroValueAt = 0, zeroEnd = 0, zeroNext = 0;
  bool readError = false;
  // Lines longer than a line holds, cut while reading; the first one's offset.
  int cutLines = 0;
  uint64_t firstCutOffset = 0;
  // Values longer than their field and lists longer than a list holds, cut
  // by the parsers (the first one's offset), and notes for the reader's report.
  int cutFields = 0;
  uint64_t firstCutField = 0;
  int cutLists = 0;
  std::vector<std::string> notes;
  // How the file's names and texts are coded: unknown (valid UTF-8 stays,
  // other bytes are Windows-1252), in the header's single-byte code page, or
  // UTF-8 (files from R2007 on).
  enum class TextCoding { Unknown, CodePage, Utf8 };
  TextCoding coding = TextCoding::Unknown;
  // Entities of kinds the reader does not take, per kind in the order met,
  // and entities refused: drawn on a plane at an angle to the drawing.
  std::vector<std::pair<std::string, int>> passedOver;
  int offPlane = 0;
  bool paperSpaceBlock = false;  // while a layout block of paper space is read
  int noRadius = 0;  // circles of radius 0 or less
  // Elements one vertex, point, knot or weight list may hold; more are cut.
  size_t maxListElements = size_t{1} << 22;

  DxfIoContext() = default;
  DxfIoContext(const DxfIoContext&) = delete;
  DxfIoContext& operator=(const DxfIoContext&) = delete;
  ~DxfIoContext();

  bool AtEnd() const { return position >= fileLength; }
};
using DxfIoPtr = std::unique_ptr<DxfIoContext>;

namespace dxf {
// The code page the writer declares in the header ($DWGCODEPAGE).
inline constexpr const char* kFileCodePage = "ANSI_1252";
// UTF-8 text as the file holds it: Windows-1252, and "\U+XXXX" for a
// character the code page lacks.
std::string EncodeForFile(std::string_view utf8);
void CountPassedOver(DxfIoContext& c, std::string_view kind);
// "N entities of kinds this program does not read were left out (HATCH 33,
// ...)" and the count of entities refused, one line each; empty when
// nothing was left out.
std::vector<std::string> LeftOutSummary(const DxfIoContext& c);
}  // namespace dxf

namespace dxf {
// A binary DXF file (the sentinel, then groups of a one-byte code in R12 or
// a two-byte one from R13 on, each value in the binary form of its code's
// type) as the text of the same groups; false, out undefined, for data that
// does not read so to its EOF.
bool BinaryDxfAsText(std::string_view data, std::string& out);
}  // namespace dxf

// Reads text held in memory as a file of the given path (for messages).
DxfIoPtr DxfIoOpenText(const std::string& path, std::string text);
// Opens for reading with the first 32 KB buffered; null (after the error box
// "Impossible to open file " + path and the reason) when it cannot be opened.
DxfIoPtr DxfIoOpenRead(const std::string& path);
// Creates the writer (lines end with CR LF; the file is replaced only when
// closed cleanly); null after the error box "Cannot write file  " + path.
DxfIoPtr DxfIoOpenWrite(const std::string& path);
// A writer into memory, its ENTITIES section open: what entities write to
// it stays there, for a file writer to take over.
DxfIoPtr DxfIoOpenMemory();
// A writer with a section open is not closed (0, context kept). Otherwise a
// writer writes 0 "EOF"; the file is closed and the context freed; 1 when
// everything was written and closed cleanly (a failed writer reports once).
int DxfIoClose(DxfIoPtr& context);

// Reading. A line holds at most dxf::kLineChars characters; the rest of a
// longer line is skipped and counted in cutLines. Lines end with CR LF, LF or CR.
bool DxfIoReadLine(DxfIoContext& c, std::string& text);
// The same line in place: valid until the next read or rewind.
bool DxfIoReadLineView(DxfIoContext& c, std::string_view& text);
// Two lines: the code (leading blanks allowed, no number gives 0) and the
// value as it stands. False when the end of the file came first (the lines
// read are then empty).
bool DxfIoReadPair(DxfIoContext& c, int& code, std::string& value);
// The same pair with the value in place: valid until the next read or rewind.
bool DxfIoReadPairView(DxfIoContext& c, int& code, std::string_view& value);
inline void DxfIoMark(DxfIoContext& c) { c.mark = c.position; }
void DxfIoRewind(DxfIoContext& c);
namespace dxf {
// The first CR or LF in [p, end), or end; eight bytes a step, lines being short.
inline const char* FindLineEndExact(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
      // A byte equal to CR or LF becomes zero; the lowest flagged byte is exact.
      const uint64_t hits = ((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs);
      if (hits) return p + (std::countr_zero(hits) >> 3);
      p += 8;
    }
  }
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// The same, sixteen bytes a step where the machine has the compares for it;
// else first looking for any byte below 14 (CR is 13, LF 10), which takes
// fewer steps a word, a tab or other control byte found so handing the rest
// to the exact search.
[[gnu::always_inline]] inline const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  // Sixteen bytes a step where the machine compares them at once: most
  // values of a drawing end within the first.
  while (end - p >= 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\n')));
    if (const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(ends))) return p + std::countr_zero(hits);
    p += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      // The lowest flagged byte is exact: a borrow only runs on above a byte below 14.
      const uint64_t low = (w - kOnes * 14) & ~w & kHighs;
      if (low) {
        const char* hit = p + (std::countr_zero(low) >> 3);
        return *hit == '\r' || *hit == '\n' ? hit : FindLineEndExact(hit + 1, end);
      }
      p += 8;
    }
  }
  return FindLineEndExact(p, end);
}

// Whether the two bytes at p are CR LF.
inline bool IsCrLf(const char* p) {
  uint16_t two;
  std::memcpy(&two, p, 2);
  constexpr uint16_t kCrLf = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;
  return two == kCrLf;
}

// Whether a value is exactly this name; compared in place (a call to the
// general compare costs more than the few bytes of a marker).
template <size_t N>
inline bool IsName(std::string_view v, const char (&name)[N]) {
  return v.size() == N - 1 && std::memcmp(v.data(), name, N - 1) == 0;
}

// Whether two texts are the same; the short names of layers and linetypes
// compared a byte at a time in place.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 8) return std::memcmp(a.data(), b.data(), a.size()) == 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// One pair of the common kind whole in [p, end), p < end: the code of at
// most four digits after blanks, its line ended right after them, and the
// value's line end in the buffer with the byte after it. False, out not
// set, for anything else.
struct PlainPair {
  const char* value;
  const char* valueEnd;
  const char* next;  // the byte after the value's line end
  int code;
};
[[gnu::always_inline]] inline bool ScanPlainPair(const char* p, const char* const end, PlainPair& out) {
  if (*p == ' ' || *p == '\t') {
    do ++p;
    while (p < end && (*p == ' ' || *p == '\t'));
  }
  // Four digits, the byte after them and its line end are in the buffer:
  // no byte needs its own bound check. Nearer the end the general read takes over.
  if (end - p < 6) return false;
  unsigned digit = static_cast<unsigned>(p[0] - '0');
  if (digit > 9) return false;
  int n = static_cast<int>(digit);
  const char* q = p + 1;
  if ((digit = static_cast<unsigned>(*q - '0')) < 10) {
    n = n * 10 + static_cast<int>(digit);
    if ((digit = static_cast<unsigned>(*++q - '0')) < 10) {
      n = n * 10 + static_cast<int>(digit);
      if ((digit = static_cast<unsigned>(*++q - '0')) < 10) {
        n = n * 10 + static_cast<int>(digit);
        if (static_cast<unsigned>(*++q - '0') < 10) return false;  // five digits: left to the general read
      }
    }
  }
  // A line end of CR LF is one two-byte compare (both bytes are in the buffer).
  const char ch = *q;
  if (ch != '\r' && ch != '\n') return false;
  const char* const v = q + 1 + (IsCrLf(q) ? 1 : 0);
  const char* const e = FindLineEnd(v, end);
  if (e + 1 >= end || static_cast<size_t>(e - v) > dxf::kLineChars) return false;
  out.value = v;
  out.valueEnd = e;
  out.next = e + 1 + (IsCrLf(e) ? 1 : 0);
  out.code = n;
  return true;
}

// Notes a pair of code 0 read whole from the buffer, at file offset at.
inline void NoteZeroPair(DxfIoContext& c, uint64_t at, const char* start, const PlainPair& pair) {
  c.zeroAt = at;
  c.zeroValueAt = at + static_cast<uint64_t>(pair.value - start);
  c.zeroEnd = at + static_cast<uint64_t>(pair.valueEnd - start);
  c.zeroNext = at + static_cast<uint64_t>(pair.next - start);
}

// The common pair (ScanPlainPair) at the read position. False, having read
// nothing, for anything else.
inline bool ReadPlainPair(DxfIoContext& c, int& code, std::string_view& value) {
  // The context's fields are read once into locals: the stores through code
  // and value could otherwise alias them and have them read again.
  const uint64_t position = c.position, bufferOffset = c.bufferOffset;
  const uint64_t count = c.bufferCount;
  // A position before the buffer wraps around to an offset beyond it.
  const uint64_t offset = position - bufferOffset;
  if (offset >= count) return false;
  const char* const base = c.buffer.data();
  if (position == c.zeroAt && c.zeroEnd - bufferOffset <= count) {
    const uint64_t valueAt = c.zeroValueAt;
    code = 0;
    value = std::string_view(base + (valueAt - bufferOffset), static_cast<size_t>(c.zeroEnd - valueAt));
    c.position = c.zeroNext;
    return true;
  }
  const char* const start = base + offset;
  PlainPair pair;
  if (!ScanPlainPair(start, base + count, pair)) return false;
  code = pair.code;
  value = std::string_view(pair.value, static_cast<size_t>(pair.valueEnd - pair.value));
  if (pair.code == 0) NoteZeroPair(c, position, start, pair);
  c.position = position + static_cast<uint64_t>(pair.next - start);
  return true;
}

// The value of the pair of code 0 at the read position when that pair was
// read whole before (the entity readers look at it up to three times);
// false, nothing set, otherwise. Nothing is read: the position stays.
inline bool CachedZeroAt(const DxfIoContext& c, std::string_view& value) {
  if (c.position != c.zeroAt || c.position < c.bufferOffset || c.zeroEnd > c.bufferOffset + c.bufferCount)
    return false;
  value = std::string_view(c.buffer.data() + (c.zeroValueAt - c.bufferOffset),
                           static_cast<size_t>(c.zeroEnd - c.zeroValueAt));
  return true;
}

}  // namespace dxf

// Reads pairs up to the next code 0, which is pushed back, handing each to
// fn(code, value) with the value in place; the end of the file ends the run.
// fn reads nothing of the file itself.
template <typename Fn>
void DxfIoReadGroups(DxfIoContext& c, Fn&& fn) {
  int code = 0;
  std::string_view value;
  for (;;) {
    // The pairs whole in the buffer are read in place, the context told only
    // the mark (where a field cut is noted) and the position.
    if (const uint64_t offset = c.position - c.bufferOffset; offset < c.bufferCount) {
      const char* const base = c.buffer.data();
      const char* const end = base + c.bufferCount;
      const uint64_t bufferOffset = c.bufferOffset;
      const char* p = base + offset;
      dxf::PlainPair pair;
      while (p < end && dxf::ScanPlainPair(p, end, pair)) {
        const uint64_t at = bufferOffset + static_cast<uint64_t>(p - base);
        c.mark = at;
        if (pair.code == 0) {
          dxf::NoteZeroPair(c, at, p, pair);
          c.position = at;
          return;
        }
        c.position = bufferOffset + static_cast<uint64_t>(pair.next - base);
        fn(pair.code, std::string_view(pair.value, static_cast<size_t>(pair.valueEnd - pair.value)));
        p = pair.next;
      }
    }
    DxfIoMark(c);
    if (!dxf::ReadPlainPair(c, code, value) && !DxfIoReadPairView(c, code, value)) return;
    if (code == 0) {
      // The pair just read is in the buffer nearly always: no refill to ask for.
      if (c.mark >= c.bufferOffset && c.mark <= c.bufferOffset + c.bufferCount)
        c.position = c.mark;
      else
        DxfIoRewind(c);
      return;
    }
    fn(code, value);
  }
}
// Marks, then reads pairs up to one with exactly this code and value; at the
// end of the file rewinds to the mark and returns false.
bool DxfIoFindPair(DxfIoContext& c, int code, std::string_view value);
DxfSection DxfIoNextSection(DxfIoContext& c);
DxfSection DxfIoCurrentSection(const DxfIoContext& c);
int DxfIoNextTable(DxfIoContext& c);
int DxfIoCurrentTable(const DxfIoContext& c);

// Writing; each returns 1 when the pair was written.
int DxfIoWriteString(DxfIoContext& c, int code, std::string_view text);
int DxfIoWriteInt(DxfIoContext& c, int code, long long number);
int DxfIoWriteReal(DxfIoContext& c, int code, double number);
// x and y as the pairs code and code + 10.
int DxfIoWritePoint(DxfIoContext& c, int code, double x, double y);
// Bytes already laid out as pairs, first then second, as they are; most go
// straight after the bytes in the writer's block.
int DxfIoWritePairsOut(DxfIoContext& c, std::string_view first, std::string_view second);
inline int DxfIoWritePairs(DxfIoContext& c, std::string_view first, std::string_view second = {}) {
  const size_t n = first.size() + second.size();
  if (!c.writer || !c.block || c.used + n > dxf::kWriteBlockBytes) [[unlikely]]
    return DxfIoWritePairsOut(c, first, second);
  char* const p = c.block.get() + c.used;
  std::memcpy(p, first.data(), first.size());
  if (!second.empty()) std::memcpy(p + first.size(), second.data(), second.size());
  c.used += n;
  return c.writeFailed ? 0 : 1;
}
// Everything a writer into memory holds, as it is.
int DxfIoTakeOver(DxfIoContext& c, const DxfIoContext& from);
int DxfIoBeginSection(DxfIoContext& c, DxfSection section);
int DxfIoEndSection(DxfIoContext& c);
int DxfIoBeginTable(DxfIoContext& c, int tableKind);
int DxfIoEndTable(DxfIoContext& c);
int DxfIoBeginBlock(DxfIoContext& c, std::string_view name, std::string_view layer, double x, double y, int flags);
int DxfIoEndBlock(DxfIoContext& c);
int DxfIoSetLayer(DxfIoContext& c, const char* layer, const char* linetype);
int DxfIoSetLayer(DxfIoContext& c, std::string_view layer, std::string_view linetype);
// The layer and linetype entities are written with now.
inline const std::string& DxfIoLayer(const DxfIoContext& c) { return c.currentLines ? c.currentLines->layer : c.layer; }
inline const std::string& DxfIoLinetype(const DxfIoContext& c) {
  return c.currentLines ? c.currentLines->linetype : c.linetype;
}
void DxfIoSetColor(DxfIoContext& c, int colour);
void DxfIoSetTextStyle(DxfIoContext& c, std::string_view name);
// True while entity writers may write (ENTITIES, or a block open).
bool DxfIoCanWriteEntity(const DxfIoContext& c);

// Progress, one operation at a time for the whole program: percentages from 0
// to 100, each sent only when it grows.
void DxfProgressBegin(platform::Progress* window, long total);
void DxfReportWriteProgress();
void DxfReportReadProgress(const DxfIoContext& c);
void DxfProgressEnd();
