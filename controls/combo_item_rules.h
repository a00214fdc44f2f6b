#pragma once
// Rules of the owner-drawn combo boxes apart from the widget: what each item
// carries and where its picture, text columns and separator lines go.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace controls {

// Per-item data of an owner-drawn combo.
struct ComboItemRecord {
  uint32_t color = 0;  // text colour, red in the low byte; 0 black
  int image = -1;      // index into the combo's image list; -1 none
  std::map<int, std::string> columnTexts;  // texts of columns 1 and up
  bool bold = false;
  int value = 0;
};

struct ComboColumn {
  int left = 0, right = 0;  // the column's extent
  int textLeft = 0;         // where its text starts
};
struct ComboItemLayout {
  std::vector<ComboColumn> columns;
  std::vector<int> separators;  // x of each grey line
};
// Columns laid from left, each as wide as its width entry, the last reaching
// right. With fewer than two widths the text uses the whole range and no
// line is drawn.
ComboItemLayout LayOutComboColumns(int left, int right, const std::vector<int>& widths);

// Which colour an item's texts take: the record's colour when not selected,
// the highlight-text colour when selected unless the record's colour is not 0.
enum class ComboTextColor { Default, Record, HighlightText };
ComboTextColor ChooseComboTextColor(bool selected, bool hasRecord, uint32_t recordColor);

}  // namespace controls
