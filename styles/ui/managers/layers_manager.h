#pragma once
// What the "Layers manager" does, apart from its widgets: the rows it lists
// (the drawing's layers, then those of its external references and of the
// other drawings of the view), the commands on selected rows, and the undo
// of everything on Cancel.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "controls/layer_lists_rules.h"
#include "styles/layer_table.h"

class CQvxCurves;
namespace drawing {
class LinetypeTable;
}

namespace styles::ui {

// Layer records of other drawings by file and layer name (the map owns its
// arrays, not the records): a file referenced twice shares one array.
class LayerKeyMap final : public controls::LayerKeyMap {
 public:
  // path + "|" + the part of the name after its last "|".
  static std::string MakeKey(std::string_view path, std::string_view name);
  void AddTable(const std::string& path, LayerTable& table, const drawing::LinetypeTable* linetypes);
  void SetOn(std::string_view fileName, std::string_view layerName, int value) override;
  void SetSnap(std::string_view fileName, std::string_view layerName, int value) override;
  void SetPrint(std::string_view fileName, std::string_view layerName, int value) override;
  // One row per key (its first record), sorted by key (mode 0) or by id
  // then key (mode 1), as a locked, unselectable copy named
  // typeText|file title|layer.
  void ListInto(std::string_view typeText, LayerTable& target, int sortMode) const;
  void RemoveAll() { map_.clear(); }
  // Every record, for a snapshot of the switches.
  std::vector<Layer*> Records() const;

 private:
  std::vector<Layer*>* Find(std::string_view fileName, std::string_view layerName);
  std::map<std::string, std::vector<Layer*>> map_;
};

// A row as the list shows it: an own layer when file is empty.
struct LayerRow {
  int32_t id = 0;
  std::string name;
  std::string file;
  bool Own() const { return file.empty(); }
};

// The twelve switch buttons, in their order: On/Off of On, Add, Lock,
// Select, Snap and Print.
enum class LayerSwitch { OnOn, OnOff, AddOn, AddOff, LockOn, LockOff, SelectOn, SelectOff, SnapOn, SnapOff,
                         PrintOn, PrintOff };

class LayersManagerModel {
 public:
  struct OtherDrawing {
    CQvxCurves* collection = nullptr;
    std::string path;
  };
  LayersManagerModel(CQvxCurves& drawing, std::vector<OtherDrawing> others);

  // 0 by name, 1 in table order.
  int sortMode = 0;
  void Refresh();
  LayerTable& Working() { return working_; }
  LayerTable& Layers() { return *layers_; }
  LayerKeyMap& XrefMap() { return xrefs_; }
  LayerKeyMap& OtherMap() { return others_; }

  // The new layer's name ("Layer%i" from the table's record count up), made
  // from the first selected own row's fields when there is one.
  std::string NewLayer(const LayerRow* first);
  // The deletion of the selected own layers: empty and not current ones go
  // after confirm (counts selected, deleted, refused) says yes; nothing at
  // all deleted shows its message. Returns the number deleted.
  using ConfirmDelete = std::function<bool(int selected, int deleted, int refused)>;
  int Remove(const std::vector<LayerRow>& rows, const ConfirmDelete& confirm);
  // Own rows through their layers' setters; external rows change On, Snap
  // and Print only, on every record of their key.
  void ApplySwitch(LayerSwitch which, const std::vector<LayerRow>& rows);
  bool MakeCurrent(const LayerRow& row);
  // False (table unchanged) when the file cannot be read.
  bool LoadLayers(const std::string& path);
  bool SaveLayers(const std::string& path) const;

  // OK: the references remember their loaded layers' switches.
  void Commit();
  // Cancel: the drawing's table as it was, and the switches of external layers too.
  void Restore();

 private:
  void CountEntities();
  void AddXrefs(CQvxCurves& collection);
  Layer* OwnLayer(const LayerRow& row);

  CQvxCurves& drawing_;
  LayerTable* layers_;
  std::vector<OtherDrawing> otherDrawings_;
  LayerTable working_;
  LayerKeyMap xrefs_, others_;
  std::vector<uint8_t> undo_;
  struct Switches {
    Layer* layer;
    int32_t on, snap, print;
  };
  std::vector<Switches> externalSwitches_;
};

}  // namespace styles::ui
