/*
 * Holds a DXF store, builds and saves drawings through it, and turns its records into the
 * program's tables and curves. Create has to come first; the setters then keep the current layer,
 * colour and the like in a header template, which AddKind copies for every entity it adds.
 * AddEntity puts an entity into the store or, for model space in one of the two ahead modes,
 * writes it out at once. For an import, the loader hands entities to ImportSink, which brings over
 * new tables and blocks before it converts the entity that may need them.
 */
#include "dxf/dxf_drawing.h"

#include <array>
#include <cmath>
#include <numbers>

#include "drawing/block_table.h"
#include "drawing/dimension_style.h"
#include "drawing/linetype.h"
#include "dxf/dxf_dim_variables.h"
#include "dxf/dxf_import.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// A linetype element above this is a dash or dot (drawn); below it a gap.
constexpr double kDrawnElement = -0.00001;
// Width factors no larger than this in size count as not set and are read as 1.
constexpr double kWidthFactorFloor = 0.0001;

}  // namespace

CDxfDrawing::~CDxfDrawing() {
  if (store_) Destroy();
}

// Gives 0 and changes nothing when a store is already there; Destroy has to come before a second
// Create.
int CDxfDrawing::Create() {
  if (store_) return 0;
  store_ = DxfStoreCreate();
  if (!store_) return 0;
  // This points at the store's own counter, which the name memos compare with the count they were
  // filled at. It has to be fetched anew with each store.
  tableRecordsAdded_ = DxfStoreTableRecordsAdded(store_.get());
  // Names found in a store before are no names of this one.
  layerNames_.recordsAdded = linetypeNames_.recordsAdded = NameMemo::kNoId;
  // Ids belong to one store, so none may outlive it. The header template is reset along with them
  // because AddKind copies the template, not these members. Colour 256 is DXF's by layer.
  layer_ = linetype_ = dimStyle_ = textStyle_ = 0;
  colour_ = 256;
  thickness_ = 0;
  block_ = 0;
  header_ = DxfEntityHeader{};
  header_.colour = 256;
  header_.linetypeScale = 1.0;
  header_.lineweight = -1;
  return 1;
}

int CDxfDrawing::Destroy() {
  if (!store_) return 0;
  // Dropped before the store goes, so that no name search reads a counter that went with it.
  tableRecordsAdded_ = nullptr;
  return DxfStoreDestroy(std::move(store_));
}

int CDxfDrawing::Load(const std::string& path, platform::Progress* window) {
  return store_ ? DxfLoadDrawing(store_.get(), 0, path, window) : 0;
}

// With a stream open, path and window are not used: the file named to WriteModelSpaceTo is
// finished. Otherwise the whole store is saved to path, together with the text written ahead in
// memory, if any. A refusal is not cleared here, so a further Save gives 0 as well.
int CDxfDrawing::Save(const std::string& path, platform::Progress* window) {
  if (!store_) return 0;
  if (!stream_) return streamRefused_ ? 0 : DxfSaveDrawing(store_.get(), path, window, ahead_.get());
  DxfIoPtr c = std::move(stream_);
  // Dropping the writer drops its temporary file: the old file stays.
  return streamRefused_ ? 0 : DxfSaveFinish(store_.get(), c);
}

// The slower half of the name search, for names not among those found last. It looks in the map
// and only then in the store, and remembers the answer in both places.
uint32_t CDxfDrawing::NameMemo::FindFurther(const DxfStore* store, const uint32_t* added, DxfTableKind kind,
                                            std::string_view name) {
  if (!store || !added) return 0;
  // A record added later may take the name over: a grown table starts afresh.
  if (*added != recordsAdded) {
    // The recent slots have to be voided together with the map, or they would go on answering for
    // the smaller table.
    ids.clear();
    for (uint32_t& id : recentIds) id = kNoId;
    recordsAdded = *added;
  }
  // The names found last were looked at by Find.
  auto it = ids.find(name);
  if (it == ids.end()) {
    // An unknown name is remembered too, with id 0, so asking for it again costs no store search
    // until a record is added.
    uint32_t id = 0;
    if (kind == DxfTableKind::Layer) {
      if (const DxfLayerRecord* layer = DxfStoreLayerByName(store, name)) id = layer->id;
    } else if (const DxfLinetypeRecord* linetype = DxfStoreLinetypeByName(store, name)) {
      id = linetype->id;
    }
    it = ids.emplace(std::string(name), id).first;
  }
  // The recent names form a ring in which the oldest is overwritten: with four slots the places
  // would run 0, 1, 2, 3, 0.
  recentNames[nextRecent] = it->first;
  recentIds[nextRecent] = it->second;
  nextRecent = (nextRecent + 1) % kRecent;
  return it->second;
}

// A new layer also takes back the current linetype, so SetLinetype has to be called after
// SetLayer. An unknown name leaves both as they were.
int CDxfDrawing::SetLayer(std::string_view name) {
  const uint32_t id = layerNames_.Find(store_.get(), tableRecordsAdded_, DxfTableKind::Layer, name);
  if (id == 0) return 0;
  layer_ = header_.layerId = id;
  linetype_ = header_.linetypeId = 0;
  return 1;
}

// Null goes back to id 0, the state SetLayer leaves; an unknown name gives 0 and keeps the
// linetype set before.
int CDxfDrawing::SetLinetype(const char* name) {
  if (!store_) return 0;
  if (!name) {
    linetype_ = header_.linetypeId = 0;
    return 1;
  }
  const uint32_t id = linetypeNames_.Find(store_.get(), tableRecordsAdded_, DxfTableKind::Linetype, name);
  if (id == 0) return 0;
  linetype_ = header_.linetypeId = id;
  return 1;
}

// The style is not part of the header template; AddText reads it from textStyle_.
int CDxfDrawing::SetTextStyle(std::string_view name) {
  const DxfTextStyleRecord* s = DxfStoreTextStyleByName(store_.get(), name);
  if (!s) return 0;
  textStyle_ = s->id;
  return 1;
}

int CDxfDrawing::SetDimStyle(std::string_view name) {
  const DxfDimStyleRecord* s = DxfStoreDimStyleByName(store_.get(), name);
  if (!s) return 0;
  dimStyle_ = s->id;
  return 1;
}

int CDxfDrawing::SetColor(int colour) {
  colour_ = header_.colour = static_cast<int16_t>(colour);
  return 1;
}

int CDxfDrawing::SetThickness(double value) {
  thickness_ = header_.thickness = value;
  return 1;
}

int CDxfDrawing::SetLineweight(int value) {
  header_.lineweight = static_cast<int16_t>(value);
  return 1;
}

// Once a stream is open the tables are already in the file, and a record added now could not be
// named there. The whole save is given up instead: Save will return 0 and the old file stays.
uint32_t CDxfDrawing::AddTableRecord(DxfTableKind kind, const DxfTableRecord& record) {
  if (stream_) {
    streamRefused_ = true;
    return 0;
  }
  return store_ ? DxfStoreAddTableRecord(store_.get(), kind, record) : 0;
}

// Gives 0 when the block is refused, as for a taken name. With a path, that file's entities are
// loaded into the new block instead of model space.
uint32_t CDxfDrawing::CreateBlock(const DxfBlockRecord& record, const char* path) {
  if (!store_) return 0;
  if (stream_) {
    streamRefused_ = true;
    return 0;
  }
  const uint32_t id = DxfStoreAddBlock(store_.get(), record);
  if (id && path) DxfLoadDrawing(store_.get(), id, path, nullptr);
  return id;
}

// Id 0 is model space and needs no lookup; any other id must be a block of the store.
int CDxfDrawing::SetCurrentBlock(uint32_t id) {
  if (id != 0 && DxfStoreBlockIndex(store_.get(), id) < 0) return 0;
  block_ = id;
  return 1;
}

// Gives 0 for an unknown name. As 0 also means model space to AddEntity, callers must test the
// result before adding to it.
uint32_t CDxfDrawing::FindBlock(std::string_view name) const {
  const DxfBlockRecord* b = DxfStoreBlockAt(store_.get(), DxfStoreBlockIndexByName(store_.get(), name));
  return b ? b->id : 0;
}

// For "D" this tries *D, then *D1, *D2 and so on. The name is not reserved: two calls without a
// CreateBlock between them give the same one.
std::string CDxfDrawing::UniqueBlockName(std::string_view letter) const {
  std::string base = "*";
  base += letter;
  if (!FindBlock(base)) return base;
  for (int i = 1;; ++i)
    if (const std::string name = base + std::to_string(i); !FindBlock(name)) return name;
}

// Copies the blocks of another file, leaving out deleted entities and blocks whose names are
// taken. It leaves "0" as the current layer and no current linetype, so callers set theirs again
// afterwards.
int CDxfDrawing::MergeBlocksFromFile(const std::string& path) {
  if (!store_) return 0;
  CDxfDrawing other;
  if (!other.Create() || !other.Load(path, nullptr)) return 0;
  SetLayer("0");
  DxfStore* source = other.GetStore();
  for (int i = 0; i < DxfStoreBlockCount(source); ++i) {
    DxfBlockRecord record = *DxfStoreBlockAt(source, i);
    record.layerId = layer_;
    // A taken name is refused; its entities must not land in model space.
    const uint32_t id = CreateBlock(record, nullptr);
    if (!id) continue;
    for (const DxfStoredEntity& e : *DxfStoreEntities(source, i)) {
      if (e.header.deleted) continue;
      DxfEntityHeader h = e.header;
      // The layer id counts in the other store and would name some other layer here, or none.
      h.layerId = layer_;
      DxfStoreAddEntity(store_.get(), id, h, e.payload);
    }
  }
  return 1;
}

// From here on model-space entities are turned into DXF text in memory as they are added, and Save
// puts that text into the file. Blocks and tables may still grow until then, unlike with
// WriteModelSpaceTo.
void CDxfDrawing::WriteModelSpaceAhead() {
  if (store_ && !ahead_) ahead_ = DxfIoOpenMemory();
}

// Tables and blocks must be complete before this call, since they go into the file now; adding to
// them later makes the save fail. It is refused while another stream is open or the memory writer
// is in use, as an entity can go only one way.
int CDxfDrawing::WriteModelSpaceTo(const std::string& path, platform::Progress* window) {
  if (!store_ || stream_ || ahead_) return 0;
  stream_ = DxfSaveBegin(store_.get(), path, window);
  return stream_ ? 1 : 0;
}

// Only model space can be written ahead; block entities go to the store. Stopping affects the
// memory writer alone, not a stream.
bool CDxfDrawing::WritesAhead(uint32_t blockId) const {
  return ((ahead_ && !aheadStopped_) || stream_) && blockId == 0;
}

// The copy is made only for writing ahead, where preparing may change the payload; the store is
// given the caller's own.
uint32_t CDxfDrawing::AddEntity(uint32_t blockId, DxfEntityHeader& header, const DxfPayload& payload) {
  if (WritesAhead(blockId)) return AddEntity(blockId, header, DxfPayload(payload));
  return store_ ? DxfStoreAddEntity(store_.get(), blockId, header, payload) : 0;
}

// An entity written ahead gets an id but is not kept in the store, so it cannot be looked up or
// changed there later. The caller's header takes the new id. A result of 0 means the entity was
// not added.
uint32_t CDxfDrawing::AddEntity(uint32_t blockId, DxfEntityHeader& header, DxfPayload&& payload) {
  DxfStore* store = store_.get();
  if (!WritesAhead(blockId)) return store ? DxfStoreAddEntity(store, blockId, header, payload) : 0;
  if (stream_) {
    // The blocks are written: a TEXT without a style takes what they left.
    const bool dimension = DxfPayloadIf<DxfDimensionData>(payload) != nullptr;
    // Preparing a dimension without a block may create one. Comparing the count before and after
    // shows it: 4 blocks turning into 5 means the file lacks the fifth.
    const int blocks = dimension ? DxfStoreBlockCount(store) : 0;
    if (!DxfStorePrepareEntity(store, header, payload)) return 0;
    if (dimension && DxfStoreBlockCount(store) != blocks) {  // a dimension's block, too late for the file
      streamRefused_ = true;
      return 0;
    }
    // The id is drawn only after the checks, so a refused entity uses none up.
    header.id = DxfStoreNewEntityId(store);
    header.deleted = 0;
    DxfWriteEntity(store, *stream_, header, payload);
    return header.id;
  }
  // A TEXT without a style of the store takes the writer's current one,
  // which the blocks written at the save may still set: from such a text on
  // the entities wait in the store, in file order behind those written.
  if (const auto* text = std::get_if<DxfTextData>(&payload);
      text && !ahead_->textStyleSet && !DxfStoreTextStyleById(store, text->textStyleId)) {
    aheadStopped_ = true;
    return DxfStoreAddEntity(store, blockId, header, payload);
  }
  // The block count needs no check here: in this mode the blocks are written at the save, so one
  // that preparing adds still gets into the file.
  if (!DxfStorePrepareEntity(store, header, payload)) return 0;
  header.id = DxfStoreNewEntityId(store);
  header.deleted = 0;
  DxfWriteEntity(store, *ahead_, header, payload);
  return header.id;
}

namespace {
// The kind has to match the payload type; nothing here checks it. The template is copied because
// AddEntity writes the new id into the header it is given.
template <typename T>
uint32_t AddKind(CDxfDrawing& d, DxfStoreKind kind, T payload) {
  DxfEntityHeader h = d.GetTemplate();
  h.kind = kind;
  return d.AddEntity(d.GetCurrentBlock(), h, DxfPayload(std::move(payload)));
}
}  // namespace

uint32_t CDxfDrawing::AddLine3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  return AddKind(*this, DxfStoreKind::Line, DxfLineData{{x1, y1, z1}, {x2, y2, z2}});
}

uint32_t CDxfDrawing::AddCircle(double cx, double cy, double radius) {
  return AddKind(*this, DxfStoreKind::Circle, DxfCircleData{{cx, cy, 0}, radius});
}

uint32_t CDxfDrawing::AddArc(double cx, double cy, double radius, double startAngle, double endAngle) {
  return AddKind(*this, DxfStoreKind::Arc, DxfArcData{{cx, cy, 0}, radius, startAngle, endAngle});
}

uint32_t CDxfDrawing::AddPoint(double x, double y) {
  return AddKind(*this, DxfStoreKind::Point, DxfPointData{{x, y, 0}});
}

uint32_t CDxfDrawing::AddSolid(const std::array<DxfPoint3, 4>& corners) {
  return AddKind(*this, DxfStoreKind::Solid, DxfSolidData{corners});
}

uint32_t CDxfDrawing::AddText(std::string_view text, double x, double y, double alignX, double alignY, double height,
                              uint16_t alignment, double rotation, double widthFactor) {
  DxfTextData t;
  t.insertion = {x, y, 0};
  t.alignPoint = {alignX, alignY, 0};
  t.height = height;
  t.alignment = alignment;
  t.rotation = rotation;
  t.widthFactor = widthFactor;
  // This is 0 until SetTextStyle has succeeded, and such a text can make AddEntity stop writing
  // ahead.
  t.textStyleId = textStyle_;
  dxf::AssignField(t.text, text, dxf::kTextChars);
  return AddKind(*this, DxfStoreKind::Text, std::move(t));
}

uint32_t CDxfDrawing::AddPolyline(std::vector<DxfVertex> vertices, int flags, double elevation) {
  DxfPolylineData p;
  p.vertices = std::move(vertices);
  p.flags = static_cast<int16_t>(flags);
  p.elevation = elevation;
  return AddKind(*this, DxfStoreKind::Polyline, std::move(p));
}

// The block has to exist already, since its name is stored beside the id; an unknown id gives 0
// and adds nothing.
uint32_t CDxfDrawing::AddInsert(uint32_t blockId, double x, double y, double scaleX, double scaleY, double rotation,
                               std::vector<DxfAttribValue> attributes) {
  const DxfBlockRecord* b = DxfStoreBlockAt(store_.get(), DxfStoreBlockIndex(store_.get(), blockId));
  if (!b) return 0;
  DxfInsertData ins;
  ins.insertion = {x, y, 0};
  ins.scaleX = scaleX;
  ins.scaleY = scaleY;
  ins.rotation = rotation;
  // Signed because a negative id marks an insert whose block is not known yet, which is what
  // ImportSink::Take tests for.
  ins.blockId = static_cast<int32_t>(blockId);
  ins.blockName = b->name;
  ins.attributes = std::move(attributes);
  return AddKind(*this, DxfStoreKind::Insert, std::move(ins));
}

uint32_t CDxfDrawing::AddInsertByName(std::string_view name, double x, double y, double scaleX, double scaleY,
                                      double rotation, std::vector<DxfAttribValue> attributes) {
  const uint32_t id = FindBlock(name);
  return id ? AddInsert(id, x, y, scaleX, scaleY, rotation, std::move(attributes)) : 0;
}

uint32_t CDxfDrawing::AddDimension(DxfDimensionData dimension, std::string_view blockName) {
  dimension.blockName = std::string(blockName);
  // The named block holds the dimension's drawn parts; only a dimension
  // without one gets an anonymous block of the store.
  dimension.blockId = FindBlock(blockName);
  dimension.dimStyleId = dimStyle_;
  // Without a current dimension style the name the caller put in stays, while the id is
  // overwritten in any case.
  if (const DxfDimStyleRecord* s = DxfStoreDimStyleById(store_.get(), dimStyle_)) dimension.dimStyleName = s->name;
  // Dimensions sit boxed in the payload, so AddEntity looks for them with DxfPayloadIf rather than
  // std::get_if.
  return AddKind(*this, DxfStoreKind::Dimension, DxfBox<DxfDimensionData>(std::move(dimension)));
}

// Names already in the table win over the file's, so repeated calls add only what is new. The
// other table imports below keep the same rule.
int CDxfDrawing::ImportLinetypes(drawing::LinetypeTable& table, double& linetypeScale, bool replace) {
  if (!store_) return 0;
  linetypeScale = DxfStoreLtScale(store_.get());
  if (replace) table.Clear();
  for (int i = 0; const DxfLinetypeRecord* r = DxfStoreLinetypeAt(store_.get(), i); ++i) {
    if (table.FindByName(r->name) >= 0) continue;
    drawing::Linetype lt(r->name);
    lt.description = r->description;
    lt.solid = r->elementCount == 0 ? 1 : 0;
    lt.elements.clear();
    // The pattern opens with an undrawn element of length 0, ahead of those from the file.
    lt.elements.push_back(CPoint2D(0, 0, false));
    for (int k = 0; k < r->elementCount; ++k) {
      const double e = r->elements[static_cast<size_t>(k)];
      // The sign moves into the flag and the length is kept positive: 12.7, -6.35, 0 become a dash
      // of 12.7, a gap of 6.35 and a dot of length 0.
      lt.elements.push_back(CPoint2D(std::fabs(e), 0, e > kDrawnElement));
    }
    lt.UpdatePatternLength();
    table.Add(lt);
  }
  return 1;
}

int CDxfDrawing::ImportTextStyles(TextStyleTable& table, bool replace) {
  if (!store_) return 0;
  if (replace) table.Clear();
  for (int i = 0; const DxfTextStyleRecord* r = DxfStoreTextStyleAt(store_.get(), i); ++i) {
    if (r->name.empty() || table.FindByName(r->name) >= 0) continue;
    TextStyle s;
    s.name = r->name;
    // A record without a usable font file keeps the font a new TextStyle starts with.
    if (const std::string font = dxf::FontNameOfFile(r->fontFile); !font.empty()) s.font = font;
    // Heights are scaled on the way in, 2.0 becoming 3.0, and the oblique angle goes from degrees
    // to radians, 15 becoming about 0.262.
    s.height = static_cast<float>(r->height * 1.5);
    s.obliqueAngle = static_cast<float>(r->obliqueAngle * kDegree);
    // A factor of 0 becomes 1, while a negative one such as -0.8 is kept, as only its size is
    // tested.
    s.widthFactor = static_cast<float>(std::fabs(r->widthFactor) > kWidthFactorFloor ? r->widthFactor : 1.0);
    // These are bits, not values: 6 sets both backwards and upside down.
    s.backwards = (r->generationFlags & 2) ? 1 : 0;
    s.upsideDown = (r->generationFlags & 4) ? 1 : 0;
    table.Add(s);
  }
  return 1;
}

// The text styles have to be imported first. A dimension style holds a copy of its text style,
// found by name in the program's table, and keeps the default one when the name is not there.
int CDxfDrawing::ImportDimStyles(drawing::CDimensionStyleTable& table, const TextStyleTable& textStyles,
                                 bool replace) {
  if (!store_) return 0;
  if (replace) table.DeleteAll();
  for (int i = 0; const DxfDimStyleRecord* r = DxfStoreDimStyleAt(store_.get(), i); ++i) {
    if (r->name.empty() || table.FindByName(r->name)) continue;
    drawing::CDimensionStyle style;
    style.name = r->name;
    if (const DxfTextStyleRecord* ts = DxfStoreTextStyleById(store_.get(), r->textStyleId))
      if (const TextStyle* program = textStyles.GetByName(ts->name)) style.textStyle = *program;
    dxf::ApplyDimStyleRecord(*r, style);
    table.AddCopy(style);
  }
  return 1;
}

// The linetypes have to be imported first, because a layer keeps an index into that table rather
// than a name.
int CDxfDrawing::ImportLayers(const drawing::LinetypeTable& linetypes, LayerTable& layers, bool replace) {
  if (!store_) return 0;
  if (replace) {
    // Layer 0 is put back at once, so the table has it even when the file lists no such layer.
    layers.RemoveAll();
    layers.Add(Layer("0"));
  }
  for (int i = 0; const DxfLayerRecord* r = DxfStoreLayerAt(store_.get(), i); ++i) {
    if (r->name.empty() || layers.FindByName(r->name) >= 0) continue;
    Layer layer(r->name);
    layer.color = r->colour;
    layer.on = r->on ? 1 : 0;
    layer.lineweight = static_cast<int16_t>(r->lineweight * 5);
    // Stays -3 when the record's linetype is unknown to the store or its name is not in the table.
    layer.linetype = -3;
    if (const DxfLinetypeRecord* lt = DxfStoreLinetypeById(store_.get(), r->linetypeId))
      if (const int index = linetypes.FindByName(lt->name); index >= 0) layer.linetype = static_cast<int16_t>(index);
    layers.Add(layer);
  }
  return 1;
}

int CDxfDrawing::ConvertBlocks(CQvxCurves& drawing, bool replace) {
  CBlockTable* blocks = drawing.GetBlocks();
  if (!store_ || !blocks) return 0;
  if (replace) blocks->RemoveAll();
  DxfStore* store = store_.get();
  for (int i = 0; i < DxfStoreBlockCount(store); ++i) {
    const DxfBlockRecord* record = DxfStoreBlockAt(store, i);
    const DxfEntityList* entities = DxfStoreEntities(store, i);
    // Empty blocks are passed over without a definition, so a later call can still convert one
    // that has gained entities by then. A name the drawing already has is left as it is.
    if (!record || !entities || entities->empty() || blocks->Find(record->name)) continue;
    CBlockDefinition* def = blocks->Add(drawing, record->name);
    if (!def) continue;
    def->basePoint = CPoint2D(record->base.x, record->base.y);
    def->text1 = record->description;
    // The entities go into the definition's own list, while the drawing is passed along as the one
    // they belong to.
    for (const DxfStoredEntity& e : *entities) ImportDxfDrawing(store, *def->entities, drawing, e.header, e.payload);
  }
  return 1;
}

int CDxfDrawing::ImportEntities(CQvxCurves& drawing, platform::Progress* window) {
  return store_ ? ImportDxfEntities(store_.get(), drawing, window) : 0;
}

namespace {

// The model-space entities go into the drawing as they are read, each table
// and block the store has gained first; an INSERT of a block the file has
// not given yet, and everything after it, waits in the store for the end.
class ImportSink final : public DxfEntitySink {
 public:
  ImportSink(CDxfDrawing& dxf, CQvxCurves& into, platform::Progress* window)
      : dxf_(dxf), into_(into), window_(window) {}

  void Begin(DxfStore*) override { Sync(); }

  Answer Take(DxfStore* store, const DxfEntityHeader& header, const DxfPayload& payload) override {
    // Once one entity waits, all later ones do, which keeps the drawing order. For a line, an
    // insert of an unknown block and a circle, the line goes in at once and the other two follow
    // in Finish.
    if (deferred_) return Answer::Store;
    if (const auto* insert = std::get_if<DxfInsertData>(&payload); insert && insert->blockId < 0) {
      deferred_ = true;
      return Answer::Store;
    }
    // Records may have been added since the last entity, and this one may name them.
    Sync();
    // Cancelling stops after the entity being imported.
    const bool stop = window_ && window_->Cancelled();
    ImportDxfDrawing(store, into_, into_, header, payload);
    return stop ? Answer::Stop : Answer::Taken;
  }

  // What waited in the store goes in now, so that the summary counts it too.
  void End(DxfStore*, std::vector<std::string>& notes) override {
    Finish();
    for (std::string& line : dxf::ImportLeftOutSummary(dxf::ImportLeftOutCount())) notes.push_back(std::move(line));
  }

  // The tables, the blocks and the entities the store still holds; once.
  bool Finish() {
    // End calls this and ImportDxfFile calls it again; without the guard the waiting entities
    // would go in twice. The second call gives the remembered result.
    if (finished_) return finishedOk_;
    finished_ = true;
    Sync();
    // Lists are asked for by block index, where -1 is model space; by id model space is 0. Nothing
    // waiting counts as success.
    const DxfEntityList* waiting = DxfStoreEntities(dxf_.GetStore(), -1);
    finishedOk_ = !waiting || waiting->empty() || dxf_.ImportEntities(into_, window_) != 0;
    return finishedOk_;
  }

  // The tables into the drawing's, and the blocks that hold entities, when
  // the store has more of them than at the last call.
  void Sync() {
    // Runs before each entity taken directly, so the cheap test on the last id comes first. An id
    // may also have moved for something other than a table or block, which the counts then show.
    // The test on counts_[0] lets the first call through even if the store's last id is still 0.
    DxfStore* store = dxf_.GetStore();
    // Nothing was added since the last call: the store's ids have not moved.
    if (const uint32_t id = DxfStoreLastId(store); id == lastId_ && counts_[0] >= 0) return;
    else lastId_ = id;
    const std::array<int, 5> counts = {DxfStoreTableCount(store, DxfTableKind::Linetype),
                                       DxfStoreTableCount(store, DxfTableKind::TextStyle),
                                       DxfStoreTableCount(store, DxfTableKind::DimStyle),
                                       DxfStoreTableCount(store, DxfTableKind::Layer), DxfStoreBlockCount(store)};
    if (counts == counts_) return;
    counts_ = counts;
    double ltScale = 1.0;
    // The order matters: dimension styles look up text styles, layers look up linetypes, and block
    // entities may use any of them, so blocks come last. Nothing is replaced, so records the
    // drawing already has stay.
    if (into_.GetLinetypes()) dxf_.ImportLinetypes(*into_.GetLinetypes(), ltScale, false);
    if (into_.GetTextStyles()) dxf_.ImportTextStyles(*into_.GetTextStyles(), false);
    if (into_.GetDimStyles() && into_.GetTextStyles())
      dxf_.ImportDimStyles(*into_.GetDimStyles(), *into_.GetTextStyles(), false);
    if (into_.GetLinetypes() && into_.GetLayers()) dxf_.ImportLayers(*into_.GetLinetypes(), *into_.GetLayers(), false);
    dxf_.ConvertBlocks(into_, false);
  }

 private:
  CDxfDrawing& dxf_;
  CQvxCurves& into_;
  platform::Progress* window_;
  // No real count is negative, so -1 marks that nothing has been brought over yet.
  std::array<int, 5> counts_ = {-1, -1, -1, -1, -1};
  uint32_t lastId_ = 0;
  // Neither this nor finished_ is ever set back, so a sink serves one load only.
  bool deferred_ = false;
  bool finished_ = false, finishedOk_ = false;
  // Held as a member so that the scope lasts from the first entity to the end of Finish.
  const dxf::ImportLookupScope lookups_;
};

}  // namespace

// Appends the file's entities to the drawing. When loading fails, just the new ones are taken off
// the end: with 20 before and 35 at the failure, 15 go. Tables and blocks that Sync has brought
// over by then stay.
bool dxf::ImportDxfFile(const std::string& path, CQvxCurves& into, platform::Progress* window, std::string* refusal) {
  CDxfDrawing dxf;
  if (!dxf.Create()) return false;
  const int before = into.GetCount();
  // The count of left-out entities is shared between imports, so it starts afresh here for the
  // summary to speak of this file only.
  ResetImportLeftOut();
  // Declared after dxf, so it is destroyed first; it holds a reference to it.
  ImportSink sink(dxf, into, window);
  if (!DxfLoadDrawing(dxf.GetStore(), 0, path, window, &sink, refusal)) {
    // A file that could not be read whole gives no entities.
    while (into.GetCount() > before) into.RemoveLast();
    return false;
  }
  return sink.Finish();
}

bool dxf::ImportDxfWithProgress(const std::string& path, CQvxCurves& into, std::string& why) {
  // Kept in a local so that it lives through the whole import, which asks it whether the user has
  // cancelled.
  const auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kLoadingInProgress), true);
  return ImportDxfFile(path, into, progress.get(), &why);
}
