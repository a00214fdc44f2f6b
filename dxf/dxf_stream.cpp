/*
 * Reads DXF files group by group, in text or binary form, into records of typed slots, turns some
 * of those records into geometry curves, and writes the section frame of new files. A reader opens
 * the file, seeks the entities section or a block, and asks for entities until it gets null; the
 * slots of each record come from an integer template for its kind. The low four bits of the file's
 * state serve both directions: section position known when reading, section begun when writing. A
 * writer must go in the order header, tables, blocks, entities; skipped sections are written
 * empty, and a file being written is completed by DxfClose, not by the destructor.
 */
#include "dxf/dxf_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {

// Template markers: each a slot layout or a mode of the slots after it.
constexpr int kEnd = -1002, kRepeat = -1015, kGap = -1017, kReserved = -1011, kSubList = -1003,
              kStringList = -1016, kCount = -1004, kArray = -1005, kLayerMode = -1009, kStyleMode = -1010,
              kRequired = -1008, kOptional = -1006, kDefaultOne = -1007, kDefaultMinusOne = -1014;

// The groups shared by the entity kinds: layer 8 and handle 5 first, then linetype, thickness,
// colour, paper space flag and extrusion. It is a macro so that it expands inside the constexpr
// arrays; it ends in optional mode, so numbers after it default to 0 until another marker.
#define DXF_HEAD kLayerMode, 8, kRequired, 5, kOptional, 6, 39, 62, 67, 210, 220, 230
#define DXF_CORNERS 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33

constexpr int kPointT[] = {DXF_HEAD, kRequired, 10, 20, 30, kOptional, 50, kEnd};
// The vertex widths 40 and 41 default to -1, which lets a reader tell a width that was left out
// from a width of 0.
constexpr int kVertexT[] = {DXF_HEAD, kRequired, 10, 20, 30, kDefaultMinusOne, 40, 41, kOptional, 42, 70, kGap,
                            71, 72, 73, 74, 50, kEnd};
constexpr int kLineT[] = {DXF_HEAD, kRequired, 10, 20, 30, 11, 21, 31, kEnd};
constexpr int kCircleT[] = {DXF_HEAD, kRequired, 10, 20, 30, 40, kEnd};
constexpr int kArcT[] = {DXF_HEAD, kRequired, 10, 20, 30, 40, 50, 51, kEnd};
constexpr int kTraceT[] = {DXF_HEAD, kRequired, DXF_CORNERS, kEnd};
constexpr int kPolylineT[] = {DXF_HEAD, kOptional, 66, kGap, kRequired, 10, 20, 30, 70, kGap, kDefaultMinusOne,
                              40, 41, kOptional, 71, 72, 73, 74, 75, kReserved, kSubList, kEnd};
constexpr int k3DFaceT[] = {DXF_HEAD, kRequired, DXF_CORNERS, kOptional, 70, kEnd};
constexpr int kTextT[] = {DXF_HEAD, kRequired, 10, 20, 30, 40, 1, kOptional, 50, kDefaultOne, 41, kOptional, 51,
                          kStyleMode, 7, kOptional, 71, 72, 73, kGap, kRequired, 11, 21, 31, kEnd};
constexpr int kShapeT[] = {DXF_HEAD, kRequired, 10, 20, 30, 40, 2, kOptional, 50, kDefaultOne, 41, kOptional, 51, kEnd};
constexpr int kInsertT[] = {DXF_HEAD, kOptional, 66, kRequired, 2, kGap, 10, 20, 30, kDefaultOne, 41, 42, 43,
                            kOptional, 50, kDefaultOne, 70, 71, kOptional, 44, 45, kReserved, kSubList, kEnd};
constexpr int kAttdefT[] = {DXF_HEAD, kRequired, 10, 20, 30, 40, 1, 3, 2, 70, kOptional, 73, 50, kDefaultOne, 41,
                            kOptional, 51, kStyleMode, 7, 71, 72, 74, kGap, 11, 21, 31, kEnd};
constexpr int kAttribT[] = {DXF_HEAD, kRequired, 10, 20, 30, 40, 1, 2, 70, kOptional, 73, 50, kDefaultOne, 41,
                            kOptional, 51, kStyleMode, 7, 71, 72, 74, kGap, 11, 21, 31, kEnd};
constexpr int kDimensionT[] = {DXF_HEAD, kRequired, 2, kOptional, 3, kRequired, 10, 20, 30, 11, 21, 31, 12, 22, 32,
                               kOptional, 70, 1, kGap, 13, 23, 33, 14, 24, 34, 15, 25, 35, 16, 26, 36, 40, 50, 51,
                               52, 53, kEnd};
// The extended data of a viewport repeats the same codes many times, so the six codes after
// kRepeat are matched by occurrence. The order of the slots after 1001 is therefore the order in
// which the values must stand in the file.
constexpr int kViewportT[] = {kRepeat, 6, 1002, 1010, 1020, 1030, 1040, 1070, DXF_HEAD, 10, 20, 30, 40, 41, 69, 68,
                              1001, 1000, 1002, 1070, kGap, 1010, 1020, 1030, 1010, 1020, 1030, 1040, 1040, 1040,
                              1040, 1040, 1040, 1040, 1070, 1070, 1070, 1070, 1070, 1070, 1070, 1070, 1040, 1040,
                              1040, 1040, 1040, 1040, 1040, 1070, 1002, kStringList, 1003, kRequired, 1002, 1002,
                              kEnd};
#undef DXF_HEAD
#undef DXF_CORNERS

struct KindEntry {
  const char* name;
  uint32_t flag;
  const int* layout;
};
// LayoutOf builds its layouts in the order of this table and looks them up by the same index. LINE
// with 3DLINE, and TRACE with SOLID, share a template but keep their own flags.
constexpr KindEntry kKinds[] = {
    {"POINT", dxf::kPoint, kPointT},          {"VERTEX", dxf::kVertex, kVertexT},
    {"LINE", dxf::kLine, kLineT},             {"CIRCLE", dxf::kCircle, kCircleT},
    {"ARC", dxf::kArc, kArcT},                {"TRACE", dxf::kTrace, kTraceT},
    {"SOLID", dxf::kSolid, kTraceT},          {"POLYLINE", dxf::kPolyline, kPolylineT},
    {"3DLINE", dxf::k3DLine, kLineT},         {"3DFACE", dxf::k3DFace, k3DFaceT},
    {"TEXT", dxf::kText, kTextT},             {"SHAPE", dxf::kShape, kShapeT},
    {"INSERT", dxf::kInsert, kInsertT},       {"ATTDEF", dxf::kAttdef, kAttdefT},
    {"ATTRIB", dxf::kAttrib, kAttribT},       {"DIMENSION", dxf::kDimension, kDimensionT},
    {"VIEWPORT", dxf::kViewport, kViewportT},
};

// A template made into the record's slots with their defaults.
struct Layout {
  std::vector<DxfSlot> slots;
  // Codes whose nth occurrence goes to the nth slot of that code. Any other code goes to its first
  // slot, so a second value overwrites the first.
  std::vector<int> repeating;
  bool hasSubList = false;
};

// Walks a template up to kEnd. Negative numbers are markers that change the mode for what follows,
// other numbers are group codes that each make one slot. In the INSERT template kDefaultOne before
// 41, 42, 43 makes the three scales 1, kOptional sets rotation 50 back to 0, and a second
// kDefaultOne makes 70 and 71 start at 1.
Layout BuildLayout(const int* t) {
  Layout layout;
  int numberDefault = 0;
  bool listMode = false;
  int i = 0;
  // A repeat list is recognised only at the very start: its length n, then n codes. The slots
  // begin at index 2 + n, which is 8 for the six codes of the viewport.
  if (t[0] == kRepeat) {
    const int n = t[1];
    for (int k = 0; k < n; ++k) layout.repeating.push_back(t[2 + k]);
    i = 2 + n;
  }
  for (; t[i] != kEnd; ++i) {
    const int v = t[i];
    if (v < 0) {
      if (v == kDefaultOne)
        numberDefault = 1;
      else if (v == kDefaultMinusOne)
        numberDefault = -1;
      else if (v == kRequired || v == kOptional || v == kLayerMode || v == kStyleMode)
        numberDefault = 0;
      // List mode lasts until the next mode marker. In the viewport template it covers 1003 alone,
      // because kRequired follows.
      if (v == kStringList)
        listMode = true;
      else if (v == kRequired || v == kOptional || v == kLayerMode || v == kStyleMode || v == kDefaultOne ||
               v == kDefaultMinusOne)
        listMode = false;
      if (v == kSubList) layout.hasSubList = true;
      continue;  // gaps, reserved words, counts and arrays take no value slot
    }
    DxfSlot s;
    s.code = v;
    s.type = listMode ? DxfValueType::List : DxfGroupType(v);
    if (s.type == DxfValueType::Real) s.real = numberDefault;
    if (s.type == DxfValueType::Integer) s.integer = numberDefault;
    // Overrides the template's default: a record without a colour reads as 256, the index for by
    // layer.
    if (v == 62) s.integer = 256;
    layout.slots.push_back(std::move(s));
  }
  return layout;
}

const Layout& LayoutOf(uint32_t flag) {
  // Built once, on the first call, and shared by later calls; records copy the slots, so these
  // stay unchanged.
  static const std::vector<Layout> layouts = [] {
    std::vector<Layout> all;
    for (const KindEntry& k : kKinds) all.push_back(BuildLayout(k.layout));
    return all;
  }();
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].flag == flag) return layouts[i];
  // A flag that is not in the table gets the first layout, that of POINT, so the reference
  // returned is valid in every case.
  return layouts[0];
}

int64_t Tell(DxfFile& f) { return static_cast<int64_t>(ftello(f.file)); }
// Positions are byte offsets from Tell. Files are opened for reading in mode "rb", so no newline
// translation shifts them.
void SeekTo(DxfFile& f, int64_t p) { fseeko(f.file, static_cast<off_t>(p), SEEK_SET); }

// One text line: up to 511 characters kept, CR, LF or CR LF ends it.
bool ReadTextLine(DxfFile& f, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  int ch = std::getc(f.file);
  // False means that there was no character left at all. An empty line, or a last line without a
  // line end, still counts as a line.
  if (ch == EOF) return false;
  while (ch != EOF && ch != '\n' && ch != '\r') {
    // Characters past the room are read and dropped, so the next read starts at the next line and
    // the pairing of codes and values holds.
    if (line.size() < dxf::kStreamTextChars)
      line.push_back(static_cast<char>(ch));
    else
      cut = true;
    ch = std::getc(f.file);
  }
  if (ch == '\r') {
    const int next = std::getc(f.file);
    // After a lone CR the character just read belongs to the next line and is put back.
    if (next != '\n' && next != EOF) std::ungetc(next, f.file);
  }
  return true;
}

size_t RoomOf(int code) { return code == 1 || code == 1004 ? dxf::kStreamTextChars : dxf::kStreamNameChars; }

// Counts the shortened strings but keeps the position of the first one only.
void NoteCut(DxfFile& f, int64_t at) {
  if (f.cutStrings++ == 0) f.firstCut = at;
}

}  // namespace

// Occurrences count from 0. With two slots of code 1010, occurrence 1 gives the second and
// occurrence 2 gives null.
const DxfSlot* DxfRecord::Slot(int code, int occurrence) const {
  int seen = 0;
  for (const DxfSlot& s : slots)
    if (s.code == code && seen++ == occurrence) return &s;
  return nullptr;
}
// A slot the file did not fill returns its template default; 0 comes back when the kind has no
// such slot. To tell a default from a value that was read, look at the slot's given flag.
double DxfRecord::Real(int code, int occurrence) const {
  const DxfSlot* s = Slot(code, occurrence);
  return s ? s->real : 0.0;
}
int32_t DxfRecord::Int(int code) const {
  const DxfSlot* s = Slot(code);
  return s ? s->integer : 0;
}
// The view points into the record's slot, so it must not outlive the record.
std::string_view DxfRecord::Text(int code) const {
  const DxfSlot* s = Slot(code);
  return s ? std::string_view(s->text) : std::string_view();
}

void DxfRecordDeleter::operator()(DxfRecord* r) const { DxfFreeEntity(r); }
void DxfFreeEntity(DxfRecord* r) { delete r; }

// Closes the handle without writing anything. Closing sections and the EOF group come from
// DxfClose, which sets the handle to null so that it is not closed a second time here.
DxfFile::~DxfFile() {
  if (file) std::fclose(file);
}

// The type decides how many bytes a value takes in a binary file: eight for a real, two for an
// integer, up to a zero byte for a string. A code given the wrong type here would put every later
// read out of step.
DxfValueType DxfGroupType(int code) {
  // 105, 140 to 149 and 170 to 179 are the dimension style groups of R12
  // files; a binary file could not be searched past its TABLES without them.
  if ((code >= 0 && code <= 9) || code == 105 || (code >= 999 && code <= 1009)) return DxfValueType::String;
  if ((code >= 10 && code <= 59) || (code >= 140 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 1010 && code <= 1059))
    return DxfValueType::Real;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 1060 && code <= 1079))
    return DxfValueType::Integer;
  return DxfValueType::None;
}

// For reading, the form is detected from the first bytes and the text or binary bits of mode are
// ignored. For writing, one of them must be given, and binary wins when both are.
DxfFilePtr DxfOpen(const std::string& path, int mode) {
  auto f = std::make_unique<DxfFile>();
  if (mode & dxf::kOpenRead) {
    f->file = std::fopen(path.c_str(), "rb");
    if (!f->file) return nullptr;
    struct stat st {};
    // On some platforms fopen succeeds on a directory, so the kind of file is checked on the open
    // handle. errno is set because fstat itself succeeded and left no reason behind.
    if (fstat(fileno(f->file), &st) != 0 || !S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return nullptr;
    }
    char head[22];
    const size_t n = std::fread(head, 1, sizeof head, f->file);
    // In a binary file the position now stands after the sentinel, at the first group. A file
    // shorter than the sentinel is taken as text.
    if (n == sizeof head && std::memcmp(head, dxf::kBinarySentinel, sizeof head) == 0) {
      f->mode = dxf::kOpenRead | dxf::kOpenBinary;
    } else {
      f->mode = dxf::kOpenRead | dxf::kOpenText;
      std::rewind(f->file);
    }
    return f;
  }
  if (!(mode & dxf::kOpenWrite) || !(mode & (dxf::kOpenText | dxf::kOpenBinary))) return nullptr;
  const bool binary = (mode & dxf::kOpenBinary) != 0;
  f->file = std::fopen(path.c_str(), binary ? "wb" : "w");
  if (!f->file) return nullptr;
  f->mode = dxf::kOpenWrite | (binary ? dxf::kOpenBinary : dxf::kOpenText);
  if (binary && std::fwrite(dxf::kBinarySentinel, 1, sizeof dxf::kBinarySentinel, f->file) != sizeof dxf::kBinarySentinel)
    return nullptr;
  return f;
}

namespace {
constexpr uint32_t kBegun[4] = {1, 2, 4, 8};
constexpr uint32_t kEnded[4] = {0x10, 0x20, 0x40, 0x80};
constexpr uint32_t kOpenItem = 0x100, kSequence = 0x1000;
}  // namespace

// Finishing a written file ends the entities section, which first writes any section still absent,
// and then adds EOF. The handle is closed even when that fails, and the result also covers fclose,
// where buffered data may fail to reach the disk.
bool DxfClose(DxfFilePtr file) {
  if (!file) return false;
  bool ok = true;
  if (file->mode & dxf::kOpenWrite) {
    ok = DxfEndEntities(*file) && DxfWriteGroup(*file, 0, "EOF");
  }
  const bool closed = std::fclose(file->file) == 0;
  file->file = nullptr;
  return ok && closed;
}

int DxfReadGroupCode(DxfFile& f) {
  if (f.Binary()) {
    const int b = std::getc(f.file);
    if (b == EOF) return dxf::kEndOfFile;
    if (b != 255) return b;
    // The escape form of codes above 254: a 16-bit code follows.
    int32_t code = 0;
    if (!DxfReadInt16(f, code)) return dxf::kEndOfFile;
    // DxfReadInt16 extends the sign, so the mask brings codes from 32768 up back to positive
    // values. The bytes E9 03 give 0x03E9, code 1001.
    return code & 0xFFFF;
  }
  std::string line;
  bool cut = false;
  if (!ReadTextLine(f, line, cut)) return dxf::kEndOfFile;
  const char* p = line.c_str();
  char* end = nullptr;
  const long code = std::strtol(p, &end, 10);
  if (end == p) {
    // Blank lines at the end of a file are no group.
    if (line.find_first_not_of(" \t") == std::string::npos && std::feof(f.file)) return dxf::kEndOfFile;
    return 0;
  }
  return static_cast<int>(code);
}

// Reads a value in either form. In text the line end is the terminator, in binary a zero byte is.
bool DxfReadString(DxfFile& f, std::string& value) {
  value.clear();
  if (f.Binary()) {
    for (size_t n = 0;; ++n) {
      const int ch = std::getc(f.file);
      if (ch == EOF) return false;
      if (ch == 0) return true;
      // Up to 512 bytes may come before the zero. Past that the stream is taken to be out of step,
      // and the read fails rather than run on through the file.
      if (n >= 512) return false;  // no terminator where one must be
      if (ch != '\r' && ch != '\n') value.push_back(static_cast<char>(ch));
    }
  }
  bool cut = false;
  if (!ReadTextLine(f, value, cut)) return false;
  if (cut) NoteCut(f, Tell(f));
  const size_t zero = value.find('\0');
  // A zero byte inside a text line ends the value, as it would in a binary file.
  if (zero != std::string::npos) value.resize(zero);
  return true;
}

bool DxfReadInt16(DxfFile& f, int32_t& value) {
  if (f.Binary()) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f.file) != 2) return false;
    // Low byte first; the cast through int16_t gives negative values back, so FF FF reads as -1.
    value = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return true;
  }
  std::string line;
  if (!DxfReadString(f, line)) return false;
  value = static_cast<int32_t>(std::strtol(line.c_str(), nullptr, 10));
  return true;
}

bool DxfReadDouble(DxfFile& f, double& value) {
  if (f.Binary()) {
    unsigned char b[8];
    if (std::fread(b, 1, 8, f.file) != 8) return false;
    uint64_t bits = 0;
    // Puts the number together from the highest byte, stored last, down to the lowest, so the
    // result does not depend on the byte order of the machine.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  std::string line;
  if (!DxfReadString(f, line)) return false;
  value = std::strtod(line.c_str(), nullptr);
  // Text such as "nan" or "1e999" becomes 0, which keeps infinities out of the geometry. Text that
  // is no number reads as 0 as well.
  if (!std::isfinite(value)) value = 0;
  return true;
}

bool DxfSkipValue(DxfFile& f, int code) {
  std::string s;
  double d = 0;
  int32_t i = 0;
  switch (DxfGroupType(code)) {
    case DxfValueType::Real: return DxfReadDouble(f, d);
    case DxfValueType::Integer: return DxfReadInt16(f, i);
    case DxfValueType::String: return DxfReadString(f, s);
    default: return !f.Binary() && DxfReadString(f, s);  // binary: its size is unknown
  }
}

// Scans forward for a group. With a value, the position ends after the matching string. Without
// one, it ends before the value of a string group, which the caller must read, but after the value
// of a number group. On failure the position is back where it started; position, when asked for,
// holds the start of the last group code looked at.
bool DxfFindGroup(DxfFile& f, int code, const char* value, int64_t* position) {
  const int64_t start = Tell(f);
  std::string s;
  for (;;) {
    if (position) *position = Tell(f);
    const int k = DxfReadGroupCode(f);
    if (k == dxf::kEndOfFile) {
      SeekTo(f, start);
      return false;
    }
    if (DxfGroupType(k) != DxfValueType::String) {
      if (!DxfSkipValue(f, k)) {
        SeekTo(f, start);
        return false;
      }
      // Number groups match by code alone; when a value is asked for, only string groups can
      // match.
      if (k == code && !value) return true;
      continue;
    }
    // This test comes before the value is read, so a search for any group 0 also stops at EOF and
    // leaves the name to the caller.
    if (!value && k == code) return true;
    if (!DxfReadString(f, s)) {
      SeekTo(f, start);
      return false;
    }
    if (k == code && value && s == value) return true;
    if ((k == 0 || k == 9) && s == "EOF") {
      SeekTo(f, start);
      return false;
    }
  }
}

// Finds a group A followed directly by a group B, such as 0 SECTION then 2 TABLES.
bool DxfFindGroupPair(DxfFile& f, int codeA, const char* valueA, int codeB, const char* valueB) {
  const int64_t start = Tell(f);
  std::string s;
  while (DxfFindGroup(f, codeA, valueA)) {
    const int64_t after = Tell(f);
    const int k = DxfReadGroupCode(f);
    if (k == codeB && DxfReadString(f, s) && s == valueB) return true;
    // Goes back to just after the first group, so that the group that did not match is searched
    // again as a possible start of the next pair.
    SeekTo(f, after);
  }
  // A failed DxfFindGroup returns only to where its own search began, which may be past earlier
  // near misses.
  SeekTo(f, start);
  return false;
}

namespace {

// The start of a binary file is after its sentinel, since the sentinel bytes are not groups.
void RewindFile(DxfFile& f) { SeekTo(f, f.Binary() ? static_cast<int64_t>(sizeof dxf::kBinarySentinel) : 0); }

// Moves to just after the section's name. The position is remembered on the first find, so later
// calls cost one seek. The search runs from the current position first and then from the start of
// the file, so sections may be asked for in any order.
bool SeekSection(DxfFile& f, int index, const char* name) {
  const uint32_t bit = 1u << index;
  if (f.state & bit) {
    SeekTo(f, f.sectionPositions[index]);
    return true;
  }
  const int64_t start = Tell(f);
  auto search = [&] {
    return index == 0 ? DxfFindGroup(f, 2, "HEADER") : DxfFindGroupPair(f, 0, "SECTION", 2, name);
  };
  bool found = search();
  if (!found) {
    RewindFile(f);
    found = search();
  }
  if (!found) {
    SeekTo(f, start);
    return false;
  }
  f.sectionPositions[index] = Tell(f);
  f.state |= bit;
  return true;
}

void IndexBlocks(DxfFile& f) {
  // Set before the search, so a file without a BLOCKS section is not searched again for every
  // block asked for.
  f.blocksIndexed = true;
  const int64_t start = Tell(f);
  if (!SeekSection(f, 2, "BLOCKS")) return;
  std::string name;
  while (DxfFindGroup(f, 0, nullptr)) {
    if (!DxfReadString(f, name)) break;
    if (name == "ENDSEC" || name == "SECTION" || name == "EOF") break;
    if (name != "BLOCK") continue;
    DxfBlockEntry entry;
    // Just after the word BLOCK, before the block's own groups. DxfNextEntity skips those on its
    // way to the next group 0, the first entity of the block.
    entry.position = Tell(f);
    if (DxfFindGroup(f, 2, nullptr) && DxfReadString(f, name)) {
      entry.name = name.substr(0, dxf::kStreamNameChars);
      f.blocks.push_back(std::move(entry));
    }
  }
  SeekTo(f, start);
}

}  // namespace

bool DxfSeekEntities(DxfFile& f) { return SeekSection(f, 3, "ENTITIES"); }

bool DxfSeekBlock(DxfFile& f, std::string_view name) {
  // Names are compared exactly, upper and lower case apart, and with equal names the first block
  // in the file wins.
  if (!f.blocksIndexed) IndexBlocks(f);
  for (const DxfBlockEntry& b : f.blocks)
    if (b.name == name) {
      SeekTo(f, b.position);
      return true;
    }
  return false;
}

// The number in what picks the target: 0 a block, or the entities when name is null; 1 the blocks
// section; 2 the table called name; 3 a byte position; 4 the header.
bool DxfSeek(DxfFile& f, const char* name, int what, int64_t position) {
  switch (what) {
    case 0: return name ? DxfSeekBlock(f, name) : DxfSeekEntities(f);
    case 1: return SeekSection(f, 2, "BLOCKS");
    case 2: {
      if (!name || !SeekSection(f, 1, "TABLES")) return false;
      const int64_t start = Tell(f);
      // Ends after the value of the table's group 70, so the next group read is the first one
      // behind it. The caller's position is restored because the second search alone would return
      // only to behind the name.
      if (!DxfFindGroup(f, 2, name) || !DxfFindGroup(f, 70, nullptr)) {
        SeekTo(f, start);
        return false;
      }
      return true;
    }
    case 3: SeekTo(f, position); return true;
    case 4: return SeekSection(f, 0, "HEADER");
    default: return false;
  }
}

uint32_t DxfEntityKind(std::string_view name) {
  for (const KindEntry& k : kKinds)
    if (name == k.name) return k.flag;
  return 0;
}

namespace {

enum class Header { Entity, End, Unknown, Failed };

// Finds the next group 0 and reads its name; position is where it starts.
Header ReadEntityHeader(DxfFile& f, std::string& name, int64_t& position) {
  if (!DxfFindGroup(f, 0, nullptr, &position)) return Header::Failed;
  if (!DxfReadString(f, name)) return Header::Failed;
  if (name == "ENDBLK" || name == "ENDSEC" || name == "SEQEND") return Header::End;
  return DxfEntityKind(name) ? Header::Entity : Header::Unknown;
}

DxfRecordPtr NewRecord(uint32_t kind) {
  DxfRecordPtr r(new DxfRecord);
  r->kind = kind;
  // The copy of the layout starts each record with its defaults, so groups missing from the file
  // need no further handling.
  r->slots = LayoutOf(kind).slots;
  return r;
}

// Fills the record up to the next group 0 or 9, or an extended-data group
// 1001 (position restored before it). Returns false on a read error; stop
// tells whether extended data follow.
bool ReadGroups(DxfFile& f, DxfRecord& r, bool& extendedData) {
  extendedData = false;
  const Layout& layout = LayoutOf(r.kind);
  bool seen6 = false, seen62 = false, seen1001 = false;
  std::vector<std::pair<int, int>> occurrences;  // repeating code, count so far
  std::string s;
  for (;;) {
    const int64_t at = Tell(f);
    const int code = DxfReadGroupCode(f);
    // A record has to be followed by another group 0 or 9. One cut off by the end of the file
    // counts as a read error and is dropped.
    if (code == dxf::kEndOfFile) return false;
    if (code == 0 || code == 9) {
      SeekTo(f, at);
      break;
    }
    if (code == 1001) {
      // Only a kind whose template has a slot 1001 takes this group, and only the first time. For
      // the others it marks the start of extended data.
      const bool takes = !seen1001 && r.Slot(1001) != nullptr;
      if (!takes) {
        SeekTo(f, at);
        extendedData = true;
        break;
      }
      seen1001 = true;
    }
    if (code == 6) seen6 = true;
    if (code == 62) seen62 = true;
    int wanted = 0;
    if (std::find(layout.repeating.begin(), layout.repeating.end(), code) != layout.repeating.end()) {
      auto it = std::find_if(occurrences.begin(), occurrences.end(), [&](auto& o) { return o.first == code; });
      if (it == occurrences.end()) it = occurrences.insert(occurrences.end(), {code, 0});
      // Counts occurrences per code: the second 1010 of a viewport goes to its second 1010 slot,
      // and a third finds no slot and is skipped.
      wanted = it->second++;
    }
    DxfSlot* slot = nullptr;
    int seen = 0;
    for (DxfSlot& candidate : r.slots)
      if (candidate.code == code && seen++ == wanted) {
        slot = &candidate;
        break;
      }
    if (!slot) {
      if (!DxfSkipValue(f, code)) return false;
      continue;
    }
    switch (DxfGroupType(code)) {
      case DxfValueType::Real:
        if (!DxfReadDouble(f, slot->real)) return false;
        break;
      case DxfValueType::Integer:
        if (!DxfReadInt16(f, slot->integer)) return false;
        break;
      case DxfValueType::String:
        if (!DxfReadString(f, s)) return false;
        if (slot->type == DxfValueType::List) {
          // Limits what a damaged or endless list can make the program allocate.
          if (slot->list.size() >= f.maxSequence) return false;
          slot->list.push_back(s.substr(0, RoomOf(code)));
        } else {
          if (s.size() > RoomOf(code)) {
            NoteCut(f, at);
            s.resize(RoomOf(code));
          }
          slot->text = s;
        }
        break;
      default:
        if (!DxfSkipValue(f, code)) return false;
        break;
    }
    slot->given = true;
  }
  // Kept apart from the slot values, since a missing group 62 and an explicit 256 both leave 256
  // in the slot.
  r.linetypeByLayer = !seen6;
  r.colourByLayer = !seen62;
  return true;
}

// Passes over extended data up to the next group 0 and counts its groups, the opening 1001
// included, as the position was set back before it. The values are not kept.
bool ReadExtendedData(DxfFile& f, DxfRecord& r) {
  for (;;) {
    const int64_t at = Tell(f);
    const int code = DxfReadGroupCode(f);
    if (code == dxf::kEndOfFile) return false;
    if (code == 0) {
      SeekTo(f, at);
      return true;
    }
    if (!DxfSkipValue(f, code)) return false;
    ++r.extendedDataGroups;
  }
}

bool ReadBody(DxfFile& f, DxfRecord& r);

// The records of a sequence up to SEQEND; false when anything else comes first.
bool ReadSequence(DxfFile& f, DxfRecord& owner, uint32_t kind) {
  std::string name;
  for (;;) {
    int64_t at = 0;
    const Header h = ReadEntityHeader(f, name, at);
    if (h == Header::End && name == "SEQEND") return true;
    // Any other record, an ENDSEC or a read failure before SEQEND makes the whole sequence fail;
    // the caller then gives up the owning entity.
    if (h != Header::Entity || DxfEntityKind(name) != kind) return false;
    if (owner.subRecords.size() >= f.maxSequence) return false;
    DxfRecordPtr sub = NewRecord(kind);
    if (!ReadBody(f, *sub)) return false;
    owner.subRecords.emplace_back(sub.release());
  }
}

bool ReadBody(DxfFile& f, DxfRecord& r) {
  bool extendedData = false;
  if (!ReadGroups(f, r, extendedData)) return false;
  if (extendedData && !ReadExtendedData(f, r)) return false;
  if (r.kind == dxf::kText || r.kind == dxf::kAttdef || r.kind == dxf::kAttrib) {
    for (DxfSlot& s : r.slots)
      if (s.code == 7 && s.text.empty()) s.text = "STANDARD";
  }
  return true;
}

// The kind must be in the mask. An empty layer accepts every layer; otherwise the name must match
// exactly. A record without group 62 carries 256, so a filter for colour 256 accepts it.
bool Passes(const DxfRecord& r, const DxfFilter* filter) {
  if (!filter) return true;
  if (!(r.kind & filter->kindMask)) return false;
  if (!filter->layer.empty() && filter->layer != r.Text(8)) return false;
  return filter->colour == dxf::kAnyColour || filter->colour == r.Int(62);
}

}  // namespace

// Returns the next entity that passes the filter, with its vertices or attributes attached. Null
// stands for the end of the block or section, a read error and an unknown entity alike; for an
// unknown entity the position is added to f.skipped.
DxfRecordPtr DxfNextEntity(DxfFile& f, const DxfFilter* filter) {
  std::string name;
  for (;;) {
    int64_t at = 0;
    const Header h = ReadEntityHeader(f, name, at);
    if (h == Header::End || h == Header::Failed) return nullptr;
    if (h == Header::Unknown) {
      // Since the position stays at the unknown entity, a repeated call meets it again; the
      // comparison keeps it from being noted twice.
      if (f.skipped.empty() || f.skipped.back() != at) f.skipped.push_back(at);
      SeekTo(f, at);  // reading stays at it until the caller seeks elsewhere
      return nullptr;
    }
    DxfRecordPtr r = NewRecord(DxfEntityKind(name));
    if (!ReadBody(f, *r)) return nullptr;
    if (r->kind == dxf::kPolyline) {
      if (!ReadSequence(f, *r, dxf::kVertex)) {
        SeekTo(f, at);
        f.skipped.push_back(at);
        return nullptr;
      }
    } else if (r->kind == dxf::kInsert) {
      const int64_t after = Tell(f);
      int64_t next = 0;
      // Whether attributes follow is decided by looking at the next record, not by the flag in
      // group 66. An ATTRIB is then read again from its start by ReadSequence; anything else is
      // left for the next call.
      if (ReadEntityHeader(f, name, next) == Header::Entity && name == "ATTRIB") {
        SeekTo(f, next);
        if (!ReadSequence(f, *r, dxf::kAttrib)) {
          SeekTo(f, at);
          f.skipped.push_back(at);
          return nullptr;
        }
      } else {
        SeekTo(f, after);
      }
    }
    if (!Passes(*r, filter)) continue;
    if (filter && !filter->keepAll) r->extendedDataGroups = 0;
    f.layer = std::string(r->Text(8)).substr(0, dxf::kStreamNameChars);
    return r;
  }
}

std::string_view DxfEntityLayer(const DxfRecord& r) { return r.Text(8); }

int DxfEntityColor(const DxfRecord& r) { return r.colourByLayer ? -1 : r.Int(62); }

namespace {

// The y coordinate has the x code plus 10, so code 11 gives groups 11 and 21. z is dropped, as the
// curves are flat.
GeoPoint P(const DxfRecord& r, int code) { return {r.Real(code), r.Real(code + 10)}; }

bool Coincide(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.x - b.x) <= GeoAbsTol && std::fabs(a.y - b.y) <= GeoAbsTol;
}

// Makes a B-spline from the control frame when group 75 is 5 (quadratic, order 3) or 6 (cubic,
// order 4), a polyline of lines and arcs when it is 0, and null for other values or when there are
// no vertices.
GeoCurvePtr PolylineCurve(const DxfRecord& r) {
  std::vector<const DxfRecord*> vertices;
  for (const auto& v : r.subRecords) vertices.push_back(v.get());
  if (vertices.empty()) return nullptr;
  const bool closed = (r.Int(70) & 1) != 0;
  const int smooth = r.Int(75);
  if (smooth == 5 || smooth == 6) {
    const int order = smooth == 5 ? 3 : 4;
    std::vector<GeoPoint> poles;
    for (const DxfRecord* v : vertices)
      if (v->Int(70) & 16) poles.push_back(P(*v, 10));
    if (static_cast<int>(poles.size()) < order) return nullptr;
    const int n = static_cast<int>(poles.size());
    if (closed)
      for (int k = 0; k < order - 1; ++k) poles.push_back(poles[static_cast<size_t>(k)]);
    GeoCurvePtr curve = NewEmptySpline(static_cast<int>(poles.size()), order, closed ? 1 : 2);
    if (!curve) return nullptr;
    (void)n;
    SetSplinePoles(poles.data(), CurveSpline(curve.get()));
    FinishSplineCurve(curve.get());
    return curve;
  }
  if (smooth != 0) return nullptr;
  std::vector<GeoVertex> all;
  all.reserve(vertices.size() + 1);
  for (const DxfRecord* v : vertices) all.push_back({v->Real(10), v->Real(20), v->Real(42)});
  // The closing point is a copy of the first with no bulge. The bulge of the last real vertex
  // stays and shapes the closing segment.
  if (closed) all.push_back({all[0].x, all[0].y, 0.0});
  // A bulge belongs to the segment that leaves its vertex, and none leaves the last one.
  all.back().bulge = 0;
  // Chunks of at most kPolylineChunk vertices, each starting where the one
  // before ended, as the kernel's polyline holds long vertex lists.
  const int count = static_cast<int>(all.size());
  const int firstCount = std::min(count, dxf::kPolylineChunk);
  GeoCurvePtr curve = NewPolylineCurveRaw(firstCount, firstCount);
  if (!curve) return nullptr;
  GeoPolyline* polyline = CurvePolyline(curve.get());
  std::copy(all.begin(), all.begin() + firstCount, polyline->first.verts);
  // Neighbouring chunks share a vertex, so that no segment is lost between them. Were the chunk
  // 100, 250 vertices would be split into 0 to 99, 99 to 198 and 198 to 249. The bound count - 1
  // avoids a last chunk holding just the shared vertex.
  for (int start = firstCount - 1; start < count - 1; start += dxf::kPolylineChunk - 1) {
    const int n = std::min(dxf::kPolylineChunk, count - start);
    GeoVertexArrayPtr chunk = NewVertexArray(n);
    if (!chunk) return nullptr;
    std::copy(all.begin() + start, all.begin() + start + n, chunk->verts);
    chunk->count = n;
    if (!ListAppend(polyline->more, chunk.get())) return nullptr;
    // The list owns the chunk once the append has succeeded; before that, a failure frees it
    // through the smart pointer.
    chunk.release();
  }
  // For five vertices this passes 4 and 3. The max keeps a single vertex from passing -1.
  MakeGeoParam(count - 1, std::max(count - 2, 0), 0, &curve->end);
  UpdateCurveBounds(curve.get());
  return curve;
}

}  // namespace

GeoCurvePtr DxfEntityToCurve(const DxfRecord& r) {
  switch (r.kind) {
    case dxf::kLine: return NewLine(P(r, 10), P(r, 11));
    case dxf::kCircle: return NewCircle(P(r, 10), r.Real(40));
    case dxf::kArc: {
      constexpr double kDegree = std::numbers::pi / 180.0;
      const double start = r.Real(50), end = r.Real(51);
      double sweep = (end - start) * kDegree;
      // Arcs run counter-clockwise and may cross 0 degrees: from 350 to 10 the difference is -340,
      // and a full turn added makes the sweep 20 degrees.
      if (sweep < 0) sweep += 2 * std::numbers::pi;
      return NewArc(P(r, 10), r.Real(40), start * kDegree, sweep, 1);
    }
    case dxf::kTrace: {
      const GeoPoint pts[] = {P(r, 10), P(r, 11), P(r, 12), P(r, 13)};
      return NewPolylineFromPoints(pts, 4);
    }
    case dxf::kSolid: {
      const GeoPoint a = P(r, 10), b = P(r, 11), c = P(r, 12), d = P(r, 13);
      // A triangle is stored with its fourth corner equal to the third; the repeated corner would
      // add a segment of no length.
      if (Coincide(c, d)) {
        const GeoPoint pts[] = {a, b, c, a};
        return NewPolylineFromPoints(pts, 4);
      }
      // A SOLID stores its corners in zigzag order, so the last two are swapped to walk round the
      // outline. In the stored order the outline would cross itself like a bow tie.
      const GeoPoint pts[] = {a, b, d, c, a};
      return NewPolylineFromPoints(pts, 5);
    }
    case dxf::k3DFace: {
      const GeoPoint a = P(r, 10), b = P(r, 11), c = P(r, 12), d = P(r, 13);
      if (Coincide(c, d)) {
        const GeoPoint pts[] = {a, b, c};
        return NewPolylineFromPoints(pts, 3);
      }
      const GeoPoint pts[] = {a, b, c, d};
      return NewPolylineFromPoints(pts, 4);
    }
    case dxf::kPolyline: return PolylineCurve(r);
    default: return nullptr;
  }
}

DxfFilterPtr DxfNewFilter(uint32_t kindMask, std::string_view layer, int colour) {
  auto filter = std::make_unique<DxfFilter>();
  filter->kindMask = kindMask;
  filter->layer.assign(layer);
  filter->colour = colour;
  return filter;
}

void DxfSetFilterLayer(DxfFilter& filter, std::string_view layer) { filter.layer.assign(layer); }

// Passes over entities that give no curve, such as texts or a polyline without vertices. Without a
// filter, only the curve kinds are let through.
GeoCurvePtr DxfReadNextCurve(DxfFile& f, const DxfFilter* filter) {
  DxfFilter fallback;
  fallback.kindMask = dxf::kCurveKinds;
  const DxfFilter* use = filter ? filter : &fallback;
  while (DxfRecordPtr r = DxfNextEntity(f, use))
    if (GeoCurvePtr curve = DxfEntityToCurve(*r)) return curve;
  return nullptr;
}

// Appends to the given list, or to a new one that the caller then owns. The list comes back,
// possibly empty, wherever the reading stopped, so a result other than null does not prove that
// the whole section was read.
GeoList* DxfReadAllCurves(DxfFile& f, const DxfFilter* filter, GeoList* list) {
  GeoListPtr made;
  if (!list) {
    made = NewGeoList();
    if (!made) return nullptr;
    list = made.get();
  }
  while (GeoCurvePtr curve = DxfReadNextCurve(f, filter)) {
    if (!ListAppend(list, curve.get())) {
      // Only a list made here is freed, together with its curves. A caller's list keeps the curves
      // added before the failure.
      if (made) FreeGeoList(made.release(), FreeCurveData);
      return nullptr;
    }
    curve.release();
  }
  made.release();
  return list;
}

// Opens, seeks, reads and closes in one call; a null block means the entities section. Null is
// returned when the file cannot be opened, the block or section is not found, or a list operation
// fails.
GeoList* DxfReadCurves(const std::string& path, const char* block, const DxfFilter* filter, GeoList* list) {
  DxfFilePtr f = DxfOpen(path, dxf::kOpenRead);
  if (!f) return nullptr;
  if (!DxfSeek(*f, block, 0)) {
    DxfClose(std::move(f));
    return nullptr;
  }
  GeoList* result = DxfReadAllCurves(*f, filter, list);
  DxfClose(std::move(f));
  return result;
}

bool DxfWriteGroupCode(DxfFile& f, int code) {
  if (f.Binary()) return std::fputc(code & 0xFF, f.file) != EOF;
  // Pads the code on the left to three characters, as text DXF files usually have it: "  0", "
  // 10", "210".
  const char* format = code <= 9 ? "  %d\n" : code <= 99 ? " %d\n" : "%d\n";
  return std::fprintf(f.file, format, code) > 0;
}

bool DxfWriteString(DxfFile& f, std::string_view text) {
  if (f.Binary()) {
    // The cut to 511 bytes keeps the string within the 512 that DxfReadString accepts before the
    // terminating zero.
    const size_t n = std::min<size_t>(text.size(), 511);
    return std::fwrite(text.data(), 1, n, f.file) == n && std::fputc(0, f.file) != EOF;
  }
  return std::fwrite(text.data(), 1, text.size(), f.file) == text.size() && std::fputc('\n', f.file) != EOF;
}

bool DxfWriteGroup(DxfFile& f, int code, const char* text) {
  // A null text means that the group is absent: nothing is written and the call succeeds, so
  // optional values can be passed straight through.
  if (!text) return true;
  return DxfWriteGroupCode(f, code) && DxfWriteString(f, text);
}

namespace {
bool BeginSection(DxfFile& f, int index, const char* name) {
  // Refuses a section that has begun already or that would come after a later one, which keeps the
  // four in file order and each written once.
  for (int later = index; later < 4; ++later)
    if (f.state & kBegun[later]) return false;
  f.state |= kBegun[index];
  return DxfWriteGroup(f, 0, "SECTION") && DxfWriteGroup(f, 2, name);
}
// Closes what is still open from the inside out: SEQEND for a sequence, then ENDTAB or ENDBLK,
// then ENDSEC. The state bits change before the writes, so after a failed write the section still
// counts as ended and a second call is refused.
bool EndSection(DxfFile& f, int index) {
  if (!(f.state & kBegun[index]) || (f.state & kEnded[index])) return false;
  bool ok = true;
  if (f.state & kSequence) {
    f.state &= ~kSequence;
    ok = DxfWriteGroup(f, 0, "SEQEND") && DxfWriteGroup(f, 8, f.layer.empty() ? "0" : f.layer.c_str());
  }
  if (f.state & kOpenItem) {
    f.state &= ~kOpenItem;
    ok = ok && DxfWriteGroup(f, 0, index == 1 ? "ENDTAB" : "ENDBLK");
  }
  f.state |= kEnded[index];
  return ok && DxfWriteGroup(f, 0, "ENDSEC");
}
// Begins and ends every section before index that was not written.
bool Complete(DxfFile& f, int index) {
  static const char* kNames[] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};
  bool ok = true;
  for (int k = 0; k < index; ++k) {
    if (!(f.state & kBegun[k])) ok = ok && BeginSection(f, k, kNames[k]);
    if (!(f.state & kEnded[k])) ok = ok && EndSection(f, k);
  }
  return ok;
}
}  // namespace

// The header must be the first thing written, so any state bit at all refuses it.
bool DxfBeginHeader(DxfFile& f) { return f.state == 0 && BeginSection(f, 0, "HEADER"); }
bool DxfEndHeader(DxfFile& f) { return (f.state & 0xF) == kBegun[0] && EndSection(f, 0); }
bool DxfBeginTables(DxfFile& f) { return Complete(f, 1) && BeginSection(f, 1, "TABLES"); }
bool DxfEndTables(DxfFile& f) { return EndSection(f, 1); }
bool DxfBeginBlocks(DxfFile& f) { return Complete(f, 2) && BeginSection(f, 2, "BLOCKS"); }
bool DxfEndBlocks(DxfFile& f) { return EndSection(f, 2); }
bool DxfBeginEntities(DxfFile& f) { return Complete(f, 3) && BeginSection(f, 3, "ENTITIES"); }
bool DxfEndEntities(DxfFile& f) {
  if (!(f.state & kBegun[3]) && !DxfBeginEntities(f)) return false;
  // Ending twice is allowed here, unlike for the other sections, because DxfClose makes this call
  // even after the caller has ended the entities.
  if (f.state & kEnded[3]) return true;
  return EndSection(f, 3);
}
