/*
 * Keeps a drawing's entities in one ordered list of pointers, together with the layer, style and
 * block tables that the entities refer to by index. A root collection owns its tables, a child
 * uses those of its parent or has none, and a borrowing one lists entities it does not delete. Ids
 * come from a running counter and normally ascend along the list, which the searches by id rely
 * on. Adding, removing and swapping raise an edit stamp that tells the box index when to rebuild.
 * Writing sets a busy flag that removal waits on, and reading restores units, tables and then
 * entities in the order they were written.
 */
#include "drawing/qvx_curves.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "drawing/block_table.h"
#include "drawing/cam_data.h"
#include "drawing/entity_box_index.h"
#include "drawing/memory_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

using namespace drawing;

namespace {
// Progress shows above these counts: 5000 entities are written without it, 5001 with it.
constexpr int kWriteProgressThreshold = 5000;
constexpr int kReadProgressThreshold = 1000;

// Counts the Read calls nested on this thread. The guard lowers it again on every early return
// from Read.
thread_local int sectionDepth = 0;
struct DepthGuard {
  DepthGuard() { ++sectionDepth; }
  ~DepthGuard() { --sectionDepth; }
};
// The smallest entity record: an 18-byte header and no kind data.
constexpr size_t kMinRecordSize = 18;

// An empty accumulator takes the first box whole, so null coordinates do not enter the union.
void Join(CRectD& into, const CRectD& r) {
  if (into.IsNull()) {
    into = r;
  } else {
    into.SetUnion(into.left, into.top, into.right, into.bottom, r.left, r.top, r.right, r.bottom);
  }
}

// Print areas have extents of their own.
void JoinEntityExtents(const CQvxCurve& e, CRectD& extents, CRectD& printExtents) {
  if (e.IsErased()) return;
  CRectD r;
  const int kind = e.GetKind();
  if (kind == kKindLine || kind == kKindArc || kind == kKindPolyline) {
    // GetExtents of the kinds drawn by their own curve, in line: most of a
    // drawing being read.
    const GeoCurve* c = e.GetCurve();
    if (!c) return;
    r.left = c->bounds.xmin;
    r.right = c->bounds.xmax;
    r.bottom = c->bounds.ymin;
    r.top = c->bounds.ymax;
  } else {
    // Null without a display curve too.
    r = e.GetExtents();
  }
  if (r.IsNull()) return;
  Join(e.GetKind() == kKindPrintArea ? printExtents : extents, r);
}

}  // namespace

// A root collection makes its own tables, and the destructor deletes them because child_ stays
// unset.
CQvxCurves::CQvxCurves() : unitName("millimeter"), unitAbbreviation("mm") { CreateTables(); }

// Shares the parent's table pointers without owning them, so the parent must outlive this
// collection.
CQvxCurves::CQvxCurves(ChildTag, const CQvxCurves& parent)
    : child_(1),
      layers_(parent.layers_),
      linetypes_(parent.linetypes_),
      hatchStyles_(parent.hatchStyles_),
      textStyles_(parent.textStyles_),
      dimStyles_(parent.dimStyles_),
      blocks_(parent.blocks_) {}

// Takes no tables from a parent. Methods that such a child may run therefore test the table
// pointers before use.
CQvxCurves::CQvxCurves(ChildTag) : child_(1) {}

// Lists entities owned elsewhere, up to capacity. Copies that Append is asked to keep live in
// copies_, an ordinary collection that owns them. The max stops a negative capacity from becoming
// a huge size_t.
CQvxCurves::CQvxCurves(ScratchTag, int capacity) : child_(1), borrowing_(1), capacity_(capacity) {
  copies_ = std::make_unique<CQvxCurves>();
  entities_.reserve(static_cast<size_t>(std::max(0, capacity)));
}

CQvxCurves::~CQvxCurves() {
  // Must come before the tables are deleted, since a root's RemoveAll still clears and refills
  // them.
  RemoveAll();
  if (!child_) {
    delete layers_;
    delete linetypes_;
    delete hatchStyles_;
    delete textStyles_;
    delete dimStyles_;
    delete blocks_;
  }
}

void CQvxCurves::CreateTables() {
  layers_ = new LayerTable();
  linetypes_ = new LinetypeTable();
  hatchStyles_ = new HatchStyleTable();
  textStyles_ = new TextStyleTable();
  dimStyles_ = new CDimensionStyleTable();
  blocks_ = new CBlockTable();
}

// Polls until a write ends. A thread that is itself inside Write or WriteFromId must not get here:
// it would wait on its own flag for ever.
void CQvxCurves::WaitWhileBusy() const {
  while (busy_) std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

// The counter is raised before use, so the first entity after RemoveAll gets id 1. Returns an
// index, not an id.
int CQvxCurves::AddNew() {
  entities_.push_back(new CQvxCurve(++idCounter_));
  ++editStamp_;
  return GetCount() - 1;
}

// The size passed to the arena is 64 for a list of 10 entities and 1000 for a list of 1000.
int CQvxCurves::AddNewInArena() {
  // The blocks grow with the collection: a small read takes little room.
  entities_.push_back(arena_.New(++idCounter_, std::max<size_t>(64, entities_.size())));
  ++editStamp_;
  return GetCount() - 1;
}

// Without current properties the entity keeps the values its constructor gave it.
CQvxCurve* CQvxCurves::AddNew(const CQvxCurrentProperties* current) {
  CQvxCurve* e = GetAt(AddNew());
  if (current) {
    if (layers_) e->SetLayer(static_cast<int16_t>(layers_->GetCurrentIndex()));
    e->SetColor(current->colour);
    e->SetLinetype(current->linetype);
    e->SetLineweight(current->lineweight);
    e->SetLinetypeScale(current->linetypeScale);
  }
  return e;
}

// The entity receives its own copy, so the caller keeps its curve. With a null curve the kind is
// left as constructed.
int CQvxCurves::AddNewWithCurve(int16_t layer, int16_t colour, int16_t linetype, int16_t lineweight,
                                float linetypeScale, const GeoCurve* curve) {
  const int index = AddNew();
  CQvxCurve* e = GetAt(index);
  e->SetLayer(layer);
  e->SetColor(colour);
  e->SetLinetype(linetype);
  e->SetLineweight(lineweight);
  e->SetLinetypeScale(linetypeScale);
  if (curve) {
    e->SetCurve(CopyCurve(curve));
    e->SetKind(kKindPolyline);
  }
  return index;
}

// A layer of -999 keeps the source's layer, -998 asks for the current layer, and other values are
// taken as an index. The copy gets a fresh id; a caller that wants the source's id sets it
// afterwards.
int CQvxCurves::AddCopy(const CQvxCurve& source, const CQvxCurrentProperties* current, int layer) {
  auto* e = new CQvxCurve(idCounter_ + 1);
  e->CopyFrom(source);
  if (current) {
    e->SetColor(current->colour);
    e->SetLinetype(current->linetype);
    e->SetLineweight(current->lineweight);
    e->SetLinetypeScale(current->linetypeScale);
  }
  if (layer != -999) e->SetLayer(static_cast<int16_t>(layer == -998 && layers_ ? layers_->GetCurrentIndex() : layer));
  // An index outside this table falls back to layer 0: with 4 layers, both -1 and 4 become 0.
  if (layers_ && (e->GetLayer() < 0 || e->GetLayer() >= layers_->GetSize())) e->SetLayer(0);
  if (CBlockRefData* ref = e->GetBlockRefData()) {
    if (blocks_ && source.GetBlockRefData() && source.GetBlockRefData()->expansion) {
      // The source's definition lives in the block table its expansion shares.
      CBlockTable* sourceBlocks = source.GetBlockRefData()->expansion->GetBlocks();
      // With a shared block table the name already resolves here. Otherwise the definition is
      // brought over before the reference is bound to this collection.
      if (sourceBlocks && sourceBlocks != blocks_) {
        if (CBlockDefinition* def = sourceBlocks->Find(ref->blockName)) {
          // Only the definition's entities know their collection's tables.
          InsertBlockDefinition(*def, *def->entities, 0, 0);
        }
      }
    }
    ref->BindTo(this);
  }
  ++idCounter_;
  entities_.push_back(e);
  ++editStamp_;
  return GetCount() - 1;
}

// Keeps the source's id and finds its place by binary search, so the ids must ascend. With ids 2,
// 5, 9 and a source id of 7, lo ends at 2 and the copy goes before 9. An equal id ends up behind
// the copy.
int CQvxCurves::InsertCopyById(const CQvxCurve& source) {
  int lo = 0, hi = GetCount() - 1, pos = 0;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (entities_[mid]->GetId() < source.GetId()) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  pos = lo;
  auto* e = new CQvxCurve(source.GetId());
  e->CopyFrom(source);
  if (CBlockRefData* ref = e->GetBlockRefData()) ref->BindTo(this);
  entities_.insert(entities_.begin() + pos, e);
  ++editStamp_;
  // Lifts the counter to an inserted higher id, so the next new entity cannot receive that id
  // again.
  if (source.GetId() > idCounter_) idCounter_ = source.GetId();
  return pos;
}

// The newest id lands at index 0, so ids may no longer ascend. FindIndexById still finds such an
// entity through its linear pass.
int CQvxCurves::InsertFront() {
  entities_.insert(entities_.begin(), new CQvxCurve(++idCounter_));
  ++editStamp_;
  return 0;
}

int CQvxCurves::InsertCopyAt(int index, const CQvxCurve& source) {
  // An index past the end appends and a negative one inserts at the front: 9 in a list of 4
  // becomes 4.
  index = std::clamp(index, 0, GetCount());
  auto* e = new CQvxCurve(++idCounter_);
  e->CopyFrom(source);
  if (CBlockRefData* ref = e->GetBlockRefData()) ref->BindTo(this);
  entities_.insert(entities_.begin() + index, e);
  ++editStamp_;
  return index;
}

// Copies land on the current layer but keep their source ids. Only neighbouring repeats are
// skipped, so ids should come sorted: 4, 4, 9 gives two copies. Ids missing from the source are
// passed over.
void CQvxCurves::AddCopiesById(const CQvxCurves& source, const std::vector<int32_t>& ids) {
  const int current = layers_ ? layers_->GetCurrentIndex() : 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0 && ids[i] == ids[i - 1]) continue;
    const CQvxCurve* e = source.FindById(ids[i]);
    if (!e) continue;
    GetAt(AddCopy(*e, nullptr, current))->SetId(e->GetId());
  }
  SyncIdCounter();
}

// The other collection must not be this one, since this one is emptied first. Live entities are
// copied onto the current layer and numbered afresh from 1.
void CQvxCurves::CopyAllFrom(const CQvxCurves& other) {
  RemoveAll();
  if (linetypes_ && other.linetypes_) linetypes_->Assign(*other.linetypes_);
  if (layers_ && other.layers_) layers_->CopyFrom(*other.layers_);
  const int current = layers_ ? layers_->GetCurrentIndex() : 0;
  for (const CQvxCurve* e : other.entities_)
    if (!e->IsErased()) AddCopy(*e, nullptr, current);
  SyncIdCounter();
}

// Returns -1 for a null entity or a full borrowing list: with capacity 2 the third call fails. A
// borrowing list stores the caller's pointer, or a copy held in copies_ when keepCopy is set. Any
// other collection takes ownership of the entity.
int CQvxCurves::Append(CQvxCurve* entity, bool keepCopy) {
  if (!entity) return -1;
  if (borrowing_ && GetCount() >= capacity_) return -1;
  if (keepCopy && copies_) {
    entity = copies_->GetAt(copies_->AddCopy(*entity, nullptr, -999));
  }
  entities_.push_back(entity);
  ++editStamp_;
  return GetCount() - 1;
}

void CQvxCurves::Copy(const CQvxCurves& other) {
  RemoveAll();
  // Merge brings entities and the table entries they use, but not units, which are therefore
  // assigned afterwards.
  Merge(other, false, nullptr, false);
  firstUnitValue = other.firstUnitValue;
  unitName = other.unitName;
  unitAbbreviation = other.unitAbbreviation;
  unitFactor = other.unitFactor;
  unitScale = other.unitScale;
}

// An entity's indices are positions in the other collection's tables. Each is turned into the
// matching entry here by name, adding the entry if it is absent. Linetype and hatch indices
// outside the other table stay as they are.
void CQvxCurves::RemapIndices(CQvxCurve& e, const CQvxCurves& other) {
  if (other.linetypes_ && e.GetLinetype() >= 0 && e.GetLinetype() < other.linetypes_->GetCount())
    e.SetLinetype(static_cast<int16_t>(FindOrAddLinetype(other.linetypes_->GetAt(e.GetLinetype()))));
  if (other.hatchStyles_ && e.GetHatchStyleIndex() >= 0 && e.GetHatchStyleIndex() < other.hatchStyles_->GetCount())
    e.SetHatchStyleIndex(FindOrAddHatchStyle(other.hatchStyles_->GetAt(e.GetHatchStyleIndex())));
  if (other.layers_ && layers_) {
    // Layers are clamped instead of skipped: with 3 layers in the other table, 7 becomes 2 and -4
    // becomes 0.
    int layer = std::min<int>(e.GetLayer(), other.layers_->GetSize() - 1);
    e.SetLayer(static_cast<int16_t>(FindOrAddLayer(other.layers_->Peek(std::max(layer, 0)), other.linetypes_)));
  }
  // The indices saved in the cam data need the same translation, or they would point at unrelated
  // entries of this collection's tables.
  if (CQvxCurveCamData* cam = e.GetCamData(false)) {
    if (other.layers_ && layers_) {
      const int layer = std::clamp<int>(cam->savedLayer, 0, other.layers_->GetSize() - 1);
      cam->savedLayer = static_cast<int16_t>(FindOrAddLayer(other.layers_->Peek(layer), other.linetypes_));
    }
    if (other.linetypes_ && cam->savedLinetype >= 0 && cam->savedLinetype < other.linetypes_->GetCount())
      cam->savedLinetype = static_cast<int16_t>(FindOrAddLinetype(other.linetypes_->GetAt(cam->savedLinetype)));
    if (other.hatchStyles_ && cam->savedHatchStyle >= 0 && cam->savedHatchStyle < other.hatchStyles_->GetCount())
      cam->savedHatchStyle =
          static_cast<int16_t>(FindOrAddHatchStyle(other.hatchStyles_->GetAt(cam->savedHatchStyle)));
  }
}

int CQvxCurves::Merge(const CQvxCurves& other, bool selectedOnly, const CQvxCurrentProperties* current,
                      bool layerTest) {
  if (&other == this) return 0;
  int copied = 0;
  // Entities from a borrowing list come without tables to translate their indices, so linetype and
  // hatch style are reset to -1 and the layer to 0. Block references are left out.
  if (other.borrowing_) {
    for (const CQvxCurve* e : other.entities_) {
      if (e->GetKind() == kKindBlockRef || e->IsErased() || (selectedOnly && !e->IsSelected())) continue;
      CQvxCurve* c = GetAt(AddCopy(*e, nullptr, -999));
      c->SetLinetype(-1);
      c->SetHatchStyleIndex(-1);
      c->SetLayer(0);
      ++copied;
    }
    return copied;
  }
  // A borrowing list does not delete its entities, so copies made here would have no owner.
  if (borrowing_) return 0;
  int skipped = 0;
  for (const CQvxCurve* src : other.entities_) {
    // Erased entities wait in the other's undo history; copying them would bring them back.
    if (src->IsErased() || (selectedOnly && !src->IsSelected())) continue;
    // With current properties every copy goes to the current layer, so that layer decides. Without
    // them each source entity's own layer does.
    if (layerTest) {
      const Layer* layer =
          current ? (layers_ ? layers_->Peek(layers_->GetCurrentIndex()) : nullptr) : other.GetLayerRecord(src->GetLayer());
      if (layer && !layer->add) {
        ++skipped;
        continue;
      }
    }
    auto* e = new CQvxCurve(idCounter_ + 1);
    e->CopyFrom(*src);
    if (CBlockRefData* ref = e->GetBlockRefData()) {
      if (other.blocks_ && blocks_ && other.blocks_ != blocks_) {
        if (const CBlockDefinition* def = other.blocks_->Find(ref->blockName)) InsertBlockDefinition(*def, other, 0, 0);
      }
      ref->BindTo(this);
    }
    if (current) {
      e->SetLinetype(current->linetype);
      e->SetHatchStyleIndex(current->hatchStyle);
      if (layers_) e->SetLayer(static_cast<int16_t>(layers_->GetCurrentIndex()));
    } else if (other.layers_ != layers_) {
      RemapIndices(*e, other);
    }
    ++idCounter_;
    entities_.push_back(e);
    ++editStamp_;
    ++copied;
  }
  if (skipped > 0) {
    // The two numbers are the skipped entities and those considered: 3 skipped and 7 copied gives
    // 3 and 10.
    platform::ShowInfo(platform::text::StrFormat(platform::LoadText(platform::text_id::kNotCopied).c_str(), skipped,
                                                 skipped + copied));
  }
  return copied;
}

// Tries a binary search, which is enough while ids ascend. A miss is followed by a full scan,
// because InsertFront, SwapEntities or a read can leave ids out of order. An unknown id therefore
// costs the whole list and gives -1.
int CQvxCurves::FindIndexById(int32_t id) const {
  int lo = 0, hi = GetCount() - 1;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    const int32_t at = entities_[mid]->GetId();
    if (at == id) return mid;
    if (id < at) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  for (int i = 0; i < GetCount(); ++i)
    if (entities_[i]->GetId() == id) return i;
  return -1;
}

// An unknown id reaches GetAt as -1, and callers here test the result for null.
CQvxCurve* CQvxCurves::FindById(int32_t id) const { return GetAt(FindIndexById(id)); }

CQvxCurve* CQvxCurves::GetFirstSelected() const {
  for (CQvxCurve* e : entities_)
    if (e->IsSelected()) return e;
  return nullptr;
}

// Takes the id of the last entity, which is the highest only while ids ascend. For ids 3, 9, 5 it
// gives 5, which is why Read raises the counter afterwards.
void CQvxCurves::SyncIdCounter() { idCounter_ = entities_.empty() ? 0 : entities_.back()->GetId(); }

void CQvxCurves::RemoveAt(int index) {
  WaitWhileBusy();
  // Makes RemoveById with an unknown id and RemoveLast on an empty list do nothing, as both pass
  // -1.
  if (index < 0 || index >= GetCount()) return;
  if (!borrowing_) delete entities_[index];
  entities_.erase(entities_.begin() + index);
  ++editStamp_;
}

void CQvxCurves::SwapEntities(int i, int j) {
  if (i < 0 || j < 0 || i >= GetCount() || j >= GetCount()) return;
  std::swap(entities_[static_cast<size_t>(i)], entities_[static_cast<size_t>(j)]);
  ++editStamp_;
}

void CQvxCurves::RemoveById(int32_t id) { RemoveAt(FindIndexById(id)); }

void CQvxCurves::RemoveLast() { RemoveAt(GetCount() - 1); }

int CQvxCurves::DeleteSelected(bool includePrintAreas) {
  int deleted = 0;
  // Runs backwards because RemoveAt shifts the later entities down; those have already been
  // visited.
  for (int i = GetCount() - 1; i >= 0; --i) {
    const CQvxCurve* e = entities_[i];
    if (e->IsSelected() && (includePrintAreas || e->GetKind() != kKindPrintArea)) {
      RemoveAt(i);
      ++deleted;
    }
  }
  return deleted;
}

void CQvxCurves::RemoveAll() {
  WaitWhileBusy();
  if (!borrowing_) {
    // The entities are deleted while the arena still holds its blocks, as some of them were
    // created there.
    for (CQvxCurve* e : entities_) delete e;
    arena_.Release();
  }
  entities_.clear();
  ++editStamp_;
  // A child must leave the tables alone, since others use them. A root gets layer "0" back at
  // once, because invalid layer indices fall back to 0.
  if (!child_) {
    layers_->RemoveAll();
    layers_->Add(Layer("0"));
    layers_->SetCurrent(0);
    linetypes_->Clear();
    hatchStyles_->Clear();
    textStyles_->Clear();
    dimStyles_->DeleteAll();
    blocks_->RemoveAll();
  }
  if (copies_) copies_->RemoveAll();
  idCounter_ = 0;
  extents_.SetNull();
  printExtents_.SetNull();
}

// Marks the entity instead of deleting it, so the erase can be undone. A positive mark means
// erased, a negative one means the erase was undone, and 0 means no mark.
int CQvxCurves::EraseAt(int index, int16_t group, std::vector<int32_t>& reErased) {
  CQvxCurve* e = GetAt(index);
  if (!e) return 0;
  if (e->GetErasedMark() != 0) {
    // The entity keeps its earlier group number, so its id is recorded for ToggleEraseGroup.
    // Erasing an entity marked -3 in group 5 gives 3 and adds its id to reErased.
    reErased.push_back(e->GetId());
    e->SetErasedMark(static_cast<int16_t>(std::abs(e->GetErasedMark())));
  } else {
    e->SetErasedMark(group);
    CQvxCurve::SelectEntity(*e, false, 1);
  }
  e->SetOnScreen(false);
  return 1;
}

int CQvxCurves::EraseSelected(int16_t group, std::vector<int32_t>& reErased, bool includePrintAreas) {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i) {
    const CQvxCurve* e = entities_[i];
    if (e->IsSelected() && (includePrintAreas || e->GetKind() != kKindPrintArea)) count += EraseAt(i, group, reErased);
  }
  return count;
}

// Undoes an erase when given the group and repeats it when given the negated group. With 5, marks
// of 5 become -5; with -5 they turn back to 5.
int CQvxCurves::ToggleEraseGroup(int16_t group, const std::vector<int32_t>& reErased) {
  int touched = 0;
  for (CQvxCurve* e : entities_) {
    if (e->GetErasedMark() == group) {
      e->SetErasedMark(static_cast<int16_t>(-group));
      e->SetOnScreen(false);
      ++touched;
    }
  }
  for (int32_t id : reErased) {
    if (CQvxCurve* e = FindById(id)) {
      // These entities carry another group's number, so the sign of group alone decides: a mark of
      // 3 becomes -3 for group 5 and 3 again for group -5.
      const int16_t m = static_cast<int16_t>(std::abs(e->GetErasedMark()));
      e->SetErasedMark(group < 0 ? m : static_cast<int16_t>(-m));
      e->SetOnScreen(false);
    }
    ++touched;
  }
  return touched;
}

// Makes erasing final: positive marks are deleted, and negative ones return to 0 so their old
// group numbers cannot match later. Undo steps that name these groups no longer apply.
int CQvxCurves::PurgeErased() {
  int deleted = 0;
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (entities_[i]->GetErasedMark() > 0) {
      RemoveAt(i);
      ++deleted;
    } else if (entities_[i]->GetErasedMark() < 0) {
      entities_[i]->SetErasedMark(0);
    }
  }
  return deleted;
}

// Uses the same test as Write without selectedOnly, so it equals the number of records written.
int CQvxCurves::CountLive() const {
  return static_cast<int>(
      std::count_if(entities_.begin(), entities_.end(), [](const CQvxCurve* e) { return !e->IsErased() && e->GetKind() > 0; }));
}

// Print areas are left out here, though CountSelectedOfKind can count them.
int CQvxCurves::CountSelected() const {
  return static_cast<int>(std::count_if(entities_.begin(), entities_.end(), [](const CQvxCurve* e) {
    return e->IsSelected() && e->GetKind() > 0 && e->GetKind() != kKindPrintArea;
  }));
}

int CQvxCurves::CountOfKind(int kind) const {
  return static_cast<int>(std::count_if(entities_.begin(), entities_.end(),
                                        [kind](const CQvxCurve* e) { return !e->IsErased() && e->GetKind() == kind; }));
}

int CQvxCurves::CountSelectedOfKind(int kind) const {
  return static_cast<int>(std::count_if(entities_.begin(), entities_.end(),
                                        [kind](const CQvxCurve* e) { return e->IsSelected() && e->GetKind() == kind; }));
}

int CQvxCurves::CountPassing(uint32_t mask) const {
  return static_cast<int>(std::count_if(entities_.begin(), entities_.end(),
                                        [mask](const CQvxCurve* e) { return !e->IsErased() && e->PassesKindFilter(mask); }));
}

int CQvxCurves::CountSelectedPassing(uint32_t mask) const {
  return static_cast<int>(std::count_if(entities_.begin(), entities_.end(),
                                        [mask](const CQvxCurve* e) { return e->IsSelected() && e->PassesKindFilter(mask); }));
}

// Sums over every entity that has cam data, whether or not the entity itself is selected.
int CQvxCurves::CountSelectedBridges() const {
  int count = 0;
  for (const CQvxCurve* e : entities_)
    if (e->GetCamData()) count += e->GetCamData()->bridges.CountSelected();
  return count;
}

void CQvxCurves::DeselectOtherKinds(int kind) {
  for (CQvxCurve* e : entities_)
    if (e->IsSelected() && e->GetKind() != kind) CQvxCurve::SelectEntity(*e, false, 1);
}

void CQvxCurves::DeselectFiltered(uint32_t mask) {
  for (CQvxCurve* e : entities_)
    if (e->IsSelected() && !e->PassesKindFilter(mask)) CQvxCurve::SelectEntity(*e, false, 1);
}

// Returns true if the selection changed. An entity without a layer record is deselected too, so a
// collection with no layer table loses its whole selection.
bool CQvxCurves::DeselectHidden() {
  bool any = false;
  for (CQvxCurve* e : entities_) {
    if (!e->IsSelected()) continue;
    const Layer* layer = GetLayerRecord(e->GetLayer());
    if (!layer || !layer->IsSelectable() || !e->PassesKindFilter(static_cast<uint32_t>(kindFilter))) {
      CQvxCurve::SelectEntity(*e, false, 1);
      any = true;
    }
  }
  return any;
}

void CQvxCurves::SetChangedAll(bool changed) {
  for (CQvxCurve* e : entities_) e->SetChanged(changed);
}

// The outer call zeroes the counters and the calls for block contents pass false, so they add to
// the totals instead of wiping them. Entities on an unnamed or nonexistent layer are moved to
// layer 0.
void CQvxCurves::CountLayerUse(bool reset) {
  if (!layers_) return;
  if (reset)
    for (int i = 0; i < layers_->GetSize(); ++i) layers_->GetAt(i)->entityCount = 0;
  for (CQvxCurve* e : entities_) {
    if (e->IsErased()) continue;
    const int index = e->GetLayer();
    if (index >= 0 && index < layers_->GetSize() && !layers_->GetAt(index)->name.empty()) {
      ++layers_->GetAt(index)->entityCount;
    } else {
      e->SetLayer(0);
    }
  }
  if (reset && blocks_) {
    for (int i = 0; i < blocks_->GetCount(); ++i) blocks_->SafeGetAt(i)->entities->CountLayerUse(false);
  }
}

// Drops cached data and empties block expansions without rebuilding either here. Returns the size
// of the list, erased entities included.
int CQvxCurves::RegenerateAll() {
  for (CQvxCurve* e : entities_) {
    e->InvalidateCaches();
    if (CBlockRefData* ref = e->GetBlockRefData(); ref && ref->expansion) ref->expansion->RemoveAll();
  }
  return GetCount();
}

// Uses the stored boxes while extents_ is not null; RecomputeExtents(false) refreshes them after
// edits. Print areas are joined into a copy, so the stored box stays free of them.
CRectD CQvxCurves::GetExtents(bool includePrintAreas) {
  if (extents_.IsNull()) RecomputeExtents(false);
  if (!includePrintAreas || printExtents_.IsNull()) return extents_;
  if (extents_.IsNull()) return printExtents_;
  CRectD r = extents_;
  Join(r, printExtents_);
  return r;
}

// With selectedOnly the result replaces the same stored boxes that GetExtents returns, and the
// background rectangle is left out.
void CQvxCurves::RecomputeExtents(bool selectedOnly) {
  extents_.SetNull();
  printExtents_.SetNull();
  for (const CQvxCurve* e : entities_)
    if (!selectedOnly || e->IsSelected()) JoinEntityExtents(*e, extents_, printExtents_);
  if (!selectedOnly && !backgroundRect.IsNull()) Join(extents_, backgroundRect);
}

std::string CQvxCurves::GetLayerName(int index) const {
  const Layer* layer = GetLayerRecord(index);
  return layer ? layer->name : std::string();
}

const Layer* CQvxCurves::GetLayerRecord(int index) const { return layers_ ? layers_->Peek(index) : nullptr; }

// Matches by name alone: an existing entry wins even if its other properties differ. Returns -1
// without a linetype or a table.
int CQvxCurves::FindOrAddLinetype(const Linetype* linetype) {
  if (!linetype || !linetypes_) return -1;
  const int found = linetypes_->FindByName(linetype->name);
  return found >= 0 ? found : linetypes_->Add(*linetype);
}

int CQvxCurves::FindOrAddHatchStyle(const HatchStyle* style) {
  if (!style || !hatchStyles_) return -1;
  const int found = hatchStyles_->FindByName(style->name);
  return found >= 0 ? found : hatchStyles_->Add(*style);
}

// Falls back to layer 0 where the linetype and hatch lookups give -1, because a layer index must
// name a real entry.
int CQvxCurves::FindOrAddLayer(const Layer* layer, const LinetypeTable* sourceLinetypes) {
  if (!layer || !layers_) return 0;
  const int found = layers_->FindByName(layer->name);
  if (found >= 0) return found;
  Layer copy(*layer);
  // The copied layer still holds an index into the source's linetype table. It is translated
  // before the layer is added, or becomes -1 when no source table is given.
  if (copy.linetype >= 0)
    copy.linetype = static_cast<int16_t>(
        sourceLinetypes ? FindOrAddLinetype(sourceLinetypes->GetAt(copy.linetype)) : -1);
  const int added = layers_->Add(copy);
  return added >= 0 ? added : 0;
}

void CQvxCurves::SetUnits(std::string_view name, std::string_view abbreviation, double factor) {
  unitName = std::string(name);
  unitAbbreviation = std::string(abbreviation);
  unitFactor = factor;
  if (dimStyles_) dimStyles_->SetUnitFactor(factor);
}

bool CQvxCurves::IsInch() const { return std::fabs(unitFactor - 25.4) < 1e-7; }

// A negative scale selects the collection's own unitScale. With a factor of 25.4 and a scale of 2,
// a value of 4 gives 50.8, and ScaleToUnits turns 50.8 back into 4.
double CQvxCurves::ScaleFromUnits(double value, double scale) const {
  return value * unitFactor / (scale < 0 ? unitScale : scale);
}

double CQvxCurves::ScaleToUnits(double value, double scale) const {
  return (scale < 0 ? unitScale : scale) * value / unitFactor;
}

// Read takes the fields in exactly this order, so both must change together. The 8 bytes and the
// zero after them form the 9-byte tag read there.
void CQvxCurves::WriteHeader(platform::ByteWriter& out, bool allBlocks, bool snapshot) const {
  out.WriteBytes("zqkV0.03", 8);
  out.WriteU8(0);
  out.WriteF64(firstUnitValue);
  out.WriteString(unitName);
  out.WriteString(unitAbbreviation);
  out.WriteF64(unitFactor);
  out.WriteF64(unitScale);
  // A child leaves the tables out and Read skips them by the same test, so a section must be read
  // by a collection with the same child_ state.
  if (!child_) {
    linetypes_->Write(out);
    hatchStyles_->Write(out);
    textStyles_->Write(out);
    dimStyles_->Write(out);
    layers_->Write(out);
    blocks_->Write(out, allBlocks, snapshot);
  }
}

bool CQvxCurves::Write(CRuvMemFile& out, bool selectedOnly, bool showProgress) {
  return Write(out, selectedOnly, out.IsSnapshot(), showProgress);
}

namespace {

// Writing a large drawing walks entities, their curves, the curves' geometry
// and the vertices, each a separate heap block. Asking for each level a few
// entities ahead lets the memory fetches overlap instead of the walk waiting
// on every one in turn.
constexpr size_t kCountAhead = 64, kEntityAhead = 24, kLevelAhead[3] = {16, 8, 4};

// Each entity is requested in stages: entity 24 itself at i = 0, its level 0 at i = 8, level 1 at
// i = 16 and level 2 at i = 20.
void FetchAhead(const std::vector<CQvxCurve*>& entities, size_t i) {
  const size_t n = entities.size();
  if (i + kEntityAhead < n) __builtin_prefetch(entities[i + kEntityAhead]);
  for (int level = 0; level < 3; ++level)
    if (i + kLevelAhead[level] < n) entities[i + kLevelAhead[level]]->FetchAhead(level);
}

}  // namespace

bool CQvxCurves::Write(platform::ByteWriter& out, bool selectedOnly, bool snapshot, bool showProgress) {
  WriteHeader(out, snapshot, snapshot);
  // Shared by both passes, because the count goes out before the records and must match them
  // exactly.
  auto written = [selectedOnly](const CQvxCurve* e) {
    return !e->IsErased() && e->GetKind() > 0 && (!selectedOnly || e->IsSelected());
  };
  int total = 0;
  for (size_t i = 0; i < entities_.size(); ++i) {
    // The count alone waits on little else, so it asks further ahead.
    if (i + kCountAhead < entities_.size()) __builtin_prefetch(entities_[i + kCountAhead]);
    total += written(entities_[i]) ? 1 : 0;
  }
  out.WriteI32(total);
  std::unique_ptr<platform::Progress> progress;
  if (showProgress && total > kWriteProgressThreshold) {
    progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kFileWriting), false);
    progress->SetRange(0, total);
  }
  // Gives about 50 updates, and the added 1 keeps the divisor above zero: 10000 entities give a
  // step of 201.
  const int step = total / 50 + 1;
  // While this is set, RemoveAt and RemoveAll on another thread wait, so the loop's pointers stay
  // valid.
  busy_ = 1;
  bool result = true;
  int done = 0;
  for (size_t i = 0; result && i < entities_.size(); ++i) {
    FetchAhead(entities_, i);
    const CQvxCurve* e = entities_[i];
    if (!written(e)) continue;
    // A record that would not read back spoils everything after it.
    result = e->Write(out, snapshot);
    if (progress && ++done % step == 0) progress->SetPosition(done);
  }
  busy_ = 0;
  return result;
}

// Writes the entities added after a given id, which needs ascending ids. For ids 3, 5, 8 and mark
// 5 it writes one record. Unlike Write it does not filter, so erased entities are included.
// Returns false when nothing follows the mark, though the header and a zero count are still
// written.
bool CQvxCurves::WriteFromId(platform::ByteWriter& out, int32_t id, bool snapshot) {
  WriteHeader(out, true, snapshot);
  // The first entity after the mark, whether or not id + 1 itself survives.
  const auto first = std::upper_bound(entities_.begin(), entities_.end(), id,
                                      [](int32_t mark, const CQvxCurve* e) { return mark < e->GetId(); });
  const int from = static_cast<int>(first - entities_.begin());
  out.WriteI32(GetCount() - from);
  busy_ = 1;
  for (int i = from; i < GetCount(); ++i) entities_[i]->Write(out, snapshot);
  busy_ = 0;
  return from < GetCount();
}

// The tag and version are checked before anything is cleared, so an unknown or newer format leaves
// the collection untouched. A later failure returns false and keeps what was read up to then.
bool CQvxCurves::Read(platform::ByteReader& in, const ReadOptions& options) {
  const DepthGuard depth;
  if (sectionDepth > kMaxSectionNesting) {
    in.Fail();
    return false;
  }
  char tag[9] = {};
  if (!in.ReadBytes(tag, 9)) return false;
  if (std::string_view(tag, 3) != "zqk") {
    platform::ShowError(platform::LoadText(platform::text_id::kUnknownFormat));
    return false;
  }
  // Cuts the version at its zero byte, leaving text such as "V0.03". The comparison is textual,
  // which orders versions correctly while their digits have the same width.
  std::string version(tag + 3, 6);
  if (const auto zero = version.find('\0'); zero != std::string::npos) version.resize(zero);
  if (version.compare(kSectionVersion) > 0) {
    platform::ShowError(platform::FormatText(platform::text_id::kNewerVersion, options.sourcePath));
    return false;
  }
  if (options.clearFirst) RemoveAll();
  // The units go into locals first, so a short or invalid header does not overwrite the members.
  std::string name, abbreviation;
  double first = 0, factor = 0, scale = 0;
  if (!in.ReadF64(first) || !in.ReadString(name) || !in.ReadString(abbreviation) || !in.ReadF64(factor) ||
      !in.ReadF64(scale))
    return false;
  // A unit factor divides every conversion.
  if (!std::isfinite(first) || !std::isfinite(factor) || !std::isfinite(scale) || factor <= 0.0 || scale == 0.0) {
    in.Fail();
    return false;
  }
  firstUnitValue = first;
  unitName = std::move(name);
  unitAbbreviation = std::move(abbreviation);
  unitFactor = factor;
  unitScale = scale;
  if (!child_) {
    // A drawing whose table lacks "Standard" gets one sized for its units.
    dimStyles_->SetUnitFactor(factor);
    if (!linetypes_->Read(in, options.sourcePath) || !hatchStyles_->Read(in, options.sourcePath) ||
        !textStyles_->Read(in, options.sourcePath) || !dimStyles_->Read(in, options.sourcePath) ||
        !layers_->Read(in, options.sourcePath))
      return false;
    // Entities with an invalid layer fall back to index 0, so that entry has to exist.
    if (layers_->GetSize() == 0) layers_->Add(Layer("0"));
    if (!blocks_->Read(in, *this, options.snapshot, options.sourcePath)) return false;
  }
  if (options.tablesOnly) return true;
  int32_t count = 0;
  if (!in.ReadI32(count)) return false;
  // Checked before the reserve below, so a count too large for the input fails here instead of
  // requesting the memory.
  if (count < 0 || !in.CheckCount(count, kMinRecordSize)) {
    in.Fail();
    return false;
  }
  // Holds the version of the data while its entities are read, and is set back to the current one
  // after the loop. The loop leaves by break, so this also happens on failure or cancelling.
  version_ = version;
  EntityReadContext ctx;
  ctx.SetVersion(version_);
  ctx.snapshot = options.snapshot;
  ctx.resolveReferences = options.resolveReferences;
  ctx.sourcePath = options.sourcePath;
  // Taken after the tables are read, so the sizes include the entries just loaded.
  ctx.tables = EntityReadContext::SizesOf(this);
  entities_.reserve(entities_.size() + static_cast<size_t>(count));
  // Into an empty collection the extents are those of the entities read.
  const bool gatherExtents = entities_.empty();
  if (gatherExtents) {
    extents_.SetNull();
    printExtents_.SetNull();
  }
  bool ok = true;
  int32_t highestId = 0;
  std::unique_ptr<platform::Progress> progress;
  if (options.showProgress && count > kReadProgressThreshold) {
    progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kLoadingInProgress), true);
    progress->SetRange(0, static_cast<int>(std::min<size_t>(in.Size(), INT32_MAX)));
  }
  // For 2000 records the step is 41, so progress moves and cancelling is checked at records 0, 41,
  // 82 and so on.
  const int32_t step = count / 50 + 1;
  // Counted down rather than divided out per record: every step-th, from the first.
  int32_t untilStep = 1;
  for (int32_t i = 0; i < count; ++i) {
    if (progress && --untilStep == 0) {
      untilStep = step;
      if (progress->Cancelled()) {
        ok = false;
        break;
      }
      progress->SetPosition(static_cast<int>(std::min<size_t>(in.Position(), INT32_MAX)));
    }
    // Created with id 0, since the record supplies the real one. The size passed is the number of
    // records still to come.
    CQvxCurve* e = arena_.New(0, static_cast<size_t>(count - i));
    const bool read = e->Read(in, this, ctx);
    // A failed stream ends the loop, as the position of the next record is lost. An unusable
    // record in a healthy stream is dropped below and reading goes on.
    if (in.Failed()) {
      arena_.DeleteLast(e);
      ok = false;
      break;
    }
    // An external reference whose file is missing stays, to be saved as read.
    if (!read || e->GetKind() <= 0) {
      arena_.DeleteLast(e);
      continue;
    }
    highestId = std::max(highestId, e->GetId());
    entities_.emplace_back(e);
    ++editStamp_;
    // While the entity is still in the cache.
    if (gatherExtents) JoinEntityExtents(*e, extents_, printExtents_);
    if (options.usedColours) NoteUsedColours(*e, *options.usedColours);
  }
  version_ = std::string(kSectionVersion);
  // When entities were added to existing ones, the boxes gathered so far would miss the older
  // entities, so everything is recomputed.
  if (gatherExtents) {
    if (!backgroundRect.IsNull()) Join(extents_, backgroundRect);
  } else {
    RecomputeExtents(false);
  }
  SyncIdCounter();
  // Stored ids out of order must not hand out an id twice.
  idCounter_ = std::max(idCounter_, highestId);
  return ok;
}

void CQvxCurves::NoteRegionFill(const CQvxCurve& region, UsedColours& used) {
  if (const CRegionData* r = region.GetRegionData()) used.fills.push_back(r->fillColour);
}

// Builds the index on first use and again once the edit stamp has moved on, which is why changes
// to the list must raise editStamp_. The same object is refilled, so a reference held from before
// sees the new contents.
drawing::EntityBoxIndex& CQvxCurves::GetBoxIndex() {
  if (!boxIndex_) boxIndex_ = std::make_unique<drawing::EntityBoxIndex>();
  if (!boxIndex_->IsCurrent(*this, editStamp_)) boxIndex_->Build(*this, editStamp_);
  return *boxIndex_;
}
