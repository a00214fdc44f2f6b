/*
 * Turns a geometric tolerance frame into drawable geometry and into a binary record. CellsOf
 * spreads the frame's fields over four rows, LayoutToleranceFrame measures them into unrotated
 * positions, and the outline and line builders derive corners and segments from that layout before
 * turning them about the insertion point. RegenAnnotation runs this path on an entity's payload,
 * and MakeToleranceFrame fills the payload before calling it. The record readers work on a local
 * object first, so a refused record leaves the caller's object as it was.
 */
#include "dimensions/tolerance_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dimensions/dimension_record.h"

namespace dimensions {

using drawing::CDimensionStyle;

namespace {

// Rows and cells narrower than this are absent.
constexpr double kTiny = 1e-7;

// A positive angle turns from the x axis towards the y axis, in radians.
CPoint2D Turned(const CPoint2D& p, const CPoint2D& about, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - about.x, dy = p.y - about.y;
  return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

std::string SymbolText(uint8_t code) { return code ? std::string(1, static_cast<char>(code)) : std::string(); }

struct CellPart {
  std::string text;
  bool symbol = false;
};
using Cell = std::vector<CellPart>;

// Dropping empty texts keeps an unused cell free of parts, and LayoutToleranceFrame gives such a
// cell no width, not even margins.
void AddPart(Cell& cell, std::string text, bool symbol) {
  if (!text.empty()) cell.push_back({std::move(text), symbol});
}

// The first two rows hold six cells each: characteristic, two tolerances, three datums. The order
// of the AddPart calls is the left-to-right order inside a cell.
std::array<std::vector<Cell>, 4> CellsOf(const CToleranceFrame& f) {
  std::array<std::vector<Cell>, 4> rows;
  for (size_t r = 0; r < 2; ++r) {
    std::vector<Cell>& cells = rows[r];
    cells.resize(6);
    AddPart(cells[0], SymbolText(f.characteristic[r]), true);
    for (size_t t = 0; t < 2; ++t) {
      AddPart(cells[1 + t], SymbolText(f.diameter[r][t]), true);
      AddPart(cells[1 + t], f.tolerance[r][t], false);
      AddPart(cells[1 + t], SymbolText(f.toleranceCondition[r][t]), true);
    }
    for (size_t k = 0; k < 3; ++k) {
      AddPart(cells[3 + k], f.datum[r][k], false);
      AddPart(cells[3 + k], SymbolText(f.datumCondition[r][k]), true);
    }
  }
  rows[2].resize(1);
  AddPart(rows[2][0], f.projectedZoneHeight, false);
  AddPart(rows[2][0], SymbolText(f.projectedZoneSymbol), true);
  rows[3].resize(1);
  AddPart(rows[3][0], f.datumIdentifier, false);
  return rows;
}

}  // namespace

// The order of the writes is the record format and must match ReadToleranceFrameRecord step for
// step. Byte arrays go row by row, but the texts go column by column: tolerance[0][0], [1][0],
// [0][1], [1][1].
void WriteToleranceFrameRecord(const CToleranceFrame& f, platform::ByteWriter& out) {
  out.WriteU8(f.characteristic[0]);
  out.WriteU8(f.characteristic[1]);
  for (const auto& row : f.diameter)
    for (uint8_t v : row) out.WriteU8(v);
  for (const auto& row : f.toleranceCondition)
    for (uint8_t v : row) out.WriteU8(v);
  for (size_t t = 0; t < 2; ++t)
    for (size_t r = 0; r < 2; ++r) out.WriteString(f.tolerance[r][t]);
  for (const auto& row : f.datumCondition)
    for (uint8_t v : row) out.WriteU8(v);
  for (size_t k = 0; k < 3; ++k)
    for (size_t r = 0; r < 2; ++r) out.WriteString(f.datum[r][k]);
  out.WriteString(f.projectedZoneHeight);
  out.WriteString(f.datumIdentifier);
  out.WriteU8(f.projectedZoneSymbol);
}

bool ReadToleranceFrameRecord(platform::ByteReader& in, CToleranceFrame& frame, std::string* error) {
  CToleranceFrame f;
  // Once ok is false the short-circuit skips the remaining reads, though the loops still run to
  // their end.
  bool ok = in.ReadU8(f.characteristic[0]) && in.ReadU8(f.characteristic[1]);
  for (auto& row : f.diameter)
    for (uint8_t& v : row) ok = ok && in.ReadU8(v);
  for (auto& row : f.toleranceCondition)
    for (uint8_t& v : row) ok = ok && in.ReadU8(v);
  for (size_t t = 0; t < 2; ++t)
    for (size_t r = 0; r < 2; ++r) ok = ok && in.ReadString(f.tolerance[r][t]);
  for (auto& row : f.datumCondition)
    for (uint8_t& v : row) ok = ok && in.ReadU8(v);
  for (size_t k = 0; k < 3; ++k)
    for (size_t r = 0; r < 2; ++r) ok = ok && in.ReadString(f.datum[r][k]);
  ok = ok && in.ReadString(f.projectedZoneHeight) && in.ReadString(f.datumIdentifier) &&
       in.ReadU8(f.projectedZoneSymbol);
  if (!record::Check(in, ok, error)) return false;
  frame = std::move(f);
  return true;
}

double ToleranceFrameLayout::Width() const {
  double w = 0.0;
  for (const ToleranceFrameRow& row : rows)
    if (row.present) w = std::max(w, row.width);
  return w;
}

// Example: a text height of 2 gives margins of 1 and a row height of 3.4. A cell with parts 3 and
// 1 wide becomes 1 + 3 + 1 + 1 = 6 wide, and a second present row is centred 3.4 below the
// insertion point.
ToleranceFrameLayout LayoutToleranceFrame(const CToleranceFrame& frame, const CDimensionStyle& style,
                                          const CPoint2D& insertion, const TextExtentFunction& extent) {
  ToleranceFrameLayout layout;
  const double h = style.Scaled(style.textHeight);
  layout.textHeight = h;
  layout.rowHeight = kToleranceRowHeightFactor * h;
  const double margin = h / 2.0;
  TextStyle symbolStyle = style.textStyle;
  symbolStyle.font = std::string(kToleranceSymbolFont);
  auto width = [&](const CellPart& part) {
    // Without a measuring function the parts count as zero wide, so a filled cell shrinks to its
    // two margins.
    if (!extent) return 0.0;
    const TextStyle& ts = part.symbol ? symbolStyle : style.textStyle;
    // The extent is scaled from kMeasureFontHeight to the frame's text height h.
    return ts.widthFactor * extent(ts, part.text).cx * h / kMeasureFontHeight;
  };

  const std::array<std::vector<Cell>, 4> rows = CellsOf(frame);
  bool first = true;
  double y = insertion.y;
  for (size_t r = 0; r < rows.size(); ++r) {
    ToleranceFrameRow& row = layout.rows[r];
    std::vector<ToleranceFramePart> parts;
    double x = insertion.x;
    for (const Cell& cell : rows[r]) {
      double w = 0.0;
      if (!cell.empty()) {
        double at = x + margin;
        for (const CellPart& part : cell) {
          // The y stays 0 until the row is known to be present and its centre line is fixed.
          parts.push_back({part.text, part.symbol, CPoint2D(at, 0.0)});
          at += width(part);
        }
        w = at + margin - x;
      }
      // Empty cells are recorded as 0 too, so cellWidths keeps one entry per cell.
      row.cellWidths.push_back(w);
      x += w;
    }
    row.width = x - insertion.x;
    row.present = row.width > kTiny;
    // An absent row takes no height: with only the first and last rows filled, the last sits
    // directly under the first.
    if (!row.present) continue;
    if (!first) y -= layout.rowHeight;
    first = false;
    row.centreY = y;
    for (ToleranceFramePart& p : parts) {
      p.position.y = y;
      layout.parts.push_back(std::move(p));
    }
  }
  return layout;
}

// Walks from the insertion point, the middle of the first row's left side, up and then down the
// stepped right side. With row height 3.4, widths 10 and 6 and insertion (0, 0), the unturned
// points are (0, 0), (0, 1.7), (10, 1.7), (10, -1.7), (6, -1.7), (6, -5.1), (0, -5.1), (0, 0).
std::vector<CPoint2D> ToleranceFrameOutline(const ToleranceFrameLayout& layout, const CPoint2D& insertion,
                                            double rotation) {
  std::vector<CPoint2D> points{insertion};
  double bottom = insertion.y;
  bool first = true;
  for (const ToleranceFrameRow& row : layout.rows) {
    if (!row.present) continue;
    const double top = row.centreY + layout.rowHeight / 2.0;
    if (first) points.emplace_back(insertion.x, top);
    first = false;
    bottom = top - layout.rowHeight;
    points.emplace_back(insertion.x + row.width, top);
    points.emplace_back(insertion.x + row.width, bottom);
  }
  // With no present row the result is the insertion point alone. It is never empty, which
  // RegenAnnotation relies on when it takes front().
  if (first) return points;
  points.emplace_back(insertion.x, bottom);
  points.push_back(insertion);
  for (CPoint2D& p : points) p = Turned(p, insertion, rotation);
  return points;
}

std::vector<Segment2D> ToleranceFrameLines(const ToleranceFrameLayout& layout, const CPoint2D& insertion,
                                           double rotation) {
  std::vector<Segment2D> lines;
  const std::vector<CPoint2D> outline = ToleranceFrameOutline(layout, insertion, rotation);
  for (size_t i = 1; i < outline.size(); ++i) lines.push_back({outline[i - 1], outline[i]});
  const double h = layout.rowHeight;
  for (const ToleranceFrameRow& row : layout.rows) {
    if (!row.present) continue;
    const double right = insertion.x + row.width;
    const double y = row.centreY;
    double x = insertion.x;
    for (double w : row.cellWidths) {
      // Skipping empty cells avoids a second divider at the same x.
      if (w <= kTiny) continue;
      x += w;
      // A boundary short of the right side is a divider; the last filled cell draws the row's
      // bottom edge instead. Widths 4, 0, 6 give a divider at 4 and an edge from 10 back to 0. The
      // tolerance absorbs rounding in the summed widths.
      if (x < right - kTiny) {
        lines.push_back({CPoint2D(x, y - h / 2.0), CPoint2D(x, y + h / 2.0)});
      } else {
        lines.push_back({CPoint2D(x, y - h / 2.0), CPoint2D(insertion.x, y - h / 2.0)});
      }
    }
  }
  // The outline's segments come first in the list and are already turned, so turning starts behind
  // them: n outline points made n - 1 segments.
  for (size_t i = outline.size() > 1 ? outline.size() - 1 : 0; i < lines.size(); ++i) {
    lines[i].start = Turned(lines[i].start, insertion, rotation);
    lines[i].end = Turned(lines[i].end, insertion, rotation);
  }
  return lines;
}

// Null unless both the kind and the payload type match. The payload can be changed through the
// pointer even though the entity is const.
CToleranceData* GetToleranceFrame(const CQvxCurve& entity) {
  if (entity.GetKind() != kKindToleranceFrame) return nullptr;
  return dynamic_cast<CToleranceData*>(entity.GetPayload());
}

bool MakeToleranceFrame(CQvxCurve& entity, const CPoint2D& insertion, double rotation, const CToleranceFrame& frame,
                        const CDimensionStyle& style, const TextExtentFunction& extent) {
  entity.Reset(false, false);
  auto d = std::make_unique<CToleranceData>();
  d->insertion = insertion;
  d->rotation = rotation;
  d->frame = frame;
  d->style.CopyFrom(style);
  // The entity owns the payload from here on and d is null. Payload and kind must both be set
  // before RegenAnnotation, which finds the frame through them.
  entity.SetPayload(std::move(d));
  entity.SetKind(kKindToleranceFrame);
  const bool ok = RegenAnnotation(entity, extent);
  entity.SetChanged(true);
  entity.InvalidateCaches();
  return ok;
}

bool RegenAnnotation(CQvxCurve& entity, const TextExtentFunction& extent) {
  CToleranceData* d = GetToleranceFrame(entity);
  if (!d) return false;
  const ToleranceFrameLayout layout = LayoutToleranceFrame(d->frame, d->style, d->insertion, extent);
  d->parts = layout.parts;
  // The layout is unrotated, so the parts are turned here, while ToleranceFrameOutline turns its
  // own points.
  for (ToleranceFramePart& p : d->parts) p.position = Turned(p.position, d->insertion, d->rotation);
  const std::vector<CPoint2D> outline = ToleranceFrameOutline(layout, d->insertion, d->rotation);
  auto path = CQvxCurve::ConstructTemp();
  path->StartPolyline(outline.front());
  for (size_t i = 1; i < outline.size(); ++i) path->AddVertex(outline[i]);
  entity.SetCurve(path->DetachCurve());
  return true;
}

// An entity that is not a tolerance frame yields a default point; use GetToleranceFrame to tell
// the cases apart.
CPoint2D GetToleranceInsertionPoint(const CQvxCurve& entity) {
  const CToleranceData* d = GetToleranceFrame(entity);
  return d ? d->insertion : CPoint2D();
}

double GetToleranceRotation(const CQvxCurve& entity) {
  const CToleranceData* d = GetToleranceFrame(entity);
  return d ? d->rotation : 0.0;
}

// The result is that of the style's write alone, and the style comes last in the record.
bool WriteToleranceDataRecord(const CToleranceData& d, platform::ByteWriter& out) {
  record::WritePoint(out, d.insertion);
  out.WriteF64(d.rotation);
  WriteToleranceFrameRecord(d.frame, out);
  return d.style.Write(out, true);
}

// The record carries no parts, so d.parts is empty after a successful read until RegenAnnotation
// rebuilds it.
bool ReadToleranceDataRecord(platform::ByteReader& in, CToleranceData& d, std::string* error,
                             std::string_view sourcePath) {
  CToleranceData r;
  if (!record::ReadPoint(in, r.insertion, error) || !record::ReadFinite(in, r.rotation, error) ||
      !ReadToleranceFrameRecord(in, r.frame, error))
    return false;
  // The style reader takes no error string, so its failure is reported here, unlike the readers
  // above.
  if (!r.style.Read(in, true, sourcePath)) return record::Refuse(in, error, platform::LoadText(platform::text_id::kDimStyleRecordDamaged));
  d = std::move(r);
  return true;
}

}  // namespace dimensions
