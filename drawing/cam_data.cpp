#include "drawing/cam_data.h"

#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"

using namespace drawing;

void CBridgeList::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(0);
  out.WriteF64(value);
}

bool CBridgeList::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  int32_t count = 0;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version) || !in.ReadI32(count)) return false;
  if (count != 0) {
    in.Fail();
    return false;
  }
  return in.ReadF64(value);
}

CQvxCurveCamData::CQvxCurveCamData() {
  for (auto& p : paths) p = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
}

CQvxCurveCamData::~CQvxCurveCamData() = default;

void CQvxCurveCamData::CopyFrom(const CQvxCurveCamData& o) {
  savedLayer = o.savedLayer;
  savedLinetype = o.savedLinetype;
  savedLineweight = o.savedLineweight;
  savedColour = o.savedColour;
  savedLinetypeScale = o.savedLinetypeScale;
  savedFillColour = o.savedFillColour;
  savedFillFlag = o.savedFillFlag;
  savedTransparency = o.savedTransparency;
  savedHatchStyle = o.savedHatchStyle;
  savedDisplay[0] = o.savedDisplay[0];
  savedDisplay[1] = o.savedDisplay[1];
  arcFitted = o.arcFitted;
  arcFitTolerance = o.arcFitTolerance;
  bridges = o.bridges;
  moveStartHeight = o.moveStartHeight;
  moveEndHeight = o.moveEndHeight;
  fast = o.fast;
  home = o.home;
  moveInfoValid = o.moveInfoValid;
  for (int i = 0; i < 3; ++i) {
    paths[i]->RemoveAll();
    paths[i]->unitName = o.paths[i]->unitName;
    paths[i]->unitAbbreviation = o.paths[i]->unitAbbreviation;
    paths[i]->unitFactor = o.paths[i]->unitFactor;
    paths[i]->unitScale = o.paths[i]->unitScale;
  }
}

void CQvxCurveCamData::DropGeneratedCaches() {
  // The path lists are stored with the entity; what is derived from them is
  // kept by the machining code, which has nothing cached here yet.
}

void CQvxCurveCamData::Write(platform::ByteWriter& out, bool snapshot) const {
  out.WriteU8(1);
  out.WriteString(kRecordVersion100);
  out.WriteI16(savedLayer);
  out.WriteI16(savedLinetype);
  out.WriteI16(savedLineweight);
  out.WriteI16(savedColour);
  out.WriteF32(savedLinetypeScale);
  out.WriteI16(savedFillColour);
  out.WriteU8(savedTransparency);
  out.WriteU8(savedFillFlag);
  out.WriteI16(savedHatchStyle);
  out.WriteF64(savedDisplay[0]);
  out.WriteF64(savedDisplay[1]);
  out.WriteI32(arcFitted);
  out.WriteF64(arcFitTolerance);
  for (const auto& p : paths) p->Write(out, false, snapshot);
  bridges.Write(out);
  out.WriteF64(moveStartHeight);
  out.WriteF64(moveEndHeight);
  out.WriteU8(fast);
  out.WriteU8(home);
  out.WriteU8(moveInfoValid);
}

bool CQvxCurveCamData::Read(platform::ByteReader& in, bool snapshot, std::string_view sourcePath) {
  std::string version;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return false;
  if (!in.ReadI16(savedLayer) || !in.ReadI16(savedLinetype) || !in.ReadI16(savedLineweight) ||
      !in.ReadI16(savedColour) || !in.ReadF32(savedLinetypeScale) || !in.ReadI16(savedFillColour) ||
      !in.ReadU8(savedTransparency) || !in.ReadU8(savedFillFlag) || !in.ReadI16(savedHatchStyle) ||
      !in.ReadF64(savedDisplay[0]) || !in.ReadF64(savedDisplay[1]) || !in.ReadI32(arcFitted) ||
      !in.ReadF64(arcFitTolerance))
    return false;
  CQvxCurves::ReadOptions options;
  options.snapshot = snapshot;
  options.sourcePath = std::string(sourcePath);
  for (auto& p : paths)
    if (!p->Read(in, options)) return false;
  return bridges.Read(in, sourcePath) && in.ReadF64(moveStartHeight) && in.ReadF64(moveEndHeight) &&
         in.ReadU8(fast) && in.ReadU8(home) && in.ReadU8(moveInfoValid);
}
