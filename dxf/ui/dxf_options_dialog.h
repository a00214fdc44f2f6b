#pragma once
// The editor of the DXF output settings of wing-panel export. It loads the
// values from the settings file it is given, shows the two tolerances in the
// user's length unit and, on OK, writes them back through the rules of
// dxf_options. It derives from QDialog: the context-help dialog base sits in
// the shell, a layer above this folder.

#include <QDialog>

#include "dxf/dxf_options.h"

class CEditDoubleUM;
class CSettingsFile;
class QLabel;
class QRadioButton;

namespace dxf::ui {

class DxfOptionsDialog : public QDialog {
 public:
  static constexpr int kDialogId = 276;
  static constexpr int kModeIds[3] = {1695, 1696, 1697};
  static constexpr int kArcToleranceId = 1646;
  static constexpr int kVertexToleranceId = 1647;
  static constexpr int kArcUnitId = 1299;
  static constexpr int kVertexUnitId = 1300;
  static constexpr int kShownDecimals = 4;

  explicit DxfOptionsDialog(CSettingsFile& file, QWidget* parent = nullptr);

  // The values loaded at opening, or those written by the last OK.
  const DxfOutputSettings& Settings() const { return settings_; }
  void accept() override;

 private:
  PolylineMode CheckedMode() const;
  void UpdateEnabling();

  CSettingsFile& file_;
  DxfOutputSettings settings_;
  QRadioButton* modes_[3];
  CEditDoubleUM* arcTolerance_;
  CEditDoubleUM* vertexTolerance_;
};

}  // namespace dxf::ui
