/*
 * Changes the machining data of a CAM drawing and prepares it for display. CamEditStep opens an
 * undo step and hangs a CamUndoState on it, which keeps the toolpath list as serialised bytes and
 * the bridges of chosen entities, before and after the change. AddBridgesToRegions shows the
 * required order: open the step, save an entity's bridges, change them, then commit; leaving
 * without a commit discards the step. Whenever bridges change, the geometry generated from them is
 * removed. The tree rows, the reordering functions and the material setup work directly on the
 * list or the drawing.
 */
#include "cam_window/cam_toolpath_ops.h"

#include <algorithm>
#include <cmath>

#include "cam/cam_geometry.h"
#include "cam/cam_preparation.h"
#include "cam/toolpath.h"
#include "drawing/cam_drawing.h"
#include "drawing/entity_divide.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/byte_stream.h"
#include "platform/string_table.h"
#include "platform/string_ids.h"
#include "platform/text.h"

namespace cam_window {
namespace tid = platform::text_id;

namespace {
// Lengths that differ by no more than this count as equal, so rounding alone neither moves the
// stock nor reports a changed thickness.
constexpr double kEps = 1e-7;

// Serialising the whole list gives a snapshot that later edits cannot touch. A drawing without a
// list gives an empty buffer.
std::vector<uint8_t> ListBytes(CCamDrawing& drawing) {
  platform::ByteWriter out;
  if (CToolpathList* list = ToolpathsOf(drawing)) list->Write(out);
  return out.TakeBuffer();
}

bool ReadList(CCamDrawing& drawing, const std::vector<uint8_t>& bytes) {
  CToolpathList* list = ToolpathsOf(drawing);
  if (!list) return false;
  // Emptied first so that the bytes replace the present toolpaths.
  list->Clear();
  platform::ByteReader in(bytes);
  return list->Read(in, {});
}
}  // namespace

CToolpathList* ToolpathsOf(CCamDrawing& drawing) { return GetToolpaths(drawing); }

// Erased entities stay in the collection, so they have to be skipped by hand.
int CountLiveOfKinds(const CQvxCurves& collection, uint32_t mask) {
  int n = 0;
  for (int i = 0; i < collection.GetCount(); ++i) {
    const CQvxCurve* e = collection.GetAt(i);
    if (!e->IsErased() && e->PassesKindFilter(mask)) ++n;
  }
  return n;
}

// ---------------------------------------------------------------- undo

CamUndoState::CamUndoState(CCamDrawing& drawing) : drawing_(drawing), listBefore_(ListBytes(drawing)) {}

// Must run before the entity's bridges are touched. The first call for an id wins; later ones
// return at once, so the saved state stays the one from before the step. An entity without CAM
// data is recorded with no bridges.
void CamUndoState::SaveBridges(const CQvxCurve& entity) {
  for (const Bridges& b : bridges_)
    if (b.id == entity.GetId()) return;
  Bridges b;
  b.id = entity.GetId();
  if (const CQvxCurveCamData* cam = entity.GetCamData()) b.before.CopyFrom(cam->bridges, false);
  bridges_.push_back(std::move(b));
}

// Entities are looked up again by id, since only ids were kept. One that is gone, or has no CAM
// data, keeps an empty after state.
void CamUndoState::Finish() {
  listAfter_ = ListBytes(drawing_);
  CQvxCurves* c = drawing_.GetCollection();
  for (Bridges& b : bridges_)
    if (const CQvxCurve* e = c ? c->FindById(b.id) : nullptr)
      if (const CQvxCurveCamData* cam = e->GetCamData()) b.after.CopyFrom(cam->bridges, false);
}

bool CamUndoState::Apply(CQvxCurves& collection, bool before) {
  // The list is restored first; if that fails, the bridges are left alone. An entity whose id is
  // no longer found is skipped and the rest are still restored.
  if (!ReadList(drawing_, before ? listBefore_ : listAfter_)) return false;
  for (const Bridges& b : bridges_) {
    CQvxCurve* e = collection.FindById(b.id);
    if (!e) continue;
    e->GetCamData(true)->bridges.CopyFrom(before ? b.before : b.after, false);
    // The pieces between bridges follow the bridges.
    for (int list = 0; list < 3; ++list) cam::RemoveCamGeometry(*e, static_cast<cam::PathList>(list), -1);
  }
  // Toolpaths that came back have no geometry yet; ids may name other ones now.
  cam::RemoveToolpathPieces(collection, -1);
  return true;
}

bool CamUndoState::Undo(CQvxCurves& collection) { return Apply(collection, true); }
bool CamUndoState::Redo(CQvxCurves& collection) { return Apply(collection, false); }

CamEditStep::CamEditStep(CCamDrawing& drawing, int kind) : drawing_(drawing) {
  // The step must exist before the state can be attached to it. The state takes its snapshot of
  // the list while being constructed, so the object has to be created before the first change.
  drawing_.BeginUndoStep(kind);
  auto state = std::make_unique<CamUndoState>(drawing_);
  // The raw pointer is taken before ownership moves to the step, because the unique_ptr is empty
  // afterwards.
  state_ = state.get();
  drawing_.GetCurrentStep()->extra = std::move(state);
}

// Makes an early return enough to drop the step.
CamEditStep::~CamEditStep() {
  if (open_) Discard();
}

void CamEditStep::Commit(const std::string& description) {
  if (!open_) return;
  open_ = false;
  // Finish comes first so that the step already holds the after states when it is committed. The
  // description is set afterwards because it goes to the last step in the undo manager.
  state_->Finish();
  drawing_.CommitEdit();
  drawing_.GetUndo().SetLastDescription(description);
}

// Empties the pending step but puts no data back, so it suits an edit that changed nothing.
// Resetting extra destroys the state, so State() must not be used after this.
void CamEditStep::Discard() {
  if (!open_) return;
  open_ = false;
  CUndoStep* step = drawing_.GetCurrentStep();
  step->extra.reset();
  step->ids.clear();
  step->kind = CUndoStep::kGeneric;
}

// ---------------------------------------------------------------- tree rows

int ToolpathImage(int kind, bool enabled) {
  // An unknown kind takes the nearest valid one, so the result stays within 2 to 9. Kind 3 enabled
  // gives 2 * 3 + 1 = 7; kind 0 disabled is treated as kind 1 and gives 2.
  const int k = std::clamp(kind, 1, 4);
  return 2 * k + (enabled ? 1 : 0);
}

std::vector<TreeToolpathRow> BuildTreeRows(CCamDrawing& drawing) {
  std::vector<TreeToolpathRow> rows;
  CToolpathList* list = ToolpathsOf(drawing);
  const CQvxCurves* c = drawing.GetCollection();
  if (!list) return rows;
  for (int i = 0; i < list->GetCount(); ++i) {
    const CToolpath& t = *list->GetAt(i);
    TreeToolpathRow row;
    row.index = i;
    row.name = t.name;
    row.image = ToolpathImage(t.kind, t.enabled != 0);
    row.childImage = t.enabled ? 1 : 0;
    const std::string format = platform::LoadText(tid::kCamTreeItem);
    for (size_t j = 0; j < t.entityIds.size(); ++j) {
      const CQvxCurve* e = c ? c->FindById(t.entityIds[j]) : nullptr;
      if (!e || e->IsErased()) continue;
      // The number is the position in entityIds, not in the visible rows: with ids 12, 15, 20 and
      // 15 erased, the rows are numbered 1 and 3. The format text must take an int, a string and a
      // long in this order.
      row.children.push_back({t.entityIds[j], platform::text::StrFormat(format.c_str(), static_cast<int>(j + 1),
                                                                         cam::GetCamDescription(*e).c_str(),
                                                                         static_cast<long>(t.entityIds[j]))});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---------------------------------------------------------------- reordering

bool MoveToolpath(CToolpathList& list, int from, int to) {
  if (from < 0 || from >= list.GetCount() || to >= list.GetCount() || from == to) return false;
  // The positions after from close up by one, yet to is used unchanged, so the toolpath ends at
  // the target's old index: moving 0 to 2 in A B C D gives B C A D.
  std::unique_ptr<CToolpath> t = list.Detach(from);
  list.Insert(to, std::move(t));
  return true;
}

bool MoveToolpathItem(CToolpath& toolpath, int32_t sourceId, int32_t targetId) {
  std::vector<int32_t>& ids = toolpath.entityIds;
  const auto c = std::find(ids.begin(), ids.end(), sourceId);
  if (c == ids.end() || sourceId == targetId) return false;
  if (targetId < 0) {
    ids.erase(c);
    ids.push_back(sourceId);
    return true;
  }
  const auto d = std::find(ids.begin(), ids.end(), targetId);
  if (d == ids.end()) return false;
  // The index is taken before the erase, which invalidates both iterators. With 5 6 7 8, moving 5
  // onto 7 inserts at 2 and gives 6 7 5 8; moving 8 onto 6 inserts at 1 and gives 5 8 6 7.
  const auto at = d - ids.begin();
  ids.erase(c);
  ids.insert(ids.begin() + at, sourceId);
  return true;
}

// ---------------------------------------------------------------- bridges

int BridgeCountFor(double contourLength, const CamBridgeValues& v) {
  if (v.mode == 0) return std::max(0, v.count);
  // Written as a negated comparison so that a NaN spacing is refused along with zero and negative
  // ones.
  if (!(v.spacing > kEps) || !std::isfinite(contourLength)) return 0;
  const int n = static_cast<int>(std::trunc(contourLength / v.spacing));
  // The maximum is applied last and wins over the minimum. A length of 250 with spacing 60 gives
  // 4; with a minimum of 2 and a maximum of 3 the result is 3.
  return std::max(0, std::min(std::max(n, v.minCount), v.maxCount));
}

int AddBridgesToContour(CQvxCurve& region, const CQvxCurve& contour, int32_t owner, const CamBridgeValues& v) {
  const int n = BridgeCountFor(contour.GetLength(), v);
  if (n <= 0) return 0;
  CPointArray points;
  // For three bridges the contour is divided into six parts and points 1, 3 and 5 are used, which
  // leaves point 0 free. The highest index is 2n - 1, so 2n points are enough; with fewer, nothing
  // is placed.
  if (drawing::DividePoints(contour, points, 2 * n + 1) < 2 * n) return 0;
  CBridgeList& bridges = region.GetCamData(true)->bridges;
  int placed = 0;
  for (int k = 1; k < 2 * n; k += 2, ++placed) bridges.AddBridge(points[static_cast<size_t>(k)], v.length, v.height, owner);
  for (int list = 0; list < 3; ++list) cam::RemoveCamGeometry(region, static_cast<cam::PathList>(list), -1);
  return placed;
}

int KeepOnlyRegionsSelected(CQvxCurves& c) {
  int regions = 0;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve& e = *c.GetAt(i);
    if (!e.IsSelected()) continue;
    // Erased entities that are still selected are deselected too, so the count covers live regions
    // only.
    if (e.IsErased() || e.GetKind() != drawing::kKindRegion || e.GetId() == kStockEntityId)
      CQvxCurve::SelectEntity(e, false, 0);
    else
      ++regions;
  }
  return regions;
}

int AddBridgesToRegions(CCamDrawing& drawing, const BridgeCommandValues& values, std::string& shown) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return 0;
  CamEditStep step(drawing, CUndoStep::kBridges);
  int regions = 0;
  {
    // The inner block ends the edit lock before the step is committed below.
    const CCadDrawing::EditLock lock(drawing);
    for (int i = 1; i < c->GetCount(); ++i) {
      CQvxCurve& e = *c->GetAt(i);
      if (e.IsErased() || e.GetKind() != drawing::kKindRegion || e.GetId() == kStockEntityId) continue;
      if (values.bridges.applyTo == 1 && !e.IsSelected()) continue;
      const CQvxCurveCamData* cam = e.GetCamData();
      if (values.bridges.existing == 0 && cam && cam->bridges.GetCount() > 0) continue;
      // Saved before RemoveAll, or undo would have no old bridges to bring back.
      step.State().SaveBridges(e);
      drawing.GetCurrentStep()->AddEntityId(e.GetId());
      e.GetCamData(true)->bridges.RemoveAll();
      // The region's own contour is stored under owner -1 and its loops under their index from 0.
      // A region still counts as changed when no bridge fits, since its old ones were removed.
      AddBridgesToContour(e, e, -1, values.bridges);
      for (int k = 0; k < e.GetRegionLoopCount(); ++k) AddBridgesToContour(e, *e.GetRegionLoop(k), k, values.bridges);
      ++regions;
    }
  }
  // Nothing was touched, so the step's destructor discards it, and shown keeps its former text.
  if (regions == 0) return 0;
  shown = platform::text::StrFormat(platform::LoadText(tid::kCamAddedBridges).c_str(), regions);
  step.Commit(platform::text::StrFormat(platform::LoadText(tid::kCamAddingBridges).c_str(), regions));
  return regions;
}

// ---------------------------------------------------------------- material

namespace {
// With a size of 100, a low end of -50 gives 1 and -100 gives 2. Zero, like each other offset,
// gives 0.
int OriginChoice(double lowEnd, double size) {
  if (std::fabs(-lowEnd - size / 2) < kEps) return 1;
  if (std::fabs(-lowEnd - size) < kEps) return 2;
  return 0;
}

// Gives the full extents of the stock, from which callers take the lower edges. False means there
// is no collection, no stock entity or a null box.
bool StockCorner(CCamDrawing& drawing, CRectD& box) {
  CQvxCurves* c = drawing.GetCollection();
  CQvxCurve* stock = c ? c->FindById(kStockEntityId) : nullptr;
  if (!stock) return false;
  box = stock->GetExtents();
  return !box.IsNull();
}
}  // namespace

MaterialValues ReadMaterial(CCamDrawing& drawing) {
  MaterialValues v;
  const CCamDrawingSettings& s = drawing.camSettings;
  v.width = s.stockX;
  v.height = s.stockY;
  v.thickness = s.stockThickness;
  v.originZ = s.stockOption == 1 ? 1 : 0;
  v.locked = true;
  if (const CQvxCurves* c = drawing.GetCollection()) {
    v.unitName = c->unitName;
    v.unitAbbreviation = c->unitAbbreviation;
    v.unitFactor = c->unitFactor;
  }
  v.tolerance = drawing.settings.tolerance;
  if (CRectD box; StockCorner(drawing, box)) {
    v.originX = OriginChoice(std::min(box.left, box.right), v.width);
    v.originY = OriginChoice(std::min(box.top, box.bottom), v.height);
  }
  return v;
}

bool ApplyMaterial(CCamDrawing& drawing, const MaterialValues& v, bool& zWarning) {
  CCamDrawingSettings& s = drawing.camSettings;
  // Compared before the settings are overwritten below, otherwise a change could no longer be
  // seen.
  const bool zChanged = (s.stockOption == 1) != (v.originZ == 1) || std::fabs(s.stockThickness - v.thickness) > kEps;
  s.stockOption = v.originZ == 1 ? 1 : 0;
  s.stockThickness = v.thickness;
  s.tolerance = v.tolerance;
  drawing.settings.tolerance = v.tolerance;
  drawing::SetCurrentLinearTolerance(v.tolerance);
  drawing.UpdateTolerance();
  const CToolpathList* list = ToolpathsOf(drawing);
  zWarning = zChanged && list && list->GetCount() > 0;
  bool moved = false;
  CRectD box;
  if (StockCorner(drawing, box)) {
    const double oldLeft = std::min(box.left, box.right), oldBottom = std::min(box.top, box.bottom);
    // Inverse of OriginChoice: for a stock 200 wide, choices 0, 1 and 2 put the left edge at 0,
    // -100 and -200. The size comes from the drawing's settings; the width and height in v are not
    // read.
    const double left = v.originX * s.stockX * -0.5, bottom = v.originY * s.stockY * -0.5;
    const double dx = left - oldLeft, dy = bottom - oldBottom;
    if (std::fabs(dx) > kEps || std::fabs(dy) > kEps) {
      const CCadDrawing::EditLock lock(drawing);
      // Everything shifts by the same offset, so the parts keep their place on the stock. The file
      // extents are then set to the stock's new rectangle.
      drawing.GetCollection()->MoveAll(dx, dy);
      drawing.fileExtents = CRectD(left, bottom, left + s.stockX, bottom + s.stockY);
      drawing.fileExtentsKnown = 1;
      moved = true;
    }
  }
  drawing.MarkModified();
  return moved;
}

}  // namespace cam_window
