/*
 * Keeps a drawing's layers in an array with a name index beside it, and loads, saves and merges
 * such tables. Two rules hold it together: ids rise along the array, which the binary search by id
 * needs, and a deleted layer stays as a slot with an empty name, so other indices do not shift.
 * Code that renames a record directly must call RebuildNameMap, since name lookups go only through
 * the index. Merge changes the table first, asks the user, and puts the old records back if the
 * answer is not yes.
 */
#include "styles/layer_table.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"

namespace {

// Smallest stored layer record: two empty texts of the version and name, the
// fixed fields and the note; used to bound a record count read from a file.
constexpr size_t kMinLayerRecordBytes = 4 + 4 + 6 * 4 + 4 + 2 + 2 + 4 + 4;

// Upper-casing makes name lookups ignore case, so "walls" and "WALLS" are the same layer.
std::string Key(std::string_view name) { return platform::text::ToUpper(name); }
}  // namespace

Layer::Layer(std::string_view n) : name(n) {}

// Selecting a layer also turns it on; clearing the selection leaves `on` as it was. SetSnap
// follows the same rule.
void Layer::SetSelect(int v) {
  select = v;
  if (v) on = 1;
}

void Layer::SetSnap(int v) {
  snap = v;
  if (v) on = 1;
}

// The id belongs to the slot, not to the contents: taking over the other record's id could break
// the rising order.
void Layer::CopyFieldsFrom(const Layer& o) {
  const int32_t keep = id;
  *this = o;
  id = keep;
}

bool Layer::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  if (!styles::ReadAcceptedVersion(in, styles::GetCurrentRecordVersion(), sourcePath, &version)) return false;
  Layer r(*this);
  in.ReadString(r.name);
  in.ReadI32(r.on);
  in.ReadI32(r.add);
  in.ReadI32(r.lock);
  in.ReadI32(r.select);
  in.ReadI32(r.snap);
  in.ReadI32(r.print);
  in.ReadI32(r.color);
  in.ReadI16(r.linetype);
  in.ReadI16(r.lineweight);
  in.ReadI32(r.id);
  in.ReadString(r.note);
  // Only records newer than v1.00 hold this text; for older ones the field keeps its previous
  // value, and ResolveLinetypes then works from the index alone.
  if (styles::CompareVersionText(version, "v1.00") > 0) in.ReadString(r.linetypeName);
  if (in.Failed()) return false;
  *this = std::move(r);
  return true;
}

void Layer::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::GetCurrentRecordVersion());
  out.WriteString(name);
  out.WriteI32(on);
  out.WriteI32(add);
  out.WriteI32(lock);
  out.WriteI32(select);
  out.WriteI32(snap);
  out.WriteI32(print);
  out.WriteI32(color);
  out.WriteI16(linetype);
  out.WriteI16(lineweight);
  out.WriteI32(id);
  out.WriteString(note);
  out.WriteString(linetypeName);
}

// A new table starts with layer "0" at index 0, with id 1, as the current layer.
LayerTable::LayerTable() {
  Layer zero("0");
  Add(zero, false);
  current_ = 0;
}

void LayerTable::EnterName(int index) {
  const auto& l = *layers_[static_cast<size_t>(index)];
  if (!l.name.empty()) nameMap_[Key(l.name)] = index;
}

// Returns the new index, or -1 when the name is taken. With keepId the caller must supply an id
// above the last one, because nothing here checks the order.
int LayerTable::Add(const Layer& layer, bool keepId) {
  if (!layer.name.empty() && nameMap_.count(Key(layer.name))) return -1;
  auto record = std::make_unique<Layer>(layer);
  if (!keepId) record->id = GetLastId() + 1;
  layers_.push_back(std::move(record));
  const int index = GetSize() - 1;
  EnterName(index);
  return index;
}

// Takes ownership, so a record refused with -1 is destroyed. Named records are renumbered, while a
// nameless slot keeps its id: stored ids 1, 5, 6 (deleted), 9 become 1, 2, 6, 7.
int LayerTable::Append(std::unique_ptr<Layer> record) {
  if (!record) return -1;
  if (!record->name.empty()) {
    if (nameMap_.count(Key(record->name))) return -1;
    record->id = GetLastId() + 1;
  }
  layers_.push_back(std::move(record));
  const int index = GetSize() - 1;
  EnterName(index);
  return index;
}

// Never returns null: a negative index gives the shared fallback record, one past the end gives
// the first layer, and an empty table first gets a new "0". Use Peek where a bad index must be
// noticed.
Layer* LayerTable::GetAt(int index) {
  if (index < 0) return &fallback_;
  if (index < GetSize()) return layers_[static_cast<size_t>(index)].get();
  if (layers_.empty()) Add(Layer("0"), false);
  return layers_.front().get();
}

const Layer* LayerTable::Peek(int index) const {
  return index >= 0 && index < GetSize() ? layers_[static_cast<size_t>(index)].get() : nullptr;
}

int LayerTable::FindByName(std::string_view name) const {
  const auto it = nameMap_.find(Key(name));
  return it == nameMap_.end() ? -1 : it->second;
}

Layer* LayerTable::GetByName(std::string_view name) {
  const int i = FindByName(name);
  return i < 0 ? nullptr : layers_[static_cast<size_t>(i)].get();
}

// Binary search that also tells where a missing id would go. With ids 1, 2, 6, 7 and id 4 it
// probes 2, then 6, and returns position 2 with found false; id 9 returns 4.
int LayerTable::FindIdPosition(int32_t id, bool& found) const {
  found = false;
  int lo = 0, hi = GetSize() - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const int32_t here = layers_[static_cast<size_t>(mid)]->id;
    if (id == here) {
      found = true;
      return mid;
    }
    if (id < here) hi = mid - 1;
    else lo = mid + 1;
  }
  if (layers_.empty()) return 0;
  return id > layers_[static_cast<size_t>(mid)]->id ? mid + 1 : mid;
}

int LayerTable::FindById(int32_t id) const {
  bool found = false;
  const int pos = FindIdPosition(id, found);
  return found ? pos : -1;
}

Layer* LayerTable::GetById(int32_t id) {
  const int i = FindById(id);
  return i < 0 ? nullptr : layers_[static_cast<size_t>(i)].get();
}

bool LayerTable::IsValid(int index) const {
  return index >= 0 && index < GetSize() && !layers_[static_cast<size_t>(index)]->name.empty();
}

// Clears only the name, so the slot and its id remain and Merge can refill it. The current layer
// is refused. The key has to leave the map before the name it is made from is cleared.
bool LayerTable::Delete(int index) {
  if (index == current_ || index < 0 || index >= GetSize()) return false;
  auto& l = *layers_[static_cast<size_t>(index)];
  if (!l.name.empty()) nameMap_.erase(Key(l.name));
  l.name.clear();
  return true;
}

void LayerTable::SetCurrent(int index) {
  if (IsValid(index)) current_ = index;
}

Layer* LayerTable::GetCurrent() {
  if (current_ < 0 || current_ >= GetSize()) return nullptr;
  return layers_[static_cast<size_t>(current_)].get();
}

Layer* LayerTable::GetLast() { return layers_.empty() ? nullptr : layers_.back().get(); }

// Ids rise along the array, so the last one is the highest; deleted slots count too, and their ids
// are not given out again.
int32_t LayerTable::GetLastId() const { return layers_.empty() ? 0 : layers_.back()->id; }

// Leaves current_ alone, so GetCurrent returns null until that index is filled again.
void LayerTable::RemoveAll() {
  layers_.clear();
  nameMap_.clear();
}

void LayerTable::RebuildNameMap() {
  nameMap_.clear();
  for (int i = 0; i < GetSize(); ++i) EnterName(i);
}

void LayerTable::CopyFrom(const LayerTable& other) {
  // Copying a table onto itself would empty it before the loop.
  if (&other == this) return;
  RemoveAll();
  // Ids are numbered afresh from 1; nameless slots are copied too, which keeps the indices aligned
  // with the source.
  for (const auto& l : other.layers_) Add(*l, false);
}

// Appends a counter to the original name, not to the last attempt: with "Walls" and "Walls_1"
// present, a further "Walls" becomes "Walls_2".
void LayerTable::MakeUniqueName(Layer& record) const {
  if (record.name.empty()) return;
  const std::string base = record.name;
  for (int k = 1; FindByName(record.name) >= 0; ++k) record.name = base + "_" + std::to_string(k);
}

void LayerTable::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(current_);
  out.WriteI32(GetSize());
  // Deleted slots are written as well, so the stored current index still fits when read back.
  for (const auto& l : layers_) l->Write(out);
}

bool LayerTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  // The old contents go before anything is checked, so a failed read leaves the table empty or
  // partly filled.
  RemoveAll();
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  int32_t current = 0, n = 0;
  in.ReadI32(current);
  in.ReadI32(n);
  if (!in.CheckCount(n, kMinLayerRecordBytes)) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto record = std::make_unique<Layer>();
    // Records carry no length: after a refused or damaged one nothing else can be found.
    if (!record->Read(in, sourcePath)) return false;
    // Must come before Append, which would drop a record with a taken name and shift all later
    // indices against the stored current index.
    MakeUniqueName(*record);
    Append(std::move(record));
  }
  // A damaged index must not point at a deleted slot or past the end.
  if (IsValid(current)) {
    current_ = current;
  } else {
    current_ = 0;
    for (int i = 0; i < GetSize(); ++i)
      if (IsValid(i)) {
        current_ = i;
        break;
      }
  }
  return true;
}

bool LayerTable::LoadFile(const std::string& path) {
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  return Read(in, path);
}

bool LayerTable::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  Write(out);
  return styles::SaveStyleFile(path, out);
}

LayerTable::MergeResult LayerTable::Merge(const LayerTable& loaded, const LinetypeLookup* linetypes) {
  MergeResult result;
  // The lookups below depend on the index, and records may have been renamed through pointers
  // since it was last built.
  RebuildNameMap();
  // Undo copy: every record exactly as it was (reading a stored copy back would renumber ids).
  std::vector<Layer> undo;
  undo.reserve(layers_.size());
  for (const auto& l : layers_) undo.push_back(*l);

  for (int i = 0; i < loaded.GetSize(); ++i) {
    const Layer& src = *loaded.layers_[static_cast<size_t>(i)];
    if (src.name.empty()) continue;  // a deleted slot of the file carries nothing
    const int existing = FindByName(src.name);
    if (existing >= 0) {
      // The drawing's id stays: ids must keep rising along the array.
      layers_[static_cast<size_t>(existing)]->CopyFieldsFrom(src);
      ++result.updated;
      continue;
    }
    ++result.added;
    // A new layer refills a deleted slot only at its own position in the loaded table; otherwise
    // it goes to the end with a fresh id.
    if (i < GetSize() && layers_[static_cast<size_t>(i)]->name.empty()) {
      layers_[static_cast<size_t>(i)]->CopyFieldsFrom(src);  // the slot keeps its id
      // Needed at once, so that a later record of the same name counts as an update.
      EnterName(i);
    } else {
      Add(src, false);
    }
  }

  std::string question = platform::LoadText(platform::text_id::kLayersLoading);
  question = styles::FillNumber(question, result.added);
  question = styles::FillNumber(question, result.updated);
  result.confirmed = platform::Ask(question, platform::Buttons::YesNo, platform::Answer::Yes) == platform::Answer::Yes;
  if (result.confirmed) {
    if (linetypes) ResolveLinetypes(*linetypes);
  } else {
    // Restores names, ids and positions, but in new objects: Layer pointers obtained before a
    // declined merge are no longer valid.
    layers_.clear();
    for (auto& l : undo) layers_.push_back(std::make_unique<Layer>(std::move(l)));
  }
  RebuildNameMap();
  return result;
}

// The three negative indices have fixed meanings; any other index outside the lookup gives an
// empty text.
std::string LinetypeIndexName(int index, const LinetypeLookup& linetypes) {
  switch (index) {
    case -3: return platform::LoadText(platform::text_id::kSolidLine);
    case -1: return platform::LoadText(platform::text_id::kByLayer);
    case -2: return platform::LoadText(platform::text_id::kByBlock);
    default: break;
  }
  if (index >= 0 && index < linetypes.LinetypeCount()) return linetypes.LinetypeName(index);
  return {};
}

// A stored name wins over the index, which may mean another linetype in this drawing: index 4
// whose name is found at 2 becomes 2, and a name not found becomes -3, solid. Without a name, an
// index the lookup covers is kept. Negative values are left as they are.
void LayerTable::ResolveLinetypes(const LinetypeLookup& linetypes) {
  for (auto& l : layers_) {
    if (l->linetype >= 0) {
      if (!l->linetypeName.empty()) {
        const int found = linetypes.FindLinetype(l->linetypeName);
        // The field has 16 bits, so a larger position is treated as not found rather than cut off.
        l->linetype = static_cast<int16_t>(found >= 0 && found <= INT16_MAX ? found : -3);
      } else if (l->linetype >= linetypes.LinetypeCount()) {
        l->linetype = -3;
      }
    }
    // Refreshed for every layer, so the name saved later agrees with the index.
    l->linetypeName = LinetypeIndexName(l->linetype, linetypes);
  }
}

// Each item holds text, layer index and image number. Deleted slots are skipped without using an
// image: "0", a deleted slot and "Walls" give indices 0 and 2 with images 0 and 1. The closing
// layer manager entry has -1 for both, so callers must not use it as a layer index.
std::vector<LayerTable::ComboItem> LayerTable::LayerComboItems() const {
  std::vector<ComboItem> items;
  int image = 0;
  for (int i = 0; i < GetSize(); ++i) {
    if (!IsValid(i)) continue;
    items.push_back({"  " + layers_[static_cast<size_t>(i)]->name, i, image++});
  }
  items.push_back({"  " + platform::LoadText(platform::text_id::kLayerManager), -1, -1});
  return items;
}
