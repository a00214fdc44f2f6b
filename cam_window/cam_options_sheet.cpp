#include "cam_window/cam_options_sheet.h"

#include "drawing_view/interactive_view.h"
#include "drawing/cad_drawing.h"

namespace cam_window {
using namespace cad_window;
using namespace drawing_view;

namespace {

using S = CadCamSettings;

// clang-format off
constexpr OptionField kCamViewSwatches[] = {
    {.id = 2112, .label = "CAM window background :", .rule = OptionRule::Swatch, .colour = &S::camBackgroundColour},
    {.id = 2115, .label = "CAM Material block color :", .rule = OptionRule::PaletteSwatch, .integer = &S::camMaterialBlockColour},
    {.id = 2113, .label = "CAM command line background :", .rule = OptionRule::Swatch, .colour = &S::camCommandBackgroundColour},
    {.id = 2114, .label = "CAM command line text :", .rule = OptionRule::Swatch, .colour = &S::camCommandTextColour},
};

constexpr OptionField kCamViewTail[] = {
    {.id = 2158, .label = "Material block transparency :", .rule = OptionRule::Transparency, .integer = &S::camMaterialBlockTransparency},
};

constexpr OptionField kCamCursorTail[] = {
    {.id = 2120, .label = "Grips size :", .rule = OptionRule::HalfSize, .integer = &S::camGripSizePixel, .minimum = 2},
    {.id = 2201, .label = "Vertices :", .rule = OptionRule::Swatch, .colour = &S::camVertexColour},
    {.id = 2202, .label = "Start points :", .rule = OptionRule::Swatch, .colour = &S::camStartPointColour},
    {.id = 2125, .label = "Direction triangles :", .rule = OptionRule::Swatch, .colour = &S::camDirectionColour},
    {.id = 2203, .label = "Bridges :", .rule = OptionRule::Swatch, .colour = &S::camBridgeColour},
    {.id = 2204, .label = "Selected Bridges :", .rule = OptionRule::Swatch, .colour = &S::camSelectedBridgeColour},
};

constexpr OptionField kCamToolpathPage[] = {
    {.id = 2206, .label = "Show Working Toolpaths of ", .rule = OptionRule::Choice, .integer = &S::camShowWorkingToolpath, .firstTextId = 64895, .choiceCount = 3},
    {.id = 2207, .label = "Show Rapid moves of ", .rule = OptionRule::Choice, .integer = &S::camShowRapidMoves, .firstTextId = 64895, .choiceCount = 3},
    {.id = 2208, .label = "Show Plunges of ", .rule = OptionRule::Choice, .integer = &S::camShowPlunge, .firstTextId = 64895, .choiceCount = 3},
    {.id = 2215, .label = "Show Start point and Vertices of ", .rule = OptionRule::Choice, .integer = &S::camShowPoints, .firstTextId = 64895, .choiceCount = 3},
    {.id = 2209, .label = "Apply Toolpath width to", .rule = OptionRule::Choice, .integer = &S::camApplyThickness, .firstTextId = 64895, .choiceCount = 3},
    {.id = 1142, .label = "Render Rapid moves as a dotted line", .rule = OptionRule::Check, .integer = &S::camDottedRapidMoves},
    {.id = 1143, .label = "Show Number and Id of selected elements", .rule = OptionRule::Check, .integer = &S::camShowElementsNumber},
    {.id = 2210, .label = "Working Toolpaths : ", .rule = OptionRule::Swatch, .colour = &S::camWorkingToolpathColour},
    {.id = 2211, .label = "Selected Working Toolpaths : ", .rule = OptionRule::Swatch, .colour = &S::camWorkingToolpathSelColour},
    {.id = 2212, .label = "Rapid moves :", .rule = OptionRule::Swatch, .colour = &S::camRapidMovesColour},
    {.id = 2213, .label = "Selected Rapid moves :", .rule = OptionRule::Swatch, .colour = &S::camRapidMovesSelColour},
    {.id = 2214, .label = "Plunges : ", .rule = OptionRule::Swatch, .colour = &S::camPlungesColour},
    {.id = 2205, .label = "Selected Plunges : ", .rule = OptionRule::Swatch, .colour = &S::camPlungesSelColour},
};

constexpr OptionField kCamImportPage[] = {
    {.id = 1141, .label = "Render contours of converted Regions using Arcs (according to the Tolerance value)", .rule = OptionRule::Check, .integer = &S::camArcRegions},
    {.id = 1142, .label = "Render Polylines using Arcs (according to the Tolerance value)", .rule = OptionRule::Check, .integer = &S::camArcPolylines},
};

constexpr OptionField kCamMorePage[] = {
    {.id = 2125, .label = "Maximum Undo level :", .rule = OptionRule::AtLeast, .integer = &S::maxNumUndo, .minimum = 1},
    {.id = 1141, .label = "Use compress format (slower saving.....)", .rule = OptionRule::Check, .integer = &S::zipCamFile},
    {.id = 1142, .label = "Apply crash recovery backup every ", .rule = OptionRule::Check, .integer = &S::camBackup},
    {.id = 2126, .label = "seconds", .rule = OptionRule::AtLeast, .integer = &S::secondsBetweenBackupsCam, .minimum = 10, .enabledBy = 1142},
};
// clang-format on

OpenCamProjectsSource& CamSource() {
  static OpenCamProjectsSource source;
  return source;
}

}  // namespace

std::vector<OptionField> CamViewPageFields() { return JoinFields({kCamViewSwatches, SharedViewFields(), kCamViewTail}); }
std::vector<OptionField> CamCursorPageFields() { return JoinFields({CursorSizeFields(), kCamCursorTail}); }
std::vector<OptionField> CamToolpathPageFields() { return JoinFields({kCamToolpathPage}); }
std::vector<OptionField> CamImportPageFields() { return JoinFields({kCamImportPage}); }
std::vector<OptionField> CamMorePageFields() { return JoinFields({kCamMorePage, RightButtonFields(), BandingField()}); }

void ResetCamGrips(CadCamSettings& s) {
  s.camGripSizePixel = 3;
  s.camVertexColour = 0xFF0000;
  s.camStartPointColour = 0x00FF00;
  s.camDirectionColour = 0x00FF00;
  s.camBridgeColour = 0x00FFFF;
  s.camSelectedBridgeColour = 0x0000FF;
}

void ResetCamToolpath(CadCamSettings& s) {
  s.camShowWorkingToolpath = 2;
  s.camShowRapidMoves = 1;
  s.camShowPlunge = 1;
  s.camShowPoints = 1;
  s.camApplyThickness = 1;
  s.camDottedRapidMoves = 1;
  s.camShowElementsNumber = 0;
  const CadCamSettings defaults;
  s.camWorkingToolpathColour = defaults.camWorkingToolpathColour;
  s.camWorkingToolpathSelColour = defaults.camWorkingToolpathSelColour;
  s.camRapidMovesColour = defaults.camRapidMovesColour;
  s.camRapidMovesSelColour = defaults.camRapidMovesSelColour;
  s.camPlungesColour = defaults.camPlungesColour;
  s.camPlungesSelColour = defaults.camPlungesSelColour;
}

void SetOpenCamProjectsSource(OpenCamProjectsSource source) { CamSource() = std::move(source); }

std::vector<OpenOptionsDrawing> OpenCamProjects() { return CamSource() ? CamSource()() : std::vector<OpenOptionsDrawing>{}; }

int RunCamOptions(CCadDrawing* drawing, QWidget* parent) {
  const ScopedFeedbackOff noFeedback;
  COpzioniCamSheet sheet(drawing, parent);
  return sheet.DoModal();
}

}  // namespace cam_window

COpzioniCamSheet::COpzioniCamSheet(CCadDrawing* drawing, QWidget* parent) : OptionsSheet(parent) {
  using namespace cad_window;
  using namespace cam_window;
  OptionsPageContext context;
  if (drawing) {
    context.collection = drawing->GetCollection();
    context.palette = &drawing->palette;
  }
  AddOptionsPage(new OptionsPage(508, QStringLiteral("View"), CamViewPageFields(), context));
  AddOptionsPage(new OptionsPage(509, QStringLiteral("Mouse Cursor and grips"), CamCursorPageFields(), context,
                                 ResetCamGrips));
  AddOptionsPage(new OptionsPage(519, QStringLiteral("Toolpath"), CamToolpathPageFields(), context, ResetCamToolpath));
  AddOptionsPage(new OptionsPage(510, QStringLiteral("Snaps"), SnapsPageFields(), context));
  AddOptionsPage(new OptionsPage(512, QStringLiteral("Import"), CamImportPageFields(), context));
  AddOptionsPage(new OptionsPage(511, QStringLiteral("More....."), CamMorePageFields(), context));
}
