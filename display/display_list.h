#pragma once
// A list of simple drawing primitives kept as single-precision offsets from a
// double-precision origin, built once and replayed at every paint; and the
// linetype dash walker that turns lines and arcs into dashes while carrying
// the pattern phase from one piece of a path to the next.

#include <cstdint>
#include <vector>

#include "drawing/qvx_curve.h"

class CQvxCurves;

namespace drawing {
class Linetype;
}

namespace display {

class CDrawingContext;

enum class PrimitiveType : uint8_t {
  Line = 0,          // (x1, y1) to (x2, y2)
  LineTo = 1,        // from the pen position to (x2, y2)
  Arc = 2,           // centre (x1, y1), start angle x2, signed sweep y2, radius v
  Circle = 3,        // centre (x1, y1), radius v
  BoundaryLine = 4,  // a line that bounds a flood fill
  BoundaryArc = 5,
  FloodFill = 6,     // seed (x1, y1), region width x2 and height y2 in drawing units
  PenChange = 7,     // lineweight v in hundredths of a millimetre; negative: the entity's own width
  FirstCharacter = 8,  // one character (code point in x2) at (x1, y1), angle v
};

// Colour index of a primitive: a palette index, kEntityColour (any negative
// value) for the colour the context carries, or kKeepPen.
inline constexpr int16_t kEntityColour = -1;
inline constexpr int16_t kKeepPen = -99;

struct DisplayPrimitive {
  uint8_t type = 0;
  int16_t colour = kEntityColour;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, v = 0;
  PrimitiveType Type() const { return type >= 8 ? PrimitiveType::FirstCharacter : static_cast<PrimitiveType>(type); }
  // The character of a character primitive (floats hold every code point exactly).
  char32_t Code() const { return static_cast<char32_t>(x2); }
};

// One element of a prepared pattern: the advance along the path and the
// lateral offset, both scaled, and the pen state of the move.
struct DashElement {
  double advance = 0.0;
  double offset = 0.0;
  bool down = false;
};

// Which way a linetype strokes a piece of path.
enum class DashMode { Plain, Dashed, Nothing };

// A piece longer than this many pattern periods is stroked plainly: the
// dashes would lie far below a pixel (and a zero scale would never end).
inline constexpr double kMostDashPeriods = 100000.0;

// Lengths below this decide that two points coincide.
inline constexpr double kDisplayCoincidence = 1e-7;

// The colour of the last line or arc replayed from any display list: the
// border that flood fills stop at.
uint32_t GetFloodBoundaryColour();

class CDisplayList : public CEntityDisplayCache {
 public:
  CDisplayList() = default;
  ~CDisplayList() override = default;
  CDisplayList(const CDisplayList&) = delete;
  CDisplayList& operator=(const CDisplayList&) = delete;

  // Building.
  void AddLine(double x1, double y1, double x2, double y2, int16_t colour, bool boundary = false);
  void AddLineTo(double x, double y);
  void AddArc(double cx, double cy, double radius, double start, double sweep, int16_t colour, bool boundary = false);
  void AddCircle(double cx, double cy, double radius, int16_t colour);
  void AddFloodFill(double x, double y, int16_t colour, double width, double height);
  void AddPenChange(int16_t colour, int16_t lineweight);
  // Control characters (below 8) are left out.
  void AddChar(char32_t code, double x, double y, double angle);
  void CopyFrom(const CDisplayList& other);
  void RemoveAll();

  // Dashed building; each call prepares the pattern itself. scale is the
  // entity's scale (the linetype's own factor is applied here).
  void PrepareDashPattern(const drawing::Linetype& linetype, double pathLength, double scale);
  // How a linetype record (null: continuous) strokes lines and circles.
  static DashMode DashModeOf(const drawing::Linetype* linetype);
  void AddLineDashed(double x1, double y1, double x2, double y2, const drawing::Linetype* linetype, double scale,
                     int16_t colour);
  void AddLineToDashed(double x, double y, const drawing::Linetype* linetype);
  void AddCircleDashed(double cx, double cy, double radius, const drawing::Linetype* linetype, double scale,
                       int16_t colour);
  void AddArcDashed(double cx, double cy, double radius, double start, double sweep,
                    const drawing::Linetype* linetype, double scale, int16_t colour);
  void AddHatchLineDashed(double x1, double y1, double x2, double y2, const drawing::Linetype* linetype,
                          double scale, int16_t colour, double phase);

  // The walker of one run along a path.
  void BeginDashRun(double x, double y, int16_t colour);
  void DashLineTo(double x, double y, bool twoDimensional, bool last);
  void DashArc(double cx, double cy, double radius, double start, double sweep, double endX, double endY,
               bool twoDimensional, bool last);
  void CloseDashRun(double x, double y);

  // Replays every primitive; entity (may be null) gives the width of pen
  // changes with a negative lineweight.
  void Draw(CDrawingContext& context, const CQvxCurve* entity) const;

  // Appends a line, arc or circle entity for each geometric primitive, on
  // the layer; pen changes set the colour and lineweight of those after them
  // (negative values take the defaults).
  void ExplodeToEntities(CQvxCurves& target, int16_t defaultColour, int16_t layer, int16_t defaultLineweight) const;

  int GetCount() const { return static_cast<int>(items_.size()); }
  const DisplayPrimitive& GetAt(int i) const { return items_[static_cast<size_t>(i)]; }
  double OriginX() const { return originX_; }
  double OriginY() const { return originY_; }
  // The pattern as last prepared.
  const std::vector<DashElement>& Pattern() const { return pattern_; }
  double PatternLength() const { return patternLength_; }

  // The scale an entity's dashes were built at: a list built at another one
  // is stale (the drawing's global line pattern length changed).
  double dashScale = 0.0;

 private:
  // Offsets from the origin; the first point added becomes the origin.
  float OffX(double x) const { return static_cast<float>(x - originX_); }
  float OffY(double y) const { return static_cast<float>(y - originY_); }
  void TouchOrigin(double x, double y);
  DisplayPrimitive& Push(PrimitiveType type, int16_t colour);
  void AddOffsetLine(double x, double y);
  void PassOffsetBoundary(double x, double y, bool down);
  // A pattern too fine for the piece would add dashes no screen can show.
  bool TooFineFor(double length) const;
  const DashElement& Element(int i) const { return pattern_[static_cast<size_t>(i)]; }
  int NextElement() const { return (lastElement_ + 1) % static_cast<int>(pattern_.size()); }

  std::vector<DisplayPrimitive> items_;
  double originX_ = 0.0, originY_ = 0.0;
  bool originSet_ = false;
  mutable int penStyle_ = 0;

  // The dash walk.
  double curX_ = 0.0, curY_ = 0.0;
  int lastElement_ = -1;
  double consumed_ = 0.0;
  bool firstPrimitive_ = true;
  double prevOffX_ = 0.0, prevOffY_ = 0.0;
  bool prevOffValid_ = false;
  bool prevElementDown_ = false;
  int16_t runColour_ = kEntityColour;
  std::vector<DashElement> pattern_;
  double patternLength_ = 0.0;
};

}  // namespace display
