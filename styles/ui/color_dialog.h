#pragma once
// The colour chooser "Select Color": works on a copy of the drawing's palette
// and of the background colour, so Cancel leaves both as they were.

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "styles/color_palette.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace styles::ui {

class PaletteView;

class ColorDialog : public QDialog {
 public:
  // Picks a colour starting from the given one; nullopt when cancelled.
  using ColorChooser = std::function<std::optional<ColorRef>(ColorRef initial)>;

  // backgroundSetting: the CAD or CAM window's background colour (read at
  // opening, written at OK); may be null.
  ColorDialog(CDialColor& model, ColorRef* backgroundSetting, QWidget* parent = nullptr);
  ~ColorDialog() override;

  void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }
  void accept() override;

  const ColorGridGeometry& Geometry() const;
  QWidget* View() const;
  const std::array<ColorRef, 256>& WorkingPalette() const { return working_.Palette(); }
  ColorRef WorkingBackground() const { return background_; }
  int HoveredIndex() const { return hovered_; }
  int TypedIndex() const;

  // What the palette view reports.
  void HoverAt(int x, int y);
  void ClickAt(int x, int y);
  void DoubleClickAt(int x, int y);

 private:
  friend class PaletteView;
  void SaveFile();
  void LoadFile();
  void Refresh();

  CDialColor& model_;
  CDialColor working_;
  ColorRef* backgroundSetting_;
  ColorRef background_ = 0;
  int hovered_ = -1;
  ColorChooser chooser_;
  PaletteView* view_ = nullptr;
  QLineEdit* indexEdit_ = nullptr;
  QLabel* indexLabel_ = nullptr;
  QLabel* rgbLabel_ = nullptr;
};

}  // namespace styles::ui
