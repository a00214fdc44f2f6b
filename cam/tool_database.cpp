/*
 * Keeps one tree of tool records in memory, loads and saves it as a single file, and derives what
 * the tool dialogs show for a record. Opening a file replaces the tree and resets two flags:
 * whether there are unsaved edits, and whether the file was read to its end. Edits set the first;
 * saving consults the second and asks before it overwrites a partly read file. The functions after
 * the class keep no state and work from the record or type passed in. The database folder comes
 * from a callback that is installed separately.
 */
#include "cam/tool_database.h"

#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace cam {
namespace {

namespace tid = platform::text_id;

// Values below this are taken as zero by the tool dialog.
constexpr double kToolValueFloor = 1e-7;
// Chord tolerance of the profile picture (mm); a tool is a few mm wide.
constexpr double kProfileChord = 0.005;

// A static inside a function is built on first use, so the folder can be installed at any point of
// start-up.
std::function<std::string()>& DatabaseFolderSlot() {
  static std::function<std::string()> folder;
  return folder;
}

// Works in two passes: with 2 decimals the first yields "%.2lf %s", and the second turns 3 and
// "mm" into "3.00 mm".
std::string FormatToolValue(double value, int decimals, const std::string& unit) {
  // "%%.%ilf %%s" filled with the decimals.
  const std::string format = platform::text::StrFormat("%%.%ilf %%s", decimals);
  return platform::text::StrFormat(format.c_str(), value, unit.c_str());
}

}  // namespace

void SetToolDatabaseFolder(std::function<std::string()> folder) { DatabaseFolderSlot() = std::move(folder); }
// The callback runs on every call and nothing is cached, so a folder that becomes known later is
// picked up. Without a callback the result is empty.
std::string ToolDatabaseFolder() { return DatabaseFolderSlot() ? DatabaseFolderSlot()() : std::string(); }

std::string CurrentToolDatabasePath(CSettingsFile& settings) {
  const std::string fallback = platform::paths::Join(ToolDatabaseFolder(), "Default.too");
  return settings.GetString("Cam", "ActualFileNameToolsDB", fallback);
}

void ToolDatabase::Open(const std::string& path) {
  path_ = path;
  top_.RemoveAll();
  changed_ = false;
  // Set before the existence check: a missing file has nothing to lose, so the first save of a new
  // database asks no question.
  loadedWhole_ = true;
  if (!platform::paths::FileExists(path)) return;
  loadedWhole_ = top_.LoadFile(path);
}

CCamTool* ToolDatabase::Add(CCamTool* parent, const CCamTool& record) {
  CCamToolList& list = ChildrenOf(parent);
  changed_ = true;
  return list.GetAt(list.AddCopy(record));
}

CCamTool* ToolDatabase::Copy(CCamTool* parent, int index) {
  CCamToolList& list = ChildrenOf(parent);
  const CCamTool* source = list.GetAt(index);
  if (!source) return nullptr;
  // Copied to a local first, so that AddCopy does not read from a record inside the very list it
  // is extending.
  const CCamTool copy(*source);
  changed_ = true;
  return list.GetAt(list.AddCopy(copy));
}

bool ToolDatabase::Remove(CCamTool* parent, int index) {
  CCamToolList& list = ChildrenOf(parent);
  const CCamTool* record = list.GetAt(index);
  if (!record) return false;
  // Only a record with children is asked about; a childless one goes at once. Any answer but Yes
  // leaves the tree and the changed flag as they were.
  if (record->children->GetCount() > 0 &&
      platform::Ask(platform::LoadText(tid::kToolDeleteChildren), platform::Buttons::YesNo, platform::Answer::No) !=
          platform::Answer::Yes)
    return false;
  list.RemoveAt(index);
  changed_ = true;
  return true;
}

bool ToolDatabase::Import(const std::string& path) {
  CCamToolList other;
  const bool whole = other.LoadFile(path);
  // Records read before a failure are still taken over, and the false return tells the caller that
  // some are missing. They are copied because the other list ends with this function. Nothing is
  // merged, so importing a file twice doubles its records.
  for (int i = 0; i < other.GetCount(); ++i) top_.AddCopy(*other.GetAt(i));
  if (other.GetCount() > 0) changed_ = true;
  return whole;
}

ToolDatabase::SaveResult ToolDatabase::Save() {
  // Declining or failing leaves both flags alone, so the next save of a partly read database asks
  // again.
  if (!loadedWhole_) {
    const std::string question = platform::text::StrFormat(platform::LoadText(tid::kToolDatabasePartial).c_str(),
                                                           path_.c_str(), top_.GetCount());
    if (platform::Ask(question, platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes)
      return SaveResult::Declined;
  }
  if (!top_.SaveFile(path_)) return SaveResult::Failed;
  // What is on disk now is the whole of what the dialog holds.
  loadedWhole_ = true;
  changed_ = false;
  return SaveResult::Saved;
}

// Clearing comes first, so that an earlier selection is not saved beside the new one. Null saves
// with no record selected. The file is written even when nothing else has changed.
ToolDatabase::SaveResult ToolDatabase::Confirm(CCamTool* selected) {
  top_.ClearSelected();
  if (selected) selected->selected = 1;
  return Save();
}

// An unchanged database raises no question.
void ToolDatabase::OfferToSaveChanges() {
  if (changed_ && platform::Ask(platform::LoadText(tid::kToolDatabaseChanged)) == platform::Answer::Yes) Save();
  changed_ = false;
}

// Open drops the records in memory without asking, so OfferToSaveChanges has to be called before
// this if edits should survive.
void ToolDatabase::SwitchTo(const std::string& path, CSettingsFile& settings) {
  settings.WriteString("Cam", "ActualFileNameToolsDB", path);
  Open(path);
}

int ToolTreeImage(const CCamTool& record) {
  if (record.type < 0) return 0;
  // Type 0 gives image 1 and type 7 gives 8; higher types share image 8.
  return std::min(record.type + 1, 8);
}

std::vector<std::string> ToolLengthUnitNames() {
  return {platform::LoadText(tid::kToolUnitMm), platform::LoadText(tid::kToolUnitInches)};
}

std::vector<std::string> ToolRateUnitNames() {
  std::vector<std::string> names;
  // Relies on the rate text ids being consecutive and in the order of rateUnits, since
  // DescribeTool uses that value as an index into this list.
  for (int id = tid::kToolRateMmSec; id <= tid::kToolRateFtMin; ++id) names.push_back(platform::LoadText(id));
  return names;
}

int ToolLengthDecimals(const CCamTool& tool) { return tool.lengthUnits == 1 ? 5 : 2; }

int ToolRateDecimals(const CCamTool& tool) {
  switch (tool.rateUnits) {
    case 1:
    case 2: return 2;
    case 3: return 4;
    default: return 3;
  }
}

namespace {
// An index outside the list falls back to the first name. The list must not be empty.
std::string ToolUnitName(const std::vector<std::string>& names, int index) {
  return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : names.front();
}
}  // namespace

ToolPanelTexts DescribeTool(const CCamTool& tool) {
  ToolPanelTexts t;
  t.description = tool.description;
  t.notes = tool.notes;
  // A negative type marks a group: it has a description and notes, and the other texts stay empty.
  if (tool.type < 0) return t;
  t.typeName = CCamTool::TypeName(tool.type);
  t.number = platform::text::StrFormat("%i", tool.toolNumber);
  // The panel shows lengths with fewer decimals than the dialog edits them.
  const int lengthDecimals = tool.lengthUnits == 1 ? 4 : 2;
  const std::string lengthUnit = ToolUnitName(ToolLengthUnitNames(), tool.lengthUnits);
  t.diameter = FormatToolValue(tool.LengthToDisplay(tool.D), lengthDecimals, lengthUnit);
  t.stepdown = FormatToolValue(tool.LengthToDisplay(tool.stepdown), lengthDecimals, lengthUnit);
  t.stepover = FormatToolValue(tool.LengthToDisplay(tool.stepover), lengthDecimals, lengthUnit);
  t.spindle = FormatToolValue(tool.spindleSpeed, 0, platform::LoadText(tid::kToolRpm));
  const std::string rateUnit = ToolUnitName(ToolRateUnitNames(), tool.rateUnits);
  t.feed = FormatToolValue(tool.RateToDisplay(tool.feedRate), ToolRateDecimals(tool), rateUnit);
  t.plunge = FormatToolValue(tool.RateToDisplay(tool.plungeRate), ToolRateDecimals(tool), rateUnit);
  return t;
}

std::vector<ToolShapeRow> ToolShapeRows(int type) {
  using T = CCamTool;
  const ToolShapeRow tipRadius{tid::kToolTipRadius, &T::R};
  const ToolShapeRow arcRadius{tid::kToolArcRadius, &T::R};
  const ToolShapeRow included{tid::kToolIncludedAngle, &T::A, true};
  const ToolShapeRow half{tid::kToolHalfAngle, &T::A, true};
  const ToolShapeRow angle{tid::kToolAngle, &T::A, true};
  // The two flags are angle and computed, so the flute length is converted as a length but is
  // read-only. Rows point to members of CCamTool, which lets one field carry different labels: A
  // is an included angle for a V-bit but a half angle for the engraving types.
  const ToolShapeRow flute{tid::kToolFluteLength, &T::C, false, true};
  const ToolShapeRow flat{tid::kToolFlatRadius, &T::F};
  const ToolShapeRow inner{tid::kToolInnerDiameter, &T::d};
  const ToolShapeRow step{tid::kToolStep, &T::s};
  const ToolShapeRow height{tid::kToolHeight, &T::H};
  const ToolShapeRow minor{tid::kToolMinorHeight, &T::h};
  switch (type) {
    case T::kRadiusedSlotDrill: return {tipRadius};
    case T::kVBit: return {included, flute};
    case T::kRadiusedEngraving: return {half, tipRadius, flute};
    case T::kFlatEngraving: return {half, flat, flute};
    case T::kRadiusedFlatEngraving: return {half, tipRadius, flat, flute};
    case T::kOgee:
    case T::kRoundover:
    case T::kRaisedPanelCove: return {arcRadius, inner};
    case T::kRomanOgee: return {arcRadius, step, inner};
    case T::kRaisedPanelOgee:
    case T::kRaisedPanelStraight: return {height, angle, minor, inner};
    default: return {};
  }
}

// The order of the table decides which error is reported: with both diameter and feed rate at
// zero, only the diameter is named.
std::optional<ToolValueError> CheckToolValues(const CCamTool& tool) {
  const struct {
    double value;
    int message, control;
  } checks[] = {
      {tool.D, tid::kToolDiameterZero, 2173},         {tool.stepdown, tid::kToolStepDownZero, 2174},
      {tool.stepover, tid::kToolStepOverZero, 2179},  {tool.spindleSpeed, tid::kToolSpindleSpeedZero, 2180},
      {tool.feedRate, tid::kToolFeedRateZero, 2181},  {tool.plungeRate, tid::kToolPlungeRateZero, 2182},
  };
  for (const auto& c : checks)
    if (!(c.value >= kToolValueFloor)) return ToolValueError{c.message, c.control};
  return std::nullopt;
}

std::vector<std::vector<CPoint2D>> ToolProfilePolylines(const CCamTool& tool) {
  CQvxCurves outline;
  tool.BuildOutline(outline);
  std::vector<std::vector<CPoint2D>> lines;
  for (int i = 0; i < outline.GetCount(); ++i) {
    CQvxCurve* entity = outline.GetAt(i);
    if (!entity || entity->IsErased() || !entity->GetCurve()) continue;
    GeoCurvePtr flat = drawing::FlattenCurve(entity->GetCurve(), kProfileChord);
    const GeoVertexArray* v = flat ? drawing::PolylineVertices(flat.get()) : nullptr;
    // Fewer than two vertices draw no line. The polyline is added only after this check, so the
    // result never holds an empty one.
    if (!v || v->count < 2) continue;
    std::vector<CPoint2D>& line = lines.emplace_back();
    // The points are copied out, so the result does not depend on the flattened curve, which is
    // released at the end of each pass.
    for (int k = 0; k < v->count; ++k) line.emplace_back(v->verts[k].x, v->verts[k].y);
  }
  return lines;
}

}  // namespace cam
