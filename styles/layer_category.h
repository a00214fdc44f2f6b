#pragma once
// Layer categories: named filters over the layers of a drawing, carried with
// the drawing file from one save to the next.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

// One row of criteria; negative numbers and "*" patterns mean "any".
class LayerFilterRow {
 public:
  virtual ~LayerFilterRow() = default;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  void Write(platform::ByteWriter& out) const;
  bool operator==(const LayerFilterRow&) const = default;

  int32_t initialId = -1;
  int32_t finalId = -1;
  std::string layerName = "*";
  int32_t on = -1;
  int32_t add = -1;
  int32_t lock = -1;
  int32_t select = -1;
  int32_t snap = -1;
  int32_t print = -1;
  int32_t color = -1;
  std::string linetypeName = "*";
  int32_t lineweight = -1;
  std::string sourceFile = "*";
  int32_t sourceType = -1;  // 0 current drawing, 1 external reference, 2 other drawing
};

class LayerFilterRowList {
 public:
  LayerFilterRow& AddNew();
  void RemoveAt(int index);
  void RemoveAll() { rows_.clear(); }
  int GetCount() const { return static_cast<int>(rows_.size()); }
  LayerFilterRow& GetAt(int index) { return *rows_.at(static_cast<size_t>(index)); }
  const LayerFilterRow& GetAt(int index) const { return *rows_.at(static_cast<size_t>(index)); }
  // Appends the stored rows to the list.
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  void Write(platform::ByteWriter& out) const;

 private:
  std::vector<std::unique_ptr<LayerFilterRow>> rows_;
};

class LayerCategory {
 public:
  virtual ~LayerCategory() = default;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  void Write(platform::ByteWriter& out) const;

  std::string name;
  int32_t autoSelect = 0;
  LayerFilterRowList rows;
};

class LayerCategoryList {
 public:
  LayerCategory& AddNew();
  std::string MakeNewName() const;
  LayerCategory* FindByName(std::string_view name);
  int GetCount() const { return static_cast<int>(categories_.size()); }
  LayerCategory& GetAt(int index) { return *categories_.at(static_cast<size_t>(index)); }
  void RemoveAll() { categories_.clear(); }
  // Appends the stored categories. A refused or damaged record ends the read
  // with failure; what was read before it stays.
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  void Write(platform::ByteWriter& out) const;

 private:
  std::vector<std::unique_ptr<LayerCategory>> categories_;
};
