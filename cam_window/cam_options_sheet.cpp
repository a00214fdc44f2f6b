/*
 * Builds the option pages of the CAM sheet from constant tables. Each row pairs a string-table
 * number with an OptionField whose member pointer names the CadCamSettings value to edit;
 * CamLabelledFields turns rows into labelled fields, and the page functions join some of them with
 * fields shared with other sheets. The sheet's constructor makes one page from each field list and
 * hands the two reset functions to the pages they belong to. RunCamOptions shows the sheet. The
 * open projects come from a callback that SetOpenCamProjectsSource has to register first; until
 * then their list is empty.
 */
#include "cam_window/cam_options_sheet.h"

#include <set>
#include <span>
#include <string>

#include "drawing_view/interactive_view.h"
#include "drawing/cad_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace cam_window {
using namespace drawing_window;
using namespace drawing_view;

namespace {

using S = CadCamSettings;
namespace tid = platform::text_id;

// A field and the number of its label in the string table.
struct CamOptionRow {
  int text;
  // The member pointer inside picks the setting: colour for colour values, integer for numbers,
  // choices and flags. The label stays unset in the tables because its text has to be loaded at
  // run time.
  OptionField field;
};

// clang-format off
constexpr CamOptionRow kCamViewSwatches[] = {
    {tid::kCamOptWindowBackground, {.id = 2112, .rule = OptionRule::Swatch, .colour = &S::camBackgroundColour}},
    {tid::kCamOptMaterialBlockColour, {.id = 2115, .rule = OptionRule::PaletteSwatch, .integer = &S::camMaterialBlockColour}},
    {tid::kCamOptCommandBackground, {.id = 2113, .rule = OptionRule::Swatch, .colour = &S::camCommandBackgroundColour}},
    {tid::kCamOptCommandText, {.id = 2114, .rule = OptionRule::Swatch, .colour = &S::camCommandTextColour}},
};

// Kept apart from the swatches because CamViewPageFields puts the shared view fields between the
// two tables.
constexpr CamOptionRow kCamViewTail[] = {
    {tid::kCamOptMaterialTransparency, {.id = 2158, .rule = OptionRule::Transparency, .integer = &S::camMaterialBlockTransparency}},
};

// Follows the shared cursor size fields. An id tells controls apart only within one page: 2125 is
// the direction colour here and the undo level on the More page.
constexpr CamOptionRow kCamCursorTail[] = {
    {tid::kCamOptGripsSize, {.id = 2120, .rule = OptionRule::HalfSize, .integer = &S::camGripSizePixel, .minimum = 2}},
    {tid::kCamOptVertices, {.id = 2201, .rule = OptionRule::Swatch, .colour = &S::camVertexColour}},
    {tid::kCamOptStartPoints, {.id = 2202, .rule = OptionRule::Swatch, .colour = &S::camStartPointColour}},
    {tid::kCamOptDirectionTriangles, {.id = 2125, .rule = OptionRule::Swatch, .colour = &S::camDirectionColour}},
    {tid::kCamOptBridges, {.id = 2203, .rule = OptionRule::Swatch, .colour = &S::camBridgeColour}},
    {tid::kCamOptSelectedBridges, {.id = 2204, .rule = OptionRule::Swatch, .colour = &S::camSelectedBridgeColour}},
};

// The first five rows have the same first text number and a count of three, so they offer the same
// three choices. ResetCamToolpath sets each setting listed here; a new row needs a line there too
// if the reset is to cover it.
constexpr CamOptionRow kCamToolpathPage[] = {
    {tid::kCamOptShowWorking, {.id = 2206, .rule = OptionRule::Choice, .integer = &S::camShowWorkingToolpath, .firstTextId = 64895, .choiceCount = 3}},
    {tid::kCamOptShowRapid, {.id = 2207, .rule = OptionRule::Choice, .integer = &S::camShowRapidMoves, .firstTextId = 64895, .choiceCount = 3}},
    {tid::kCamOptShowPlunges, {.id = 2208, .rule = OptionRule::Choice, .integer = &S::camShowPlunge, .firstTextId = 64895, .choiceCount = 3}},
    {tid::kCamOptShowPoints, {.id = 2215, .rule = OptionRule::Choice, .integer = &S::camShowPoints, .firstTextId = 64895, .choiceCount = 3}},
    {tid::kCamOptApplyWidth, {.id = 2209, .rule = OptionRule::Choice, .integer = &S::camApplyThickness, .firstTextId = 64895, .choiceCount = 3}},
    {tid::kCamOptDottedRapid, {.id = 1142, .rule = OptionRule::Check, .integer = &S::camDottedRapidMoves}},
    {tid::kCamOptShowNumbers, {.id = 1143, .rule = OptionRule::Check, .integer = &S::camShowElementsNumber}},
    {tid::kCamOptWorkingColour, {.id = 2210, .rule = OptionRule::Swatch, .colour = &S::camWorkingToolpathColour}},
    {tid::kCamOptSelectedWorkingColour, {.id = 2211, .rule = OptionRule::Swatch, .colour = &S::camWorkingToolpathSelColour}},
    {tid::kCamOptRapidColour, {.id = 2212, .rule = OptionRule::Swatch, .colour = &S::camRapidMovesColour}},
    {tid::kCamOptSelectedRapidColour, {.id = 2213, .rule = OptionRule::Swatch, .colour = &S::camRapidMovesSelColour}},
    {tid::kCamOptPlungesColour, {.id = 2214, .rule = OptionRule::Swatch, .colour = &S::camPlungesColour}},
    {tid::kCamOptSelectedPlungesColour, {.id = 2205, .rule = OptionRule::Swatch, .colour = &S::camPlungesSelColour}},
};

constexpr CamOptionRow kCamImportPage[] = {
    {tid::kCamOptArcRegions, {.id = 1141, .rule = OptionRule::Check, .integer = &S::camArcRegions}},
    {tid::kCamOptArcPolylines, {.id = 1142, .rule = OptionRule::Check, .integer = &S::camArcPolylines}},
};

// enabledBy names another row of the same page by its id: the seconds field depends on 1142, the
// backup check above it, so the two numbers must change together. The minimums stand for at least
// one undo level and ten seconds between backups.
constexpr CamOptionRow kCamMorePage[] = {
    {tid::kCamOptUndoLevel, {.id = 2125, .rule = OptionRule::AtLeast, .integer = &S::maxNumUndo, .minimum = 1}},
    {tid::kCamOptCompress, {.id = 1141, .rule = OptionRule::Check, .integer = &S::zipCamFile}},
    {tid::kCamOptBackup, {.id = 1142, .rule = OptionRule::Check, .integer = &S::camBackup}},
    {tid::kCamOptSeconds, {.id = 2126, .rule = OptionRule::AtLeast, .integer = &S::secondsBetweenBackupsCam, .minimum = 10, .enabledBy = 1142}},
};
// clang-format on

OpenCamProjectsSource& CamSource() {
  // A static inside the function is constructed on first use, so a source can be registered at any
  // point of start-up without depending on the order of global initialisers.
  static OpenCamProjectsSource source;
  return source;
}

// The fields point at their labels: each text is kept once for the program's life.
const char* KeptCamOptionLabel(int text) {
  // Nodes of a std::set do not move when others are inserted, so the returned pointer stays valid
  // as the set grows. A text that is already kept yields its existing copy, so opening the sheet
  // again adds nothing for the same labels.
  static std::set<std::string> kept;
  return kept.insert(platform::LoadText(text)).first->c_str();
}

std::vector<OptionField> CamLabelledFields(std::span<const CamOptionRow> rows) {
  std::vector<OptionField> fields;
  for (const CamOptionRow& r : rows) {
    // The row is constant, so the label is set on the copy in the vector.
    fields.push_back(r.field);
    fields.back().label = KeptCamOptionLabel(r.text);
  }
  return fields;
}

}  // namespace

std::vector<OptionField> CamViewPageFields() {
  return JoinFields({CamLabelledFields(kCamViewSwatches), SharedViewFields(), CamLabelledFields(kCamViewTail)});
}
std::vector<OptionField> CamCursorPageFields() { return JoinFields({CursorSizeFields(), CamLabelledFields(kCamCursorTail)}); }
std::vector<OptionField> CamToolpathPageFields() { return CamLabelledFields(kCamToolpathPage); }
std::vector<OptionField> CamImportPageFields() { return CamLabelledFields(kCamImportPage); }
// The CAM rows are joined with the right-button and banding fields, so those settings have no row
// in the tables above.
std::vector<OptionField> CamMorePageFields() {
  return JoinFields({CamLabelledFields(kCamMorePage), RightButtonFields(), BandingField()});
}

// Covers the six settings of kCamCursorTail only; the shared cursor size fields on the same page
// are left as they are. The grip size of 3 respects that row's minimum of 2.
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
  // The colours are read from a freshly constructed CadCamSettings, so a reset follows that type's
  // own defaults and no second copy of the values has to be kept in step here.
  const CadCamSettings defaults;
  s.camWorkingToolpathColour = defaults.camWorkingToolpathColour;
  s.camWorkingToolpathSelColour = defaults.camWorkingToolpathSelColour;
  s.camRapidMovesColour = defaults.camRapidMovesColour;
  s.camRapidMovesSelColour = defaults.camRapidMovesSelColour;
  s.camPlungesColour = defaults.camPlungesColour;
  s.camPlungesSelColour = defaults.camPlungesSelColour;
}

void SetOpenCamProjectsSource(OpenCamProjectsSource source) { CamSource() = std::move(source); }

// Calling an empty std::function throws, so the source is tested first and a missing one counts as
// no open projects.
std::vector<OpenOptionsDrawing> OpenCamProjects() { return CamSource() ? CamSource()() : std::vector<OpenOptionsDrawing>{}; }

int RunCamOptions(CCadDrawing* drawing, QWidget* parent) {
  // Declared before the sheet and therefore destroyed after it: feedback stays off while the sheet
  // is built, shown and torn down.
  const ScopedFeedbackOff noFeedback;
  COpzioniCamSheet sheet(drawing, parent);
  return sheet.DoModal();
}

}  // namespace cam_window

COpzioniCamSheet::COpzioniCamSheet(CCadDrawing* drawing, QWidget* parent) : OptionsSheet(parent) {
  using namespace cam_window;
  OptionsPageContext context;
  // Without a drawing the context keeps its default collection and palette, and the pages are
  // still added.
  if (drawing) {
    context.collection = drawing->GetCollection();
    context.palette = &drawing->palette;
  }
  AddOptionsPage(new OptionsPage(508, ToQ(platform::LoadText(platform::text_id::kCamOptPageView)), CamViewPageFields(), context));
  // The function passed last is what the page resets with. Only this page and the toolpath page
  // get one; the other four are built without it.
  AddOptionsPage(new OptionsPage(509, ToQ(platform::LoadText(platform::text_id::kCamOptPageCursor)), CamCursorPageFields(), context,
                                 ResetCamGrips));
  AddOptionsPage(new OptionsPage(519, ToQ(platform::LoadText(platform::text_id::kCamOptPageToolpath)), CamToolpathPageFields(), context, ResetCamToolpath));
  AddOptionsPage(new OptionsPage(510, ToQ(platform::LoadText(platform::text_id::kCamOptPageSnaps)), SnapsPageFields(), context));
  AddOptionsPage(new OptionsPage(512, ToQ(platform::LoadText(platform::text_id::kCamOptPageImport)), CamImportPageFields(), context));
  AddOptionsPage(new OptionsPage(511, ToQ(platform::LoadText(platform::text_id::kCamOptPageMore)), CamMorePageFields(), context));
}
