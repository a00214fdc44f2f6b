#pragma once
// The wing tip (the rounded last panel cut from sheet) and the 3D placement
// of panel parts: bending preview objects at stations by dihedral and rib
// tilt, placing a foam block side, and dropping tilted ribs that would cross.
//
// 3D frames: x along the span from the wing's centre, y the negated planform
// y (growing towards the trailing edge), z up.

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/matrix3d.h"
#include "preview3d/preview_model.h"

class CCentina;
class CCentine;
class CPannello;
class CShapes;

// The wing tip's flat part as one region, and the part as cut from sheet
// (holes cut out).
struct WingTipFlatPart {
  CQvxCurve part;
  CQvxCurves cut;
};

// Fill colour of the wing tip's flat part.
inline constexpr int16_t kWingTipFillColour = 60;
// Face colour of the wing tip in the 3D preview (COLORREF).
inline constexpr Colorref kWingTipColour = 0x8080;
// The 3D part the wing tip goes into (string 64689).
inline constexpr const char* kWingTipPartName = "Wing Tip";

// The wing tip's two plan curves, continuing the previous panel's edges and
// meeting a quarter of the root chord behind the root leading edge. False
// (curves left empty) for a wing tip without a previous body panel or when
// that panel's edges give no direction.
bool BuildWingTipPlanLines(CPannello& tip);

// The flat part from the wing tip's plan outline: true span of the tilted
// tip, span along +y from the joint, extents from (0, 0). Takes the previous
// panel's dihedral into the wing tip. Empty when the outline is no region.
bool BuildWingTip(CPannello& tip, CShapes* holes, WingTipFlatPart& out);

// Cubic millimetres: slices of the plan outline every 10 mm, each section
// similar to the last body rib; 0 without a body panel or a root chord.
double GetWingTipVolume(const CPannello& tip);

// Appends the extruded flat part, placed at the previous panel's tip, to the
// scene's wing-tip part; the number of objects added.
int AddWingTip3D(const CPannello& tip, const CQvxCurves& cut, CDati3DView& scene);

// Composes (after what the transform holds) the placement of the flat part.
void GetWingTipTransform(const CPannello& tip, CMatrix3D& transform);

// Rotations about the station's washed-out chord line through its washout
// pivot: by minus its dihedral, and by minus its rib tilt.
void GetStationBendTransform(CMatrix3D& transform, const CCentina& station);
void GetSectionTiltTransform(CMatrix3D& transform, const CCentina& station);

// Bends the objects (or meshes) of a part from index first on: points at or
// beyond the stations' mean span position follow station b, the others
// station a. Nothing happens while neither station has a dihedral.
void BendPartAtStations(Part3D& part, const CCentina& a, const CCentina& b, int first);
void BendTrianglesAtStations(Part3D& part, const CCentina& a, const CCentina& b, int first);

// Bends a station's sheeting points by its dihedral.
void BendStationObjects(const CCentina& station, CPoint3DArray& sheetingPoints);

// Places a foam block side's section objects (x the station's plan span
// position, y the section x, z the section y) in 3D.
void PlaceBlockSectionObjects(Part3D& part, const CCentina& station, int first);

// Removes copied stations whose tilted ribs would cross the next one; the
// number removed.
int RemoveCrossingTiltedStations(CCentine& copies);
