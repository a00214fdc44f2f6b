#pragma once
// Leading edges: the nose of the ribs replaced over a range of stations by a
// stock glued in front of the cut, a square stock set into a V notch, a
// round rod or a flat strip. Per station and bay side the element computes
// the rib part it takes, the cut line, its own piece and the cutter the
// section subtracts from the rib; per foam block of its range one cut.

#include <string>

#include "wing_geometry/edge_element.h"

class CCentina;
class CPannelli;
class CPannello;
class CPanelSection;
class CWingParts;
class CSettingsFile;

enum class LeadingEdgeType : int { Stock = 0, VNotch = 1, Round = 2, Strip = 3 };
enum class LeadingEdgePlacement : int { ChordLine = 0, MeanLine = 1, Free = 2 };

class CLeadingEdge : public CEdgeElement {
 public:
  CLeadingEdge();
  CLeadingEdge(const CLeadingEdge&) = delete;
  CLeadingEdge& operator=(const CLeadingEdge&) = delete;
  ~CLeadingEdge() override = default;

  void CopyFrom(const CLeadingEdge& other);
  static std::string SectionName(int index);
  void Load(CSettingsFile& file, int index);
  void Save(CSettingsFile& file, int index) const;

  // Placement points and angles at the end stations, written back into
  // Angle0/1 and dyMM0/1; 0 when the range cannot be resolved.
  int PrepareEnds(const CPannelli& panels);
  int Compute(CWingParts& project);
  int BuildStockPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double angle, int side);
  int BuildVNotchPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                       double angle, int side);
  int BuildRoundPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double angle, int side);
  int BuildStripPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point, double size,
                      double angle, int side);
  int CreateCuts(CWingParts& project, int elementIndex);

  double ExtensionPlanAngle(const CWingParts& project) const override;
  CentreSection CentreSectionStyle() const override;
  double ComputeVolume(const CWingParts& project) const;
  double ComputeLength(const CWingParts& project) const;

  int TipoLE = static_cast<int>(LeadingEdgeType::Stock);
  int LARGE_CLIP = 1;
  double dxMM0 = 0.0;
  double dxMM1 = 0.0;

  // How far behind the nose the large-clip round cutter opens forward.
  static constexpr double kRoundClipFrontMM = 50.0;
};

class CLeadingEdges : public CEdgeElementList<CLeadingEdge> {
 public:
  CLeadingEdges() : CEdgeElementList(kListSection) {}
  int ApplyAll(bool showProgress);

  static constexpr const char* kListSection = "LEs";
};

// Collects the leading edges' pieces and cutters tagged for this station of
// the section, then its leading-edge step.
int ApplyLE(CPanelSection& section, const CLeadingEdges& list, int panelId, int stationId);
