#pragma once
// One DXF drawing in memory, in the DXF vocabulary: two header values, the
// layer, linetype, text style and dimension style tables, the block
// definitions and the model-space entities. Colours are DXF colour indices
// (256 by layer, 0 by block), angles are degrees, references between records
// are ids given out by the store. The interface is procedural on a handle;
// no operation talks to the user.
//
// Vertex lists that the reader puts in (polyline, leader and spline lists)
// are held in reverse file order and such entities carry fileOrder 1; lists
// the program puts in are held in the order given.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dxf/dxf_view.h"

struct DxfPoint3 {
  double x = 0, y = 0, z = 0;
  bool operator==(const DxfPoint3&) const = default;
};

enum class DxfTableKind : int { Any = 0, DimStyle = 4, Layer = 8, Linetype = 16, TextStyle = 32 };

enum class DxfStoreKind : uint16_t {
  None = 0,
  Line = 1,
  Point = 2,
  Circle = 3,
  Ellipse = 5,
  Spline = 6,
  Text = 7,
  Arc = 8,
  Solid = 11,
  Insert = 14,
  Polyline = 19,  // POLYLINE, LWPOLYLINE and 3DFACE
  Dimension = 23,
  MText = 28,
  Leader = 29,
};

namespace dxf {

// Room of the fixed text fields, in characters.
inline constexpr size_t kNameChars = 511;
inline constexpr size_t kTextChars = 2047;
inline constexpr size_t kDimTextChars = 1023;

inline constexpr int kMaxLayers = 128;
inline constexpr int kMaxLinetypes = 128;
inline constexpr int kMaxTextStyles = 128;
inline constexpr int kMaxDimStyles = 64;
inline constexpr int kMaxBlocks = 256;
inline constexpr int kMaxLinetypeElements = 30;

// Navigation and search modes of the find operations; the two searches combine.
inline constexpr int kFindFirst = 1, kFindLast = 2, kFindNext = 4, kFindPrevious = 8, kFindByName = 512,
                     kFindById = 1024;

// The group codes behind the fixed arrays of a dimension style, in order.
inline constexpr std::array<int, 5> kDimStringCodes = {3, 4, 5, 6, 7};
inline constexpr std::array<int, 15> kDimRealCodes = {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 143, 146, 147, 148};
inline constexpr std::array<int, 26> kDimIntCodes = {71,  73,  75,  76,  77,  170, 171, 172, 175,
                                                    177, 178, 179, 271, 272, 273, 274, 275, 277,
                                                    278, 280, 281, 282, 283, 288, 371, 372};
// Index of a code in one of the arrays above, -1 when absent.
int DimStringIndex(int code);
int DimRealIndex(int code);
int DimIntIndex(int code);

// Copies text into a field of room characters; false when it had to cut.
bool AssignField(std::string& field, std::string_view text, size_t room = kNameChars);

}  // namespace dxf

struct DxfLayerRecord {
  uint32_t id = 0;
  std::string name;
  uint8_t flags = 0;
  int16_t colour = 7;
  uint32_t linetypeId = 0;
  int16_t lineweight = 0;
  uint32_t on = 1;
  bool operator==(const DxfLayerRecord&) const = default;
};

struct DxfLinetypeRecord {
  uint32_t id = 0;
  std::string name;
  uint8_t flags = 0;
  std::string description;
  int16_t elementCount = 0;
  std::array<double, dxf::kMaxLinetypeElements> elements{};
  double patternLength = 0;
  bool operator==(const DxfLinetypeRecord&) const = default;
};

struct DxfTextStyleRecord {
  uint32_t id = 0;
  std::string name;
  uint8_t flags = 0;
  uint8_t generationFlags = 0;
  std::string fontFile;
  double obliqueAngle = 0;
  double height = 0;
  double widthFactor = 0;
  double lastHeight = 0;
  bool operator==(const DxfTextStyleRecord&) const = default;
};

struct DxfDimStyleRecord {
  uint32_t id = 0;
  std::string name;
  uint32_t flags = 0;
  int16_t dimLineColour = 0;
  uint32_t textStyleId = 0;
  std::array<std::string, 5> strings;
  std::array<double, 15> reals{};
  std::array<int32_t, 26> ints{};
  bool operator==(const DxfDimStyleRecord&) const = default;
};

struct DxfBlockRecord {
  uint32_t id = 0;
  std::string name;
  std::string description;
  uint8_t flags = 0;  // 1 anonymous
  DxfPoint3 base;
  uint32_t layerId = 0;
  bool operator==(const DxfBlockRecord&) const = default;
};

struct DxfVertex {
  double x = 0, y = 0, z = 0, bulge = 0;
  bool operator==(const DxfVertex&) const = default;
};

struct DxfEntityHeader {
  DxfStoreKind kind = DxfStoreKind::None;
  uint32_t id = 0;
  uint32_t layerId = 0;     // 0: no layer of this store
  uint32_t linetypeId = 0;  // 0: the layer's linetype
  uint32_t deleted = 0;
  int16_t colour = 256;
  double thickness = 0;
  double linetypeScale = 1.0;
  DxfPoint3 extrusion{0, 0, 1};
  int16_t lineweight = -1;
  uint32_t inBlock = 0;
  double constantWidth = 0;
  uint32_t paperSpace = 0;
  uint32_t fileOrder = 0;  // 1: vertex lists reversed, as the reader stores them
  uint32_t previousOffset = 0;
  uint32_t endOffset = 0;
  bool operator==(const DxfEntityHeader&) const = default;
};

struct DxfLineData {
  DxfPoint3 start, end;
  bool operator==(const DxfLineData&) const = default;
};
struct DxfPointData {
  DxfPoint3 point;
  bool operator==(const DxfPointData&) const = default;
};
struct DxfCircleData {
  DxfPoint3 centre;
  double radius = 0;
  bool operator==(const DxfCircleData&) const = default;
};
struct DxfEllipseData {
  DxfPoint3 centre, majorAxis;
  double ratio = 0, startParam = 0, endParam = 0;
  bool operator==(const DxfEllipseData&) const = default;
};
struct DxfSplineData {
  std::vector<DxfPoint3> controlPoints, fitPoints;
  std::vector<double> knots, weights;
  int16_t flags = 0, degree = 0;
  double knotTolerance = 1e-7, controlTolerance = 1e-7, fitTolerance = 1e-7;
  DxfPoint3 startTangent, endTangent;
  bool operator==(const DxfSplineData&) const = default;
};
// TEXT, and MTEXT with the x-axis direction in alignPoint.
struct DxfTextData {
  DxfPoint3 insertion;
  double height = 0, rotation = 0, widthFactor = 0;
  uint16_t alignment = 0;  // low byte horizontal (72), high byte vertical (73)
  DxfPoint3 alignPoint;
  uint32_t textStyleId = 0;
  std::string text;
  bool operator==(const DxfTextData&) const = default;
};
struct DxfArcData {
  DxfPoint3 centre;
  double radius = 0, startAngle = 0, endAngle = 0;
  bool operator==(const DxfArcData&) const = default;
};
struct DxfSolidData {
  std::array<DxfPoint3, 4> corners{};
  bool operator==(const DxfSolidData&) const = default;
};
// An ATTRIB that follows its INSERT: placed in the drawing's coordinates.
struct DxfAttribValue {
  std::string tag, value;
  DxfPoint3 insertion, alignPoint;
  double height = 0, rotation = 0, widthFactor = 0;
  uint16_t alignment = 0;  // as a TEXT's
  int16_t flags = 0;       // 1: invisible
  bool operator==(const DxfAttribValue&) const = default;
};
struct DxfInsertData {
  DxfPoint3 insertion;
  double scaleX = 1, scaleY = 1, scaleZ = 1, rotation = 0;
  int32_t blockId = -1;
  std::string blockName;
  std::vector<DxfAttribValue> attributes;
  bool operator==(const DxfInsertData&) const = default;
};
struct DxfPolylineData {
  std::vector<DxfVertex> vertices;
  int16_t flags = 0;
  double elevation = 0;
  bool operator==(const DxfPolylineData&) const = default;
};
struct DxfDimensionData {
  std::array<DxfPoint3, 6> points{};  // groups 11 to 16
  double rotation = 0, textRotation = 0;
  DxfPoint3 definition;
  uint32_t blockId = 0;
  std::string blockName;
  uint32_t dimStyleId = 0;
  std::string dimStyleName;
  std::string textOverride;
  uint32_t type = 0;
  // Overrides of the dimension style; given[i] in the order colour, strings, reals, ints.
  int16_t dimLineColour = 0;
  std::array<std::string, 5> strings;
  std::array<double, 15> reals{};
  std::array<int32_t, 26> ints{};
  std::array<uint8_t, 47> given{};
  bool operator==(const DxfDimensionData&) const = default;
};
struct DxfLeaderData {
  std::vector<DxfVertex> vertices;
  double arrowSize = 0;
  uint32_t pathType = 0;
  bool operator==(const DxfLeaderData&) const = default;
};

// A value held behind a pointer, so that the few large payloads do not make
// every entity record as large as they are.
template <typename T>
class DxfBox {
 public:
  DxfBox() : p_(std::make_unique<T>()) {}
  DxfBox(T value) : p_(std::make_unique<T>(std::move(value))) {}  // NOLINT: converts like the value
  DxfBox(const DxfBox& other) : p_(std::make_unique<T>(*other)) {}
  DxfBox(DxfBox&&) noexcept = default;
  DxfBox& operator=(const DxfBox& other) {
    if (this != &other) p_ = std::make_unique<T>(*other);
    return *this;
  }
  DxfBox& operator=(DxfBox&&) noexcept = default;
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  bool operator==(const DxfBox& other) const { return *p_ == *other; }

 private:
  std::unique_ptr<T> p_;
};

using DxfPayload = std::variant<std::monostate, DxfLineData, DxfPointData, DxfCircleData, DxfEllipseData,
                                DxfBox<DxfSplineData>, DxfTextData, DxfArcData, DxfSolidData, DxfInsertData,
                                DxfPolylineData, DxfBox<DxfDimensionData>, DxfLeaderData>;

// The payload's value of kind T (boxed or not), or null.
template <typename T>
T* DxfPayloadIf(DxfPayload& p) {
  if constexpr (std::is_same_v<T, DxfSplineData> || std::is_same_v<T, DxfDimensionData>) {
    auto* box = std::get_if<DxfBox<T>>(&p);
    return box ? &**box : nullptr;
  } else {
    return std::get_if<T>(&p);
  }
}
template <typename T>
const T* DxfPayloadIf(const DxfPayload& p) {
  return DxfPayloadIf<T>(const_cast<DxfPayload&>(p));
}
// The payload's value of kind T; the payload must hold one.
template <typename T>
const T& DxfPayloadAs(const DxfPayload& p) {
  const T* value = DxfPayloadIf<T>(p);
  if (!value) throw std::bad_variant_access();
  return *value;
}

// True when the payload's alternative is the one the kind stores.
bool DxfPayloadFitsKind(DxfStoreKind kind, const DxfPayload& payload);

struct DxfStore;
struct DxfStoreDeleter {
  void operator()(DxfStore* store) const;
};
using DxfStorePtr = std::unique_ptr<DxfStore, DxfStoreDeleter>;

DxfStorePtr DxfStoreCreate();
// 1 when the store was freed.
int DxfStoreDestroy(DxfStorePtr store);

// The painter's view record (valid 1 in a new store), null without a store.
DxfView* DxfStoreView(DxfStore* store);

// Header values.
double DxfStoreLtScale(const DxfStore* store);
double DxfStoreDimAsz(const DxfStore* store);
void DxfStoreSetHeader(DxfStore* store, double ltScale, double dimAsz);
uint32_t DxfStoreDimBlockCounter(const DxfStore* store);
// Raises the anonymous dimension block counter to value when it is greater.
void DxfStoreRaiseDimBlockCounter(DxfStore* store, uint32_t value);
int DxfStoreTableCount(const DxfStore* store, DxfTableKind kind);
// How many table records the store was given, of every table, at an address
// that holds for the store's life: a reader of names sees the tables grow
// without a call.
const uint32_t* DxfStoreTableRecordsAdded(const DxfStore* store);

// Table records travel in one of these; the kind picks the member.
using DxfTableRecord = std::variant<DxfLayerRecord, DxfLinetypeRecord, DxfTextStyleRecord, DxfDimStyleRecord>;

// Finds or navigates a record (modes of dxf::kFind*) and copies it into
// record; returns its id or 0. Kind Any searches (by name or id only) the
// dimension styles, layers, linetypes, text styles in that order.
uint32_t DxfStoreFindTableRecord(DxfStore* store, DxfTableKind kind, int mode, DxfTableRecord& record);
// Typed shorthands of a search by name (case-insensitive) or by id.
const DxfLayerRecord* DxfStoreLayerByName(const DxfStore* store, std::string_view name);
const DxfLayerRecord* DxfStoreLayerById(const DxfStore* store, uint32_t id);
const DxfLinetypeRecord* DxfStoreLinetypeByName(const DxfStore* store, std::string_view name);
const DxfLinetypeRecord* DxfStoreLinetypeById(const DxfStore* store, uint32_t id);
const DxfTextStyleRecord* DxfStoreTextStyleByName(const DxfStore* store, std::string_view name);
const DxfTextStyleRecord* DxfStoreTextStyleById(const DxfStore* store, uint32_t id);
const DxfDimStyleRecord* DxfStoreDimStyleByName(const DxfStore* store, std::string_view name);
const DxfDimStyleRecord* DxfStoreDimStyleById(const DxfStore* store, uint32_t id);
// The record at an index of its table, null out of range.
const DxfLayerRecord* DxfStoreLayerAt(const DxfStore* store, int index);
const DxfLinetypeRecord* DxfStoreLinetypeAt(const DxfStore* store, int index);
const DxfTextStyleRecord* DxfStoreTextStyleAt(const DxfStore* store, int index);
const DxfDimStyleRecord* DxfStoreDimStyleAt(const DxfStore* store, int index);

// Appends a copy with the next id; returns the id, or 0 when refused
// (duplicate name, full table, unknown linetype or text style).
uint32_t DxfStoreAddTableRecord(DxfStore* store, DxfTableKind kind, const DxfTableRecord& record);

uint32_t DxfStoreFindBlock(DxfStore* store, int mode, DxfBlockRecord& record);
int DxfStoreBlockCount(const DxfStore* store);
int DxfStoreBlockIndex(const DxfStore* store, uint32_t id);
int DxfStoreBlockIndexByName(const DxfStore* store, std::string_view name);
const DxfBlockRecord* DxfStoreBlockAt(const DxfStore* store, int index);
// The block cursor, saved and restored by walks inside walks.
int DxfStoreBlockCursor(const DxfStore* store);
void DxfStoreSetBlockCursor(DxfStore* store, int cursor);
uint32_t DxfStoreAddBlock(DxfStore* store, const DxfBlockRecord& record);

// Makes the payload what the store would hold: false when it does not fit
// the kind; texts and names cut to their room; a dimension without a block
// gets an anonymous block of the store (false when there is no room).
bool DxfStorePrepareEntity(DxfStore* store, const DxfEntityHeader& header, DxfPayload& payload);
// The id the next entity added gets, taken for one written without being held.
uint32_t DxfStoreNewEntityId(DxfStore* store);
// The last id given out: it moves with every record, block or entity added.
uint32_t DxfStoreLastId(const DxfStore* store);
// Appends an entity to the block of that id (model space for 0); fills the
// header's id and deleted flag; returns the id or 0.
uint32_t DxfStoreAddEntity(DxfStore* store, uint32_t blockId, DxfEntityHeader& header, const DxfPayload& payload);
// Reads an entity of the named block (model space for null): modes first,
// last, next (after the cursor) and by id (the id in header); returns its id or 0.
uint32_t DxfStoreNextEntity(DxfStore* store, const char* blockName, DxfEntityHeader& header, DxfPayload& payload,
                            int mode);
// Gives each DIMENSION whose block was not known when it was read (a block
// later in the file) the id of the block of its name; the number resolved.
int DxfStoreResolveDimensionBlocks(DxfStore* store);
// Entities of model space (null) or of a block; -1 for a name not in the store.
int DxfStoreEntityCount(const DxfStore* store, const char* blockName);

// One entity as the store holds it, for walks that only read.
struct DxfStoredEntity {
  DxfEntityHeader header;
  DxfPayload payload;
};
// The entities of model space (blockIndex -1) or of the block at an index, in
// buffer order; null for an index out of range.
using DxfEntityList = std::deque<DxfStoredEntity>;
const DxfEntityList* DxfStoreEntities(const DxfStore* store, int blockIndex);
