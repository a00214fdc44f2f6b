#include "cam/nesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <utility>

#include "display/text_entity.h"
#include "drawing/drawing_list.h"
#include "drawing/entity_transforms.h"
#include "drawing/geos_operations.h"
#include "geometry/path_segment.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"
#include "styles/text_style.h"

namespace {

namespace tid = platform::text_id;
using cam::NestingRaster;

// Grid steps of the precisions, in millimetres.
constexpr double kPrecisionStep[] = {4.0, 3.0, 2.0, 1.0};
// Larger rasters are taken as not creatable: the step grows instead.
constexpr int64_t kMostCells = int64_t{1} << 26;
// Round joins of the grown outlines.
constexpr int kQuarterSegments = 8;
// The label's inset from the corner of its box.
constexpr double kLabelInset = 3.0;
// Positions on a grid line within this share of a step lie on it.
constexpr double kOnLine = 1e-9;


void InvalidateAll(CQvxCurves& c) {
  for (int i = 0; i < c.GetCount(); ++i) c.GetAt(i)->InvalidateCaches();
}

// The closed loops of a region (outline and holes) as polygons; arcs in
// chords that stay within a tenth of the step.
using Polygon = std::vector<CPoint2D>;
void AddLoop(const CQvxCurve& loop, double step, std::vector<Polygon>& out) {
  std::vector<CPathSegment> segs;
  loop.GetSegments(segs, true);
  if (segs.empty()) return;
  Polygon p{CPoint2D(segs[0].sx, segs[0].sy)};
  for (const CPathSegment& s : segs) {
    if (s.arc && s.radius > 0) {
      const double tolerance = std::min(step / 10, s.radius);
      const double most = 2 * std::acos(1 - tolerance / s.radius);
      const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(s.sweep) / std::max(most, 1e-3))));
      for (int k = 1; k < n; ++k) {
        const double a = s.startAngle + s.sweep * k / n;
        p.emplace_back(s.cx + s.radius * std::cos(a), s.cy + s.radius * std::sin(a));
      }
    }
    p.emplace_back(s.ex, s.ey);
  }
  out.push_back(std::move(p));
}

std::vector<Polygon> RegionLoops(const CQvxCurve& region, double step) {
  std::vector<Polygon> loops;
  CQvxCurve outline(-1);
  outline.SetPolylineCurve(region.GetCurve());
  AddLoop(outline, step, loops);
  for (int i = 0; i < region.GetRegionLoopCount(); ++i) AddLoop(*region.GetRegionLoop(i), step, loops);
  return loops;
}

// Dense cells of one raster while it is painted.
struct Cells {
  int columns = 0, rows = 0;
  std::vector<uint8_t> used;
  void Mark(int c, int r) {
    if (c >= 0 && r >= 0 && c < columns && r < rows) used[static_cast<size_t>(r) * columns + c] = 1;
  }
};

// The cell a coordinate on the way along d lies in: a point on a grid line
// belongs to the cell the segment goes into (start) or comes from (end).
int CellOf(double v, double step, double d, bool start) {
  const double k = v / step, nearest = std::round(k);
  if (std::fabs(k - nearest) > kOnLine) return static_cast<int>(std::floor(k));
  const int line = static_cast<int>(nearest);
  if (d > 0) return start ? line : line - 1;
  if (d < 0) return start ? line - 1 : line;
  return line - 1;  // along the line: the fill covers the side inside
}

// Every cell whose inside the segment crosses.
void MarkSegment(Cells& cells, const CPoint2D& a, const CPoint2D& b, double step) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  int cx = CellOf(a.x, step, dx, true), cy = CellOf(a.y, step, dy, true);
  const int ex = CellOf(b.x, step, dx, false), ey = CellOf(b.y, step, dy, false);
  const double inf = std::numeric_limits<double>::infinity();
  double tMaxX = dx != 0 ? ((cx + (dx > 0 ? 1 : 0)) * step - a.x) / dx : inf;
  double tMaxY = dy != 0 ? ((cy + (dy > 0 ? 1 : 0)) * step - a.y) / dy : inf;
  const double tDeltaX = dx != 0 ? step / std::fabs(dx) : inf, tDeltaY = dy != 0 ? step / std::fabs(dy) : inf;
  for (int left = std::abs(ex - cx) + std::abs(ey - cy);; --left) {
    cells.Mark(cx, cy);
    if (left <= 0 || (cx == ex && cy == ey)) break;
    if (tMaxX < tMaxY) {
      tMaxX += tDeltaX;
      cx += dx > 0 ? 1 : -1;
    } else {
      tMaxY += tDeltaY;
      cy += dy > 0 ? 1 : -1;
    }
  }
}

// Cells whose centre lies inside the loops (even-odd), row by row.
void FillLoops(Cells& cells, const std::vector<Polygon>& loops, double step) {
  std::vector<double> xs;
  for (int r = 0; r < cells.rows; ++r) {
    const double y = (r + 0.5) * step;
    xs.clear();
    for (const Polygon& p : loops)
      for (size_t i = 1; i < p.size(); ++i) {
        const CPoint2D &a = p[i - 1], &b = p[i];
        if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      const int from = static_cast<int>(std::ceil(xs[i] / step - 0.5));
      const int to = static_cast<int>(std::floor(xs[i + 1] / step - 0.5));
      for (int c = std::max(from, 0); c <= std::min(to, cells.columns - 1); ++c) cells.Mark(c, r);
    }
  }
}

// The piece's entities as the turn and the holes flag want them, grown by
// the half space; regions only.
bool GrownRegions(const CNestingPiece& piece, bool turned, bool keepHoles, CQvxCurves& grown) {
  CQvxCurves work;
  for (int i = 0; i < piece.entities.GetCount(); ++i) work.AddCopy(*piece.entities.GetAt(i), nullptr, -999);
  if (turned) {
    const CPoint2D centre = cam::LiveEntitiesBox(work).Center();
    for (int i = 0; i < work.GetCount(); ++i) drawing::RotateEntity(*work.GetAt(i), centre, std::numbers::pi);
  }
  if (!keepHoles)
    for (int i = 0; i < work.GetCount(); ++i) {
      CQvxCurve& e = *work.GetAt(i);
      if (e.GetKind() == drawing::kKindRegion)
        while (e.GetRegionLoopCount() > 0 && e.RemoveRegionLoop(0)) {
        }
    }
  if (!drawing::BufferEntities(grown, work, piece.halfSpace, kQuarterSegments, false)) return false;
  for (int i = grown.GetCount() - 1; i >= 0; --i)
    if (grown.GetAt(i)->GetKind() != drawing::kKindRegion) grown.RemoveAt(i);
  return grown.GetCount() > 0;
}

// "Applying nesting phase %i......" of the phase.
std::string PhaseText(int phase) {
  std::string text = platform::LoadText(tid::kCamNestingPhase);
  if (const size_t at = text.find("%i"); at != std::string::npos) text.replace(at, 2, std::to_string(phase));
  return text;
}

}  // namespace

namespace cam {

CRectD LiveEntitiesBox(const CQvxCurves& c) {
  CRectD box;
  bool first = true;
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve& e = *c.GetAt(i);
    if (e.IsErased()) continue;
    const CRectD r = e.GetExtents();
    if (first)
      box = r, first = false;
    else
      box.SetUnion(box.left, box.top, box.right, box.bottom, r.left, r.top, r.right, r.bottom);
  }
  return box;
}

}  // namespace cam

CNestingJob::CNestingJob(double spaceMm, double widthMm, double heightMm)
    : space(spaceMm), width(widthMm), height(heightMm) {}

void CNestingJob::AddPiece(const CQvxCurve& entity, double angle, int copies, const std::string& label,
                           int labelMode) {
  CQvxCurves one;
  one.AddCopy(entity, nullptr, -999);
  AddCopies(one, angle, copies, label, labelMode);
}

void CNestingJob::AddPieceGroup(const CQvxCurves& collection, double angle, int copies, const std::string& label,
                                int labelMode) {
  AddCopies(collection, angle, copies, label, labelMode);
}

void CNestingJob::AddCopies(const CQvxCurves& source, double angle, int copies, const std::string& label,
                            int labelMode) {
  for (int copy = 0; copy < copies; ++copy) {
    auto piece = std::make_unique<CNestingPiece>();
    piece->halfSpace = space / 2;
    CQvxCurves& c = piece->entities;
    for (int i = 0; i < source.GetCount(); ++i)
      if (!source.GetAt(i)->IsErased()) c.AddCopy(*source.GetAt(i), nullptr, -999);
    InvalidateAll(c);
    CRectD box = cam::LiveEntitiesBox(c);
    if (std::fabs(angle) > 1e-7) {
      const CPoint2D centre = box.Center();
      for (int i = 0; i < c.GetCount(); ++i) drawing::RotateEntity(*c.GetAt(i), centre, angle);
      box = cam::LiveEntitiesBox(c);
    }
    piece->labelAngle = angle;
    piece->area = box.Width() * box.Height();
    if (!label.empty()) {
      piece->label = label;
      piece->labelMode = labelMode;
      for (int i = 0; i < c.GetCount(); ++i)
        c.GetAt(i)->Work().labelText = c.GetCount() == 1 ? label : label + static_cast<char>('a' + i % 26);
    }
    for (int i = 0; i < c.GetCount(); ++i)
      drawing::TranslateEntity(*c.GetAt(i), piece->halfSpace - box.left, piece->halfSpace - box.bottom);
    pieces.push_back(std::move(piece));
  }
}

double CNestingJob::GridStep(Precision p, double w, double h, int& cols, int& rowCount) {
  cols = rowCount = 0;
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return 0;
  double s = kPrecisionStep[std::clamp(static_cast<int>(p), 0, 3)];
  bool grown = false;
  for (int attempt = 0; attempt < 200; ++attempt) {
    const double c = std::floor(w / s) + 1, r = std::floor(h / s) + 1;
    if (c < kLeastCells || r < kLeastCells) {
      // Shrinking after growing would go back and forth for ever.
      if (grown) return 0;
      s *= 0.8;
      continue;
    }
    if (c * r > static_cast<double>(kMostCells)) {
      s *= 1.5;
      grown = true;
      continue;
    }
    cols = static_cast<int>(c), rowCount = static_cast<int>(r);
    return s;
  }
  return 0;
}

void CNestingJob::SortByArea() {
  const size_t n = pieces.size();
  size_t gap = n / 2;
  for (;;) {
    bool swapped = false;
    for (size_t i = 0; i + gap < n; ++i)
      if (pieces[i]->area < pieces[i + gap]->area) {
        std::swap(pieces[i], pieces[i + gap]);
        swapped = true;
      }
    if (swapped) continue;
    if (gap < 2) break;
    gap /= 2;
  }
}

bool CNestingJob::Rasterise(CNestingPiece& piece, bool turned) {
  piece.step = step;
  CQvxCurves grown;
  if (!GrownRegions(piece, turned, partsInsideHoles != 0, grown)) return false;
  const CRectD box = cam::LiveEntitiesBox(grown);
  // Cells count from the piece's local origin, where its grown box starts.
  const double cols = std::floor(std::max(box.right, 0.0) / step) + 1, rowCount = std::floor(std::max(box.top, 0.0) / step) + 1;
  if (cols * rowCount > static_cast<double>(kMostCells)) return false;
  Cells cells;
  cells.columns = static_cast<int>(cols), cells.rows = static_cast<int>(rowCount);
  try {
    cells.used.assign(static_cast<size_t>(cells.columns) * static_cast<size_t>(cells.rows), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < grown.GetCount(); ++i) {
    const std::vector<Polygon> loops = RegionLoops(*grown.GetAt(i), step);
    FillLoops(cells, loops, step);
    for (const Polygon& p : loops)
      for (size_t k = 1; k < p.size(); ++k) MarkSegment(cells, p[k - 1], p[k], step);
  }
  NestingRaster& r = turned ? piece.turnedRaster : piece.raster;
  r = NestingRaster{cells.columns, cells.rows, {}, {}};
  for (int c = 0; c < cells.columns; ++c)
    for (int row = 0; row < cells.rows; ++row)
      if (cells.used[static_cast<size_t>(row) * cells.columns + c]) r.x.push_back(c), r.y.push_back(row);
  return true;
}

void CNestingJob::PlaceAll(int& sheetCount) {
  Cells sheet;
  sheet.columns = columns, sheet.rows = rows;
  // Positions are tried along rows (x) or, from the left and right sides,
  // along columns (y). For every cell, the first free cell at or after it
  // along that line: a piece that collides at a used cell cannot fit at any
  // position where the same cell of the piece would still land in that run,
  // so the scan goes straight past it and finds the same first position.
  const bool alongY = side == Side::Left || side == Side::Right;
  std::vector<int32_t> nextFree(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  auto refreshRow = [&](int r) {
    int32_t next = columns;
    for (int c = columns - 1; c >= 0; --c) {
      const size_t k = static_cast<size_t>(r) * columns + c;
      if (!sheet.used[k]) next = c;
      nextFree[k] = next;
    }
  };
  auto refreshColumn = [&](int c) {
    int32_t next = rows;
    for (int r = rows - 1; r >= 0; --r) {
      const size_t k = static_cast<size_t>(r) * columns + c;
      if (!sheet.used[k]) next = r;
      nextFree[k] = next;
    }
  };
  auto refreshAll = [&] {
    if (alongY)
      for (int c = 0; c < columns; ++c) refreshColumn(c);
    else
      for (int r = 0; r < rows; ++r) refreshRow(r);
  };
  auto clearSheet = [&] {
    sheet.used.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    // Cells wholly past the sheet's edges are no material.
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r)
        if (c * step > width - 1e-9 || r * step > height - 1e-9) sheet.Mark(c, r);
    refreshAll();
  };
  constexpr int kNowhere = std::numeric_limits<int>::max();
  // 0 when the piece fits at (x, y); else the first position along the scan
  // line at which the cell it collides with no longer stops it.
  auto probe = [&](const NestingRaster& p, int x, int y) {
    if (p.columns == 0 || x + p.columns > columns || y + p.rows > rows) return kNowhere;
    for (size_t k = 0; k < p.x.size(); ++k) {
      const size_t cell = static_cast<size_t>(y + p.y[k]) * columns + (x + p.x[k]);
      if (sheet.used[cell]) return alongY ? nextFree[cell] - p.y[k] : nextFree[cell] - p.x[k];
    }
    return 0;
  };
  auto stamp = [&](const NestingRaster& p, int x, int y) {
    for (size_t k = 0; k < p.x.size(); ++k) sheet.Mark(x + p.x[k], y + p.y[k]);
    if (alongY)
      for (int c = std::max(x, 0); c < std::min(x + p.columns, columns); ++c) refreshColumn(c);
    else
      for (int r = std::max(y, 0); r < std::min(y + p.rows, rows); ++r) refreshRow(r);
  };
  clearSheet();
  auto progress = platform::UI().BeginProgress(PhaseText(3), Cancellable());
  if (progress) progress->SetRange(0, static_cast<int>(pieces.size()));
  int placedCount = 0;
  sheetCount = 0;
  for (bool placedAny = true; placedAny;) {
    placedAny = false;
    for (auto& piece : pieces) {
      if (progress && progress->Cancelled()) {
        cancelled = true;
        return;
      }
      if (piece->placed || piece->raster.columns == 0) continue;
      // The last free position counts too: a piece may fill the sheet exactly.
      const int freeColumns = columns - piece->raster.columns, freeRows = rows - piece->raster.rows;
      if (freeColumns < 0 || freeRows < 0) continue;
      const int outer = alongY ? freeColumns : freeRows, inner = alongY ? freeRows : freeColumns;
      bool done = false;
      for (int o = 0; o <= outer && !done; ++o)
        for (int i = 0; i <= inner && !done;) {
          int x = 0, y = 0;
          switch (side) {
            case Side::Bottom: x = i, y = o; break;
            case Side::Left: x = o, y = i; break;
            case Side::Top: x = i, y = freeRows - o; break;
            case Side::Right: x = freeColumns - o, y = i; break;
          }
          int turn = -1;
          int next = probe(piece->raster, x, y);
          if (next == 0) {
            turn = 0;
          } else if (allowTurn) {
            const int turnedNext = probe(piece->turnedRaster, x, y);
            if (turnedNext == 0) turn = 1;
            else next = std::min(next, turnedNext);
          }
          if (turn < 0) {
            i = next;  // always past i: the colliding cell is used
            continue;
          }
          piece->placed = 1;
          piece->sheetIndex = sheetCount;
          piece->turned = turn;
          piece->x = x * step, piece->y = y * step;
          stamp(turn ? piece->turnedRaster : piece->raster, x, y);
          if (turn) piece->labelAngle += std::numbers::pi;
          done = placedAny = true;
          if (progress) progress->SetPosition(++placedCount);
        }
    }
    clearSheet();
    if (placedAny) ++sheetCount;
  }
}

int CNestingJob::Run() {
  cancelled = false;
  SortByArea();
  step = GridStep(precision, width, height, columns, rows);
  int sheetCount = 0;
  if (step > 0) {
    for (const int phase : {1, 2}) {
      if (phase == 2 && !allowTurn) break;
      auto progress = platform::UI().BeginProgress(PhaseText(phase), Cancellable());
      if (progress) progress->SetRange(0, static_cast<int>(pieces.size()));
      for (size_t i = 0; i < pieces.size() && !cancelled; ++i) {
        if (progress && progress->Cancelled()) cancelled = true;
        if (cancelled) break;
        // Later pieces keep no raster and stay off the sheets.
        if (!Rasterise(*pieces[i], phase == 2)) break;
        if (progress) progress->SetPosition(static_cast<int>(i + 1));
      }
    }
    if (!cancelled) PlaceAll(sheetCount);
  }
  if (cancelled) {
    // A stopped run places nothing: half a nesting would pass for a whole one.
    for (auto& piece : pieces) piece->placed = 0, piece->raster = piece->turnedRaster = {};
    return 0;
  }
  std::string leftOut;
  int count = 0;
  for (const auto& piece : pieces) {
    if (piece->placed) continue;
    ++count;
    if (!piece->label.empty()) leftOut += (leftOut.empty() ? "" : ", ") + piece->label;
  }
  if (count > 0)
    platform::ShowWarning(
        platform::FormatText(tid::kCamNestingLeftOut, std::to_string(count) + (leftOut.empty() ? "" : " (" + leftOut + ")")));
  // The rasters are needed only here.
  for (auto& piece : pieces) piece->raster = piece->turnedRaster = {};
  return count;
}

void CNestingJob::BuildSheets(CDrawingList& sheets, const std::string& partsLayer, const std::string& labelsLayer,
                              bool labels, const TextStyle& labelStyle) const {
  const double textHeight = labelStyle.height;
  for (int sheetIndex = 0;; ++sheetIndex) {
    CQvxCurves* c = nullptr;
    int parts = 0, labelLayer = 0;
    for (const auto& piece : pieces) {
      if (!piece->placed || piece->sheetIndex != sheetIndex) continue;
      if (!c) {
        CCadDrawing& d = *sheets.AddNewCadDrawing();
        d.Initialize({}, std::make_unique<CQvxCurves>());
        c = d.GetCollection();
        parts = c->GetLayers()->Add(Layer(partsLayer));
        if (labels) labelLayer = c->GetLayers()->Add(Layer(labelsLayer));
        CQvxCurve& outline = *c->GetAt(c->AddNew());
        outline.MakeRectangle(CPoint2D(0, 0), width, height, 0, 0);
        outline.SetLayer(0);
      }
      const int first = c->GetCount();
      for (int i = 0; i < piece->entities.GetCount(); ++i) c->AddCopy(*piece->entities.GetAt(i), nullptr, -999);
      const int end = c->GetCount();
      if (piece->turned) {
        CRectD box;
        for (int i = first; i < end; ++i) {
          const CRectD r = c->GetAt(i)->GetExtents();
          if (i == first)
            box = r;
          else
            box.SetUnion(box.left, box.top, box.right, box.bottom, r.left, r.top, r.right, r.bottom);
        }
        for (int i = first; i < end; ++i) drawing::RotateEntity(*c->GetAt(i), box.Center(), std::numbers::pi);
      }
      for (int i = first; i < end; ++i) {
        CQvxCurve* e = c->GetAt(i);
        drawing::TranslateEntity(*e, piece->x, piece->y);
        e->SetLayer(static_cast<int16_t>(parts));
        const CEntityWork* w = e->FindWork();
        if (!labels || !w || w->labelText.empty()) continue;
        const std::string text = w->labelText;
        CPoint2D at;
        const CRectD box = e->GetExtents();
        if (piece->labelMode == 0)
          e->GetRegionSeed(at);
        else if (!piece->turned)
          at = CPoint2D(box.left + kLabelInset, box.top - textHeight - kLabelInset);
        else
          at = CPoint2D(box.right - kLabelInset, box.bottom + textHeight + kLabelInset);
        const int32_t partId = e->GetId();
        CQvxCurve& t = *c->GetAt(c->AddNew());
        // Left-aligned on its insertion point: code 0 would fit the height to a width of 0.
        display::MakeText(t, text, at, piece->labelAngle, 0, textHeight, static_cast<int>(display::TextAlignment::Left),
                          labelStyle);
        t.SetLayer(static_cast<int16_t>(labelLayer));
        // The label's part: the CAM document keeps it with the text's outlines.
        t.Work().partLink = partId;
      }
    }
    if (!c) break;
    InvalidateAll(*c);
  }
}
