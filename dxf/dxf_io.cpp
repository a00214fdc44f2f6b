#include "dxf/dxf_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstring>

#include "dxf/dxf_store.h"
#include "dxf/dxf_stream.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace {

constexpr size_t kBlockBytes = dxf::kWriteBlockBytes;
// Room of a pair of a code and a number, line ends included.
constexpr size_t kNumberPairRoom = 64;

std::string ReasonOf(int error) { return error ? std::string(": ") + std::strerror(error) : std::string(); }

bool Refill(DxfIoContext& c, uint64_t offset) {
  if (c.file == nullptr) return false;
  if (offset != c.bufferOffset + c.bufferCount || offset == 0) {
    if (fseeko(c.file, static_cast<off_t>(offset), SEEK_SET) != 0) {
      c.readError = true;
      return false;
    }
  }
  c.bufferOffset = offset;
  c.bufferCount = std::fread(c.buffer.data(), 1, dxf::kReadBufferBytes, c.file);
  // Nothing where the file had bytes when it was opened: it shrank meanwhile.
  if (c.bufferCount == 0 && (std::ferror(c.file) || offset < c.fileLength)) c.readError = true;
  return c.bufferCount > 0;
}

}  // namespace

DxfIoContext::~DxfIoContext() {
  if (file) std::fclose(file);
}

DxfIoPtr DxfIoOpenRead(const std::string& path) {
  auto c = std::make_unique<DxfIoContext>();
  c->path = path;
  errno = 0;
  c->file = std::fopen(path.c_str(), "rb");
  struct stat st {};
  if (c->file && (fstat(fileno(c->file), &st) != 0 || !S_ISREG(st.st_mode))) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (c->file == nullptr || !S_ISREG(st.st_mode) || fseeko(c->file, 0, SEEK_END) != 0) {
    platform::ShowError(platform::LoadText(platform::text_id::kDxfCannotOpen) + path + ReasonOf(errno));
    return nullptr;
  }
  c->fileLength = static_cast<uint64_t>(ftello(c->file));
  c->buffer.resize(dxf::kReadBufferBytes + dxf::kCarryBytes);
  Refill(*c, 0);
  return c;
}

DxfIoPtr DxfIoOpenText(const std::string& path, std::string text) {
  auto c = std::make_unique<DxfIoContext>();
  c->path = path;
  c->memoryText = std::move(text);
  if (c->memoryText.empty()) return nullptr;
  c->file = fmemopen(c->memoryText.data(), c->memoryText.size(), "rb");
  if (!c->file) return nullptr;
  c->fileLength = c->memoryText.size();
  c->buffer.resize(dxf::kReadBufferBytes + dxf::kCarryBytes);
  Refill(*c, 0);
  return c;
}

namespace {
enum class BinaryValue { String, Real, Int16, Int32, Int64, Bool, Chunk, Unknown };

// The binary form of a group's value by its code.
BinaryValue BinaryValueOf(int code) {
  auto in = [code](int a, int b) { return code >= a && code <= b; };
  if (in(0, 9) || in(100, 102) || code == 105 || in(300, 369) || in(390, 399) || in(410, 419) || in(430, 439) ||
      in(470, 481) || in(999, 1003) || in(1005, 1009))
    return BinaryValue::String;
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return BinaryValue::Real;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return BinaryValue::Int16;
  if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) return BinaryValue::Int32;
  if (in(160, 169)) return BinaryValue::Int64;
  if (in(290, 299)) return BinaryValue::Bool;
  if (in(310, 319) || code == 1004) return BinaryValue::Chunk;
  return BinaryValue::Unknown;
}

uint64_t LittleEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
}  // namespace

bool dxf::BinaryDxfAsText(std::string_view data, std::string& out) {
  constexpr size_t kSentinel = sizeof dxf::kBinarySentinel;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const size_t n = data.size();
  if (n < kSentinel + 2 || std::memcmp(p, dxf::kBinarySentinel, kSentinel) != 0) return false;
  // The first group is 0 "SECTION": its code tells the width of all codes.
  const bool wideCodes = p[kSentinel] == 0 && p[kSentinel + 1] == 0;
  out.clear();
  out.reserve(n * 2);
  size_t pos = kSentinel;
  auto has = [&](size_t k) { return n - pos >= k; };
  char number[40];
  for (;;) {
    int code = 0;
    if (wideCodes) {
      if (!has(2)) return false;
      code = static_cast<int16_t>(LittleEndian(p + pos, 2));
      pos += 2;
    } else {
      if (!has(1)) return false;
      code = p[pos++];
      if (code == 255) {
        if (!has(2)) return false;
        code = static_cast<int16_t>(LittleEndian(p + pos, 2));
        pos += 2;
      }
    }
    out += std::to_string(code);
    out += "\r\n";
    std::string_view text;
    switch (BinaryValueOf(code)) {
      case BinaryValue::String: {
        const void* end = std::memchr(p + pos, 0, n - pos);
        if (!end) return false;
        const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(end) - (p + pos));
        text = std::string_view(data.data() + pos, length);
        pos += length + 1;
        break;
      }
      case BinaryValue::Real: {
        if (!has(8)) return false;
        const uint64_t bits = LittleEndian(p + pos, 8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        pos += 8;
        const auto r = std::to_chars(number, number + sizeof number, std::isfinite(d) ? d : 0.0);
        text = std::string_view(number, static_cast<size_t>(r.ptr - number));
        break;
      }
      case BinaryValue::Int16:
      case BinaryValue::Int32:
      case BinaryValue::Int64:
      case BinaryValue::Bool: {
        const BinaryValue type = BinaryValueOf(code);
        const int bytes = type == BinaryValue::Int16 ? 2 : type == BinaryValue::Int32 ? 4 : type == BinaryValue::Int64 ? 8 : 1;
        if (!has(static_cast<size_t>(bytes))) return false;
        const uint64_t raw = LittleEndian(p + pos, bytes);
        pos += static_cast<size_t>(bytes);
        const int64_t value = bytes == 2   ? static_cast<int16_t>(raw)
                              : bytes == 4 ? static_cast<int32_t>(raw)
                              : bytes == 8 ? static_cast<int64_t>(raw)
                                           : static_cast<int64_t>(raw);
        const auto r = std::to_chars(number, number + sizeof number, value);
        text = std::string_view(number, static_cast<size_t>(r.ptr - number));
        break;
      }
      case BinaryValue::Chunk: {
        if (!has(1) || !has(1 + static_cast<size_t>(p[pos]))) return false;
        const size_t length = p[pos++];
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (size_t i = 0; i < length; ++i) {
          out += kHex[p[pos + i] >> 4];
          out += kHex[p[pos + i] & 15];
        }
        pos += length;
        break;
      }
      case BinaryValue::Unknown: return false;
    }
    out += text;
    out += "\r\n";
    if (code == 0 && text == "EOF") return true;
  }
}

DxfIoPtr DxfIoOpenWrite(const std::string& path) {
  auto c = std::make_unique<DxfIoContext>();
  c->path = path;
  c->writer = true;
  if (path.empty() || !c->out.Open(path)) {
    platform::ShowError(platform::LoadText(platform::text_id::kDxfCannotWrite) + path +
                        (c->out.Error().empty() ? std::string() : ": " + c->out.Error()));
    return nullptr;
  }
  c->block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  return c;
}

DxfIoPtr DxfIoOpenMemory() {
  auto c = std::make_unique<DxfIoContext>();
  c->writer = true;
  c->inMemory = true;
  c->block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  c->currentSection = static_cast<int>(DxfSection::Entities);
  return c;
}

namespace {
void Flush(DxfIoContext& c) {
  if (c.used == 0) return;
  if (c.inMemory) {
    c.kept.emplace_back(std::move(c.block), c.used);
    c.block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  } else if (!c.writeFailed && !c.out.Write(c.block.get(), c.used)) {
    c.writeFailed = true;
  }
  c.used = 0;
}

// Room for n bytes at the end of the block.
char* Room(DxfIoContext& c, size_t n) {
  if (c.used + n > kBlockBytes) Flush(c);
  return c.block.get() + c.used;
}

// Bytes as they are, after those in the block: a file writer hands them
// on without copying them.
void WriteOut(DxfIoContext& c, std::string_view bytes) {
  if (bytes.empty()) return;
  Flush(c);
  if (c.inMemory) {
    auto copy = std::make_unique_for_overwrite<char[]>(bytes.size());
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    c.kept.emplace_back(std::move(copy), bytes.size());
  } else if (!c.writeFailed && !c.out.Write(bytes.data(), bytes.size())) {
    c.writeFailed = true;
  }
}
}  // namespace

int DxfIoClose(DxfIoPtr& context) {
  if (!context) return 0;
  DxfIoContext& c = *context;
  if (c.writer) {
    if (c.currentSection != 0) return 0;
    DxfIoWriteString(c, 0, "EOF");
    Flush(c);
    const bool ok = !c.writeFailed && c.out.Commit();
    if (!ok) {
      const std::string reason = c.out.Error();
      c.out.Abort();
      platform::ShowError(platform::LoadText(platform::text_id::kDxfCannotWrite) + c.path +
                          (reason.empty() ? std::string() : ": " + reason));
    }
    context.reset();
    return ok ? 1 : 0;
  }
  const bool ok = !c.readError && std::fclose(c.file) == 0;
  c.file = nullptr;
  context.reset();
  return ok ? 1 : 0;
}

namespace {

// Moves the bytes from keepFrom on to the front of the buffer and reads the
// next block behind them; a keepFrom too far back reads afresh from the
// position instead. False when nothing more could be read.
bool Carry(DxfIoContext& c, uint64_t keepFrom) {
  const uint64_t bufferEnd = c.bufferOffset + c.bufferCount;
  if (keepFrom < c.bufferOffset || bufferEnd - keepFrom > dxf::kCarryBytes) return Refill(c, c.position);
  const size_t kept = static_cast<size_t>(bufferEnd - keepFrom);
  std::memmove(c.buffer.data(), c.buffer.data() + (keepFrom - c.bufferOffset), kept);
  c.bufferOffset = keepFrom;
  const size_t got = std::fread(c.buffer.data() + kept, 1, dxf::kReadBufferBytes, c.file);
  if (got == 0 && (std::ferror(c.file) || bufferEnd < c.fileLength)) c.readError = true;
  c.bufferCount = kept + got;
  return got > 0;
}

// A line longer than the carried room: copied piece by piece into the
// context's own text, as much of it as a line holds.
bool ReadLongLine(DxfIoContext& c, std::string_view& text) {
  std::string& line = c.longLine;
  line.clear();
  bool cut = false;
  for (;;) {
    if (c.position >= c.bufferOffset + c.bufferCount) {
      if (c.position >= c.fileLength) break;
      if (!Refill(c, c.position)) {
        c.position = c.fileLength;  // a read error ends the file; readError tells
        break;
      }
    }
    const char* begin = c.buffer.data() + (c.position - c.bufferOffset);
    const char* end = c.buffer.data() + c.bufferCount;
    const char* p = dxf::FindLineEnd(begin, end);
    const size_t n = static_cast<size_t>(p - begin);
    const size_t room = dxf::kLineChars - std::min(dxf::kLineChars, line.size());
    if (n > room) cut = true;
    line.append(begin, std::min(n, room));
    c.position += n;
    if (p == end) continue;  // the line goes on in the next block
    const char first = *p;
    ++c.position;
    if (first == '\r') {
      // CR LF is one line end; the LF may be the first byte of the next block.
      if (c.position >= c.bufferOffset + c.bufferCount && c.position < c.fileLength) Refill(c, c.position);
      if (c.position < c.bufferOffset + c.bufferCount && c.buffer[c.position - c.bufferOffset] == '\n') ++c.position;
    }
    break;
  }
  if (cut && c.cutLines++ == 0) c.firstCutOffset = c.position;
  text = line;
  return true;
}

}  // namespace

bool DxfIoReadLineView(DxfIoContext& c, std::string_view& text) {
  text = {};
  if (c.AtEnd()) return false;
  for (;;) {
    if (c.position < c.bufferOffset || c.position > c.bufferOffset + c.bufferCount) {
      if (!Refill(c, c.position)) return ReadLongLine(c, text);
    }
    const char* begin = c.buffer.data() + (c.position - c.bufferOffset);
    const char* end = c.buffer.data() + c.bufferCount;
    const char* p = dxf::FindLineEnd(begin, end);
    const bool fileGoesOn = c.bufferOffset + c.bufferCount < c.fileLength;
    // The line, or the LF of its CR LF, may go on in the next block.
    if (fileGoesOn && (p == end || (*p == '\r' && p + 1 == end))) {
      // The mark comes along when it is near, so that a push-back stays in the buffer.
      const uint64_t keepFrom = c.mark <= c.position && c.position - c.mark < dxf::kCarryBytes / 2 ? c.mark : c.position;
      if (static_cast<size_t>(end - begin) >= dxf::kCarryBytes / 2 || !Carry(c, keepFrom)) return ReadLongLine(c, text);
      continue;
    }
    size_t n = static_cast<size_t>(p - begin);
    c.position += n;
    if (p < end) {
      ++c.position;
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++c.position;
    }
    if (n > dxf::kLineChars) {
      n = dxf::kLineChars;
      if (c.cutLines++ == 0) c.firstCutOffset = c.position;
    }
    text = std::string_view(begin, n);
    return true;
  }
}

bool DxfIoReadLine(DxfIoContext& c, std::string& text) {
  std::string_view view;
  const bool read = DxfIoReadLineView(c, view);
  text.assign(view);
  return read;
}

namespace {
int ParseCode(std::string_view line) {
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  // Up to four digits, as every code is, without the general conversion.
  int quick = 0;
  const char* q = p;
  while (q < end && q - p < 5 && *q >= '0' && *q <= '9') quick = quick * 10 + (*q++ - '0');
  if (q > p && q - p < 5 && (q == end || *q < '0' || *q > '9')) return quick;
  int code = 0;
  const auto r = std::from_chars(p, end, code);
  return r.ec == std::errc() ? code : 0;
}
}  // namespace

bool DxfIoReadPairView(DxfIoContext& c, int& code, std::string_view& value) {
  if (dxf::ReadPlainPair(c, code, value)) return true;
  std::string_view line;
  const bool a = DxfIoReadLineView(c, line);
  code = a ? ParseCode(line) : 0;
  const bool b = DxfIoReadLineView(c, value);
  return a && b;
}

bool DxfIoReadPair(DxfIoContext& c, int& code, std::string& value) {
  std::string_view view;
  const bool read = DxfIoReadPairView(c, code, view);
  value.assign(view);
  return read;
}

void DxfIoRewind(DxfIoContext& c) {
  if (c.mark < c.bufferOffset || c.mark > c.bufferOffset + c.bufferCount) Refill(c, c.mark);
  c.position = c.mark;
}

bool DxfIoFindPair(DxfIoContext& c, int code, std::string_view value) {
  DxfIoMark(c);
  const uint64_t start = c.mark;
  int k = 0;
  std::string_view v;
  while (DxfIoReadPairView(c, k, v)) {
    if (k == code && v == value) return true;
  }
  c.mark = start;
  DxfIoRewind(c);
  return false;
}

DxfSection DxfIoNextSection(DxfIoContext& c) {
  if (!DxfIoFindPair(c, 0, "SECTION")) {
    c.section = DxfSection::None;
    return c.section;
  }
  int code = 0;
  std::string_view name;
  DxfIoReadPairView(c, code, name);
  if (name == "HEADER")
    c.section = DxfSection::Header;
  else if (name == "TABLES")
    c.section = DxfSection::Tables;
  else if (name == "BLOCKS")
    c.section = DxfSection::Blocks;
  else if (name == "ENTITIES")
    c.section = DxfSection::Entities;
  else
    c.section = DxfSection::Other;
  c.table = 0;
  c.insideBlock = false;
  return c.section;
}

DxfSection DxfIoCurrentSection(const DxfIoContext& c) { return c.section; }

int DxfIoNextTable(DxfIoContext& c) {
  if (c.section != DxfSection::Tables) return 0;
  // The next TABLE of this section only: stop at its ENDSEC.
  int code = 0;
  std::string_view value;
  for (;;) {
    DxfIoMark(c);
    if (!DxfIoReadPairView(c, code, value)) {
      c.section = DxfSection::None;
      return c.table = 0;
    }
    if (code != 0) continue;
    if (value == "ENDSEC") {
      c.section = DxfSection::None;
      return c.table = 0;
    }
    if (value == "TABLE") break;
  }
  DxfIoReadPairView(c, code, value);
  if (value == "LAYER")
    c.table = static_cast<int>(DxfTableKind::Layer);
  else if (value == "LTYPE")
    c.table = static_cast<int>(DxfTableKind::Linetype);
  else if (value == "STYLE")
    c.table = static_cast<int>(DxfTableKind::TextStyle);
  else if (value == "DIMSTYLE")
    c.table = static_cast<int>(DxfTableKind::DimStyle);
  else
    c.table = dxf::kOtherTable;
  return c.table;
}

int DxfIoCurrentTable(const DxfIoContext& c) { return c.section == DxfSection::Tables ? c.table : 0; }

namespace {
// The in-block bit shares its value with ENTITIES; only BLOCKS carries it.
constexpr int kInBlock = static_cast<int>(DxfSection::Blocks) | dxf::kInBlockBit;
// A code's line, digits and line end, padded to eight bytes: one store puts it.
struct DxfCodeLines {
  char text[1000][8];
  uint8_t size[1000];
};
constexpr DxfCodeLines kDxfCodeLines = [] {
  DxfCodeLines t{};
  for (int code = 0; code < 1000; ++code) {
    int n = 0;
    if (code >= 100) t.text[code][n++] = static_cast<char>('0' + code / 100);
    if (code >= 10) t.text[code][n++] = static_cast<char>('0' + code / 10 % 10);
    t.text[code][n++] = static_cast<char>('0' + code % 10);
    t.text[code][n++] = '\r';
    t.text[code][n++] = '\n';
    t.size[code] = static_cast<uint8_t>(n);
  }
  return t;
}();

// Writes eight bytes or more at p: callers leave room for them.
[[gnu::always_inline]] inline char* PutCode(char* p, int code) {
  if (code >= 0 && code < 1000) [[likely]] {
    std::memcpy(p, kDxfCodeLines.text[code], 8);
    return p + kDxfCodeLines.size[code];
  }
  p = std::to_chars(p, p + 12, code).ptr;
  *p++ = '\r';
  *p++ = '\n';
  return p;
}

[[gnu::noinline]] int EmitLong(DxfIoContext& c, int code, std::string_view text);

inline int Emit(DxfIoContext& c, int code, std::string_view text) {
  // The pair goes straight into the block, unless the text alone would fill it.
  if (text.size() < kBlockBytes / 2) [[likely]] {
    char* const start = Room(c, text.size() + 16);
    char* p = PutCode(start, code);
    std::memcpy(p, text.data(), text.size());
    p += text.size();
    *p++ = '\r';
    *p++ = '\n';
    c.used += static_cast<size_t>(p - start);
    return c.writeFailed ? 0 : 1;
  }
  return EmitLong(c, code, text);
}

int EmitLong(DxfIoContext& c, int code, std::string_view text) {
  char* const start = Room(c, 16);
  c.used += static_cast<size_t>(PutCode(start, code) - start);
  WriteOut(c, text);
  char* const end = Room(c, 2);
  end[0] = '\r';
  end[1] = '\n';
  c.used += 2;
  return c.writeFailed ? 0 : 1;
}
}  // namespace

std::string dxf::EncodeForFile(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char32_t cp : platform::text::ToCodePoints(utf8)) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const std::string single = platform::text::ToWindows1252(platform::text::FromCodePoint(cp));
    if (single.size() == 1 && single != "?") {
      out += single;
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(cp > 0xFFFF ? 0xFFFD : cp));
      out += escape;
    }
  }
  return out;
}

int DxfIoWriteString(DxfIoContext& c, int code, std::string_view text) {
  if (!c.writer) return 0;
  // Eight bytes at a time for any byte outside ASCII.
  uint64_t high = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    high |= word;
  }
  for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
  if (high & 0x8080808080808080ull) [[unlikely]]
    return Emit(c, code, dxf::EncodeForFile(text));
  return Emit(c, code, text);
}

int DxfIoWritePairsOut(DxfIoContext& c, std::string_view first, std::string_view second) {
  if (!c.writer) return 0;
  const size_t n = first.size() + second.size();
  if (n < kBlockBytes / 2) [[likely]] {
    char* const p = Room(c, n);
    std::memcpy(p, first.data(), first.size());
    if (!second.empty()) std::memcpy(p + first.size(), second.data(), second.size());
    c.used += n;
  } else {
    WriteOut(c, first);
    WriteOut(c, second);
  }
  return c.writeFailed ? 0 : 1;
}

int DxfIoWriteInt(DxfIoContext& c, int code, long long number) {
  if (!c.writer) return 0;
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, number);
  return Emit(c, code, std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}

namespace {
// The six-decimal text of number into out, when those six decimals read
// back as number itself; null otherwise. Below 2^33 a step of the double is
// under a millionth, so at most one six-decimal value reads back as it,
// and that is what the shortest digits padded with zeros give: the same
// bytes, found with integer arithmetic.
// "00" to "99", for writing two digits at once.
constexpr auto kDxfDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// n (below 10^8) as eight ASCII digits, the first in the lowest byte:
// each 32-bit half takes four digits, each 16-bit quarter two, each byte one,
// the divisions by 100 and 10 done by multiplying, every lane at once.
inline uint64_t DxfEightDigits(uint32_t n) {
  const uint64_t fours = (n / 10000) | (static_cast<uint64_t>(n % 10000) << 32);
  const uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Full;
  const uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
  const uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;
  const uint64_t ones = tens | ((twos - tens * 10) << 8);
  return ones | 0x3030303030303030ull;
}

// The decimals digits of fraction (below 10^decimals), leading zeros kept,
// ending at end: eight digits at a time, a whole eight at one store, the
// rest two at a store.
inline void PutDecimals(char* end, uint64_t fraction, int decimals) {
  while (decimals > 0) {
    const int here = decimals < 8 ? decimals : 8;
    auto part = static_cast<uint32_t>(fraction % 100000000);
    fraction /= 100000000;
    decimals -= here;
    if (std::endian::native == std::endian::little && here == 8) {
      end -= 8;
      const uint64_t digits = DxfEightDigits(part);
      std::memcpy(end, &digits, 8);
      continue;
    }
    int left = here;
    for (; left >= 2; left -= 2) {
      end -= 2;
      std::memcpy(end, &kDxfDigitPairs[2 * (part % 100)], 2);
      part /= 100;
    }
    if (left) *--end = static_cast<char>('0' + part % 10);
  }
}

inline const char* DigitPair(uint32_t i) { return &kDxfDigitPairs[2 * i]; }

// The digits of whole, two at a store below 10^4, where drawings mostly are.
inline char* PutWhole(char* out, uint64_t whole) {
  if (whole >= 10000) [[unlikely]]
    return std::to_chars(out, out + 24, whole).ptr;
  auto w = static_cast<uint32_t>(whole);
  if (w >= 100) {
    const uint32_t top = w / 100;
    w -= top * 100;
    if (top < 10) {
      *out++ = static_cast<char>('0' + top);
    } else {
      std::memcpy(out, DigitPair(top), 2);
      out += 2;
    }
    std::memcpy(out, DigitPair(w), 2);
    return out + 2;
  }
  if (w < 10) {
    *out = static_cast<char>('0' + w);
    return out + 1;
  }
  std::memcpy(out, DigitPair(w), 2);
  return out + 2;
}

char* SixDecimals(char* out, double number) {
  if (!(std::fabs(number) < 8589934592.0)) return nullptr;
  // A candidate only: the check below decides, so the rounding may be plain.
  const double millionths = number * 1e6;
  const auto n = static_cast<int64_t>(millionths + std::copysign(0.5, millionths));
  // Both exact below 2^53: one correctly rounded division, as a reader's.
  if (static_cast<double>(n) / 1e6 != number) return nullptr;
  const auto magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
  const uint64_t whole = magnitude / 1000000;
  const auto fraction = static_cast<uint32_t>(magnitude - whole * 1000000);
  if (std::signbit(number)) *out++ = '-';
  out = PutWhole(out, whole);
  *out = '.';
  const uint32_t first = fraction / 10000, rest = fraction - first * 10000, second = rest / 100;
  std::memcpy(out + 1, DigitPair(first), 2);
  std::memcpy(out + 3, DigitPair(second), 2);
  std::memcpy(out + 5, DigitPair(rest - second * 100), 2);
  return out + 7;
}

// The shortest digits that read back as number, as std::to_chars gives them
// in fixed notation, six decimals at least; null leaves the number to
// to_chars. Exact integer arithmetic: number is m / 2^shift, and with d
// decimals the nearest candidate is the integer nearest m * 10^d / 2^shift.
// It reads back as number when it lies within half a step of the double
// (on the edge too when m is even, as a reader rounds ties to even); the
// first d that has one gives the shortest digits, and the nearest of them
// is the one to_chars picks. Only below 2^33, where SixDecimals looks
// first; powers of two (whose lower step is half the upper), halfway
// candidates and digits past 64 bits are left to to_chars.
char* ShortestDecimals(char* out, double number) {
  uint64_t bits;
  std::memcpy(&bits, &number, 8);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  const int shift = 1075 - exponent;
  if (exponent == 0 || mantissa == 0 || shift < 20 || shift > 120) return nullptr;
  using Wide = unsigned __int128;
  static constexpr auto kPowers = [] {
    std::array<Wide, 23> t{};
    t[0] = 1;
    for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
  }();
  const uint64_t m = mantissa | (uint64_t{1} << 52);
  const Wide one = Wide{1} << shift, mask = one - 1, half = one >> 1;
  // The candidate of d decimals: 1 when it reads back, 0 when it does not,
  // -1 for a halfway one. A candidate of d decimals gives one of d + 1, so
  // the fewest decimals are found by stepping down and halving.
  Wide found = 0;
  auto candidate = [&](int d, Wide& n) {
    const Wide scaled = static_cast<Wide>(m) * kPowers[static_cast<size_t>(d)];
    const Wide rest = scaled & mask;
    n = scaled >> shift;
    Wide off = rest;
    if (rest > half) {
      ++n;
      off = one - rest;
    } else if (rest == half) {
      return -1;
    }
    const Wide twice = off << 1, step = kPowers[static_cast<size_t>(d)];
    return twice < step || (twice == step && (m & 1) == 0) ? 1 : 0;
  };
  // Seventeen significant digits always read back: with the decimal
  // exponent estimated from the binary one (never above the true one), that
  // many decimals almost always hold a candidate, and most numbers need all
  // or nearly all of them: a few steps down find the fewest.
  // floor((exponent - 1023) * log10(2)), exact in integers over every exponent.
  const int estimate = ((exponent - 1023) * 78913) >> 18;
  int hi = std::clamp(16 - estimate, 6, 22);
  if (candidate(hi, found) != 1) {
    hi = 22;
    if (candidate(hi, found) != 1) return nullptr;
  }
  int lo = 6;  // no candidate below lo; one at hi
  for (int steps = 0; steps < 4 && lo < hi; ++steps) {
    Wide n;
    const int r = candidate(hi - 1, n);
    if (r < 0) return nullptr;
    if (!r) {
      lo = hi;
      break;
    }
    --hi;
    found = n;
  }
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    Wide n;
    const int r = candidate(mid, n);
    if (r < 0) return nullptr;
    if (r) {
      hi = mid;
      found = n;
    } else {
      lo = mid + 1;
    }
  }
  const int d = hi;
  if (found >> 64) return nullptr;
  const auto digits = static_cast<uint64_t>(found);
  // 10^d fits 64 bits up to d = 19; beyond, the whole part is 0.
  uint64_t whole = 0, fraction = digits;
  if (d <= 19) {
    const auto unit = static_cast<uint64_t>(kPowers[static_cast<size_t>(d)]);
    whole = digits / unit;
    fraction = digits % unit;
  }
  if (bits >> 63) *out++ = '-';
  out = PutWhole(out, whole);
  *out++ = '.';
  PutDecimals(out + d, fraction, d);
  return out + d;
}

int WriteRealGeneral(DxfIoContext& c, int code, double number);
}  // namespace

namespace {
// The pair of a real at p, room given for it, up to its line end; null
// when the number is left to the general formatting.
inline char* PutRealPair(char* p, int code, double number) {
  char* const digits = PutCode(p, code);
  char* end = SixDecimals(digits, number);
  if (!end) end = ShortestDecimals(digits, number);
  if (!end) return nullptr;
  end[0] = '\r';
  end[1] = '\n';
  return end + 2;
}
}  // namespace

int DxfIoWriteReal(DxfIoContext& c, int code, double number) {
  if (!c.writer) return 0;
  char* const start = Room(c, kNumberPairRoom);
  if (char* end = PutRealPair(start, code, number)) {
    c.used += static_cast<size_t>(end - start);
    return c.writeFailed ? 0 : 1;
  }
  return WriteRealGeneral(c, code, number);
}

int DxfIoWritePoint(DxfIoContext& c, int code, double x, double y) {
  if (!c.writer) return 0;
  char* const start = Room(c, 2 * kNumberPairRoom);
  char* const middle = PutRealPair(start, code, x);
  if (!middle) return WriteRealGeneral(c, code, x) & DxfIoWriteReal(c, code + 10, y);
  char* const end = PutRealPair(middle, code + 10, y);
  c.used += static_cast<size_t>((end ? end : middle) - start);
  if (!end) return WriteRealGeneral(c, code + 10, y);
  return c.writeFailed ? 0 : 1;
}

namespace {
[[gnu::noinline]] int WriteRealGeneral(DxfIoContext& c, int code, double number) {
  char digits[400];
  // Six decimals ("%f"), no exponent, "C" locale whatever the program's;
  // a value that six decimals would move (a bulge, a point of a large
  // drawing) gets the shortest digits that read back as the same double.
  // Below 2^33 a step of the double is under half a millionth, so the
  // shortest digits, when they have at most six decimals, are the six-decimal
  // rounding itself: padded with zeros they are the same bytes, found
  // without a second formatting and a read-back.
  if (std::fabs(number) < 8589934592.0) {
    const auto s = std::to_chars(digits, digits + 64, number, std::chars_format::fixed);
    if (s.ec == std::errc()) {
      char* end = s.ptr;
      const char* dot = static_cast<const char*>(std::memchr(digits, '.', static_cast<size_t>(end - digits)));
      const ptrdiff_t decimals = dot ? end - dot - 1 : 0;
      if (decimals > 6) return Emit(c, code, std::string_view(digits, static_cast<size_t>(end - digits)));
      if (!dot) *end++ = '.';
      for (ptrdiff_t k = decimals; k < 6; ++k) *end++ = '0';
      return Emit(c, code, std::string_view(digits, static_cast<size_t>(end - digits)));
    }
  }
  auto r = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, 6);
  if (r.ec == std::errc()) {
    double back = 0;
    const auto parsed = std::from_chars(digits, r.ptr, back);
    if (parsed.ec != std::errc() || back != number)
      r = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
  }
  if (r.ec != std::errc()) return 0;
  return Emit(c, code, std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}
}  // namespace

namespace {
const char* SectionName(DxfSection s) {
  switch (s) {
    case DxfSection::Header: return "HEADER";
    case DxfSection::Tables: return "TABLES";
    case DxfSection::Blocks: return "BLOCKS";
    case DxfSection::Entities: return "ENTITIES";
    default: return nullptr;
  }
}
const char* TableName(int kind) {
  switch (kind) {
    case 8: return "LAYER";
    case 16: return "LTYPE";
    case 32: return "STYLE";
    case 4: return "DIMSTYLE";
    default: return nullptr;
  }
}
}  // namespace

int DxfIoBeginSection(DxfIoContext& c, DxfSection section) {
  const char* name = SectionName(section);
  const int bit = static_cast<int>(section);
  if (!c.writer || !name || c.currentSection != 0 || (c.sectionsWritten & bit)) return 0;
  c.currentSection = bit;
  return DxfIoWriteString(c, 0, "SECTION") & DxfIoWriteString(c, 2, name);
}

int DxfIoEndSection(DxfIoContext& c) {
  if (!c.writer || c.currentSection == 0 || c.currentSection == kInBlock || c.openTable) return 0;
  const int ok = DxfIoWriteString(c, 0, "ENDSEC");
  c.sectionsWritten |= c.currentSection;
  c.currentSection = 0;
  return ok;
}

int DxfIoBeginTable(DxfIoContext& c, int kind) {
  const char* name = TableName(kind);
  if (!c.writer || !name || c.currentSection != static_cast<int>(DxfSection::Tables) || c.openTable ||
      (c.tablesWritten & kind))
    return 0;
  c.openTable = kind;
  return DxfIoWriteString(c, 0, "TABLE") & DxfIoWriteString(c, 2, name);
}

int DxfIoEndTable(DxfIoContext& c) {
  if (!c.writer || c.openTable == 0) return 0;
  const int ok = DxfIoWriteString(c, 0, "ENDTAB");
  c.tablesWritten |= c.openTable;
  c.openTable = 0;
  return ok;
}

int DxfIoBeginBlock(DxfIoContext& c, std::string_view name, std::string_view layer, double x, double y, int flags) {
  if (!c.writer || c.currentSection != static_cast<int>(DxfSection::Blocks)) return 0;
  c.currentSection = kInBlock;
  int ok = DxfIoWriteString(c, 0, "BLOCK");
  ok &= DxfIoWriteString(c, 8, layer);
  ok &= DxfIoWriteString(c, 2, name);
  ok &= DxfIoWriteInt(c, 70, static_cast<int8_t>(flags));
  ok &= DxfIoWriteReal(c, 10, x);
  ok &= DxfIoWriteReal(c, 20, y);
  ok &= DxfIoWriteString(c, 3, name);
  return ok;
}

int DxfIoEndBlock(DxfIoContext& c) {
  if (!c.writer || c.currentSection != kInBlock) return 0;
  c.currentSection = static_cast<int>(DxfSection::Blocks);
  return DxfIoWriteString(c, 0, "ENDBLK");
}

int DxfIoSetLayer(DxfIoContext& c, const char* layer, const char* linetype) {
  if (!layer) return 0;
  return DxfIoSetLayer(c, std::string_view(layer), linetype ? std::string_view(linetype) : std::string_view());
}

int DxfIoSetLayer(DxfIoContext& c, std::string_view layer, std::string_view linetype) {
  if (const DxfIoContext::EntityLines* e = c.currentLines) {
    if (e->layer == layer && e->linetype == linetype) return 1;
    c.layer.assign(layer);
    c.linetype.assign(linetype);
    c.currentLines = nullptr;
    return 1;
  }
  // Runs of entities on one layer keep the names they have.
  if (c.layer != layer) {
    c.layer.assign(layer);
    c.currentLines = nullptr;
  }
  if (c.linetype != linetype) {
    c.linetype.assign(linetype);
    c.currentLines = nullptr;
  }
  return 1;
}

void DxfIoSetColor(DxfIoContext& c, int colour) { c.colour = colour; }
void DxfIoSetTextStyle(DxfIoContext& c, std::string_view name) {
  c.textStyle.assign(name);
  c.textStyleSet = true;
}

int DxfIoTakeOver(DxfIoContext& c, const DxfIoContext& from) {
  if (!c.writer) return 0;
  for (const auto& [bytes, size] : from.kept) WriteOut(c, std::string_view(bytes.get(), size));
  if (from.block) WriteOut(c, std::string_view(from.block.get(), from.used));
  return c.writeFailed ? 0 : 1;
}

bool DxfIoCanWriteEntity(const DxfIoContext& c) {
  return c.writer && (c.currentSection == static_cast<int>(DxfSection::Entities) || c.currentSection == kInBlock);
}

namespace {
struct ProgressState {
  platform::Progress* window = nullptr;
  int last = 0;
  long total = 0;
  long count = 0;
};
ProgressState& TheProgress() {
  static ProgressState state;
  return state;
}
void Send(int percent) {
  ProgressState& p = TheProgress();
  if (percent <= p.last) return;
  p.last = percent;
  if (p.window) p.window->SetPosition(percent);
}
}  // namespace

void DxfProgressBegin(platform::Progress* window, long total) {
  ProgressState& p = TheProgress();
  p = ProgressState{window, 0, total, 0};
  if (window) {
    window->SetRange(0, 100);
    window->SetPosition(0);
  }
}

void DxfReportWriteProgress() {
  ProgressState& p = TheProgress();
  ++p.count;
  if (p.total > 0) Send(static_cast<int>(p.count * 100 / p.total));
}

void DxfReportReadProgress(const DxfIoContext& c) {
  if (c.fileLength > 0) Send(static_cast<int>(c.mark * 100 / c.fileLength));
}

void DxfProgressEnd() {
  Send(100);
  TheProgress().window = nullptr;
}

void dxf::CountPassedOver(DxfIoContext& c, std::string_view kind) {
  for (auto& [name, count] : c.passedOver) {
    if (name == kind) {
      ++count;
      return;
    }
  }
  c.passedOver.emplace_back(std::string(kind), 1);
}

std::vector<std::string> dxf::LeftOutSummary(const DxfIoContext& c) {
  std::vector<std::string> lines;
  if (!c.passedOver.empty()) {
    int total = 0;
    std::string kinds;
    for (const auto& [name, count] : c.passedOver) {
      total += count;
      if (!kinds.empty()) kinds += ", ";
      kinds += name + ' ' + std::to_string(count);
    }
    lines.push_back(platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfLeftOutKinds).c_str(), total,
                                              kinds.c_str()));
  }
  if (c.noRadius > 0)
    lines.push_back(
        platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfLeftOutNoRadius).c_str(), c.noRadius));
  if (c.offPlane > 0)
    lines.push_back(
        platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfLeftOutOffPlane).c_str(), c.offPlane));
  return lines;
}
