/*
 * Shows and drives a scrolling two-column list of property rows, kept as a tree under a root that
 * is not drawn. PropertyListWnd turns mouse, wheel and key events into calls on PropertyTreeCtrl,
 * which lays out, selects, scrolls and deletes rows and notifies a listener. DrawItem serves both
 * layout and painting and fills visible_, on which hit tests and key moves depend. After a change
 * of structure or height, UpdateScrollRange must run before Repaint. Since a listener may delete
 * rows in the middle of a call chain, removed rows can wait in graveyard_, and callers check
 * focused_ or detached_ before going on.
 */
#include "controls/property_tree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace {

// Right and bottom are exclusive: Ltrb(4, 5, 13, 14) is 9 by 9 pixels, with 12 and 13 as its last
// column and row.
QRect Ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

constexpr int kLineStep = 21;

}  // namespace

// ---- item ---------------------------------------------------------------------

PropertyItem::PropertyItem() {
  // The colours are copied here, so a later change of the application palette does not reach an
  // existing row.
  const QPalette pal = QApplication::palette();
  valueBack_ = pal.color(QPalette::Base);
  valueText_ = pal.color(QPalette::ButtonText);
  categoryBack_ = pal.color(QPalette::Button);
  categoryText_ = pal.color(QPalette::ButtonText);
  labelText_ = pal.color(QPalette::ButtonText);
  labelBack_ = pal.color(QPalette::Base);
}

PropertyItem::~PropertyItem() = default;

void PropertyItem::SetLabelId(int stringId) { label_ = platform::LoadText(stringId); }

void PropertyItem::SetCategoryColors(QColor background, QColor text) {
  categoryBack_ = background;
  categoryText_ = text;
}

// A category is simply a row directly under the root; a row not yet inserted is none.
bool PropertyItem::IsCategory() const { return control_ && parent_ == control_->GetRootItem(); }

void PropertyItem::Activate() {
  active_ = true;
  // Opens the way for the next Commit, which otherwise returns early after the first one.
  committed_ = false;
  OnActivate();
}

void PropertyItem::Commit() {
  active_ = false;
  if (committed_) return;
  // Set before OnCommit, because hiding the editor can move the focus and call Commit again; that
  // second call then ends at the check above.
  committed_ = true;
  if (!control_) return;
  OnCommit();
  // The listener may delete this very row. It then waits in graveyard_ until the event loop runs,
  // so the members used below still exist.
  control_->SendNotify(controls::kNotifyCommitted, this);
  MoveSubtree();
  control_->UpdateScrollRange();
  control_->Repaint();
}

void PropertyItem::MoveSubtree() {
  OnMove();
  for (PropertyItem* c = firstChild_; c; c = c->next_) c->MoveSubtree();
}

void PropertyItem::SetSelected(bool on) {
  // The hooks below may commit, as button and table rows do, so a listener can run and delete rows
  // before this returns.
  selected_ = on;
  if (on)
    OnSelect();
  else
    OnDeselect();
}

// Changes the flag and the editors' visibility but not the layout; callers follow with
// UpdateScrollRange and Repaint, as ToggleExpanded does.
void PropertyItem::SetExpanded(bool on) {
  if (!control_) return;
  expanded_ = on;
  ShowSubtree(on);
}

void PropertyItem::ShowSubtree(bool visible) {
  OnShow(visible);
  for (PropertyItem* c = firstChild_; c; c = c->next_) c->ShowSubtree(visible);
}

int PropertyItem::GetTotalHeight() const {
  int h = height_;
  // A row of 21 pixels with two childless rows of 21 under it gives 63 when open and 21 when
  // closed.
  if (expanded_)
    for (const PropertyItem* c = firstChild_; c; c = c->next_) h += c->GetTotalHeight();
  return h;
}

void PropertyItem::DrawAttribute(QPainter&, const QRect&) {}

// Lays out the row at y in content coordinates, paints it if the painter is active, then does the
// same for its children if it is open. Returns the height used, so that the caller can place the
// next row.
int PropertyItem::DrawItem(QPainter& p, int clientRight, int x, int y) {
  if (!control_) return 0;
  // Rows enter in drawing order, parent before children, including those scrolled out of view.
  control_->visible_.push_back(this);
  location_ = QPoint(x, y);
  const int R = clientRight, C = control_->column_, h = height_;
  // t is the place in the viewport: y 210 with origin_ 42 gives 168. location_ and expandBox_ keep
  // content coordinates, while valueRect_ and labelRect_ use t.
  const int t = y - control_->origin_;
  valueRect_ = Ltrb(C + 5, t, R, t + h - 1);
  const QPalette& pal = control_->palette();
  const bool enabled = control_->isEnabled();
  const bool category = IsCategory();
  const bool paint = p.isActive();

  if (paint) {
    if (category) {
      const bool colored = (control_->flags_ & PropertyTreeCtrl::kCategoryColorFlag) || !enabled;
      p.fillRect(Ltrb(x + 16, t, R - h, t + h), colored ? categoryBack_ : pal.color(QPalette::Base));
      p.setPen(Qt::NoPen);
      p.setBrush(categoryBack_);
      p.drawPolygon(QPolygon({QPoint(R - h, t), QPoint(R, t), QPoint(R - h, t + h)}));
      p.setBrush(pal.color(QPalette::Base));
      p.drawPolygon(QPolygon({QPoint(x + 16, t), QPoint(x + 16 + h / 2 + 1, t), QPoint(x + 16, t + h / 2 + 1)}));
      p.setBrush(Qt::NoBrush);
    } else {
      p.fillRect(Ltrb(C, t, R - 2, t + h - 1), valueBack_);
      p.fillRect(Ltrb(x + 16, t, C, t + h), labelBack_);
    }
  }

  // Has to match the box painted below: drawRect with size 8 and a one-pixel pen covers 9 by 9
  // pixels, as 4 to 13 does here.
  expandBox_ = HasChildren() ? Ltrb(4, y + 5, 13, y + 14) : QRect();
  if (paint && HasChildren()) {
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.setBrush(category ? QBrush(Qt::NoBrush) : QBrush(pal.color(QPalette::Base)));
    p.drawRect(4, t + 5, 8, 8);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(4 + 2, t + 5 + 4, 4 + 6, t + 5 + 4);
    if (!expanded_) p.drawLine(4 + 4, t + 5 + 2, 4 + 4, t + 5 + 6);
    p.setBrush(Qt::NoBrush);
  }

  labelRect_ = QRect();
  fullLabelRight_ = 0;
  if (label_.find_first_not_of(' ') != std::string::npos) {
    const QFont& font = category ? control_->boldFont_ : control_->normalFont_;
    const QFontMetrics fm(font);
    const int nameLeft = x + 16 + h / 2 + 5;
    const int nameRight = category ? R : C;
    // A category may use the whole width, other rows the label column; the max keeps the width
    // from going negative in a narrow column.
    const QString elided = fm.elidedText(platform::qt::ToQ(label_), Qt::ElideRight, std::max(0, nameRight - nameLeft - 1));
    labelRect_ = QRect(nameLeft, t, fm.horizontalAdvance(elided), h);
    // Measured from the full text, so that fitting the column can widen it again after a label was
    // cut.
    fullLabelRight_ = nameLeft + fm.horizontalAdvance(platform::qt::ToQ(label_));
    if (paint) {
      QColor color = category ? categoryText_ : labelText_;
      if (selected_) {
        p.fillRect(Ltrb(16, t, nameRight + 5, t + h), pal.color(QPalette::Highlight));
        color = pal.color(QPalette::HighlightedText);
      }
      if (!enabled) color = pal.color(QPalette::Disabled, QPalette::Text);
      p.save();
      if (!category) p.setClipRect(Ltrb(x + 16, t, C, t + h));
      p.setFont(font);
      p.setPen(color);
      p.drawText(Ltrb(nameLeft, t, nameRight, t + h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
      p.restore();
    }
  }

  if (paint) {
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    if (category) p.drawLine(16, t - 1, R, t - 1);
    p.drawLine(16, t + h - 1, R, t + h - 1);
    p.drawLine(16, 0, 16, control_->ClientHeight());
    if (!category) {
      p.drawLine(C, t, C, t + h - 1);
      p.save();
      p.setClipRect(valueRect_);
      DrawAttribute(p, valueRect_);
      p.restore();
    }
  }

  int total = h;
  if (expanded_) {
    // Children of a category stay at its indent; deeper levels move 16 pixels to the right each.
    const int childX = category ? x : x + 16;
    // total already holds this row: at y 100 with height 21 the first child starts at 121.
    for (PropertyItem* c = firstChild_; c; c = c->next_) total += c->DrawItem(p, R, childX, y + total);
  }
  return total;
}

// ---- list pane ----------------------------------------------------------------

PropertyListWnd::PropertyListWnd(PropertyTreeCtrl* owner) : QAbstractScrollArea(owner), owner_(owner) {
  setObjectName(QStringLiteral("id30000"));
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive just while a button is held, and the cursor shape would not
  // follow the hit areas.
  viewport()->setMouseTracking(true);
  verticalScrollBar()->setSingleStep(kLineStep);
  // Scrolling with the bar pulls the focus to the pane, so an open editor loses it and commits.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void PropertyListWnd::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  owner_->Paint(p);
}

void PropertyListWnd::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  owner_->UpdateScrollRange();
  owner_->RepositionControls();
}

void PropertyListWnd::scrollContentsBy(int, int) {
  // origin_ is updated first, because the layout in Repaint subtracts it from the rows' places.
  owner_->origin_ = verticalScrollBar()->value();
  owner_->Repaint();
  owner_->RepositionControls();
}

// Refusing the focus change makes Qt deliver the Tab key to keyPressEvent.
bool PropertyListWnd::focusNextPrevChild(bool) { return false; }  // Tab moves between rows

void PropertyListWnd::mousePressEvent(QMouseEvent* e) {
  if (owner_->locked_ || !owner_->isEnabled() || e->button() != Qt::LeftButton) return;
  // Taking the focus first commits an open editor. Its listener may change the rows, so the hit
  // test has to come after this.
  setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  const int code = owner_->HitTest(p);
  PropertyItem* item = owner_->FindItemAt(p);
  if (code == controls::kHitSplitter) {
    // A nonzero answer means that the listener has dealt with the event, and the built-in action
    // is skipped.
    if (!owner_->SendNotify(controls::kNotifySplitterDrag, item)) {
      dragging_ = true;
      dragX_ = owner_->column_;
    }
  } else if (code == controls::kHitExpandBox) {
    if (item->HasChildren() && !owner_->SendNotify(controls::kNotifyExpanding, item)) owner_->ToggleExpanded(item);
  } else if (item) {
    // Deselects the old row, which closes its editor, before the new row can open its own.
    owner_->FocusDrawn(item);
    // A listener may have rebuilt the page while the focus moved.
    if (owner_->focused_ == item && code == controls::kHitValue && !item->IsCategory() &&
        !owner_->SendNotify(controls::kNotifyValueClick, item) && !item->IsReadOnly())
      item->Activate();
  } else {
    owner_->FocusDrawn(nullptr);
  }
  owner_->Repaint();
}

void PropertyListWnd::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (dragging_) {
    // Dragging moves just the marker; the column itself changes on release.
    dragX_ = p.x();
    owner_->Repaint();
    return;
  }
  const int code = owner_->HitTest(p);
  if (code == controls::kHitSplitter)
    viewport()->setCursor(Qt::SizeHorCursor);
  else if (code == controls::kHitExpandBox)
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->unsetCursor();
}

void PropertyListWnd::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_ || e->button() != Qt::LeftButton) return;
  dragging_ = false;
  dragX_ = -1;
  owner_->SetColumn(controls::SplitterDropColumn(e->position().toPoint().x(), owner_->ClientWidth()));
  owner_->RepositionControls();
  owner_->Repaint();
}

// Qt sends the second press of a quick pair here instead of to mousePressEvent, so the expand box
// must toggle here too, or fast clicking would lose clicks.
void PropertyListWnd::mouseDoubleClickEvent(QMouseEvent* e) {
  if (owner_->locked_ || !owner_->isEnabled() || e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  const int code = owner_->HitTest(p);
  PropertyItem* item = owner_->FindItemAt(p);
  if (code == controls::kHitSplitter) {
    owner_->FitColumnToLabels();
    return;
  }
  if (!item || !item->HasChildren()) return;
  if (code == controls::kHitValue && !item->IsCategory()) return;
  if (code != controls::kHitExpandBox) {
    owner_->FocusDrawn(item);
    if (owner_->focused_ != item) return;  // the page was rebuilt meanwhile
  }
  if (!owner_->SendNotify(controls::kNotifyExpanding, item)) owner_->ToggleExpanded(item);
}

void PropertyListWnd::keyPressEvent(QKeyEvent* e) {
  if (owner_->locked_ || !owner_->isEnabled()) return;
  PropertyItem* focused = owner_->focused_;
  auto canEdit = [](PropertyItem* it) { return it && !it->IsCategory() && !it->IsReadOnly(); };
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (focused && !focused->IsCategory()) {
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        owner_->MoveFocusBy(back ? -1 : 1);
        // focused_ is read again, since the move may have changed it or a listener may have
        // cleared it.
        if (canEdit(owner_->focused_)) owner_->focused_->Activate();
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (canEdit(focused)) focused->Activate();
      break;
    case Qt::Key_Home:
      if (!owner_->visible_.empty()) owner_->FocusDrawn(owner_->visible_.front());
      break;
    case Qt::Key_End:
      if (!owner_->visible_.empty()) owner_->FocusDrawn(owner_->visible_.back());
      break;
    case Qt::Key_Up: owner_->MoveFocusBy(-1); break;
    case Qt::Key_Down: owner_->MoveFocusBy(1); break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool right = e->key() == Qt::Key_Right;
      // Right opens a closed row with children and Left closes an open one. If there is nothing to
      // change, or the listener answers nonzero, the key moves the focus down or up instead.
      if (focused && !owner_->SendNotify(controls::kNotifyExpanding, focused) && focused->HasChildren() &&
          focused->IsExpanded() != right) {
        owner_->ToggleExpanded(focused);
      } else {
        owner_->MoveFocusBy(right ? 1 : -1);
      }
      break;
    }
    default: QAbstractScrollArea::keyPressEvent(e); return;
  }
  e->accept();
}

void PropertyListWnd::wheelEvent(QWheelEvent* e) {
  if (owner_->contentHeight_ <= owner_->ClientHeight()) return;
  const int dy = e->angleDelta().y();
  if (dy == 0) return;
  // One wheel event moves one step, whatever the size of its delta.
  owner_->SetOrigin(owner_->origin_ + (dy > 0 ? -kLineStep : kLineStep));
  setFocus(Qt::OtherFocusReason);
  e->accept();
}

// ---- control ------------------------------------------------------------------

PropertyTreeCtrl::PropertyTreeCtrl(QWidget* parent, int id, int flags)
    : QWidget(parent), flags_(flags), pane_(new PropertyListWnd(this)) {
  controls::SetControlId(this, id);
  // root_ is a member that serves as parent of the categories; DeleteItemTree returns before it
  // would free it.
  root_.control_ = this;
  root_.expanded_ = true;
  MakeFonts();
  pane_->setGeometry(rect());
}

PropertyTreeCtrl::~PropertyTreeCtrl() {
  // The listener may be gone already (it is often the parent being destroyed).
  listener_ = nullptr;
  // With the flag off SendNotify returns 0 at once, so the deletions below call nobody.
  flags_ &= ~kNotifyFlag;
  // Items may own child windows of the pane: free them while the pane exists.
  while (root_.firstChild_) DeleteItemTree(root_.firstChild_);
}

void PropertyTreeCtrl::MakeFonts() {
  normalFont_ = QApplication::font("QMenu");
  boldFont_ = normalFont_;
  boldFont_.setWeight(QFont::Bold);
}

void PropertyTreeCtrl::resizeEvent(QResizeEvent*) { pane_->setGeometry(rect()); }

QWidget* PropertyTreeCtrl::Canvas() const { return pane_->viewport(); }
int PropertyTreeCtrl::ClientWidth() const { return pane_->viewport()->width(); }
int PropertyTreeCtrl::ClientHeight() const { return pane_->viewport()->height(); }

void PropertyTreeCtrl::SetNotifyWindow(bool on, Listener listener) {
  flags_ = on ? (flags_ | kNotifyFlag) : (flags_ & ~kNotifyFlag);
  listener_ = std::move(listener);
}

int PropertyTreeCtrl::SendNotify(int code, PropertyItem* item) {
  if (!(flags_ & kNotifyFlag) || !listener_) return 0;
  // Counts nested calls and goes down again on any way out, exceptions included. A count above 0
  // makes DeleteItemTree postpone the delete.
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(d) { ++n; }
    ~Depth() { --n; }
  } depth(notifying_);
  return listener_(code, item);
}

// Takes ownership of a heap-allocated row and appends it as the last child; a null parent means
// the root. The links are overwritten, so the row must not be in a tree already.
PropertyItem* PropertyTreeCtrl::InsertItem(PropertyItem* item, PropertyItem* parent) {
  if (!item) return nullptr;
  if (!parent) parent = &root_;
  PropertyItem** link = &parent->firstChild_;
  while (*link) link = &(*link)->next_;
  *link = item;
  item->next_ = nullptr;
  item->id_ = ++nextId_;
  item->parent_ = parent;
  item->control_ = this;
  SendNotify(controls::kNotifyInserted, item);
  UpdateScrollRange();
  Repaint();
  return item;
}

void PropertyTreeCtrl::DeleteItemTree(PropertyItem* item) {
  visible_.clear();
  // Sent while the row still has its children and its place, so that a listener can look at both.
  SendNotify(controls::kNotifyDeleting, item);
  while (item->firstChild_) {
    DeleteItemTree(item->firstChild_);
    UpdateScrollRange();
    Repaint();
  }
  if (PropertyItem* parent = item->parent_) {
    // Working on the link instead of the row covers the first child too, where the link is the
    // parent's firstChild_.
    PropertyItem** link = &parent->firstChild_;
    while (*link && *link != item) link = &(*link)->next_;
    if (*link) *link = item->next_;
  }
  if (item == &root_) return;
  if (focused_ == item) focused_ = nullptr;
  // The editor goes now, even if the row itself has to wait.
  item->OnDestroyWindow();
  OnItemDeleted(item);
  item->detached_ = true;
  if (notifying_ == 0) {
    delete item;
    return;
  }
  // A listener deleting rows (a page rebuilt on a commit) runs inside a call
  // chain that still uses the row that reported: free it later.
  graveyard_.emplace_back(item);
  // The first entry starts the timer; rows added before it fires are freed along with it.
  if (graveyard_.size() == 1) QTimer::singleShot(0, this, [this] { FreeGraveyard(); });
}

void PropertyTreeCtrl::FreeGraveyard() {
  if (notifying_ > 0) {  // a listener is running a nested event loop
    QTimer::singleShot(0, this, [this] { FreeGraveyard(); });
    return;
  }
  graveyard_.clear();
}

void PropertyTreeCtrl::DeleteItem(PropertyItem* item) {
  if (!item) return;
  DeleteItemTree(item);
  UpdateScrollRange();
  Repaint();
}

void PropertyTreeCtrl::DeleteAllItems() {
  while (root_.firstChild_) DeleteItemTree(root_.firstChild_);
  UpdateScrollRange();
  Repaint();
  // Numbering restarts, and the next row inserted gets id 2.
  nextId_ = 1;
}

// Unlike FocusDrawn, this neither selects the row nor notifies the listener.
void PropertyTreeCtrl::SetFocusedItem(PropertyItem* item) {
  focused_ = item;
  if (item) EnsureVisible(item);
  Repaint();
}

int PropertyTreeCtrl::WidestLabelRight() {
  // DrawItem measures the labels, so a layout has to come first.
  Repaint();
  int widest = 0;
  ForEachItem(nullptr, [&](PropertyItem* it) {
    const PropertyItem* parent = it->GetParent();
    const bool parentOpen = parent == GetRootItem() || parent->IsExpanded();
    // The whole name, not the part a narrow column left visible.
    if (parentOpen && !it->IsCategory()) widest = std::max(widest, it->FullLabelRight());
    return true;
  });
  return widest;
}

void PropertyTreeCtrl::FitColumnToLabels() {
  // Holds back 25 pixels for the values: a width of 300 limits the wish to 275 before SetColumn
  // clamps it.
  SetColumn(std::min(LabelsColumn(), ClientWidth() - 25));
  RepositionControls();
  Repaint();
}

void PropertyTreeCtrl::SetColumn(int x) {
  column_ = controls::ClampPropertyColumn(x, ClientWidth());
  Repaint();
}

PropertyItem* PropertyTreeCtrl::FindItemAt(QPoint p) const {
  // Points come in viewport coordinates, rows are kept in content coordinates. A row owns its top
  // edge but not its bottom edge, so with rows of 21 pixels y 21 hits the second.
  const int y = p.y() + origin_;
  for (PropertyItem* it : visible_)
    if (y >= it->location_.y() && y < it->location_.y() + it->height_) return it;
  return nullptr;
}

int PropertyTreeCtrl::HitTest(QPoint p) const {
  const PropertyItem* it = FindItemAt(p);
  const QPoint content(p.x(), p.y() + origin_);
  return controls::ClassifyPropertyHit(it != nullptr, it && it->IsCategory(), p.x(), column_,
                                       it && it->expandBox_.contains(content));
}

void PropertyTreeCtrl::ExpandAll() {
  ForEachItem(nullptr, [](PropertyItem* it) {
    it->SetExpanded(true);
    return true;
  });
  UpdateScrollRange();
  Repaint();
}

// Visits a row before its children. A false result from f skips that row's children, but the walk
// goes on with its siblings.
void PropertyTreeCtrl::ForEachItem(PropertyItem* start, const std::function<bool(PropertyItem*)>& f) {
  if (!start) start = &root_;
  if (start != &root_ && !f(start)) return;
  for (PropertyItem* c = start->firstChild_; c;) {
    // Read before the visit, because f may unlink c.
    PropertyItem* next = c->next_;
    ForEachItem(c, f);
    c = next;
  }
}

void PropertyTreeCtrl::RepositionControls() {
  ForEachItem(nullptr, [](PropertyItem* it) {
    it->OnRefresh();
    return true;
  });
}

// Drawn means that the ancestors are open; the row may still lie outside the scrolled area.
bool PropertyTreeCtrl::IsDrawn(const PropertyItem* item) const {
  return std::find(visible_.begin(), visible_.end(), item) != visible_.end();
}

void PropertyTreeCtrl::EnsureVisible(PropertyItem* item) {
  if (!item) return;
  if (!IsDrawn(item)) {
    for (PropertyItem* a = item->parent_; a && a != &root_; a = a->parent_) a->SetExpanded(true);
    UpdateScrollRange();
    Repaint();
    // Opening ancestors does not help a row that is no longer linked into the tree.
    if (!IsDrawn(item)) return;
  }
  const int top = item->location_.y(), bottom = top + item->height_;
  if (top >= origin_ && bottom <= origin_ + ClientHeight()) return;
  // Scrolls as little as needed: with origin_ 100 and a client height of 200, a row from 310 to
  // 331 gives 131.
  SetOrigin(top < origin_ ? top : bottom - ClientHeight());
}

void PropertyTreeCtrl::SetOrigin(int y) {
  QScrollBar* bar = pane_->verticalScrollBar();
  bar->setValue(std::clamp(y, bar->minimum(), bar->maximum()));
  origin_ = bar->value();
  Repaint();
}

void PropertyTreeCtrl::UpdateScrollRange() {
  PropertyItem* fill = nullptr;
  ForEachItem(nullptr, [&](PropertyItem* it) {
    if (it->expanded_ && it->fill_) {
      fill = it;
      return false;
    }
    return true;
  });
  const int page = ClientHeight() + 1;
  int content = 0;
  for (PropertyItem* c = root_.firstChild_; c; c = c->next_) content += c->GetTotalHeight();
  if (fill && (fill->parent_ == &root_ || fill->parent_->expanded_)) {
    // The old height is taken out first, so repeated calls give the same result. With a client
    // height of 300 and 200 pixels of other rows, page is 301 and the filling row gets 100; if the
    // others need 301 or more, it keeps its height.
    const int rest = content - fill->height_;
    if (rest < page) {
      fill->height_ = page - rest - 1;
      content = ClientHeight();
    }
  }
  contentHeight_ = content;
  QScrollBar* bar = pane_->verticalScrollBar();
  // An unblocked bar could call scrollContentsBy, and so Repaint, in the middle of this update;
  // origin_ is therefore copied by hand at the end.
  const QSignalBlocker block(bar);
  bar->setPageStep(page);
  bar->setRange(0, std::max(0, content - page));
  if (content < page) bar->setValue(0);
  origin_ = bar->value();
}

void PropertyTreeCtrl::Repaint() {
  // The rows' places are kept current without waiting for a paint, so that
  // hit tests and keys work on what the next paint will show.
  QPainter none;
  visible_.clear();
  int y = 0;
  // The painter has no device and is inactive, so DrawItem computes places without drawing.
  for (PropertyItem* c = root_.firstChild_; c; c = c->next_) y += c->DrawItem(none, ClientWidth(), 0, y);
  // Comes after the layout, because the editors are placed on the new value rectangles.
  RepositionControls();
  pane_->viewport()->update();
}

void PropertyTreeCtrl::Paint(QPainter& p) {
  // DrawItem does not reach rows under closed parents, so their old label rectangles are cleared
  // here.
  ForEachItem(nullptr, [](PropertyItem* it) {
    it->labelRect_ = QRect();
    return true;
  });
  visible_.clear();
  const QPalette& pal = palette();
  const QRect client = pane_->viewport()->rect();
  const bool enabled = isEnabled();
  p.fillRect(client, pal.color(QPalette::Button));
  p.fillRect(client.adjusted(2, 2, -2, -2), enabled ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
  p.fillRect(QRect(0, 0, 16, client.height()),
             (!(flags_ & kGutterFaceFlag) && enabled) ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
  p.setClipRect(client);
  int y = 0;
  for (PropertyItem* c = root_.firstChild_; c; c = c->next_) y += c->DrawItem(p, client.width(), 0, y);
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(16, 0, 16, client.height());
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(client.topLeft(), client.topRight());
  p.drawLine(client.topLeft(), client.bottomLeft());
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(client.bottomLeft(), client.bottomRight());
  p.drawLine(client.topRight(), client.bottomRight());
  if (pane_->IsDragging()) {
    // Painted last and combined by exclusive or, so the marker shows on light and dark ground; a
    // drag position of 120 covers pixels 118 to 121.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(pane_->DragPosition() - 2, 0, 4, client.height()), QBrush(Qt::white, Qt::Dense4Pattern));
  }
}

void PropertyTreeCtrl::FocusDrawn(PropertyItem* item) {
  // The other rows are deselected before the new one is selected; this can commit a row and run
  // the listener.
  ForEachItem(nullptr, [item](PropertyItem* it) {
    if (it->selected_ && it != item) it->SetSelected(false);
    return true;
  });
  if (item && item->detached_) item = nullptr;  // deleted by a listener meanwhile
  if (item && !item->selected_) item->SetSelected(true);
  // Selecting can commit as well, so the row is checked a second time.
  if (item && item->detached_) item = nullptr;
  const bool changed = focused_ != item;
  focused_ = item;
  if (item) EnsureVisible(item);
  Repaint();
  // Sent last, when focus, scroll position and layout are settled, so the listener may rebuild the
  // rows.
  if (changed) SendNotify(controls::kNotifyFocusChanged, item);
}

void PropertyTreeCtrl::MoveFocusBy(int delta) {
  if (visible_.empty()) return;
  auto it = std::find(visible_.begin(), visible_.end(), focused_);
  // With no focused row among the drawn ones, Down starts at the top and Up at the bottom.
  if (it == visible_.end()) {
    FocusDrawn(delta < 0 ? visible_.back() : visible_.front());
    return;
  }
  // Clamped, so the focus stops at the ends instead of wrapping round.
  const long pos = std::clamp<long>((it - visible_.begin()) + delta, 0, static_cast<long>(visible_.size()) - 1);
  FocusDrawn(visible_[static_cast<size_t>(pos)]);
}

void PropertyTreeCtrl::ToggleExpanded(PropertyItem* item) {
  item->SetExpanded(!item->expanded_);
  UpdateScrollRange();
  Repaint();
  // Has to follow Repaint, because it looks the row up in the rebuilt visible_.
  DropHiddenFocus();
}

void PropertyTreeCtrl::DropHiddenFocus() {
  if (!focused_ || IsDrawn(focused_)) return;
  // A focused row hidden by a closed parent gives up its selection and the focus, and the listener
  // hears of a change to null.
  focused_->SetSelected(false);
  focused_ = nullptr;
  SendNotify(controls::kNotifyFocusChanged, nullptr);
}
