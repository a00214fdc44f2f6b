/*
 * Draws a view's CAM toolpaths: the cuts at the tool's width, then rapids, plunge circles and
 * labels over them. The costly geometry is done beforehand by ToolpathShapes::Prepare, and drawing
 * only looks up the stored rapids, so Prepare must run again when toolpaths or their items change.
 * DrawToolpathList calls DrawToolpath for one toolpath after another; it draws the paths at once
 * but first records the rest as device-pixel ToolpathMarks. These are compared with the marks kept
 * per list index in ToolpathMarkLayers, and an unchanged set is laid down from its layer instead
 * of being drawn again.
 */
#include "cam_window/toolpath_display.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cam/cam_geometry.h"
#include "cam/paths.h"
#include "cam/toolpath.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/painter.h"
#include "drawing/cam_data.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace cam_window {

// What a toolpath draws over its paths, in device pixels: its rapids, then
// its plunges, then its labels. Two equal records draw the same pixels.
struct ToolpathMarks {
  struct Rapids {
    ColorRef colour = 0;
    bool dotted = false;
    // Taken in pairs: points 0 and 1 are one segment, 2 and 3 the next.
    std::vector<display::DevicePoint> ends;
    // Colour and dotting take part in the comparison, so a change of settings makes a kept layer
    // out of date just as moved points do.
    bool operator==(const Rapids&) const = default;
  };
  struct Plunges {
    int radius = 0;
    ColorRef brush = 0;
    std::vector<display::DevicePoint> centres;
    bool operator==(const Plunges&) const = default;
  };
  struct Label {
    // x and y are where the text's baseline starts. The step is the label's offset from its
    // entity, and twice the step is the font height.
    int x = 0, y = 0, step = 0;
    std::string text;
    bool operator==(const Label&) const = default;
  };
  std::vector<Rapids> rapids;
  std::vector<Plunges> plunges;
  std::vector<Label> labels;
  bool Empty() const { return rapids.empty() && plunges.empty() && labels.empty(); }
  bool operator==(const ToolpathMarks&) const = default;
};

// A view's toolpath marks as last drawn, with the layer that stands for them.
struct ToolpathMarkLayers::Kept {
  // The marks describe what the layer shows, so the two are replaced or emptied together. Without
  // a layer the marks are not used.
  ToolpathMarks marks;
  std::unique_ptr<display::MarkLayer> layer;
};

// Constructor and destructor are defined here because Kept is complete only in this file, and
// destroying the kept entries needs the complete type.
ToolpathMarkLayers::ToolpathMarkLayers() = default;
ToolpathMarkLayers::~ToolpathMarkLayers() = default;
void ToolpathMarkLayers::Clear() { kept_.clear(); }
// Only shortens the list; a negative count or one above the present size changes nothing.
void ToolpathMarkLayers::Trim(int count) {
  if (count >= 0 && kept_.size() > static_cast<size_t>(count)) kept_.resize(static_cast<size_t>(count));
}
// Grows the list and makes the entry on first use, so the index must not be negative. Entries are
// held by pointer, so a returned reference stays good when the list grows later.
ToolpathMarkLayers::Kept& ToolpathMarkLayers::At(int index) {
  if (kept_.size() <= static_cast<size_t>(index)) kept_.resize(static_cast<size_t>(index) + 1);
  if (!kept_[static_cast<size_t>(index)]) kept_[static_cast<size_t>(index)] = std::make_unique<Kept>();
  return *kept_[static_cast<size_t>(index)];
}

// Gives an empty list for an index out of range or a toolpath that has no kept marks.
std::vector<std::pair<int, int>> ToolpathMarkLayers::RapidEnds(int index) const {
  std::vector<std::pair<int, int>> ends;
  if (index < 0 || static_cast<size_t>(index) >= kept_.size() || !kept_[static_cast<size_t>(index)]) return ends;
  for (const ToolpathMarks::Rapids& r : kept_[static_cast<size_t>(index)]->marks.rapids)
    for (const display::DevicePoint& p : r.ends) ends.emplace_back(p.x, p.y);
  return ends;
}

namespace {

// The fast XY moves among moves, as pairs of ends; with inner, those of one
// item alone: its run's first move from home and its moves home left out.
std::vector<CPoint2D> TpFastLines(const CQvxCurves& moves, const CPoint2D& home, bool inner) {
  std::vector<CPoint2D> ends;
  // Stands for the first fast line, not the first move: slow moves and other kinds are skipped
  // before it is cleared.
  bool first = true;
  for (int i = 0; i < moves.GetCount(); ++i) {
    const CQvxCurve& m = *moves.GetAt(i);
    double from = 0, to = 0;
    bool fast = false, toHome = false;
    if (m.GetKind() != drawing::kKindLine || !cam::GetMoveInfo(m, from, to, fast, toHome) || !fast) continue;
    CPoint2D a, b;
    if (!m.GetEndPoint(0, a) || !m.GetEndPoint(1, b)) continue;
    // Only a run's opening line counts as leaving home. A later fast line that happens to start at
    // home is kept even for a single item.
    const bool leavesHome = first && cam::Distance(a, home) < 1e-7;
    first = false;
    if (inner && (toHome || leavesHome)) continue;
    ends.push_back(a);
    ends.push_back(b);
  }
  return ends;
}

}  // namespace

// Rebuilds the stored rapids from nothing. One call generates moves for the whole toolpath and for
// each of its items alone, in two passes: 50 items take 2 x 51 = 102 runs, which is why this is
// kept out of painting.
void ToolpathShapes::Prepare(CQvxCurves& collection, const CToolpathList& list) {
  ++preparations_;
  rapids_.clear();
  const bool inch = collection.IsInch();
  for (int i = 0; i < list.GetCount(); ++i) {
    const CToolpath& t = *list.GetAt(i);
    // Paths are refreshed only when the tools have nothing to object to. Otherwise the paths
    // already there are used for the moves.
    if (t.ValidateTools().empty()) cam::UpdateToolpathGeometry(t, collection, false);
    ToolpathRapids& rapids = rapids_[t.id];
    // Home is stored in millimetres and the moves are in drawing units, so it is converted before
    // the comparison with line ends.
    const CPoint2D home(cam::MmToUnits(t.homeX, inch), cam::MmToUnits(t.homeY, inch));
    // Pass 0 is pre-drilling and pass 1 the main cut. TpRecordRapids picks its index by the same
    // rule, so both must change together.
    for (const int pass : {0, 1}) {
      CQvxCurves moves;
      t.GenerateMoves(collection, moves, 0, 0, 0, pass == 0, pass == 1);
      rapids.ends[pass] = TpFastLines(moves, home, false);
      // A copy is narrowed to one entity at a time; the toolpath in the list stays untouched.
      CToolpath alone = t;
      for (int32_t id : t.entityIds) {
        alone.entityIds = {id};
        CQvxCurves own;
        alone.GenerateMoves(collection, own, 0, 0, 0, pass == 0, pass == 1);
        // Items without rapids of their own get no entry, and the lookup while drawing takes a
        // missing entry as nothing to draw.
        if (std::vector<CPoint2D> ends = TpFastLines(own, home, true); !ends.empty())
          rapids.itemEnds[pass][id] = std::move(ends);
      }
    }
  }
}

// Null for a toolpath that was not in the last prepared list. The pointer must not be kept over
// the next Prepare, which clears the map.
const ToolpathRapids* ToolpathShapes::Find(int32_t toolpathId) const {
  const auto found = rapids_.find(toolpathId);
  return found == rapids_.end() ? nullptr : &found->second;
}

namespace {

constexpr ColorRef kTpWhite = 0xFFFFFF, kTpBlack = 0;
// The see-through colour of the plunge circle's picture, the other for a magenta brush.
constexpr ColorRef kTpStampKey = 0xFF00FF, kTpStampOtherKey = 0x00FF00;
// A wide pen is given its centre line from this width on.
constexpr int kTpCentreLineFrom = 3;
// The tool's width is drawn as it is up to this many pixels.
constexpr int kTpWidestToolPen = 4000;
// Compared with the radius in pixels; larger circles are drawn directly, so no large bitmap is
// made for them.
constexpr int kTpLargestCopiedPlunge = 64;
constexpr int kTpLabelHalo = 1;
constexpr int kTpLabelStepPixels = 6;

bool TpIsLive(const CQvxCurve* e) { return e && !e->IsErased() && e->GetCamData(); }

// Above its bridges the tool cuts the full contours, below them the pieces.
bool TpCutsAboveBridges(const CToolpath& t, const CQvxCurve& e) {
  // Equal depths count as not above: from 0 to 5 with a bridge value of 5 gives false, with 4 it
  // gives true. The 1e-7 keeps rounding errors from tipping the equal case.
  return t.finalDepth - t.startDepth > e.GetCamData()->bridges.value + 1e-7;
}

// The entity's paths of the toolpath in cutting order: the pre-drill points;
// else the full contours when the tool passes above the bridges, then the
// pieces; else the full contours.
void TpCollectPaths(const CToolpath& t, const CQvxCurve& e, bool preDrill, std::vector<const CQvxCurve*>& out) {
  const CQvxCurveCamData& cam = *e.GetCamData();
  // An entity's lists hold the paths of all toolpaths that use it. The owner is told by the layer,
  // which is the negative toolpath id: toolpath 3 takes those on layer -3.
  const auto take = [&](int list) {
    if (const CQvxCurves* paths = cam.FindPaths(list))
      for (int i = 0; i < paths->GetCount(); ++i)
        if (const CQvxCurve* p = paths->GetAt(i); p && !p->IsErased() && p->GetLayer() == -t.id) out.push_back(p);
  };
  if (preDrill) {
    take(cam::kPreDrillPoints);
  } else if (cam::HasCamGeometry(e, cam::kBridgedPieces, t.id)) {
    if (TpCutsAboveBridges(t, e)) take(cam::kPaths);
    take(cam::kBridgedPieces);
  } else {
    take(cam::kPaths);
  }
}

int TpToolPixels(const CToolpath& t, const CQvxCurves& collection, display::CDrawingContext& dc, bool preDrill) {
  const CCamTool& tool = preDrill ? t.preDrillTool : t.tool;
  const double width = tool.GetCuttingWidth(t.finalDepth, collection.IsInch());
  // The negated test also turns away a width that is not a number. Zero then means no tool width
  // for the callers.
  if (!dc.mapping || !(width > 0)) return 0;
  // Limited before rounding, so a strong zoom cannot produce a value too large for an int.
  return static_cast<int>(std::lround(std::min<double>(dc.mapping->PixelsX(width), kTpWidestToolPen)));
}

// The paths the tool plunges into: those it links, and the full contours
// over bridges it does not pass above.
void TpCollectPlunges(const CToolpath& t, const CQvxCurve& e, bool preDrill, std::vector<const CQvxCurve*>& out) {
  TpCollectPaths(t, e, preDrill, out);
  // Leaves when the full contours were already collected or there are no pieces; going on would
  // record the same starts twice.
  if (preDrill || !cam::HasCamGeometry(e, cam::kBridgedPieces, t.id) || TpCutsAboveBridges(t, e)) return;
  if (const CQvxCurves* loops = e.GetCamData()->FindPaths(cam::kPaths))
    for (int i = 0; i < loops->GetCount(); ++i)
      if (const CQvxCurve* p = loops->GetAt(i); p && !p->IsErased() && p->GetLayer() == -t.id) out.push_back(p);
}

// Half the tool's width, but never less than a marker, so that a thin tool's plunges stay visible.
// On screen, with a point size of 4 and a tool 10 pixels wide, it is the larger of 5 and 6, so 6.
int TpPlungeRadius(display::CDrawingContext& dc, int width) {
  const int pointSize = display::GetDisplaySettings().pointHalfSize;
  const int marker = dc.IsPrinting() ? dc.mapping->LengthToDeviceX(pointSize * 0.5 / dc.unitFactor)
                                     : static_cast<int>(pointSize * 1.5);
  return std::max(width / 2, marker);
}

void TpRecordPlunges(display::CDrawingContext& dc, const std::vector<const CQvxCurve*>& paths, int r, bool selected,
                     ToolpathMarks& marks) {
  const CadCamSettings& s = TheCadCamSettings();
  ToolpathMarks::Plunges set{r, selected ? s.camPlungesSelColour : s.camPlungesColour, {}};
  set.centres.reserve(paths.size());
  for (const CQvxCurve* p : paths) {
    CPoint2D start;
    if (p->GetEndPoint(0, start)) set.centres.push_back(dc.ToDevice(start.x, start.y));
  }
  // An empty set is not recorded, so ToolpathMarks::Empty stays true when there is nothing to
  // draw.
  if (!set.centres.empty()) marks.plunges.push_back(std::move(set));
}

void TpPlungeCircles(display::CDrawingContext& dc, const ToolpathMarks::Plunges& set) {
  const int r = set.radius;
  const ColorRef brush = set.brush;
  dc.overridePenWidth = -1;
  dc.dottedMode = false;
  display::Painter& painter = dc.GetPainter();
  // On screen one small circle is drawn and copied to every start:
  // thousands of them cost more to draw one by one than to copy.
  const int side = 2 * r + 2;
  // Stays null on paper, for large circles or when no bitmap can be made; the loop below then
  // draws ellipses directly.
  std::unique_ptr<display::Bitmap> stamp =
      dc.IsPrinting() || r > kTpLargestCopiedPlunge ? nullptr : display::CreateBitmap(side, side);
  // The key must differ from the brush, or the inside of the circle would become see-through
  // together with the background.
  const ColorRef key = brush == kTpStampKey ? kTpStampOtherKey : kTpStampKey;
  if (stamp) {
    display::Painter& sp = stamp->GetPainter();
    sp.FillRect(0, 0, side, side, key);
    sp.SetPen(display::PenStyle::Solid, 1, kTpBlack);
    sp.SetBrush(brush);
    sp.Ellipse(1, 1, side - 1, side - 1);
    sp.SetNoBrush();
  } else {
    dc.SelectPen(display::PenStyle::Solid, 1, kTpBlack);
    dc.SelectBrush(brush);
  }
  for (const display::DevicePoint& c : set.centres) {
    if (stamp)
      painter.DrawBitmap(*stamp, c.x - r - 1, c.y - r - 1, key);
    else
      painter.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
  }
  painter.SetNoBrush();
}

// The label in black over its white halo: the text in white shifted a
// pixel every way, then in black.
void TpLabelText(display::Painter& painter, int x, int y, const std::string& text) {
  // The white copies come first, eight of them around the centre, so that the black text is not
  // covered.
  painter.SetTextColour(kTpWhite);
  for (int dy = -kTpLabelHalo; dy <= kTpLabelHalo; dy += kTpLabelHalo)
    for (int dx = -kTpLabelHalo; dx <= kTpLabelHalo; dx += kTpLabelHalo)
      if (dx != 0 || dy != 0) painter.TextOut(x + dx, y + dy, text);
  painter.SetTextColour(kTpBlack);
  painter.TextOut(x, y, text);
}

// The labels' pictures by text and size, kept from paint to paint; null
// when no picture can be made.
struct TpLabelPictureEntry {
  std::unique_ptr<display::Bitmap> picture;
  int ascent = 0;  // of the font: from the picture's top to the baseline, less the halo
};
const TpLabelPictureEntry* TpLabelPicture(display::Painter& painter, const display::FontSpec& font,
                                          const std::string& text) {
  // Shared by all views and kept for the life of the program. The key holds just height and text,
  // which is enough while TpDrawLabel uses one typeface, weight and colouring; a label that varies
  // these needs them in the key.
  static std::unordered_map<std::string, TpLabelPictureEntry> pictures;
  constexpr size_t kMostPictures = 8192;
  const std::string key = std::to_string(font.height) + '|' + text;
  if (auto found = pictures.find(key); found != pictures.end()) return &found->second;
  // Measured with the painter's current font, so the caller has to set the same font before
  // calling.
  const display::TextExtent extent = painter.MeasureText(text);
  if (!(extent.width > 0)) return nullptr;
  // Room for the halo on both sides and one pixel to spare: a text 20.3 wide gets 21 + 2 + 1 = 24
  // pixels.
  const int width = static_cast<int>(std::ceil(extent.width)) + 2 * kTpLabelHalo + 1;
  const int ascent = static_cast<int>(std::lround(extent.ascent));
  const int height = ascent + static_cast<int>(std::ceil(extent.descent)) + 2 * kTpLabelHalo + 1;
  std::unique_ptr<display::Bitmap> picture = display::CreateBitmap(width, height);
  if (!picture) return nullptr;
  display::Painter& p = picture->GetPainter();
  p.FillRect(0, 0, width, height, kTpStampKey);
  p.SetFont(font);
  p.SetTextAlign(display::TextHAlign::Left, display::TextVAlign::Baseline, false);
  TpLabelText(p, kTpLabelHalo, ascent + kTpLabelHalo, text);
  // The whole store is emptied when full. Pointers returned earlier die here, so a picture must be
  // used before the next one is asked for.
  if (pictures.size() >= kMostPictures) pictures.clear();
  return &pictures.emplace(key, TpLabelPictureEntry{std::move(picture), ascent}).first->second;
}

// Puts back the context's colour, pen width, dotting and marker switches at the end of the scope,
// also on an early return. The pen cache is reset because it may still describe a pen chosen under
// the changed values.
struct TpSavedContext {
  display::CDrawingContext& dc;
  int64_t colour;
  int width;
  bool dotted, starts, vertices;
  explicit TpSavedContext(display::CDrawingContext& c)
      : dc(c), colour(c.overrideColour), width(c.overridePenWidth), dotted(c.dottedMode), starts(c.showStartPoints),
        vertices(c.showVertices) {}
  ~TpSavedContext() {
    dc.overrideColour = colour;
    dc.overridePenWidth = width;
    dc.dottedMode = dotted;
    dc.showStartPoints = starts;
    dc.showVertices = vertices;
    dc.ResetPenCache();
  }
};

}  // namespace

void DrawPaths(const CToolpath& toolpath, CQvxCurve& entity, display::CDrawingContext& dc, bool selected, int width,
               bool preDrill) {
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  const CadCamSettings& s = TheCadCamSettings();
  const TpSavedContext keep(dc);
  // Zero when the thickness option does not apply; the centre line then falls away too, as it
  // needs at least 3 pixels.
  const int wide = DisplayOptionApplies(s.camApplyThickness, selected) ? width : 0;
  const bool markers = DisplayOptionApplies(s.camShowPoints, selected);
  dc.dottedMode = false;
  // Each list with its pen width.
  struct TpPass {
    CQvxCurves* paths;
    int width;
  };
  TpPass layers[2] = {{nullptr, 0}, {nullptr, 0}};
  if (preDrill) {
    layers[0] = {cam->FindPaths(cam::kPreDrillPoints), wide};
  } else if (cam::HasCamGeometry(entity, cam::kBridgedPieces, toolpath.id) && TpCutsAboveBridges(toolpath, entity)) {
    // Narrow spans over the bridges between the wide pieces.
    layers[0] = {cam->FindPaths(cam::kPaths), wide / 2};
    // The pieces come second, so they cover the narrow contour wherever both run along the same
    // line.
    layers[1] = {cam->FindPaths(cam::kBridgedPieces), wide};
  } else {
    layers[0] = {cam->FindPaths(cam::kPaths), wide};
  }
  const bool centreLine = wide >= kTpCentreLineFrom;
  dc.overrideColour = static_cast<int64_t>(selected ? s.camWorkingToolpathSelColour : s.camWorkingToolpathColour);
  // The markers go on the last pass, so no centre line covers them.
  for (const TpPass& l : layers) {
    if (!l.paths) continue;
    dc.overridePenWidth = l.width;
    // With a centre line to follow, the markers wait for that second pass; showing them here would
    // draw them twice.
    dc.showStartPoints = dc.showVertices = markers && !centreLine;
    display::DrawCamKey(*l.paths, dc, toolpath.id);
  }
  // Thin paths are done here; the white line would hide a pen under 3 pixels wide.
  if (!centreLine) return;
  dc.overrideColour = static_cast<int64_t>(kTpWhite);
  dc.overridePenWidth = 0;
  dc.showStartPoints = dc.showVertices = markers;
  for (const TpPass& l : layers)
    if (l.paths) display::DrawCamKey(*l.paths, dc, toolpath.id);
}

namespace {

// Every live item of the toolpath with its 1-based place.
struct TpItem {
  CQvxCurve* entity;
  int number;
};
// The number is the place in the toolpath's own list, counted before dead items are dropped: of
// three items with the second erased, the others keep 1 and 3.
std::vector<TpItem> TpItems(const CToolpath& t, const CQvxCurves& collection) {
  std::vector<TpItem> items;
  items.reserve(t.entityIds.size());
  for (size_t i = 0; i < t.entityIds.size(); ++i)
    if (CQvxCurve* e = collection.FindById(t.entityIds[i]); TpIsLive(e)) items.push_back({e, static_cast<int>(i) + 1});
  return items;
}

ToolpathMarks::Rapids TpRapidPen(bool selected) {
  const CadCamSettings& s = TheCadCamSettings();
  return {selected ? s.camRapidMovesSelColour : s.camRapidMovesColour, s.camDottedRapidMoves != 0, {}};
}

// The rapids of the prepared pass, all of them or those of one item.
void TpRecordRapids(const ToolpathShapes& shapes, const CToolpath& t, display::CDrawingContext& dc, bool selected,
                    bool preDrill, int32_t itemId, ToolpathMarks& marks) {
  const ToolpathRapids* prepared = shapes.Find(t.id);
  if (!prepared) return;
  const int pass = preDrill ? 0 : 1;
  const std::vector<CPoint2D>* ends = &prepared->ends[pass];
  // A negative id asks for all rapids of the pass; otherwise just those stored for that entity.
  if (itemId >= 0) {
    const auto found = prepared->itemEnds[pass].find(itemId);
    if (found == prepared->itemEnds[pass].end()) return;
    ends = &found->second;
  }
  if (ends->empty()) return;
  ToolpathMarks::Rapids rapids = TpRapidPen(selected);
  rapids.ends.reserve(ends->size());
  // Converted to pixels here, so scrolling or zooming yields different marks and the kept layer is
  // no longer taken as equal.
  for (const CPoint2D& p : *ends) rapids.ends.push_back(dc.ToDevice(p.x, p.y));
  marks.rapids.push_back(std::move(rapids));
}

void TpRecordLabel(const CQvxCurve& entity, display::CDrawingContext& dc, int number, ToolpathMarks& marks) {
  CPoint2D start;
  if (!entity.GetEndPoint(0, start)) return;
  const double scale = dc.drawingScale > 0 ? dc.drawingScale : 1.0;
  // On paper the step is a length turned into device units, and at least 1, so the font height of
  // twice the step does not become zero.
  const int step = dc.IsPrinting() ? std::max(1, dc.mapping->LengthToDeviceX(2.0 / scale / dc.unitFactor))
                                   : kTpLabelStepPixels;
  const display::DevicePoint at = dc.ToDevice(start.x, start.y);
  // Placed right of and above the entity's start: on screen a start at (100, 200) puts the text at
  // (106, 194).
  marks.labels.push_back({at.x + step, at.y - step, step,
                          platform::text::StrFormat(platform::LoadText(platform::text_id::kCamToolpathLabel).c_str(),
                                                    number, static_cast<long>(entity.GetId()))});
}

void TpDrawLabel(display::CDrawingContext& dc, const ToolpathMarks::Label& label) {
  display::Painter& painter = dc.GetPainter();
  const display::FontSpec font{"Arial", 2 * label.step, 900, false, false};
  painter.SetFont(font);
  painter.SetTextAlign(display::TextHAlign::Left, display::TextVAlign::Baseline, false);
  // On screen the label with its halo is drawn once and copied at each
  // paint after; on paper it is drawn as it is.
  if (const TpLabelPictureEntry* picture = dc.IsPrinting() ? nullptr : TpLabelPicture(painter, font, label.text)) {
    // In the picture the baseline lies the ascent plus the halo below the top. Taking both off
    // puts it back on label.y, the same place as the direct drawing below.
    painter.DrawBitmap(*picture->picture, label.x - kTpLabelHalo, label.y - picture->ascent - kTpLabelHalo,
                       kTpStampKey);
    return;
  }
  TpLabelText(painter, label.x, label.y, label.text);
}

// Draws in fixed order, as later marks cover earlier ones. The context's pen settings are
// overridden for this and put back on return.
void TpDrawMarks(display::CDrawingContext& dc, const ToolpathMarks& marks) {
  const TpSavedContext keep(dc);
  for (const ToolpathMarks::Rapids& r : marks.rapids) {
    dc.overridePenWidth = -1;
    dc.dottedMode = false;
    dc.SelectPen(r.dotted ? display::PenStyle::Dotted : display::PenStyle::Solid, 0, r.colour);
    dc.GetPainter().Segments(r.ends);
  }
  for (const ToolpathMarks::Plunges& p : marks.plunges) TpPlungeCircles(dc, p);
  for (const ToolpathMarks::Label& l : marks.labels) TpDrawLabel(dc, l);
}

// The marks drawn through the view's layer of that toolpath: laid over again
// while they stay the same, drawn into a new layer when they change, and
// drawn as they are where no layer can stand for them.
void TpDrawMarksThroughLayer(display::CDrawingContext& dc, ToolpathMarks&& marks, ToolpathMarkLayers* layers,
                             int index) {
  // Nothing to draw leaves the kept entry alone, so its layer can serve again if the same marks
  // come back.
  if (marks.Empty()) return;
  display::Painter& painter = dc.GetPainter();
  if (layers && index >= 0 && !dc.IsPrinting()) {
    ToolpathMarkLayers::Kept& kept = layers->At(index);
    // If the kept layer cannot be laid down, the code goes on and builds a new one from the same
    // marks.
    if (kept.layer && kept.marks == marks && painter.DrawMarkLayer(*kept.layer)) return;
    // A surface that takes no layer leaves the kept one to the view's next paint.
    if (std::unique_ptr<display::MarkLayer> layer = painter.CreateMarkLayer()) {
      // TpDrawMarks draws through the context, so its painter is exchanged for the layer's while
      // it runs. The pen cache is reset at both changes, because a pen remembered for one painter
      // is not selected in the other.
      dc.painter = &layer->GetPainter();
      dc.ResetPenCache();
      TpDrawMarks(dc, marks);
      dc.painter = &painter;
      dc.ResetPenCache();
      // The marks are moved away only after the new layer has been drawn; until then the direct
      // drawing at the end may still need them.
      if (layer->Finish() && painter.DrawMarkLayer(*layer)) {
        kept.marks = std::move(marks);
        kept.layer = std::move(layer);
        return;
      }
      // The attempt failed, so old layer and marks are dropped together and the marks are drawn
      // directly.
      kept.layer.reset();
      kept.marks = {};
    }
  }
  TpDrawMarks(dc, marks);
}

}  // namespace

// Draws one entity's plunges at once, without a layer. The width is the tool's in pixels, from
// which the circle's radius comes.
void DrawPlunges(const CToolpath& toolpath, const CQvxCurve& entity, display::CDrawingContext& dc, bool selected,
                 int width, bool preDrill) {
  if (!dc.painter || !dc.mapping || !TpIsLive(&entity)) return;
  std::vector<const CQvxCurve*> paths;
  TpCollectPlunges(toolpath, entity, preDrill, paths);
  ToolpathMarks marks;
  TpRecordPlunges(dc, paths, TpPlungeRadius(dc, width), selected, marks);
  TpDrawMarks(dc, marks);
}

void DrawLabel(const CQvxCurve& entity, display::CDrawingContext& dc, int number) {
  if (!dc.painter || !dc.mapping) return;
  ToolpathMarks marks;
  TpRecordLabel(entity, dc, number, marks);
  TpDrawMarks(dc, marks);
}

void DrawToolpath(const CToolpath& toolpath, CQvxCurves& collection, const ToolpathShapes& shapes,
                  display::CDrawingContext& dc, int index, ToolpathMarkLayers* layers) {
  if (!toolpath.enabled || !dc.painter || !dc.mapping) return;
  const CadCamSettings& s = TheCadCamSettings();
  // The first field is the index of the selected toolpath. The second and third name a toolpath
  // and one entity in it, and they count only when that toolpath is not itself selected.
  const bool selected = index == dc.camToolpathFields[0];
  const int32_t itemId = !selected && index == dc.camToolpathFields[1] ? dc.camToolpathFields[2] : -1;
  const bool mainPaths = dc.camDisplayFlags[0] != 0, preDrilling = dc.camDisplayFlags[1] != 0;
  const int wt = TpToolPixels(toolpath, collection, dc, false);
  const int wp = toolpath.preDrilling ? TpToolPixels(toolpath, collection, dc, true) : 0;
  const std::vector<TpItem> items = TpItems(toolpath, collection);
  // Points into the items vector, which therefore must not change below. It stays null when the
  // chosen entity is erased or not in this toolpath.
  const TpItem* item = nullptr;
  for (const TpItem& i : items)
    if (itemId >= 0 && i.entity->GetId() == itemId) item = &i;
  // Paths, then rapids and plunges, then the labels over everything.
  if (DisplayOptionApplies(s.camShowWorkingToolpath, selected)) {
    for (const TpItem& i : items) {
      // Compares addresses, which works because the loop variable refers to the vector's own
      // elements.
      const bool asSelected = selected || &i == item;
      if (preDrilling) DrawPaths(toolpath, *i.entity, dc, asSelected, wp, true);
      if (mainPaths) DrawPaths(toolpath, *i.entity, dc, asSelected, wt, false);
    }
  }
  ToolpathMarks marks;
  if (DisplayOptionApplies(s.camShowRapidMoves, selected)) {
    if (preDrilling) TpRecordRapids(shapes, toolpath, dc, selected, true, -1, marks);
    if (mainPaths) TpRecordRapids(shapes, toolpath, dc, selected, false, -1, marks);
  } else if (item && s.camShowRapidMoves > 0) {
    if (preDrilling) TpRecordRapids(shapes, toolpath, dc, true, true, item->entity->GetId(), marks);
    if (mainPaths) TpRecordRapids(shapes, toolpath, dc, true, false, item->entity->GetId(), marks);
  }
  const auto plunges = [&](const std::vector<TpItem>& of, bool asSelected) {
    std::vector<const CQvxCurve*> paths;
    for (const bool pre : {true, false}) {
      if (!(pre ? preDrilling : mainPaths)) continue;
      // Emptied between the passes, since each tool has its own width and so its own circle
      // radius.
      paths.clear();
      for (const TpItem& i : of) TpCollectPlunges(toolpath, *i.entity, pre, paths);
      if (!paths.empty()) TpRecordPlunges(dc, paths, TpPlungeRadius(dc, pre ? wp : wt), asSelected, marks);
    }
  };
  if (DisplayOptionApplies(s.camShowPlunge, selected))
    plunges(items, selected);
  else if (item && s.camShowPlunge > 0)
    plunges({*item}, true);
  // Labels appear for a selected toolpath or a chosen item; other toolpaths get none.
  if (s.camShowElementsNumber) {
    if (selected)
      for (const TpItem& i : items) TpRecordLabel(*i.entity, dc, i.number, marks);
    else if (item)
      TpRecordLabel(*item->entity, dc, item->number, marks);
  }
  TpDrawMarksThroughLayer(dc, std::move(marks), layers, index);
}

void DrawToolpathList(CQvxCurves& collection, const CToolpathList& list, const ToolpathShapes& shapes,
                      display::CDrawingContext& dc, ToolpathMarkLayers* layers) {
  const int current = dc.camToolpathFields[0];
  // The selected toolpath, or else the one with the chosen item, is drawn last so that others do
  // not cover it. With fields -1, 2 and 57, toolpath 2 is held back; with neither set, the value
  // is -1 and the loop skips none.
  const int last = current >= 0 ? current : dc.camToolpathFields[2] >= 0 ? dc.camToolpathFields[1] : -1;
  // Layers are kept by place in the list, not by toolpath id. Trimming drops those past the end,
  // and where toolpaths have moved up, the comparison of marks finds the difference.
  if (layers) layers->Trim(list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i)
    if (i != last) DrawToolpath(*list.GetAt(i), collection, shapes, dc, i, layers);
  if (const CToolpath* t = list.GetAt(last)) DrawToolpath(*t, collection, shapes, dc, last, layers);
}

}  // namespace cam_window
