#pragma once
// Trailing edges: a stock glued behind the cut-off rib tails, or a flat strip
// set into them, over a range of stations. Per station and bay side the
// element computes the rib tail it takes, the cut line or strip outline, the
// section of its own piece and the cutter the section subtracts from the rib;
// per foam block of its range one hot-wire cut.

#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/point2d.h"
#include "wing/entity_geometry.h"
#include "wing/entry_exit_mode.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing/range_element.h"
#include "wing_geometry/edge_element.h"

class CCentina;
class CPannelli;
class CPannello;
class CPanelSection;
class CWingParts;
class CSettingsFile;

enum class TrailingEdgeType : int { Stock = 0, Strip = 1 };
enum class TrailingEdgePlacement : int { ChordLine = 0, MeanLine = 1, Free = 2 };
enum class TrailingEdgeSizeMode : int { RealWidth = 0, FromChord = 1 };

class CTrailingEdge : public CEdgeElement {
 public:
  CTrailingEdge();
  CTrailingEdge(const CTrailingEdge&) = delete;
  CTrailingEdge& operator=(const CTrailingEdge&) = delete;
  ~CTrailingEdge() override = default;

  // Every stored field, the computed ends and the four collections.
  void CopyFrom(const CTrailingEdge& other);

  static std::string SectionName(int index);
  void Load(CSettingsFile& file, int index);
  void Save(CSettingsFile& file, int index) const;

  // Placement points and cut directions at the two end stations; the stored
  // settings stay as the user gave them. 0 when the range cannot be resolved.
  int PrepareEnds(const CPannelli& panels);
  int Compute(CWingParts& project);
  int BuildStockPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double direction, int side);
  int BuildStripPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double direction, int side);
  // One cut per foam block of the range; 0 when a block is missing.
  int CreateCuts(CWingParts& project, int elementIndex);

  double ExtensionPlanAngle(const CWingParts& project) const override;
  double ComputeVolume(const CWingParts& project) const;

  // The values the last PrepareEnds worked with at end 0 and 1.
  double EndAngle(int end) const { return endAngle_[end]; }
  double EndHeight(int end) const { return endHeight_[end]; }

  int TipoTE = 0;
  int ModoSize = 0;
  double EdgeDirection[2] = {0.0, 0.0};

 private:
  double endAngle_[2] = {0.0, 0.0};
  double endHeight_[2] = {0.0, 0.0};
};

class CTrailingEdges : public CEdgeElementList<CTrailingEdge> {
 public:
  CTrailingEdges() : CEdgeElementList(kListSection) {}
  int ApplyAll(bool showProgress);

  static constexpr const char* kListSection = "TEs";
};

// Collects the trailing edges' pieces and cutters tagged for this station of
// the section, then its trailing-edge step.
int ApplyTE(CPanelSection& section, const CTrailingEdges& list, int panelId, int stationId);
