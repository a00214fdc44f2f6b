#pragma once
// Machining data attached to an entity: its saved display style, arc-fit
// values, bridges, move info and three lists of generated geometry. The
// record is stored inside the entity record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/kernel/geo_types.h"
#include "geometry/path_segment.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"
#include "platform/byte_stream.h"

class CQvxCurves;

// A holding tab on a region's outline or hole. The attachment fields are
// transient: every piece cut of a toolpath recomputes them.
struct CBridge {
  CPoint2D position;
  double width = 1.0;
  int32_t loopIndex = -1;
  uint8_t selected = 0;
  uint8_t attached = 0;
  CPoint2D foot;
  int32_t contourId = 0;
  int32_t segment = 0;
  double parameter = 0.0;
  // Distance of the foot point from the contour's start.
  double footDistance = 0.0;
  int32_t used = 0;
  // Set only for copies through the clipboard.
  int32_t ownerId = 0;
  double carriedHeight = 0.0;

  // clipboard: the copy-and-paste form, which carries height and owner.
  void Write(platform::ByteWriter& out, bool clipboard) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath, bool clipboard);
};

// The bridges of an entity and their common height above the final depth.
class CBridgeList {
 public:
  int GetCount() const { return static_cast<int>(items.size()); }
  CBridge* GetAt(int index) { return index >= 0 && index < GetCount() ? &items[static_cast<size_t>(index)] : nullptr; }
  const CBridge* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? &items[static_cast<size_t>(index)] : nullptr;
  }
  CBridge& AddNew();
  int AddBridge(const CPoint2D& position, double width, double bridgeHeight, int32_t loopIndex);
  int AddCopy(const CBridge& bridge);
  void AddCopies(const CBridgeList& other, int32_t ownerId);
  void CopyFrom(const CBridgeList& other, bool keep);
  void RemoveAt(int index);
  void RemoveAll() { items.clear(); }

  void SelectAll(bool select);
  int CountSelected() const;
  void SelectInRect(const CRectD& rect);
  // -1 when there is none or a positive maximum distance is exceeded; toggle
  // flips the found bridge's selection, else select selects it.
  int PickNearest(const CPoint2D& point, double maxDistance, bool select, bool toggle);

  // The owning entity's transforms; each detaches the bridges.
  void MapPositions(const std::function<CPoint2D(const CPoint2D&)>& map);
  void Offset(double dx, double dy);
  void ClearAttached();
  void ClearUsed();
  // The attached, unused bridge on the contour nearest its start, marked used.
  CBridge* NextOnPath(int32_t contourId);

  void Write(platform::ByteWriter& out, bool clipboard = false) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath, bool clipboard = false);

  std::vector<CBridge> items;
  double value = 1.0;  // the bridge height
};

// Where the ends of one bridged piece lie on a contour, with what the
// search saw, and the spans of the contour travelled at the bridge top
// before the piece (from the contour's start for its first piece) and, for
// its last piece, after it: kept in memory only (never saved or copied),
// dropped with the entity's caches and whenever the path lists change.
struct CBridgedSpan {
  bool travelled = false;
  std::vector<CPathSegment> segments;
  CPoint2D end;
};

struct CBridgedPieceEnds {
  bool stored = false;
  int32_t pieceId = 0, contourId = 0;
  const void* contourCurve = nullptr;
  double eps = 0, absTol = 0;
  CPoint2D start, end;
  bool startFound = false, endFound = false;
  GeoParam onStart{}, onEnd{};
  // The spans: the previous piece (none for the contour's first) and where
  // it ends, the contour's start; the one after only on the last piece.
  bool spansStored = false, first = false, last = false;
  int32_t previousPieceId = 0;
  CPoint2D previousEnd, contourStart;
  CBridgedSpan before, after;
  // The piece itself as the moves follow it, when it is a polyline.
  const void* pieceCurve = nullptr;
  bool pieceStored = false;
  CBridgedSpan piece;
};

// A contour of the bridged pieces' lists as the moves follow it whole, and
// the pieces (their places in the list) the moves pair with it; kept and
// dropped as the pieces' ends are.
struct CBridgedContour {
  bool stored = false;
  int32_t contourId = 0;
  const void* contourCurve = nullptr;
  double eps = 0, absTol = 0;
  CPoint2D start;
  CBridgedSpan path;
  std::vector<int> pieces;
};

class CQvxCurveCamData {
 public:
  CQvxCurveCamData();
  ~CQvxCurveCamData();
  CQvxCurveCamData(const CQvxCurveCamData&) = delete;
  CQvxCurveCamData& operator=(const CQvxCurveCamData&) = delete;

  // Generated geometry is never copied; the lists keep only the units.
  void CopyFrom(const CQvxCurveCamData& other);
  // Writes the presence byte 1 first.
  void Write(platform::ByteWriter& out, bool snapshot) const;
  // Reads after the presence byte.
  bool Read(platform::ByteReader& in, bool snapshot, std::string_view sourcePath);
  void DropGeneratedCaches();

  int16_t savedLayer = 0, savedLinetype = -1, savedLineweight = -1, savedColour = -1;
  float savedLinetypeScale = 1.0f;
  int16_t savedFillColour = -1;
  uint8_t savedFillFlag = 0;
  uint8_t savedTransparency = 0;
  int16_t savedHatchStyle = -1;
  double savedDisplay[2] = {1.0, 0.0};
  int32_t arcFitted = 0;
  double arcFitTolerance = 0.0;
  CBridgeList bridges;
  double moveStartHeight = 0.0, moveEndHeight = 0.0;
  uint8_t fast = 0, home = 0, moveInfoValid = 0;
  // One per entry of the bridged pieces' list, in its order; one per entry
  // of the contours' list; the two lists and their edit stamps then.
  std::vector<CBridgedPieceEnds> bridgedPieceEnds;
  std::vector<CBridgedContour> bridgedContours;
  const CQvxCurves* bridgedLists[2] = {nullptr, nullptr};
  uint64_t bridgedStamps[2] = {0, 0};
  void ClearBridgedMoves() {
    bridgedPieceEnds.clear();
    bridgedContours.clear();
    bridgedLists[0] = bridgedLists[1] = nullptr;
  }

  // The three path lists are made when first asked for: most entities with
  // machining data (the scratch moves of an export) never hold a path.
  CQvxCurves& Paths(int list);
  // Null while the list was never made (it is then empty).
  CQvxCurves* FindPaths(int list) { return paths_[list].get(); }
  const CQvxCurves* FindPaths(int list) const { return paths_[list].get(); }
  // The units of every list, made or not.
  void SetPathUnits(const CQvxCurves& from);
  bool PathsInInches(int list) const;

 private:
  struct PathUnits {
    std::string name, abbreviation;
    double factor = 1.0, scale = 1.0;
  };
  static void GiveUnits(CQvxCurves& to, const PathUnits& units);
  PathUnits UnitsOf(int list) const;
  void SetUnitsOf(int list, const PathUnits& units);

  std::unique_ptr<CQvxCurves> paths_[3];
  // The units of a list not made yet, given to it when it is made.
  PathUnits pendingUnits_[3];
};
