#include "wing/shapes.h"

#include <algorithm>

#include "platform/settings_file.h"
#include "platform/text.h"

namespace {
using platform::text::StrFormat;
}

void CShape::Load(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  const auto key = [&](const char* name) { return prefix + name; };
  kind = file.GetInt(section, key("TipoGeom"), kind);
  AlsoXMirrored = file.GetInt(section, key("AlsoXMirrored"), 0);
  AlsoYMirrored = file.GetInt(section, key("AlsoYMirrored"), 0);
  MODO_FOAM_CUTTING = file.GetInt(section, key("MODO_FOAM_CUTTING"), MODO_FOAM_CUTTING);
  valid = 0;
  if (kind == 1 || kind == 2) {
    PcMM.x = file.GetDouble(section, key("PcMM.x"), 0.0);
    PcMM.y = file.GetDouble(section, key("PcMM.y"), 0.0);
    Value1MM = file.GetDouble(section, key("Value1MM"), 10.0);
    Value2MM = file.GetDouble(section, key("Value2MM"), 10.0);
    Angolo = file.GetDouble(section, key("Angolo"), 0.0);
    valid = 1;
  } else if (HasCorners()) {
    ThicknessMM = file.GetDouble(section, key("ThicknessMM"), 10.0);
    TipoWeb = file.GetInt(section, key("TipoWeb"), 0);
    ModoAsseSimmetria = file.GetInt(section, key("ModoAsseSimmetria"), 0);
    RibMode = file.GetInt(section, key("RibMode"), 0);
    CPointArray read;
    if (!read.LoadSettings(file, section, key("Shape_Vertici"))) read.RemoveAll();
    for (int i = 0; i < 4; ++i) {
      radiusX[i] = file.GetDouble(section, prefix + StrFormat("Shape_FilletRadiusX%i", i), 5.0);
      radiusY[i] = file.GetDouble(section, prefix + StrFormat("Shape_FilletRadiusY%i", i), 5.0);
    }
    // Only a hole from exactly four corners can be built again.
    if (read.GetSize() == 4) {
      vertices = read;
      PcMM = vertices[0];
      const CRectD box = vertices.GetBounds();
      Value1MM = box.Width();
      Value2MM = box.Height();
      valid = 1;
    }
  }
}

void CShape::Save(CSettingsFile& file, const std::string& section, const std::string& prefix) const {
  const auto key = [&](const char* name) { return prefix + name; };
  file.WriteInt(section, key("TipoGeom"), kind);
  file.WriteInt(section, key("AlsoXMirrored"), AlsoXMirrored);
  file.WriteInt(section, key("AlsoYMirrored"), AlsoYMirrored);
  file.WriteInt(section, key("MODO_FOAM_CUTTING"), MODO_FOAM_CUTTING);
  if (kind == 1 || kind == 2) {
    file.WriteDouble(section, key("PcMM.x"), PcMM.x);
    file.WriteDouble(section, key("PcMM.y"), PcMM.y);
    file.WriteDouble(section, key("Value1MM"), Value1MM);
    file.WriteDouble(section, key("Value2MM"), Value2MM);
    file.WriteDouble(section, key("Angolo"), Angolo);
    return;
  }
  file.WriteDouble(section, key("ThicknessMM"), ThicknessMM);
  file.WriteInt(section, key("TipoWeb"), TipoWeb);
  file.WriteInt(section, key("ModoAsseSimmetria"), ModoAsseSimmetria);
  file.WriteInt(section, key("RibMode"), RibMode);
  if (vertices.GetSize() == 4) {
    vertices.SaveSettings(file, section, key("Shape_Vertici"));
    for (int i = 0; i < 4; ++i) {
      file.WriteDouble(section, prefix + StrFormat("Shape_FilletRadiusX%i", i), radiusX[i]);
      file.WriteDouble(section, prefix + StrFormat("Shape_FilletRadiusY%i", i), radiusY[i]);
    }
  }
}

CShape* CShapes::AddNew() {
  items.push_back(std::make_unique<CShape>());
  return items.back().get();
}

void CShapes::RemoveInvalid() {
  std::erase_if(items, [](const std::unique_ptr<CShape>& s) { return !s->valid; });
}

void CShapes::CopyFrom(const CShapes& other) {
  if (&other == this) return;
  items.clear();
  for (const auto& s : other.items) items.push_back(std::make_unique<CShape>(*s));
}

std::string CShapes::ItemPrefix(const std::string& prefix, int index) {
  return StrFormat("%s_#%i", prefix.c_str(), index);
}

void CShapes::Load(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  items.clear();
  const int n = std::clamp(file.GetInt(section, prefix + "_NumItems", 0), 0, kMaxItems);
  for (int i = 0; i < n; ++i) AddNew()->Load(file, section, ItemPrefix(prefix, i));
  RemoveInvalid();
}

void CShapes::Save(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  RemoveInvalid();
  file.WriteInt(section, prefix + "_NumItems", GetSize());
  for (int i = 0; i < GetSize(); ++i) items[i]->Save(file, section, ItemPrefix(prefix, i));
}
