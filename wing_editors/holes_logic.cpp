/*
 * Edits the lightening holes of one outline, or of two outlines whose holes share indices, and
 * keeps the rows, the canvas drawings and the field values in line with the hole lists. Open must
 * succeed first: it backs up the lists, builds the outlines and fills the rows. An edit then
 * changes the holes in place and calls FillList, which passes through Select to redraw the canvas
 * and reload the fields, so typed values have to be read before that point. Edits to the selected
 * hole go through ChangeSelected, which puts the old holes back on all faces if one of them
 * refuses. A grip edit comes back the other way, from the canvas copy found by its stored id.
 */
#include "wing_editors/holes_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/text_entity.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/entity_transforms.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "styles/text_style.h"
#include "wing/wing_size_limits.h"

namespace wing_editors {

// The table is built on the first call and shared by later ones, so the reference stays good for
// the life of the program.
const HoleFieldRanges& HoleRanges() {
  // A hole lies inside a rib, whose chord is at most the largest one; a web
  // thicker than 100 mm is unusual; an angle beyond a full turn is no angle.
  constexpr double kAnyAngle = std::numeric_limits<double>::infinity();
  // In order: position, size, thickness, angle. Positions may be negative, as the outline can lie
  // on either side of the origin, while sizes and thicknesses start at zero. The infinite third
  // value of the angle keeps an angle within a full turn from counting as unusual.
  static const HoleFieldRanges ranges = {
      {-wing_limits::kMaxWingChordMM, wing_limits::kMaxWingChordMM, wing_limits::kUsualWingChordMM},
      {0.0, wing_limits::kMaxWingChordMM, wing_limits::kUsualWingChordMM},
      {0.0, wing_limits::kMaxWingChordMM, 100.0},
      {-360.0, 360.0, kAnyAngle}};
  return ranges;
}

namespace {
namespace tid = platform::text_id;
constexpr double kDegToRad = 0.017453292519943295;
// Sizes and walls are never below a millimetre.
constexpr double kMinSizeMM = 1.0;
// Half sizes of a new shaped hole are at least this.
constexpr double kMinShapedHalfMM = 5.0;
// Web types run from 0 to 8, which leaves icons 9 and 10 of HoleImage for the rectangle and the
// ellipse. Raising this count would make the icons collide.
constexpr int kWebTypes = 9;
// The text alignment code of a hole's number: middle centre.
constexpr int kIndexAlignment = 11;
// Region fill colour of the selected hole's curves.
constexpr int16_t kSelectedFill = 1;

// Raises 0.4, zero or a negative entry to 1. A NaN fails the comparison and becomes 1 too.
double AtLeastOne(double v) { return v > kMinSizeMM ? v : kMinSizeMM; }

// True for the kinds described by a centre, two sizes and an angle, the rectangle included. The
// other kinds are built from four corners and a web thickness.
bool IsRound(const CShape& s) {
  return s.kind == static_cast<int>(ShapeKind::Rectangle) || s.kind == static_cast<int>(ShapeKind::Ellipse);
}
}  // namespace

// A web type outside the range is clamped rather than rejected, so a stored 12 shows icon 8 and a
// stored -1 shows icon 0.
int HoleImage(const CShape& hole) {
  switch (hole.kind) {
    case 0:
    case 3: return std::clamp(hole.TipoWeb, 0, kWebTypes - 1);
    case 1: return 9;
    case 2: return 10;
    default: return 0;
  }
}

// Holes pair up by index, so one bad side drops the whole pair and the two results stay the same
// length. With root holes good, good, bad and tip holes good, bad, good, just the first pair
// survives. Surplus holes of the longer list are ignored. The results are emptied first, so they
// must not be the same lists as the inputs.
void ValidHolePairs(const CShapes& root, const CShapes& tip, CShapes& validRoot, CShapes& validTip) {
  validRoot.RemoveAll();
  validTip.RemoveAll();
  const int n = std::min(root.GetSize(), tip.GetSize());
  for (int i = 0; i < n; ++i) {
    const CShape& r = *root.items[static_cast<size_t>(i)];
    const CShape& t = *tip.items[static_cast<size_t>(i)];
    if (!r.valid || !t.valid) continue;
    *validRoot.AddNew() = r;
    *validTip.AddNew() = t;
  }
}

// Drawings, shape ids and fields are parallel to the faces, one entry apiece, and are indexed by
// face without a check elsewhere. The count is fixed from here on.
HolesEditor::HolesEditor(CProgetto* project, std::vector<HoleFace> faces, int ribModeDefault, double referenceArea)
    : project_(project), faces_(std::move(faces)), ribModeDefault_(ribModeDefault), referenceArea_(referenceArea) {
  for (size_t i = 0; i < faces_.size(); ++i) {
    auto d = std::make_unique<CCadDrawing>();
    d->Initialize("", std::make_unique<CQvxCurves>());
    drawings_.push_back(std::move(d));
  }
  // An id of -1 stands for a face with no editable copy on its canvas.
  shapeIds_.assign(faces_.size(), -1);
  fields.assign(faces_.size(), HoleFields{});
}

HolesEditor::~HolesEditor() = default;

// One selected index serves all faces. The result is null when nothing is selected or when this
// face's list is too short for that index. The pointer refers into the list, so it must not be
// kept across a removal.
CShape* HolesEditor::SelectedHole(int face) {
  CShapes& h = Holes(face);
  return selected_ >= 0 && selected_ < h.GetSize() ? h.items[static_cast<size_t>(selected_)].get() : nullptr;
}

// The hole merely borrows its face's outline, so the outline has to outlive the use of the hole.
// This is done before building, since a hole is judged against the outline that contains it.
void HolesEditor::SetContext(CShape& hole, int face) const {
  hole.containerList = faces_[static_cast<size_t>(face)].outlineList;
  hole.containerEntity = faces_[static_cast<size_t>(face)].outlineEntity;
}

// The list wins over the single entity when both are set. Y grows upwards here, so the height is
// top minus bottom.
HolesEditor::Bounds HolesEditor::FaceBounds(int face) const {
  Bounds b;
  const HoleFace& f = faces_[static_cast<size_t>(face)];
  if (f.outlineList) {
    // The cast is needed to refresh the extents of an outline held as const; stale extents would
    // misplace new holes.
    CQvxCurves& list = const_cast<CQvxCurves&>(*f.outlineList);
    list.RecomputeExtents(false);
    b.box = list.GetExtents(false);
  } else if (f.outlineEntity) {
    b.box = f.outlineEntity->GetExtents();
  }
  b.W = b.box.Width();
  b.H = b.box.top - b.box.bottom;
  b.cx = (b.box.left + b.box.right) / 2;
  b.cy = (b.box.top + b.box.bottom) / 2;
  b.top = b.box.top;
  return b;
}

// All faces are checked before the first hole is touched, so a refused opening leaves the lists as
// they were.
bool HolesEditor::Open() {
  if (!project_ || faces_.empty()) return false;
  for (const HoleFace& f : faces_)
    if (!f.holes || (!f.outlineList && !f.outlineEntity)) return false;
  bool anyInvalid = false;
  for (int face = 0; face < FaceCount(); ++face) {
    // The copy is taken before the holes are given their outline and rebuilt, so Cancel returns
    // the lists as they came in.
    backups_.emplace_back(Holes(face));
    for (auto& hole : Holes(face).items) {
      SetContext(*hole, face);
      hole->BuildOutline();
      anyInvalid = anyInvalid || !hole->valid;
    }
    // A negative reference area means the caller gave none, and the outline's own area is used.
    // With two faces the first one sets it, in keeping with FillList, which sums the hole areas of
    // face 0.
    if (referenceArea_ < 0) {
      const HoleFace& f = faces_[static_cast<size_t>(face)];
      double area = 0.0;
      if (f.outlineList)
        for (int i = 0; i < f.outlineList->GetCount(); ++i) area += f.outlineList->GetAt(i)->GetArea();
      else
        area = f.outlineEntity->GetArea();
      referenceArea_ = area;
    }
    // Starting values for a new hole: the middle of the outline's box and a tenth of width plus
    // height. A box of 200 by 20 gives sizes of 22.
    const Bounds b = FaceBounds(face);
    HoleFields& fl = fields[static_cast<size_t>(face)];
    fl.x = b.cx;
    fl.y = b.cy;
    fl.size1 = fl.size2 = (b.W + b.H) * 0.1;
    fl.thickness = 5.0;
  }
  webType = 1;
  ribMode = ribModeDefault_ == 1 ? 1 : 0;
  // Must come before FillList, which returns at once while the editor is not open.
  open_ = true;
  FillList(false);
  status_.clear();
  // Holes the outline no longer takes stay, marked, for the user to mend.
  if (anyInvalid) platform::ShowWarning(platform::LoadText(tid::kHolesInvalidAtOpening));
  return true;
}

// Kinds other than rectangle and ellipse, unknown ones included, show the corner fields.
HoleFieldSet HolesEditor::FieldSet(int face) const {
  if (selected_ < 0 || face < 0 || face >= FaceCount()) return HoleFieldSet::None;
  const CShapes& h = *faces_[static_cast<size_t>(face)].holes;
  if (selected_ >= h.GetSize()) return HoleFieldSet::None;
  switch (h.items[static_cast<size_t>(selected_)]->kind) {
    case 1: return HoleFieldSet::Rectangle;
    case 2: return HoleFieldSet::Ellipse;
    default: return HoleFieldSet::Corners;
  }
}

// Rows describe the holes of face 0, but a row is marked invalid if the hole at that index is
// invalid on any face. Invalid holes add nothing to the total weight saving.
void HolesEditor::FillList(bool selectLast) {
  if (!open_) return;
  const int remembered = selectedRow_;
  rows_.clear();
  const CUnitsOfMeasure& units = *g_pUnits();
  double sum = 0.0;
  CShapes& h = Holes(0);
  for (int i = 0; i < h.GetSize(); ++i) {
    const CShape& s = *h.items[static_cast<size_t>(i)];
    HoleRow row;
    row.holeIndex = i;
    row.image = HoleImage(s);
    row.number = platform::text::StrFormat("%i", i + 1);
    row.secondSize = units.FormatLengthWithUnit(s.Value2MM, 2, 3);
    row.invalid = !s.valid;
    for (int face = 1; face < FaceCount(); ++face)
      if (i < Holes(face).GetSize() && !Holes(face).items[static_cast<size_t>(i)]->valid) row.invalid = true;
    if (row.invalid) {
      row.area = platform::LoadText(tid::kHoleInvalidMark);
    } else {
      // The test avoids a division by zero when the outline has no area. A hole of 50 in an
      // outline of 1000 shows 5.0%.
      const double share = referenceArea_ > 0 ? s.areaMMQ / referenceArea_ * 100.0 : 0.0;
      row.area = platform::text::StrFormat("%.1f%%", share);
      sum += s.areaMMQ;
    }
    rows_.push_back(std::move(row));
  }
  total_.clear();
  // The total stays empty when no valid hole contributes an area, rather than showing a saving of
  // zero.
  if (sum > 1e-7 && referenceArea_ > 0)
    total_ = platform::text::StrFormat(platform::LoadText(tid::kHolesWeightSaving).c_str(), sum / referenceArea_ * 100);
  const int last = static_cast<int>(rows_.size()) - 1;
  // Keeps the row where it can. If row 4 was selected and the last row is now 3, row 3 is taken;
  // with nothing selected before, row 0 is. For an empty list the result is -1 and the branch
  // below clears the selection.
  int row = selectLast ? last : std::min(remembered < 0 ? 0 : remembered, last);
  if (last >= 0) {
    Select(row);
  } else {
    selectedRow_ = selected_ = -1;
    RebuildCanvas();
  }
}

// A row out of range clears the selection, which leaves the fields with their previous values. The
// selection is set before the canvas is rebuilt because the selected hole is drawn differently.
void HolesEditor::Select(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    selectedRow_ = selected_ = -1;
  } else {
    selectedRow_ = row;
    selected_ = rows_[static_cast<size_t>(row)].holeIndex;
  }
  RebuildCanvas();
  LoadFields();
}

// Overwrites what the user typed with the hole's real values, which is also how the fields return
// to the old state after a refused change.
void HolesEditor::LoadFields() {
  for (int face = 0; face < FaceCount(); ++face) {
    const CShape* s = SelectedHole(face);
    if (!s) continue;
    HoleFields& f = fields[static_cast<size_t>(face)];
    f.x = s->PcMM.x;
    f.y = s->PcMM.y;
    if (IsRound(*s)) {
      f.size1 = s->Value1MM;
      f.size2 = s->Value2MM;
      f.angleDeg = s->Angolo / kDegToRad;
    } else {
      f.thickness = s->ThicknessMM;
      // Blocks use web type 0 and no symmetry, so their holes do not disturb these two settings.
      if (!IsBlock()) {
        webType = s->TipoWeb;
        symmetry = s->ModoAsseSimmetria;
      }
      if (s->kind == static_cast<int>(ShapeKind::Shaped)) ribMode = s->RibMode;
    }
  }
}

// Throws away all canvas entities and copies them afresh, so pointers and ids taken from a canvas
// earlier are dead afterwards.
void HolesEditor::RebuildCanvas() {
  const platform::WaitCursor wait;
  for (int face = 0; face < FaceCount(); ++face) {
    CQvxCurves& c = *CanvasDrawing(face).GetCollection();
    c.RemoveAll();
    shapeIds_[static_cast<size_t>(face)] = -1;
    const HoleFace& f = faces_[static_cast<size_t>(face)];
    if (f.outlineList)
      for (int i = 0; i < f.outlineList->GetCount(); ++i) c.AddCopy(*f.outlineList->GetAt(i), nullptr, -998);
    if (f.outlineEntity) c.AddCopy(*f.outlineEntity, nullptr, -998);
    c.RecomputeExtents(false);
    const CRectD ext = c.GetExtents(false);
    // The number's height follows the outline: a box of 300 by 40 gives the larger of 6 and 2.
    const double labelHeight = std::max(0.02 * ext.Width(), 0.05 * (ext.top - ext.bottom));
    CShapes& h = Holes(face);
    // The selected hole is added after the others, so it comes last in the collection.
    for (int i = 0; i < h.GetSize(); ++i)
      if (i != selected_) AddHoleToCanvas(face, i, false, labelHeight);
    if (selected_ >= 0 && selected_ < h.GetSize()) AddHoleToCanvas(face, selected_, true, labelHeight);
  }
}

void HolesEditor::AddHoleToCanvas(int face, int index, bool selectedHole, double labelHeight) {
  CQvxCurves& c = *CanvasDrawing(face).GetCollection();
  const CShape& hole = *Holes(face).items[static_cast<size_t>(index)];
  if (hole.valid)
    for (const auto& o : hole.outlines) {
      const int at = c.AddCopy(*o, nullptr, -998);
      if (selectedHole && at >= 0) c.GetAt(at)->SetRegionFillColor(kSelectedFill);
    }
  // The selected hole keeps its grips even when it cannot be built, so the
  // user can bring it back inside the outline.
  if (selectedHole) {
    CQvxCurve shape(-1);
    if (hole.MakeShapeEntity(shape)) {
      const int at = c.AddCopy(shape, nullptr, -998);
      if (at >= 0) {
        CQvxCurve::SelectEntity(*c.GetAt(at), true, 1);
        // TakeBackCanvasEdit looks the moved copy up by this id.
        shapeIds_[static_cast<size_t>(face)] = c.GetAt(at)->GetId();
      }
    }
  }
  if (showIndex && hole.valid && !hole.outlines.empty()) {
    // A hole can consist of several closed curves, so the number is centred on the box around all
    // of them and not on the first one.
    CRectD box = hole.outlines.front()->GetExtents();
    for (const auto& o : hole.outlines) {
      const CRectD b = o->GetExtents();
      box.SetUnion(box.left, box.top, box.right, box.bottom, b.left, b.top, b.right, b.bottom);
    }
    CQvxCurve text(-1);
    const TextStyle style;
    if (display::MakeText(text, platform::text::StrFormat("%i", index + 1),
                          CPoint2D((box.left + box.right) / 2, (box.top + box.bottom) / 2), 0.0, 1.0, labelHeight,
                          kIndexAlignment, style))
      c.AddCopy(text, nullptr, -998);
  }
}

// Works on all faces or none. The holes are copied first, then changed face by face up to the
// first refusal, which is either a false from the callback or a hole left invalid. The callback
// may therefore fail halfway through its work without tidying up. A face without the selected hole
// ends the call before anything changes and without a warning.
bool HolesEditor::ChangeSelected(const std::function<bool(CShape&, int face)>& change) {
  std::vector<CShape> before;
  for (int face = 0; face < FaceCount(); ++face) {
    const CShape* s = SelectedHole(face);
    if (!s) return false;
    before.push_back(*s);
  }
  int refused = -1;
  for (int face = 0; face < FaceCount() && refused < 0; ++face) {
    CShape& s = *SelectedHole(face);
    if (!change(s, face) || !s.valid) refused = face;
  }
  if (refused >= 0) {
    for (int face = 0; face < FaceCount(); ++face) {
      CShape& s = *SelectedHole(face);
      s = before[static_cast<size_t>(face)];
      // The restored hole is tied to its own face's outline again.
      SetContext(s, face);
    }
    // Brings rows, canvas and fields back to the restored holes, which also snaps a dragged grip
    // back, before the warning appears.
    FillList(false);
    if (IsBlock())
      platform::ShowWarning(platform::FormatText(
          tid::kBlockHoleChangeRefused, platform::LoadText(refused == 0 ? tid::kBlockRootSide : tid::kBlockTipSide)));
    else
      platform::ShowWarning(platform::LoadText(tid::kHoleChangeRefused));
    return false;
  }
  FillList(false);
  modified_ = true;
  return true;
}

// Appends a hole to every face, even after one has failed, because the undo below takes the last
// hole off every face and would otherwise remove an older one.
bool HolesEditor::Add(HoleButton button) {
  if (!open_) return false;
  const platform::WaitCursor wait;
  bool ok = true;
  for (int face = 0; face < FaceCount(); ++face) {
    CShape& s = *Holes(face).AddNew();
    s.AlsoXMirrored = s.AlsoYMirrored = 0;
    // A block's hole is one closed curve for the wire; a flat part's may be many.
    s.MODO_FOAM_CUTTING = IsBlock() ? 1 : 0;
    s.ModoAsseSimmetria = IsBlock() ? 0 : symmetry;
    SetContext(s, face);
    const Bounds b = FaceBounds(face);
    const HoleFields& f = fields[static_cast<size_t>(face)];
    const int web = IsBlock() ? 0 : std::max(webType, 0);
    const double T = AtLeastOne(f.thickness);
    switch (button) {
      case HoleButton::Hole: {
        const double l = b.cx - 0.35 * b.W, r = b.cx + 0.35 * b.W, y0 = b.top, y1 = b.top + 0.7 * b.H;
        s.SetFromCorners({l, y0}, {r, y0}, {r, y1}, {l, y1}, T, web, ShapeKind::FromCorners, 0);
        break;
      }
      case HoleButton::ShapedHole: {
        // Half sizes that leave a web of T to the outline's box. A box of 100 by 30 with T 5 gives
        // 45 and 10; a height of 12 would give 1 and is raised to 5.
        double a = b.W / 2 - T, h = b.H / 2 - T;
        if (a < kMinShapedHalfMM) a = kMinShapedHalfMM;
        if (h < kMinShapedHalfMM) h = kMinShapedHalfMM;
        s.SetFromCorners({b.cx - a, b.cy - h}, {b.cx + a, b.cy - h}, {b.cx + a, b.cy + h}, {b.cx - a, b.cy + h}, T, web,
                         ShapeKind::Shaped, ribMode);
        break;
      }
      case HoleButton::Rectangle:
      case HoleButton::Ellipse: {
        const CPoint2D centre(f.x, f.y);
        const double w = AtLeastOne(f.size1), h = AtLeastOne(f.size2), angle = f.angleDeg * kDegToRad;
        if (button == HoleButton::Rectangle)
          s.SetRectangle(centre, w, h, angle);
        else
          s.SetEllipse(centre, w, h, angle);
        break;
      }
    }
    ok = ok && s.valid;
  }
  if (!ok) {
    for (int face = 0; face < FaceCount(); ++face) Holes(face).RemoveLast();
    platform::ShowWarning(platform::LoadText(tid::kHoleAddRefused));
    return false;
  }
  // The new hole is last in the list, so taking the last row selects it.
  FillList(true);
  status_ = platform::LoadText(tid::kHolesMoveHint);
  modified_ = true;
  return true;
}

// Steps run in a fixed order for corner holes: thickness, position, symmetry, rib mode, then one
// final build so that the outlines reflect them all. ChangeSelected judges the result.
bool HolesEditor::ApplyToSelected() {
  if (selected_ < 0) return false;
  const platform::WaitCursor wait;
  return ChangeSelected([this](CShape& s, int face) {
    const HoleFields& f = fields[static_cast<size_t>(face)];
    s.AlsoXMirrored = s.AlsoYMirrored = 0;
    if (IsRound(s)) {
      const CPoint2D centre(f.x, f.y);
      const double w = AtLeastOne(f.size1), h = AtLeastOne(f.size2), angle = f.angleDeg * kDegToRad;
      if (s.kind == static_cast<int>(ShapeKind::Rectangle))
        s.SetRectangle(centre, w, h, angle);
      else
        s.SetEllipse(centre, w, h, angle);
      return true;
    }
    s.TipoWeb = IsBlock() ? 0 : std::max(webType, 0);
    const double T = AtLeastOne(f.thickness);
    // The corners are rebuilt just when the thickness really changed, so the rounding of a
    // displayed value does not reshape the hole.
    if (std::fabs(T - s.ThicknessMM) > GetLinearTolerance() && s.vertices.GetSize() >= 4 &&
        !s.SetFromCorners(s.vertices[0], s.vertices[1], s.vertices[2], s.vertices[3], T, s.TipoWeb,
                          static_cast<ShapeKind>(s.kind), s.RibMode))
      return false;
    // Measured after the thickness step, from where the hole lies now, so a shift caused by that
    // step is made good as well.
    const double dx = f.x - s.PcMM.x, dy = f.y - s.PcMM.y;
    if (std::hypot(dx, dy) > GetLinearTolerance()) {
      CQvxCurve shape(-1);
      if (s.MakeShapeEntity(shape) && drawing::TranslateEntity(shape, dx, dy)) s.UpdateFromEntity(shape);
    }
    if (IsBlock())
      s.ModoAsseSimmetria = 0;
    else if (symmetry != s.ModoAsseSimmetria && !s.SetSymmetryMode(symmetry))
      return false;
    if (s.kind == static_cast<int>(ShapeKind::Shaped)) s.RibMode = ribMode;
    s.BuildOutline();
    return true;
  });
}

// The same index goes from every face that has it, so the remaining holes still pair up.
void HolesEditor::RemoveSelected() {
  if (selected_ < 0) return;
  for (int face = 0; face < FaceCount(); ++face)
    if (selected_ < Holes(face).GetSize()) Holes(face).RemoveAt(selected_);
  FillList(false);
  modified_ = true;
}

void HolesEditor::RemoveAll() {
  for (int face = 0; face < FaceCount(); ++face) Holes(face).RemoveAll();
  FillList(false);
  modified_ = true;
}

// Type 8 wraps round to 0. Blocks are refused, as their web type is fixed at 0.
bool HolesEditor::CycleWebType() {
  if (selected_ < 0 || IsBlock()) return false;
  return ChangeSelected([](CShape& s, int) {
    s.TipoWeb = (s.TipoWeb + 1) % kWebTypes;
    s.BuildOutline();
    return true;
  });
}

bool HolesEditor::TakeBackCanvasEdit() {
  if (selected_ < 0) return false;
  // These pointers lead into the canvas collections. They hold through the change because
  // ChangeSelected rebuilds the canvas after its last callback.
  std::vector<const CQvxCurve*> copies;
  for (int face = 0; face < FaceCount(); ++face) {
    if (!SelectedHole(face)) return false;
    CQvxCurves& c = *CanvasDrawing(face).GetCollection();
    c.SelectAll(false, 0);
    // The faces are one unit: a face without its copy takes nothing back.
    const CQvxCurve* copy = c.FindById(shapeIds_[static_cast<size_t>(face)]);
    if (!copy) return false;
    copies.push_back(copy);
  }
  return ChangeSelected([&copies](CShape& s, int face) {
    if (!s.UpdateFromEntity(*copies[static_cast<size_t>(face)])) return false;
    s.BuildOutline();
    return true;
  });
}

// Touches the canvas drawings alone; the hole lists were already changed in place by the edits.
void HolesEditor::Finish() {
  for (auto& d : drawings_) {
    d->GetCollection()->PurgeErased();
    d->GetCollection()->SelectAll(false, 0);
  }
}

// The backups exist once Open has passed its checks, so before that this does nothing. Rows and
// canvas are not refreshed here.
void HolesEditor::RestoreBackup() {
  for (int face = 0; face < FaceCount() && face < static_cast<int>(backups_.size()); ++face)
    Holes(face).CopyFrom(backups_[static_cast<size_t>(face)]);
}

}  // namespace wing_editors
