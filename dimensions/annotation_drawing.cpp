/*
 * Draws four annotation kinds: an entry function fetches the payload, gets the parts, then draws
 * line work and arrowheads first and texts last. Angular and arc length dimensions share
 * DrawArcDimension, since both come down to one arc with the same set of parts. Line work is
 * collected in a display list and drawn once its pen is selected, inside a scope where a selected
 * entity turns dotted. Texts follow after that scope has closed, over an optional background
 * colour. The two arc kinds also leave the outline of their text box in the payload for later hit
 * tests.
 */
#include "dimensions/annotation_drawing.h"

#include "dimensions/angular_dimension.h"
#include "dimensions/arc_length_dimension.h"
#include "dimensions/arrowheads.h"
#include "dimensions/dimension_entity.h"
#include "dimensions/leader.h"
#include "dimensions/tolerance_frame.h"
#include "display/display_list.h"
#include "display/text_entity.h"

namespace dimensions {

using display::CDisplayList;
using display::CDrawingContext;
using drawing::CDimensionStyle;

namespace {

// Selected entities draw dotted; the mode the caller had comes back.
class DottedWhileSelected {
 public:
  // The old mode is saved before the body changes it. An entity that is not selected leaves the
  // mode alone, so a caller that already draws dotted keeps doing so.
  DottedWhileSelected(const CQvxCurve& entity, CDrawingContext& dc) : dc_(dc), kept_(dc.dottedMode) {
    if (entity.IsSelected()) dc.dottedMode = true;
  }
  ~DottedWhileSelected() { dc_.dottedMode = kept_; }
  DottedWhileSelected(const DottedWhileSelected&) = delete;
  DottedWhileSelected& operator=(const DottedWhileSelected&) = delete;

 private:
  CDrawingContext& dc_;
  bool kept_;
};

// The style's lineweight when the context has no override and it is set,
// else the entity's own pen.
void SelectLinePen(const CQvxCurve& entity, CDrawingContext& dc, int16_t lineweight, int colour) {
  // An override width in the context, or a negative lineweight in the style, sends the choice to
  // ResolvePenWidth.
  const int width = dc.overridePenWidth == -1 && lineweight >= 0 ? dc.LineWeightToPixels(lineweight)
                                                                 : dc.ResolvePenWidth(entity);
  dc.SelectPen(display::PenStyle::Solid, width, dc.PaletteColor(colour));
}

// The two scales multiply: a context scale of 2 and an entity scale of 0.5 give dashes at their
// plain size.
double DashScale(const CQvxCurve& entity, const CDrawingContext& dc) {
  return dc.linetypeScale * static_cast<double>(entity.GetLinetypeScale());
}

void AddSegments(CDisplayList& list, const std::vector<Segment2D>& lines, const drawing::Linetype* linetype,
                 double scale, int colour) {
  for (const Segment2D& s : lines)
    list.AddLineDashed(s.start.x, s.start.y, s.end.x, s.end.y, linetype, scale, static_cast<int16_t>(colour));
}

// Starts at the second point, so an empty or one-point list adds nothing. The path is not closed
// here; a caller that wants a closed outline repeats the first point.
void AddPolyline(CDisplayList& list, const std::vector<CPoint2D>& points, const drawing::Linetype* linetype,
                 double scale, int colour) {
  for (size_t i = 1; i < points.size(); ++i)
    list.AddLineDashed(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, linetype, scale,
                       static_cast<int16_t>(colour));
}

// The text colour of the parts: by block follows the dimension's colour.
int16_t TextColour(const CQvxCurve& entity, const CDimensionStyle& style) {
  return style.textColor == drawing::kDimByBlock ? entity.GetColor() : style.textColor;
}

// Builds a throwaway text entity that borrows the dimension's layer and text colour, so the normal
// text drawing does the work. An empty text, or one MakeText rejects, is skipped without stopping
// the other parts. The entity must have a dimension style, because the colour is read from it.
void DrawTextPart(const CQvxCurve& entity, CDrawingContext& dc, std::string_view text, const CPoint2D& at,
                  double angle, double height, display::TextAlignment alignment, const TextStyle& style) {
  if (text.empty()) return;
  auto part = CQvxCurve::ConstructTemp();
  if (!display::MakeText(*part, text, at, angle, 0.0, height, static_cast<int>(alignment), style)) return;
  part->SetLayer(entity.GetLayer());
  part->SetColor(TextColour(entity, *GetDimensionStyle(entity)));
  display::DrawText(*part, dc);
}

// The text background of the style, set for the parts and put back after.
class TextBackground {
 public:
  TextBackground(const CQvxCurve& entity, CDrawingContext& dc) : dc_(dc) {
    if (const std::optional<ColorRef> colour = TextBackgroundColour(entity, dc)) {
      dc.GetPainter().Save();
      dc.GetPainter().SetBackground(*colour);
      // Remembers that Save was called, so that the destructor calls Restore exactly when there is
      // something to restore.
      saved_ = true;
    }
  }
  ~TextBackground() {
    if (saved_) dc_.GetPainter().Restore();
  }
  // A copy would run Restore a second time for a single Save.
  TextBackground(const TextBackground&) = delete;
  TextBackground& operator=(const TextBackground&) = delete;

 private:
  CDrawingContext& dc_;
  bool saved_ = false;
};

void DrawArcDimension(const CQvxCurve& entity, CDrawingContext& dc, const CDimensionStyle& style,
                      const ArcDimensionParts& parts, const DimensionArc& arc, double textAngle,
                      std::initializer_list<CPoint2D> definitionPoints) {
  const std::optional<LineAttributes> dim = GetDimLineAttributes(entity, dc);
  const std::optional<ExtensionLineAttributes> ext = GetExtLineAttributes(entity, dc);
  // Both sets of attributes are needed before the first line is drawn, so a missing one leaves no
  // half-drawn dimension.
  if (!dim || !ext) return;
  const double scale = DashScale(entity, dc);
  {
    // Lives until the end of this block, so extension lines, dimension line and arrowheads turn
    // dotted but the texts below do not.
    DottedWhileSelected dotted(entity, dc);
    CDisplayList extension;
    for (size_t i = 0; i < parts.extensionLines.size(); ++i)
      if (parts.extensionLines[i])
        AddSegments(extension, {*parts.extensionLines[i]}, i == 0 ? ext->linetype1 : ext->linetype2, scale,
                    ext->colour);
    // The list is drawn with the pen selected at that moment, so the extension lines are finished
    // before the dimension line selects its own pen further down.
    SelectLinePen(entity, dc, style.extLineLineweight, ext->colour);
    extension.Draw(dc, &entity);
    for (const CPoint2D& p : definitionPoints) DrawDefinitionPoint(dc, p);

    CDisplayList line;
    for (const ArcPiece& piece : parts.dimensionLine)
      line.AddArcDashed(arc.centre.x, arc.centre.y, arc.radius, piece.start, piece.sweep, dim->linetype, scale,
                        static_cast<int16_t>(dim->colour));
    if (parts.leader.present) {
      // A text sitting on the dimension circle gets a leader that follows the circle; elsewhere
      // the leader is a straight segment.
      if (parts.leader.onCircle) {
        line.AddArcDashed(arc.centre.x, arc.centre.y, arc.radius, parts.leader.arc.start, parts.leader.arc.sweep,
                          dim->linetype, scale, static_cast<int16_t>(dim->colour));
      } else {
        AddSegments(line, {{parts.leader.start, parts.leader.end}}, dim->linetype, scale, dim->colour);
      }
    }
    if (style.frameText == 1) {
      const auto& b = parts.textBox;
      // The first corner is repeated to close the frame, which is drawn without a linetype even
      // when the dimension line has one.
      AddPolyline(line, {b[0], b[1], b[2], b[3], b[0]}, nullptr, scale, dim->colour);
    }
    SelectLinePen(entity, dc, style.dimLineLineweight, dim->colour);
    line.Draw(dc, &entity);
    for (const ArrowheadPlacement& a : parts.arrowheads)
      if (a.kind >= 0)
        DrawArrowhead(dc, static_cast<drawing::ArrowheadKind>(a.kind), a.size, a.tip, a.angle,
                      dc.PaletteColor(dim->colour));
  }
  // Created after the line work and kept to the end of the function, so the background applies to
  // the texts alone.
  TextBackground background(entity, dc);
  // Each placement refers to its string by index into the pieces, so both must come from the same
  // build.
  for (const TextPartPlacement& t : parts.texts)
    DrawTextPart(entity, dc, parts.pieces[static_cast<size_t>(t.piece)], t.position, textAngle, t.height,
                 t.alignment, style.textStyle);
}

}  // namespace

namespace {
// The closed outline of the built text box, for the hit test.
GeoCurvePtr BoxCurve(const std::array<CPoint2D, 4>& corners) {
  GeoCurvePtr curve = drawing::NewPolylineFromXY(corners[0].x, corners[0].y);
  // The index wraps at 4, so the last point added is corner 0 again and the outline closes.
  for (int i = 1; i <= 4; ++i) drawing::PolylineAddXY(curve.get(), corners[i % 4].x, corners[i % 4].y);
  return curve;
}
}  // namespace

bool DrawAngularDimension(const CQvxCurve& entity, CDrawingContext& dc) {
  const CAngularDimData* d = GetAngularDimension(entity);
  ArcDimensionParts parts;
  if (!d || !dc.painter || !dc.mapping || !BuildAngularDimension(entity, parts)) return false;
  // The payload is const here, but the box is a mutable cache that TextBox() hands out. It is
  // replaced only after a successful build; a failed one returns earlier and leaves the previous
  // box.
  d->builtTextBox.curve = BoxCurve(parts.textBox);
  const DimensionArc arc{d->vertex, d->arcRadius, d->firstAngle, d->secondAngle};
  DrawArcDimension(entity, dc, d->style, parts, arc, d->placement.textAngle,
                   {d->vertex, AngularDimDefPoint1(entity), AngularDimDefPoint2(entity)});
  return true;
}

bool DrawArcLengthDimension(const CQvxCurve& entity, CDrawingContext& dc) {
  const CArcLengthDimData* d = GetArcLengthDimension(entity);
  ArcDimensionParts parts;
  if (!d || !dc.painter || !dc.mapping || !BuildArcLengthDimension(entity, parts)) return false;
  d->builtTextBox.curve = BoxCurve(parts.textBox);
  // Same path as the angular kind, with the centre in place of the vertex and the start and end
  // angles as the arc's limits.
  const DimensionArc arc{d->centre, d->arcRadius, d->startAngle, d->endAngle};
  DrawArcDimension(entity, dc, d->style, parts, arc, d->placement.textAngle,
                   {d->centre, ArcDimDefPoint1(entity), ArcDimDefPoint2(entity)});
  return true;
}

namespace {

void DrawFrameParts(const CQvxCurve& entity, CDrawingContext& dc, const CDimensionStyle& style,
                    const std::vector<ToleranceFramePart>& parts, double angle) {
  // A copy of the text style in which only the font differs, so symbols keep the other settings of
  // the surrounding text.
  TextStyle symbolStyle = style.textStyle;
  symbolStyle.font = std::string(kToleranceSymbolFont);
  for (const ToleranceFramePart& p : parts)
    DrawTextPart(entity, dc, p.text, p.position, angle, style.Scaled(style.textHeight),
                 display::TextAlignment::MiddleLeft, p.symbol ? symbolStyle : style.textStyle);
}

}  // namespace

bool DrawToleranceFrame(const CQvxCurve& entity, CDrawingContext& dc) {
  const CToleranceData* d = GetToleranceFrame(entity);
  if (!d || !dc.painter || !dc.mapping) return false;
  const std::optional<LineAttributes> dim = GetDimLineAttributes(entity, dc);
  if (!dim) return false;
  // The lines come from a layout computed here, the texts from the parts held in the payload. They
  // line up only while those parts were made from the same frame, style, insertion and rotation.
  const ToleranceFrameLayout layout = LayoutToleranceFrame(d->frame, d->style, d->insertion, FontEngineTextExtent);
  {
    DottedWhileSelected dotted(entity, dc);
    CDisplayList list;
    AddSegments(list, ToleranceFrameLines(layout, d->insertion, d->rotation), dim->linetype, DashScale(entity, dc),
                dim->colour);
    SelectLinePen(entity, dc, d->style.dimLineLineweight, dim->colour);
    list.Draw(dc, &entity);
  }
  TextBackground background(entity, dc);
  DrawFrameParts(entity, dc, d->style, d->parts, d->rotation);
  return true;
}

bool DrawLeader(const CQvxCurve& entity, CDrawingContext& dc) {
  const CLeaderData* d = GetLeader(entity);
  if (!d || !dc.painter || !dc.mapping) return false;
  const std::optional<LineAttributes> dim = GetDimLineAttributes(entity, dc);
  LeaderParts parts;
  // Attributes and parts are both checked before the context is touched, so a false return has
  // drawn nothing.
  if (!dim || !BuildLeader(entity, parts)) return false;
  const double scale = DashScale(entity, dc);
  {
    DottedWhileSelected dotted(entity, dc);
    CDisplayList path;
    AddPolyline(path, parts.path, dim->linetype, scale, dim->colour);
    // AddPolyline does not close the path, so the text frame looks closed only if its last point
    // repeats its first.
    if (d->settings.frameText == 1) AddPolyline(path, d->textFrame, nullptr, scale, dim->colour);
    AddSegments(path, parts.frameLines, dim->linetype, scale, dim->colour);
    SelectLinePen(entity, dc, d->style.dimLineLineweight, dim->colour);
    path.Draw(dc, &entity);
    if (parts.arrowhead.kind >= 0)
      DrawArrowhead(dc, static_cast<drawing::ArrowheadKind>(parts.arrowhead.kind), parts.arrowhead.size,
                    parts.arrowhead.tip, parts.arrowhead.angle, dc.PaletteColor(dim->colour));
  }
  TextBackground background(entity, dc);
  for (const LeaderTextLine& line : parts.lines)
    DrawTextPart(entity, dc, line.text, line.position, parts.textAngle, line.height, line.alignment,
                 d->style.textStyle);
  // Text lines and tolerance frame parts share one text angle, and an empty list of either draws
  // nothing.
  DrawFrameParts(entity, dc, d->style, parts.frameParts, parts.textAngle);
  return true;
}

}  // namespace dimensions
