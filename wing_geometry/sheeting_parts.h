#pragma once
// The flat parts of a sheeting side: its skin developed into the plane bay
// by bay, as closed bay outlines with the station names, and as the cutting
// regions of the side's part drawing, joined across stations unless a split
// is needed and slotted where the two bays' developments move apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"

class CCentina;
class CCopertura;
class CWingParts;

class CSheetingPart {
 public:
  CSheetingPart() = default;
  virtual ~CSheetingPart() = default;
  CSheetingPart(const CSheetingPart&) = delete;
  CSheetingPart& operator=(const CSheetingPart&) = delete;

  // 1 built, 0 failed (the part and the side's part drawing stay empty).
  int Build();
  // Normalised ("a3,b4" -> "A-3, B-4") and stored with the sheeting.
  void SetForcedSplits(const std::string& text);
  std::string GetForcedSplits() const;
  static std::string NormalizeForcedSplits(const std::string& text);
  // Whether the name is one of the comma-separated names of the text.
  static bool IsForcedSplit(const std::string& forced, const std::string& name);
  // which 0: the edge of the bay before the station, 1 of the bay after.
  const CPointArray& GetEdge(const CCentina& station, int which) const;
  bool ShouldSplit(const CCentina& station, const CCentina& next, bool& step, bool& drop) const;

  CWingParts* project = nullptr;
  CCopertura* sheeting = nullptr;
  int32_t sheetingIndex = -1;
  int32_t side = 0;  // 0 upper, 1 lower
  CQvxCurves bayOutlines;
  CPointArray labelPoints;
  std::vector<std::string> labelTexts;

 private:
  bool SlotSetting() const;
  double SlotTolerance() const;
  int BuildBayOutlines();
  int BuildCuttingOutlines();
  std::vector<CCentina*> DevelopedStations() const;
  // The leading-edge points from station pos to the next one that is not
  // interpolated (or the last); pos moves there.
  CPointArray LeadingEdgeWalk(const std::vector<CCentina*>& stations, int& pos) const;
  void AddStepEdge(CQvxCurve& outline, const CCentina& station) const;
};

class CSheetingParts {
 public:
  CSheetingParts() = default;
  CSheetingParts(const CSheetingParts&) = delete;
  CSheetingParts& operator=(const CSheetingParts&) = delete;

  CSheetingPart* AddNew();
  // One part per covered side of every sheeting of the project.
  void Rebuild(CWingParts* project);
  void BuildAll();
  int GetSize() const { return static_cast<int>(items.size()); }

  std::vector<std::unique_ptr<CSheetingPart>> items;
};
