#pragma once
// The format toolbar's four combos (layer, line colour, region fill colour
// and fill transparency) as plain logic: which values they show for the
// current values or the selection, and what choosing an item changes. The
// Qt side (format_combos.*) only fills the combos and forwards the choices.

#include <cstdint>
#include <string>
#include <vector>

class CCadDrawing;
class CQvxCurves;
namespace display {
class CDrawingContext;
}

namespace drawing_view {
class CDrawingCommands;
}

namespace drawing_window {

// Item data of the combos and the value of a property the selection does
// not share.
inline constexpr int kFormatDiffer = -99;
inline constexpr int kFormatByLayer = -1;
inline constexpr int kFormatByBlock = -2;
// The colour items that open the colour dialog, and the layer item that
// opens the layers dialog (it carries -1 in the layer combo).
inline constexpr int kFormatChooseColour = -4;
inline constexpr int kFormatLayersDialog = -1;

enum class FormatProperty { Layer, Colour, FillColour, Transparency };

struct FormatValues {
  int layer = 0;
  int colour = kFormatByLayer;
  int fillColour = kFormatByLayer;
  int transparency = 25;

  int& operator[](FormatProperty p);
  int operator[](FormatProperty p) const;
  bool operator==(const FormatValues&) const = default;
};

// The current values for new entities: the layer table's current layer and
// the drawing context's colour, fill colour and transparency.
FormatValues CurrentFormat(CCadDrawing& drawing, const display::CDrawingContext& context);
void SetCurrentFormat(CCadDrawing& drawing, display::CDrawingContext& context, FormatProperty p, int value);

// The values the combos show: the current ones, or (unless keepCurrent) the
// common values of the selected entities other than print areas, with
// kFormatDiffer where they differ. Fill colour and transparency come from
// regions only.
FormatValues SelectionFormat(const CQvxCurves& entities, const FormatValues& current, bool keepCurrent);

// 0, 5, ... 85, then every value from 90 to 100.
const std::vector<int>& TransparencyValues();
std::string TransparencyText(int percent);

// The item a combo selects for a value, given the item data in order:
// kFormatDiffer selects nothing (-1) except in the transparency combo, which
// keeps its selection; by-layer and by-block are the first and second colour
// items; an absent value keeps the selection.
int ComboIndexFor(FormatProperty p, const std::vector<int>& itemValues, int value, int selectedIndex);

// Changes the property of the selected entities (for fill colour and
// transparency: the selected regions) to value in one undo step. Entities on
// a missing or locked layer are deselected and counted as refused. Without a
// change the open step is discarded; with commitStep false (a script that
// records its edits as one step) the step stays open.
struct FormatChange {
  int changed = 0;
  int refused = 0;
};
FormatChange ChangeSelectionFormat(CCadDrawing& drawing, FormatProperty p, int value, bool commitStep);

// What choosing an item does with the current value and the selection, as
// the combo handlers do it: the current value becomes the chosen one, the
// selection changes; when entities changed the current value goes back to
// what it was, the undo step gets its description and the command line its
// notes. The dialog items are resolved by the caller first.
FormatChange ChooseFormatValue(CCadDrawing& drawing, display::CDrawingContext& context,
                               drawing_view::CDrawingCommands* commands,
                               FormatProperty p, int value, bool commitStep);

// Whether an entity's layer takes edits: it exists and is not locked.
bool LayerAcceptsEdits(CCadDrawing& drawing, int layer);

// The program-wide switch the word FULL_UNDO_SCRIPT asks for, and whether a
// user script is running: while both hold, the format changes of the script
// stay in the open undo step instead of each closing its own.
int32_t& FullUndoScriptSwitch();
bool& UserScriptRunning();
bool FormatEditsCloseTheirStep();

}  // namespace drawing_window
