#pragma once
// The format toolbar's combos bound to the active CAD view: filled from its
// drawing, showing its current values or the selection's, and handing the
// user's choices to the format logic (format_toolbar.h).

#include <QObject>
#include <QPointer>

#include "cad_window/format_toolbar.h"

class QComboBox;

namespace cad_window {

// What the combos ask of the view they serve.
class FormatComboTarget {
 public:
  virtual ~FormatComboTarget() = default;
  virtual CCadDrawing& Drawing() = 0;
  virtual display::CDrawingContext& Context() = 0;
  virtual CViewCadCommands* Commands() { return nullptr; }
  // The colour dialog on the current colour (or fill colour); false on Cancel.
  virtual bool ChooseColour(bool fill, int& colour) {
    (void)fill, (void)colour;
    return false;
  }
  virtual void OpenLayersDialog() {}
  virtual void Redraw() {}
  virtual void FocusCommandLine() {}
};

class CFormatCombos : public QObject {
  Q_OBJECT
 public:
  // Any combo may be null (its toolbar was not created): what it would
  // show or change is then left alone.
  CFormatCombos(FormatComboTarget& target, QComboBox* layer, QComboBox* colour, QComboBox* fill,
                QComboBox* transparency, QObject* parent = nullptr);

  void RefreshLayerCombo();
  void RefreshColorCombo();
  void RefreshFillColorCombo();
  void RefreshTransparencyCombo();
  void RefreshAll();
  void RefreshFormatFromSelection(bool keepCurrent);
  // Selects the item of a value (kFormatDiffer: none).
  void SelectInCombo(FormatProperty p, int value);
  // The user chose an item of a combo.
  void OnSelEndOk(FormatProperty p);

 private:
  QComboBox* Combo(FormatProperty p) const;

  FormatComboTarget& target_;
  QPointer<QComboBox> layer_, colour_, fill_, transparency_;
};

}  // namespace cad_window
