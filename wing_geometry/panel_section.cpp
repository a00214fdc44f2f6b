/*
 * Copies and clears the data of a rib section: its numbers, surface points, outlines and the lists
 * of pieces and cuts that the element stages leave on it. Copy construction and assignment both go
 * through CPanelSection::CopyFrom, which copies member by member and uses CopyPair and
 * SectionListPair for whatever exists once per bay side. ResetOutline clears only the basic
 * outline data and leaves the results of the element stages alone.
 */
#include "wing_geometry/panel_section.h"

// Both lists are built with the child tag, and index 0 or 1 selects the bay side throughout.
SectionListPair::SectionListPair()
    : lists_{CQvxCurves(CQvxCurves::ChildTag{}), CQvxCurves(CQvxCurves::ChildTag{})} {}

void SectionListPair::RemoveAll() {
  lists_[0].RemoveAll();
  lists_[1].RemoveAll();
}

// Each list is emptied before its source is read, so other must be a different object. The
// entities are added as new copies in their old order, so an index means the same entity in both
// pairs.
void SectionListPair::CopyFrom(const SectionListPair& other) {
  for (int s = 0; s < 2; ++s) {
    lists_[s].RemoveAll();
    for (int i = 0; i < other.lists_[s].GetCount(); ++i) lists_[s].AddCopy(*other.lists_[s].GetAt(i), nullptr, -999);
  }
}

CPanelSection::CPanelSection() = default;
// Members start from their defaults and are then overwritten, so anything CopyFrom leaves out
// would keep its default in the copy.
CPanelSection::CPanelSection(const CPanelSection& other) { CopyFrom(other); }
CPanelSection& CPanelSection::operator=(const CPanelSection& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}
CPanelSection::~CPanelSection() = default;

int CPanelSection::BuildAirfoilOutline(const CAirfoil&, double, double) { return 0; }
int CPanelSection::BuildSurface(CPointArray&, const CPointArray&, double, double) { return 0; }
int CPanelSection::BuildSurfaceCurves() { return 0; }
int CPanelSection::BuildClosedOutline() { return 0; }
// Valid is cleared along with the points and curves, so the section does not pass as built while
// they are empty. Chord, position, angles, the mean line, sheeting and element outlines keep their
// values; code that needs those cleared must do it separately.
void CPanelSection::ResetOutline() {
  Valid = 0;
  Upper.RemoveAll();
  Lower.RemoveAll();
  UpperBase.RemoveAll();
  LowerBase.RemoveAll();
  UpperCurve.Reset(false, false);
  LowerCurve.Reset(false, false);
  Outline.Reset(false, false);
  TiltedOutline.Reset(false, false);
}

namespace {
// Copies side to side, 0 to 0 and 1 to 1, so the two bay sides are never exchanged.
void CopyPair(SectionEntityPair& to, const SectionEntityPair& from) {
  to[0].CopyFrom(from[0]);
  to[1].CopyFrom(from[1]);
}
}  // namespace

// Every new data member needs a line here, because a forgotten one is silently lost whenever a
// section is copied or assigned. The built curves are copied as well, so the copy can be used
// without building the section again.
void CPanelSection::CopyFrom(const CPanelSection& o) {
  // A SectionListPair is emptied before it is refilled, so a copy onto itself has to stop here.
  if (this == &o) return;
  VerticalAngle = o.VerticalAngle;
  Fraction = o.Fraction;
  PositionMM = o.PositionMM;
  ChordMM = o.ChordMM;
  Upper.Copy(o.Upper);
  Lower.Copy(o.Lower);
  UpperBase.Copy(o.UpperBase);
  LowerBase.Copy(o.LowerBase);
  TEThicknessMM = o.TEThicknessMM;
  WashoutPivot = o.WashoutPivot;
  PlanLEY = o.PlanLEY;
  ElevationMM = o.ElevationMM;
  WashoutAngle = o.WashoutAngle;
  DihedralAngle = o.DihedralAngle;
  Valid = o.Valid;
  UpperTop = o.UpperTop;
  LowerBottom = o.LowerBottom;
  MaxThicknessX = o.MaxThicknessX;
  IsTilted = o.IsTilted;
  FirstStation = o.FirstStation;
  LastStation = o.LastStation;
  PlaneNormal = o.PlaneNormal;
  PlaneOrigin = o.PlaneOrigin;
  // The four thicknesses are copied one at a time; the bound has to follow the array if its size
  // changes.
  for (int i = 0; i < 4; ++i) SheetingThicknessMM[i] = o.SheetingThicknessMM[i];
  UpperCurve.CopyFrom(o.UpperCurve);
  LowerCurve.CopyFrom(o.LowerCurve);
  MeanLine.CopyFrom(o.MeanLine);
  Outline.CopyFrom(o.Outline);
  TiltedOutline.CopyFrom(o.TiltedOutline);
  CopyPair(UpperSheetingPiece, o.UpperSheetingPiece);
  CopyPair(LowerSheetingPiece, o.LowerSheetingPiece);
  CopyPair(UpperSheetingBand, o.UpperSheetingBand);
  CopyPair(LowerSheetingBand, o.LowerSheetingBand);
  CopyPair(SheetedOutline, o.SheetedOutline);
  CopyPair(TiltedSheetedOutline, o.TiltedSheetedOutline);
  // From here on come the results of the element stages. Pieces, cuts and both the plain and the
  // tilted outlines are copied together, so that they still belong to one another in the copy.
  LEPieces.CopyFrom(o.LEPieces);
  LECuts.CopyFrom(o.LECuts);
  CopyPair(LEOutline, o.LEOutline);
  CopyPair(TiltedLEOutline, o.TiltedLEOutline);
  TEPieces.CopyFrom(o.TEPieces);
  TECuts.CopyFrom(o.TECuts);
  CopyPair(TEOutline, o.TEOutline);
  CopyPair(TiltedTEOutline, o.TiltedTEOutline);
  SparPieces.CopyFrom(o.SparPieces);
  SparCuts.CopyFrom(o.SparCuts);
  SparOutlines.CopyFrom(o.SparOutlines);
  TiltedSparOutlines.CopyFrom(o.TiltedSparOutlines);
  SlotPieces.CopyFrom(o.SlotPieces);
  SlotCuts.CopyFrom(o.SlotCuts);
  SlotExtras[0].CopyFrom(o.SlotExtras[0]);
  SlotExtras[1].CopyFrom(o.SlotExtras[1]);
  SlotOutlines.CopyFrom(o.SlotOutlines);
  TiltedSlotOutlines.CopyFrom(o.TiltedSlotOutlines);
  HoleOutlines.CopyFrom(o.HoleOutlines);
  TiltedHoleOutlines.CopyFrom(o.TiltedHoleOutlines);
  LoftPoints.Copy(o.LoftPoints);
  SparePoints[0].Copy(o.SparePoints[0]);
  SparePoints[1].Copy(o.SparePoints[1]);
  NoseTemplate.CopyFrom(o.NoseTemplate);
  CustomRibOutlines.CopyFrom(o.CustomRibOutlines);
  Upper3D = o.Upper3D;
  Lower3D = o.Lower3D;
  Mid3D = o.Mid3D;
  // The copy keeps the source's owner. Code that places it under another owner has to set this
  // field afterwards.
  owner = o.owner;
}
int CPanelSection::CopyShapeFrom(const CPanelSection&) { return 1; }
CProgetto* CPanelSection::GetProject() const { return nullptr; }
int CPanelSection::InterpolateSection(const CPanelSection*, const CPanelSection*) { return 0; }
int CPanelSection::BlendSurfaces(const CPanelSection&, const CPanelSection&) { return 0; }
double CPanelSection::GetMaxThickness(int*) const { return -1.0; }
int CPanelSection::SetMaxThickness(double) { return 0; }
int CPanelSection::SetTEThickness(double) { return 0; }
// Returns the stored position, so it is only as current as the last assignment to PositionMM.
double CPanelSection::GetSpanPosition() const { return PositionMM; }
double CPanelSection::ChordRiseAt(double) const { return 0.0; }
double CPanelSection::ChordHeightAt(double) const { return 0.0; }
double CPanelSection::MeanLineHeightAt(double) const { return 0.0; }
double CPanelSection::ThicknessAt(double) const { return 0.0; }
double CPanelSection::MeanLineYAt(double) const { return 0.0; }
double CPanelSection::MeanLineAngleAt(double) const { return 0.0; }
void CPanelSection::SetTiltPlane(int) {}
int CPanelSection::BuildTilted(int, int) { return 0; }
int CPanelSection::FindTiltedRange(int) { return 0; }
int CPanelSection::BuildTiltedOutlineFrom(int, int, CQvxCurve&) { return 0; }
int CPanelSection::BuildOutlineInPlane(const CPoint3DArray&, CQvxCurve&) const { return 0; }
bool CPanelSection::IntersectSegment(const CPoint3D&, const CPoint3D&, bool, bool, CPoint3D&) const { return false; }
bool CPanelSection::IntersectSegmentSpanPlane(const CPoint3D&, const CPoint3D&, bool, bool, CPoint3D&) const {
  return false;
}
int CPanelSection::BuildNoseTemplate(const CProgetto&) { return 0; }
void CPanelSection::PlaceEntity(CQvxCurve&, bool, bool) const {}
