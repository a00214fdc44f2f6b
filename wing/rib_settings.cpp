#include "wing/rib_settings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "wing/entity_geometry.h"
#include "wing/wing_settings.h"

void CRibAlleggs::Load(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  const auto key = [&](const char* suffix) { return prefix + suffix; };
  AUTO = file.GetInt(section, key("_AUTO"), AUTO);
  ModoWeb = file.GetInt(section, key("_ModoWeb"), ModoWeb);
  THICKNESS_PERC = file.GetInt(section, key("_THICKNESS_PERC"), THICKNESS_PERC);
  ThicknessMM = file.GetDouble(section, key("_ThicknessMM"), ThicknessMM);
  ThicknessPerc = file.GetDouble(section, key("_ThicknessPerc"), ThicknessPerc);
  SPLITS_LONG = file.GetInt(section, key("_SPLITS_LONG"), SPLITS_LONG);
  SplitLongFactor = file.GetDouble(section, key("_SplitLongFactor"), SplitLongFactor);
  APPLY_DBOX = file.GetInt(section, key("_APPLY_DBOX"), APPLY_DBOX);
  holes.Load(file, section, prefix);
}

void CRibAlleggs::Save(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  const auto key = [&](const char* suffix) { return prefix + suffix; };
  file.WriteInt(section, key("_AUTO"), AUTO);
  file.WriteInt(section, key("_ModoWeb"), ModoWeb);
  file.WriteInt(section, key("_THICKNESS_PERC"), THICKNESS_PERC);
  file.WriteDouble(section, key("_ThicknessMM"), ThicknessMM);
  file.WriteDouble(section, key("_ThicknessPerc"), ThicknessPerc);
  file.WriteInt(section, key("_SPLITS_LONG"), SPLITS_LONG);
  file.WriteDouble(section, key("_SplitLongFactor"), SplitLongFactor);
  file.WriteInt(section, key("_APPLY_DBOX"), APPLY_DBOX);
  holes.Save(file, section, prefix);
}

void CRibAlleggs::DeleteHoles(int index) {
  AUTO = 0;
  if (index < 0)
    holes.RemoveAll();
  else if (index < holes.GetSize())
    holes.RemoveAt(index);
}

int CRibAlleggs::WebKindFor(int count, bool tapered) const {
  const bool even = count % 2 == 0;
  switch (ModoWeb) {
    case 1: return tapered ? 0 : 5;
    case 2: return tapered ? 0 : (even ? 2 : 1);
    case 3: return tapered ? 0 : (even ? 1 : 2);
    case 4: return tapered ? 0 : 1;
    case 5: return tapered ? 0 : 2;
    case 6: return tapered ? 4 : 6;
    case 7: return tapered ? 0 : 3;
    case 8: return 4;
    default: return 0;
  }
}

void CRibAlleggs::UpdateThickness(double h, double linearTolerance) {
  if (THICKNESS_PERC)
    ThicknessMM = std::max(1.0, h * ThicknessPerc);
  else
    ThicknessPerc = h > linearTolerance ? ThicknessMM / h : 0.1;
}

void CRibAlleggs::MergeObstacles() {
  std::vector<std::pair<double, double>> spans;
  for (int i = 0; i < obstacleSpans.GetSize(); ++i) spans.emplace_back(obstacleSpans[i].x, obstacleSpans[i].y);
  std::stable_sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  mergedSpans.RemoveAll();
  for (std::size_t i = 0; i < spans.size();) {
    auto [start, end] = spans[i];
    std::size_t j = i + 1;
    for (; j < spans.size() && spans[j].first <= end + 2.0 * ThicknessMM; ++j) end = std::max(end, spans[j].second);
    mergedSpans.AddPoint(start, end);
    i = j;
  }
}

void CRibAlleggs::FindFreeSpans(double a, double b) {
  freeSpans.RemoveAll();
  const auto add = [&](double x0, double x1) {
    if (x1 - x0 > kMinFreeSpanMM) freeSpans.AddPoint(x0, x1);
  };
  double e = a;
  for (int i = 0; i < mergedSpans.GetSize(); ++i) {
    const double s = mergedSpans[i].x, t = mergedSpans[i].y;
    if (s >= e + kMinFreeSpanMM) {
      add(e + ThicknessMM, std::min(b, s) - ThicknessMM);
      if (t > b) return;
    }
    e = t;
  }
  add(e + ThicknessMM, b - ThicknessMM);
}

void CRibAlleggs::BuildHoles(const CQvxCurve& outline) {
  for (int i = 0; i < freeSpans.GetSize(); ++i) AddHolesInSpan(outline, freeSpans[i].x, freeSpans[i].y);
}

void CRibAlleggs::AddHolesInSpan(const CQvxCurve& outline, double x0, double x1) {
  const CRectD box = outline.GetExtents();
  if (x1 < box.left || x0 > box.right) return;
  x0 = std::max(x0, box.left + kEndClearanceMM);
  x1 = std::min(x1, box.right - kEndClearanceMM);
  if (!SPLITS_LONG) {
    AddHole(outline, x0, x1);
    return;
  }
  double h = 0;
  for (int k = 0; k <= 3; ++k) {
    CPoint2D up, low;
    if (CElementGeometry::IntersectVerticalAtX(outline, x0 + k * (x1 - x0) / 3, up, low))
      h = std::max(h, up.y - low.y);
  }
  if (h < drawing::CurrentLinearTolerance()) return;
  const double u = std::max(h, box.Height() / 2);
  const double usable = u - 2 * ThicknessMM;
  if (usable < 2) return;
  const int count = static_cast<int>((x1 - x0) / (usable * SplitLongFactor));
  if (count <= 1) {
    AddHole(outline, x0, x1);
    return;
  }
  const double w = ((x1 - x0) - (count - 1) * ThicknessMM) / count;
  for (int i = 0; i < count; ++i) {
    const double start = x0 + i * (w + ThicknessMM);
    AddHole(outline, start, start + w);
  }
}

void CRibAlleggs::AddHole(const CQvxCurve& outline, double x0, double x1) {
  const CRectD box = outline.GetExtents();
  const double width = box.Width();
  if (x1 < box.left || x0 > box.right) return;
  x0 = std::max(x0, box.left + kEndClearanceMM);
  x1 = std::min(x1, box.right - kEndClearanceMM);
  if (x1 - x0 < 2.5 * ThicknessMM) return;

  CPoint2D up0, low0, up1, low1, upM, lowM;
  const bool at0 = CElementGeometry::IntersectVerticalAtX(outline, x0, up0, low0);
  const bool at1 = CElementGeometry::IntersectVerticalAtX(outline, x1, up1, low1);
  const bool atM = CElementGeometry::IntersectVerticalAtX(outline, (x0 + x1) / 2, upM, lowM);
  const auto heightsOf = [](CPoint2D& up, CPoint2D& low, const CPoint2D& fromUp, const CPoint2D& fromLow) {
    up.y = fromUp.y;
    low.y = fromLow.y;
  };
  if (!at0 || !at1) {
    if (at1) {
      heightsOf(up0, low0, up1, low1);
    } else if (at0) {
      heightsOf(up1, low1, up0, low0);
    } else {
      if (!atM) return;
      heightsOf(up0, low0, upM, lowM);
      heightsOf(up1, low1, upM, lowM);
    }
  }
  up0.x = low0.x = x0;
  up1.x = low1.x = x1;
  const double h0 = up0.y - low0.y, h1 = up1.y - low1.y, hM = atM ? upM.y - lowM.y : 0.0;
  if (std::max({h0, h1, hM}) < 2.5 * ThicknessMM) return;

  const bool tapered = h1 < 2 * ThicknessMM && x0 > width / 3;
  if (x0 < 0.1 * width) heightsOf(up0, low0, up1, low1);

  CShape* hole = holes.AddNew();
  hole->kind = static_cast<int>(ShapeKind::Shaped);
  hole->ThicknessMM = ThicknessMM;
  hole->TipoWeb = WebKindFor(holes.GetSize(), tapered);
  hole->ModoAsseSimmetria = 0;
  hole->RibMode = 1;
  hole->vertices.RemoveAll();
  for (const CPoint2D& p : {low0, low1, up1, up0}) hole->vertices.Add(p);
  hole->radiusX.fill(kHoleCornerRadiusMM);
  hole->radiusY.fill(kHoleCornerRadiusMM);
  hole->PcMM = low0;
  const CRectD corners = hole->vertices.GetBounds();
  hole->Value1MM = corners.Width();
  hole->Value2MM = corners.Height();
  hole->valid = 1;
  hole->BuildOutline();
  if (!hole->valid || hole->areaMMQ < CurrentWingSettings().AreaMinimaAlleggAutoMMQ) holes.RemoveLast();
}

void CRibCustomization::Load(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  for (auto [name, field] : {std::pair{"APPLY_COPERTURE", &APPLY_COPERTURE}, {"APPLY_LE", &APPLY_LE},
                             {"APPLY_TE", &APPLY_TE}, {"APPLY_SPARS", &APPLY_SPARS},
                             {"APPLY_AILERON_SLOTS", &APPLY_AILERON_SLOTS}, {"APPLY_ALLEGGS", &APPLY_ALLEGGS}})
    *field = file.GetInt(section, prefix + name, *field);
}

void CRibCustomization::Save(CSettingsFile& file, const std::string& section, const std::string& prefix) const {
  for (auto [name, field] : {std::pair{"APPLY_COPERTURE", &APPLY_COPERTURE}, {"APPLY_LE", &APPLY_LE},
                             {"APPLY_TE", &APPLY_TE}, {"APPLY_SPARS", &APPLY_SPARS},
                             {"APPLY_AILERON_SLOTS", &APPLY_AILERON_SLOTS}, {"APPLY_ALLEGGS", &APPLY_ALLEGGS}})
    file.WriteInt(section, prefix + name, *field);
}
