/*
 * Stores and restores the pane sizes and the hidden pane of a splitter and of the splitters nested
 * in it. size_ holds the sizes last seen with both panes visible: UpdateSizes fills it,
 * ToggleSecondPane shows a pane again with it and SaveState writes it. Hidden() picks the column
 * or the row number by orientation, so Create has to come before LoadState and ToggleSecondPane.
 * LoadState reaches only the nested splitters that have been added by then.
 */
#include "app/pane_splitter.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/profile_store.h"

CPaneSplitter::CPaneSplitter(int index, QWidget* parent) : QSplitter(parent), index_(index) {
  setObjectName(QStringLiteral("splitter%1").arg(index));
  setChildrenCollapsible(false);
}

// The nested splitters still exist while this body runs, as the base class deletes its children
// later. SaveState marks them saved too, so their own destructors do not write again.
CPaneSplitter::~CPaneSplitter() {
  if (!saved_) SaveState();
}

std::string CPaneSplitter::Key() const { return "Panes_" + std::to_string(index_); }

std::string CPaneSplitter::FormatState(int hiddenColumn, int size0, int hiddenRow, int size1) {
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d", hiddenColumn, size0, hiddenRow, size1);
  return text;
}

// The outputs are written only after all four numbers were read, so a failed call leaves them as
// they were. Text after the fourth number is ignored.
bool CPaneSplitter::ParseState(const std::string& text, int& hiddenColumn, int& size0, int& hiddenRow, int& size1) {
  std::istringstream in(text);
  int v[4];
  for (int& x : v)
    if (!(in >> x)) return false;
  hiddenColumn = v[0];
  size0 = v[1];
  hiddenRow = v[2];
  size1 = v[3];
  return true;
}

bool CPaneSplitter::Create(QWidget* first, QWidget* second, bool sideBySide) {
  if (!first) return false;
  sideBySide_ = sideBySide;
  setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
  addWidget(first);
  if (second) addWidget(second);
  for (int i = 0; i < count(); ++i) widget(i)->setMinimumSize(kMinimumSize, kMinimumSize);
  setSizes({kCreationSize, kCreationSize});
  return true;
}

CPaneSplitter* CPaneSplitter::AddNestedSplitter(int pane, QWidget* first, QWidget* second, bool sideBySide) {
  if (pane != 0 && pane != 1) return nullptr;
  auto* nested = new CPaneSplitter(index_ + 1);
  nested->Create(first, second, sideBySide);
  if (pane < count()) {
    // replaceWidget hands the old pane back without deleting it.
    QWidget* old = replaceWidget(pane, nested);
    if (old) old->deleteLater();
  } else {
    addWidget(nested);
  }
  nested->setMinimumSize(kMinimumSize, kMinimumSize);
  nested_[pane] = nested;
  return nested;
}

bool CPaneSplitter::HasSavedState() const {
  const platform::ProfileStore* profile = platform::Profile();
  return profile && !profile->GetString(kSection, Key(), "").empty();
}

void CPaneSplitter::UpdateSizes() {
  // QSplitter reports 0 for a hidden pane, so the sizes from before the hiding are kept.
  if (Hidden() < 0 && count() == 2) {
    const QList<int> s = sizes();
    // Before the first layout the sizes are not known yet.
    if (s.size() == 2 && s[0] + s[1] > 0) {
      size_[0] = s[0];
      size_[1] = s[1];
    }
  }
  for (CPaneSplitter* n : nested_)
    if (n) n->UpdateSizes();
}

void CPaneSplitter::LoadState() {
  const platform::ProfileStore* profile = platform::Profile();
  const std::string text = profile ? profile->GetString(kSection, Key(), kDefaultState) : kDefaultState;
  int column = -1, row = -1, s0 = 150, s1 = 150;
  if (!ParseState(text, column, s0, row, s1)) ParseState(kDefaultState, column, s0, row, s1);
  // A stored "-1 4 0 200" in a stacked splitter gives sizes 10 and 200 with row 0 hidden; the
  // column number is not used.
  size_[0] = std::max(s0, kMinimumSize);
  size_[1] = std::max(s1, kMinimumSize);
  setSizes({size_[0], size_[1]});
  const int hidden = sideBySide_ ? column : row;
  if (hidden == 0 || hidden == 1) {
    if (hidden < count()) widget(hidden)->hide();
    Hidden() = hidden;
  }
  for (CPaneSplitter* n : nested_)
    if (n) n->LoadState();
}

void CPaneSplitter::SaveState() {
  UpdateSizes();
  for (int& s : size_)
    if (s < 0) s = kCreationSize;
  if (platform::ProfileStore* profile = platform::Profile())
    profile->WriteString(kSection, Key(), FormatState(hiddenColumn_, size_[0], hiddenRow_, size_[1]));
  saved_ = true;
  for (CPaneSplitter* n : nested_)
    if (n) n->SaveState();
}

void CPaneSplitter::ToggleSecondPane(int index) {
  if (index < 0 || index >= count()) return;
  int& hidden = Hidden();
  if (hidden < 0) {
    // Has to come before hide, since the pane's size can no longer be read afterwards.
    UpdateSizes();
    QWidget* pane = widget(index);
    // The other pane takes the focus the hidden one had.
    if (pane->isAncestorOf(QApplication::focusWidget()) || pane->hasFocus())
      if (QWidget* other = widget((index + 1) % count())) other->setFocus();
    pane->hide();
    hidden = index;
  } else if (hidden == index) {
    widget(index)->show();
    setSizes({size_[0], size_[1]});
    hidden = -1;
  }
}
