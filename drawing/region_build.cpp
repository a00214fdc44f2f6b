#include "drawing/region_build.h"

#include "geometry/kernel/geo_curve_eval.h"

bool drawing::MakeRegionFromOutline(CQvxCurve& entity, GeoCurvePtr outline) {
  if (!outline || !::IsCurveClosed(outline.get())) return false;
  entity.Reset(false, false);
  entity.SetKind(kKindRegion);
  entity.SetCurve(std::move(outline));
  entity.SetPayload(std::make_unique<CRegionData>());
  entity.SetChanged(true);
  return true;
}

bool drawing::AddRegionLoopCurve(CQvxCurve& region, GeoCurvePtr loop) {
  CRegionData* data = region.GetRegionData();
  if (!data || !loop) return false;
  auto entity = CQvxCurve::ConstructTemp();
  entity->SetKind(kKindPolyline);
  entity->SetCurve(std::move(loop));
  entity->CopyStyle(region);
  data->loops.push_back(std::move(entity));
  region.InvalidateCaches();
  return true;
}
