#pragma once
// The per-side settings of a station's rib face: its automatic lightening
// holes and which element kinds its optional wooden rib receives.

#include <string>

#include "drawing/qvx_curve.h"
#include "geometry/point_array.h"
#include "wing/shapes.h"

class CSettingsFile;

class CRibAlleggs {
 public:
  virtual ~CRibAlleggs() = default;

  // Keys are the prefix ("RibAlleggs0", "RibAlleggs1") followed by the key
  // suffix; every key written is read back, a missing one keeps its value.
  void Load(CSettingsFile& file, const std::string& section, const std::string& prefix);
  void Save(CSettingsFile& file, const std::string& section, const std::string& prefix);

  // Holes the user deletes are no longer generated: index < 0 deletes all.
  void DeleteHoles(int index);
  // The web kind of a generated hole; `count` includes the new hole.
  int WebKindFor(int count, bool tapered) const;
  // Wall thickness from the rib height h in percent mode, else the
  // percentage from the thickness.
  void UpdateThickness(double h, double linearTolerance);
  // Sorted obstacle spans, each absorbing those that start within two wall
  // thicknesses of its end.
  void MergeObstacles();
  // The x-intervals between the merged spans, within [a, b], inset by the
  // wall thickness and longer than kMinFreeSpanMM.
  void FindFreeSpans(double a, double b);
  // Holes in every free span of the outline (the rib face after sheetings).
  void BuildHoles(const CQvxCurve& outline);
  // One hole over (x0, x1), or several separated by the wall when long holes
  // are split.
  void AddHolesInSpan(const CQvxCurve& outline, double x0, double x1);
  // A shaped hole between x0 and x1 following the outline; dropped when its
  // area is below the wing options' minimum.
  void AddHole(const CQvxCurve& outline, double x0, double x1);

  // Shorter free stretches hold no useful hole.
  static constexpr double kMinFreeSpanMM = 5.0;
  // A hole keeps this much clear of the outline's ends.
  static constexpr double kEndClearanceMM = 0.5;
  // Corner radius of a generated hole.
  static constexpr double kHoleCornerRadiusMM = 1.0;

  int AUTO = 0;
  int ModoWeb = 0;
  int THICKNESS_PERC = 1;
  double ThicknessMM = 5.0;
  double ThicknessPerc = 0.05;
  int SPLITS_LONG = 0;
  double SplitLongFactor = 100.0;
  int APPLY_DBOX = 1;
  CShapes holes;
  CPointArray obstacleSpans;  // (x start, x end) per point
  CPointArray mergedSpans;
  CPointArray freeSpans;
};

class CRibCustomization {
 public:
  virtual ~CRibCustomization() = default;
  void Load(CSettingsFile& file, const std::string& section, const std::string& prefix);
  void Save(CSettingsFile& file, const std::string& section, const std::string& prefix) const;
  bool operator==(const CRibCustomization&) const = default;

  int APPLY_COPERTURE = 1;
  int APPLY_LE = 1;
  int APPLY_TE = 1;
  int APPLY_SPARS = 1;
  int APPLY_AILERON_SLOTS = 1;
  int APPLY_ALLEGGS = 1;
};
