#pragma once
// Layers: the visibility and editing switches of their entities and the
// attributes that entities set to follow their layer take. A layer's position
// in its table is the index the entities store, so positions never move.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

class Layer {
 public:
  explicit Layer(std::string_view name = {});
  virtual ~Layer() = default;
  Layer(const Layer&) = default;
  Layer& operator=(const Layer&) = default;

  // sourcePath names the file being read in the version message.
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  void Write(platform::ByteWriter& out) const;

  void SetOn(int v) { on = v; }
  void SetAdd(int v) { add = v; }
  void SetLock(int v) { lock = v; }
  void SetPrint(int v) { print = v; }
  // Selecting or snapping a layer makes no sense while it is hidden.
  void SetSelect(int v);
  void SetSnap(int v);
  bool IsSelectable() const { return on != 0 && select != 0; }
  bool IsSnappable() const { return on != 0 && snap != 0; }
  // Copies everything but the id.
  void CopyFieldsFrom(const Layer& other);

  std::string name;  // empty: a deleted slot
  int32_t on = 1;
  int32_t add = 1;
  int32_t lock = 0;
  int32_t select = 1;
  int32_t snap = 1;
  int32_t print = 1;
  int32_t color = 7;
  int16_t linetype = -3;
  int16_t lineweight = 0;
  int32_t id = 0;
  std::string note;
  std::string sourceFile;  // not stored
  std::string linetypeName;
  int32_t entityCount = 0;  // not stored
};

// What the table needs to know of the drawing's linetype table.
class LinetypeLookup {
 public:
  virtual ~LinetypeLookup() = default;
  virtual int LinetypeCount() const = 0;
  // Index of the linetype of that name (any letter case), or -1.
  virtual int FindLinetype(std::string_view name) const = 0;
  // Name of a valid index.
  virtual std::string LinetypeName(int index) const = 0;
};

class LayerTable {
 public:
  LayerTable();
  virtual ~LayerTable() = default;
  LayerTable(const LayerTable&) = delete;
  LayerTable& operator=(const LayerTable&) = delete;

  int Add(const Layer& layer, bool keepId = false);
  int Append(std::unique_ptr<Layer> record);
  // Never null: negative indices give the fallback record, indices past the end the first.
  Layer* GetAt(int index);
  int GetSize() const { return static_cast<int>(layers_.size()); }
  // The record at an index, null out of range (no fallback, nothing created).
  const Layer* Peek(int index) const;
  int FindByName(std::string_view name) const;
  Layer* GetByName(std::string_view name);
  // Binary search over the rising ids; position is the insertion point when not found.
  int FindIdPosition(int32_t id, bool& found) const;
  int FindById(int32_t id) const;
  Layer* GetById(int32_t id);
  bool IsValid(int index) const;
  // Returns false for the current layer or an index out of range; the caller
  // gives the error beep.
  bool Delete(int index);
  void SetCurrent(int index);
  int GetCurrentIndex() const { return current_; }
  Layer* GetCurrent();
  Layer* GetLast();
  int32_t GetLastId() const;
  void RemoveAll();
  void RebuildNameMap();
  void CopyFrom(const LayerTable& other);
  void MakeUniqueName(Layer& record) const;

  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  void Write(platform::ByteWriter& out) const;
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path) const;

  struct MergeResult {
    int added = 0;
    int updated = 0;
    bool confirmed = false;
  };
  // Takes the loaded layers over after the user confirmed; No restores the table.
  MergeResult Merge(const LayerTable& loaded, const LinetypeLookup* linetypes);
  void ResolveLinetypes(const LinetypeLookup& linetypes);

  // One entry of the layer combo: text, layer index (-1 for the manager entry)
  // and the index of its picture (-1 for none).
  struct ComboItem {
    std::string text;
    int value = 0;
    int image = -1;
  };
  std::vector<ComboItem> LayerComboItems() const;

 private:
  void EnterName(int index);

  std::vector<std::unique_ptr<Layer>> layers_;
  std::map<std::string, int> nameMap_;  // upper-cased name -> index
  int32_t current_ = 0;
  Layer fallback_;
};

// Name of a linetype index as the pick lists show it ("Solid line", "ByLayer", ...).
std::string LinetypeIndexName(int index, const LinetypeLookup& linetypes);
