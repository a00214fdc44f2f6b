/*
 * Turns filters and layers into cell texts and picture indices, and applies clicks to them,
 * without touching a widget. The row builders only read their records; the Next functions and
 * NormaliseIdText compute values that the caller stores. ApplyLayerSwitchClick and
 * ApplyLayerPickerCell change layers directly, the first also passing the result to the twin or
 * the key maps, the second telling the view what to refresh. The picture indices rest on the order
 * in which the lists add their pictures, so the two must change together.
 */
#include "controls/layer_lists_rules.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "styles/color_palette.h"
#include "styles/layer_category.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

namespace controls {

namespace {

std::string OnOff(int v) { return platform::LoadText(v != 0 ? platform::text_id::kStateOn : platform::text_id::kStateOff); }
}  // namespace

// ---- layer filter list --------------------------------------------------------

std::string FilterIdText(int id) { return id > 0 ? std::to_string(id) : std::string(); }

std::string WantedStateText(int state) {
  if (state == 0) return platform::LoadText(platform::text_id::kStateOff);
  if (state == 1) return platform::LoadText(platform::text_id::kStateOn);
  return {};
}

std::string FilterFileTypeText(int type) {
  switch (type) {
    case 0: return platform::LoadText(platform::text_id::kCurrentDrawing);
    case 1: return "XRef";
    case 2: return "MFile";
    default: return {};
  }
}

std::string FilterLineweightText(int hundredths) {
  if (hundredths < 0) return {};
  return platform::text::StrFormat("%.2lf mm", hundredths * 0.01);
}

std::vector<CellContent> FilterRowCells(const LayerFilterRow& f, int index) {
  std::vector<CellContent> cells(kFilterColumnCount);
  cells[0] = {std::to_string(index + 1), 0};
  cells[1] = {FilterIdText(f.initialId), -1};
  cells[2] = {FilterIdText(f.finalId), -1};
  cells[3] = {f.layerName, -1};
  // The order must match columns 4 to 9 and that of the switch pictures. With i = 2, the lock, and
  // s = 0 the picture is 1 + 4 + 0 = 5; print on gives 1 + 10 + 1 = 12, the last before the
  // swatches.
  const int states[6] = {f.on, f.add, f.lock, f.select, f.snap, f.print};
  for (int i = 0; i < 6; ++i) {
    const int s = states[i];
    // Pairs of off/on pictures start at 1.
    cells[static_cast<size_t>(4 + i)] = {WantedStateText(s), (s == 0 || s == 1) ? 1 + 2 * i + s : -1};
  }
  // Only colours 1..255 have a swatch; colour 0 shows its name alone.
  cells[10] = {f.color >= 0 ? CDialColor::GetColorName(f.color) : std::string(),
               f.color >= 1 && f.color <= 255 ? kFilterFirstSwatch - 1 + f.color : -1};
  cells[11] = {f.linetypeName, -1};
  cells[12] = {FilterLineweightText(f.lineweight), -1};
  cells[13] = {FilterFileTypeText(f.sourceType), -1};
  cells[14] = {f.sourceFile, -1};
  return cells;
}

// A value outside the cycle also leads to -1, so an odd state is back in range after one click.
int NextWantedState(int state) {
  if (state == -1) return 0;
  if (state == 0) return 1;
  return -1;
}

int NextFileType(int type) {
  if (type >= -1 && type < 2) return type + 1;
  return -1;
}

int NormaliseIdText(std::string_view typed, std::string& shown) {
  // The number is read before shown is written, which lets a caller pass one string as both
  // arguments. A negative number is returned as it is, although the shown text becomes empty.
  const int n = platform::text::ParseIntPrefix(platform::text::Trim(typed, " \t\r\n\v\f"));
  shown = n > 0 ? std::to_string(n) : std::string();
  return n;
}

// ---- layer list ---------------------------------------------------------------

bool IsExternalLayer(const Layer& layer) { return !layer.sourceFile.empty(); }

std::vector<CellContent> LayerRowCells(const Layer& layer, bool current, const LayerStyleContext& context,
                                       int firstLineweightImage) {
  const bool external = IsExternalLayer(layer);
  const int selectable = layer.IsSelectable() ? 1 : 0;
  const int snappable = layer.IsSnappable() ? 1 : 0;
  std::vector<CellContent> cells(kLayerColumnCount);
  int typeImage = current ? 1 : 0;
  // An external layer never shows the current mark: its picture is 2 for a name starting with a
  // capital X, otherwise 3.
  if (external) typeImage = (!layer.name.empty() && layer.name[0] == 'X') ? 2 : 3;
  cells[0] = {std::to_string(layer.id), typeImage};
  cells[1] = {layer.name, -1};
  cells[2] = {OnOff(layer.on), 4 + (layer.on != 0)};
  // For an external layer the add, lock and select pictures are fixed at off, on and off, while
  // the texts still follow the layer's values.
  cells[3] = {OnOff(layer.add), external ? 6 : 6 + (layer.add != 0)};
  cells[4] = {OnOff(layer.lock), external ? 9 : 8 + (layer.lock != 0)};
  cells[5] = {OnOff(selectable), external ? 10 : 10 + selectable};
  cells[6] = {OnOff(snappable), 12 + snappable};
  cells[7] = {OnOff(layer.print), 14 + (layer.print != 0)};
  cells[8] = {CDialColor::GetColorName(layer.color),
              layer.color >= 1 && layer.color <= 255 ? kLayerFirstSwatch - 1 + layer.color : -1};

  CellContent& lt = cells[9];
  if (layer.linetype == -3) {
    lt.text = platform::LoadText(platform::text_id::kSolidLine);
  } else if (external) {
    lt.text = layer.linetypeName;
  } else if (context.linetypes && layer.linetype >= 0 && layer.linetype < context.linetypes->Count()) {
    lt.text = context.linetypes->Name(layer.linetype) + " - " + context.linetypes->Description(layer.linetype);
  }
  if (!external) {
    if (layer.linetype < 0)
      lt.image = kLayerSolidLineImage;
    else if (context.linetypes && layer.linetype < context.linetypes->Count())
      lt.image = kLayerFirstLinetypeImage + layer.linetype;
  }

  if (context.lineweights) {
    // The samples follow list positions, so the value is turned into one: with the first sample at
    // 280, position 4 has picture 284. A weight not in the list leaves the cell empty.
    const int position = context.lineweights->FindValue(layer.lineweight);
    if (position >= 0) {
      cells[10].text = context.lineweights->GetText(position);
      if (!external && firstLineweightImage >= 0) cells[10].image = firstLineweightImage + position;
    }
  }
  cells[11] = {std::to_string(layer.entityCount), -1};
  cells[12] = {layer.sourceFile, -1};
  return cells;
}

LayerClick ApplyLayerSwitchClick(int column, Layer& shown, Layer* twin, LayerKeyMap* first, LayerKeyMap* second) {
  const bool external = IsExternalLayer(shown);
  // Without its twin a layer of the drawing is left alone, so that a click cannot make the two
  // tables differ.
  if (!external && !twin) return LayerClick::Nothing;
  // Only the switches: the twin keeps its own other fields.
  auto copyToTwin = [&] {
    // The fields are copied as they stand after the setter ran, so the twin also gets any other
    // switch the setter changed.
    if (!twin) return;
    twin->on = shown.on;
    twin->add = shown.add;
    twin->lock = shown.lock;
    twin->select = shown.select;
    twin->snap = shown.snap;
    twin->print = shown.print;
  };
  auto toKeyMaps = [&](void (LayerKeyMap::*set)(std::string_view, std::string_view, int), int value) {
    for (LayerKeyMap* map : {first, second})
      if (map) (map->*set)(shown.sourceFile, shown.name, value);
  };
  switch (column) {
    case 2:
      shown.SetOn(shown.on ? 0 : 1);
      if (external)
        toKeyMaps(&LayerKeyMap::SetOn, shown.on);
      else
        copyToTwin();
      return LayerClick::Changed;
    case 3:
    case 4:
    case 5:
      if (external) return LayerClick::Beep;
      if (column == 3) shown.SetAdd(shown.add ? 0 : 1);
      if (column == 4) shown.SetLock(shown.lock ? 0 : 1);
      if (column == 5) shown.SetSelect(shown.select ? 0 : 1);
      copyToTwin();
      return LayerClick::Changed;
    case 6:
      shown.SetSnap(shown.snap ? 0 : 1);
      if (external)
        toKeyMaps(&LayerKeyMap::SetSnap, shown.snap);
      else
        copyToTwin();
      return LayerClick::Changed;
    case 7:
      shown.SetPrint(shown.print ? 0 : 1);
      if (external)
        toKeyMaps(&LayerKeyMap::SetPrint, shown.print);
      else
        copyToTwin();
      return LayerClick::Changed;
    default: return LayerClick::Nothing;
  }
}

std::string SanitiseLayerName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    // Each character is replaced by exactly one, so the length stays: "A B*" becomes "A_B-".
    if (c == '*' || c == '|') c = '-';
    if (c == ' ' || c == '<' || c == '>' || c == '/' || c == '\\') c = '_';
  }
  return out;
}

// ---- layer pickers -----------------------------------------------------------

int LayerPickerCell(int x, bool hasView, bool itemSelected) {
  // Eight cells of 20 pixels: x = 45 is cell 2 and x = 159 is cell 7. Negative x has to be ruled
  // out before the division, as -5 / 20 gives 0 in C++.
  if (!hasView || !itemSelected || x < 0 || x >= 160) return -1;
  return x / 20;
}

void ApplyLayerPickerCell(LayerPickerView& view, int layerIndex, int cell,
                          const std::function<void()>& redrawRowImage) {
  LayerTable& layers = view.Layers();
  Layer* layer = layers.GetAt(layerIndex);
  switch (cell) {
    case 0: layer->SetOn(layer->on ? 0 : 1); break;
    case 1: layer->SetAdd(layer->add ? 0 : 1); break;
    case 2: layer->SetLock(layer->lock ? 0 : 1); break;
    case 3:
      layer->SetSelect(layer->select ? 0 : 1);
      if (!layer->select) view.DeselectHidden();
      break;
    case 4: layer->SetSnap(layer->snap ? 0 : 1); break;
    case 5: layer->SetPrint(layer->print ? 0 : 1); break;
    case 6:
      view.ChooseLayerColor(layerIndex);
      view.RefreshColorCombo();
      view.UpdateFormatToolbar();
      break;
    case 7:
      layers.SetCurrent(layerIndex);
      view.RefreshLayerCombo();
      // Making a layer current returns here, so this path does not reach the row picture,
      // MarkModified or RedrawDrawing below.
      return;
    default: return;
  }
  // Called after the switch or colour has changed, so that the picture can show the new state.
  if (redrawRowImage) redrawRowImage();
  view.DeselectHidden();
  view.MarkModified();
  view.RedrawDrawing();
}

}  // namespace controls
