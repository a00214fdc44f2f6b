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
#include "foam_cutting/cut.h"
#include "foam_cutting/cutting_strategy.h"
#include "geometry/path_point.h"
#include "geometry/point_array.h"

class CBlocchi;
class CCentina;
class CProgetto;
class CSettingsFile;
class CShapes;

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

  // The section surfaces of both end stations as 3D path points.
  bool PrepareSections();
  // A joined end's averaged points written back into its station.
  bool WriteBackJoints();
  // Before every path computation: the shaping cut in force (the automatic
  // choice resolved) and every cut's entry/exit mode.
  void ResetForPaths();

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
  void JoinSurfaces(CPointArray& upper, CPointArray& lower, bool correctCrossings) const;
  bool ApplyXCut(int side, const KerfOptions& options);

  // Path points (span x, planform y, height) of section points (u along the
  // chord, v up), taken from the last to the first.
  static void SectionToPath(const CPointArray& points, double spanX, double planLEY, CPathPointArray& out);

  // ---- lightening holes -------------------------------------------------------
  // The holes of the bay inside the block at each end (towards the next
  // station at the root, towards the previous one at the tip) become one cut
  // per pair; false, with no hole cut left, when the counts differ or a hole
  // has no outline.
  bool BuildHoleCuts(const CShapes& rootHoles, const CShapes& tipHoles);
  // The narrowest holes of the face with more go until both hold as many.
  static void EqualiseHoleCounts(CShapes& rootHoles, CShapes& tipHoles);

  CProgetto* project = nullptr;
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
  std::array<CQvxCurve, 2> KerfUpperCurve, KerfLowerCurve;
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

  static constexpr const char* kDefaultsSection = "Blocco";

 private:
  std::string kerfError_;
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
  // become the midpoints.
  bool JoinPanelEnds();
  // The hole lists of a block's end (side 0 root, 1 tip), from whoever holds
  // the stations' hole settings; null when that end has none.
  using HoleBays = std::function<CShapes*(const CBlocco& block, int side)>;
  bool ApplyLighteningHoles(bool showProgress, const HoleBays& bays);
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
bool CreateWingBlocks(CProgetto& project, CBlocchi& blocks);
