#pragma once
// Spars: main spars, caps, rods, tubes, joiners, jigs and phantom reference
// spars. A spar runs over a range of stations with a cross-section placed at
// every station by a chordwise, a vertical and a rotation rule; per station
// and bay side it gives its section outline and the clip the rib needs, and
// per foam block of its range one hot-wire cut.

#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/point2d.h"
#include "wing/entity_geometry.h"
#include "wing/entry_exit_mode.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing/range_element.h"
#include "wing_geometry/element_list.h"
#include "wing_geometry/element_preview_pieces.h"

class CCentina;
class CPannelli;
class CPanelSection;
class CWingParts;
class CSettingsFile;

enum class SparPosX : int { LeadingEdge = 0, TrailingEdge = 1, MaxThickness = 2, Highest = 3, Lowest = 4 };
enum class SparPosY : int {
  ChordLine = 0,
  MeanLine = 1,
  InnerUpper = 2,
  InnerLower = 3,
  ExternalUpper = 4,
  ExternalLower = 5
};
enum class SparAngle : int { Vertical = 0, Aligned = 1, Given = 2 };
enum class SparShape : int { Square = 0, Rectangle = 1, Circle = 2, Ellipse = 3, Shaped = 4 };

// The marks a spar leaves on its outlines: phantom outlines, and on clips
// the spar's 2 x (width + height).
bool IsPhantomOutline(const CQvxCurve& entity);
double ClipPerimeterValue(const CQvxCurve& entity);

// The values a spar's computation works with at its root (0) and tip (1):
// the stored settings with the clamps, conversions and the sweep applied.
struct CSparEnds {
  double x[2] = {0.0, 0.0};
  double y[2] = {0.0, 0.0};
  double angle[2] = {0.0, 0.0};
  double width[2] = {0.0, 0.0};
  double height[2] = {0.0, 0.0};
  double heightFraction[2] = {0.0, 0.0};
  double dy[2] = {0.0, 0.0};
  double dxMM[2] = {0.0, 0.0};
  double dxPerc[2] = {0.0, 0.0};
  double sweep = 0.0;
  bool leftAndRight = false;
};

// The chordwise distance that puts the spar at x by a TipoPosX rule.
double SparDxFromX(int tipoPosX, double x, const CCentina& station);

class CSpar : public CRangeElement, public CElementGeometry, public CElementPreview3D {
 public:
  CSpar();
  CSpar(const CSpar&) = delete;
  CSpar& operator=(const CSpar&) = delete;
  ~CSpar() override = default;

  // Every stored field, the computed values and the outlines.
  void CopyFrom(const CSpar& other);

  static std::string SectionName(const std::string& prefix, int index);
  // A spar stored without its id reads 0, which its list then renumbers.
  void Load(CSettingsFile& file, int index, const std::string& prefix = "");
  void Save(CSettingsFile& file, int index, const std::string& prefix = "") const;
  int GetId() const { return Id; }
  void SetId(int id) { Id = id; }

  CCentina* GetRootStation(const CPannelli& panels) const;
  CCentina* GetTipStation(const CPannelli& panels) const;
  // The computed ends; the stored settings stay as the user gave them.
  bool PrepareEnds(const CPannelli& panels);
  bool ComputeEndX(const CPannelli& panels, const CCentina& station, int end, double& x);
  const CSparEnds& Ends() const { return ends_; }
  bool Compute(CWingParts& project);
  void Clear();
  bool MakeCuts(CWingParts& project, int index);

  // Views and measures.
  void DrawPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted) const;
  void DrawDevelopedPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                bool highlighted) const;
  // EXTENDED counts only while the half wings stand apart; the flag stays as set.
  bool IsCentreJoiner(const CWingParts& project) const;
  double GetJoinerPlanAngle(const CWingParts& project) const;
  double GetJoinerFrontAngle(const CWingParts& project) const;
  // The piece the spar carries across the wing's centre, solid (sections)
  // or cutter (clips), into the part. A centre joiner always gets it, other
  // spars only when the half wings touch and the model starts past the
  // centre. False without a section outline.
  bool Add3DSections(const CDati3DView& model, Part3D& part, CWingParts& project) const;
  bool Add3DClips(const CDati3DView& model, Part3D& part, CWingParts& project) const;
  double GetLength(const CWingParts& project) const;
  double GetVolume(const CWingParts& project) const;
  // The flat web of a shaped spar along its developed length; false when
  // it cannot be made.
  bool BuildWebPattern(const CWingParts& project);
  // Editor marks at one end: the reference point, the mean-line y, and the
  // two points of the width and height marks.
  CPoint2D GetRefPoint(const CPannelli& panels, const CCentina& station, int end, bool fromValues);
  double GetMeanLineY(const CPannelli& panels, const CCentina& station, int end);
  void GetWidthMarks(const CPoint2D& ref, int end, CPoint2D& a, CPoint2D& b) const;
  void GetHeightMarks(const CPoint2D& ref, int end, CPoint2D& a, CPoint2D& b) const;

  std::string Nome;
  std::string Sigla = "X";
  int IdWizard = -1;
  int TipoPosX = 2;
  int TipoPosY = 0;
  int TipoAngle = 0;
  int TipoShape = 0;
  int TAPERED = 0;
  int LEFT_AND_RIGHT = 1;
  int LARGE_CLIP = 1;
  int DX_PERC = 0;
  int STRAIGHT_X = 1;
  int STRAIGHT_Y = 0;
  int ASSUMES_WASHOUT_ANGLE = 0;
  int PHANTOM = 0;
  int SPLITS_HOLES = 1;
  int USE_SWEEP_ANGLE = 0;
  int EXTENDED = 0;
  double xSizeMM0 = 8.0, xSizeMM1 = 8.0;
  double ySizeMM0 = 8.0, ySizeMM1 = 8.0;
  double ySizePerc0 = 1.0, ySizePerc1 = 1.0;
  double dxPerc0 = 0.0, dxPerc1 = 0.0;
  double dxMM0 = 0.0, dxMM1 = 0.0;
  double dyMM0 = 0.0, dyMM1 = 0.0;
  double Angle0 = 0.0, Angle1 = 0.0;
  double SweepAngle = 0.0;
  int APPLY_TO_CENTINE = 1;
  CModoInOutTaglio ModoInOut;
  CMaterial Material;
  CQvxCurves SectionOutlines{CQvxCurves::ChildTag{}};
  CQvxCurves ClipOutlines{CQvxCurves::ChildTag{}};
  CQvxCurve WebPattern;
  int Id = -1;

 private:
  bool IsRound() const;
  bool BuildRectangular(const CPannello& panel, const CCentina& station, int side, const CPoint2D& p, double angle,
                        double w, double h, double sweep);
  bool BuildRound(const CPannello& panel, const CCentina& station, int side, const CPoint2D& p, double angle,
                  double w, double h, double sweep);
  bool OpensUpwards(const CCentina& station, const CPoint2D& p) const;
  void DrawOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted,
                   bool developed) const;
  CSparEnds ends_;
};

class CSpars : public CElementList<CSpar> {
 public:
  static constexpr const char* kListSection = "Spars";
  CSpars() : CElementList(kListSection) {}

  void RemoveById(int id);
  void RemoveAll() { items.clear(); }
  bool ApplyAll(bool showProgress);
};

// Collects the spars' outlines and clips tagged for this station of the
// section, then its spar step.
int ApplySpars(CPanelSection& section, const CSpars& list, int panelId, int stationId);
