/*
 * Keeps block definitions in one vector sorted by name without case, stores and restores them, and
 * copies them between drawings. Lookups bisect the vector, so a new name goes in at the index its
 * failed search gave, while reading appends unsorted and restores the order at the end. A copy is
 * filled first, then its layer, linetype and hatch style indices are translated to the receiving
 * tables, and its nested references lead on to further definitions. Walks down nested references
 * carry the path above them to detect loops and a record of results to avoid repeated work.
 */
#include "drawing/block_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "drawing/memory_file.h"
#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"
#include "platform/text.h"

using namespace drawing;

namespace {

// Levels count from 0 at the outermost definition, so a chain of 51 can be copied; a reference
// found at level 50 stops the copying.
constexpr int kMaxNesting = 50;
// Version text, name, layer, two empty sections, the rest: far above this.
constexpr size_t kMinDefinitionSize = 60;

int CompareNames(std::string_view a, std::string_view b) { return platform::text::CompareNoCase(a, b); }

}  // namespace

CBlockDefinition::CBlockDefinition(const CQvxCurves& owner)
    : entities(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}, owner)),
      attributeDefinitions(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}, owner)) {}

// Defined here because the header only declares CQvxCurves, and the unique_ptr members need the
// complete type to delete it.
CBlockDefinition::~CBlockDefinition() = default;

// Replaces the content but keeps both list objects, so pointers to them stay valid. Erased
// attribute definitions are left out; entities are copied without that test.
void CBlockDefinition::CopyFrom(const CBlockDefinition& other) {
  // Without this, RemoveAll would empty the source before it is read.
  if (&other == this) return;
  entities->RemoveAll();
  for (int i = 0; i < other.entities->GetCount(); ++i) {
    CQvxCurve* e = entities->GetAt(entities->AddNew());
    e->CopyFrom(*other.entities->GetAt(i));
    if (CBlockRefData* ref = e->GetBlockRefData()) ref->BindTo(entities.get());
  }
  attributeDefinitions->RemoveAll();
  const LayerTable* layers = attributeDefinitions->GetLayers();
  const int current = layers ? layers->GetCurrentIndex() : 0;
  for (int i = 0; i < other.attributeDefinitions->GetCount(); ++i) {
    const CQvxCurve* a = other.attributeDefinitions->GetAt(i);
    if (!a->IsErased()) attributeDefinitions->AddCopy(*a, nullptr, current);
  }
  name = other.name;
  layer = other.layer;
  basePoint = other.basePoint;
  text1 = other.text1;
  text2 = other.text2;
  text3 = other.text3;
  text4 = other.text4;
  text5 = other.text5;
  unitFactor = other.unitFactor;
  unitScale = other.unitScale;
  explodable = other.explodable;
  flag2 = other.flag2;
  flag3 = other.flag3;
  number = other.number;
  undoMark = other.undoMark;
}

// The field order is the format and Read repeats it: text3 to text5 follow explodable, and the
// undo mark sits between layer and entities only in a snapshot, so both sides must agree on that
// flag.
void CBlockDefinition::Write(platform::ByteWriter& out, bool snapshot) const {
  out.WriteString(kRecordVersion100);
  out.WriteString(name);
  out.WriteI16(layer);
  if (snapshot) out.WriteI16(undoMark);
  entities->Write(out, false, snapshot);
  out.WriteF64(basePoint.x);
  out.WriteF64(basePoint.y);
  attributeDefinitions->Write(out, false, snapshot);
  out.WriteString(text1);
  out.WriteString(text2);
  out.WriteF64(unitFactor);
  out.WriteF64(unitScale);
  out.WriteU8(explodable);
  out.WriteString(text3);
  out.WriteString(text4);
  out.WriteString(text5);
  out.WriteI32(number);
  out.WriteU8(flag2);
  out.WriteU8(flag3);
}

// On failure the fields read so far keep their new values, so the caller has to drop the object,
// as CBlockTable::Read does.
bool CBlockDefinition::Read(platform::ByteReader& in, bool snapshot, std::string_view sourcePath) {
  std::string version;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return false;
  if (!in.ReadString(name) || !in.ReadI16(layer)) return false;
  if (snapshot && !in.ReadI16(undoMark)) return false;
  CQvxCurves::ReadOptions options;
  options.snapshot = snapshot;
  options.sourcePath = std::string(sourcePath);
  entities->updateSwitch = 0;
  const bool entitiesRead = entities->Read(in, options);
  // Restored before the result is tested, so a failed read does not leave the switch at 0.
  entities->updateSwitch = 1;
  if (!entitiesRead) return false;
  if (!in.ReadF64(basePoint.x) || !in.ReadF64(basePoint.y) || !std::isfinite(basePoint.x) ||
      !std::isfinite(basePoint.y))
    return false;
  if (!attributeDefinitions->Read(in, options)) return false;
  return in.ReadString(text1) && in.ReadString(text2) && in.ReadF64(unitFactor) && in.ReadF64(unitScale) &&
         in.ReadU8(explodable) && in.ReadString(text3) && in.ReadString(text4) && in.ReadString(text5) &&
         in.ReadI32(number) && in.ReadU8(flag2) && in.ReadU8(flag3);
}

CBlockDefinition* CBlockTable::SafeGetAt(int index) const {
  return (index >= 0 && index < GetCount()) ? blocks_[static_cast<size_t>(index)].get() : nullptr;
}

// On a miss the index comes from the last name compared: its own place when the searched name
// sorts before it, one further when after. In A, C, E a search for D compares C, then E, and gives
// 2; F gives 3. An empty table skips the loop and gives 0.
int CBlockTable::FindIndex(std::string_view name, int& found) const {
  int lo = 0, hi = GetCount() - 1, mid = hi / 2, last = 0, r = -1;
  found = 0;
  while (hi >= lo) {
    r = CompareNames(name, blocks_[mid]->name);
    if (r == 0) {
      found = 1;
      return mid;
    }
    if (r < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
    last = mid;
    mid = (lo + hi) / 2;
  }
  return r <= 0 ? last : last + 1;
}

CBlockDefinition* CBlockTable::Find(std::string_view name) const {
  int found = 0;
  const int index = FindIndex(name, found);
  return found ? SafeGetAt(index) : nullptr;
}

CBlockDefinition* CBlockTable::Add(const CQvxCurves& collection, std::string_view name) {
  int found = 0;
  const int index = FindIndex(name, found);
  if (found) return nullptr;
  auto def = std::make_unique<CBlockDefinition>(collection);
  def->name = std::string(name);
  CBlockDefinition* added = def.get();
  // The index of the failed search is where the name keeps the order, so no sort is needed.
  blocks_.insert(blocks_.begin() + index, std::move(def));
  return added;
}

CBlockDefinition* CBlockTable::AppendNew(const CQvxCurves& collection) {
  blocks_.push_back(std::make_unique<CBlockDefinition>(collection));
  return blocks_.back().get();
}

void CBlockTable::Remove(std::string_view name) {
  int found = 0;
  const int index = FindIndex(name, found);
  if (found) blocks_.erase(blocks_.begin() + index);
}

// Marks equal to step change sign, then the named definitions get the sign opposite to step. Step
// 5 turns a hidden 5 into -5, which shows again; step -5 turns -5 into 5, which hides. The result
// counts each name passed, even one that is not found.
int CBlockTable::ToggleUndoMarks(int step, const std::vector<std::string>& names) {
  int matched = 0;
  for (auto& def : blocks_) {
    if (def->undoMark == step) {
      def->undoMark = static_cast<int16_t>(-step);
      ++matched;
    }
  }
  for (const std::string& n : names) {
    if (CBlockDefinition* def = Find(n)) {
      const int16_t m = static_cast<int16_t>(std::abs(def->undoMark));
      def->undoMark = step < 0 ? m : static_cast<int16_t>(-m);
    }
  }
  return matched + static_cast<int>(names.size());
}

void CBlockTable::Write(platform::ByteWriter& out, bool all, bool snapshot) const {
  out.WriteString(kRecordVersion100);
  const auto written = [all](const std::unique_ptr<CBlockDefinition>& d) { return all || !d->IsUndoHidden(); };
  out.WriteI32(static_cast<int32_t>(std::count_if(blocks_.begin(), blocks_.end(), written)));
  for (const auto& def : blocks_)
    if (written(def)) def->Write(out, snapshot);
}

bool CBlockTable::Read(platform::ByteReader& in, const CQvxCurves& collection, bool snapshot,
                       std::string_view sourcePath) {
  std::string version;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return false;
  blocks_.clear();
  int32_t count = 0;
  if (!in.ReadI32(count)) return false;
  if (count < 0 || !in.CheckCount(count, kMinDefinitionSize)) {
    in.Fail();
    return false;
  }
  // A refused definition ends the loop but not the method: the earlier ones still have to be
  // sorted below for lookups to work.
  bool ok = true;
  for (int32_t i = 0; i < count; ++i) {
    if (!AppendNew(collection)->Read(in, snapshot, sourcePath)) {
      blocks_.pop_back();
      ok = false;
      break;
    }
  }
  // Lookups bisect: restore the order and drop repeated names (the first stays).
  std::stable_sort(blocks_.begin(), blocks_.end(),
                   [](const auto& a, const auto& b) { return CompareNames(a->name, b->name) < 0; });
  blocks_.erase(std::unique(blocks_.begin(), blocks_.end(),
                            [](const auto& a, const auto& b) { return CompareNames(a->name, b->name) == 0; }),
                blocks_.end());
  return ok;
}

// The size of path is the level of def, 0 for the starting one. If A refers to B and C, and C to
// D, then B and D give 0, C gives 1 and A gives 2.
int CBlockTable::Depth(const CBlockDefinition& def, std::vector<const CBlockDefinition*>& path,
                       std::unordered_map<const CBlockDefinition*, int>& known, int maxDepth) const {
  // Shared definitions are walked once: a few references per level would
  // otherwise take exponential time.
  if (const auto it = known.find(&def); it != known.end()) return it->second;
  if (std::find(path.begin(), path.end(), &def) != path.end()) return -1;
  if (static_cast<int>(path.size()) > maxDepth) return -1;
  path.push_back(&def);
  int deepest = 0;
  for (int i = 0; i < def.entities->GetCount(); ++i) {
    const CQvxCurve* e = def.entities->GetAt(i);
    if (e->GetKind() != kKindBlockRef) continue;
    const CBlockDefinition* nested = Find(e->GetBlockName());
    if (!nested) continue;
    const int d = Depth(*nested, path, known, maxDepth);
    if (d < 0) {
      deepest = -1;
      break;
    }
    deepest = std::max(deepest, d + 1);
  }
  path.pop_back();
  // The stored depth is relative to def, so it holds at whatever level def is met again. That
  // shortcut skips the level test, which is why NestingDepth checks the total once more.
  known[&def] = deepest;
  return deepest;
}

int CBlockTable::NestingDepth(std::string_view name, int maxDepth) const {
  const CBlockDefinition* def = Find(name);
  if (!def) return 0;
  std::vector<const CBlockDefinition*> path;
  std::unordered_map<const CBlockDefinition*, int> known;
  const int depth = Depth(*def, path, known, maxDepth);
  return depth > maxDepth ? -1 : depth;
}

namespace {

struct InsertState {
  std::vector<std::string> path;  // names being inserted, outermost first
  // Definitions copied in this insertion: the deepest level each one was
  // inserted from with success and the shallowest it failed from. The result
  // only worsens with depth, so a definition reached again within those
  // bounds is not copied again (shared definitions would otherwise take
  // exponential time).
  struct Known {
    int deepestSuccess = -1;
    int shallowestFailure = std::numeric_limits<int>::max();
  };
  std::map<std::string, Known, platform::text::LessNoCase> known;
};

// Mode decides about a name the table already has: 0 keeps it, 1 replaces it only at depth 0,
// other values replace it at each depth. A kept definition counts as success and its nested
// references are not followed.
int InsertDefinition(CQvxCurves& target, const CBlockDefinition& source, const CQvxCurves& sourceCollection,
                     int depth, int mode, InsertState& state) {
  CBlockTable* table = target.GetBlocks();
  if (!table) return 0;
  CBlockDefinition* def = table->Add(target, source.name);
  if (!def) {
    if (mode == 0) return 1;
    if (mode == 1 && depth > 0) return 1;
    // Replacing a definition that is being inserted further up: the chain loops back on itself.
    for (const std::string& n : state.path)
      if (CompareNames(n, source.name) == 0) return 0;
    // After a success from level 3, arriving at level 2 returns 1 at once, while level 4 copies
    // again; after a failure from level 7, level 7 and deeper return 0.
    if (const auto it = state.known.find(source.name); it != state.known.end()) {
      if (depth <= it->second.deepestSuccess) return 1;
      if (depth >= it->second.shallowestFailure) return 0;
    }
    def = table->Find(source.name);
    if (!def) return 1;
  }
  if (def == &source) return 1;
  def->CopyFrom(source);
  // CopyFrom brought the scale used in the source drawing. For this one, a definition of factor 10
  // in a drawing of factor 2 gets 5.
  def->unitScale = def->unitFactor / target.unitFactor;
  state.path.push_back(source.name);
  int result = 1;
  // Stays valid through the recursion: adding nested definitions moves the unique_ptrs in the
  // table, not the definitions they own.
  CQvxCurves& list = *def->entities;
  for (int i = 0; i < list.GetCount();) {
    CQvxCurve* e = list.GetAt(i);
    // The copied index still counts in the source's layer table, so the record behind it is found
    // or added in target. Linetype and hatch style are handled alike, except that a negative index
    // stays as it is.
    e->SetLayer(static_cast<int16_t>(
        target.FindOrAddLayer(sourceCollection.GetLayerRecord(e->GetLayer()), sourceCollection.GetLinetypes())));
    if (e->GetLinetype() >= 0 && sourceCollection.GetLinetypes())
      e->SetLinetype(static_cast<int16_t>(target.FindOrAddLinetype(sourceCollection.GetLinetypes()->GetAt(e->GetLinetype()))));
    if (e->GetHatchStyleIndex() >= 0 && sourceCollection.GetHatchStyles())
      e->SetHatchStyleIndex(target.FindOrAddHatchStyle(sourceCollection.GetHatchStyles()->GetAt(e->GetHatchStyleIndex())));
    if (e->GetKind() == kKindBlockRef) {
      if (depth + 1 > kMaxNesting) {
        state.path.pop_back();
        return 0;
      }
      const CBlockDefinition* nested =
          sourceCollection.GetBlocks() ? sourceCollection.GetBlocks()->Find(e->GetBlockName()) : nullptr;
      if (!nested) {
        // The index is not advanced, because the next entity moves into this place.
        list.RemoveAt(i);
        continue;
      }
      result = InsertDefinition(target, *nested, sourceCollection, depth + 1, mode, state);
      if (CBlockRefData* ref = e->GetBlockRefData()) ref->BindTo(&target);
    }
    ++i;
  }
  state.path.pop_back();
  // Reached only when the whole list was walked; the early return at the nesting limit records
  // nothing.
  InsertState::Known& known = state.known[source.name];
  if (result) known.deepestSuccess = std::max(known.deepestSuccess, depth);
  else known.shallowestFailure = std::min(known.shallowestFailure, depth);
  return result;
}

}  // namespace

int CQvxCurves::InsertBlockDefinition(const CBlockDefinition& definition, const CQvxCurves& source, int depth,
                                      int mode) {
  InsertState state;
  return InsertDefinition(*this, definition, source, depth, mode, state);
}

// Brings the definition along when the drawings have different block tables. Mode 0 leaves a
// definition of the same name here untouched, and a name the source lacks still gives 1. The copy
// is bound to this collection even when the insertion gives 0.
int CQvxCurves::InsertBlockOfReference(const CQvxCurve& sourceRef, const CQvxCurves& source, CQvxCurve& copy) {
  CBlockRefData* ref = copy.GetBlockRefData();
  if (!ref) return 0;
  int result = 1;
  if (source.GetBlocks() && source.GetBlocks() != GetBlocks()) {
    if (const CBlockDefinition* def = source.GetBlocks()->Find(sourceRef.GetBlockName()))
      result = InsertBlockDefinition(*def, source, 0, 0);
  }
  ref->BindTo(this);
  return result;
}
