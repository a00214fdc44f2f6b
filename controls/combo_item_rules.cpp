/*
 * Computes where an owner-drawn combo item's columns and separator lines go and which colour its
 * text takes, without touching a widget.
 */
#include "controls/combo_item_rules.h"

namespace controls {

ComboItemLayout LayOutComboColumns(int left, int right, const std::vector<int>& widths) {
  ComboItemLayout layout;
  if (widths.size() < 2) {
    layout.columns.push_back({left, right, left});
    return layout;
  }
  int x = left;
  for (size_t i = 0; i < widths.size(); ++i) {
    const bool last = i + 1 == widths.size();
    // From 0 to 200 with widths 50, 60, 70 the columns are 0-50, 50-110 and 110-200, with lines at
    // 50 and 110; the last width is ignored.
    const int columnRight = last ? right : x + widths[i];
    layout.columns.push_back({x, columnRight, x + 1});
    if (!last) layout.separators.push_back(columnRight);
    x = columnRight;
  }
  return layout;
}

ComboTextColor ChooseComboTextColor(bool selected, bool hasRecord, uint32_t recordColor) {
  if (!selected) return hasRecord ? ComboTextColor::Record : ComboTextColor::Default;
  return hasRecord && recordColor != 0 ? ComboTextColor::Record : ComboTextColor::HighlightText;
}

}  // namespace controls
