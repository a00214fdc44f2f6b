/*
 * Builds the viewer's menu, carries out the commands that need no window, and writes the shown
 * drawing to disk for saving or for the companion CAD program. Both file routes go through
 * SaveShownDrawing, which picks between the drawing itself and a temporary export copy, so
 * exploding and scaling never touch what is on screen. Switches and the snap step live in the
 * shared viewer settings, apart from radial snap, which belongs to the single viewer. The
 * hand-over functions sit in one static slot and are tested before use.
 */
#include "wing_editors/viewer_commands.h"

#include "drawing/cad_drawing.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing_editors/child_cad_viewer.h"

namespace wing_editors {

// Lists the full menu first and then strikes out what this viewer cannot offer. The entries that
// can be struck share their block with the save entry, so two separators never end up side by
// side.
std::vector<ViewerMenuItem> ViewerMenu(const CChildCadViewer& viewer, bool siblingAvailable) {
  const ViewerSettings& s = SharedViewerSettings();
  std::vector<ViewerMenuItem> menu = {
      {kFitToScreen, platform::LoadText(platform::text_id::kFitToScreen)},
      {kZoomIn, platform::LoadText(platform::text_id::kZoomIn)},
      {kZoomOut, platform::LoadText(platform::text_id::kZoomOut)},
      {},
      {kSaveImage, platform::LoadText(platform::text_id::kSaveImageToKv1FileOrmalt)},
      {kOpenInCad, platform::LoadText(platform::text_id::kOpenImageInOrmalt)},
      {kFullScreenPreview, platform::LoadText(platform::text_id::kFastFullscreenPreview)},
      {},
      {kShowTips, platform::LoadText(platform::text_id::kShowTipMessage), s.showHelpLine != 0},
      {kShowCoordinates, platform::LoadText(platform::text_id::kShowCursorCoordinates), s.showMousePosition != 0},
      {kCadCursor, platform::LoadText(platform::text_id::kUseCadTypeCursor), s.showCadCursor != 0},
      {},
      {kRadialSnap, platform::LoadText(platform::text_id::kEnableRadialSnapForLength), viewer.RadialSnapEnabled},
      {kRadialSnapStep, platform::LoadText(platform::text_id::kSetRadialSnapStep)},
      {},
      {kHelpGraphicInput, platform::LoadText(platform::text_id::kHelpAbout2DGraphicInputValue)},
  };
  std::erase_if(menu, [&](const ViewerMenuItem& item) {
    return (item.id == kFullScreenPreview && !viewer.AllowFullScreen) || (item.id == kOpenInCad && !siblingAvailable);
  });
  return menu;
}

bool RunViewerCommand(CChildCadViewer& viewer, int id, CSettingsFile& ini) {
  ViewerSettings& s = SharedViewerSettings();
  switch (id) {
    case kFitToScreen:
      viewer.ZoomFit();
      return true;
    // The two factors are near inverses (1.5 x 0.66666 = 0.99999), so zooming in and then out
    // returns almost exactly to the starting scale.
    case kZoomIn:
      viewer.ZoomBy(kMenuZoomIn, false);
      return true;
    case kZoomOut:
      viewer.ZoomBy(kMenuZoomOut, false);
      return true;
    case kShowTips:
      // The flag is flipped before it is tested, so the branch below acts on the new state.
      s.showHelpLine = !s.showHelpLine;
      if (s.showHelpLine)
        viewer.StartTips();
      else
        viewer.StopTips();
      return true;
    case kShowCoordinates:
      s.showMousePosition = !s.showMousePosition;
      viewer.Redraw();
      return true;
    case kCadCursor:
      s.showCadCursor = !s.showCadCursor;
      viewer.Redraw();
      ini.WriteInt(kViewerSection, "SHOW_CAD_CURSOR", s.showCadCursor);
      return true;
    case kRadialSnap:
      viewer.RadialSnapEnabled = !viewer.RadialSnapEnabled;
      return true;
    case kSaveImage:
      OnSaveImage(viewer);
      return true;
    default:
      return false;
  }
}

// An erased smart shape counts too. False for a missing or empty collection and for one that holds
// only erased plain entities.
bool NeedsExportCopy(const CCadDrawing& drawing) {
  const CQvxCurves* c = drawing.GetCollection();
  if (!c) return false;
  for (int i = 0; i < c->GetCount(); ++i) {
    const CQvxCurve* e = c->GetAt(i);
    if (!e->IsErased() || e->GetKind() == drawing::kKindSmartShape) return true;
  }
  return false;
}

// The shown drawing must have a collection, since it is dereferenced untested. Exploding comes
// before scaling so that the pieces are scaled along with the rest.
void MakeExportCopy(const CCadDrawing& shown, CCadDrawing& copy, const CUnitsOfMeasure& units,
                    bool noInchConversion) {
  copy.Initialize({}, nullptr);
  CQvxCurves& target = *copy.GetCollection();
  target.Merge(*shown.GetCollection(), false, nullptr, false);
  // The count is read afresh on each pass, so pieces that Explode appends are visited as well.
  for (int i = 0; i < target.GetCount(); ++i) {
    CQvxCurve* e = target.GetAt(i);
    if (e->GetKind() == drawing::kKindSmartShape) drawing::Explode(*e, target, nullptr, i);
  }
  if (units.IsInch()) {
    // With 25.4 mm to the inch, a length of 254 becomes 10. Under noInchConversion the numbers
    // stay as they are and only the unit is set.
    if (!noInchConversion) target.ScaleAll(CPoint2D(0, 0), 1.0 / kMMPerInch);
    target.SetUnits("inch", "in", kMMPerInch);
  }
  target.RecomputeExtents(false);
  copy.GetExtents();
}

bool SaveShownDrawing(CCadDrawing& shown, const std::string& path, const CUnitsOfMeasure& units,
                      bool noInchConversion) {
  CCadDrawing copy;
  CCadDrawing* toSave = &shown;
  if (NeedsExportCopy(shown)) {
    MakeExportCopy(shown, copy, units, noInchConversion);
    toSave = &copy;
  }
  // Reached with the shown drawing itself when it has no collection, because NeedsExportCopy
  // answers false for that.
  if (!toSave->GetCollection()) return false;
  toSave->GetExtents();
  return toSave->Save(path, false) != 0;
}

void OnSaveImage(CChildCadViewer& viewer) {
  if (!viewer.Drawing || !viewer.Drawing->GetCollection()) return;
  platform::FileRequest request;
  request.fileName = "Picture.kv1";
  request.defaultExtension = ".kv1";
  request.filters = {{platform::LoadText(platform::text_id::kOrmaltFileKv1), {"*.kv1"}}};
  const auto path = platform::UI().ChooseFileToSave(request);
  // A failed save has shown its message and changed nothing.
  if (path) SaveShownDrawing(*viewer.Drawing, *path, *g_pUnits(), viewer.NoInchConversion);
}

namespace {
// A static inside the function is built on first use, so installing works however early it
// happens.
SiblingCadHandOver& InstalledSiblingCad() {
  static SiblingCadHandOver handOver;
  return handOver;
}
// The files handed over in this run are numbered so none overwrites one
// the companion may still be reading.
int& SiblingCadFileCounter() {
  static int counter = 1;
  return counter;
}
}  // namespace

void InstallSiblingCadHandOver(SiblingCadHandOver handOver) { InstalledSiblingCad() = std::move(handOver); }

bool SiblingCadAvailable() {
  const SiblingCadHandOver& h = InstalledSiblingCad();
  // The functions are tested before the call because calling an empty std::function throws. The
  // folder function is not required.
  return h.isAvailable && h.openFile && h.isAvailable();
}

bool OnOpenInCad(CChildCadViewer& viewer) {
  if (!viewer.Drawing || !viewer.Drawing->GetCollection() || !SiblingCadAvailable()) return false;
  const SiblingCadHandOver& h = InstalledSiblingCad();
  // The file name is appended directly, so the folder must end with its separator. Without a
  // folder function the path is relative to the current directory.
  std::string path = h.folder ? h.folder() : std::string();
  path += "OrmaltFile";
  // The number is used up even when the save fails: if file 1 fails, the next attempt writes file
  // 2.
  path += std::to_string(SiblingCadFileCounter()++);
  path += ".kv1";
  if (!SaveShownDrawing(*viewer.Drawing, path, *g_pUnits(), viewer.NoInchConversion)) return false;
  h.openFile(path);
  return true;
}

double RadialSnapStepShown(const CUnitsOfMeasure& units) {
  return units.LengthToDisplay(SharedViewerSettings().radialSnapStepMM);
}

void StoreRadialSnapStep(double typed, const CUnitsOfMeasure& units, CSettingsFile& ini) {
  SharedViewerSettings().radialSnapStepMM = RadialStepMMFromDisplay(typed, units);
  // Writes the value just stored, in millimetres and already clamped, not the typed one.
  ini.WriteDouble(kViewerSection, "RadialSnapStepMM", SharedViewerSettings().radialSnapStepMM);
}

}  // namespace wing_editors
