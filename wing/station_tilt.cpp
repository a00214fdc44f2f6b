// A tilted end rib's shapes: the outline of an element as the tilted rib
// plane cuts it.

#include <cmath>

#include "drawing/entity_map_transform.h"
#include "drawing/entity_transforms.h"
#include "geometry/matrix2d.h"
#include "wing/station.h"
#include "wing/wing_panel.h"

namespace {
constexpr double kNoTilt = 1e-7;
}  // namespace

double CCentina::GetVerticalAngleBase(int panelIndex, int stationIndex) const {
  const double tilt = Section.VerticalAngle;
  const CPannello* panel = GetPanel();
  if (std::fabs(tilt) < kNoTilt || !panel || !panel->GetOwner()) return 0.0;
  const CRectD box = Section.Outline.GetExtents();
  if (panelIndex == 0 && stationIndex == 0) return tilt > 0 ? box.top : box.bottom;
  const CPannelli& panels = *panel->GetOwner();
  const int last = panels.LastBodyPanelIndex();
  // Only the final station of the last body panel counts as the tip end; a negative index means
  // there is no such panel.
  if (last >= 0 && panelIndex == last &&
      stationIndex == panels.items[static_cast<size_t>(last)]->Centine.GetSize() - 1)
    return tilt >= 0 ? box.bottom : box.top;
  return 0.0;
}

void CCentina::ApplyVerticalAngle(const CQvxCurve& source, CQvxCurve& target, int panelIndex,
                                  int stationIndex) const {
  if (&source != &target) target.CopyFrom(source);
  const double tilt = Section.VerticalAngle;
  if (std::fabs(tilt) < kNoTilt) return;
  const double h = GetVerticalAngleBase(panelIndex, stationIndex);
  // A section with its own tilted outlines gets the plain copy, without a second stretch.
  if (Section.IsTilted) return;
  // The height h stays fixed: at a tilt of 60 degrees the factor is 2, so a point 10 above h moves
  // to 20 above it.
  drawing::ScaleXYEntity(target, CPoint2D(0.0, h), 1.0, 1.0 / std::cos(tilt));
  CMatrix2D shear;
  // atan2 with 1 turns the slope into an angle; with DirRib at 0 it is 0 and nothing is sheared.
  shear.ShearX(h, std::atan2(std::sin(-DirRib) * std::tan(tilt), 1.0));
  drawing::TransformEntity(target, shear);
}
