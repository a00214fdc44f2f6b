/*
 * Keeps the toolbar's layer, colour, fill and transparency combos in step with a drawing's current
 * format and its selection, and carries a user's choice back to them. A choice enters through
 * OnSelEndOk, is resolved to a plain value if it was a dialog item, and is applied by
 * ChooseFormatValue; the refresh methods then bring the combos up to date. The colour combo
 * depends on what the layer combo shows, so the layer combo is refreshed first. The free functions
 * at the end run the colour, layers and properties dialogs and refresh the combos when there are
 * some.
 */
#include "drawing_window/format_combos.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>

#include "drawing_window/properties_dialog.h"
#include "drawing_view/drawing_commands.h"
#include "platform/string_ids.h"
#include "display/drawing_context.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "controls/combo_box_super.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/layer_table.h"
#include "styles/ui/color_dialog.h"
#include "styles/ui/combo_fillers.h"
#include "styles/ui/lineweight_manager_dialog.h"
#include "styles/ui/managers/layers_manager_dialog.h"
#include "styles/ui/managers/linetypes_manager_dialog.h"
#include "app/program_globals.h"
#include "drawing/linetype.h"
#include "styles/lineweight_table.h"
#include "drawing_view/interactive_view.h"

namespace drawing_window {

using styles::ui::kComboValueRole;

namespace {

// The drawing's linetypes as the layer list names them.
class DrawingLinetypes : public controls::LinetypeList {
 public:
  // The table is borrowed and may be null, which reads as an empty list; an index without a
  // linetype gives empty strings.
  explicit DrawingLinetypes(const drawing::LinetypeTable* table) : table_(table) {}
  int Count() const override { return table_ ? table_->GetCount() : 0; }
  std::string Name(int index) const override {
    const drawing::Linetype* l = table_ ? table_->GetAt(index) : nullptr;
    return l ? l->name : std::string();
  }
  std::string Description(int index) const override {
    const drawing::Linetype* l = table_ ? table_->GetAt(index) : nullptr;
    return l ? l->description : std::string();
  }

 private:
  const drawing::LinetypeTable* table_;
};

// The values stand in item order, so a position in the result is also the combo's index.
std::vector<int> ItemValues(const QComboBox& combo) {
  std::vector<int> values;
  for (int i = 0; i < combo.count(); ++i) values.push_back(combo.itemData(i, kComboValueRole).toInt());
  return values;
}

}  // namespace

// A combo may be null, and that property is then left out everywhere.
CFormatCombos::CFormatCombos(FormatComboTarget& target, QComboBox* layer, QComboBox* colour, QComboBox* fill,
                             QComboBox* transparency, QObject* parent)
    : QObject(parent), target_(target), layer_(layer), colour_(colour), fill_(fill), transparency_(transparency) {
  const auto bind = [this](QComboBox* combo, FormatProperty p) {
    if (!combo) return;
    // The activated signal comes from user choices alone, not from setCurrentIndex, so refreshing
    // a combo cannot loop back into OnSelEndOk. Slots run in the order they were connected: the
    // choice is applied first, then the focus moves.
    connect(combo, &QComboBox::activated, this, [this, p](int) { OnSelEndOk(p); });
    // A closed list gives the keys back to the command line.
    connect(combo, &QComboBox::activated, this, [this](int) { target_.FocusCommandLine(); });
  };
  bind(layer, FormatProperty::Layer);
  bind(colour, FormatProperty::Colour);
  bind(fill, FormatProperty::FillColour);
  bind(transparency, FormatProperty::Transparency);
}

CFormatCombos::~CFormatCombos() {
  // Another window's combos may have taken over the picker since; it is released only if it still
  // points here, otherwise the other window would lose it.
  if (auto* picker = qobject_cast<CComboBoxLayer*>(layer_.data()); picker && picker->GetView() == this)
    picker->SetView(nullptr);
}

LayerTable& CFormatCombos::Layers() { return *target_.Drawing().GetCollection()->GetLayers(); }
const CDialColor& CFormatCombos::Palette() const { return target_.Drawing().palette; }
void CFormatCombos::MarkModified() { target_.Drawing().MarkModified(); }

void CFormatCombos::DeselectHidden() {
  if (CQvxCurves* c = target_.Drawing().GetCollection()) c->DeselectHidden();
}

// An invalid index or a cancelled chooser changes nothing. The chooser starts from the layer's
// present colour.
void CFormatCombos::EditLayerColor(int layerIndex) {
  CQvxCurves* c = target_.Drawing().GetCollection();
  Layer* layer = c && c->GetLayers() && c->GetLayers()->IsValid(layerIndex) ? c->GetLayers()->GetAt(layerIndex) : nullptr;
  if (!layer) return;
  int colour = layer->color;
  if (!target_.ChooseColour(false, colour)) return;
  layer->color = colour;
  RefreshLayerCombo();
  target_.Redraw();
}

QComboBox* CFormatCombos::Combo(FormatProperty p) const {
  switch (p) {
    case FormatProperty::Layer: return layer_;
    case FormatProperty::Colour: return colour_;
    case FormatProperty::FillColour: return fill_;
    // Transparency leaves the switch so that the function ends in a return for whatever value
    // comes in.
    case FormatProperty::Transparency: break;
  }
  return transparency_;
}

void CFormatCombos::SelectInCombo(FormatProperty p, int value) {
  QComboBox* combo = Combo(p);
  if (!combo) return;
  // Keeps listeners of index changes quiet while the program, not the user, moves the selection.
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(ComboIndexFor(p, ItemValues(*combo), value, combo->currentIndex()));
}

void CFormatCombos::RefreshLayerCombo() {
  CQvxCurves* c = target_.Drawing().GetCollection();
  if (!layer_ || !c || !c->GetLayers()) return;
  // Set again at each refresh, so the picker serves the combos refreshed last; the destructor
  // undoes it.
  if (auto* picker = qobject_cast<CComboBoxLayer*>(layer_.data())) picker->SetView(this);
  styles::ui::FillLayerCombo(*layer_, *c->GetLayers(), target_.Drawing().palette);
  SelectInCombo(FormatProperty::Layer, c->GetLayers()->GetCurrentIndex());
}

// Fills the list, then selects the context's current colour. A caller that wants the selection's
// colour shown must select it after this call.
void CFormatCombos::RefreshColorCombo() {
  if (!colour_) return;
  // The by-layer item shows the colour of the layer the layer combo shows.
  int layerColour = 7;
  // The 7 stays when there is no layer combo, nothing is selected in it, or its value names no
  // layer.
  CQvxCurves* c = target_.Drawing().GetCollection();
  if (layer_ && layer_->currentIndex() >= 0 && c && c->GetLayers())
    if (const Layer* l = c->GetLayers()->Peek(layer_->currentData(kComboValueRole).toInt())) layerColour = l->color;
  styles::ui::FillColorCombo(*colour_, target_.Drawing().palette, layerColour, false);
  SelectInCombo(FormatProperty::Colour, target_.Context().currentColour);
}

void CFormatCombos::RefreshFillColorCombo() {
  if (!fill_) return;
  styles::ui::FillFillColorCombo(*fill_, target_.Drawing().palette, false);
  SelectInCombo(FormatProperty::FillColour, target_.Context().currentFillColour);
}

void CFormatCombos::RefreshTransparencyCombo() {
  if (!transparency_) return;
  const QSignalBlocker block(transparency_);
  // Clearing the list loses the selection, so the shown text is kept and looked up again. If it is
  // no longer listed, findText gives -1 and the combo shows nothing until the current transparency
  // is selected below.
  const QString kept = transparency_->currentText();
  transparency_->clear();
  for (int percent : TransparencyValues())
    transparency_->addItem(platform::qt::ToQ(TransparencyText(percent)), percent);
  const int again = transparency_->findText(kept);
  transparency_->setCurrentIndex(again);
  SelectInCombo(FormatProperty::Transparency, target_.Context().currentFillTransparency);
}

void CFormatCombos::RefreshAll() {
  RefreshLayerCombo();
  RefreshColorCombo();
  RefreshFillColorCombo();
  RefreshTransparencyCombo();
}

// The layer is selected before the colour combo is refilled, because the by-layer item takes its
// colour from there. The colour is selected last, since RefreshColorCombo has just put the
// context's current colour in its place.
void CFormatCombos::RefreshFormatFromSelection(bool keepCurrent) {
  CQvxCurves* c = target_.Drawing().GetCollection();
  if (!c) return;
  const FormatValues shown =
      SelectionFormat(*c, CurrentFormat(target_.Drawing(), target_.Context()), keepCurrent);
  SelectInCombo(FormatProperty::Layer, shown.layer);
  SelectInCombo(FormatProperty::FillColour, shown.fillColour);
  SelectInCombo(FormatProperty::Transparency, shown.transparency);
  RefreshColorCombo();
  SelectInCombo(FormatProperty::Colour, shown.colour);
}

void CFormatCombos::OnSelEndOk(FormatProperty p) {
  QComboBox* combo = Combo(p);
  // No current item means there is no value to apply.
  if (!combo || combo->currentIndex() < 0) return;
  int value = combo->currentData(kComboValueRole).toInt();
  CCadDrawing& drawing = target_.Drawing();
  display::CDrawingContext& context = target_.Context();
  // The choose-colour item is a command, not a colour. An accepted colour becomes the current one,
  // and the value is then read back, so a cancelled chooser leads to the unchanged current colour
  // instead of the item's marker value.
  if ((p == FormatProperty::Colour || p == FormatProperty::FillColour) && value == kFormatChooseColour) {
    const bool fillColour = p == FormatProperty::FillColour;
    int chosen = fillColour ? context.currentFillColour : context.currentColour;
    if (target_.ChooseColour(fillColour, chosen)) SetCurrentFormat(drawing, context, p, chosen);
    value = CurrentFormat(drawing, context)[p];
  } else if (p == FormatProperty::Layer && value == kFormatLayersDialog) {
    target_.OpenLayersDialog();
    // Read after the dialog, which may have made another layer current.
    value = CurrentFormat(drawing, context).layer;
  }
  const FormatChange change =
      ChooseFormatValue(drawing, context, target_.Commands(), p, value, FormatEditsCloseTheirStep());
  // Where objects refused the value, the combos go back to what the selection really has.
  if (change.refused > 0) RefreshFormatFromSelection(false);
  if (p == FormatProperty::Layer) {
    // With no object changed, this moves the combo to the current layer, for instance off the
    // layers dialog item the user picked. The colour combo follows in either case because its
    // by-layer colour may differ.
    if (change.changed == 0) RefreshLayerCombo();
    RefreshColorCombo();
  }
  if (change.changed > 0) {
    RefreshFormatFromSelection(false);
    target_.Redraw();
  }
}

// The palette object carries the request into the dialog and the result out of it. The caller's
// colour is written on OK alone, so after false it still holds the starting value. By layer is
// offered for both kinds, by block for line colours but not for fills.
bool ChooseDrawingColour(CCadDrawing& drawing, bool fill, int& colour, QWidget* parent) {
  CDialColor& palette = drawing.palette;
  palette.shownIndex = colour;
  palette.fillMode = fill;
  palette.showByLayer = true;
  palette.showByBlock = !fill;
  const ScopedFeedbackOff off;
  styles::ui::ColorDialog dialog(palette, nullptr, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  colour = palette.resultIndex;
  return true;
}

void RunLayersManager(CDrawingView& view, std::vector<styles::ui::LayersManagerModel::OtherDrawing> others,
                      CFormatCombos* combos, QWidget* parent) {
  CCadDrawing& drawing = view.GetViewDrawing();
  CQvxCurves* collection = drawing.GetCollection();
  if (!collection) return;
  const ScopedFeedbackOff off;
  // The dialog gets the address of the context, which in turn points to this list; both must stay
  // declared before the dialog so that they outlive it.
  const DrawingLinetypes linetypes(collection->GetLinetypes());
  controls::LayerStyleContext context;
  context.colors = &drawing.palette;
  context.lineweights = &drawing.lineweights;
  context.linetypes = &linetypes;
  context.linetypeScale = view.DrawingContext().linetypeScale;
  QWidget* chooserParent = parent;
  // The choosers open over the manager, which is the active window then.
  const auto over = [chooserParent] {
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : chooserParent;
  };
  // An empty result means cancelled, which the manager can tell from any colour number. The
  // by-layer flags are set here at each opening because ChooseDrawingColour sets them differently
  // on the same palette.
  context.chooseColor = [&drawing, over](int initial) -> std::optional<int> {
    CDialColor& palette = drawing.palette;
    palette.shownIndex = initial;
    palette.fillMode = false;
    // A layer has a colour of its own: neither by layer nor by block.
    palette.showByLayer = false;
    palette.showByBlock = false;
    styles::ui::ColorDialog dialog(palette, nullptr, over());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return palette.resultIndex;
  };
  context.chooseLineweight = [&drawing, over]() -> std::optional<int> {
    LineweightTable& table = drawing.lineweights;
    // Reset first, so that an earlier pick cannot pass for a new one; OK without a pick then
    // counts as cancelled.
    table.picked = LineweightTable::kNothingPicked;
    styles::ui::LineweightManagerDialog dialog(table, over());
    if (dialog.exec() != QDialog::Accepted || table.picked == LineweightTable::kNothingPicked) return std::nullopt;
    return table.picked;
  };
  context.chooseLinetype = [collection, over](double scale) -> std::optional<int> {
    styles::ui::LinetypesManagerDialog dialog(*collection, ProgramLinetypes(), LinePatternsFolder, &ProgramSymbols(),
                                              true, over());
    dialog.SetGlobalScale(scale);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.picked;
  };
  styles::ui::LayersManagerDialog dialog(*collection, std::move(others), &context, parent);
  // Cancel still redraws the view, but the drawing is not marked modified and the combos are left
  // as they are.
  if (dialog.exec() != QDialog::Accepted) {
    view.RedrawDrawing(true);
    return;
  }
  collection->DeselectHidden();
  drawing.MarkModified();
  if (combos) {
    // Layer combo first, as the colour combo reads the layer shown there.
    combos->RefreshLayerCombo();
    combos->RefreshColorCombo();
  }
  // Regenerated before the redraw, so that the view draws the objects with the new layer settings.
  collection->RegenerateAll();
  view.RedrawDrawing(false);
}

// Sets the colour for the context alone: the selected objects are not touched, unlike a choice in
// the combo. A cancelled chooser leaves the drawing unmodified.
void ChooseViewCurrentColour(CDrawingView& view, FormatComboTarget& target, CFormatCombos* combos) {
  display::CDrawingContext& context = view.DrawingContext();
  int colour = context.currentColour;
  if (!target.ChooseColour(false, colour)) return;
  context.currentColour = static_cast<int16_t>(colour);
  view.GetViewDrawing().MarkModified();
  view.RedrawDrawing(false);
  if (combos) {
    combos->RefreshColorCombo();
    combos->RefreshLayerCombo();
  }
}

void ShowSelectionProperties(CDrawingView& view, drawing_view::CDrawingCommands& commands, CFormatCombos* combos,
                             QWidget* parent) {
  const ScopedFeedbackOff off;
  // The callback lets the dialog redraw the view while it is still open. The result is the number
  // of objects reported in the command line; at 0 no message is written, but the combos are
  // refreshed all the same.
  const int n = RunPropertiesDialog(view.GetViewDrawing(), parent, [&view] { view.RedrawDrawing(false); });
  if (n > 0)
    commands.WriteMessage(drawing_view::CDrawingCommands::FormatTextValues(platform::text_id::kModifyingObjects,
                                                                           {static_cast<double>(n)}));
  if (combos) combos->RefreshFormatFromSelection(false);
}

}  // namespace drawing_window
