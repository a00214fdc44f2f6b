#include "wing/rib_settings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/settings_file.h"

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
