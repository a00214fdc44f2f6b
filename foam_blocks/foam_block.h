#pragma once
// A foam block: the piece of one wing panel between two consecutive
// stations (side 0 the root station, side 1 the tip station), with what the
// cutting of it needs, and the owning list of blocks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/path_labels.h"
#include "geometry/box3d.h"
#include "geometry/path_point.h"
#include "geometry/point_array.h"
#include "geometry/rect_d.h"
#include "wing/cutting_strategy.h"

class CBlocchi;
class CCentina;
class CPannelli;
class CBlockOwner;
class CQvxCurves;
class CSettingsFile;
class CShapes;

// The four words (speed class, position flags, split side, label) carried
// between the 2D and the 3D form of a path point, in their order.
inline void CopyWords(const CPoint2D& from, CPathPoint& to) {
  to.tag = from.tag;
  to.kind = from.classWord;
  to.extra = from.tag2;
  to.tag2 = from.reference;
}
inline void CopyWords(const CPathPoint& from, CPoint2D& to) {
  to.tag = from.tag;
  to.classWord = from.kind;
  to.tag2 = from.extra;
  to.reference = from.tag2;
}

// Position flags of a path point.
namespace path_flag {
inline constexpr int32_t kSurface = 1;
inline constexpr int32_t kHomeEnd = 2;
inline constexpr int32_t kFarEnd = 4;
inline constexpr int32_t kUpperLine = 8;
inline constexpr int32_t kSafeHeight = 16;
inline constexpr int32_t kLowerLine = 32;
}  // namespace path_flag

namespace block_path {
// The speed class a path point carries in its tag.
enum SpeedClass { kSpeed1 = 0, kSpeed2 = 1, kFast = 2 };
constexpr int kIndependentShaping = 3;  // the block's shaping type cut for all blocks together
constexpr int kNoShaping = 4;
constexpr int kApplyAllShaping = 2;     // the job's TipoLE_TE_Shaping that cuts them
// A placed side-shaping path: four points at each end of the block.
constexpr int kSideRectanglePoints = 8;
}  // namespace block_path

// What the kerf of the external surfaces reads from one end station.
struct KerfSurfaceSource {
  const CPointArray* upper = nullptr;  // leading edge to trailing edge
  const CPointArray* lower = nullptr;
  const CQvxCurve* upperCurve = nullptr;
  const CQvxCurve* lowerCurve = nullptr;
  const CQvxCurve* meanLine = nullptr;
  double skinMM = 0.0;  // upper skin of the bay inside the block
  double spanX = 0.0;   // span position of the station
  double planLEY = 0.0; // planform y of its leading edge
};

// The wing-option values the kerf works with.
struct KerfOptions {
  double tolerance = 0.02;    // TollMM
  double maxStepMM = 2.0;     // MaxLenTrattoCutElementoMM
  int pointsPerCut = 120;     // NumPuntiCutElemento
  static KerfOptions Current();
};

enum class TrailingEdgeExtension : int32_t { AlongSurface = 0, AlongChord = 1, AlongMeanLine = 2 };

class CBlocco {
 public:
  CBlocco();
  CBlocco(const CBlocco&) = delete;
  CBlocco& operator=(const CBlocco&) = delete;
  virtual ~CBlocco() = default;

  void CopyFrom(const CBlocco& other);

  CCentina* GetSection(int side) const;
  std::string FormatLabel(int index) const;
  std::string GetDisplayName(int index) const;
  double GetLength() const;
  double GetChord(int side) const;
  CCuttingStrategy GetStrategy() const { return Strategy; }
  void SetStrategy(const CCuttingStrategy& s) { Strategy.CopyFrom(s); }
  // The strategy the root station keeps for the block that starts there;
  // without the station a fresh record, and the setter fails.
  CCuttingStrategy GetRootStationStrategy() const;
  bool SetRootStationStrategy(const CCuttingStrategy& s);

  // The section surfaces of both end stations as 3D path points.
  bool PrepareSections();
  // A joined end's averaged points written back into its station.
  bool WriteBackJoints();
  // Before every path computation: the shaping cut in force (the automatic
  // choice resolved) and every cut's entry/exit mode.
  void ResetForPaths();
  // Steps of the job's path computation: the independent squaring cut of the
  // edges, the side shaping rectangle, and their fitting into the foam.
  bool PrepareForPaths(int blockIndex, int currentEnd);
  bool BuildSideShapingPath();
  bool FitSideShapingToLevels();
  void AlignSideShapingInFoam();

  static std::string SectionName(const std::string& prefix, int index);
  void Save(CSettingsFile& file, int index, const std::string& prefix) const;
  bool Load(CSettingsFile& file, int index, const std::string& prefix, const CBlocchi& wingBlocks);

  // ---- kerf ----------------------------------------------------------------
  // External surfaces, then every internal cut (each is tried even after
  // one failed). A failure leaves the reason in GetKerfError.
  bool ApplyKerf(int blockIndex, bool showProgress);
  bool ApplyKerfExternal(int blockIndex, bool showProgress);
  // The same from the two given end sections, without the stations.
  bool ApplyKerfToSurfaces(const std::array<KerfSurfaceSource, 2>& sides, const KerfOptions& options);
  const std::string& GetKerfError() const { return kerfError_; }
  void ClearKerfLists();
  // A side's upper or lower surface curve after the kerf offset (empty when
  // the kerf failed or that offset did): offset when first asked for, as the
  // road to the machine never reads it.
  const CQvxCurve& KerfCurve(int side, bool upper) const;

  static bool LengthenTrailingEdge(const CPointArray& sectionPoints, const CQvxCurve* sectionCurve,
                                   CPointArray& points, CQvxCurve& curve, const CQvxCurve* meanLine,
                                   TrailingEdgeExtension type, double length, int steps, bool apply);
  // Both sides' points offset by their distance; each input point is matched
  // to the nearest vertex of its offset curve, so the counts stay.
  static bool OffsetSurfacePair(const CPointArray& points0, const CPointArray& points1, CPointArray& out0,
                                CPointArray& out1, double d0, double d1, const KerfOptions& options,
                                std::string* error);
  // An offset that fails is retried with a smaller distance (d tells the one
  // reached) while that stays meaningful; when none can be had it fails: the
  // curve is never handed back uncompensated.
  static bool OffsetCurveSafe(const CQvxCurve& curve, CQvxCurve& result, double& d, const KerfOptions& options);
  // The sheeted path of one surface (upper or lower) from the base points of
  // the root and tip sections, each offset by its distance; false when a
  // base is empty or an offset fails.
  bool OffsetSurfacePaths(const CPointArray& rootBase, const CPointArray& tipBase, double rootOffset,
                          double tipOffset, bool upper);
  void JoinSurfaces(CPointArray& upper, CPointArray& lower, bool correctCrossings, int side) const;
  bool ApplyXCut(int side, const KerfOptions& options);

  // Path points (span x, planform y, height) of section points (u along the
  // chord, v up), taken from the last to the first.
  static void SectionToPath(const CPointArray& points, double spanX, double planLEY, CPathPointArray& out);

  // ---- wire paths -------------------------------------------------------------
  // The two matched 2D wire paths in the planes of the end sections.
  bool BuildXYFullPath(int blockIndex, int currentEnd, int previousEnd, bool lastBlock);
  bool ComeBackSafeY(int blockIndex, int targetEnd);
  bool CutUpperSideBefore(int blockIndex);
  bool CutUpperSideAfter(int blockIndex);
  bool CutLowerSideBefore(int blockIndex);
  bool CutLowerSideAfter(int blockIndex);
  bool CutLeadingEdgeElements(int blockIndex);
  bool CutUpperSurface(int blockIndex);
  bool CutLowerSurface(int blockIndex);
  bool CutSingleSplit(int blockIndex);
  bool CutDoubleSplit(int blockIndex);
  void TurnTopDown();
  void ApplySplitKerf();
  void ApplyLowerSideKerfDrop();
  int AddPathLabel(int value, int flag, int blockIndex, int textId, const std::string& blockName);
  static void AppendPathPoint(CPointArray& path, const CPoint2D& point, int speed, int flags, int splitSide,
                              int label);
  int CountCutsWithMode(int32_t modeMask) const;
  void SetCorners(double height);
  void SetCornersAtEnds();
  void SetCornersForSurface(bool upper);
  double GetShapingX(int side, bool trailingEdge) const;
  bool BuildSplitLine(bool withCuts);
  // Both paths' wire positions at the end of each end, for a pass.
  CPoint2D EndMidPoint(int side, bool trailingEnd) const;

  // The 3D wire path, its carriage projections.
  bool BuildXYZFullPath();
  bool SectionToXYZ(const CPointArray& side0, const CPointArray& side1, std::array<CPathPointArray, 2>& out,
                    double xOffset0, double xOffset1, bool shaping) const;
  // Each side's points carried onto its inclined station plane: along the
  // wire from 4 degrees up, turned about the plane's axis below that and at
  // a joint.
  bool PlaceOnStationPlanes(std::array<CPathPointArray, 2>& pair, const CCentina& root, const CCentina& tip,
                            double xOffset0, double xOffset1, bool shaping) const;
  // The plane one end's section is placed on (side 0 root, 1 tip): its axis
  // and its upward direction in the plane, and whether the section reached it
  // along the wire (else turned about the axis).
  bool EndPlane(int side, CPoint3D& axis, CPoint3D& up, bool& alongWire) const;
  // An end shared with the next panel's block (side 0 root, 1 tip).
  bool IsJointEnd(int side) const;
  bool ReachedAlongWire(int side, double inclination) const;
  bool RotateBlock();
  bool OrientBlock();
  bool SetHeightsAndEnds();
  bool BuildCarriagePaths();
  // The wire line through each pair of points carried to the planes x =
  // leftX - extraLeft and x = rightX + extraRight; false, with both outputs
  // empty, on unequal counts or a wire parallel to the planes.
  static bool ProjectToCarriagePlanes(const CPathPointArray& side0, const CPathPointArray& side1, double leftX,
                                      double rightX, double extraLeft, double extraRight, CPointArray& left,
                                      CPointArray& right);
  // The same through the planes x = planeX[k] into out[k], k < planes, in one
  // walk of the pairs.
  static bool ProjectToPlanes(const CPathPointArray& side0, const CPathPointArray& side1, const double* planeX,
                              CPointArray* const* out, int planes);
  // The bounds (as GetBoundsMasked gives them) of what ProjectToCarriagePlanes
  // puts out for the pairs moved by shiftX along x; false as it.
  static bool ProjectedBoundsMasked(const CPathPointArray& side0, const CPathPointArray& side1, double leftX,
                                    double rightX, double shiftX, int mask, CRectD bounds[2]);
  static bool IntersectLinePlane(CPoint3D& result, const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& normal,
                                 const CPoint3D& planePoint);

  // Placement in the foam block and on the machine; false when a wire line
  // could not be carried to a plane (its outputs are then empty).
  bool ComputeFootprint();
  double GetPlacementOffsetX() const;
  bool PlaceInFoam(int jobIndex, const CBlocco* cutAfter);
  bool AlignInFoam();
  bool PlaceOnMachine();

  // ---- lightening holes -------------------------------------------------------
  // The holes of the bay inside the block at each end (towards the next
  // station at the root, towards the previous one at the tip) become one cut
  // per pair; false, with no hole cut left, when the counts differ or a hole
  // has no outline.
  bool BuildHoleCuts(const CShapes& rootHoles, const CShapes& tipHoles);
  // The block in the planform: the region between its two stations' leading
  // and trailing edges (fill 1 when selected, else 4) and, with holes, one
  // four-corner region per hole that has one outline at both ends (fill 1
  // for the selected hole of a selected block). Nothing without a station.
  void DrawInPlanform(CQvxCurves& collection, int layer, bool selected, int selectedHole, bool withHoles) const;
  // The narrowest holes of the face with more go until both hold as many.
  static void EqualiseHoleCounts(CShapes& rootHoles, CShapes& tipHoles);

  CBlockOwner* project = nullptr;
  int32_t PanelIndex = -1;
  int32_t SplitIndex = -1;
  int32_t JoinedAtRoot = 0;
  int32_t JoinedAtTip = 0;
  std::array<CPathPointArray, 2> UpperSectionPath, LowerSectionPath;
  std::array<CPathPointArray, 2> UpperPlanePath, LowerPlanePath;
  std::array<CPathPointArray, 2> UpperWingPath, LowerWingPath;
  std::array<CPathPointArray, 2> UpperSheetedPath, LowerSheetedPath;
  std::array<CPointArray, 2> KerfUpperPoints, KerfLowerPoints;
  std::array<CPathPointArray, 2> KerfUpperPath, KerfLowerPath;
  int32_t LEFT = 0;
  int32_t TOP_DOWN = 0;
  int32_t IndiceOriginale = -1;
  CTagli Tagli;
  CCuttingStrategy Strategy;
  std::array<double, 2> KerfMM{2.0, 2.0};
  double Speed1MM_Sec = 2.0;
  double Speed2MM_Sec = 4.0;
  double SpeedFastMM_Sec = 4.0;
  double PanelDihedralAngle = 0.0;
  std::array<int32_t, 2> TreeItems{0, 0};
  std::array<CPointArray, 2> UpperPoints, LowerPoints;
  std::array<CQvxCurve, 2> UpperCurve, LowerCurve;
  int32_t XCutPointCount = 0;

  // Wire paths; every pair holds side 0 and side 1 at equal counts.
  std::array<CPointArray, 2> XYPath, XYPathKerf, SplitPoints;
  std::array<CPointArray, 2> ShapingCutPath, ShapingCutPathCopy, SideShapingPath;
  int32_t CurrentEnd = 1;
  int32_t StartAtTE = 0;
  std::array<CPoint2D, 2> StartCorner, EndCorner;
  int32_t StartMarker = 2, EndMarker = 4;
  int32_t SplitApplied = 0, LeadingEndOpen = 0, TrailingEndOpen = 0;
  int32_t LowerBeforeCuts = 0, LowerAfterCuts = 0;
  int32_t LowerBeforeIndex = 0, LowerAfterIndex = 0;
  int32_t OptimisePaths = 0;  // the strategy's OTTIMIZZA_PERCORSI, kept for the cut operations
  std::array<CPoint2D, 2> FlipCentre;
  double FlipShift = 0.0;
  std::array<CPathPointArray, 2> XYZPath, ShapingXYZPath, SideShapingXYZPath;
  int32_t LeftIndex = 0, RightIndex = 1;
  std::array<CPointArray, 2> CarriagePath, ShapingCarriagePath;
  // Side 0, side 1 and their union, over the surface points.
  std::array<CBox3D, 3> XYZBox;
  CRectD Footprint;
  double BaseLevel = 0.0, TopLevel = 0.0;
  std::array<CPathPointArray, 2> PlacedXYZPath, PlacedShapingXYZPath, PlacedSideShapingXYZPath;
  std::array<CPointArray, 2> PlacedCarriagePath;
  std::array<CPathPointArray, 2> MachineXYZPath;
  std::array<CPointArray, 2> FoamFacePath, MachinePath;

  static constexpr const char* kDefaultsSection = "Blocco";

 private:
  std::string kerfError_;
  // The kerfed surface curves waiting for their first request: upper root,
  // upper tip, lower root, lower tip.
  struct PendingKerfCurve {
    bool pending = false;
    double distance = 0.0;
    CQvxCurve curve;
  };
  mutable std::array<PendingKerfCurve, 4> kerfCurves_;
};

class CBlocchi {
 public:
  CBlocchi() = default;
  CBlocchi(const CBlocchi&) = delete;
  CBlocchi& operator=(const CBlocchi&) = delete;

  CBlocco* AddNew();
  void RemoveAll() { items.clear(); }
  int GetSize() const { return static_cast<int>(items.size()); }
  CBlocco* GetAt(int i) const { return items[static_cast<size_t>(i)].get(); }
  CBlocco* FindByPanelSplit(int panelIndex, int splitIndex) const;
  void RemoveCutKinds(int32_t kindMask);
  // Neighbours of different panels are made to meet: their joint points
  // become the midpoints, taken in the joint plane, so a face keeps the
  // height it has there whatever each block's own inclination.
  bool JoinPanelEnds();
  // The hole lists of a block's end (side 0 root, 1 tip), from whoever holds
  // the stations' hole settings; null when that end has none. Without a
  // lookup the end stations' own rib faces are used, regenerated first.
  using HoleBays = std::function<CShapes*(const CBlocco& block, int side)>;
  bool ApplyLighteningHoles(bool showProgress, const HoleBays& bays = {});
  // Fetches both end stations of every block; false when one is missing.
  bool CheckSections() const;
  void GetLengthRange(double& minimum, double& maximum) const;
  bool HaveEqualLengths(double tolerance) const;
  // Every block is processed; false when any failed (each keeps its reason).
  bool ApplyKerfAll();

  static constexpr const char* kToCutSection = "BlocchiToCut";
  // A stored count beyond any wing is bad data, not a reason to spin.
  static constexpr int kMaxStoredBlocks = 100000;
  void Save(CSettingsFile& file) const;
  void Load(CSettingsFile& file, const CBlocchi& wingBlocks);

  std::vector<std::unique_ptr<CBlocco>> items;
};

// The wing's blocks: one per pair of consecutive stations of every panel,
// with the panel joints averaged and written back into the stations.
bool CreateWingBlocks(CBlockOwner& project, CBlocchi& blocks);

// The panels' sections, the rib tilts of the joining type, the wing's blocks
// (made afresh), the outlines and the tilted ribs; 0 without a project or at
// the first failure (what was built so far stays).
int CreateSections(CPannelli& panels);
