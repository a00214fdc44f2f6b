#include "cam/cam_geometry.h"

#include "drawing/cam_data.h"
#include "drawing/qvx_curves.h"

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

}  // namespace cam
