#pragma once
// Smart-snap tracking lines: the temporary guides a view shows through the
// points the user works from (horizontal and vertical, 45 degrees, along and
// across an edited segment, circles). One list per view; a guide that lies on
// an existing one is refused.

#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "geometry/point2d.h"

namespace display {

enum class TrackShape : int32_t { kStraight = 0, kCircle = 1 };
enum class TrackKind : int32_t { kCircle = 1, kOrtho = 2, kPerpendicular = 3, kTangent = 4, kFortyFive = 5 };

// Colour indices the view draws the guides with.
inline constexpr int kTrackLineColour = 251;
inline constexpr int kTrackLineHighlightColour = 252;

struct CSnapTrackLine {
  TrackShape shape = TrackShape::kStraight;
  TrackKind kind = TrackKind::kOrtho;
  CPoint2D first;   // a point of a straight guide; the centre of a circle
  CPoint2D second;  // straight guides: a second point giving the direction
  double radius = 0.0;
  CQvxCurve entity{-1};  // the drawable form, rebuilt whenever the guide is stored
  bool highlighted = false;

  // An unbounded construction line through the two points, or the circle;
  // selected and in the guide colour.
  void BuildEntity();
  static std::string GetKindName(const CSnapTrackLine& line);
};

class SmartTrackList {
 public:
  SmartTrackList() = default;
  ~SmartTrackList() = default;
  SmartTrackList(const SmartTrackList&) = delete;
  SmartTrackList& operator=(const SmartTrackList&) = delete;

  // The grid angle (radians) turns every Ortho guide that is added.
  void SetGridAngle(double angle) { gridAngle_ = angle; }

  // Each returns the new index, or -1 when an equal guide exists.
  int AddSegment(const CPoint2D& first, const CPoint2D& second, TrackKind kind);
  int AddRay(const CPoint2D& through, double angle, TrackKind kind);
  int AddCircle(const CPoint2D& centre, double radius);

  // May first turn an Ortho guide by the grid angle (kept in the record).
  bool ExistsEqual(CSnapTrackLine& line) const;
  int AddCopy(const CSnapTrackLine& line);
  void RemoveAll() { lines_.clear(); }

  int GetCount() const { return static_cast<int>(lines_.size()); }
  CSnapTrackLine& GetAt(int index) { return *lines_[static_cast<size_t>(index)]; }
  const CSnapTrackLine& GetAt(int index) const { return *lines_[static_cast<size_t>(index)]; }

 private:
  int Add(CSnapTrackLine& line);
  std::vector<std::unique_ptr<CSnapTrackLine>> lines_;
  double gridAngle_ = 0.0;
};

}  // namespace display
