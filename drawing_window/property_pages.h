#pragma once
// What the selected-objects properties dialog shows and writes, apart from
// any widget: the groups of selected entities, the rows of each entity type
// (as plain records the widget mirrors), how a row is read back and how a
// changed value is written into the entities.

#include <bitset>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/qvx_curve.h"
#include "styles/text_style.h"

class CDialColor;
class CQvxCurves;
class LineweightTable;

namespace drawing_window {

// The group of every selected entity, shown when there are several types.
inline constexpr int kAllSelectedType = 999;
inline constexpr int kPropertyCount = 38;
// The value of the extra "** VARIES **" item of a combo row.
inline constexpr int kVariesValue = -99;
// A combo row with nothing chosen.
inline constexpr int kNoValue = INT_MIN;

// Property numbers; they are also the keys of the rows that show them.
enum PropertyNumber : int {
  kPropLayer = 0,
  kPropColor = 1,
  kPropLinetype = 2,
  kPropLineweight = 3,
  kPropLinetypeScale = 4,
  kPropX = 5,
  kPropY = 6,
  kPropPointType = 9,
  kPropPointSizeType = 10,
  kPropPointSize = 11,
  kPropPointSymbol = 12,
  kPropPointRotation = 13,
  kPropTextStyle = 14,
  kPropTextStyleRecord = 15,
  kPropText = 16,
  kPropHatchStyle = 17,
  kPropHatchScale = 18,
  kPropHatchAngle = 19,
  kPropFillColor = 20,
  kPropFillTransparency = 21,
  kPropRadius = 22,
  kPropDiameter = 23,
  kPropCircumference = 24,
  kPropCircleArea = 25,
  kPropRtfRotation = 26,
  kPropRtfMargin = 27,
  kPropRtfScale = 28,
  kPropRtfBackground = 29,
  kPropRtfText = 30,
  kPropDimStyle = 31,
  kPropDimStyleRecord = 32,
  kPropTolerance = 33,
  kPropForcedText = 34,
  kPropMeasurement = 35,
  kPropId = 36,
  kPropVertices = 37,
};

// Keys of the shown-only geometry rows (no property of their own).
enum ShownRowKey : int {
  kRowLength = 100,
  kRowTotalLength,
  kRowTotalArea,
  kRowPerimeter,
  kRowArea,
};

// Commands of the button rows.
inline constexpr int kCommandModifyTextStyle = 3000;
inline constexpr int kCommandModifyRichText = 3001;
inline constexpr int kCommandModifyDimStyle = 3002;
inline constexpr int kCommandTolerance = 3003;

enum class PropertyRowKind { Combo, ImageCombo, Decimal, Integer, Text, Button, List };
// What the widget draws beside the items of an image combo.
enum class ComboPictures { None, Colors, FillColors, Linetypes, Lineweights, HatchStyles, TextStyles, Symbols };

struct PropertyChoice {
  std::string text;
  int value = 0;
};

// One row of the property tree as the dialog logic sees it. The widget
// shows it and writes the user's choice or text back into it.
struct PropertyRow {
  int key = 0;
  std::string category;
  std::string caption;
  PropertyRowKind kind = PropertyRowKind::Text;
  bool readOnly = false;
  bool disabled = false;
  // Combos.
  std::vector<PropertyChoice> choices;
  int selected = -1;
  ComboPictures pictures = ComboPictures::None;
  int listItemHeight = 0;
  // Edits (and the caption of a button).
  std::string text;
  int command = 0;
  // Lists.
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> cells;

  int SelectedValue() const;
  std::string SelectedText() const;
  // Selects the first item with the value; false (selection unchanged) when none.
  bool SelectValue(int value);
};

using PropertyFlags = std::bitset<kPropertyCount>;

struct PropertyGroup {
  int type = 0;
  int count = 0;
  std::unique_ptr<CQvxCurve> templ;  // copy of the first entity, same id
  double radius = 0.0;
  double firstLength = 0.0, firstArea = 0.0;
  double totalLength = 0.0, totalArea = 0.0;
  PropertyFlags applicable, equal, modified;
};

// Type code of a kind: 13 and 14 give 13, the dimension kinds but 22 give 17,
// print areas and kinds that read -1 give -1 (left out).
int PropertyTypeCode(int kind);
PropertyFlags ApplicableProperties(int type);
// A differing value clears the group's equal flag; flags are never set here.
void CompareWithTemplate(PropertyGroup& group, const CQvxCurve& entity);
// 0 for an entity that is no circle.
double CircleRadius(const CQvxCurve& entity);
// "** VARIES **", blanks around it and letter case ignored.
bool IsVariesText(std::string_view text);
std::string VariesText();
// The text with its "%1" replaced by arg.
std::string FormatPercentOne(int textId, std::string_view arg);

// What the pages read, change and call.
struct PageContext {
  CQvxCurves& collection;
  const CDialColor& palette;
  const LineweightTable& lineweights;
  PropertyGroup& group;
  std::vector<PropertyRow>& rows;
  // The working copy of the text style the style button edits.
  std::unique_ptr<TextStyle>& workingTextStyle;
  // Edits a text style in place; true on OK.
  const std::function<bool(TextStyle&)>& editTextStyle;
  // Edits a rich text in place; called when the user asks for it.
  const std::function<void(std::vector<uint8_t>&)>& editRichText;

  PropertyRow* Find(int key);
  std::string UnitCaption(const std::string& caption) const;
  std::string AreaCaption(const std::string& caption) const;
};

// The common rows ("General"): "Id", then colour, layer, linetype,
// lineweight and linetype scale where they apply.
void AddCommonRows(PageContext& page);
// The rows of the group's type after the common ones.
void AddTypeRows(PageContext& page);
// Whether any row differs from the shown values; with apply the values are
// written into the group's template and the modified flags set.
bool CollectChanges(PageContext& page, bool apply);
// Writes the modified common properties into an entity; true when any was.
bool ApplyCommonProperties(const PropertyGroup& group, CQvxCurve& entity);
// Writes the modified type properties; true when any was.
bool ApplyTypeProperties(PageContext& page, CQvxCurve& entity);
// Called when the tree reports a change of the row.
void RunRowHook(PageContext& page, int key);
// A button row was pressed.
void PressButton(PageContext& page, int command);

}  // namespace drawing_window
