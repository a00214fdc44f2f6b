#pragma once
// The sheetings page on the element list page design.

#include <string>
#include <vector>

#include "platform/value_range.h"

#include "wing_geometry/sheeting.h"
#include "wing_wizard/element_pages_logic.h"

namespace wing_wizard {

namespace sheeting_ids {
inline constexpr int kDepth = 1394;
inline constexpr int kDepthLabel = 1926;
inline constexpr int kDepthUnit = 1646;
inline constexpr int kUpper = 1384;
inline constexpr int kLower = 1385;
inline constexpr int kThin = 1777;
inline constexpr int kSheetingParts = 1776;
}  // namespace sheeting_ids

// What the depth (mm) may be typed as.
const std::vector<platform::FieldRange>& SheetingsPageRanges();

struct SheetingFields {
  std::string name;
  double depthMM = 2.0;
  int upper = 1;
  int lower = 1;
  int thin = 0;
};

struct SheetingTraits {
  using Element = CCopertura;
  using List = CCoperture;
  using Fields = SheetingFields;
  static constexpr UndoKind kUndoKind = UndoKind::Sheetings;
  static constexpr const char* kPageName = "CProgettoPageCoperture";

  static List& ListOf(CProgetto& project);
  static Element& At(List& list, int i) { return *list.GetAt(i); }
  static void SetPreviewOptions(PreviewOptionFlags& options);
  static void NameNew(Element& e, int number);
  static void Show(const Element& e, Fields& f);
  // A depth is never negative.
  static void Read(const Fields& f, Element& e);
  static void UpdateFields(ElementPageCore& /*page*/, Fields& /*f*/) {}
  // Only the range and preview combos take picks on this page.
  static bool Pickable(const ElementPageCore& /*page*/, const Fields& /*f*/, int /*control*/, bool /*line*/) {
    return false;
  }
  static bool Mark(const ElementPageCore& /*page*/, const Fields& /*f*/, int /*control*/, CPoint2D& /*at*/) {
    return false;
  }
  static bool Line(const ElementPageCore& /*page*/, const Fields& /*f*/, int /*control*/, LineMark& /*mark*/) {
    return false;
  }
  static bool Take(ElementPageCore& /*page*/, Fields& /*f*/, int /*control*/, const ViewerPick& /*pick*/,
                   bool /*line*/) {
    return false;
  }
};

using SheetingsPage = ElementListPage<SheetingTraits>;

}  // namespace wing_wizard
