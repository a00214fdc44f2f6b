#pragma once
// One internal component that the hot wire cuts out of a foam block (a
// leading or trailing edge, a spar, a slot, a lightening hole), with its
// outline at both ends of the block and its kerf, and a block's owning list.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "geometry/path_point.h"
#include "geometry/point_array.h"
#include "wing/entry_exit_mode.h"

class CBlocco;
class CBlockOwner;
class CSettingsFile;

// One bit each, so that sets of kinds can be given as masks.
enum class CutKind : int32_t {
  None = 0,
  LeadingEdge = 1,
  TrailingEdge = 2,
  Spar = 4,
  Slot = 8,
  LighteningHole = 16,
};
constexpr int32_t KindBit(CutKind k) { return static_cast<int32_t>(k); }

// The value at a place d along a span, from A at its start and B at its end;
// the mean when the span has no length.
double InterpolateAlongSpan(double span, double d, double a, double b);

// Rebuilds two matched point lists so that no segment is longer than step on
// either side; both sides receive the same points. False when the lists
// differ in count or hold fewer than two points. Lists longer than
// maxCountForDensify are left as they are.
bool DensifyMatched(CPointArray& side0, CPointArray& side1, double step, int maxCountForDensify);

class CTaglio {
 public:
  CTaglio() = default;
  CTaglio(const CTaglio&) = delete;
  CTaglio& operator=(const CTaglio&) = delete;
  virtual ~CTaglio() = default;

  void CopyFrom(const CTaglio& other);

  static std::string SectionName(const std::string& prefix, int index);
  void Save(CSettingsFile& file, int index, const std::string& prefix) const;
  void Load(CSettingsFile& file, int index, const std::string& prefix);
  // Whether the cut stored at index names this cut (same kind and element).
  // A section without the identity keys (written before they existed) names
  // whatever cut stands at its index.
  bool IsStoredAs(CSettingsFile& file, int index, const std::string& prefix, int position) const;

  std::string GetLabel() const;
  int GetImageIndex() const;

  bool SetSourceFromDivision(const CQvxCurve* root, const CQvxCurve* tip, int count);
  bool SetSourceFromVertices(const CQvxCurve* root, const CQvxCurve* tip);
  bool SetOutline(const CPointArray* root, const CPointArray* tip);

  // Values given at an element's first and last station, re-expressed at
  // the block's two end stations.
  bool InterpolateMaxKerf(const CBlocco& block, int firstPanel, int firstStation, int lastPanel, int lastStation);
  bool InterpolateKerfShift(const CBlocco& block, int firstPanel, int firstStation, int lastPanel, int lastStation);

  double EffectiveKerf(int side) const;
  double LimitedKerf(int side) const;

  // Kerf compensation of the outline; false (with the reason in error) when
  // a station is missing, the offset fails or the two sides fall out of step.
  bool ApplyKerf(CBlocco& block, bool showProgress, std::string* error = nullptr);
  void ResetForPaths(const CBlocco& block);

  // Index of the first highest (lowest) point, of the point nearest to p;
  // -1 for an empty list.
  static int FindHighest(const CPointArray& points);
  static int FindLowest(const CPointArray& points);
  static int FindNearest(const CPointArray& points, const CPoint2D& p);

  // The compensated outline cut from the upper (lower) approach line at
  // level: straight in to its highest (lowest) point, once round, back out.
  bool CutFromAboveStraight(CBlocco& block, int blockIndex, double level, bool followed) const;
  bool CutFromBelowStraight(CBlocco& block, int blockIndex, double level, bool followed) const;
  // The closed compensated outline once round from entry, on both paths.
  bool AppendLoop(CBlocco& block, int entry, int firstLabel, int lastLabel, int splitSide = 3) const;
  // Cut while the wire runs along the upper (lower) surface, standing at
  // current: out of the surface by the mode's distance, over the highest
  // (lowest) point, round, and back the same way.
  bool CutDuringUpperSurface(CBlocco& block, int blockIndex, const CPoint2D current[2]) const;
  bool CutDuringLowerSurface(CBlocco& block, int blockIndex, const CPoint2D current[2]) const;
  // Where a line (one polyline a side) meets the compensated outline:
  // positions along the line and the outline as index plus fraction.
  struct LineMeeting {
    bool crossed = false;  // else the loop is entered from the line straight above or below fallback
    int fallback = -1;
    double lineIn[2]{}, lineOut[2]{}, outlineIn[2]{}, outlineOut[2]{};
    CPoint2D in[2], out[2];
    // A side whose line does cross the outline when the other's misses: the
    // cut opens there, and that side leaves the line only between in and out.
    bool opened[2]{};
  };
  // partSide: +1 the part lies above the line, -1 below, 0 unknown (then a
  // side that crosses alone is entered as one that misses).
  bool MeetLine(const CPointArray line[2], LineMeeting& meeting, int partSide = 0) const;
  // The outline between the two meeting points, over its lower (upper) half,
  // in step on both sides; reversed walks it from the line's far end.
  // atSplit: the meeting is with the split line of a split block, whose
  // pieces the split moves apart.
  bool CutAlongSplitLine(CBlocco& block, int blockIndex, const LineMeeting& meeting, bool lowerHalf, int splitSide,
                         bool reversed, bool atSplit = false) const;

  CutKind Kind = CutKind::None;
  int32_t ElementId = 0;
  std::string Name;
  int32_t ElementIndex = -1;
  std::array<double, 2> MaxKerfMM{1e30, 1e30};
  std::array<double, 2> RefLengthMM{-1.0, -1.0};
  CModoInOutTaglio Modo;
  CBlockOwner* project = nullptr;
  std::array<CPointArray, 2> SourcePoints;
  std::array<CPointArray, 2> SourceVertices;
  std::array<CQvxCurve, 2> Outline;
  std::array<CPointArray, 2> OutlinePoints;
  std::array<double, 2> KerfMM{2.0, 2.0};
  std::array<double, 2> kdxKerf{0.0, 0.0};
  std::array<double, 2> kdyKerf{0.0, 0.0};
  std::array<CPathPointArray, 2> Path;
  std::array<CPointArray, 2> KerfPoints;
  std::array<CPathPointArray, 2> KerfPath;
  std::array<CQvxCurve, 2> KerfOutline;
  int32_t TreeItem = 0;

  // A cut kerf at most this many working tolerances below the component's
  // largest one, so that the wire never touches the component's walls.
  static constexpr double kMaxKerfMargin = 5.0;
  // Shift coefficients smaller than this are none.
  static constexpr double kNoShift = 1e-7;
  // The densifying step never exceeds this, whatever the wing options say.
  static constexpr double kMaxDensifyStepMM = 2.0;

 private:
  // The spar's side of the wing, and whether the wire ends must resynchronise.
  int32_t SparAutomaticMode(const CBlocco& block);
  bool CutStraight(CBlocco& block, int blockIndex, double level, bool followed, bool fromAbove) const;
  bool CutDuringSurface(CBlocco& block, int blockIndex, const CPoint2D current[2], bool upper) const;
  void AddCutLabels(CBlocco& block, int blockIndex, int& start, int& end) const;
};

class CTagli {
 public:
  CTagli() = default;
  CTagli(const CTagli&) = delete;
  CTagli& operator=(const CTagli&) = delete;

  CTaglio* AddNew();
  void CopyFrom(const CTagli& other);
  void RemoveKinds(int32_t kindMask);
  // Where along x a cut stands, for ordering the cuts of a pass.
  enum class OrderKey { Left = 0, Centre = 1, Right = 2, HighestX = 3, LowestX = 4 };
  // The indices of the cuts whose resolved mode has a bit in modeMask (an
  // unresolved cut has none), ordered by the key; any other key orders by
  // the left edge of the designed root outline.
  std::vector<int> SelectByMode(int32_t modeMask, int key, bool descending) const;
  void RemoveAll() { items.clear(); }
  int GetSize() const { return static_cast<int>(items.size()); }
  CTaglio* GetAt(int i) const { return items[static_cast<size_t>(i)].get(); }

  void Save(CSettingsFile& file, const std::string& prefix) const;
  // Updates the kerf values and modes of the cuts there are; a stored cut is
  // matched to the cut of the same kind and element, never by list position
  // alone, so a re-created element list cannot hand one cut another's kerf.
  void Load(CSettingsFile& file, const std::string& prefix);
  static constexpr int kMaxStoredCuts = 100000;

  std::vector<std::unique_ptr<CTaglio>> items;
};
