/*
 * Decides whether a command may run, given the current layer and the layers of the selected
 * entities. LayerPermissionRefusal sorts the command by keyword and by code ranges, then tests in
 * a fixed order and returns the text id of the first failure. The selection is scanned only for
 * commands that change objects or need layers open to additions.
 */
#include "drawing_window/layer_permissions.h"

#include <algorithm>
#include <initializer_list>

#include "drawing_view/edit_commands.h"
#include "drawing_window/format_toolbar.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

namespace drawing_window {
using namespace drawing_view;
namespace tid = platform::text_id;

namespace {

struct Range {
  int first, last;
};

bool InRanges(int command, std::initializer_list<Range> ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [&](const Range& r) { return command >= r.first && command <= r.last; });
}

// The commands that add objects to the current layer.
bool AddsObjects(int command) {
  // The groups may overlap: 79 is listed here and in NeedsEditableLayers, so it needs both the
  // current layer and the selected objects' layers to take additions.
  return InRanges(command, {{9, 12}, {16, 25}, {32, 32}, {55, 55}, {57, 61}, {63, 63}, {79, 79}, {84, 84}});
}
// The commands that change the selected objects.
bool ChangesObjects(int command) {
  return InRanges(command, {{6, 8}, {31, 31}, {64, 68}, {71, 74}, {78, 78}});
}
// The commands that need the selected objects' layers to take additions.
bool NeedsEditableLayers(int command) { return InRanges(command, {{26, 26}, {30, 30}, {75, 75}, {77, 77}, {79, 79}}); }

}  // namespace

int LayerPermissionRefusal(CCadDrawing& drawing, const std::string& word, int command) {
  CQvxCurves* c = drawing.GetCollection();
  LayerTable* layers = c ? c->GetLayers() : nullptr;
  const Layer* current = layers ? layers->Peek(layers->GetCurrentIndex()) : nullptr;
  // Without a current layer nothing may be drawn or changed.
  if (!current || current->name.empty()) return tid::kLayerAddRefused;
  // Only the add flag of the current layer counts here; its lock is not consulted.
  if (current->add == 0 && (word == "TEXTM" || AddsObjects(command))) return tid::kLayerAddRefused;
  const bool changing = word == "FULLBREAK" || word == "CONNSEL" || word == "CUTCLIP" || word == "CUTCLIPNAMED" ||
                        word == "ERASE" || ChangesObjects(command);
  const bool editing = NeedsEditableLayers(command);
  if (!changing && !editing) return 0;
  for (int i = 0; i < c->GetCount(); ++i) {
    const CQvxCurve& e = *c->GetAt(i);
    if (!e.IsSelected()) continue;
    const bool accepts = LayerAcceptsEdits(drawing, e.GetLayer());
    // The lock test applies to changing commands alone. ERASE with one selected entity on a locked
    // layer is refused as a whole, whatever the other entities' layers allow.
    if (!accepts && changing) return tid::kLayerLockRefused;
    const Layer* layer = layers->Peek(e.GetLayer());
    if (editing && (!layer || layer->name.empty() || layer->add == 0)) return tid::kLayerEditRefused;
  }
  return 0;
}

}  // namespace drawing_window
