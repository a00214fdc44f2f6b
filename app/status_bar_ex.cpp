/*
 * Keeps a list of panes and a list of embedded child windows in step, joined by pane identifier
 * and not by position. Pane changes go through RebuildIndicators, which puts the labels back into
 * the bar in list order, and then RepositionControls, which fits the embedded windows to their
 * panes' current rectangles. That order matters, because the rectangles come from the labels'
 * laid-out geometry. The message pane has no label, and that is how the code tells it from the
 * others.
 */
#include "app/status_bar_ex.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

// With pane {100, 2, 200, 26}, width 80 and edge 2, a last pane that does not stretch gets right =
// 100 + 80 + 6 = 186; the bordered inset then gives {102, 4, 184, 24}. A tiny pane can come out
// inverted, which RepositionControls clamps to size 0.
PaneBox EmbeddedControlBox(PaneBox pane, const PaneDescription& d, bool lastPane, int clientWidth, bool sizeGrip,
                           int edge, int smallIconWidth) {
  if (lastPane) {
    if (d.style & SBPS_STRETCH)
      pane.right = clientWidth - (edge + (sizeGrip ? smallIconWidth : 0));
    else
      pane.right = pane.left + static_cast<int>(d.width) + 3 * edge;
  }
  if (d.style & SBPS_NOBORDERS) {
    pane.left += edge;
    pane.right -= edge;
    pane.top += 1;
    pane.bottom -= 1;
  } else {
    pane.left += edge;
    pane.right -= edge;
    pane.top += edge;
    pane.bottom -= edge;
  }
  return pane;
}

CStatusBarEx::CStatusBarEx(QWidget* parent) : QStatusBar(parent) {
  setMinimumHeight(kMinimumHeight);
  // The message pane.
  panes_.push_back({{0, 0, SBPS_NOBORDERS | SBPS_STRETCH, {}}, nullptr});
}

CStatusBarEx::~CStatusBarEx() {
  for (Control& c : controls_) {
    if (!c.window) continue;
    c.window->hide();
    if (c.autoDestroy) delete c.window.data();
  }
}

int CStatusBarEx::CommandToIndex(uint32_t id) const {
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].description.id == id) return static_cast<int>(i);
  return -1;
}

void CStatusBarEx::RebuildIndicators() {
  // removeWidget only hides a label and takes it out of the layout, so the loop below can add the
  // labels again in panes_ order, wherever a pane was inserted.
  for (Pane& p : panes_)
    if (p.label) removeWidget(p.label);
  for (size_t i = 0; i < panes_.size(); ++i) {
    Pane& p = panes_[i];
    if (!p.label) continue;
    const bool stretch = (p.description.style & SBPS_STRETCH) && i + 1 == panes_.size();
    // setFixedWidth sets both limits, so a pane that starts to stretch must have its maximum
    // lifted again. A fixed pane of width 80 gets 84 pixels.
    if (stretch) {
      p.label->setMinimumWidth(static_cast<int>(p.description.width));
      p.label->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      p.label->setFixedWidth(static_cast<int>(p.description.width) + 2 * kEdge);
    }
    p.label->setFrameShape((p.description.style & SBPS_NOBORDERS) ? QFrame::NoFrame : QFrame::Panel);
    p.label->setFrameShadow((p.description.style & SBPS_POPOUT) ? QFrame::Raised : QFrame::Sunken);
    p.label->setText(QString::fromStdString(p.description.text));
    p.label->setEnabled(!(p.description.style & SBPS_DISABLED));
    addPermanentWidget(p.label, stretch ? 1 : 0);
    p.label->show();
  }
}

bool CStatusBarEx::AddPane(uint32_t id, int index) {
  if (index < 0 || index > PaneCount() || CommandToIndex(id) >= 0) return false;
  Pane pane;
  pane.description.id = id;
  pane.label = new QLabel(this);
  pane.label->setObjectName(QStringLiteral("pane%1").arg(id));
  panes_.insert(panes_.begin() + index, std::move(pane));
  RebuildIndicators();
  RepositionControls();
  return true;
}

void CStatusBarEx::DropControl(size_t at) {
  // The entry is copied out first, since a reference into the vector would not survive the erase.
  // Deletion is deferred so that events in progress for the window can finish.
  Control c = controls_[at];
  controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(at));
  if (!c.window) return;
  c.window->hide();
  if (c.autoDestroy) c.window->deleteLater();
}

bool CStatusBarEx::RemovePane(uint32_t id) {
  const int index = CommandToIndex(id);
  if (index < 0 || PaneCount() <= 1) return false;
  QLabel* label = panes_[static_cast<size_t>(index)].label;
  panes_.erase(panes_.begin() + index);
  if (label) {
    removeWidget(label);
    label->deleteLater();
  }
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].paneId == id) {
      DropControl(i);
      break;
    }
  RebuildIndicators();
  RepositionControls();
  return true;
}

void CStatusBarEx::RemoveExtraPanes() {
  // Identifiers are gathered first because RemovePane erases from panes_, which would break a loop
  // running over it.
  std::vector<uint32_t> added;
  for (const Pane& p : panes_)
    if (p.label) added.push_back(p.description.id);
  for (uint32_t id : added) RemovePane(id);
}

bool CStatusBarEx::AddPaneControl(QWidget* window, uint32_t id, bool autoDestroy) {
  if (!window || CommandToIndex(id) < 0) return false;
  // setParent hides the window; RepositionControls shows it again once it has its geometry.
  window->setParent(this);
  controls_.push_back({window, id, autoDestroy});
  RepositionControls();
  return true;
}

bool CStatusBarEx::GetPaneDescription(int index, PaneDescription& out) const {
  if (index < 0 || index >= PaneCount()) return false;
  out = panes_[static_cast<size_t>(index)].description;
  if (const QLabel* label = panes_[static_cast<size_t>(index)].label) out.text = label->text().toStdString();
  return true;
}

bool CStatusBarEx::SetPaneDescription(int index, const PaneDescription& d) {
  if (index < 0 || index >= PaneCount()) return false;
  Pane& pane = panes_[static_cast<size_t>(index)];
  // The old identifier is kept before the overwrite, so that controls of a pane given a new
  // identifier follow it.
  const uint32_t oldId = pane.description.id;
  pane.description = d;
  for (Control& c : controls_)
    if (c.paneId == oldId) {
      c.paneId = d.id;
      if (c.window) c.window->setEnabled(!(d.style & SBPS_DISABLED));
    }
  if (!pane.label) showMessage(QString::fromStdString(d.text));
  RebuildIndicators();
  repaint();
  RepositionControls();
  return true;
}

PaneBox CStatusBarEx::PaneRect(int index) const {
  if (index < 0 || index >= PaneCount()) return {};
  if (const QLabel* label = panes_[static_cast<size_t>(index)].label) {
    const QRect r = label->geometry();
    // QRect::right() is left + width - 1, so the exclusive edge is computed from the width: left
    // 100 and width 84 give 184.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  // The message pane runs up to the first indicator.
  int right = width();
  for (const Pane& p : panes_)
    if (p.label && p.label->isVisible()) right = std::min(right, p.label->geometry().left());
  return {0, 0, right, height()};
}

void CStatusBarEx::RepositionControls() {
  // The bar lays its indicators out first.
  if (layout()) layout()->activate();
  const int smallIcon = style()->pixelMetric(QStyle::PM_SmallIconSize);
  for (const Control& c : controls_) {
    if (!c.window) continue;
    const int index = CommandToIndex(c.paneId);
    if (index < 0) continue;
    const PaneDescription& d = panes_[static_cast<size_t>(index)].description;
    const PaneBox box = EmbeddedControlBox(PaneRect(index), d, index + 1 == PaneCount(), width(),
                                           isSizeGripEnabled(), kEdge, smallIcon);
    c.window->setGeometry(box.left, box.top, std::max(0, box.right - box.left), std::max(0, box.bottom - box.top));
    c.window->show();
    c.window->raise();
    c.window->update();
  }
}

void CStatusBarEx::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  RepositionControls();
}

bool CStatusBarEx::AddControlPane(QWidget* window, uint32_t id, int paneWidth, int messageMargin) {
  PaneDescription message;
  if (GetPaneDescription(0, message)) {
    // Clamped before the cast to unsigned: a bar 100 wide with a margin of 300 gives 0, not a huge
    // width.
    message.width = static_cast<uint32_t>(std::max(0, width() - messageMargin));
    SetPaneDescription(0, message);
  }
  if (!AddPane(id, PaneCount())) return false;
  PaneDescription description;
  const int index = CommandToIndex(id);
  if (index < 0 || !GetPaneDescription(index, description)) return false;
  // The fetched description already has the identifier, so writing it back keeps it. A paneWidth
  // of 300 gives a label of 304 and a window from 2 pixels inside the label's left edge to its
  // right edge, 302 wide.
  description.width = static_cast<uint32_t>(paneWidth);
  description.style = SBPS_NOBORDERS;
  SetPaneDescription(index, description);
  return AddPaneControl(window, id, true);
}
