#pragma once
// The options sheet of the CAM window: the design of the CAD sheet with the
// CAM pages; its apply step reaches the open CAM projects and their
// material blocks.

#include <functional>
#include <span>
#include <vector>

#include "drawing_window/options_sheet.h"

namespace cam_window {

using drawing_window::OptionField;
using drawing_window::OpenOptionsDrawing;

std::vector<OptionField> CamViewPageFields();
std::vector<OptionField> CamCursorPageFields();
std::vector<OptionField> CamToolpathPageFields();
std::vector<OptionField> CamImportPageFields();
std::vector<OptionField> CamMorePageFields();

// The "Reset" buttons of the grips and toolpath pages.
void ResetCamGrips(CadCamSettings& s);
void ResetCamToolpath(CadCamSettings& s);

// The open CAM projects; none until the CAM window registers its source.
using OpenCamProjectsSource = std::function<std::vector<OpenOptionsDrawing>()>;
void SetOpenCamProjectsSource(OpenCamProjectsSource source);
std::vector<OpenOptionsDrawing> OpenCamProjects();

}  // namespace cam_window

class COpzioniCamSheet : public drawing_window::OptionsSheet {
  Q_OBJECT
 public:
  // drawing: the CAM view's drawing (the palette of the material block
  // colour); may be null.
  explicit COpzioniCamSheet(CCadDrawing* drawing, QWidget* parent = nullptr);
  std::vector<drawing_window::OpenOptionsDrawing> OpenDrawings() const override { return cam_window::OpenCamProjects(); }
  bool AppliesMaterialBlock() const override { return true; }
};

namespace cam_window {
// What the CAM view's options command runs: the sheet, feedback off.
int RunCamOptions(CCadDrawing* drawing, QWidget* parent);
}  // namespace cam_window
