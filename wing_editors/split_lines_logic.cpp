/*
 * Edits the caller's split list in place and mirrors it as text rows, typed fields and a canvas
 * drawing. Open comes first: it saves the backup and sets the flag without which FillList and Add
 * do nothing. Adding, applying and taking back a dragged line each write a vertex, recompute the
 * splits against the outlines, then refill the list. FillList ends by selecting a row, which loads
 * the fields and redraws the canvas, so it must follow the recompute to show current geometry. The
 * split list and outlines are held by plain pointers and must outlive the editor.
 */
#include "wing_editors/split_lines_logic.h"

#include <algorithm>
#include <cmath>

#include "display/text_entity.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "styles/text_style.h"

namespace wing_editors {

namespace {
constexpr double kDegToRad = 0.017453292519943295;
// The alignment code of a split's number.
constexpr int kIndexAlignment = 7;
constexpr int16_t kSelectedColour = 1;
}  // namespace

SplitLinesEditor::SplitLinesEditor(CVertices* splits, CQvxCurves* outlines) : splits_(splits), outlines_(outlines) {
  drawing_.Initialize("", std::make_unique<CQvxCurves>());
}

bool SplitLinesEditor::Open() {
  if (!splits_ || !outlines_) return false;
  // Taken before anything can be edited, since RestoreBackup copies this state back into the
  // caller's list.
  backup_.CopyFrom(*splits_);
  outlines_->RecomputeExtents(false);
  const CRectD box = outlines_->GetExtents(false);
  fields = SplitFields{};
  // The centre of the outlines is offered as the first position. It stays in the fields only when
  // the list is empty, because FillList otherwise selects a row and loads that split's values.
  fields.x = (box.left + box.right) / 2;
  fields.y = (box.top + box.bottom) / 2;
  open_ = true;
  FillList(false);
  return true;
}

void SplitLinesEditor::ReadInto(CVertex& v) const {
  v.point = CPoint2D(fields.x, fields.y);
  v.angle = fields.angleDeg * kDegToRad;
  v.jointKind = fields.dovetail ? 1 : 0;
  // A joint has at least one slot, so a typed 0 or negative count is stored as 1.
  v.tabCount = std::max(1, fields.slotCount);
  v.depthMode = fields.slotHeight;
  v.roundingMode = fields.slotRounding;
}

void SplitLinesEditor::UpdateAll() { splits_->ComputeAll(*outlines_); }

void SplitLinesEditor::FillList(bool selectLast) {
  if (!open_) return;
  // Kept because Select overwrites selected_ further down.
  const int remembered = selected_;
  rows_.clear();
  for (int i = 0; i < splits_->GetSize(); ++i) {
    const CVertex& v = *splits_->items[static_cast<size_t>(i)];
    SplitRow r;
    r.index = i;
    r.number = platform::text::StrFormat("%i", i + 1);
    r.angle = platform::text::StrFormat("%.2f\xC2\xB0", v.angle / kDegToRad);
    // Splits without a joint leave the three slot columns blank. Modes are shown as letters
    // counted from 'a', so mode 1 reads "b".
    if (v.jointKind) {
      r.slotText = platform::text::StrFormat("%i", v.tabCount);
      r.height = std::string(1, static_cast<char>('a' + v.depthMode));
      r.rounding = std::string(1, static_cast<char>('a' + v.roundingMode));
    }
    rows_.push_back(std::move(r));
  }
  const int last = static_cast<int>(rows_.size()) - 1;
  // The remembered row is clamped to the new end: with row 4 selected and four rows left, row 3 is
  // chosen. With nothing selected before, row 0 is.
  const int row = selectLast ? last : std::min(remembered < 0 ? 0 : remembered, last);
  if (last >= 0) {
    Select(row);
  } else {
    selected_ = -1;
    RebuildCanvas();
  }
}

void SplitLinesEditor::Select(int row) {
  // A row out of range clears the selection and leaves the fields as they were.
  selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
  if (selected_ >= 0) {
    const CVertex& v = *splits_->items[static_cast<size_t>(selected_)];
    fields.x = v.point.x;
    fields.y = v.point.y;
    fields.angleDeg = v.angle / kDegToRad;
    fields.dovetail = v.jointKind != 0;
    fields.slotCount = v.tabCount;
    fields.slotHeight = v.depthMode;
    fields.slotRounding = v.roundingMode;
  }
  RebuildCanvas();
}

void SplitLinesEditor::RebuildCanvas() {
  const platform::WaitCursor wait;
  CQvxCurves& c = *drawing_.GetCollection();
  c.RemoveAll();
  // The old line goes with the cleared drawing, so its id is dropped until a selected line is
  // drawn again.
  lineId_ = -1;
  c.Merge(*outlines_, false, nullptr, false);
  c.RecomputeExtents(false);
  const CRectD ext = c.GetExtents(false);
  // Measured while the drawing holds the outlines alone, so numbers and cut lines do not affect
  // the text size. Outlines 400 wide and 100 high give max(8, 5) = 8.
  const double height = std::max(0.02 * ext.Width(), 0.05 * (ext.top - ext.bottom));
  for (int i = 0; i < splits_->GetSize(); ++i) {
    const CVertex& v = *splits_->items[static_cast<size_t>(i)];
    if (i == selected_ && v.cutLine.GetKind() != 0) {
      const int at = c.AddCopy(v.cutLine, nullptr, -998);
      if (at >= 0) {
        CQvxCurve& line = *c.GetAt(at);
        line.SetColor(kSelectedColour);
        CQvxCurve::SelectEntity(line, true, 1);
        // TakeBackCanvasEdit finds the dragged line by this id.
        lineId_ = line.GetId();
      }
    }
    if (v.splitPath.GetKind() != 0) c.AddCopy(v.splitPath, nullptr, -998);
    if (showIndex) {
      CQvxCurve text(-1);
      if (display::MakeText(text, platform::text::StrFormat("%i", i + 1), v.point, 0.0, 1.0, height, kIndexAlignment,
                            TextStyle()))
        c.AddCopy(text, nullptr, -998);
    }
  }
}

void SplitLinesEditor::Add() {
  if (!open_) return;
  const platform::WaitCursor wait;
  CVertex v;
  ReadInto(v);
  splits_->AddCopy(v);
  UpdateAll();
  FillList(true);
  modified_ = true;
}

bool SplitLinesEditor::ApplyToSelected() {
  if (selected_ < 0) return false;
  const platform::WaitCursor wait;
  ReadInto(*splits_->items[static_cast<size_t>(selected_)]);
  UpdateAll();
  FillList(false);
  modified_ = true;
  return true;
}

void SplitLinesEditor::RemoveSelected() {
  if (selected_ < 0) return;
  // The selected index stays, so the following split moves into it, or the new last one is
  // selected if the end was removed.
  splits_->items.erase(splits_->items.begin() + selected_);
  FillList(false);
  modified_ = true;
}

void SplitLinesEditor::RemoveAll() {
  splits_->items.clear();
  FillList(false);
  modified_ = true;
}

bool SplitLinesEditor::TakeBackCanvasEdit() {
  if (selected_ < 0 || selected_ >= splits_->GetSize()) return false;
  // No line is found when the selected split had no cut line to draw.
  const CQvxCurve* line = drawing_.GetCollection()->FindById(lineId_);
  if (!line) return false;
  CPoint2D a, b;
  if (!line->GetEndPointRaw(0, a.x, a.y) || !line->GetEndPointRaw(1, b.x, b.y)) return false;
  CVertex& v = *splits_->items[static_cast<size_t>(selected_)];
  v.point = a;
  // The direction runs from the first end to the second, so swapping the ends turns the angle by
  // 180 degrees. Ends (0,0) and (0,10) give 90 degrees. The joint settings keep their stored
  // values.
  v.angle = std::atan2(b.y - a.y, b.x - a.x);
  UpdateAll();
  FillList(false);
  modified_ = true;
  return true;
}

void SplitLinesEditor::Finish() {
  drawing_.GetCollection()->PurgeErased();
  drawing_.GetCollection()->SelectAll(false, 0);
}

void SplitLinesEditor::RestoreBackup() { splits_->CopyFrom(backup_); }

}  // namespace wing_editors
