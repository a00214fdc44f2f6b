/*
 * Works out what the layer, colour, fill colour and transparency combos show, and applies a chosen
 * value to the current format and the selected entities. CurrentFormat supplies the starting
 * values, SelectionFormat overlays what the selection shares, and ComboIndexFor turns a value into
 * an item position. A choice runs through ChooseFormatValue, which sets the current value, lets
 * ChangeSelectionFormat do the undoable edits, and puts the current value back if entities took
 * the change. A new FormatProperty needs a case in each switch here and a slot in
 * SelectionFormat's two arrays.
 */
#include "drawing_window/format_toolbar.h"

#include <algorithm>
#include <cstdio>

#include "drawing_view/edit_commands.h"
#include "display/drawing_context.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/string_table.h"
#include "styles/layer_table.h"

namespace drawing_window {
using namespace drawing_view;
namespace tid = platform::text_id;

// Transparency leaves the switch for the final return, so an enum value outside the four still
// yields a valid reference.
int& FormatValues::operator[](FormatProperty p) {
  switch (p) {
    case FormatProperty::Layer: return layer;
    case FormatProperty::Colour: return colour;
    case FormatProperty::FillColour: return fillColour;
    case FormatProperty::Transparency: break;
  }
  return transparency;
}

int FormatValues::operator[](FormatProperty p) const { return (*const_cast<FormatValues*>(this))[p]; }

namespace {

LayerTable* Layers(CCadDrawing& drawing) {
  CQvxCurves* c = drawing.GetCollection();
  return c ? c->GetLayers() : nullptr;
}

bool RegionOnly(FormatProperty p) { return p == FormatProperty::FillColour || p == FormatProperty::Transparency; }

// Both callers skip entities without region data before asking for a region property, so
// kFormatDiffer is only the fallback for a direct call.
int EntityValue(const CQvxCurve& e, FormatProperty p) {
  switch (p) {
    case FormatProperty::Layer: return e.GetLayer();
    case FormatProperty::Colour: return e.GetColor();
    case FormatProperty::FillColour: return e.GetRegionData() ? e.GetRegionData()->fillColour : kFormatDiffer;
    case FormatProperty::Transparency: return e.GetRegionData() ? e.GetRegionData()->transparency : kFormatDiffer;
  }
  return kFormatDiffer;
}

// Sets the value and records the old one in the property record.
void SetEntityValue(CQvxCurve& e, FormatProperty p, int value, AttributeChange& old) {
  old.entityId = e.GetId();
  switch (p) {
    case FormatProperty::Layer:
      old.layer = e.GetLayer();
      e.SetLayer(static_cast<int16_t>(value));
      break;
    case FormatProperty::Colour:
      old.colour = e.GetColor();
      e.SetColor(value);
      break;
    case FormatProperty::FillColour:
      // The region data is dereferenced without a check here and below; ChangeSelectionFormat must
      // have skipped entities that have none.
      old.fillColour = e.GetRegionData()->fillColour;
      e.GetRegionData()->fillColour = static_cast<int16_t>(value);
      break;
    case FormatProperty::Transparency:
      old.fillTransparency = e.GetRegionData()->transparency;
      e.GetRegionData()->transparency = static_cast<uint8_t>(std::clamp(value, 0, 100));
      break;
  }
  e.SetChanged(true);
}

void RecordNewValue(AttributeChange& record, FormatProperty p, int value) {
  const auto v = static_cast<int16_t>(value);
  switch (p) {
    case FormatProperty::Layer: record.layer = v; break;
    // The range kept includes by-layer (-1) and by-block (-2): 255 is recorded as 255, 256 as 7.
    case FormatProperty::Colour: record.colour = static_cast<int16_t>((value < -2 || value > 255) ? 7 : value); break;
    case FormatProperty::FillColour: record.fillColour = v; break;
    case FormatProperty::Transparency: record.fillTransparency = static_cast<int16_t>(std::clamp(value, 0, 100)); break;
  }
}

}  // namespace

// A record with an empty name counts as missing, and so does every layer when the drawing has no
// collection or layer table.
bool LayerAcceptsEdits(CCadDrawing& drawing, int layer) {
  const LayerTable* layers = Layers(drawing);
  const Layer* record = layers ? layers->Peek(layer) : nullptr;
  return record && !record->name.empty() && record->lock == 0;
}

FormatValues CurrentFormat(CCadDrawing& drawing, const display::CDrawingContext& context) {
  FormatValues v;
  if (const LayerTable* layers = Layers(drawing)) v.layer = layers->GetCurrentIndex();
  v.colour = context.currentColour;
  v.fillColour = context.currentFillColour;
  v.transparency = context.currentFillTransparency;
  return v;
}

void SetCurrentFormat(CCadDrawing& drawing, display::CDrawingContext& context, FormatProperty p, int value) {
  switch (p) {
    case FormatProperty::Layer:
      if (LayerTable* layers = Layers(drawing); layers && layers->IsValid(value)) layers->SetCurrent(value);
      break;
    case FormatProperty::Colour: context.currentColour = static_cast<int16_t>(value); break;
    case FormatProperty::FillColour: context.currentFillColour = static_cast<int16_t>(value); break;
    case FormatProperty::Transparency:
      context.currentFillTransparency = static_cast<uint8_t>(std::clamp(value, 0, 100));
      break;
  }
}

// The first selected entity that has a property overwrites the current value, and later ones are
// compared with it. Once a property is kFormatDiffer it stays so: layers 2, 3, 3 give 2, then -99,
// and the last 3 no longer matches. A property no selected entity has keeps its current value, so
// selecting lines only leaves fill colour and transparency as they were.
FormatValues SelectionFormat(const CQvxCurves& entities, const FormatValues& current, bool keepCurrent) {
  FormatValues shown = current;
  if (keepCurrent) return shown;
  constexpr FormatProperty kAll[] = {FormatProperty::Layer, FormatProperty::Colour, FormatProperty::FillColour,
                                     FormatProperty::Transparency};
  bool seen[4] = {false, false, false, false};
  for (int i = 0; i < entities.GetCount(); ++i) {
    const CQvxCurve& e = *entities.GetAt(i);
    if (!e.IsSelected() || e.GetKind() == drawing::kKindPrintArea) continue;
    bool allDiffer = true;
    for (int k = 0; k < 4; ++k) {
      const FormatProperty p = kAll[k];
      if (RegionOnly(p) && !e.GetRegionData()) {
        // An entity without region data cannot alter this property, but the scan may stop early
        // only if regions seen before already disagree; otherwise a later region could still
        // change the result.
        allDiffer = allDiffer && seen[k] && shown[p] == kFormatDiffer;
        continue;
      }
      const int value = EntityValue(e, p);
      if (!seen[k]) {
        shown[p] = value;
        seen[k] = true;
      } else if (shown[p] != value) {
        shown[p] = kFormatDiffer;
      }
      allDiffer = allDiffer && shown[p] == kFormatDiffer;
    }
    if (allDiffer) break;
  }
  return shown;
}

const std::vector<int>& TransparencyValues() {
  static const std::vector<int> values = [] {
    std::vector<int> v;
    for (int p = 0; p <= 85; p += 5) v.push_back(p);
    for (int p = 90; p <= 100; ++p) v.push_back(p);
    return v;
  }();
  return values;
}

std::string TransparencyText(int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%i%%", percent);
  return text;
}

int ComboIndexFor(FormatProperty p, const std::vector<int>& itemValues, int value, int selectedIndex) {
  if (value == kFormatDiffer) return p == FormatProperty::Transparency ? selectedIndex : -1;
  if (p == FormatProperty::Colour && (value == kFormatByLayer || value == kFormatByBlock)) {
    // By-layer and by-block are found by position, not by item data; the size test keeps the
    // selection when the combo is not filled that far.
    const int index = value == kFormatByLayer ? 0 : 1;
    return index < static_cast<int>(itemValues.size()) ? index : selectedIndex;
  }
  const auto it = std::find(itemValues.begin(), itemValues.end(), value);
  return it == itemValues.end() ? selectedIndex : static_cast<int>(it - itemValues.begin());
}

// The step is opened before any entity is touched, so each old value can be stored beside the id
// it belongs to. The outcome then decides its fate: discarded, committed or left open.
FormatChange ChangeSelectionFormat(CCadDrawing& drawing, FormatProperty p, int value, bool commitStep) {
  FormatChange change;
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return change;
  drawing.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep* step = drawing.GetCurrentStep();
  RecordNewValue(step->newProperties, p, value);
  drawing.BeginEdit();
  for (int i = 0; i < c->GetCount(); ++i) {
    CQvxCurve& e = *c->GetAt(i);
    if (!e.IsSelected() || (RegionOnly(p) && !e.GetRegionData())) continue;
    // This test comes before the layer check, so an entity that already has the value stays
    // selected and is not counted as refused, even on a locked layer.
    if (EntityValue(e, p) == value) continue;
    // The layer the entity is on now decides, not the target: moving entities to a locked layer
    // passes this test.
    if (!LayerAcceptsEdits(drawing, e.GetLayer())) {
      CQvxCurve::SelectEntity(e, false, 0);
      ++change.refused;
      continue;
    }
    AttributeChange old;
    SetEntityValue(e, p, value, old);
    step->oldProperties.Add(std::move(old));
    step->AddEntityId(e.GetId());
    ++change.changed;
  }
  drawing.EndEdit();
  if (change.changed == 0) {
    // A step a script keeps open for its edits keeps what it holds.
    if (step->ids.empty()) drawing.ResetUndo();
  } else if (commitStep) {
    drawing.CommitEdit();
  }
  return change;
}

FormatChange ChooseFormatValue(CCadDrawing& drawing, display::CDrawingContext& context,
                               drawing_view::CDrawingCommands* commands,
                               FormatProperty p, int value, bool commitStep) {
  // Taken before SetCurrentFormat overwrites the value, because the restore below needs it.
  const FormatValues before = CurrentFormat(drawing, context);
  SetCurrentFormat(drawing, context, p, value);
  const FormatChange change = ChangeSelectionFormat(drawing, p, value, commitStep);
  if (change.refused > 0 && commands)
    commands->WriteMessage(drawing_view::CDrawingCommands::FormatTextValues(
        tid::kFormatRefusedNote,
        {static_cast<double>(change.refused), static_cast<double>(change.changed + change.refused)}));
  // With nothing changed, the chosen value stays current, which is how picking an item without a
  // selection sets the format for new entities.
  if (change.changed == 0) return change;
  const bool layer = p == FormatProperty::Layer;
  const double n = change.changed;
  // An open script step is not described here, since the last description would not belong to it.
  if (commitStep)
    drawing.GetUndo().SetLastDescription(
        drawing_view::CDrawingCommands::FormatTextValues(layer ? tid::kModifyingLayer : tid::kModifyingColor, {n}));
  if (commands) commands->WriteMessage(drawing_view::CDrawingCommands::FormatTextValues(layer ? tid::kModifiedLayer : tid::kModifiedColor, {n}));
  SetCurrentFormat(drawing, context, p, before[p]);
  if (commands) commands->EndCommand(false, true, false, true);
  return change;
}

int32_t& FullUndoScriptSwitch() {
  static int32_t on = 0;
  return on;
}

bool& UserScriptRunning() {
  static bool running = false;
  return running;
}

// Only a running script with the switch on keeps the step open; the switch alone does not affect
// choices made by hand.
bool FormatEditsCloseTheirStep() { return !(UserScriptRunning() && FullUndoScriptSwitch() != 0); }

}  // namespace drawing_window
