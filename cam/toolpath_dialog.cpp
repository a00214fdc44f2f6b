/*
 * Holds the decisions behind the toolpath dialogs, apart from their widgets. A new toolpath is
 * made with its kind first and then given defaults from the drawing's stock and tolerance. Its
 * lengths are kept in millimetres and converted to inches just for showing, so drawing values are
 * converted before they are stored or compared. After editing, the fast-move heights are put in
 * order and the result is checked against the stock. Along-vector toolpaths are treated apart; the
 * other kinds share the contour behaviour.
 */
#include "cam/toolpath_dialog.h"

#include <algorithm>
#include <cmath>

#include "drawing/cam_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "styles/style_file.h"

namespace cam {
namespace {
namespace tpd_tid = platform::text_id;
constexpr double kToolpathEps = 1e-7;  // two heights closer than this coincide
// The tool's clearance above the stock, above the stock's thickness.
constexpr double kSafeClearanceMm = 5.0, kSafeClearanceInchMm = 6.35;
constexpr double kDefaultPlungeClearanceMm = 2.0;

bool IsAlongVectorKind(int kind) { return kind == CToolpath::kAlongVector; }

// The setting is in drawing units while toolpath values are millimetres, so a 0.75 inch stock
// comes back as 19.05.
double ToolpathStockThicknessMm(const CCamDrawing& drawing) {
  const double t = drawing.camSettings.stockThickness;
  return drawing.IsInch() ? InchesToMillimetres(t) : t;
}
}  // namespace

uint32_t SelectableKinds(int toolpathKind) { return IsAlongVectorKind(toolpathKind) ? kVectorKinds : kRegionKinds; }

// The id stays at its default of -1 until a toolpath list adds the toolpath and numbers it.
CToolpath NewDialogToolpath(int kind) {
  CToolpath t;
  t.kind = kind;
  t.name = platform::LoadText(IsAlongVectorKind(kind) ? tpd_tid::kCamVectorUnnamed : tpd_tid::kCamContourUnnamed);
  t.tool.type = CCamTool::kGroup;
  t.preDrillTool.type = CCamTool::kGroup;
  return t;
}

// The kind must be set before this call, because the final depth and the corner flag depend on it.
void SetNewToolpathDefaults(CToolpath& t, const CCamDrawing& drawing) {
  const bool inch = drawing.IsInch();
  const double thickness = ToolpathStockThicknessMm(drawing);
  t.startDepth = 0.0;
  // Along a vector the cut is half the stock but at most 1 mm deep: 18 mm stock gives 1, 1.5 mm
  // stock gives 0.75. Other kinds cut through the full thickness.
  t.finalDepth = IsAlongVectorKind(t.kind) ? std::min(thickness / 2.0, 1.0) : thickness;
  t.allowance = 0.0;
  t.tolerance = inch ? InchesToMillimetres(drawing.settings.tolerance) : drawing.settings.tolerance;
  // 18 mm stock gives 23 mm. In an inch drawing, 19.05 mm stock gives 25.4 mm, shown as 1 inch.
  t.safeZ = thickness + (inch ? kSafeClearanceInchMm : kSafeClearanceMm);
  t.homeX = t.homeY = 0.0;
  t.homeZ = t.safeZ;
  t.preDrilling = 0;
  t.preDrillBridgePlunges = 0;
  t.plungeClearance = kDefaultPlungeClearanceMm;
  t.preDrillPeck = 0;
  if (!IsAlongVectorKind(t.kind)) t.cornerOvercut = 0;
}

double ShownToolpathLength(double mm, bool inch) { return CToolpath::ToDrawing(mm, inch); }

int ToolpathLengthDecimals(bool inch) { return inch ? 5 : 2; }

double ToolpathLengthFromShown(double shown, bool inch) { return inch ? InchesToMillimetres(shown) : shown; }

// The pointers lead into the given toolpath, so they must not outlive it.
std::array<double*, 8> ToolpathValues(CToolpath& t) {
  return {&t.startDepth, &t.finalDepth, &t.allowance, &t.tolerance, &t.safeZ, &t.homeX, &t.homeY, &t.homeZ};
}

void NormaliseFastMoves(CToolpath& t) {
  // The sign is dropped first because the home height is raised to the result: safe Z -5 with home
  // Z 3 becomes 5 and 5.
  t.safeZ = std::fabs(t.safeZ);
  t.homeZ = std::max(t.homeZ, t.safeZ);
}

std::vector<int32_t> SelectedToolpathEntities(const CCamDrawing& drawing, int kind, bool forMachining) {
  std::vector<int32_t> ids;
  const CQvxCurves* c = drawing.GetCollection();
  if (!c) return ids;
  const uint32_t mask = SelectableKinds(kind);
  // The ids come out in drawing order, whatever order the entities were selected in.
  for (int i = forMachining ? 1 : 0; i < c->GetCount(); ++i) {
    const CQvxCurve& e = *c->GetAt(i);
    if (!e.IsSelected() || !e.PassesKindFilter(mask)) continue;
    if (forMachining && e.GetId() <= 1) continue;
    ids.push_back(e.GetId());
  }
  return ids;
}

std::string SelectionLabel(int kind, int count) {
  return styles::FillNumber(
      platform::LoadText(IsAlongVectorKind(kind) ? tpd_tid::kCamSelectedVectors : tpd_tid::kCamSelectedRegions), count);
}

bool ToolDefined(const CCamTool& tool) { return tool.type >= 0; }

std::string ToolLabel(const CCamTool& tool) {
  return ToolDefined(tool) ? tool.description : platform::LoadText(tpd_tid::kCamUndefinedTool);
}

bool CanAcceptToolpath(const CToolpath& t, int selectedCount) { return selectedCount > 0 && ToolDefined(t.tool); }

ToolpathCheck CheckToolpath(const CToolpath& t, const CCamDrawing& drawing) {
  const double thickness = ToolpathStockThicknessMm(drawing);
  const bool originOnTop = drawing.camSettings.stockOption == 1;
  // With the origin on top, safe Z is already measured from the stock's surface. Otherwise it is
  // measured from the bottom, so safe Z 20 over 18 mm stock leaves 2 mm.
  const double clearance = originOnTop ? t.safeZ : t.safeZ - thickness;
  if (clearance < kToolpathEps) return ToolpathCheck::SafeZInsideStock;
  // The tolerance lets a cut exactly as deep as the stock pass. When both checks fail, the safe
  // height is the one reported.
  if (t.finalDepth > thickness + kToolpathEps) return ToolpathCheck::DeeperThanStock;
  return ToolpathCheck::Ok;
}

bool LoadToolpathTemplate(CToolpath& t, const std::string& path) {
  CToolpath loaded;
  if (!loaded.LoadTemplate(path)) return false;
  // A template is a set of values: what the toolpath is and machines stays.
  loaded.id = t.id;
  // The file's own kind has already decided which fields were read, so it can be replaced now.
  // Fields absent from the template hold defaults, not this toolpath's earlier values.
  loaded.kind = t.kind;
  loaded.enabled = t.enabled;
  loaded.entityIds = t.entityIds;
  t = std::move(loaded);
  return true;
}

std::string DefaultTemplateName(int kind) {
  return platform::LoadText(IsAlongVectorKind(kind) ? tpd_tid::kCamVectorTemplateName : tpd_tid::kCamContourTemplateName);
}

std::string TemplateFilterText(int kind) {
  return platform::LoadText(IsAlongVectorKind(kind) ? tpd_tid::kCamVectorTemplateFilter : tpd_tid::kCamContourTemplateFilter);
}

}  // namespace cam
