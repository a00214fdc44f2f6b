/*
 * Lays out copies of the project's ribs, sheetings, nose templates, spars and wing tip on one or
 * more drawings for export. BuildDrawings drives it: one of the two layouts fills the list of
 * drawings, each result is moved to the origin and converted to inches if needed, and the wing
 * plans are appended afterwards. The layouts share a pen position, x and y: a part is placed at
 * the pen, x moves right past it, and NewRow drops y below everything drawn so far. The gathering
 * helpers mostly hand out pointers into the project, so it must not change while a layout runs.
 */
#include "wing_wizard/export_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "display/text_entity.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "foam_blocks/foam_block.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "wing/panel_section.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_tip_placement.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/spar.h"
#include "wing_wizard/plan_drawings.h"

namespace wing_wizard {

namespace {

using platform::text::StrFormat;
namespace ids = platform::text_id;

// A label sits this far inside the corner of its part.
constexpr double kLabelInsetMM = 3.0;
constexpr int kLabelAlignLeft = 2;
constexpr double kReferenceMarkOfHeight = 1.2;

bool HasGeometry(const CQvxCurve& e) { return e.GetKind() != 0 && e.GetCurve() != nullptr; }

// Union of the extents of the live entities; false for none.
bool ListExtents(const CQvxCurves& list, CRectD& out) {
  // Erased entities are skipped, and out is left untouched when nothing live is found, so callers
  // must test the result before using it.
  bool any = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CQvxCurve& e = *list.GetAt(i);
    if (e.IsErased()) continue;
    const CRectD r = e.GetExtents();
    // The first box is copied rather than united, otherwise whatever out held before would stretch
    // the result.
    if (!any) {
      out = r;
    } else {
      out.SetUnion(out.left, out.top, out.right, out.bottom, r.left, r.top, r.right, r.bottom);
    }
    any = true;
  }
  return any;
}

// Width and height grow independently, so the result may fit no single part: boxes of 300 x 20 and
// 50 x 80 give 300 x 80.
void KeepLargest(const CRectD& r, double& width, double& height) {
  width = std::max(width, r.Width());
  height = std::max(height, r.Height());
}

std::string SideText(int side) { return platform::LoadText(side == 0 ? ids::kRootSideText : ids::kTipSideText); }

}  // namespace

// The rib face inside the block: side 0 the root station's bay towards the
// tip, side 1 the tip station's bay towards the root.
const CQvxCurves* BlockRibFace(const CBlocco& block, int side, const CPanelSection** section) {
  const CCentina* station = block.GetSection(side);
  if (!station) return nullptr;
  *section = &station->Section;
  // The index is the opposite of the side because outline 0 faces the root and outline 1 the tip.
  // The section has been handed back by now even if the face turns out empty.
  const CQvxCurves& face = station->Section.CustomRibOutlines[side == 0 ? 1 : 0];
  return face.GetCount() > 0 ? &face : nullptr;
}

const CQvxCurve* BlockNoseTemplate(const CBlocco& block, int side) {
  const CCentina* station = block.GetSection(side);
  return station && HasGeometry(station->Section.NoseTemplate) ? &station->Section.NoseTemplate : nullptr;
}

// The wing tip cut from sheet, when the last panel is one.
bool WingTipOutline(CProgetto& project, CQvxCurves& out) {
  CPannello* tip = project.GetWingTipPanel();
  if (!tip) return false;
  WingTipFlatPart flat;
  if (!BuildWingTip(*tip, &tip->WingTipAlleggs, flat)) return false;
  // The cut entities are preferred; the flat region is used only when there are none. Copies are
  // appended to out, which callers pass in empty.
  for (int i = 0; i < flat.cut.GetCount(); ++i) out.AddCopy(*flat.cut.GetAt(i), nullptr, -999);
  if (out.GetCount() == 0 && flat.part.GetKind() == drawing::kKindRegion) out.AddCopy(flat.part, nullptr, -999);
  return out.GetCount() > 0;
}

namespace {

struct SpacedTemplate {
  const CQvxCurve* entity;
  std::string label;
};

// The entities stay owned by the stations, so the result is valid only while the panels are
// unchanged. Labels join the panel letter, the station number and its position: the third station
// of the second panel starts with "B-3". Stations without a template are skipped but keep their
// number, so labels can have gaps.
std::vector<SpacedTemplate> SpacedTemplates(const CProgetto& project) {
  std::vector<SpacedTemplate> out;
  const CPannelli& panels = project.Pannelli;
  for (int p = 0; p < panels.GetSize(); ++p) {
    const CCentine& stations = panels.items[static_cast<size_t>(p)]->CentineNoseTemplates;
    for (int j = 0; j < stations.GetSize(); ++j) {
      const CCentina& s = *stations.items[static_cast<size_t>(j)];
      if (!HasGeometry(s.Section.NoseTemplate)) continue;
      out.push_back({&s.Section.NoseTemplate, StrFormat("%c-%i", static_cast<char>('A' + p), j + 1) +
                                                  platform::LoadText(platform::text_id::kNoseTemplatePosLabel) +
                                                  g_pUnits()->FormatLengthWithUnit(s.PosizioneApplicataMM, 2, 3)});
    }
  }
  return out;
}

// Label boxes keep this much room from parts and other labels when moved clear.
constexpr double kLabelGapMM = 1.0;
// Samples along each side of a label box when testing it lies inside its part.
constexpr int kLabelBoxSamples = 6;

// The y axis points up, so bottom is the smaller value. Boxes that only touch do not overlap: one
// ending at x = 10 and one starting there are clear of each other.
bool BoxesOverlap(const CRectD& a, const CRectD& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool OverlapsAny(const CRectD& box, const std::vector<CRectD>& others) {
  return std::any_of(others.begin(), others.end(), [&](const CRectD& o) { return BoxesOverlap(box, o); });
}

// The whole box inside the region, tested along its sides, and clear of
// the region's holes.
bool BoxInsideRegion(const CQvxCurve& region, const CRectD& box) {
  // An entity without region data has no inside, so no box ever fits in it.
  const CRegionData* data = region.GetRegionData();
  if (!data) return false;
  // A hole counts with its whole bounding box, which is stricter than its real outline but cheap
  // to test.
  for (const auto& loop : data->loops)
    if (loop && BoxesOverlap(box, loop->GetExtents())) return false;
  // Seven positions per side, both corners included: a box 60 wide is probed every 10 along its
  // top and bottom.
  for (int i = 0; i <= kLabelBoxSamples; ++i) {
    const double t = static_cast<double>(i) / kLabelBoxSamples;
    const double x = box.left + t * box.Width(), y = box.bottom + t * box.Height();
    for (const CPoint2D& p : {CPoint2D(x, box.bottom), CPoint2D(x, box.top), CPoint2D(box.left, y), CPoint2D(box.right, y)})
      if (!region.IsInsideRegion(p)) return false;
  }
  return true;
}

// The part number appears only when the side has several entities: with a count of 3, the second
// one ends in "-#2", while a single one has no number.
std::string SheetingLabel(const CCopertura& sheeting, int side, int j, int count) {
  const std::string part = count > 1 ? StrFormat("-#%i", j + 1) : std::string();
  return StrFormat("%s %s%s", sheeting.Nome.c_str(),
                   platform::LoadText(side == 0 ? ids::kUpperSparSuffix : ids::kLowerSparSuffix).c_str(),
                   part.c_str());
}

}  // namespace

// Fills only the stored choices. Which parts to draw, whether to use sheets and the sheet size are
// not touched here, so the caller has to set them.
void ReadExportSettings(CSettingsFile& file, ExportChoices& c, bool fullProject) {
  c.SpazioMM = file.GetDouble(kExportSection, "SpazioMM", 10.0);
  c.DisegnaLabels = file.GetInt(kExportSection, "DisegnaLabels", 1);
  c.StileTesto.name = "Standard";
  c.StileTesto.height = static_cast<float>(file.GetDouble(kExportSection, "StileTesto.Altezza", 8.0));
  c.StileTesto.font = file.GetString(kExportSection, "StileTesto.NomeFont", "Verdana");
  // Clamped before the narrowing cast, because a larger number would otherwise wrap around in the
  // eight bits; 256 becomes 3 instead of 0.
  c.StileTesto.fontStyle = static_cast<uint8_t>(std::clamp(file.GetInt(kExportSection, "StileTesto.StileFont", 0), 0, 3));
  c.DisegnaLineeRef = file.GetInt(kExportSection, "DisegnaLineeRef", 1);
  c.DisegnaFullWingPlan = file.GetInt(kExportSection, "DisegnaFullWingPlan", 1);
  c.ApplicaColoreFloodfill = file.GetInt(kExportSection, "ApplicaColoreFloodfill", 1);
  c.NewDrawingForEveryItemType = file.GetInt(kExportSection, "NewDrawingForEveryItemType", 0);
  if (!fullProject) c.DisegnaLineeRef = 0;
}

// The style name is not stored, since reading sets it to a fixed one.
void WriteExportSettings(CSettingsFile& file, const ExportChoices& c) {
  file.WriteDouble(kExportSection, "SpazioMM", c.SpazioMM);
  file.WriteInt(kExportSection, "DisegnaLabels", c.DisegnaLabels);
  file.WriteDouble(kExportSection, "StileTesto.Altezza", c.StileTesto.height);
  file.WriteString(kExportSection, "StileTesto.NomeFont", c.StileTesto.font);
  file.WriteInt(kExportSection, "StileTesto.StileFont", c.StileTesto.fontStyle);
  file.WriteInt(kExportSection, "DisegnaLineeRef", c.DisegnaLineeRef);
  file.WriteInt(kExportSection, "DisegnaFullWingPlan", c.DisegnaFullWingPlan);
  file.WriteInt(kExportSection, "ApplicaColoreFloodfill", c.ApplicaColoreFloodfill);
  file.WriteInt(kExportSection, "NewDrawingForEveryItemType", c.NewDrawingForEveryItemType);
}

// NaN and infinity get the least spacing too; std::max alone would not bring an infinite value
// down.
double SpacingFromTyped(double mm) { return std::isfinite(mm) ? std::max(mm, kLeastSpacingMM) : kLeastSpacingMM; }

// Draws the chord from the leading edge at the origin, and an upright mark at x = 0 that sticks
// out a little above and below the section.
void AddSectionReferenceLines(const CPanelSection& section, CQvxCurves& list) {
  // Written as a negated comparison so that a NaN chord is rejected as well; the height test below
  // works the same way.
  if (!(section.ChordMM > 0.0)) return;
  CQvxCurve chord(-1);
  chord.MakeSegment({0.0, 0.0}, {section.ChordMM, 0.0}, drawing::kKindLine);
  list.AddCopy(chord, nullptr, -999);
  const double height = section.UpperTop.y - section.LowerBottom.y;
  if (!(height > 0.0)) return;
  const double middle = (section.UpperTop.y + section.LowerBottom.y) / 2.0;
  // With the top at 18 and the bottom at -6, the height is 24, the middle 6 and half 14.4, so the
  // mark runs from -8.4 to 20.4.
  const double half = kReferenceMarkOfHeight * height / 2.0;
  CQvxCurve mark(-1);
  mark.MakeSegment({0.0, middle - half}, {0.0, middle + half}, drawing::kKindLine);
  list.AddCopy(mark, nullptr, -999);
}

CExportDrawings::CExportDrawings(CProgetto* p) : project(p) {}

CExportDrawings::~CExportDrawings() = default;

CCadDrawing* CExportDrawings::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? drawings[static_cast<size_t>(index)].get() : nullptr;
}

// The title depends on how many drawings there are, so it is final only once BuildDrawings has
// finished. A single drawing takes the bare project name; the first of three gets "_1" after it.
std::string CExportDrawings::DrawingTitle(int index) const {
  const std::string name = project ? project->GetName() : std::string();
  return GetCount() == 1 ? name : StrFormat("%s_%i", name.c_str(), index + 1);
}

// Creates the first drawing on demand, so callers always get one. The reference survives later
// additions, because the list holds pointers, but not a removal.
CCadDrawing& CExportDrawings::Current() {
  if (drawings.empty()) return NewDrawing();
  return *drawings.back();
}

// Puts the pen back to the origin. A last drawing that is still empty is reused, so part kinds
// with nothing to draw do not leave blank drawings between the others.
CCadDrawing& CExportDrawings::NewDrawing() {
  x = y = 0.0;
  if (!drawings.empty() && drawings.back()->GetCollection() && drawings.back()->GetCollection()->GetCount() == 0)
    return *drawings.back();
  auto d = std::make_unique<CCadDrawing>();
  d->Initialize({}, nullptr);
  drawings.push_back(std::move(d));
  return *drawings.back();
}

// Destroys the drawings it removes, so it runs last in a layout, when no reference to a drawing is
// in use any more.
void CExportDrawings::RemoveEmptyDrawings() {
  std::erase_if(drawings, [](const std::unique_ptr<CCadDrawing>& d) {
    return !d->GetCollection() || d->GetCollection()->GetCount() == 0;
  });
}

// The index belongs to this drawing alone and must be looked up again after a new drawing is
// started. AddLabel later recognises the kind of part by the same loaded name.
int CExportDrawings::GetOrCreateLayer(CCadDrawing& drawing, int stringId) {
  LayerTable& layers = *drawing.GetCollection()->GetLayers();
  const std::string name = platform::LoadText(stringId);
  const int found = layers.FindByName(name);
  if (found >= 0) return found;
  return layers.Add(Layer(name));
}

void CExportDrawings::PlaceEntity(CCadDrawing& drawing, const CQvxCurve& entity, double dx, double dy, int layer,
                                  const std::string& label) {
  CQvxCurves& c = *drawing.GetCollection();
  const int index = c.AddCopy(entity, nullptr, layer);
  // The copy is moved before it is labelled, because the label position is taken from its extents
  // on the drawing.
  drawing::TranslateEntity(*c.GetAt(index), dx, dy);
  AddLabel(drawing, index, layer, label);
}

// The layer name decides the place: templates, webs and decks are labelled in the top left corner,
// the wing tip in the bottom left, and the rest at a point inside the region, which LabelSpot may
// then change.
void CExportDrawings::AddLabel(CCadDrawing& drawing, int index, int layer, const std::string& label) {
  if (!choices.DisegnaLabels || label.empty()) return;
  CQvxCurves& c = *drawing.GetCollection();
  CQvxCurve& copy = *c.GetAt(index);
  const double h = choices.StileTesto.height;
  const std::string layerName = c.GetLayerName(layer);
  const CRectD box = copy.GetExtents();
  CPoint2D at;
  bool seeded = false;
  if (layerName == platform::LoadText(ids::kNoseTemplatesLayer) || layerName == platform::LoadText(ids::kSparWebsLayer) ||
      layerName == platform::LoadText(ids::kDecksLayer)) {
    // The text height is taken off because the position is the lower edge of the text: for a
    // corner at (100, 50) and height 8 it is (103, 39).
    at = {box.left + kLabelInsetMM, box.top - kLabelInsetMM - h};
  } else if (layerName == platform::LoadText(ids::kWingTipPart)) {
    at = {box.left + kLabelInsetMM, box.bottom + kLabelInsetMM};
  } else {
    if (!copy.GetRegionSeed(at)) return;  // no inside point to put it at
    seeded = true;
  }
  CQvxCurve text(-1);
  if (!display::MakeText(text, label, at, 0.0, 0.0, h, kLabelAlignLeft, choices.StileTesto)) return;
  if (seeded) {
    // The text is made at the seed first, since its real size is known only once it exists.
    const CPoint2D spot = LabelSpot(c, index, text.GetExtents(), at);
    if (spot.x != at.x || spot.y != at.y) drawing::TranslateEntity(text, spot.x - at.x, spot.y - at.y);
  }
  c.AddCopy(text, nullptr, layer);
}

// Tries the seed, then the text centred on it, then a scan of the part, and at last a place below
// it. Positions are insertion points, so each candidate keeps the offset between the seed and the
// text's box.
CPoint2D CExportDrawings::LabelSpot(const CQvxCurves& c, int index, const CRectD& textBox, const CPoint2D& seed) const {
  const CQvxCurve& piece = *c.GetAt(index);
  // Inside the piece only other labels can be in the way; the neighbouring parts matter once the
  // label has to go outside.
  std::vector<CRectD> labels, parts;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve& e = *c.GetAt(i);
    if (e.IsErased() || i == index) continue;
    (e.GetKind() == drawing::kKindText ? labels : parts).push_back(e.GetExtents());
  }
  const double w = textBox.Width(), h = textBox.Height();
  // The box of the text inserted at p.
  const auto boxAt = [&](const CPoint2D& p) {
    CRectD b = textBox;
    b.Offset(p.x - seed.x, p.y - seed.y);
    return b;
  };
  const auto fitsInside = [&](const CPoint2D& p) {
    const CRectD b = boxAt(p);
    return BoxInsideRegion(piece, b) && !OverlapsAny(b, labels);
  };
  if (fitsInside(seed)) return seed;
  // Centred on the seed, then anywhere inside the part, top row first.
  const CPoint2D centred(seed.x - w / 2.0, seed.y - h / 2.0);
  if (fitsInside(centred)) return centred;
  const CRectD e = piece.GetExtents();
  // The lower limit keeps the scan moving even for a text box of almost no height.
  const double step = std::max(h / 2.0, kLabelGapMM);
  if (e.Width() >= w && e.Height() >= h)
    for (double top = e.top; top - h >= e.bottom; top -= step)
      for (double left = e.left; left + w <= e.right; left += step) {
        // Turns the wanted box corner back into an insertion point: the box then has its left side
        // at left and its upper side at top.
        const CPoint2D p(seed.x + left - textBox.left, seed.y + top - h - textBox.bottom);
        if (fitsInside(p)) return p;
      }
  // No room inside: below the part, clear of every part and label.
  std::vector<CRectD> obstacles = parts;
  obstacles.insert(obstacles.end(), labels.begin(), labels.end());
  // The piece itself was left out of both lists above, so it is added here to keep the label off
  // it.
  obstacles.push_back(e);
  CPoint2D p(seed.x + e.left - textBox.left, seed.y + e.bottom - 2.0 * kLabelGapMM - textBox.top);
  // Each step passes one obstacle for good, so there are no more steps than obstacles.
  for (size_t step = 0; step <= obstacles.size(); ++step) {
    CRectD b = boxAt(p);
    // Testing a box enlarged by one gap enforces the clearance on all sides. The label starts two
    // gaps below the piece, so one gap remains and the piece itself is not hit.
    b.Inflate(kLabelGapMM, kLabelGapMM);
    double lowest = 0.0;
    bool hit = false;
    for (const CRectD& o : obstacles)
      if (BoxesOverlap(b, o)) {
        // Going straight under the lowest of the boxes met clears them all in one step. If that
        // one ends at -40, the label's top goes to -42 and its enlarged box reaches -41.
        lowest = hit ? std::min(lowest, o.bottom) : o.bottom;
        hit = true;
      }
    if (!hit) break;
    // Under the lowest obstacle it met, by two gaps so that rounding cannot keep it there.
    p.y = seed.y + lowest - 2.0 * kLabelGapMM - textBox.top;
  }
  return p;
}

std::string CExportDrawings::PieceLabel(const CQvxCurves& list, int i, const std::string& label, int last) const {
  const CQvxCurve& piece = *list.GetAt(i);
  // Entities after last are reference lines, which get no label.
  if (label.empty() || piece.GetKind() != drawing::kKindRegion || i > last) return {};
  const int n = list.GetCount();
  // The count includes reference lines, so on sheets a rib of one piece with a chord line still
  // gets the letter "a". In the free layout a second real piece is needed for letters.
  const bool suffix = choices.DisegnaLabels && (choices.UseSheets ? n >= 2 : (n > 1 && last > 0));
  return suffix ? StrFormat("%s%c", label.c_str(), static_cast<char>('a' + i)) : label;
}

void CExportDrawings::PlacePieces(CCadDrawing& drawing, const CQvxCurves& list, double dx, double dy, int layer,
                                  const std::string& label, int last) {
  // Every piece first: a label then finds room clear of all of them.
  CQvxCurves& c = *drawing.GetCollection();
  // Indexes are kept because the labels are appended to the same list; the pieces' own indexes do
  // not change by that.
  std::vector<int> placed;
  for (int i = 0; i < list.GetCount(); ++i) {
    placed.push_back(c.AddCopy(*list.GetAt(i), nullptr, layer));
    drawing::TranslateEntity(*c.GetAt(placed.back()), dx, dy);
  }
  for (int i = 0; i < list.GetCount(); ++i)
    AddLabel(drawing, placed[static_cast<size_t>(i)], layer, PieceLabel(list, i, label, last));
}

void CExportDrawings::NewRow() {
  CQvxCurves& c = *Current().GetCollection();
  x = 0.0;
  if (c.GetCount() == 0) {
    y = 0.0;
    return;
  }
  // The extents are measured over the whole drawing, so a label that ended up below its part
  // pushes the next row down too. With a bottom at -120 and a spacing of 10, the row starts at
  // -130.
  c.RecomputeExtents(false);
  y = c.GetExtents(false).bottom - choices.SpazioMM;
}

// Wraps the pen to a new row, or starts a new sheet, before a part is placed. The part is in its
// own coordinates, and referenceTop is the height in them that will lie on y. Callers must ask for
// the current drawing afterwards, as it may have changed.
void CExportDrawings::MakeRoomOnSheet(const CRectD& part, double referenceTop) {
  CCadDrawing& d = Current();
  if (d.GetCollection()->GetCount() == 0) return;  // a part always goes on an empty sheet
  const CRectD all = d.GetExtents();
  if (x + part.Width() > kUsablePaperFraction * choices.SheetWidthMM) {
    x = 0.0;
    y = all.bottom - choices.SpazioMM;
  }
  // Also a part on a row of its own must end on the paper, else it starts a sheet.
  const double top = std::max(all.top, y - referenceTop + part.top);
  const double bottom = std::min(all.bottom, y - referenceTop + part.bottom);
  if (top - bottom > kUsablePaperFraction * choices.SheetHeightMM) NewDrawing();
}

void CExportDrawings::PlaceEntityOnSheet(const CQvxCurve& entity, double referenceTop, int layerId,
                                         const std::string& label) {
  const CRectD e = entity.GetExtents();
  MakeRoomOnSheet(e, referenceTop);
  CCadDrawing& d = Current();
  const int layer = GetOrCreateLayer(d, layerId);
  // The spacing goes to the left of each part, so x ends on the part's right edge. With spacing
  // 10, a first part 50 wide covers 10 to 60 and the next one starts at 70.
  PlaceEntity(d, entity, x - e.left + choices.SpazioMM, y - referenceTop, layer, label);
  x += e.Width() + choices.SpazioMM;
}

void CExportDrawings::PlacePiecesOnSheet(const CQvxCurves& list, double referenceTop, int layerId,
                                         const std::string& label, int last) {
  CRectD e;
  // Reference lines are part of this measure, so they also have to fit on the sheet. An empty list
  // leaves the pen alone.
  if (!ListExtents(list, e)) return;
  MakeRoomOnSheet(e, referenceTop);
  CCadDrawing& d = Current();
  const int layer = GetOrCreateLayer(d, layerId);
  PlacePieces(d, list, x - e.left + choices.SpazioMM, y - referenceTop, layer, label, last);
  x += e.Width() + choices.SpazioMM;
}

namespace {

// One rib face ready to place: its pieces (and reference lines), how many
// of them are the face, its label and the extents of the face alone.
struct RibFace {
  CQvxCurves pieces{CQvxCurves::ChildTag{}};
  int last = 0;
  std::string label;
  CRectD face;
};

std::vector<std::unique_ptr<RibFace>> RibFaces(const CProgetto& p, const ExportChoices& c) {
  std::vector<std::unique_ptr<RibFace>> out;
  for (int b = 0; b < p.Blocchi.GetSize(); ++b)
    for (int side = 0; side < 2; ++side) {
      const CPanelSection* section = nullptr;
      const CQvxCurves* face = BlockRibFace(*p.Blocchi.GetAt(b), side, &section);
      auto f = std::make_unique<RibFace>();
      if (!face || !ListExtents(*face, f->face)) continue;
      for (int i = 0; i < face->GetCount(); ++i) f->pieces.AddCopy(*face->GetAt(i), nullptr, -999);
      // Taken before the reference lines are added, so that last still points at the final piece
      // of the face.
      f->last = f->pieces.GetCount() - 1;
      if (c.DisegnaLineeRef) AddSectionReferenceLines(*section, f->pieces);
      if (c.DisegnaLabels)
        f->label = StrFormat(platform::LoadText(ids::kRibExportLabel).c_str(), b + 1, SideText(side).c_str());
      out.push_back(std::move(f));
    }
  return out;
}

// The element index is kept so that the sheet layout can tell where one sheeting element ends and
// the next begins.
struct SheetingPart {
  int element;
  const CQvxCurve* region;
  std::string label;
};

// The region parts of every sheeting element, upper then lower.
std::vector<SheetingPart> SheetingParts(const CProgetto& p) {
  std::vector<SheetingPart> out;
  for (int k = 0; k < p.Coperture.GetSize(); ++k) {
    const CCopertura& sheeting = *p.Coperture.GetAt(k);
    for (int side = 0; side < 2; ++side) {
      const CQvxCurves& parts = sheeting.PartDrawings[side];
      for (int j = 0; j < parts.GetCount(); ++j)
        if (parts.GetAt(j)->GetKind() == drawing::kKindRegion)
          out.push_back({k, parts.GetAt(j), SheetingLabel(sheeting, side, j, parts.GetCount())});
    }
  }
  return out;
}

std::vector<SpacedTemplate> BlockNoseTemplates(const CProgetto& p) {
  std::vector<SpacedTemplate> out;
  for (int b = 0; b < p.Blocchi.GetSize(); ++b)
    for (int side = 0; side < 2; ++side)
      if (const CQvxCurve* t = BlockNoseTemplate(*p.Blocchi.GetAt(b), side))
        out.push_back({t, StrFormat(platform::LoadText(ids::kNoseTemplateLabel).c_str(), b + 1, SideText(side).c_str())});
  return out;
}

// A web pattern that is not a region is left out of both layouts.
std::vector<const CSpar*> ShapedSpars(const CProgetto& p) {
  std::vector<const CSpar*> out;
  for (const auto& spar : p.Spars.items)
    if (spar->WebPattern.GetKind() == drawing::kKindRegion) out.push_back(spar.get());
  return out;
}

}  // namespace

// Layout without a paper size: rows may grow as wide as they need, and a new drawing starts only
// between kinds of part, if chosen. The project must be set, which BuildDrawings checks.
void CExportDrawings::LayoutFreeSize() {
  CProgetto& p = *project;
  const ExportChoices& c = choices;
  const double space = c.SpazioMM;
  NewDrawing();
  if (c.DrawPureRibs) {
    const int layer = GetOrCreateLayer(Current(), ids::kRibsPart);
    for (const auto& f : RibFaces(p, c)) {
      // Position and step use the face alone, so reference lines do not shift a rib. Each rib
      // hangs from y by its own top.
      PlacePieces(Current(), f->pieces, x - f->face.left + space, y - f->face.top, layer, f->label, f->last);
      x += f->face.Width() + space;
    }
    NewRow();
  }
  if (c.DrawSheetings) {
    if (c.NewDrawingForEveryItemType) NewDrawing();
    for (const SheetingPart& part : SheetingParts(p)) {
      const CRectD e = part.region->GetExtents();
      PlaceEntity(Current(), *part.region, x - e.left + space, y - e.top, GetOrCreateLayer(Current(), ids::kSheetingsPart),
                  part.label);
      NewRow();  // every sheeting part has a row of its own
    }
  }
  const auto placeTemplates = [&](const std::vector<SpacedTemplate>& templates) {
    const int layer = GetOrCreateLayer(Current(), ids::kNoseTemplatesLayer);
    for (const SpacedTemplate& t : templates) {
      // A list of one lets the template use the same placing and labelling as pieced parts; with a
      // single entry it gets no letter.
      CQvxCurves scratch(CQvxCurves::ChildTag{});
      scratch.AddCopy(*t.entity, nullptr, -999);
      const CRectD e = t.entity->GetExtents();
      PlacePieces(Current(), scratch, x - e.left + space, y - e.top, layer, t.label, 0);
      x += e.Width() + space;
    }
    NewRow();
  };
  if (c.DrawNoseTemplates) placeTemplates(BlockNoseTemplates(p));
  if (c.DrawSpacedNoseTemplates) placeTemplates(SpacedTemplates(p));
  if (c.DrawShapedSpars) {
    if (c.NewDrawingForEveryItemType) NewDrawing();
    for (const CSpar* spar : ShapedSpars(p)) {
      const CRectD e = spar->WebPattern.GetExtents();
      PlaceEntity(Current(), spar->WebPattern, x - e.left + space, y - e.top,
                  GetOrCreateLayer(Current(), ids::kShapedSparsLayer), spar->Nome);
      NewRow();
    }
  }
  if (c.DrawWingTip) {
    if (c.NewDrawingForEveryItemType) NewDrawing();
    CQvxCurves tip(CQvxCurves::ChildTag{});
    CRectD e;
    if (WingTipOutline(p, tip) && ListExtents(tip, e)) {
      const int layer = GetOrCreateLayer(Current(), ids::kWingTipPart);
      PlacePieces(Current(), tip, x - e.left + space, y - e.top, layer, platform::LoadText(ids::kWingTipPart), 0);
      x += e.Width() + space;
    }
  }
  Current().GetCollection()->RecomputeExtents(false);
  RemoveEmptyDrawings();
}

// Same parts and order as the free layout, but each placement may wrap the row or open a new
// sheet, so layers are looked up per part and not once per row.
void CExportDrawings::LayoutOnSheets() {
  CProgetto& p = *project;
  const ExportChoices& c = choices;
  NewDrawing();
  if (c.DrawPureRibs) {
    const auto faces = RibFaces(p, c);
    // One reference top for all: the ribs keep their heights relative to one another.
    double top = 0.0;
    for (const auto& f : faces) top = std::max(top, f->face.top);
    for (const auto& f : faces) PlacePiecesOnSheet(f->pieces, top, ids::kRibsPart, f->label, f->last);
    NewRow();
  }
  if (c.DrawSheetings) {
    if (c.NewDrawingForEveryItemType) NewDrawing();
    const auto parts = SheetingParts(p);
    for (size_t i = 0; i < parts.size(); ++i) {
      PlaceEntityOnSheet(*parts[i].region, parts[i].region->GetExtents().top, ids::kSheetingsPart, parts[i].label);
      // An element's upper and lower parts share a row.
      if (i + 1 == parts.size() || parts[i + 1].element != parts[i].element) NewRow();
    }
  }
  const auto placeTemplates = [&](const std::vector<SpacedTemplate>& templates) {
    // As with the ribs, one shared top keeps the templates at their relative heights; it starts at
    // 0, so it never lies below the chord line.
    double top = 0.0;
    for (const SpacedTemplate& t : templates) top = std::max(top, t.entity->GetExtents().top);
    for (const SpacedTemplate& t : templates) {
      CQvxCurves scratch(CQvxCurves::ChildTag{});
      scratch.AddCopy(*t.entity, nullptr, -999);
      PlacePiecesOnSheet(scratch, top, ids::kNoseTemplatesLayer, t.label, 0);
    }
    NewRow();
  };
  if (c.DrawNoseTemplates) placeTemplates(BlockNoseTemplates(p));
  if (c.DrawSpacedNoseTemplates) placeTemplates(SpacedTemplates(p));
  if (c.DrawShapedSpars) {
    if (c.NewDrawingForEveryItemType) NewDrawing();
    for (const CSpar* spar : ShapedSpars(p)) {
      PlaceEntityOnSheet(spar->WebPattern, spar->WebPattern.GetExtents().top, ids::kShapedSparsLayer, spar->Nome);
      NewRow();
    }
  }
  if (c.DrawWingTip) {
    if (c.NewDrawingForEveryItemType) NewDrawing();
    CQvxCurves tip(CQvxCurves::ChildTag{});
    CRectD e;
    if (WingTipOutline(p, tip) && ListExtents(tip, e)) {
      // Brings the lower left corner to the origin, so that the height of the outline is also its
      // top and can serve as the reference.
      tip.MoveAll(-e.left, -e.bottom);
      PlacePiecesOnSheet(tip, e.Height(), ids::kWingTipPart, platform::LoadText(ids::kWingTipPart),
                         tip.GetCount() - 1);
      NewRow();
    }
  }
  Current().GetCollection()->RecomputeExtents(false);
  RemoveEmptyDrawings();
}

// Loads a plan drawing from the project folder: 0 is the projected plan, 1 the real one, and no
// other value is valid. The files have to be written before this is called.
void CExportDrawings::AddWingPlan(int which) {
  CCadDrawing& d = NewDrawing();
  const std::string path = project->GetProjectFolder(0) + kPlanDrawingFiles[which];
  // A plan that could not be written was reported when it was built.
  if (!platform::paths::FileExists(path) || !d.Open(path, true, false)) return;
  CQvxCurves& c = *d.GetCollection();
  if (choices.DisegnaFullWingPlan) {
    const double half = project->DistanzaFraSemialiMM / 2.0;
    // The mirror line lies half the gap between the half wings inboard of the root. With a gap of
    // 40 and the projected plan's reference x at 5, it is at -15, and a point at 100 is mirrored
    // to -130.
    const double mirrorX = which == 0 ? project->Punto1ImmagineMM.x - half : -half;
    // Fixed before the loop, because each copy is appended to the same list and would otherwise be
    // mirrored again without end.
    const int count = c.GetCount();
    for (int i = 0; i < count; ++i) {
      if (c.GetAt(i)->IsErased()) continue;
      CQvxCurve& copy = *c.GetAt(c.AddCopy(*c.GetAt(i), nullptr, -999));
      drawing::MirrorEntity(copy, {mirrorX, 100.0}, {mirrorX, 0.0});
    }
  }
  c.RecomputeExtents(false);
  d.viewRect = c.GetExtents(false);
}

// Earlier drawings are destroyed first, so pointers from GetAt do not survive a rebuild. Without a
// project the list stays empty.
void CExportDrawings::BuildDrawings() {
  drawings.clear();
  if (!project) return;
  if (choices.UseSheets) {
    LayoutOnSheets();
  } else {
    LayoutFreeSize();
  }
  for (const auto& d : drawings) {
    CQvxCurves& c = *d->GetCollection();
    c.RecomputeExtents(false);
    const CRectD e = c.GetExtents(false);
    // Moves the lower left corner to the origin, undoing the downward growth of the rows. The
    // extents are taken again afterwards, since the move and the inch conversion both change them.
    c.MoveAll(-e.left, -e.bottom);
    c.unitScale = 1.0;
    if (g_pUnits()->IsInch()) ConvertDrawingToInches(*d);
    c.RecomputeExtents(false);
    d->viewRect = c.GetExtents(false);
  }
  // Without a name the project folder would be the archive itself.
  if ((choices.DrawWingPlanProjected || choices.DrawWingPlanReal) && HasProjectFolderName(project->GetName()))
    BuildWingPlanDrawings(*project, 0);
  // Added after the loop above on purpose: the plans keep the coordinates and scale of their
  // files.
  if (choices.DrawWingPlanProjected) AddWingPlan(0);
  if (choices.DrawWingPlanReal) AddWingPlan(1);
  // Comes last so that regions in the plans and their mirrored copies are treated as well.
  if (!choices.ApplicaColoreFloodfill)
    for (const auto& d : drawings) {
      CQvxCurves& c = *d->GetCollection();
      for (int i = 0; i < c.GetCount(); ++i)
        if (c.GetAt(i)->GetKind() == drawing::kKindRegion) c.GetAt(i)->SetRegionTransparency(255);
    }
}

// Reads the project directly, so it needs no drawings and can run before they are built. Sizes are
// in project units without spacing or labels, and both stay -1 when no chosen kind has a part.
void CExportDrawings::ComputeLargestElement(double& width, double& height) const {
  width = height = -1.0;
  if (!project) return;
  CProgetto& p = *project;
  const ExportChoices& c = choices;
  const CPannelli& panels = p.Pannelli;
  for (const auto& panel : panels.items) {
    for (const auto& station : panel->Centine.items) {
      if (c.DrawPureRibs)
        for (int face = 0; face < 2; ++face) {
          CRectD e;
          if (ListExtents(station->Section.CustomRibOutlines[face], e)) KeepLargest(e, width, height);
        }
      if (c.DrawNoseTemplates && HasGeometry(station->Section.NoseTemplate))
        KeepLargest(station->Section.NoseTemplate.GetExtents(), width, height);
    }
    if (c.DrawSpacedNoseTemplates)
      for (const auto& station : panel->CentineNoseTemplates.items)
        if (HasGeometry(station->Section.NoseTemplate))
          KeepLargest(station->Section.NoseTemplate.GetExtents(), width, height);
  }
  if (c.DrawSheetings)
    for (int k = 0; k < p.Coperture.GetSize(); ++k)
      for (const CQvxCurves& parts : p.Coperture.GetAt(k)->PartDrawings)
        for (int j = 0; j < parts.GetCount(); ++j)
          if (parts.GetAt(j)->GetKind() == drawing::kKindRegion) KeepLargest(parts.GetAt(j)->GetExtents(), width, height);
  if (c.DrawShapedSpars)
    for (const auto& spar : p.Spars.items)
      if (HasGeometry(spar->WebPattern)) KeepLargest(spar->WebPattern.GetExtents(), width, height);
  if (c.DrawWingTip) {
    CQvxCurves tip(CQvxCurves::ChildTag{});
    if (WingTipOutline(p, tip))
      for (int i = 0; i < tip.GetCount(); ++i) KeepLargest(tip.GetAt(i)->GetExtents(), width, height);
  }
}

}  // namespace wing_wizard
