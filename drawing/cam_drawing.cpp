#include "drawing/cam_drawing.h"

#include <algorithm>

#include "drawing/record_version.h"

bool CCamDrawing::ReadSettingsSections(platform::ByteReader& in, const std::string&, std::string_view sourcePath) {
  return camSettings.Read(in, sourcePath);
}

void CCamDrawing::WriteSettingsSections(platform::ByteWriter& out) const { camSettings.Write(out); }

namespace {
CCamDrawing::ToolpathSectionFactory& SectionFactory() {
  static CCamDrawing::ToolpathSectionFactory factory;
  return factory;
}
}  // namespace

void CCamDrawing::SetToolpathSectionFactory(ToolpathSectionFactory factory) { SectionFactory() = std::move(factory); }

CCamDrawing::CCamDrawing() {
  if (SectionFactory()) toolpaths = SectionFactory()();
}

CCamDrawing::~CCamDrawing() = default;

void CCamDrawing::ReadTrailingSections(platform::ByteReader& in, std::string_view sourcePath) {
  // The list's records carry no length, so its end is the end of the data.
  const auto data = in.Data();
  const size_t from = std::min(in.Position(), data.size());
  toolpathSection.clear();
  if (toolpaths) {
    if (from == data.size()) {
      toolpaths->Clear();
      return;
    }
    if (toolpaths->Read(in, sourcePath)) {
      if (const CQvxCurves* c = GetCollection()) toolpaths->PurgeEntities(*c);
      return;
    }
    // A list newer than this program, or damaged: none of it is shown and
    // all of it is written back.
    toolpaths->Clear();
  }
  toolpathSection.assign(data.begin() + static_cast<std::ptrdiff_t>(from), data.end());
}

void CCamDrawing::WriteTrailingSections(platform::ByteWriter& out) const {
  // Toolpaths made after a refused list replace it.
  if (toolpaths && (toolpathSection.empty() || !toolpaths->IsEmpty())) {
    toolpaths->Write(out);
    return;
  }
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
