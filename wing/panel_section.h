#pragma once
// The cross-section of the wing at one place: a station's rib or a panel's
// end. It holds the airfoil outline in millimetres, the values that place it
// in the wing, and per bay side the rib outline as each element kind cuts it.

#include <array>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/point_array.h"

class CAirfoil;
class CCentina;
class CPannelli;
class CPannello;
class CWingRecords;
struct CProjectOptions;

// One entity per bay side: 0 the bay towards the previous station, 1 towards the next.
using SectionEntityPair = std::array<CQvxCurve, 2>;

// One list per bay side (a rib may fall apart into several pieces).
class SectionListPair {
 public:
  SectionListPair();
  SectionListPair(const SectionListPair&) = delete;
  SectionListPair& operator=(const SectionListPair&) = delete;
  CQvxCurves& operator[](int side) { return lists_[side]; }
  const CQvxCurves& operator[](int side) const { return lists_[side]; }
  void RemoveAll();
  // Copies of every entity, keeping their layers.
  void CopyFrom(const SectionListPair& other);

 private:
  CQvxCurves lists_[2];
};

// Keeps a 3D row dense at the leading edge and one point in four over the rear 60 %.
void Thin3DRow(CPoint3DArray& row);

class CPanelSection {
 public:
  CPanelSection();
  // A copy is whole, owner included.
  CPanelSection(const CPanelSection& other);
  CPanelSection& operator=(const CPanelSection& other);
  virtual ~CPanelSection();

  // Building the outline.
  int BuildAirfoilOutline(const CAirfoil& airfoil, double chord, double fraction);
  int BuildSurface(CPointArray& dest, const CPointArray& source, double scale, double splitX);
  int BuildSurfaceCurves();
  int BuildClosedOutline();
  void ResetOutline();
  void CopyFrom(const CPanelSection& other);
  int CopyShapeFrom(const CPanelSection& other);
  CWingRecords* GetProject() const;
  CProjectOptions* GetOptions() const;
  CPannello* GetOwner() const { return owner; }
  void SetOwner(CPannello* panel) { owner = panel; }

  // Interpolation and shape changes.
  int InterpolateSection(const CPanelSection* before, const CPanelSection* after);
  int BlendSurfaces(const CPanelSection& before, const CPanelSection& after);
  double GetMaxThickness(int* index = nullptr) const;
  int SetMaxThickness(double t);
  int SetTEThickness(double t);
  // Span position: the owner's span start plus PositionMM.
  double GetSpanPosition() const;
  // Where this section lies between two others along the span, 0 to 1.
  double SpanFraction(const CPanelSection& before, const CPanelSection& after) const;

  // Queries of the element kinds, x in section coordinates.
  double ChordRiseAt(double x) const;
  double ChordHeightAt(double x) const;
  double MeanLineHeightAt(double x) const;
  double ThicknessAt(double x) const;
  double MeanLineYAt(double x) const;
  double MeanLineAngleAt(double x) const;

  // The stage chain of both bay sides at a perpendicular station, each
  // stage the previous one minus the cuts the element kinds put into the
  // section's lists (the sheeting bands, LECuts, TECuts, SparCuts, SlotCuts).
  int ApplySheetings();
  int ApplyLE();
  int ApplyTE();
  int ApplySpars();
  int ApplySlots();
  // HoleOutlines of one side: SlotOutlines minus the given hole outlines.
  int ApplyHoles(int side, const CQvxCurves* holes);
  // HoleOutlines of one side minus the station's hole shapes of that side
  // (their outlines rebuilt; small automatic pieces dropped). A fault in the
  // geometry leaves a copy of SlotOutlines and fails.
  int ApplyHoles(CCentina& station, int side);

  // The tilted chain of a tilted rib, after each kind's station steps. The
  // sheetings are lofted from the stations' sheeted outlines; the later
  // kinds take the collected shapes of their bays (none: a copy of the
  // previous tilted stage). A failed merge leaves IsTilted cleared.
  int MergeSheetings(int panelIndex, int stationIndex);
  int MergeLE(int panelIndex, int stationIndex, const SectionListPair* collected = nullptr);
  int MergeTE(int panelIndex, int stationIndex, const SectionListPair* collected = nullptr);
  int MergeSpars(int panelIndex, int stationIndex, const SectionListPair* collected = nullptr);
  int MergeSlots(int panelIndex, int stationIndex, const SectionListPair* collected = nullptr);
  int MergeHoles(int panelIndex, int stationIndex, const SectionListPair* collected = nullptr);

  // Tilted ribs.
  void SetTiltPlane(int stationIndex);
  int BuildTilted(int panelIndex, int stationIndex);
  // The panel's stations bracketing a rib that reaches this far either side.
  int FindTiltedRange(double reach);
  int BuildTiltedOutlineFrom(int kind, int side, CQvxCurve& target);
  int BuildOutlineInPlane(const CPoint3DArray& points, CQvxCurve& target) const;
  // An element's cut shape at the two stations of a bay (first for its bay
  // side 1, second for side 0) lofted across the bay and cut with this
  // section's plane; the outline in the plane is added to collected. Nothing
  // is added when either shape is missing.
  void CollectLoftedShape(const CQvxCurve* first, CCentina& firstStation, const CQvxCurve* second,
                          CCentina& secondStation, CQvxCurves& collected) const;
  // The holes of each bay of the station, matched by index (the first
  // station's side 1 with the second's side 0), lofted into this plane.
  void CollectHoles(CPannello& panel, int stationIndex, SectionListPair& collected) const;
  // sources minus cuts into target, keeping pieces whose bounding box holds
  // the wing options' smallest area; nothing to cut, or a failed cut, copies
  // the sources and gives 0.
  static int CutListIntoList(const CQvxCurves& sources, const CQvxCurves& cuts, CQvxCurves& target);
  // Side 0 needs a previous station, side 1 a next one.
  bool HasBaySide(int stationIndex, int side) const;
  // The segment p1 to p2 cut with the section plane; limits in the segment
  // parameter (with a small give) only where asked.
  bool IntersectSegment(const CPoint3D& p1, const CPoint3D& p2, bool lowerLimit, bool upperLimit,
                        CPoint3D& out) const;
  // The same with the plane x = PlaneOrigin.x.
  bool IntersectSegmentSpanPlane(const CPoint3D& p1, const CPoint3D& p2, bool lowerLimit, bool upperLimit,
                                 CPoint3D& out) const;

  // Others.
  int BuildNoseTemplate(const CProjectOptions& options);
  // The region between an outer curve and an inner outline (the cap of a
  // sheeting), added to the collection with the element's link, fill 4 and,
  // when transparent, transparency 90. 1 also when either curve is missing;
  // 0, with nothing added, when no region can be made.
  static int AddRegionBetween(const CQvxCurve* outer, const CQvxCurve* inner, CQvxCurves& collection, int element,
                              bool transparent);
  // The section's reference drawing for previews, appended to the list: the
  // chord line at the washout pivot's height, the mean line, and a vertical
  // mark at the thickest point 1.2 times as high and deep as the outline;
  // every piece tagged as a view helper. Nothing before the section is built.
  void AddDrawing(CQvxCurves& list) const;
  // The washout's reference drawing, appended to the list: the chord as it
  // was and as turned about the pivot (marked by a dot) and raised, the mean
  // line placed with it, and with an elevation the raise itself and the
  // unturned chord at its height; tagged as view helpers.
  void AddWashoutPreview(CQvxCurves& list) const;
  // Turns the entity by the washout and moves it to the planform leading
  // edge (shiftToLE) and up by the elevation (raise).
  void PlaceEntity(CQvxCurve& entity, bool shiftToLE, bool raise) const;
  // The 3D rows of the surfaces and mean line, thinned: shear by the tilt or
  // the dihedral, turn by washout and dihedral, raise by the elevation, then
  // placed at the station's span position plus offset.
  int Build3DPoints(const CCentina& station, const CPoint3D& offset, bool shear, bool turn, bool raise,
                    bool shearByTilt);

  double VerticalAngle = 0.0;
  double Fraction = -1.0;
  double PositionMM = -1.0;
  double ChordMM = -1.0;
  CPointArray Upper;
  CPointArray Lower;
  CPointArray UpperBase;
  CPointArray LowerBase;
  double TEThicknessMM = 0.0;
  CPoint2D WashoutPivot;
  double PlanLEY = 0.0;
  double ElevationMM = 0.0;
  double WashoutAngle = 0.0;
  double DihedralAngle = 0.0;
  int Valid = 0;
  CPoint2D UpperTop;
  CPoint2D LowerBottom;
  double MaxThicknessX = 0.0;
  int IsTilted = 0;
  int FirstStation = 0;
  int LastStation = -1;
  CPoint3D PlaneNormal{1.0, 0.0, 0.0};
  CPoint3D PlaneOrigin;
  // Upper side 0, upper side 1, lower side 0, lower side 1.
  double SheetingThicknessMM[4] = {0.0, 0.0, 0.0, 0.0};
  CQvxCurve UpperCurve;
  CQvxCurve LowerCurve;
  CQvxCurve MeanLine;
  CQvxCurve Outline;
  CQvxCurve TiltedOutline;

  // The stage chain per bay side, in the order the element kinds build it.
  SectionEntityPair UpperSheetingPiece;
  SectionEntityPair LowerSheetingPiece;
  SectionEntityPair UpperSheetingBand;
  SectionEntityPair LowerSheetingBand;
  SectionEntityPair SheetedOutline;
  SectionEntityPair TiltedSheetedOutline;
  SectionListPair LEPieces;
  SectionListPair LECuts;
  SectionEntityPair LEOutline;
  SectionEntityPair TiltedLEOutline;
  SectionListPair TEPieces;
  SectionListPair TECuts;
  SectionEntityPair TEOutline;
  SectionEntityPair TiltedTEOutline;
  SectionListPair SparPieces;
  SectionListPair SparCuts;
  SectionListPair SparOutlines;
  SectionListPair TiltedSparOutlines;
  SectionListPair SlotPieces;
  SectionListPair SlotCuts;
  // Hinge points (first) and hinge marks (second), filled by the slot types.
  SectionListPair SlotExtras[2];
  SectionListPair SlotOutlines;
  SectionListPair TiltedSlotOutlines;
  SectionListPair HoleOutlines;
  SectionListPair TiltedHoleOutlines;

  CPointArray LoftPoints;
  // Carried with the section; nothing here fills them.
  CPointArray SparePoints[2];
  CQvxCurve NoseTemplate;
  SectionListPair CustomRibOutlines;
  CPoint3DArray Upper3D;
  CPoint3DArray Lower3D;
  CPoint3DArray Mid3D;
  CPannello* owner = nullptr;  // not owned
};

// Every tilted rib of the body panels takes the holes of its bays, lofted into
// its plane, out of its tilted slot stage. The AND of the merges.
int MergeTiltedRibHoles(CPannelli& panels);
