#pragma once
// Lineweights of a drawing: the offered pen widths (hundredths of a
// millimetre), the default, the display unit and the lineweight of each
// colour index. The Lineweight manager edits it; its logic lives here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

class CDialColor;

class LineweightTable {
 public:
  static constexpr int kNothingPicked = -10;
  static constexpr int kManagerItem = -6;

  LineweightTable();
  virtual ~LineweightTable() = default;
  LineweightTable(const LineweightTable&) = default;
  LineweightTable& operator=(const LineweightTable&) = default;

  bool Write(platform::ByteWriter& out) const;
  // A refused or damaged section leaves the table as it was.
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  bool SaveFile(const std::string& path) const;
  bool LoadFile(const std::string& path);

  int GetByColor(int color) const;
  int GetCount() const { return static_cast<int>(values_.size()); }
  int GetValue(int position) const;
  std::string GetText(int position) const;
  int FindValue(int value) const;
  const std::vector<int32_t>& Values() const { return values_; }

  // unit: 0 millimetres, 1 inches, -1 the table's unit.
  double ToDisplayValue(int hundredths, int unit = -1) const;
  int ToHundredths(double value, int unit = -1) const;
  std::string FormatValue(int hundredths) const;
  void RebuildTexts();
  bool InsertSorted(int value);

  struct ComboItem {
    std::string text;
    int value = 0;
    int image = -1;
  };
  struct ComboContents {
    std::vector<int> imageValues;  // lineweight drawn for each image
    std::vector<ComboItem> items;
  };
  ComboContents FillLineweightCombo(bool skipSpecial, int byLayerValue, int byLinetypeValue, int byColorValue) const;

  // What the manager does; positions index the value list.
  std::vector<int> ManagerRows() const;
  bool CanModify(int position) const;  // also "Remove"
  bool CanSetDefault(int position) const;
  bool NewLineweight(double typed);
  bool ModifyLineweight(int position, double typed);
  bool RemoveLineweight(int position);
  bool SetDefaultAt(int position);
  void SetUnit(int unit);
  void ApplyToColors(const std::vector<int>& colors, int value);

  int unit = 0;
  int16_t defaultWeight = 25;
  std::array<int16_t, 256> colorWeights;
  int32_t applyToScreen = 1;
  int32_t colorWeightsWhenPrinting = 0;
  int16_t picked = kNothingPicked;
  bool showSpecialValues = true;
  const CDialColor* palette = nullptr;

 private:
  std::vector<int32_t> values_;
  std::vector<std::string> texts_;
};
