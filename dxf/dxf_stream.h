#pragma once
// The stream DXF reader: text or binary DXF files read straight from the
// file, one entity at a time, into records laid out by a group template per
// kind, and turned into kernel curves. Nothing of the drawing stays in memory
// beyond the entity being read; sections and blocks are found by searching
// and then by remembered positions. Results belong to the caller and are freed
// with DxfFreeEntity and the kernel's curve and list freeing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"

namespace dxf {
// Kind flags of the entities the stream reader knows.
inline constexpr uint32_t kPoint = 0x1, kVertex = 0x2, kLine = 0x4, kCircle = 0x8, kArc = 0x10, kTrace = 0x20,
                          kSolid = 0x40, kPolyline = 0x80, k3DLine = 0x100, k3DFace = 0x200, kText = 0x400,
                          kShape = 0x800, kInsert = 0x1000, kAttdef = 0x2000, kAttrib = 0x4000,
                          kDimension = 0x8000, kViewport = 0x10000;
// The kinds DxfReadNextCurve takes when no filter is given.
inline constexpr uint32_t kCurveKinds = 0x3FC;
// The filter colour that lets every colour pass.
inline constexpr int kAnyColour = 15;
inline constexpr int kEndOfFile = -1001;
// Room of the string slots of a record, in characters.
inline constexpr size_t kStreamNameChars = 31;
inline constexpr size_t kStreamTextChars = 511;
// Vertices or attributes one sequence may hold; more fails the entity.
inline constexpr size_t kMaxSequence = size_t{1} << 22;
// Vertices of one chunk of a converted polyline.
inline constexpr int kPolylineChunk = 10000;
// The published sentinel of binary DXF files.
inline constexpr char kBinarySentinel[22] = "AutoCAD Binary DXF\r\n\x1a";

inline constexpr int kOpenText = 1, kOpenBinary = 2, kOpenRead = 4, kOpenWrite = 8;
}  // namespace dxf

enum class DxfValueType { String, Real, Integer, List, None };

// One slot of a record: its group code and value.
struct DxfSlot {
  int code = 0;
  DxfValueType type = DxfValueType::None;
  std::string text;
  double real = 0;
  int32_t integer = 0;
  std::vector<std::string> list;
  bool given = false;
};

struct DxfRecord {
  uint32_t kind = 0;
  bool linetypeByLayer = true;
  bool colourByLayer = true;
  int extendedDataGroups = 0;  // read and dropped: no application is registered
  std::vector<DxfSlot> slots;
  std::vector<std::unique_ptr<DxfRecord>> subRecords;  // vertices or attributes

  // The slot of code (its occurrence-th one for a repeating code), or null.
  const DxfSlot* Slot(int code, int occurrence = 0) const;
  double Real(int code, int occurrence = 0) const;
  int32_t Int(int code) const;
  std::string_view Text(int code) const;
};

struct DxfRecordDeleter {
  void operator()(DxfRecord* r) const;
};
using DxfRecordPtr = std::unique_ptr<DxfRecord, DxfRecordDeleter>;

struct DxfFilter {
  uint32_t kindMask = 0;
  std::string layer;  // empty: any layer
  int colour = dxf::kAnyColour;
  std::vector<std::string> applications;
  bool keepAll = false;
};
using DxfFilterPtr = std::unique_ptr<DxfFilter>;

struct DxfBlockEntry {
  std::string name;
  int64_t position = 0;
};

struct DxfFile {
  std::FILE* file = nullptr;
  int mode = 0;
  int templateSet = 11;
  int64_t sectionPositions[4] = {0, 0, 0, 0};  // HEADER, TABLES, BLOCKS, ENTITIES
  std::vector<DxfBlockEntry> blocks;
  bool blocksIndexed = false;
  std::vector<int64_t> skipped;
  uint32_t state = 0;
  std::string layer;
  // Strings cut to their slot while reading (the first one's position).
  int cutStrings = 0;
  int64_t firstCut = -1;
  // Vertices or attributes one sequence, or strings one list, may hold.
  size_t maxSequence = dxf::kMaxSequence;

  DxfFile() = default;
  DxfFile(const DxfFile&) = delete;
  DxfFile& operator=(const DxfFile&) = delete;
  ~DxfFile();
  bool Binary() const { return (mode & dxf::kOpenBinary) != 0; }
};
using DxfFilePtr = std::unique_ptr<DxfFile>;

// Mode 4 reads (binary when the file starts with the sentinel, else text);
// 8 + 1 writes text, 8 + 2 binary. Null when the file cannot be opened or the
// mode makes no sense.
DxfFilePtr DxfOpen(const std::string& path, int mode);
bool DxfClose(DxfFilePtr file);

// what: 0 ENTITIES (name null) or the block of that name, 1 BLOCKS, 2 the
// table of that name (its entry count consumed), 3 the position given in
// position, 4 HEADER.
bool DxfSeek(DxfFile& f, const char* name, int what, int64_t position = 0);
bool DxfSeekEntities(DxfFile& f);
bool DxfSeekBlock(DxfFile& f, std::string_view name);

DxfRecordPtr DxfNextEntity(DxfFile& f, const DxfFilter* filter);
uint32_t DxfEntityKind(std::string_view name);
std::string_view DxfEntityLayer(const DxfRecord& r);
int DxfEntityColor(const DxfRecord& r);
GeoCurvePtr DxfEntityToCurve(const DxfRecord& r);
void DxfFreeEntity(DxfRecord* r);

DxfFilterPtr DxfNewFilter(uint32_t kindMask, std::string_view layer, int colour);
void DxfSetFilterLayer(DxfFilter& filter, std::string_view layer);

GeoCurvePtr DxfReadNextCurve(DxfFile& f, const DxfFilter* filter);
// Appends the curves of every remaining passing entity to list (a new list
// when null) and returns it; null when a list or node cannot be made.
GeoList* DxfReadAllCurves(DxfFile& f, const DxfFilter* filter, GeoList* list);
// Opens, seeks the block (or ENTITIES for null), reads all curves, closes.
GeoList* DxfReadCurves(const std::string& path, const char* block, const DxfFilter* filter, GeoList* list);

// Group level.
int DxfReadGroupCode(DxfFile& f);
bool DxfReadString(DxfFile& f, std::string& value);
bool DxfReadInt16(DxfFile& f, int32_t& value);
bool DxfReadDouble(DxfFile& f, double& value);
DxfValueType DxfGroupType(int code);
bool DxfSkipValue(DxfFile& f, int code);
bool DxfFindGroup(DxfFile& f, int code, const char* value, int64_t* position = nullptr);
bool DxfFindGroupPair(DxfFile& f, int codeA, const char* valueA, int codeB, const char* valueB);

// Write side: the section skeleton and string groups.
bool DxfWriteGroupCode(DxfFile& f, int code);
bool DxfWriteString(DxfFile& f, std::string_view text);
bool DxfWriteGroup(DxfFile& f, int code, const char* text);
bool DxfBeginHeader(DxfFile& f);
bool DxfEndHeader(DxfFile& f);
bool DxfBeginTables(DxfFile& f);
bool DxfEndTables(DxfFile& f);
bool DxfBeginBlocks(DxfFile& f);
bool DxfEndBlocks(DxfFile& f);
bool DxfBeginEntities(DxfFile& f);
bool DxfEndEntities(DxfFile& f);
