#include "cam/cam_geometry.h"

#include "drawing/cam_data.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"

namespace cam {
namespace {
bool Matches(const CQvxCurve& e, int32_t key) { return !e.IsErased() && (key < 0 || e.GetLayer() == -key); }

CQvxCurves* List(const CQvxCurve& entity, PathList list) {
  CQvxCurveCamData* cam = const_cast<CQvxCurve&>(entity).GetCamData(false);
  return cam ? cam->paths[list].get() : nullptr;
}
}  // namespace

void RemoveCamGeometry(CQvxCurve& entity, PathList list, int32_t key) {
  CQvxCurves* c = List(entity, list);
  if (!c) return;
  for (int i = c->GetCount() - 1; i >= 0; --i)
    if (key < 0 || c->GetAt(i)->GetLayer() == -key) c->RemoveAt(i);
}

bool HasCamGeometry(const CQvxCurve& entity, PathList list, int32_t key) {
  const CQvxCurves* c = List(entity, list);
  if (!c) return false;
  for (int i = 0; i < c->GetCount(); ++i)
    if (Matches(*c->GetAt(i), key)) return true;
  return false;
}

bool GetCamPathPoint(const CQvxCurve& entity, int end, int32_t key, CPoint2D& point) {
  const CQvxCurves* c = List(entity, HasCamGeometry(entity, kBridgedPieces, key) ? kBridgedPieces : kPaths);
  if (!c) return false;
  const CQvxCurve* found = nullptr;
  for (int i = 0; i < c->GetCount(); ++i)
    if (Matches(*c->GetAt(i), key)) {
      found = c->GetAt(i);
      if (end == 0) break;
    }
  return found && found->GetEndPoint(end == 0 ? 0 : 1, point);
}

void CopyUnitsToCamData(CQvxCurve& entity, const CQvxCurves& drawing) {
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  for (auto& p : cam->paths) {
    p->unitName = drawing.unitName;
    p->unitAbbreviation = drawing.unitAbbreviation;
    p->unitFactor = drawing.unitFactor;
    p->unitScale = drawing.unitScale;
  }
}

void SetMoveInfo(CQvxCurve& entity, double startHeight, double endHeight, bool fast, bool home) {
  CQvxCurveCamData* cam = entity.GetCamData(true);
  cam->moveStartHeight = startHeight;
  cam->moveEndHeight = endHeight;
  cam->fast = fast ? 1 : 0;
  cam->home = home ? 1 : 0;
  cam->moveInfoValid = 1;
}

bool GetMoveInfo(const CQvxCurve& entity, double& startHeight, double& endHeight, bool& fast, bool& home) {
  const CQvxCurveCamData* cam = const_cast<CQvxCurve&>(entity).GetCamData(false);
  if (!cam || !cam->moveInfoValid) return false;
  startHeight = cam->moveStartHeight;
  endHeight = cam->moveEndHeight;
  fast = cam->fast != 0;
  home = cam->home != 0;
  return true;
}

CQvxCurve* AddGenerated(CQvxCurve& entity, PathList list, int32_t toolpathId) {
  CQvxCurves& c = *entity.GetCamData(true)->paths[list];
  CQvxCurve* e = c.GetAt(c.AddNew());
  e->SetLayer(static_cast<int16_t>(-toolpathId));
  e->SetLinetype(-3);
  e->SetLineweight(0);
  e->SetLinetypeScale(1.0f);
  return e;
}

void ApplyCamStyle(CQvxCurve& entity, bool regionsWithArcs, bool polylinesWithArcs, double tolerance) {
  CQvxCurveCamData& cam = *entity.GetCamData(true);
  cam.savedLayer = entity.GetLayer();
  cam.savedLinetype = entity.GetLinetype();
  cam.savedLineweight = entity.GetLineweight();
  cam.savedColour = entity.GetColor();
  cam.savedLinetypeScale = entity.GetLinetypeScale();
  entity.SetLinetype(-3);
  entity.SetLineweight(0);
  if (CRegionData* region = entity.GetRegionData()) {
    cam.savedFillColour = region->fillColour;
    cam.savedFillFlag = region->outlineFlag;
    cam.savedTransparency = region->transparency;
    cam.savedHatchStyle = region->hatchStyle;
    cam.savedDisplay[0] = region->hatchScale;
    cam.savedDisplay[1] = region->hatchAngle;
    region->fillColour = -1;
    region->outlineFlag = 1;
    region->transparency = 75;
    region->hatchStyle = -1;
    if (regionsWithArcs) cam.arcFitted = 1, cam.arcFitTolerance = tolerance;
  } else if (entity.GetKind() == drawing::kKindPolyline && polylinesWithArcs) {
    cam.arcFitted = 1, cam.arcFitTolerance = tolerance;
  }
  entity.InvalidateCaches();
}

void RestoreStyle(CQvxCurve& entity) {
  const CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  entity.SetLayer(cam->savedLayer);
  entity.SetLinetype(cam->savedLinetype);
  entity.SetLineweight(cam->savedLineweight);
  entity.SetColor(cam->savedColour);
  entity.SetLinetypeScale(cam->savedLinetypeScale);
  if (CRegionData* region = entity.GetRegionData()) {
    region->fillColour = cam->savedFillColour;
    region->outlineFlag = cam->savedFillFlag;
    region->transparency = cam->savedTransparency;
    region->hatchStyle = cam->savedHatchStyle;
    region->hatchScale = cam->savedDisplay[0];
    region->hatchAngle = cam->savedDisplay[1];
  }
  entity.InvalidateCaches();
}

void RemoveCamData(CQvxCurve& entity, bool restore) {
  if (!entity.GetCamData(false)) return;
  if (restore) RestoreStyle(entity);
  entity.DeleteCamData();
}

std::string GetCamDescription(const CQvxCurve& entity) {
  using namespace platform::text_id;
  switch (entity.GetKind()) {
    case drawing::kKindCircle: return platform::LoadText(kCamClosedCurve);
    case drawing::kKindPolyline: return platform::LoadText(entity.IsClosed() ? kCamClosedCurve : kCamCurve);
    case drawing::kKindLine:
    case drawing::kKindArc: return platform::LoadText(kCamCurve);
    case drawing::kKindPoint: return platform::LoadText(kCamPoint);
    case drawing::kKindRegion: return platform::LoadText(kCamRegion);
    default: return {};
  }
}

}  // namespace cam
