#include "drawing/cam_drawing.h"

#include <algorithm>

#include "drawing/record_version.h"

bool CCamDrawing::ReadSettingsSections(platform::ByteReader& in, const std::string&, std::string_view sourcePath) {
  return camSettings.Read(in, sourcePath);
}

void CCamDrawing::WriteSettingsSections(platform::ByteWriter& out) const { camSettings.Write(out); }

void CCamDrawing::ReadTrailingSections(platform::ByteReader& in, std::string_view) {
  // The list's records carry no length, so its end is the end of the data.
  const auto data = in.Data();
  const size_t from = in.Position();
  toolpathSection.assign(data.begin() + static_cast<std::ptrdiff_t>(std::min(from, data.size())), data.end());
}

void CCamDrawing::WriteTrailingSections(platform::ByteWriter& out) const {
  if (!toolpathSection.empty()) {
    out.WriteBytes(toolpathSection.data(), toolpathSection.size());
    return;
  }
  out.WriteString(drawing::kRecordVersion100);
  out.WriteI32(0);
}

double CCamDrawing::ToMillimetres(double value, double scale) const {
  const CQvxCurves* c = GetCollection();
  if (!c) return 1.0;
  return value * c->unitFactor / (scale < 0.0 ? c->unitScale : scale);
}

CPoint2D CCamDrawing::GetMachiningOrigin() const {
  CPoint2D origin;
  const CQvxCurves* c = GetCollection();
  if (const CQvxCurve* first = c ? c->FindById(1) : nullptr) {
    const CRectD e = first->GetExtents();
    origin.x = -e.left;
    origin.y = -e.bottom;
  }
  return origin;
}
