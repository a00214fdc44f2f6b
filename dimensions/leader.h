#pragma once
// Leaders (kind 23): a path through two or more vertices, straight or a
// spline, with an arrowhead at the first vertex and an annotation at the
// last: text lines beside it, a tolerance frame, or both, optionally framed,
// underlined and turned about the last vertex.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dimensions/arc_dimension_layout.h"
#include "dimensions/dimension_handles.h"
#include "dimensions/tolerance_frame.h"
#include "display/text_entity.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

inline constexpr int kKindLeader = 23;

// How the text block sits against the last vertex (stored values 0 to 4).
enum class LeaderAttachment : int16_t {
  TopOfFirstLine = 0,
  MiddleOfFirstLine = 1,
  MiddleOfBlock = 2,
  MiddleOfLastLine = 3,
  BottomOfLastLine = 4,
};
inline constexpr int kLeaderAttachmentCount = 5;
constexpr bool IsValidLeaderAttachment(int code) { return code >= 0 && code < kLeaderAttachmentCount; }

struct LeaderSettings {
  // Kept, read back and copied; nothing else reads them.
  std::array<int16_t, 3> reserved{};
  uint8_t reserved4 = 0;
  int32_t reserved5 = 3;
  LeaderAttachment leftAttachment = LeaderAttachment::MiddleOfFirstLine;
  LeaderAttachment rightAttachment = LeaderAttachment::MiddleOfFirstLine;
  uint8_t leftLinesLeftAligned = 0;
  uint8_t frameText = 0;
  uint8_t underlineLastLine = 0;
  bool operator==(const LeaderSettings&) const = default;
};

// One text line of the annotation, before the annotation's rotation.
struct LeaderTextLine {
  std::string text;
  CPoint2D position;
  display::TextAlignment alignment = display::TextAlignment::MiddleLeft;
  double height = 0.0;
};
struct LeaderTextLayout {
  std::vector<LeaderTextLine> lines;
  // The union of the lines' extents enlarged by the gap.
  double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
};

class CLeaderData : public CDimensionData, public DimensionHandles {
 public:
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<CLeaderData>(*this); }
  VELKOR_DIMENSION_HANDLES;
  bool AnnotationExtents(CRectD& extents) const override;
  const GeoCurve* TextBox() const override { return frameCurve.curve.get(); }
  bool FramesText() const override { return settings.frameText == 1; }

  std::vector<CPoint2D> leaderPoints;  // the path's vertices

  uint8_t splinePath = 0;
  LeaderSettings settings;
  std::vector<std::string> lines;
  std::optional<CToleranceFrame> toleranceFrame;
  double annotationRotation = 0.0;
  // Made by the regen, not stored: the closed rectangle around the text
  // lines (first point = last point), empty when there is none.
  std::vector<CPoint2D> textFrame;
  // The text frame as a curve, for the hit test; made with it.
  BuiltTextBox frameCurve;
};

CLeaderData* GetLeader(const CQvxCurve& entity);

bool MakeLeader(CQvxCurve& entity, const std::vector<CPoint2D>& vertices, bool splinePath,
                const drawing::CDimensionStyle& style, const LeaderSettings& settings,
                const TextExtentFunction& extent = FontEngineTextExtent);
// Replaces the annotation and regenerates.
bool SetLeaderAnnotation(CQvxCurve& entity, std::vector<std::string> lines,
                         std::optional<CToleranceFrame> frame, double rotation,
                         const TextExtentFunction& extent = FontEngineTextExtent);
// The text frame and the entity's own curve (the path).
bool RegenLeader(CQvxCurve& entity, const TextExtentFunction& extent = FontEngineTextExtent);

CPoint2D LeaderEndPoint(const CQvxCurve& entity);
// The path's tangent at its end in [0, 2 pi); 0 without a path.
double LeaderEndDirection(const CQvxCurve& entity);
// Pointing left: the end direction lies in [pi/2, 3pi/2], both included.
bool LeaderEndsPointingLeft(double endDirection);

LeaderTextLayout LayoutLeaderText(const CLeaderData& d, const CPoint2D& lastVertex, bool pointingLeft,
                                  const TextExtentFunction& extent);

// What the draw needs, all turned about the last vertex.
struct LeaderParts {
  std::vector<LeaderTextLine> lines;
  double textAngle = 0.0;
  std::vector<ToleranceFramePart> frameParts;
  std::vector<Segment2D> frameLines;
  std::vector<CPoint2D> path;
  ArrowheadPlacement arrowhead;  // the style's first kind, as drawn
};
bool BuildLeader(const CQvxCurve& entity, LeaderParts& parts, const TextExtentFunction& extent = FontEngineTextExtent);
// For the exchange export: the leader arrowhead kind; the second is absent.
std::array<ArrowheadPlacement, 2> LeaderArrowheads(const CQvxCurve& entity);

bool WriteLeaderRecord(const CLeaderData& d, platform::ByteWriter& out);
// Attachment codes outside 0 to 4 and a frame flag other than 0 or 1 are
// refused, with the reason in error.
bool ReadLeaderRecord(platform::ByteReader& in, CLeaderData& d, std::string* error = nullptr,
                      std::string_view sourcePath = {});

}  // namespace dimensions
