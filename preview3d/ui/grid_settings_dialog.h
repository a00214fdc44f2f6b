#pragma once
// "Grid and background color setting:": the grids of the shown model and the
// preview's background, applied without closing (Apply) or on OK. What it
// decides lives in preview3d/grid_settings.h.

#include <QDialog>
#include <functional>
#include <optional>

#include "preview3d/grid_settings.h"

class CEditDoubleUM;
class CSettingsFile;
class QCheckBox;
class QPushButton;

class CDialGridSettings : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 229;
  static constexpr int kShow[3] = {1792, 1794, 1796};
  static constexpr int kSwatch[3] = {1793, 1795, 1797};
  static constexpr int kSteps = 1798, kOffsets = 1801, kUnitLabels = 1299;
  static constexpr int kZUnderParts = 1807, kLinkPlan = 1806, kBackground = 1804, kApply = 1026;

  // The colour picker; tests put their own in its place.
  using ColourChooser = std::function<std::optional<Colorref>(Colorref initial, QWidget* parent)>;
  static ColourChooser& Chooser();

  // windowBackground: the preview's colour, red in the high byte.
  CDialGridSettings(CDati3DView& model, uint32_t windowBackground, CSettingsFile* settings, QWidget* parent = nullptr);
  void accept() override;
  void Apply();

 signals:
  // After Apply: the window takes this background and draws a frame.
  void applied(uint32_t windowBackground);

 private:
  void ShowValues();
  void ReadControls();
  void OnZUnderParts();
  void PickColour(int swatch);
  void PaintSwatches();

  CDati3DView& model_;
  CSettingsFile* settings_;
  preview3d::GridSettings values_;
  QCheckBox* show_[3];
  QCheckBox* zUnderParts_;
  QCheckBox* linkPlan_;
  QPushButton* swatches_[4];  // XY, XZ, YZ, background
  CEditDoubleUM* steps_[3];
  CEditDoubleUM* offsets_[3];
};
