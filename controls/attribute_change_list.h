#pragma once
// The old attribute values of entities changed from the format toolbar,
// kept in the current undo step so that undoing puts them back without a
// snapshot of the whole collection.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "styles/text_style.h"

class CQvxCurves;

// -10 in a slot: that attribute was not changed.
struct AttributeChange {
  static constexpr int16_t kUnchanged = -10;
  int32_t entityId = -1;
  int16_t layer = kUnchanged;
  int16_t linetype = kUnchanged;
  int16_t lineweight = kUnchanged;
  int16_t colour = kUnchanged;
  int16_t fillColour = kUnchanged;
  int16_t fillTransparency = kUnchanged;
  int16_t hatchStyle = kUnchanged;
  std::unique_ptr<TextStyle> textFormat;  // of a text-like entity, when changed
};

class AttributeChangeList {
 public:
  AttributeChangeList() = default;
  ~AttributeChangeList() { RemoveAllChanges(); }
  AttributeChangeList(const AttributeChangeList&) = delete;
  AttributeChangeList& operator=(const AttributeChangeList&) = delete;

  void AddLayerChange(int32_t entityId, int16_t oldLayer);
  void AddColorChange(int32_t entityId, int16_t oldColour);
  void AddFillColorChange(int32_t entityId, int16_t oldFillColour);
  void AddFillTransparencyChange(int32_t entityId, int16_t oldTransparency);
  void RemoveAllChanges() { changes_.clear(); }

  int GetCount() const { return static_cast<int>(changes_.size()); }
  const AttributeChange& GetAt(int index) const { return *changes_[static_cast<size_t>(index)]; }
  // Puts every recorded old value back; entities no longer present are skipped.
  // Returns the number of entities restored.
  int Restore(CQvxCurves& collection) const;

 private:
  AttributeChange& Append(int32_t entityId);
  std::vector<std::unique_ptr<AttributeChange>> changes_;
};

// The settings of a point entity before a change.
struct PointChange {
  int32_t entityId = -1;
  int32_t style = 0;
  int32_t style2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  std::string label;
};

class PointChangeList {
 public:
  PointChangeList() = default;
  ~PointChangeList() { RemoveAllChanges(); }
  PointChangeList(const PointChangeList&) = delete;
  PointChangeList& operator=(const PointChangeList&) = delete;

  void Add(PointChange change) { changes_.push_back(std::make_unique<PointChange>(std::move(change))); }
  void RemoveAllChanges() { changes_.clear(); }
  int GetCount() const { return static_cast<int>(changes_.size()); }
  const PointChange& GetAt(int index) const { return *changes_[static_cast<size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<PointChange>> changes_;
};
