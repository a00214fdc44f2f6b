/*
 * Keeps a drawing in memory as four tables of named records, a list of blocks, and one entity list
 * for model space plus one per block. A single counter gives out the ids of records, blocks and
 * entities, so 0 is free to mean none or refused. Additions to the tables cut texts to their room
 * and refuse duplicate names, full tables and references to records not yet stored; linetypes
 * therefore go in before the layers that use them, and text styles before dimension styles. An
 * entity is checked and prepared before it is appended, which can itself add a block. Dimensions
 * naming a block that arrives later are linked by a separate pass at the end.
 */
#include "dxf/dxf_store.h"

#include <algorithm>

#include "platform/text.h"

namespace dxf {

namespace {
// Linear search that turns a group code into its slot. With codes {3, 4, 5}, code 5 gives 2 and
// code 9 gives -1, so callers must test for -1 before indexing.
template <size_t N>
int IndexOf(const std::array<int, N>& codes, int code) {
  for (size_t i = 0; i < N; ++i)
    if (codes[i] == code) return static_cast<int>(i);
  return -1;
}
}  // namespace

int DimStringIndex(int code) { return IndexOf(kDimStringCodes, code); }
int DimRealIndex(int code) { return IndexOf(kDimRealCodes, code); }
int DimIntIndex(int code) { return IndexOf(kDimIntCodes, code); }

// False reports that the text was cut, not that nothing was stored: the field then holds the
// longest part that fits. Room counts bytes, not characters.
bool AssignField(std::string& field, std::string_view text, size_t room) {
  if (text.size() <= room) {
    field.assign(text);
    return true;
  }
  // Never cut inside a UTF-8 sequence.
  size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // The loop above steps back while the first byte left out is a continuation byte. With room 4
  // and "abcé" (five bytes), byte 4 is the second half of é, so n drops to 3 and "abc" is kept.
  field.assign(text.substr(0, n));
  return false;
}

}  // namespace dxf

namespace {

// Records live in a deque: appending never moves the ones before, which is
// what the growing buffers of fixed steps give.
struct EntityBuffer {
  DxfEntityList records;
  size_t cursor = 0;  // index of the next record to return
};

// Entities live inside their block, so a pointer to a block's record or list is tied to the place
// of the Block in its vector.
struct Block {
  DxfBlockRecord record;
  EntityBuffer buffer;
};

template <typename R>
struct Table {
  std::vector<R> records;
  // Index of the record last returned, unlike the cursor of EntityBuffer, which points one past
  // it.
  int cursor = 0;
};

}  // namespace

struct DxfStore {
  double ltScale = 0.0;
  double dimAsz = 0.0;
  Table<DxfLayerRecord> layers;
  Table<DxfLinetypeRecord> linetypes;
  Table<DxfTextStyleRecord> textStyles;
  Table<DxfDimStyleRecord> dimStyles;
  EntityBuffer model;
  std::vector<Block> blocks;
  int blockCursor = 0;
  // Shared by table records, blocks and entities and raised before use, so the first id given out
  // is 16 and no two of them get the same one.
  uint32_t idCounter = 15;
  // Number of the last "*D" block name made or reported; the next generated name uses this value
  // plus 1.
  uint32_t dimBlockCounter = 0;
  // Counts successful table additions only; blocks and entities do not raise it.
  uint32_t tableRecordsAdded = 0;
  DxfView view;
};

// Deleting needs the complete type, which is defined above in this file.
void DxfStoreDeleter::operator()(DxfStore* store) const { delete store; }

DxfStorePtr DxfStoreCreate() {
  DxfStorePtr store(new DxfStore);
  store->view.valid = 1;
  return store;
}

// Taking the pointer by value makes the caller give up ownership with a move; the store is gone on
// return.
int DxfStoreDestroy(DxfStorePtr store) {
  if (!store) return 0;
  store->view.valid = 0;
  store.reset();
  return 1;
}

DxfView* DxfStoreView(DxfStore* store) { return store ? &store->view : nullptr; }

double DxfStoreLtScale(const DxfStore* store) { return store ? store->ltScale : 0.0; }
double DxfStoreDimAsz(const DxfStore* store) { return store ? store->dimAsz : 0.0; }
void DxfStoreSetHeader(DxfStore* store, double ltScale, double dimAsz) {
  if (!store) return;
  store->ltScale = ltScale;
  store->dimAsz = dimAsz;
}
uint32_t DxfStoreDimBlockCounter(const DxfStore* store) { return store ? store->dimBlockCounter : 0; }
void DxfStoreRaiseDimBlockCounter(DxfStore* store, uint32_t value) {
  // The counter only rises, so generated names stay beyond numbers already reported. At 7, a call
  // with 5 changes nothing and the next generated block is "*D8".
  if (store && value > store->dimBlockCounter) store->dimBlockCounter = value;
}

namespace {

// Case-insensitive names; ASCII, the common case, without decoding.
bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // A byte above 127 in either name hands both whole names to the decoding comparison, since
    // case pairs outside ASCII cannot be matched byte by byte.
    if ((x | y) & 0x80) return platform::text::EqualsNoCase(a, b);
    if (lower(x) != lower(y)) return false;
  }
  if (a.size() == b.size()) return true;
  // The names agree over the shorter length but differ in size. A plain ASCII remainder settles
  // that they differ; any other byte in it leaves the answer to the decoding comparison.
  for (unsigned char c : (a.size() > b.size() ? a : b).substr(n))
    if (c & 0x80) return platform::text::EqualsNoCase(a, b);
  return false;
}

template <typename R>
int FindByName(const std::vector<R>& records, std::string_view name) {
  int found = -1;  // the last match wins
  for (size_t i = 0; i < records.size(); ++i)
    if (SameName(records[i].name, name)) found = static_cast<int>(i);
  return found;
}

template <typename R>
int FindById(const std::vector<R>& records, uint32_t id) {
  // 0 means no id, so it must not match a record whose id was never set.
  if (id == 0) return -1;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].id == id) return static_cast<int>(i);
  return -1;
}

// Navigation moves the cursor; searches leave it.
template <typename R>
int Navigate(Table<R>& table, int mode, std::string_view name, uint32_t id) {
  const int count = static_cast<int>(table.records.size());
  if (count == 0) return -1;
  // Name and id are flags and may be combined; a record matching either one counts, and the last
  // such record wins. If the name fits record 2 and the id fits record 5, the result is 5.
  if (mode & (dxf::kFindByName | dxf::kFindById)) {
    int found = -1;
    for (int i = 0; i < count; ++i) {
      const R& r = table.records[static_cast<size_t>(i)];
      if (((mode & dxf::kFindByName) && SameName(r.name, name)) ||
          ((mode & dxf::kFindById) && id != 0 && r.id == id))
        found = i;
    }
    return found;
  }
  if (mode == dxf::kFindFirst) return table.cursor = 0;
  if (mode == dxf::kFindLast) return table.cursor = count - 1;
  // Moves first, then returns, so a walk has to start with kFindFirst: on a new table the cursor
  // is already 0 and kFindNext would begin at record 1. At the end it returns -1 and leaves the
  // cursor on the last record, from where kFindPrevious still works.
  if (mode == dxf::kFindNext) return table.cursor < count - 1 ? ++table.cursor : -1;
  if (mode == dxf::kFindPrevious) return table.cursor > 0 ? --table.cursor : -1;
  return -1;
}

template <typename R>
uint32_t FindIn(Table<R>& table, int mode, DxfTableRecord& record) {
  std::string name;
  uint32_t id = 0;
  // The record is both key and result. If it holds another type, the key stays at an empty name
  // and id 0, which is enough for the navigation modes.
  if (const R* given = std::get_if<R>(&record)) {
    name = given->name;
    id = given->id;
  }
  const int i = Navigate(table, mode, name, id);
  if (i < 0) return 0;
  // Written only after a hit, so a failed search leaves the caller's record as it was.
  record = table.records[static_cast<size_t>(i)];
  return table.records[static_cast<size_t>(i)].id;
}

// Name and id asked for, whatever the record's type.
void KeyOf(const DxfTableRecord& record, std::string& name, uint32_t& id) {
  std::visit(
      [&](const auto& r) {
        name = r.name;
        id = r.id;
      },
      record);
}

template <typename R>
uint32_t SearchAs(Table<R>& table, int mode, const std::string& name, uint32_t id, DxfTableRecord& record) {
  // Masking the mode down to the search flags keeps this from ever moving a table's cursor.
  const int i = Navigate(table, mode & (dxf::kFindByName | dxf::kFindById), name, id);
  if (i < 0) return 0;
  record = table.records[static_cast<size_t>(i)];
  return table.records[static_cast<size_t>(i)].id;
}

}  // namespace

uint32_t DxfStoreFindTableRecord(DxfStore* store, DxfTableKind kind, int mode, DxfTableRecord& record) {
  if (!store) return 0;
  switch (kind) {
    case DxfTableKind::Layer: return FindIn(store->layers, mode, record);
    case DxfTableKind::Linetype: return FindIn(store->linetypes, mode, record);
    case DxfTableKind::TextStyle: return FindIn(store->textStyles, mode, record);
    case DxfTableKind::DimStyle: return FindIn(store->dimStyles, mode, record);
    case DxfTableKind::Any: {
      // The four tables have no common cursor, so first, last, next and previous mean nothing here
      // and are refused.
      if (!(mode & (dxf::kFindByName | dxf::kFindById))) return 0;
      std::string name;
      uint32_t id = 0;
      // The key is copied out first because a hit overwrites the record, even with another type.
      KeyOf(record, name, id);
      // The order decides when several tables hold the same name: dimension styles come before
      // layers, then linetypes, then text styles.
      if (uint32_t r = SearchAs(store->dimStyles, mode, name, id, record)) return r;
      if (uint32_t r = SearchAs(store->layers, mode, name, id, record)) return r;
      if (uint32_t r = SearchAs(store->linetypes, mode, name, id, record)) return r;
      return SearchAs(store->textStyles, mode, name, id, record);
    }
  }
  return 0;
}

namespace {
template <typename R>
const R* ByName(const Table<R>& t, std::string_view name) {
  const int i = FindByName(t.records, name);
  // Points into the table's vector, so it holds good only until the next record is added to that
  // table. The same goes for ById and At.
  return i < 0 ? nullptr : &t.records[static_cast<size_t>(i)];
}
template <typename R>
const R* ById(const Table<R>& t, uint32_t id) {
  const int i = FindById(t.records, id);
  return i < 0 ? nullptr : &t.records[static_cast<size_t>(i)];
}
template <typename R>
const R* At(const Table<R>& t, int index) {
  return index >= 0 && index < static_cast<int>(t.records.size()) ? &t.records[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

const DxfLayerRecord* DxfStoreLayerByName(const DxfStore* s, std::string_view n) { return s ? ByName(s->layers, n) : nullptr; }
const DxfLayerRecord* DxfStoreLayerById(const DxfStore* s, uint32_t id) { return s ? ById(s->layers, id) : nullptr; }
const DxfLinetypeRecord* DxfStoreLinetypeByName(const DxfStore* s, std::string_view n) {
  return s ? ByName(s->linetypes, n) : nullptr;
}
const DxfLinetypeRecord* DxfStoreLinetypeById(const DxfStore* s, uint32_t id) { return s ? ById(s->linetypes, id) : nullptr; }
const DxfTextStyleRecord* DxfStoreTextStyleByName(const DxfStore* s, std::string_view n) {
  return s ? ByName(s->textStyles, n) : nullptr;
}
const DxfTextStyleRecord* DxfStoreTextStyleById(const DxfStore* s, uint32_t id) {
  return s ? ById(s->textStyles, id) : nullptr;
}
const DxfDimStyleRecord* DxfStoreDimStyleByName(const DxfStore* s, std::string_view n) {
  return s ? ByName(s->dimStyles, n) : nullptr;
}
const DxfDimStyleRecord* DxfStoreDimStyleById(const DxfStore* s, uint32_t id) { return s ? ById(s->dimStyles, id) : nullptr; }
const DxfLayerRecord* DxfStoreLayerAt(const DxfStore* s, int i) { return s ? At(s->layers, i) : nullptr; }
const DxfLinetypeRecord* DxfStoreLinetypeAt(const DxfStore* s, int i) { return s ? At(s->linetypes, i) : nullptr; }
const DxfTextStyleRecord* DxfStoreTextStyleAt(const DxfStore* s, int i) { return s ? At(s->textStyles, i) : nullptr; }
const DxfDimStyleRecord* DxfStoreDimStyleAt(const DxfStore* s, int i) { return s ? At(s->dimStyles, i) : nullptr; }

// Gives the address of the live counter, so the caller sees later additions without asking again;
// it is valid as long as the store.
const uint32_t* DxfStoreTableRecordsAdded(const DxfStore* s) { return s ? &s->tableRecordsAdded : nullptr; }

int DxfStoreTableCount(const DxfStore* s, DxfTableKind kind) {
  if (!s) return 0;
  switch (kind) {
    case DxfTableKind::Layer: return static_cast<int>(s->layers.records.size());
    case DxfTableKind::Linetype: return static_cast<int>(s->linetypes.records.size());
    case DxfTableKind::TextStyle: return static_cast<int>(s->textStyles.records.size());
    case DxfTableKind::DimStyle: return static_cast<int>(s->dimStyles.records.size());
    case DxfTableKind::Any: break;
  }
  return 0;
}

namespace {

// Fixed fields keep their room whatever the caller filled in.
void CutName(std::string& s) { dxf::AssignField(s, std::string(s)); }

template <typename R>
uint32_t Append(DxfStore* store, Table<R>& table, R record, size_t cap) {
  // Cutting comes before the duplicate test so that names are compared as they will be stored. Two
  // long names that differ only past the cut count as the same, and the second is refused.
  CutName(record.name);
  if (FindByName(table.records, record.name) >= 0 || table.records.size() >= cap) return 0;
  // The id is taken after the checks, so a refused record uses none; an id filled in by the caller
  // is overwritten.
  record.id = ++store->idCounter;
  table.records.push_back(std::move(record));
  ++store->tableRecordsAdded;
  return table.records.back().id;
}

// The store's continuous linetype, added when it has none.
uint32_t ContinuousLinetype(DxfStore* store) {
  // The comparison ignores case, so a linetype stored as "CONTINUOUS" is found and no second one
  // is added.
  const int at = FindByName(store->linetypes.records, "Continuous");
  if (at >= 0) return store->linetypes.records[static_cast<size_t>(at)].id;
  DxfLinetypeRecord continuous;
  continuous.name = "Continuous";
  continuous.description = "Solid line";
  return Append(store, store->linetypes, std::move(continuous), dxf::kMaxLinetypes);
}

}  // namespace

uint32_t DxfStoreAddTableRecord(DxfStore* store, DxfTableKind kind, const DxfTableRecord& record) {
  if (!store) return 0;
  switch (kind) {
    case DxfTableKind::Layer: {
      const auto* r = std::get_if<DxfLayerRecord>(&record);
      // Append tests for duplicates too, but testing here first keeps a repeated layer "0" from
      // adding a continuous linetype as a side effect.
      if (!r || FindByName(store->layers.records, r->name) >= 0) return 0;
      if (!ById(store->linetypes, r->linetypeId)) {
        // Every file has a layer "0"; without a linetype of its own it takes
        // the continuous one rather than being lost.
        if (r->name != "0") return 0;
        DxfLayerRecord zero = *r;
        zero.linetypeId = ContinuousLinetype(store);
        // Happens when the linetype table is full and holds no continuous one; the layer is then
        // refused, as a stored layer must refer to a stored linetype.
        if (!zero.linetypeId) return 0;
        return Append(store, store->layers, std::move(zero), dxf::kMaxLayers);
      }
      return Append(store, store->layers, *r, dxf::kMaxLayers);
    }
    case DxfTableKind::Linetype: {
      const auto* r = std::get_if<DxfLinetypeRecord>(&record);
      if (!r) return 0;
      DxfLinetypeRecord copy = *r;
      // Keeps the count between 0 and kMaxLinetypeElements for whoever loops over the elements: -3
      // is stored as 0.
      copy.elementCount = std::clamp<int16_t>(copy.elementCount, 0, dxf::kMaxLinetypeElements);
      dxf::AssignField(copy.description, std::string(copy.description));
      return Append(store, store->linetypes, std::move(copy), dxf::kMaxLinetypes);
    }
    case DxfTableKind::TextStyle: {
      const auto* r = std::get_if<DxfTextStyleRecord>(&record);
      if (!r) return 0;
      DxfTextStyleRecord copy = *r;
      dxf::AssignField(copy.fontFile, std::string(copy.fontFile));
      return Append(store, store->textStyles, std::move(copy), dxf::kMaxTextStyles);
    }
    case DxfTableKind::DimStyle: {
      const auto* r = std::get_if<DxfDimStyleRecord>(&record);
      // The text style must already be stored, so a dimension style added ahead of it is refused
      // and not repaired later.
      if (!r || FindByName(store->dimStyles.records, r->name) >= 0 || !ById(store->textStyles, r->textStyleId))
        return 0;
      DxfDimStyleRecord copy = *r;
      for (auto& s : copy.strings) dxf::AssignField(s, std::string(s));
      return Append(store, store->dimStyles, std::move(copy), dxf::kMaxDimStyles);
    }
    case DxfTableKind::Any: break;
  }
  return 0;
}

int DxfStoreBlockCount(const DxfStore* s) { return s ? static_cast<int>(s->blocks.size()) : 0; }

int DxfStoreBlockIndex(const DxfStore* s, uint32_t id) {
  if (!s || id == 0) return -1;
  for (size_t i = 0; i < s->blocks.size(); ++i)
    if (s->blocks[i].record.id == id) return static_cast<int>(i);
  return -1;
}

int DxfStoreBlockIndexByName(const DxfStore* s, std::string_view name) {
  if (!s) return -1;
  for (size_t i = 0; i < s->blocks.size(); ++i)
    if (SameName(s->blocks[i].record.name, name)) return static_cast<int>(i);
  return -1;
}

// The pointer lasts until the next block is added, which may happen inside DxfStorePrepareEntity.
const DxfBlockRecord* DxfStoreBlockAt(const DxfStore* s, int index) {
  if (!s || index < 0 || index >= static_cast<int>(s->blocks.size())) return nullptr;
  return &s->blocks[static_cast<size_t>(index)].record;
}

int DxfStoreBlockCursor(const DxfStore* s) { return s ? s->blockCursor : 0; }
// Sets the place from which the next and previous modes of DxfStoreFindBlock step; the value is
// stored without a range check.
void DxfStoreSetBlockCursor(DxfStore* s, int cursor) {
  if (s) s->blockCursor = cursor;
}

// Follows the rules of Navigate: searches by name or id leave the cursor alone and take the last
// match, navigation moves it. The record gives the key and, only on a hit, receives the result.
uint32_t DxfStoreFindBlock(DxfStore* store, int mode, DxfBlockRecord& record) {
  if (!store || store->blocks.empty()) return 0;
  const int count = static_cast<int>(store->blocks.size());
  int i = -1;
  if (mode & (dxf::kFindByName | dxf::kFindById)) {
    for (int k = 0; k < count; ++k) {
      const DxfBlockRecord& b = store->blocks[static_cast<size_t>(k)].record;
      if (((mode & dxf::kFindByName) && SameName(b.name, record.name)) ||
          ((mode & dxf::kFindById) && record.id != 0 && b.id == record.id))
        i = k;
    }
  } else if (mode == dxf::kFindFirst) {
    i = store->blockCursor = 0;
  } else if (mode == dxf::kFindLast) {
    i = store->blockCursor = count - 1;
  } else if (mode == dxf::kFindNext) {
    i = store->blockCursor < count - 1 ? ++store->blockCursor : -1;
  } else if (mode == dxf::kFindPrevious) {
    i = store->blockCursor > 0 ? --store->blockCursor : -1;
  }
  if (i < 0) return 0;
  record = store->blocks[static_cast<size_t>(i)].record;
  return record.id;
}

uint32_t DxfStoreAddBlock(DxfStore* store, const DxfBlockRecord& record) {
  if (!store || store->blocks.size() >= static_cast<size_t>(dxf::kMaxBlocks)) return 0;
  Block block;
  block.record = record;
  CutName(block.record.name);
  dxf::AssignField(block.record.description, std::string(record.description));
  // Compared after the cut, for the same reason as in Append.
  if (DxfStoreBlockIndexByName(store, block.record.name) >= 0) return 0;
  block.record.id = ++store->idCounter;
  // Growing the vector can move every block, so pointers to block records, buffers or entity lists
  // taken earlier must be fetched again.
  store->blocks.push_back(std::move(block));
  return store->blocks.back().record.id;
}

// Guards the pairing of kind and payload that readers of the store rely on. Text and MText share
// one payload type, and None fits nothing, so an entity of that kind is never stored.
bool DxfPayloadFitsKind(DxfStoreKind kind, const DxfPayload& p) {
  switch (kind) {
    case DxfStoreKind::Line: return std::holds_alternative<DxfLineData>(p);
    case DxfStoreKind::Point: return std::holds_alternative<DxfPointData>(p);
    case DxfStoreKind::Circle: return std::holds_alternative<DxfCircleData>(p);
    case DxfStoreKind::Ellipse: return std::holds_alternative<DxfEllipseData>(p);
    case DxfStoreKind::Spline: return std::holds_alternative<DxfBox<DxfSplineData>>(p);
    case DxfStoreKind::Text:
    case DxfStoreKind::MText: return std::holds_alternative<DxfTextData>(p);
    case DxfStoreKind::Arc: return std::holds_alternative<DxfArcData>(p);
    case DxfStoreKind::Solid: return std::holds_alternative<DxfSolidData>(p);
    case DxfStoreKind::Insert: return std::holds_alternative<DxfInsertData>(p);
    case DxfStoreKind::Polyline: return std::holds_alternative<DxfPolylineData>(p);
    case DxfStoreKind::Dimension: return std::holds_alternative<DxfBox<DxfDimensionData>>(p);
    case DxfStoreKind::Leader: return std::holds_alternative<DxfLeaderData>(p);
    case DxfStoreKind::None: break;
  }
  return false;
}

namespace {
EntityBuffer* BufferOf(DxfStore* store, uint32_t blockId) {
  // Id 0 stands for model space, while an unknown id gives null; the two must not be confused.
  if (blockId == 0) return &store->model;
  const int i = DxfStoreBlockIndex(store, blockId);
  return i < 0 ? nullptr : &store->blocks[static_cast<size_t>(i)].buffer;
}
EntityBuffer* BufferOf(DxfStore* store, const char* blockName) {
  if (!blockName) return &store->model;
  const int i = DxfStoreBlockIndexByName(store, blockName);
  return i < 0 ? nullptr : &store->blocks[static_cast<size_t>(i)].buffer;
}
}  // namespace

// Changes the payload in place: texts are cut, and a dimension without a block may be given a new
// one. That can grow the block vector and use up an id. False means the entity must not be stored.
bool DxfStorePrepareEntity(DxfStore* store, const DxfEntityHeader& header, DxfPayload& payload) {
  if (!store || !DxfPayloadFitsKind(header.kind, payload)) return false;
  if (auto* text = std::get_if<DxfTextData>(&payload)) dxf::AssignField(text->text, std::string(text->text), dxf::kTextChars);
  if (auto* insert = std::get_if<DxfInsertData>(&payload)) CutName(insert->blockName);
  if (auto* dim = DxfPayloadIf<DxfDimensionData>(payload)) {
    CutName(dim->blockName);
    CutName(dim->dimStyleName);
    dxf::AssignField(dim->textOverride, std::string(dim->textOverride), dxf::kDimTextChars);
    // One that names its block keeps the name: the block may come later in the file.
    if (dim->blockId == 0 && dim->blockName.empty() && ById(store->dimStyles, dim->dimStyleId)) {
      DxfBlockRecord block;
      // With the counter at 4 the block is named "*D5". The counter is raised only once the block
      // is stored, so a refusal leaves the number unused.
      block.name = "*D" + std::to_string(store->dimBlockCounter + 1);
      block.flags = 1;
      block.layerId = header.layerId;
      const uint32_t id = DxfStoreAddBlock(store, block);
      // Refused when the name is taken or the block list is full; the dimension is refused with
      // it.
      if (id == 0) return false;
      ++store->dimBlockCounter;
      dim->blockId = id;
      dim->blockName = block.name;
    }
  }
  return true;
}

// Uses up an id without storing anything, for an entity kept elsewhere; later ids in the store
// skip over it.
uint32_t DxfStoreNewEntityId(DxfStore* store) { return store ? ++store->idCounter : 0; }

uint32_t DxfStoreLastId(const DxfStore* store) { return store ? store->idCounter : 0; }

uint32_t DxfStoreAddEntity(DxfStore* store, uint32_t blockId, DxfEntityHeader& header, const DxfPayload& payload) {
  // The target is checked before preparing, so an unknown block does not leave a new dimension
  // block behind.
  if (!store || !BufferOf(store, blockId)) return 0;
  // Preparing works on this copy, so the caller's payload keeps its full texts and does not learn
  // of a block made for it.
  DxfStoredEntity entity{header, payload};
  if (!DxfStorePrepareEntity(store, entity.header, entity.payload)) return 0;
  EntityBuffer* buffer = BufferOf(store, blockId);  // the block vector may have moved
  // Worked out after preparing, which may have taken an id itself: if the dimension's block got
  // 20, the dimension gets 21.
  entity.header.id = store->idCounter + 1;
  entity.header.deleted = 0;
  const auto index = static_cast<uint32_t>(buffer->records.size());
  // The offsets are record indexes within this buffer. The third record, index 2, gets previous 1
  // and end 3; the first has no predecessor and gets 0.
  entity.header.previousOffset = index == 0 ? 0 : index - 1;
  entity.header.endOffset = index + 1;
  buffer->records.push_back(std::move(entity));
  ++store->idCounter;
  // Only the id and the deleted flag go back to the caller; the offsets stay in the stored copy.
  header.id = store->idCounter;
  header.deleted = 0;
  return store->idCounter;
}

// Modes are compared whole here, not as flags, and kFindPrevious is not supported. A null block
// name means model space.
uint32_t DxfStoreNextEntity(DxfStore* store, const char* blockName, DxfEntityHeader& header, DxfPayload& payload,
                            int mode) {
  if (!store) return 0;
  EntityBuffer* buffer = BufferOf(store, blockName);
  if (!buffer || buffer->records.empty()) return 0;
  size_t i = 0;
  if (mode == dxf::kFindFirst) {
    i = 0;
  } else if (mode == dxf::kFindLast) {
    i = buffer->records.size() - 1;
  } else if (mode == dxf::kFindNext) {
    // The cursor is the index still to be returned, so on an untouched buffer kFindNext starts
    // with record 0, unlike in the tables.
    if (buffer->cursor >= buffer->records.size()) return 0;
    i = buffer->cursor;
  } else if (mode == dxf::kFindById) {
    auto it = std::find_if(buffer->records.begin(), buffer->records.end(),
                           [&](const DxfStoredEntity& e) { return e.header.id == header.id; });
    if (it == buffer->records.end()) return 0;
    i = static_cast<size_t>(it - buffer->records.begin());
  } else {
    return 0;
  }
  header = buffer->records[i].header;
  payload = buffer->records[i].payload;
  // Every hit sets the cursor, a search by id included: after finding index 4, kFindNext goes on
  // with 5.
  buffer->cursor = i + 1;
  return header.id;
}

// -1 tells an unknown block or a null store apart from an empty block, which gives 0.
int DxfStoreEntityCount(const DxfStore* store, const char* blockName) {
  if (!store) return -1;
  if (!blockName) return static_cast<int>(store->model.records.size());
  const int i = DxfStoreBlockIndexByName(store, blockName);
  return i < 0 ? -1 : static_cast<int>(store->blocks[static_cast<size_t>(i)].buffer.records.size());
}

const DxfEntityList* DxfStoreEntities(const DxfStore* store, int blockIndex) {
  if (!store) return nullptr;
  // Index -1 selects model space, which is also what the block index lookups return for no match;
  // test their result before passing it here.
  if (blockIndex == -1) return &store->model.records;
  if (blockIndex < 0 || blockIndex >= static_cast<int>(store->blocks.size())) return nullptr;
  return &store->blocks[static_cast<size_t>(blockIndex)].buffer.records;
}

// Meant to run when the blocks are in. Links made before are skipped, so running it again is
// harmless, and the result counts new links only.
int DxfStoreResolveDimensionBlocks(DxfStore* store) {
  if (!store) return 0;
  int resolved = 0;
  auto walk = [&](EntityBuffer& buffer) {
    for (DxfStoredEntity& e : buffer.records) {
      auto* dim = DxfPayloadIf<DxfDimensionData>(e.payload);
      if (!dim || dim->blockId != 0 || dim->blockName.empty()) continue;
      const int index = DxfStoreBlockIndexByName(store, dim->blockName);
      // The name stays and the id remains 0, so a later call can still link the dimension once its
      // block exists.
      if (index < 0) continue;
      dim->blockId = store->blocks[static_cast<size_t>(index)].record.id;
      ++resolved;
    }
  };
  walk(store->model);
  // Blocks may contain dimensions too. The walk only looks blocks up and adds none, so these
  // references stay valid throughout.
  for (Block& b : store->blocks) walk(b.buffer);
  return resolved;
}
