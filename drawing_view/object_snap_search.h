#pragma once
// What a drawing view does with object snap while a command asks for a point:
// the timer's marker search over the entities on screen, the smart-tracking
// guides through acquired points and the snap onto them, and the text and
// reference lines shown beside the cursor. Plain C++ over the display
// layer's marker list, tracking list and collection snap.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/collection_snap.h"
#include "display/snap_markers.h"
#include "display/tracking_lines.h"
#include "geometry/point2d.h"

class CQvxCurve;
class CQvxCurves;

namespace drawing_view {

// Guides through a point (each first empties the list when asked to).
void AddDirectionTracking(display::SmartTrackList& list, const CPoint2D& at, double lastSegmentAngle, bool clear);
void AddOrthoTracking(display::SmartTrackList& list, const CPoint2D& at, bool clear);
void Add45Tracking(display::SmartTrackList& list, const CPoint2D& at, bool clear);
// Along and across every entity passing through the point.
void AddEntityTangentTracking(display::SmartTrackList& list, const CQvxCurves& entities, const CPoint2D& at,
                              bool clear);

// Moves the point onto the nearest guide within twice the pick box (a, drawing
// units), onto the crossing of two guides hit together; the label names the
// guide or the crossing ("Inters: Ortho/Ortho"). True when the point moved.
bool SnapToTracking(display::SmartTrackList& list, CPoint2D& point, double pickBox, std::string& label);

// One timer tick of the marker search. Nothing is searched without a point
// prompt or modes: every marker goes. Returns true when the search changed
// the markers (the view then replays a move to re-snap the cursor).
struct OSnapSearch {
  bool pointPrompt = false;
  bool objectSnapOn = true;
  uint32_t modes = 0;
  CPoint2D cursor, lastPoint;
  double aperture = 0;  // drawing units, already magnified when asked
  bool deferred = false;
  CQvxCurve* drawn = nullptr;
  CRectD viewRect;
};
bool SearchForOSnap(const CQvxCurves& onScreen, const OSnapSearch& search, display::CSnapMarkerList& markers,
                    display::CollectionSnapState& state);

// Which snap produced the cursor point, for the tip beside it.
struct SnapTipState {
  CPoint2D lastPoint, cursor;
  uint32_t snapType = 0;  // object-snap kind of the point, 0 none
  bool deferredPerpendicular = false, deferredTangent = false;
  bool ortho = false, polar = false, smartPolar = false, parallel = false, radial = false;
  std::string trackingLabel;
};
std::string SnapTipText(const SnapTipState& s);

// A text box beside the cursor: kind 0 default background, 1 the pale one.
struct CursorTipSpec {
  int kind = 0;
  std::string text;
  int x = 0, y = 0;
};

// The dimension of the segment being drawn: a 0-degree line, the arc of the
// angle, two extension lines and the dimension line, three points, and the
// positions of the length and angle labels (drawing units).
struct ReferenceLines {
  bool shown = false;
  bool hasZeroLine = false, hasArc = false;
  CPoint2D zeroPoint;            // the previous point moved g along 0 degrees
  double arcStart = 0, arcSweep = 0;
  CPoint2D offsetFrom, offsetTo;  // previous point + o, cursor + o
  CPoint2D lengthAnchor, angleAnchor;
  bool angleLabelRight = true;
  double length = 0, angleDegrees = 0;
};
// L: 5 % of the visible width. Not shown when the cursor is within L / 10.
ReferenceLines BuildReferenceLines(const CPoint2D& previous, const CPoint2D& cursor, double visibleWidth);
// The entities of the lines (selected, mode 0), appended to the collection.
void AddReferenceEntities(const ReferenceLines& lines, const CPoint2D& previous, const CPoint2D& cursor,
                          CQvxCurves& out);

// Everything the feedback after a move decides; the view supplies the facts.
struct CursorFeedbackInput {
  bool feedbackOn = true;
  int commandCode = 0, pointStage = 0;
  // The running command's step draws its own feedback: no tip.
  bool ownFeedback = false;
  bool drawnHasGeometry = false, windowHasGeometry = false;
  bool showTip = true, showReferenceLines = true;
  SnapTipState tip;
  CPoint2D previousPoint;
  int deviceX = 0, deviceY = 0, windowWidth = 0;
  double visibleWidth = 0;
  std::function<void(const CPoint2D& world, int& x, int& y)> toDevice;
};
struct CursorFeedback {
  std::vector<CursorTipSpec> tips;
  ReferenceLines reference;
};
CursorFeedback UpdateCursorFeedback(const CursorFeedbackInput& in);

}  // namespace drawing_view
