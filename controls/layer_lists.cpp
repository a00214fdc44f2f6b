/*
 * Fills two editable grids from records they do not own and writes clicks and typed text straight
 * back into those records. Fill rebuilds the pictures and rows; cell texts and picture indices
 * come from the rule functions in controls, so pictures must be added in the order those functions
 * count on. StartEdit handles a click: it changes the record at once and returns false, or opens
 * the in-place editor, whose text EndEdit stores. The filter list finds its record by the index
 * kept as row user data, the layer list by the name in column 1.
 */
#include "controls/layer_lists.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

#include <set>

#include "controls/combo_popup_dialog.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "styles/color_palette.h"
#include "styles/layer_category.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"
#include "styles/ui/style_pictures.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

const QSize kPictureSize(48, 16);

QPixmap Blank() {
  QPixmap pm(kPictureSize);
  pm.fill(Qt::transparent);
  return pm;
}

// The pictures of the six switches, off and on (0 on, 1 add, 2 lock, 3 select, 4 snap, 5 print).
QPixmap SwitchPicture(int which, bool on) {
  static const QColor kColors[6] = {QColor(230, 190, 0), QColor(0, 140, 0),  QColor(180, 40, 40),
                                    QColor(40, 80, 200), QColor(200, 0, 200), QColor(80, 80, 80)};
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kColors[which], 1.5));
  p.setBrush(on ? QBrush(kColors[which]) : Qt::NoBrush);
  p.drawEllipse(QRect(2, 2, 11, 11));
  return pm;
}

// 0 row mark, 1 ordinary layer, 2 current layer, 3 external "X" layer, 4 other external layer.
QPixmap MarkPicture(int kind) {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setPen(Qt::black);
  switch (kind) {
    case 0: p.drawLine(3, 8, 11, 8); p.drawLine(8, 5, 11, 8); p.drawLine(8, 11, 11, 8); break;
    case 1: p.drawRect(2, 3, 10, 9); break;
    case 2:
      p.setBrush(QColor(0, 150, 0));
      p.drawRect(2, 3, 10, 9);
      break;
    case 3: p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("X")); break;
    default: p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("M")); break;
  }
  return pm;
}

// A line sample: pattern -1 solid, else dashes that differ per index.
QPixmap LinePicture(int pattern) {
  QPixmap pm = Blank();
  QPainter p(&pm);
  QPen pen(Qt::black, 1);
  // Dash and gap are remainders of the index, in units of the pen width: pattern 7 gives a dash of
  // 2 + 2 = 4 and a gap of 2 + 1 = 3. As 5 and 3 share no factor, the pairs repeat only every 15
  // indices.
  if (pattern >= 0) pen.setDashPattern({static_cast<qreal>(2 + pattern % 5), static_cast<qreal>(2 + pattern % 3)});
  p.setPen(pen);
  p.drawLine(2, 8, 46, 8);
  return pm;
}

void AddSwitchPictures(controls::ImageList& images) {
  // Off goes before on, so that a cell can reach its picture as first + 2 * which + state, with
  // state 0 or 1. Swapping the two calls would show each switch inverted.
  for (int which = 0; which < 6; ++which) {
    images.Add(SwitchPicture(which, false));
    images.Add(SwitchPicture(which, true));
  }
}

void AddSwatches(controls::ImageList& images, const CDialColor& colors) {
  // Colour 0 gets no swatch, which puts colour c at the position of the first swatch plus c - 1.
  // All 255 are added even if unused, as the layer list finds the pictures after them by fixed
  // numbers.
  for (int c = 1; c <= 255; ++c)
    images.Add(QPixmap::fromImage(styles::ui::DrawColorSwatch(colors, c, 48, 16, 2, true)));
}

void ScrollFully(QTreeWidget& list, int row) {
  if (QTreeWidgetItem* item = list.topLevelItem(row)) list.scrollToItem(item, QAbstractItemView::EnsureVisible);
}

}  // namespace

// ---- layer filter list --------------------------------------------------------

LayerFilterList::LayerFilterList(QWidget* parent, int id) : ReportList(parent, id) {}

LayerFilterList::~LayerFilterList() {
  // Closing with an edit open drops the typed text; the filter keeps its value.
  if (IsEditing()) CloseEditor();
}

void LayerFilterList::SetColumnHeader() {
  // The entries must keep the order and number of the cells FilterRowCells builds, 15 in all. The
  // loaded texts are temporaries that live until this full expression ends.
  const std::string spec = platform::text::StrFormat(
      " ,30;%s,55;%s,50;%s,150;On,30;Add,40;Lock,40;Select,50;Snap,40;%s,50;%s,90;%s,90;%s,90;%s,70;%s,200",
      platform::LoadText(platform::text_id::kInitialIdColumn).c_str(),
      platform::LoadText(platform::text_id::kFinalIdColumn).c_str(),
      platform::LoadText(platform::text_id::kLayerNameColumn).c_str(),
      platform::LoadText(platform::text_id::kPrint).c_str(), platform::LoadText(platform::text_id::kColor).c_str(),
      platform::LoadText(platform::text_id::kLinetype).c_str(),
      platform::LoadText(platform::text_id::kLineweight).c_str(),
      platform::LoadText(platform::text_id::kFileTypeColumn).c_str(),
      platform::LoadText(platform::text_id::kFileNameColumn).c_str());
  ReportList::SetColumnHeader(spec);
}

void LayerFilterList::Fill() {
  const std::vector<int> selected = SelectedRows();
  const int remembered = selected.empty() ? -1 : selected.front();
  DeleteAllItems();
  images_ = controls::ImageList(kPictureSize);
  // The row mark takes index 0 and the twelve switch pictures 1 to 12, so the swatches start at
  // 13, which is kFilterFirstSwatch.
  images_.Add(MarkPicture(0));
  AddSwitchPictures(images_);
  if (context_ && context_->colors) AddSwatches(images_, *context_->colors);
  SetImageList(&images_);
  SetGridLines(true);
  SetEditable(true);
  if (filters_) {
    for (int i = 0; i < filters_->GetCount(); ++i) {
      const int row = InsertItem(i, std::string());
      SetItemUserData(row, i);
      const std::vector<controls::CellContent> cells = controls::FilterRowCells(filters_->GetAt(i), i);
      for (int c = 0; c < controls::kFilterColumnCount; ++c) {
        SetItemText(row, c, cells[static_cast<size_t>(c)].text);
        SetItemImage(row, c, cells[static_cast<size_t>(c)].image);
      }
    }
  }
  if (remembered >= 0 && remembered < GetItemCount()) SelectRow(remembered, true);
}

void LayerFilterList::ShowCell(int row, int column) {
  const int index = GetItemUserData(row);
  const std::vector<controls::CellContent> cells = controls::FilterRowCells(filters_->GetAt(index), index);
  SetItemText(row, column, cells[static_cast<size_t>(column)].text);
  SetItemImage(row, column, cells[static_cast<size_t>(column)].image);
}

void LayerFilterList::ReselectRow(int row) {
  if (row < 0 || row >= GetItemCount()) return;
  clearSelection();
  SelectRow(row, true);
  ScrollFully(*this, row);
}

bool LayerFilterList::RunPopup(ComboPopupDialog& popup) { return popup.exec() == QDialog::Accepted; }

// Lets the user pick or type a pattern in a popup laid over the cell. pattern refers to the field
// inside the filter itself, so it is written only after OK; a cancelled popup leaves both field
// and cell alone.
void LayerFilterList::RunPatternPopup(int row, int column, std::string& pattern,
                                      const std::vector<std::string>* choices) {
  QTreeWidgetItem* item = topLevelItem(row);
  const QRect rowRect = visualItemRect(item);
  // The header position already follows the horizontal scroll, as the row does.
  QRect cell(header()->sectionViewportPosition(column), rowRect.top() - 1, header()->sectionSize(column),
             rowRect.height());
  cell = QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()).adjusted(-2, -2, 2, 2);
  ComboPopupDialog popup(this);
  popup.SetPlacement(cell);
  popup.SetChoices(choices);
  popup.SetText(pattern);
  if (!RunPopup(popup)) return;
  pattern = popup.GetText();
  SetItemText(row, column, pattern);
}

// Answers a click on a filter cell. Columns 1 to 3 open the editor and return its result; the
// others are changed here, through a cycle of states, a popup or a chooser, and return false
// because no editor stays open. Column 0 is only the row mark and does nothing.
bool LayerFilterList::StartEdit(int row, int column) {
  if (!filters_ || !IsEditable() || row < 0 || row >= filters_->GetCount() || row >= GetItemCount()) return false;
  const int index = GetItemUserData(row);
  if (index < 0 || index >= filters_->GetCount()) return false;
  LayerFilterRow& f = filters_->GetAt(index);
  if (column <= 0) return false;
  if (column <= 3) {
    // EndEdit takes the target filter and field from these two members, so they are set before the
    // editor opens.
    clickedRow_ = row;
    clickedColumn_ = column;
    return ReportList::StartEdit(row, column);
  }
  // The order must match columns 4 to 9: a click in column 6 picks states[2], the lock state.
  int* const states[6] = {&f.on, &f.add, &f.lock, &f.select, &f.snap, &f.print};
  if (column <= 9) {
    int& s = *states[column - 4];
    s = controls::NextWantedState(s);
    ShowCell(row, column);
  } else if (column == 10) {
    // A click on a cell with a colour only clears it to -1, which shows as empty; the chooser
    // opens on the next click, when there is none.
    if (f.color >= 0) {
      f.color = -1;
      ShowCell(row, column);
    } else if (context_ && context_->colors && context_->chooseColor) {
      if (const std::optional<int> chosen = context_->chooseColor(f.color)) {
        f.color = *chosen;
        Fill();
        ReselectRow(row);
      }
    }
  } else if (column == 11) {
    RunPatternPopup(row, column, f.linetypeName, linetypeChoices_);
  } else if (column == 12) {
    if (f.lineweight >= 0) {
      f.lineweight = -1;
      ShowCell(row, column);
    } else if (context_ && context_->chooseLineweight) {
      const std::optional<int> chosen = context_->chooseLineweight();
      // The value is narrowed to 16 bits before the test, so 40000 becomes -25536 and is ignored
      // like a negative choice.
      if (chosen && static_cast<int16_t>(*chosen) >= 0) {
        f.lineweight = static_cast<int16_t>(*chosen);
        Fill();
        ReselectRow(row);
      }
    }
  } else if (column == 13) {
    f.sourceType = controls::NextFileType(f.sourceType);
    ShowCell(row, column);
  } else if (column == 14) {
    RunPatternPopup(row, column, f.sourceFile, fileChoices_);
  }
  emit cellChanged(GetEditRow(), GetEditColumn());
  return false;
}

bool LayerFilterList::EndEdit(bool commit) {
  if (!IsEditing()) return false;
  std::string typed = FromQ(GetEditControl()->text());
  const int row = GetEditRow(), column = GetEditColumn();
  const bool changed = commit && typed != GetItemText(row, column);
  const int index = GetItemUserData(clickedRow_);
  if (!filters_ || index < 0 || index >= filters_->GetCount()) {
    // The filter went away under the editor: drop the text rather than let a
    // later commit write it into whichever filter takes that row.
    CloseEditor();
    clickedRow_ = clickedColumn_ = -1;
    return false;
  }
  if (commit) {
    LayerFilterRow& f = filters_->GetAt(index);
    if (clickedColumn_ == 1 || clickedColumn_ == 2) {
      // The parsed number goes to the filter and typed is rewritten to its plain form: "12abc"
      // stores 12 and shows "12", while "0" stores 0 and empties the cell.
      const int n = controls::NormaliseIdText(typed, typed);
      (clickedColumn_ == 1 ? f.initialId : f.finalId) = n;
    } else if (clickedColumn_ == 3) {
      f.layerName = typed;
    }
  }
  if (changed) StoreCellText(row, column, typed);
  CloseEditor();
  clickedRow_ = clickedColumn_ = -1;
  if (changed) emit cellChanged(row, column);
  return changed;
}

// ---- layer list ---------------------------------------------------------------

CategoryLayerList::CategoryLayerList(QWidget* parent, int id) : ReportList(parent, id) {}

CategoryLayerList::~CategoryLayerList() {
  if (IsEditing()) CloseEditor();
}

void CategoryLayerList::SetColumnHeader() {
  const std::string spec = platform::text::StrFormat(
      "%s,70;%s,90;On,30;Add,40;Lock,40;Select,50;Snap,40;%s,50;%s,90;%s,90;%s,90;Num.El.,50;File,100",
      platform::LoadText(platform::text_id::kTypeIdColumn).c_str(),
      platform::LoadText(platform::text_id::kLayerNameColumn).c_str(),
      platform::LoadText(platform::text_id::kPrint).c_str(), platform::LoadText(platform::text_id::kColor).c_str(),
      platform::LoadText(platform::text_id::kLinetype).c_str(),
      platform::LoadText(platform::text_id::kLineweight).c_str());
  ReportList::SetColumnHeader(spec);
}

void CategoryLayerList::BuildImages() {
  images_ = controls::ImageList(kPictureSize);
  firstLineweightImage_ = -1;
  for (int kind : {1, 2, 3, 4}) images_.Add(MarkPicture(kind));
  AddSwitchPictures(images_);
  // A missing piece ends the build, since pictures added after a gap would land on indices meant
  // for others. Lineweights therefore have no samples when there are no linetypes, and
  // firstLineweightImage_ stays -1.
  if (!context_ || !context_->colors) return;
  AddSwatches(images_, *context_->colors);
  if (!context_->linetypes) return;
  images_.Add(LinePicture(-1));
  for (int i = 0; i < context_->linetypes->Count(); ++i) images_.Add(LinePicture(i));
  if (!context_->lineweights) return;
  // The start of the samples depends on the number of linetypes: with 8 of them it is 272 + 8 =
  // 280.
  firstLineweightImage_ = images_.Count();
  for (int v : context_->lineweights->Values())
    images_.Add(QPixmap::fromImage(styles::ui::DrawLineweightPreview(v, 48, 16)));
}

void CategoryLayerList::Fill(bool keepSelection) {
  // The selection is remembered by name, ignoring case, because rows can move when the table
  // changes.
  std::set<std::string, bool (*)(const std::string&, const std::string&)> keep(
      [](const std::string& a, const std::string& b) { return platform::text::CompareNoCase(a, b) < 0; });
  if (keepSelection)
    for (int row : SelectedRows()) keep.insert(GetItemText(row, 1));
  DeleteAllItems();
  BuildImages();
  SetImageList(&images_);
  SetGridLines(true);
  SetEditable(true);
  if (!shown_) return;
  static const controls::LayerStyleContext kNoContext;
  const controls::LayerStyleContext& context = context_ ? *context_ : kNoContext;
  const int current = shown_->GetCurrentIndex();
  for (int i = 0; i < shown_->GetSize(); ++i) {
    const Layer* layer = shown_->Peek(i);
    // Layers without a name get no row, so a row number can fall behind the table index;
    // InsertItem is held to the current row count for that reason.
    if (!layer || layer->name.empty()) continue;
    const int row = InsertItem(std::min(i, GetItemCount()), std::string());
    SetItemUserData(row, layer->id);
    const auto cells = controls::LayerRowCells(*layer, i == current, context, firstLineweightImage_);
    for (int c = 0; c < controls::kLayerColumnCount; ++c) {
      SetItemText(row, c, cells[static_cast<size_t>(c)].text);
      SetItemImage(row, c, cells[static_cast<size_t>(c)].image);
    }
    if (keep.count(layer->name)) SelectRow(row, true);
  }
}

int CategoryLayerList::FindRowByName(const std::string& name) const {
  for (int r = 0; r < GetItemCount(); ++r)
    if (GetItemText(r, 1) == name) return r;
  return -1;
}

void CategoryLayerList::Beep() {
  QApplication::beep();
  emit beeped();
}

void CategoryLayerList::ShowSwitches(int row, const Layer& layer) {
  static const controls::LayerStyleContext kNoContext;
  const auto cells = controls::LayerRowCells(layer, false, context_ ? *context_ : kNoContext, firstLineweightImage_);
  // All six switch cells are redrawn after a click on one, because the select and snap cells show
  // IsSelectable and IsSnappable rather than the plain fields. The current mark is in column 0, so
  // passing false for it does not matter.
  for (int c = 2; c <= 7; ++c) {
    SetItemText(row, c, cells[static_cast<size_t>(c)].text);
    SetItemImage(row, c, cells[static_cast<size_t>(c)].image);
  }
}

void CategoryLayerList::RefillAndShow(const std::string& name) {
  Fill(true);
  const int row = FindRowByName(name);
  if (row < 0) return;
  SelectRow(row, true);
  ScrollFully(*this, row);
}

bool CategoryLayerList::StartEdit(int row, int column) {
  if (!shown_ || !IsEditable() || row < 0 || row >= shown_->GetSize() || row >= GetItemCount()) return false;
  const std::string name = GetItemText(row, 1);
  const int index = shown_->FindByName(name);
  if (index < 0) return false;
  Layer* layer = shown_->GetAt(index);
  const bool external = controls::IsExternalLayer(*layer);
  Layer* twin = nullptr;
  // A layer of the drawing needs its twin in drawing_, or the click does nothing; for an external
  // layer twin stays null. When both tables are the same, the twin is the layer itself.
  if (!external) {
    twin = drawing_ ? drawing_->GetByName(name) : nullptr;
    if (!twin) return false;
  }
  switch (column) {
    case 0: {
      if (external) {
        Beep();
        return false;
      }
      // Clears the current mark on the other rows but leaves external rows alone, as their
      // pictures 2 and 3 tell the kind of external layer.
      for (int r = 0; r < GetItemCount(); ++r) {
        const int i = shown_->FindByName(GetItemText(r, 1));
        if (i >= 0 && controls::IsExternalLayer(*shown_->GetAt(i))) continue;
        SetItemImage(r, 0, r == row ? 1 : 0);
      }
      shown_->SetCurrent(index);
      layer->SetOn(1);
      // twin was found, so drawing_ is set and holds the name. Its index is looked up anew, as the
      // same layer can stand elsewhere in that table.
      if (drawing_ != shown_) {
        drawing_->SetCurrent(drawing_->FindByName(name));
        twin->SetOn(1);
      }
      ShowSwitches(row, *layer);
      return false;
    }
    case 1: {
      if (external) {
        Beep();
        return false;
      }
      nameEditRow_ = row;
      const bool started = ReportList::StartEdit(row, column);
      if (started && GetEditControl()) GetEditControl()->setMaxLength(255);
      return started;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
      const controls::LayerClick r =
          controls::ApplyLayerSwitchClick(column, *layer, twin, firstKeyMap_, secondKeyMap_);
      if (r == controls::LayerClick::Beep) Beep();
      if (r == controls::LayerClick::Changed) ShowSwitches(row, *layer);
      return false;
    }
    case 8:
      if (external) {
        Beep();
      } else if (context_ && context_->colors && context_->chooseColor) {
        if (const std::optional<int> chosen = context_->chooseColor(layer->color)) {
          layer->color = twin->color = *chosen;
          RefillAndShow(name);
        }
      }
      return false;
    case 9:
      if (external || !linetypeAllowed_) {
        Beep();
      } else if (context_ && context_->chooseLinetype) {
        const std::optional<int> chosen = context_->chooseLinetype(context_->linetypeScale);
        // -3 is the one negative choice taken; LayerRowCells shows it as the solid line. Other
        // negative values change nothing.
        if (chosen && (*chosen >= 0 || *chosen == -3)) {
          layer->linetype = twin->linetype = static_cast<int16_t>(*chosen);
          RefillAndShow(name);
        }
      }
      return false;
    case 10:
      if (external || !lineweightAllowed_) {
        Beep();
      } else if (context_ && context_->chooseLineweight) {
        const std::optional<int> chosen = context_->chooseLineweight();
        if (chosen && static_cast<int16_t>(*chosen) >= 0) {
          layer->lineweight = twin->lineweight = static_cast<int16_t>(*chosen);
          RefillAndShow(name);
        }
      }
      return false;
    default: return false;
  }
}

// A rename goes to the cell, the shown table and the drawing's table, in that order. The records
// are looked up under the previous name, which is read before the cell is overwritten.
bool CategoryLayerList::EndEdit(bool commit) {
  if (!IsEditing()) return false;
  const int row = GetEditRow(), column = GetEditColumn();
  const std::string previous = GetItemText(row, column);
  std::string typed(platform::text::Trim(FromQ(GetEditControl()->text()), " \t\r\n\v\f"));
  const bool changed = commit && typed != previous;
  bool refused = false;
  if (typed.empty()) {
    platform::ShowError(platform::LoadText(platform::text_id::kLayerNameRequired));
    refused = true;
  } else {
    // The replacements come before the search for duplicates, so that the form to be stored is
    // compared: "A B" clashes with an existing "a_b".
    typed = controls::SanitiseLayerName(typed);
    for (int r = 0; r < GetItemCount(); ++r) {
      // The edited row is skipped, which allows a change of case alone.
      if (r == row || !platform::text::EqualsNoCase(GetItemText(r, 1), typed)) continue;
      platform::ShowError(platform::LoadText(platform::text_id::kLayerExists));
      refused = true;
    }
  }
  const bool accepted = changed && !refused;
  if (accepted) {
    StoreCellText(row, column, typed);
    if (Layer* layer = shown_ ? shown_->GetByName(previous) : nullptr) {
      layer->name = typed;
      shown_->RebuildNameMap();
    }
    // With one table for both, the rename above has already reached it and the previous name is
    // gone.
    if (Layer* twin = drawing_ && drawing_ != shown_ ? drawing_->GetByName(previous) : nullptr) {
      twin->name = typed;
      drawing_->RebuildNameMap();
    }
  }
  CloseEditor();
  nameEditRow_ = -1;
  // Told last, so that a manager refilling its lists finds the tables renamed.
  if (accepted) emit cellChanged(row, column);
  return changed;
}
