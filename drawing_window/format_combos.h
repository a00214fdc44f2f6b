#pragma once
// The format toolbar's combos bound to the active CAD view: filled from its
// drawing, showing its current values or the selection's, and handing the
// user's choices to the format logic (format_toolbar.h).

#include <QObject>
#include <QPointer>
#include <vector>

#include "drawing_window/format_toolbar.h"
#include "controls/layer_lists_rules.h"
#include "styles/ui/managers/layers_manager.h"

class QComboBox;
class QWidget;
class CDrawingView;

namespace drawing_window {

// What the combos ask of the view they serve.
class FormatComboTarget {
 public:
  virtual ~FormatComboTarget() = default;
  virtual CCadDrawing& Drawing() = 0;
  virtual display::CDrawingContext& Context() = 0;
  virtual drawing_view::CDrawingCommands* Commands() { return nullptr; }
  // The colour dialog on the current colour (or fill colour); false on Cancel.
  virtual bool ChooseColour(bool fill, int& colour) {
    (void)fill, (void)colour;
    return false;
  }
  virtual void OpenLayersDialog() {}
  virtual void Redraw() {}
  virtual void FocusCommandLine() {}
};

// It is also what the layer picker's swatch and switch clicks act on.
class CFormatCombos : public QObject, public controls::LayerPickerView {
  Q_OBJECT
 public:
  // Any combo may be null (its toolbar was not created): what it would
  // show or change is then left alone.
  CFormatCombos(FormatComboTarget& target, QComboBox* layer, QComboBox* colour, QComboBox* fill,
                QComboBox* transparency, QObject* parent = nullptr);
  ~CFormatCombos() override;

  void RefreshFillColorCombo();
  void RefreshTransparencyCombo();
  void RefreshAll();
  void RefreshFormatFromSelection(bool keepCurrent);
  // Selects the item of a value (kFormatDiffer: none).
  void SelectInCombo(FormatProperty p, int value);
  // The user chose an item of a combo.
  void OnSelEndOk(FormatProperty p);
  // The colour dialog on a layer's colour; on OK the layer takes it.
  void EditLayerColor(int layerIndex);

  // The layer picker's view.
  LayerTable& Layers() override;
  const CDialColor& Palette() const override;
  void DeselectHidden() override;
  void ChooseLayerColor(int layerIndex) override { EditLayerColor(layerIndex); }
  void RefreshColorCombo() override;
  void UpdateFormatToolbar() override { RefreshFormatFromSelection(false); }
  void RefreshLayerCombo() override;
  void MarkModified() override;
  void RedrawDrawing() override { target_.Redraw(); }

 private:
  QComboBox* Combo(FormatProperty p) const;

  FormatComboTarget& target_;
  QPointer<QComboBox> layer_, colour_, fill_, transparency_;
};

// The drawing's colour dialog on a colour (by layer offered, by block only
// for lines); false on Cancel. Feedback is off meanwhile.
bool ChooseDrawingColour(CCadDrawing& drawing, bool fill, int& colour, QWidget* parent);

// The layers manager on the view's drawing (others: drawings whose layers it
// may copy). OK deselects what is hidden or locked, marks the drawing
// modified, refills the combos (when given) and regenerates the entities;
// the view is redrawn either way.
void RunLayersManager(CDrawingView& view, std::vector<styles::ui::LayersManagerModel::OtherDrawing> others,
                      CFormatCombos* combos, QWidget* parent);

// COLOR: the colour dialog of the target on the view's current colour; a new
// colour marks the drawing modified, redraws the view and refreshes the
// combos (when given).
void ChooseViewCurrentColour(CDrawingView& view, FormatComboTarget& target, CFormatCombos* combos);

// PROPERTY: the properties dialog on the drawing's selection; the number of
// objects changed goes to the command line and the combos follow the
// selection (when given).
void ShowSelectionProperties(CDrawingView& view, drawing_view::CDrawingCommands& commands, CFormatCombos* combos,
                             QWidget* parent);

}  // namespace drawing_window
