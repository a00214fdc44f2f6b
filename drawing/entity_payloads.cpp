/*
 * Supplies the deep copies of payloads that own entities or collections, and small look-ups on
 * payload data. Regions, block references and referenced drawings hold their parts through
 * unique_ptr, so their copy constructors rebuild those parts and Clone goes through them. What can
 * be made again, such as hatch lines and block expansions, starts empty in a copy. Dimension
 * handlers come from the table in the drawing services, while text fields are handed out as
 * pointers into the entity's own payload.
 */
#include "drawing/entity_payloads.h"

#include <cmath>
#include <ctime>
#include <numbers>

#include "drawing/cad_drawing.h"
#include "drawing/drawing_services.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/text_fields.h"

double drawing::EllipseCurveParam(double angle) {
  // Each half of the kernel ellipse is a rational quadratic with its middle
  // pole at infinity: its parameter u meets tan(p / 2) = u / (1 - u).
  constexpr double kPi = std::numbers::pi;
  // fmod keeps the sign of the angle, so a negative result is lifted by a full turn: -pi/2 becomes
  // 3pi/2.
  double p = std::fmod(angle, 2 * kPi);
  if (p < 0) p += 2 * kPi;
  const double half = p >= kPi ? 1.0 : 0.0;
  p -= half * kPi;
  const double s = std::sin(p / 2), c = std::cos(p / 2);
  // p is now within a half turn, where s + c cannot vanish. An angle of pi/2 gives s = c and so
  // 0.5; 3pi/2 gives 1.5.
  return half + s / (s + c);
}

CRegionData::CRegionData(const CRegionData& o)
    : CEntityPayload(o),
      seedX(o.seedX),
      seedY(o.seedY),
      seedFlag(o.seedFlag),
      fillColour(o.fillColour),
      transparency(o.transparency),
      hatchStyle(o.hatchStyle),
      outlineFlag(o.outlineFlag),
      hatchScale(o.hatchScale),
      hatchAngle(o.hatchAngle) {
  // Each loop is duplicated under its own id, so that both regions own their entities. hatchCache
  // is not among the initialisers and starts null.
  for (const auto& loop : o.loops) {
    auto copy = std::make_unique<CQvxCurve>(loop->GetId());
    copy->CopyFrom(*loop);
    loops.push_back(std::move(copy));
  }
}

CRegionData::~CRegionData() = default;

std::unique_ptr<CEntityPayload> CRegionData::Clone() const { return std::make_unique<CRegionData>(*this); }

CBlockRefData::CBlockRefData(CQvxCurves* owner) { BindTo(owner); }

CBlockRefData::CBlockRefData(const CBlockRefData& o)
    : CEntityPayload(o), blockName(o.blockName), offsetX(o.offsetX), offsetY(o.offsetY), unitScale(o.unitScale),
      transform(o.transform) {
  attributes = o.attributes ? std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}, *o.attributes)
                            : std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
  // Only the attributes are filled below; the copy's expansion stays empty until it is built
  // again.
  expansion = o.expansion ? std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}, *o.expansion)
                          : std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
  if (o.attributes) {
    for (int i = 0; i < o.attributes->GetCount(); ++i) attributes->AddCopy(*o.attributes->GetAt(i), nullptr, -999);
  }
}

CBlockRefData::~CBlockRefData() = default;

std::unique_ptr<CEntityPayload> CBlockRefData::Clone() const { return std::make_unique<CBlockRefData>(*this); }

void CBlockRefData::BindTo(CQvxCurves* collection) {
  auto make = [&] {
    return collection ? std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}, *collection)
                      : std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
  };
  // The attributes are copied before the old list is replaced, because AddCopy reads from it.
  // Called from the constructor, there is no old list and both lists end up empty.
  std::unique_ptr<CQvxCurves> kept = make();
  if (attributes) {
    for (int i = 0; i < attributes->GetCount(); ++i) kept->AddCopy(*attributes->GetAt(i), nullptr, -999);
  }
  attributes = std::move(kept);
  expansion = make();
}

CXrefData::CXrefData() : drawing(std::make_unique<CCadDrawing>()), timeStamp(std::time(nullptr)) {}

CXrefData::~CXrefData() = default;

CXrefData::CXrefData(const CXrefData& o)
    : CEntityPayload(o),
      fileName(o.fileName),
      pathMode(o.pathMode),
      overlay(o.overlay),
      offsetX(o.offsetX),
      offsetY(o.offsetY),
      unitScale(o.unitScale),
      transform(o.transform),
      drawing(std::make_unique<CCadDrawing>()),
      loaded(o.loaded),
      resolvedPath(o.resolvedPath),
      timeStamp(o.timeStamp) {
  layerStates.CopyFrom(o.layerStates);
  // The copy holds copies of the loaded entities, already placed.
  if (const CQvxCurves* from = o.drawing ? o.drawing->GetCollection() : nullptr) {
    // The entities go into a fresh collection with its own copy of the layer table. Without a
    // source collection the copy keeps the empty drawing made above.
    auto into = std::make_unique<CQvxCurves>();
    if (from->GetLayers() && into->GetLayers()) into->GetLayers()->CopyFrom(*from->GetLayers());
    for (int i = 0; i < from->GetCount(); ++i) into->AddCopy(*from->GetAt(i), nullptr, -999);
    drawing->Initialize({}, std::move(into));
  }
  // A copy refers to the full path it was loaded from; one never loaded keeps its name.
  if (!o.resolvedPath.empty()) {
    fileName = o.resolvedPath;
    pathMode = 0;
  }
}

std::unique_ptr<CEntityPayload> CXrefData::Clone() const { return std::make_unique<CXrefData>(*this); }

const drawing::DimensionKindHandlers* drawing::GetDimensionKindHandlers(int kind) {
  if (kind < kKindDimensionFirst || kind > kKindDimensionLast) return nullptr;
  // With the first dimension kind at 17, kind 19 uses slot 2. Only write and read are checked, so
  // transform and dropBuilt may still be empty in a result that is not null.
  const DimensionKindHandlers& h = GetServices().dimensionKinds[static_cast<size_t>(kind - kKindDimensionFirst)];
  return h.write && h.read ? &h : nullptr;
}

// The pointers reach into the payload, so they hold only as long as the entity keeps it, and
// writing through them changes the entity although it is const here.
drawing::TextFields drawing::GetTextFields(const CQvxCurve& entity) {
  const int kind = entity.GetKind();
  if (kind == kKindText || kind == kKindCurveText) {
    if (CTextData* t = entity.GetTextData())
      return {&t->text, &t->insertion, &t->alignment, &t->rotation, &t->width, &t->alignCode, &t->style};
  } else if (kind == kKindAttribute) {
    if (CAttributeData* a = entity.GetAttributeData())
      return {&a->value, &a->insertion, &a->alignment, &a->rotation, &a->width, &a->alignCode, &a->style};
  }
  return {};
}
