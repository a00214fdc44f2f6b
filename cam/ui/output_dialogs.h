#pragma once
// The bridges dialogs (505, 507 parameters), the toolpath export dialogs (535 G-code, 533 3D
// DXF) and the simulation settings dialog (536). What they decide lives in
// cam/output_dialogs_logic.h; the widgets show it and read it back.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "cam/output_dialogs_logic.h"

class CEditDouble;
class CEditInt;
class CPostProcessor;
class CSettingsFile;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cam_ui {

// Result of the bridges dialog when the user asks to pick regions.
inline constexpr int kSelectRegionsResult = 2030;

class CDialAddBridges : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 505;
  static constexpr int kFixed = 2146, kCount = 2147, kEvery = 2148, kSpacing = 2149, kMin = 2151, kMax = 2152,
                       kLength = 1492, kHeight = 1897, kApplyTo = 2153, kExisting = 2156, kSelectedText = 2157,
                       kSelect = 2030, kSelectLabel = 1011;

  CDialAddBridges(const cam::BridgeDialogValues& values, bool inch, const std::string& unit, int selectedRegions,
                  QWidget* parent = nullptr);
  const cam::BridgeDialogValues& Values() const { return values_; }
  void accept() override;

 protected:
  // dialogId 505 with the region choice, else the same values without it.
  CDialAddBridges(int dialogId, const cam::BridgeDialogValues& values, bool inch, const std::string& unit,
                  int selectedRegions, QWidget* parent);

 private:
  void UpdateEnabling();
  void ReadBack();
  void OnSelect();

  cam::BridgeDialogValues values_;
  bool inch_;
  int selectedRegions_;
  QRadioButton* fixed_;
  QRadioButton* every_;
  CEditInt* count_;
  CEditDouble* spacing_;
  CEditInt* min_;
  CEditInt* max_;
  CEditDouble* length_;
  CEditDouble* height_;
  QComboBox* applyTo_;
  QComboBox* existing_;
  QPushButton* select_;
  QLabel* selectLabel_;
};

// The bridges of the export wizard's cutting paths (545): the values of
// 505 without the region choice.
class CDialAddBridgesToPaths : public CDialAddBridges {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 545;
  CDialAddBridgesToPaths(const cam::BridgeDialogValues& values, bool inch, const std::string& unit,
                         QWidget* parent = nullptr)
      : CDialAddBridges(kDialogId, values, inch, unit, 0, parent) {}
};

// The which-toolpaths radios and the what combo both export dialogs show.
// The new length and height of the selected bridges (507); OK needs one of
// its two boxes ticked.
class CDialBridgesParameters : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 507;
  static constexpr int kLength = 1492, kHeight = 1897, kApplyLength = 1141, kApplyHeight = 1142;

  CDialBridgesParameters(const cam::BridgeParameterValues& values, bool inch, const std::string& unit,
                         QWidget* parent = nullptr);
  const cam::BridgeParameterValues& Values() const { return values_; }
  void accept() override;

 private:
  void UpdateOk();

  cam::BridgeParameterValues values_;
  bool inch_;
  CEditDouble* length_;
  CEditDouble* height_;
  QCheckBox* applyLength_;
  QCheckBox* applyHeight_;
  QPushButton* ok_;
};

class CDialToolpathOutput : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWhichFirst = 2221, kWhat = 2227, kOutput = 2224, kBrowseOutput = 1936;
  const cam::ExportDialogValues& Values() const { return values_; }

 protected:
  CDialToolpathOutput(int dialogId, int captionId, const cam::ExportDialogValues& values, QWidget* parent);
  void ReadChoices();
  virtual void UpdateOk() = 0;

  cam::ExportDialogValues values_;
  QButtonGroup* which_;
  QComboBox* what_;
  QLineEdit* output_;
  QPushButton* ok_;
};

class CDialSaveToolpaths : public CDialToolpathOutput {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 535, kDefinition = 2225, kBrowseDefinition = 1937;
  // Reads the "CamExportGCode" settings; postFolder is where definitions live.
  CDialSaveToolpaths(CSettingsFile& settings, const std::string& postFolder, QWidget* parent = nullptr);
  ~CDialSaveToolpaths() override;
  void accept() override;
  void OnBrowseDefinition();
  void OnBrowseOutput();

 private:
  void UpdateOk() override;

  CSettingsFile& settings_;
  std::string postFolder_;
  std::unique_ptr<CPostProcessor> post_;
  QLineEdit* definition_;
};

class CDialExport3DDxf : public CDialToolpathOutput {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 533;
  explicit CDialExport3DDxf(CSettingsFile& settings, QWidget* parent = nullptr);
  void accept() override;
  void OnBrowseOutput();

 private:
  void UpdateOk() override;
  CSettingsFile& settings_;
};

class CDialSimulateToolpaths : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 536, kWhichFirst = 2221, kWhat = 2227, kResolution = 2228, kOnlyViewed = 1141,
                       kPrecision = 1044;
  // Areas in square drawing units; partVisible when the visible part differs from the whole stock.
  CDialSimulateToolpaths(CSettingsFile& settings, double stockArea, double visibleArea, bool partVisible, bool inch,
                         QWidget* parent = nullptr);
  const cam::SimulationSettings& Values() const { return values_; }
  double GetGridDensity() const;
  void accept() override;

 private:
  void ReadBack();
  void ShowPrecision();

  CSettingsFile& settings_;
  cam::SimulationSettings values_;
  double stockArea_, visibleArea_;
  bool inch_;
  QButtonGroup* which_;
  QComboBox* what_;
  QComboBox* resolution_;
  QCheckBox* onlyViewed_;
  QLabel* precision_;
};

}  // namespace cam_ui
