/*
 * Feeds a layer manager with one flat list, working_, that joins the drawing's own layers with
 * those of loaded external references and other open drawings. The list holds copies: an edit
 * finds the real layer, by id for own rows and by file and name for the rest, changes it, and
 * calls Refresh to rebuild the copies. Edits thus take effect at once. Restore takes them back
 * from data saved in the constructor, and Commit stores the layer states in the reference
 * entities.
 */
#include "styles/ui/managers/layers_manager.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "drawing/xref.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace styles::ui {

namespace {

// "XRef|plan|Walls" gives "Walls"; a name without a bar comes back whole. The result is a view
// into the argument and must not outlive it.
std::string_view AfterLastBar(std::string_view name) {
  const size_t bar = name.find_last_of('|');
  return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

using NoCaseSet = std::set<std::string, platform::text::LessNoCase>;

}  // namespace

// ------------------------------------------------------------ key map

std::string LayerKeyMap::MakeKey(std::string_view path, std::string_view name) {
  // Cutting the name to its last part makes a listed name and the layer's own name meet in one
  // key: for the path "a/plan", both "XRef|plan|Walls" and "Walls" give "a/plan|Walls".
  return std::string(path) + "|" + std::string(AfterLastBar(name));
}

// Stores pointers to the table's own layers, not copies, so the layers must stay in place as long
// as the map is used. Linetype name and source file are written into those layers. A file added
// twice puts several records under the same key.
void LayerKeyMap::AddTable(const std::string& path, LayerTable& table, const drawing::LinetypeTable* linetypes) {
  for (int i = 0; i < table.GetSize(); ++i) {
    Layer* layer = table.GetAt(i);
    if (!table.Peek(i) || layer->name.empty()) continue;
    if (linetypes) layer->linetypeName = linetypes->GetDisplayName(layer->linetype);
    layer->sourceFile = path;
    map_[MakeKey(path, layer->name)].push_back(layer);
  }
}

// Returns null for an unknown key, which the three setters below treat as nothing to do. Otherwise
// they switch all records under the key, so repeated insertions of a file stay alike.
std::vector<Layer*>* LayerKeyMap::Find(std::string_view fileName, std::string_view layerName) {
  const auto it = map_.find(MakeKey(fileName, layerName));
  return it == map_.end() ? nullptr : &it->second;
}

void LayerKeyMap::SetOn(std::string_view fileName, std::string_view layerName, int value) {
  if (auto* records = Find(fileName, layerName))
    for (Layer* l : *records) l->SetOn(value);
}

void LayerKeyMap::SetSnap(std::string_view fileName, std::string_view layerName, int value) {
  if (auto* records = Find(fileName, layerName))
    for (Layer* l : *records) l->SetSnap(value);
}

void LayerKeyMap::SetPrint(std::string_view fileName, std::string_view layerName, int value) {
  if (auto* records = Find(fileName, layerName))
    for (Layer* l : *records) l->SetPrint(value);
}

std::vector<Layer*> LayerKeyMap::Records() const {
  std::vector<Layer*> all;
  for (const auto& [key, records] : map_) all.insert(all.end(), records.begin(), records.end());
  return all;
}

void LayerKeyMap::ListInto(std::string_view typeText, LayerTable& target, int sortMode) const {
  // Sorting goes through a second map whose values point at the keys in map_, which stay valid
  // because map_ isn't changed here.
  std::map<std::string, const std::string*, platform::text::LessNoCase> order;
  for (const auto& [key, records] : map_) {
    if (records.empty() || records.front()->name.empty()) continue;
    if (sortMode == 1) {
      char id[16];
      // Zero padding makes text order equal number order: id 12 becomes "00000012" and comes
      // before "00000100". The key appended to it keeps layers with the same id in different files
      // apart.
      std::snprintf(id, sizeof id, "%8.8i", static_cast<int>(records.front()->id));
      order.emplace(std::string(id) + key, &key);
    } else {
      order.emplace(key, &key);
    }
  }
  for (const auto& [sortKey, key] : order) {
    // One row stands for all records under the key and shows the state of the first.
    Layer row(*map_.at(*key).front());
    // Add, select and lock get fixed values in the list, since ApplySwitch passes only on, snap
    // and print to layers of other files.
    row.add = 0;
    row.select = 0;
    row.lock = 1;
    // The first bar separates the path from the layer name in the key. The row keeps the full path
    // in sourceFile for later lookups, while its name shows the type, the file's stem and the
    // layer.
    const size_t bar = key->find('|');
    if (bar != std::string::npos) {
      row.sourceFile = key->substr(0, bar);
      row.name = std::string(typeText) + "|" + platform::paths::Stem(row.sourceFile) + "|" +
                 std::string(AfterLastBar(row.name));
    }
    target.Add(row, true);
  }
}

// ------------------------------------------------------------ model

LayersManagerModel::LayersManagerModel(CQvxCurves& drawing, std::vector<OtherDrawing> others)
    : drawing_(drawing), layers_(drawing.GetLayers()), otherDrawings_(std::move(others)) {
  // Counting comes first because Refresh copies the layers, entity counts included, into the list.
  CountEntities();
  AddXrefs(drawing_);
  if (const drawing::LinetypeTable* linetypes = drawing_.GetLinetypes())
    for (int i = 0; i < layers_->GetSize(); ++i)
      if (layers_->Peek(i)) layers_->GetAt(i)->linetypeName = linetypes->GetDisplayName(layers_->GetAt(i)->linetype);
  for (const OtherDrawing& o : otherDrawings_)
    if (o.collection && o.collection->GetLayers())
      others_.AddTable(o.path, *o.collection->GetLayers(), o.collection->GetLinetypes());
  // Own layers are saved whole, as any part of them can change. For layers of other files the
  // three switches that ApplySwitch can set are enough.
  platform::ByteWriter copy;
  layers_->Write(copy);
  undo_ = copy.TakeBuffer();
  for (LayerKeyMap* map : {&xrefs_, &others_})
    for (Layer* l : map->Records()) externalSwitches_.push_back({l, l->on, l->snap, l->print});
  Refresh();
}

void LayersManagerModel::CountEntities() {
  drawing_.CountLayerUse(true);
  for (const OtherDrawing& o : otherDrawings_)
    if (o.collection) o.collection->CountLayerUse(true);
}

// Collects the layers of loaded references and descends into each for nested ones. Erased,
// unloaded or layerless references are skipped together with whatever is nested in them.
void LayersManagerModel::AddXrefs(CQvxCurves& collection) {
  for (int i = 0; i < collection.GetCount(); ++i) {
    CQvxCurve* e = collection.GetAt(i);
    if (!e || e->IsErased() || e->GetKind() != drawing::kKindXref) continue;
    const CXrefData* x = e->GetXrefData();
    CQvxCurves* loaded = drawing::GetXrefEntities(*e);
    if (!x || !x->loaded || !loaded || !loaded->GetLayers()) continue;
    loaded->CountLayerUse(true);
    // The resolved path is preferred as the key, with the stored file name used only when there is
    // none.
    xrefs_.AddTable(x->resolvedPath.empty() ? x->fileName : x->resolvedPath, *loaded->GetLayers(),
                    loaded->GetLinetypes());
    AddXrefs(*loaded);
  }
}

// Rebuilds the whole list, so row positions from before the call are no longer valid. Own layers
// come first, by name in sort mode 0 and in table order otherwise, followed by references and
// other drawings.
void LayersManagerModel::Refresh() {
  working_.RemoveAll();
  std::vector<int> order;
  if (sortMode == 0) {
    std::map<std::string, int, platform::text::LessNoCase> byName;
    for (int i = 0; i < layers_->GetSize(); ++i)
      if (const Layer* l = layers_->Peek(i); l && !l->name.empty()) byName.emplace(l->name, i);
    for (const auto& [name, index] : byName) order.push_back(index);
  } else {
    for (int i = 0; i < layers_->GetSize(); ++i)
      if (const Layer* l = layers_->Peek(i); l && !l->name.empty()) order.push_back(i);
  }
  for (int index : order) {
    const int row = working_.Add(*layers_->Peek(index), true);
    // Sorting moves rows, so the current layer is marked by its new row, not by its table index.
    if (index == layers_->GetCurrentIndex()) working_.SetCurrent(row);
  }
  xrefs_.ListInto("XRef", working_, sortMode);
  others_.ListInto("MFile", working_, sortMode);
}

// Looks the layer up by id because a row's place in the sorted list says nothing about its table
// index. Null means a row of another file or an id no longer in the table.
Layer* LayersManagerModel::OwnLayer(const LayerRow& row) {
  if (!row.Own()) return nullptr;
  const int index = layers_->FindById(row.id);
  return index >= 0 ? layers_->GetAt(index) : nullptr;
}

std::string LayersManagerModel::NewLayer(const LayerRow* first) {
  std::string name;
  // Numbering starts at the table size and goes up until a name is free: with 3 slots, "Layer3" is
  // tried first, then "Layer4".
  for (int k = layers_->GetSize();; ++k) {
    name = "Layer" + std::to_string(k);
    if (layers_->FindByName(name) < 0) break;
  }
  Layer layer;
  if (const Layer* source = first ? OwnLayer(*first) : nullptr) {
    layer = *source;
    // The copied count belongs to the source layer; left in place, it would make Remove refuse the
    // new, empty layer.
    layer.entityCount = 0;
  }
  layer.name = name;
  layers_->Add(layer, false);
  Refresh();
  return name;
}

// Deletes first and asks afterwards, so the confirmation gets the real numbers of selected,
// deleted and refused layers. Rows of other files are skipped and not counted.
int LayersManagerModel::Remove(const std::vector<LayerRow>& rows, const ConfirmDelete& confirm) {
  platform::ByteWriter copy;
  layers_->Write(copy);
  int selected = 0, deleted = 0, refused = 0;
  for (const LayerRow& row : rows) {
    Layer* layer = OwnLayer(row);
    if (!layer) continue;
    ++selected;
    const int index = layers_->FindById(row.id);
    // The order matters: Delete is tried only on a layer that is empty and not current, and its
    // own refusal counts like the other two.
    if (layer->entityCount > 0 || index == layers_->GetCurrentIndex() || !layers_->Delete(index)) {
      ++refused;
    } else {
      ++deleted;
    }
  }
  // With nothing deleted there is nothing to confirm, and the list can stay as it is.
  if (deleted == 0) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kNoDeletedLayers));
    return 0;
  }
  if (!confirm(selected, deleted, refused)) {
    platform::ByteReader back(copy.TakeBuffer());
    layers_->Read(back);
    CountEntities();
    deleted = 0;
  }
  Refresh();
  return deleted;
}

void LayersManagerModel::ApplySwitch(LayerSwitch which, const std::vector<LayerRow>& rows) {
  // The enumerators come in on/off pairs: 8 gives kind 4 with value 1, snap on, and 9 gives kind 4
  // with value 0, snap off.
  const int value = static_cast<int>(which) % 2 == 0 ? 1 : 0;
  const int kind = static_cast<int>(which) / 2;  // 0 On, 1 Add, 2 Lock, 3 Select, 4 Snap, 5 Print
  for (const LayerRow& row : rows) {
    if (Layer* layer = OwnLayer(row)) {
      switch (kind) {
        case 0: layer->SetOn(value); break;
        case 1: layer->SetAdd(value); break;
        case 2: layer->SetLock(value); break;
        case 3: layer->SetSelect(value); break;
        case 4: layer->SetSnap(value); break;
        default: layer->SetPrint(value); break;
      }
      continue;
    }
    // An own row whose layer was not found must not reach the maps of other files.
    if (row.Own()) continue;
    // The row doesn't say which map it came from, so both are tried; a map without the key does
    // nothing.
    for (LayerKeyMap* map : {&xrefs_, &others_}) {
      if (kind == 0) map->SetOn(row.file, row.name, value);
      if (kind == 4) map->SetSnap(row.file, row.name, value);
      if (kind == 5) map->SetPrint(row.file, row.name, value);
    }
  }
  Refresh();
}

bool LayersManagerModel::MakeCurrent(const LayerRow& row) {
  if (!OwnLayer(row)) return false;
  layers_->SetCurrent(layers_->FindById(row.id));
  Refresh();
  return true;
}

bool LayersManagerModel::LoadLayers(const std::string& path) {
  LayerTable loaded;
  // A file that cannot be read merges nothing: the question would count
  // only the empty table's own layer.
  if (!loaded.LoadFile(path)) return false;
  // Lets Merge look up linetypes by name in this drawing. Without a linetype table it reports none
  // and finds nothing.
  struct Lookup : LinetypeLookup {
    const drawing::LinetypeTable* table = nullptr;
    int LinetypeCount() const override { return table ? table->GetCount() : 0; }
    int FindLinetype(std::string_view name) const override { return table ? table->FindByName(name) : -1; }
    std::string LinetypeName(int index) const override {
      return table && table->IsValid(index) ? table->GetAt(index)->name : std::string();
    }
  } lookup;
  lookup.table = drawing_.GetLinetypes();
  layers_->Merge(loaded, &lookup);
  // Merging can change the set of layers, so the counts are taken again before the list copies
  // them.
  CountEntities();
  Refresh();
  return true;
}

bool LayersManagerModel::SaveLayers(const std::string& path) const { return layers_->SaveFile(path); }

// The edits are already in the layers; what remains is to store them with each reference entity,
// nested ones included. The std::function is needed because a lambda cannot call itself by name.
void LayersManagerModel::Commit() {
  std::function<void(CQvxCurves&)> remember = [&](CQvxCurves& collection) {
    for (int i = 0; i < collection.GetCount(); ++i) {
      CQvxCurve* e = collection.GetAt(i);
      if (!e || e->IsErased() || e->GetKind() != drawing::kKindXref) continue;
      drawing::SaveXrefLayerStates(*e);
      if (CQvxCurves* loaded = drawing::GetXrefEntities(*e)) remember(*loaded);
    }
  };
  remember(drawing_);
}

// Puts back the drawing's layers from the saved bytes and the other files' switches field by field
// through the stored pointers. The list is not rebuilt here, so working_ still shows the state
// before the call until Refresh runs.
void LayersManagerModel::Restore() {
  platform::ByteReader back(std::span<const uint8_t>(undo_.data(), undo_.size()));
  layers_->Read(back);
  for (const Switches& s : externalSwitches_) {
    s.layer->on = s.on;
    s.layer->snap = s.snap;
    s.layer->print = s.print;
  }
  CountEntities();
}

}  // namespace styles::ui
