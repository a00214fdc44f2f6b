/*
 * Builds a CAM project from typed stock values or from the wizard's parts, and opens, saves, backs
 * up and closes it. Both ways of building initialise the drawing first and then add the stock
 * outline as entity 0, so the later loops over the parts start at index 1. The hand-over path
 * copies the parts under fresh ids and records their label marks by those ids before it places
 * bridges and makes toolpaths, because both look the marks up. The count of running scripts holds
 * back backups and closing, and a backup in progress delays closing and destruction.
 */
#include "cam_window/cam_document.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "cam/toolpath.h"
#include "drawing/cam_data.h"
#include "drawing/cam_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/entity_divide.h"
#include "drawing/entity_explode.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "geometry/point_array.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

namespace {
constexpr int kKindPolyline = 6, kKindRegion = 12, kKindText = 13;
constexpr auto kBackupPoll = std::chrono::milliseconds(250);

// Only a dot after the last slash counts: "jobs.kv2/part" is refused and "part.KV2" accepted.
bool HasKv2Extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return platform::text::EqualsNoCase(path.substr(dot), ".kv2");
}

void CopyAttributes(CQvxCurve& to, const CQvxCurve& from) {
  to.SetLayer(from.GetLayer());
  to.SetColor(from.GetColor());
}
}  // namespace

// Returned by reference, so that one caller can fill the slot and OnNewDocument can move the
// content out.
std::unique_ptr<CamHandOver>& PendingCamHandOver() {
  static std::unique_ptr<CamHandOver> slot;
  return slot;
}

CDocCam::CDocCam() : drawing_(std::make_unique<CCamDrawing>()), drawingList_(std::make_unique<CDrawingList>()) {
  drawing_->documentNumber = SerialNumber();
}

// A backup works on the drawing this object owns, so destruction polls until it has ended.
CDocCam::~CDocCam() {
  while (drawing_->IsBackupRunning()) std::this_thread::sleep_for(kBackupPoll);
}

// An origin factor of 0 puts the left or bottom edge on zero, 1 the middle and 2 the opposite
// edge. With a width of 300 and originX 1, the stock runs from -150 to 150. Sizes are in drawing
// units. It has to be the first entity added, since other loops skip index 0 as the stock.
void CDocCam::AddStockOutline(double width, double height, int originX, int originY) {
  CQvxCurves& c = *drawing_->GetCollection();
  const double left = originX * width * -0.5, bottom = originY * height * -0.5;
  CQvxCurve rectangle;
  rectangle.MakeRectangle(CPoint2D(left, bottom), width, height, 0.0, 0.0);
  CQvxCurve* stock = c.GetAt(c.AddNew());
  stock->MakeRegion(rectangle, false, false, 0);
  stock->SetLayer(-1);
  const CadCamSettings& s = TheCadCamSettings();
  // Clamped before it is narrowed: a setting of 300 would otherwise wrap to 44 in eight bits.
  stock->SetRegionTransparency(static_cast<uint8_t>(std::clamp(s.camMaterialBlockTransparency, 0, 100)));
  stock->SetRegionFillColor(static_cast<int16_t>(s.camMaterialBlockColour));
  drawing_->fileExtents = CRectD(left, bottom, left + width, bottom + height);
  drawing_->fileExtentsKnown = 1;
}

// The last step of both ways of building, when all entities are in place.
void CDocCam::FinishNewProject() {
  drawing_->GetCollection()->GetCurrentPrintArea(drawing_.get());
  drawing_->viewRect = viewRect;
}

bool CDocCam::NewProject(const NewCamProjectValues& v) {
  std::string untitled = platform::LoadText(platform::text_id::kUntitled);
  // The title later serves as the proposed file name in DoSave, so it goes without spaces.
  std::replace(untitled.begin(), untitled.end(), ' ', '_');
  title = untitled;
  drawing_->Initialize({}, nullptr);
  CQvxCurves& c = *drawing_->GetCollection();
  // A drawing is in millimetres or in inches, whatever the table's factor says.
  c.SetUnits(v.unitName, v.unitAbbreviation, v.IsInch() ? kMMPerInch : 1.0);
  c.unitScale = 1.0;
  CCamDrawingSettings& s = drawing_->camSettings;
  s.stockX = v.width;
  s.stockY = v.height;
  s.stockThickness = v.thickness;
  s.stockOption = v.originZ == 1 ? 1 : 0;
  s.tolerance = v.tolerance;
  // The tolerance is kept twice. This one becomes the program's current tolerance when the window
  // is activated.
  drawing_->settings.tolerance = v.tolerance;
  AddStockOutline(v.width, v.height, v.originX, v.originY);
  FinishNewProject();
  modified_ = false;
  return true;
}

// Uses the hand-over up: its collection is moved and scaled in place and then released. The
// collection must not be null, which OnNewDocument checks before the call.
bool CDocCam::NewFromHandOver(CamHandOver& h, bool programInch) {
  const platform::WaitCursor wait;
  title = h.title;
  drawing_->Initialize(h.title, nullptr);
  CQvxCurves& c = *drawing_->GetCollection();
  CQvxCurves& pending = *h.collection;
  const CamWizardValues& w = h.wizard;
  // The same offset as the stock corner in AddStockOutline, applied before any scaling because the
  // wizard's lengths are millimetres. A 300 mm stock with originX 1 moves the parts by -150 mm.
  pending.MoveAll(w.originX * w.stockWidth * -0.5, w.originY * w.stockHeight * -0.5);

  const CadCamSettings& settings = TheCadCamSettings();
  double divisor = 1.0, tolerance = settings.tollCamMM;
  if (programInch) {
    // The factor is read while the collection still has its old unit, so this comes before
    // SetUnits.
    pending.ScaleAll(CPoint2D(0, 0), MillimetresToInches(pending.unitFactor));
    pending.SetUnits("inch", "in", kMMPerInch);
    c.SetUnits("inch", "in", kMMPerInch);
    tolerance = settings.tollCamInches;
    divisor = kMMPerInch;
  } else {
    c.SetUnits("millimeter", "mm", 1.0);
  }
  c.unitScale = 1.0;
  pending.unitScale = 1.0;
  drawing_->settings.tolerance = tolerance;
  CCamDrawingSettings& s = drawing_->camSettings;
  s.tolerance = tolerance;
  // In an inch project 300 mm becomes 300 / 25.4, about 11.81.
  s.stockX = w.stockWidth / divisor;
  s.stockY = w.stockHeight / divisor;
  s.stockThickness = w.stockThickness / divisor;
  s.stockOption = w.zOriginTop;
  AddStockOutline(s.stockX, s.stockY, w.originX, w.originY);

  // Texts become their outlines (and regions of them their loops), every
  // piece keeping the text's layer, colour and label mark.
  struct Piece {
    CQvxCurve* entity;
    int32_t mark;
  };
  // Holds plain pointers into pending and exploded. Both collections, and the addresses of their
  // entities, must last until the loop that copies the pieces is done.
  std::vector<Piece> pieces;
  CQvxCurves exploded;
  for (int i = 0; i < pending.GetCount(); ++i) {
    CQvxCurve& e = *pending.GetAt(i);
    if (e.IsErased()) continue;
    const auto found = h.labelMarks.find(e.GetId());
    const int32_t mark = found == h.labelMarks.end() ? 0 : found->second;
    if (e.GetKind() != kKindText) {
      // Only outlines of texts carry a mark; one recorded for another kind of entity is dropped
      // here.
      pieces.push_back({&e, 0});
      continue;
    }
    CQvxCurves glyphs;
    drawing::Explode(e, glyphs, nullptr, i);
    for (int g = 0; g < glyphs.GetCount(); ++g) {
      CQvxCurve& piece = *glyphs.GetAt(g);
      CQvxCurves loops;
      const bool region = piece.GetKind() == kKindRegion &&
                          drawing::Explode(piece, loops, nullptr, g) == drawing::ExplodeResult::kPieces;
      // A region glyph gives one piece for each of its loops, so an "O" with two loops gives two.
      // Any other glyph, or a region that does not explode, goes in as the single piece g.
      const CQvxCurves& from = region ? loops : glyphs;
      for (int k = region ? 0 : g; k < (region ? from.GetCount() : g + 1); ++k) {
        CQvxCurve* copy = exploded.GetAt(exploded.AddNew());
        copy->CopyFrom(*from.GetAt(k));
        CopyAttributes(*copy, e);
        pieces.push_back({copy, mark});
      }
    }
  }

  const bool fitPolylines = settings.camArcPolylines != 0, fitRegions = settings.camArcRegions != 0;
  // The hand-over's layers by name in the document's table.
  std::vector<int16_t> layerOf;
  if (LayerTable *to = c.GetLayers(), *from = pending.GetLayers(); to && from)
    for (int k = 0; k < from->GetSize(); ++k) {
      const Layer& layer = *from->GetAt(k);
      // A layer whose name the document already has is reused, and a missing one is added. If
      // layer 2 of the hand-over is found at 5, layerOf[2] is 5; a negative result falls back to
      // layer 0.
      int at = to->FindByName(layer.name);
      if (at < 0) at = to->Add(layer);
      layerOf.push_back(static_cast<int16_t>(std::max(at, 0)));
    }
  labelMarks_.clear();
  for (const Piece& p : pieces) {
    CQvxCurve* e = c.GetAt(c.AddNew());
    // The fresh id is put back after CopyFrom, so that the entity keeps an id of this drawing and
    // the key in labelMarks_ matches it.
    const int32_t id = e->GetId();
    e->CopyFrom(*p.entity);
    e->SetId(id);
    const int16_t layer = e->GetLayer();
    // A layer outside the map, which is empty when either table is missing, becomes layer 0.
    e->SetLayer(layer >= 0 && layer < static_cast<int>(layerOf.size()) ? layerOf[static_cast<size_t>(layer)] : 0);
    if (fitPolylines && e->GetKind() == kKindPolyline) e->FitArcs(tolerance);
    if (fitRegions && e->GetKind() == kKindRegion) {
      // The pieces are already in drawing units here, as is the tolerance. The outline and its
      // inner loops are fitted separately.
      e->FitArcs(tolerance);
      for (int k = 0; k < e->GetRegionLoopCount(); ++k) e->GetRegionLoop(k)->FitArcs(tolerance);
    }
    if (p.mark != 0) labelMarks_[id] = p.mark;
    // Label outlines keep their part; every other entity has none.
    if (p.mark != 0 || e->FindWork()) e->Work().partLink = p.mark;
  }
  // The pointers in pieces that lead into this collection are invalid from here on.
  h.collection.reset();

  for (int i = 1; i < c.GetCount(); ++i) c.GetAt(i)->GetCamData(true);

  if (w.applyBridges) {
    // The same test picks the entities of the cutting toolpath below, so bridges go only to
    // regions that get cut.
    const auto takesBridges = [&](const CQvxCurve& e) {
      return e.GetKind() == kKindRegion && LabelMark(e.GetId()) <= 0;
    };
    for (int i = 1; i < c.GetCount(); ++i) {
      CQvxCurve& e = *c.GetAt(i);
      if (!takesBridges(e)) continue;
      CBridgeList& bridges = e.GetCamData(true)->bridges;
      bridges.RemoveAll();
      // The outline goes first as loop -1, then the inner loops from 0; the first refusal stops
      // the rest.
      bool placed = AddBridgesToLoop(e, bridges, w.bridges, -1, divisor);
      for (int k = 0; placed && k < e.GetRegionLoopCount(); ++k)
        placed = AddBridgesToLoop(*e.GetRegionLoop(k), bridges, w.bridges, k, divisor);
      if (!placed) {
        // Bridges on some parts only would pass unnoticed: none get them, and the user hears why once.
        for (int k = 1; k <= i; ++k)
          if (takesBridges(*c.GetAt(k))) c.GetAt(k)->GetCamData(true)->bridges.RemoveAll();
        platform::ShowWarning(platform::LoadText(platform::text_id::kCamBridgesNotAdded));
        break;
      }
    }
  }

  if (CToolpathList* list = GetToolpaths(*drawing_)) {
    auto base = [&](CToolpath& t, const CCamTool& tool) {
      t.enabled = 1;
      t.tool = tool;
      t.startDepth = 0.0;
      t.allowance = 0.0;
      // The toolpath holds millimetres; the drawing's tolerance is in its own unit.
      t.tolerance = programInch ? InchesToMillimetres(tolerance) : tolerance;
      // Toolpaths hold millimetres like the wizard, so these values are not divided as the stock
      // sizes were.
      t.safeZ = w.safeZ;
      t.homeX = w.homeX;
      t.homeY = w.homeY;
      t.homeZ = w.homeZ;
    };
    CToolpath cutting;
    cutting.name = platform::LoadText(platform::text_id::kCamPartsCutting);
    cutting.kind = CToolpath::kProfile;
    base(cutting, w.cuttingTool);
    // The cut goes through the whole stock, for instance 10 mm deep in a 10 mm sheet.
    cutting.finalDepth = w.stockThickness;
    cutting.cornerOvercut = w.cornerOvercut ? 1 : 0;
    for (int i = 1; i < c.GetCount(); ++i) {
      const CQvxCurve& e = *c.GetAt(i);
      if (e.GetKind() == kKindRegion && LabelMark(e.GetId()) <= 0) cutting.entityIds.push_back(e.GetId());
    }
    list->AddCopy(cutting);
    if (w.applyEngraving) {
      CToolpath engraving;
      engraving.name = platform::LoadText(platform::text_id::kCamLabelsEngraving);
      engraving.kind = CToolpath::kAlongVector;
      base(engraving, w.engravingTool);
      engraving.finalDepth = w.engravingDepth;
      for (int i = 1; i < c.GetCount(); ++i) {
        const CQvxCurve& e = *c.GetAt(i);
        // Marked regions are passed over: engraving follows the loops that the texts were exploded
        // into.
        if (e.GetKind() != kKindRegion && LabelMark(e.GetId()) != 0) engraving.entityIds.push_back(e.GetId());
      }
      list->AddCopy(engraving);
    }
  }
  FinishNewProject();
  modified_ = true;
  // SaveModified recomputes modified_ from the drawing's count, so the flag alone would not bring
  // up the question to save.
  drawing_->MarkModified();
  return true;
}

bool CDocCam::OnNewDocument(const std::function<std::optional<NewCamProjectValues>()>& askValues) {
  // The move empties the slot before anything else happens, so a hand-over is tried once even if
  // it has no collection. In that case the values are asked for instead.
  if (std::unique_ptr<CamHandOver> pending = std::move(PendingCamHandOver()); pending && pending->collection)
    return NewFromHandOver(*pending, g_pUnits()->IsInch());
  const std::optional<NewCamProjectValues> values = askValues ? askValues() : std::nullopt;
  return values && NewProject(*values);
}

int32_t CDocCam::LabelMark(int32_t entityId) const {
  const auto found = labelMarks_.find(entityId);
  return found == labelMarks_.end() ? 0 : found->second;
}

// Divides the loop into twice as many parts as it gets bridges and uses the odd division points.
// In mode 0, a count of 8 and a length of 5 on a 400 mm loop give min(16, 40) = 16 divisions and
// bridges at points 1, 3 up to 15. In the distance mode, a spacing of 40 on a 100 mm loop gives 2,
// raised to a minimum of 4, hence 8 divisions.
bool CDocCam::AddBridgesToLoop(const CQvxCurve& loop, CBridgeList& bridges, const CamBridgeValues& v, int loopIndex,
                               double divisor) {
  // Loop lengths are divided by these: 0 would make the count infinite.
  const auto bridgeValueUsable = [](double x) { return std::isfinite(x) && x > 0; };
  if (!bridgeValueUsable(divisor) || !bridgeValueUsable(v.length) ||
      (v.mode != 0 && !bridgeValueUsable(v.spacing)))
    return false;
  const double length = loop.GetLength();
  // Counted in double, so that no quotient reaches an int before it is bounded.
  double c = 0;
  if (v.mode == 0) {
    c = std::min(2.0 * v.count, std::trunc(length / (v.length / divisor) * 0.5));
  } else {
    // The distance is in millimetres like the other lengths: it goes to
    // drawing units before the loop is measured against it.
    const double n = std::trunc(length / (v.spacing / divisor));
    c = 2.0 * std::min(std::max(n, static_cast<double>(v.minCount)), static_cast<double>(v.maxCount));
  }
  // A loop too short for a bridge is no failure, so the caller shows no warning. The negated test
  // also catches a value that is not a number.
  if (!(c >= 2)) return true;
  // Leaves room for the divisions + 1 passed to DividePoints.
  if (c > std::numeric_limits<int>::max() - 1) return false;
  const int divisions = static_cast<int>(c);
  CPointArray points;
  // With fewer points than divisions the loop below would read past the end of the array.
  if (drawing::DividePoints(loop, points, divisions + 1) < divisions) return true;
  for (int k = 1; k < divisions; k += 2)
    bridges.AddBridge(points[static_cast<size_t>(k)], v.length / divisor, v.height / divisor, loopIndex);
  return true;
}

bool CDocCam::OpenDrawingFile(const std::string& path) {
  // Set before reading, so after a failure both still name the file that was tried.
  pathName = path;
  title = path;
  bool result = false;
  if (!HasKv2Extension(path))
    platform::ShowError(platform::LoadText(platform::text_id::kInvalidFileFormat));
  else
    result = drawing_->Open(path, true, false) != 0;
  lastResult = result;
  return result;
}

bool CDocCam::OnOpenDocument(const std::string& path) {
  const bool ok = OpenDrawingFile(path);
  if (ok) drawing::SetCurrentLinearTolerance(drawing_->settings.tolerance);
  return ok;
}

bool CDocCam::OnSaveDocument(const std::string& path) {
  const bool result = drawing_->Save(path, TheCadCamSettings().zipCamFile != 0) != 0;
  lastResult = result;
  if (result) {
    modified_ = false;
    pathName = path;
    title = path;
  }
  return result;
}

std::string CDocCam::ProposedFileName(const std::string& title) {
  return drawing_view::ProposedDocumentFileName(title, ".kv2");
}

bool CDocCam::DoSave(const std::string* path, bool replace) {
  std::string target = path ? *path : std::string();
  if (target.empty()) {
    platform::FileRequest request;
    request.caption = platform::LoadText(platform::text_id::kCamSaveAsCaption);
    // A known path is proposed first, then the title if replace is set, otherwise nothing.
    request.fileName = !pathName.empty() ? pathName : replace ? ProposedFileName(title) : std::string();
    request.defaultExtension = ".kv2";
    request.filters = {{platform::LoadText(platform::text_id::kCamFileFilter), {"*.kv2"}}};
    const auto chosen = platform::UI().ChooseFileToSave(request);
    if (!chosen) return false;
    target = *chosen;
  }
  const platform::WaitCursor wait;
  // The drawing is written through a temporary file: a failed save leaves
  // whatever file was there as it was.
  if (!OnSaveDocument(target)) return false;
  if (replace) pathName = target;
  return true;
}

bool CDocCam::SaveModified() {
  // Whatever SetModified stored is overwritten here; the drawing's own count decides.
  modified_ = drawing_->GetModifiedCount() > 0;
  return !modified_ || drawing_view::AskToSaveChanges(pathName, title, [this] { return Save(); });
}

// The wait comes before the script test, so a running backup delays a refusal too, and it blocks
// the calling thread.
bool CDocCam::OnCloseDocument() {
  while (drawing_->IsBackupRunning()) std::this_thread::sleep_for(kBackupPoll);
  if (runningScripts > 0) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kCamScriptRunningNoClose));
    return false;
  }
  return true;
}

void CDocCam::BackupDrawing() {
  // Tested again here, because a script may have started after the interval was read.
  if (runningScripts > 0) return;
  drawing_->Backup();
}

int CDocCam::BackupIntervalSeconds() const {
  const CadCamSettings& s = TheCadCamSettings();
  // An interval of 0 means no backups.
  return runningScripts > 0 || !s.camBackup ? 0 : s.secondsBetweenBackupsCam;
}
