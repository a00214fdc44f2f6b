/*
 * Puts a CAD viewer into a Qt scroll area: input and timer ticks go to viewer_, and its requests
 * for repaints, timers, beeps and messages come back through the host methods. A right click
 * builds a menu whose chosen id goes to OnCommand, which handles here only what RunViewerCommand
 * leaves. Viewer settings are shared between widgets, read when one is constructed and written
 * when one is destroyed. Painting puts a cached background under the elements that change with the
 * mouse.
 */
#include "wing_editors/ui/child_cad_viewer_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/dialog_help.h"
#include "controls/input_dialogs.h"
#include "display/qt/qt_painter.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "wing_editors/ui/full_screen_preview_dialog.h"
#include "wing_editors/ui/view_picture_cache.h"

namespace {

// Id 0 has two meanings, a separator in the list and "nothing chosen" in the result, so no command
// may use it. The id travels in the action's data.
int ExecMenu(QWidget* parent, const std::vector<wing_editors::ViewerMenuItem>& items, const QPoint& global) {
  QMenu menu(parent);
  for (const wing_editors::ViewerMenuItem& item : items) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(platform::qt::ToQ(item.text));
    a->setData(item.id);
    // Only ticked entries are made checkable; the others are added as plain commands.
    a->setCheckable(item.checked);
    a->setChecked(item.checked);
  }
  QAction* chosen = menu.exec(global);
  return chosen ? chosen->data().toInt() : 0;
}

// Works in the unit the user sees and leaves the conversion to the caller. Cancel gives nullopt,
// which can't be confused with a typed number.
std::optional<double> AskRadialSnapStep(QWidget* parent, double shown, const std::string& unit) {
  CDialInputValue ask(parent);
  ask.SetTexts(platform::LoadText(platform::text_id::kRadialSnapStep), unit);
  ask.Value = shown;
  ask.Decimals = 3;
  if (ask.exec() != QDialog::Accepted) return std::nullopt;
  return ask.Value;
}

}  // namespace

CChildCadViewerWidget::CChildCadViewerWidget(QWidget* parent) : QAbstractScrollArea(parent), viewer_(*this) {
  setObjectName(QStringLiteral("999"));
  setFrameShape(QFrame::StyledPanel);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 80);
  CSettingsFile ini;
  // Must come before the help line test below, which looks at the shared settings. The units
  // object is dereferenced here, so it has to exist before the first widget is made.
  wing_editors::ReadViewerSettings(ini, *g_pUnits());
  connect(&tipTimer_, &QTimer::timeout, this, [this] { viewer_.OnTimer(CChildCadViewer::kTipTimer); });
  connect(&measureTimer_, &QTimer::timeout, this, [this] { viewer_.OnTimer(CChildCadViewer::kMeasureTimer); });
  if (wing_editors::SharedViewerSettings().showHelpLine) viewer_.StartTips();
}

// Two timers serve all ids: kTipTimer gets its own, and every other id lands on the measure timer.
// A third id would need a branch here, in StopTimer and a connection in the constructor.
void CChildCadViewerWidget::StartTimer(int id, int milliseconds) {
  (id == CChildCadViewer::kTipTimer ? tipTimer_ : measureTimer_).start(milliseconds);
}

void CChildCadViewerWidget::StopTimer(int id) { (id == CChildCadViewer::kTipTimer ? tipTimer_ : measureTimer_).stop(); }

CChildCadViewerWidget::~CChildCadViewerWidget() {
  CSettingsFile ini;
  wing_editors::WriteViewerSettings(ini);
}

// Without a drawing no menu opens. When trackMenu is set it takes the place of the popup and
// returns the chosen id, with 0 for none.
void CChildCadViewerWidget::OnRButtonDown(const QPoint& client) {
  if (!viewer_.Drawing) return;
  const auto items = wing_editors::ViewerMenu(viewer_, wing_editors::SiblingCadAvailable());
  const QPoint global = viewport()->mapToGlobal(client);
  const int id = trackMenu ? trackMenu(items, global) : ExecMenu(this, items, global);
  if (id) OnCommand(id);
}

// RunViewerCommand is asked first and returns true for the commands it has dealt with. The rest
// are matched one by one, and an id that fits none, or a preview that isn't allowed, does nothing.
void CChildCadViewerWidget::OnCommand(int id) {
  CSettingsFile ini;
  if (wing_editors::RunViewerCommand(viewer_, id, ini)) return;
  if (id == wing_editors::kOpenInCad) {
    wing_editors::OnOpenInCad(viewer_);
    return;
  }
  if (id == wing_editors::kFullScreenPreview && viewer_.AllowFullScreen && viewer_.Drawing) {
    // The preview is given the viewer's drawing itself and runs modally, so the drawing must stay
    // alive until exec returns.
    CDialFullScreenPreview preview(*viewer_.Drawing, true, nullptr);
    preview.exec();
    return;
  }
  if (id == wing_editors::kHelpGraphicInput) {
    // The hook may be empty, in which case the command has no effect.
    if (controls::help::Hooks().openPage) controls::help::Hooks().openPage(wing_editors::kGraphicInputHelpPage);
    return;
  }
  if (id == wing_editors::kRadialSnapStep) {
    // The same units object serves for showing the step and for storing it, so the typed number is
    // read back in the unit it was shown in. After Cancel nothing is stored.
    const CUnitsOfMeasure& units = *g_pUnits();
    if (const auto typed = AskRadialSnapStep(this, wing_editors::RadialSnapStepShown(units), units.LengthUnitAbbrev()))
      wing_editors::StoreRadialSnapStep(*typed, units, ini);
  }
}

void CChildCadViewerWidget::RepaintNow() { viewport()->update(); }

// This clock is separate from the one in CCanvasWidget, so times from the two classes can't be
// compared.
double CChildCadViewerWidget::NowSeconds() const {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.nsecsElapsed() * 1e-9;
}

bool CChildCadViewerWidget::ShiftDown() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Both numbers are ignored and the system's own beep is sounded.
void CChildCadViewerWidget::Beep(int, int) { QApplication::beep(); }

void CChildCadViewerWidget::NotifyOwner(int message) {
  if (onPicked) onPicked(message);
}

// Moving the bars re-enters scrollContentsBy, which returns at once while the flag is set, so the
// viewer's position isn't overwritten halfway through.
void CChildCadViewerWidget::ScrollStateChanged() {
  if (syncing_) return;
  syncing_ = true;
  SyncScrollBars(*this, viewer_);
  syncing_ = false;
}

void CChildCadViewerWidget::scrollContentsBy(int, int) {
  if (syncing_) return;
  syncing_ = true;
  viewer_.SetScrollPositions(horizontalScrollBar()->value(), verticalScrollBar()->value(), false);
  syncing_ = false;
  viewport()->update();
}

// Called on every move and every paint, so the cursor is set only when its shape differs. The call
// from paintEvent catches changes that come without a mouse move.
void CChildCadViewerWidget::UpdateCursor() {
  const Qt::CursorShape shape = viewer_.HidesSystemCursor() ? Qt::BlankCursor : Qt::ArrowCursor;
  if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

void CChildCadViewerWidget::paintEvent(QPaintEvent*) {
  UpdateCursor();
  QPainter qp(viewport());
  // The viewport is marked opaque and Qt does not clear it, so this fill is needed. With no
  // drawing it is all that is shown.
  qp.fillRect(viewport()->rect(), Qt::white);
  if (!viewer_.Drawing) return;
  // The visible area is given in scroll coordinates, the ones the cached picture is placed by. The
  // size asked for follows the screen and not the window, with 1920 x 1080 used when no screen is
  // known.
  const QRect visible(viewer_.ScrollX(), viewer_.ScrollY(), viewport()->width(), viewport()->height());
  // The background is the costly part: a screen-sized picture around the
  // visible area.
  cache_.Paint(qp, visible, screen() ? screen()->size() : QSize(1920, 1080),
               [this](display::Painter& p, int left, int top) { viewer_.DrawQvx_Video(p, left, top); });
  // Drawn afresh on each paint and after the picture, so these elements lie on top and never
  // become part of the cache.
  display::qt::QtPainter painter(qp, nullptr);
  viewer_.DisegnaElementiDinamici(painter);
}

void CChildCadViewerWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The viewer fits to the size it was last told, so this comes before ZoomFit.
  viewer_.SetViewportSize(viewport()->width(), viewport()->height());
  if (fitted_) viewer_.ZoomFit();
  ScrollStateChanged();
}

void CChildCadViewerWidget::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  viewer_.SetViewportSize(viewport()->width(), viewport()->height());
  // fitted_ also keeps resizeEvent from fitting before the widget has been shown once.
  if (!fitted_) {
    fitted_ = true;
    viewer_.ZoomFit();
  }
}

void CChildCadViewerWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // In a move event button() is always NoButton, so the held left button is read from buttons().
  viewer_.OnMouseMove(p.x(), p.y(), event->buttons().testFlag(Qt::LeftButton));
  UpdateCursor();
}

void CChildCadViewerWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    viewer_.OnLButtonDown(p.x(), p.y());
  else if (event->button() == Qt::MiddleButton)
    viewer_.OnMButtonDown();
  else if (event->button() == Qt::RightButton)
    OnRButtonDown(p);
}

void CChildCadViewerWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) viewer_.OnLButtonUp(p.x(), p.y());
}

// Qt sends this event in place of the second press, so the viewer gets down, up, double click, up
// and no second OnLButtonDown.
void CChildCadViewerWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) viewer_.OnLButtonDblClk(p.x(), p.y());
}

void CChildCadViewerWidget::wheelEvent(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  viewer_.HandleMouseWheel(event->angleDelta().y(), viewport()->rect().contains(p), p.x(), p.y());
  // Accepting stops the event from going on to the parent widget.
  event->accept();
}

void CChildCadViewerWidget::keyPressEvent(QKeyEvent* event) {
  // An Escape left unaccepted would travel up to the parent, where a dialog would close on it.
  if (event->key() == Qt::Key_Escape) {
    viewer_.CancelInput();
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}
