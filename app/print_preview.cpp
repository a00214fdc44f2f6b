/*
 * Shows the pages of a print job as images in a window, either in a grid or enlarged, and leaves
 * the printing itself to a callback. User actions change the PreviewLayout; Relayout then feeds it
 * the viewport and paper sizes, fits the canvas and page bar, refreshes the buttons and asks for a
 * repaint. Painting and hit testing both take their rectangles from PageRects, so a click meets
 * the page drawn there. The Print and Close buttons emit closed() and leave the window's fate to
 * its owner.
 */
#include "app/print_preview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/printing.h"
#include "drawing/qvx_curve.h"
#include "platform/command_ids.h"
#include "platform/profile_store.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace cid = platform::command_id;

namespace {
constexpr double kMillimetresPerInch = 25.4;
// Where the preview's size is kept in the profile.
constexpr const char* kPreviewSection = "PrintPreview";
// A remembered size smaller than this is no use for a page.
constexpr int kLeastPreviewWidth = 400, kLeastPreviewHeight = 300;
// A first preview takes this share of the screen.
constexpr double kFirstPreviewShare = 0.8;

// A new grid choice needs its own case here, because the default text belongs to the 30 page
// command.
const char* MenuText(int command) {
  switch (command) {
    case cid::kPreviewPages1:
      return "1 page";
    case cid::kPreviewPages2:
      return "2 pages";
    case cid::kPreviewPages3:
      return "3 pages";
    case cid::kPreviewPages4:
      return "4 pages";
    case cid::kPreviewPages6:
      return "6 pages";
    case cid::kPreviewPages9:
      return "9 pages";
    case cid::kPreviewPages16:
      return "16 pages";
    case cid::kPreviewPages20:
      return "20 pages";
    case cid::kPreviewPages25:
      return "25 pages";
    default: return "30 pages";
  }
}
}  // namespace

// Passes painting and clicks on to the view, which holds the layout and the page source. Positions
// arrive in canvas coordinates, the same system as PageRects, however far the scroll area has
// moved. The plain pointer holds because the view stays an ancestor of the canvas and so outlives
// it.
class PreviewCanvas : public QWidget {
 public:
  explicit PreviewCanvas(CMultiPagePreviewView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("previewCanvas"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    view_->PaintPages(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) view_->ClickAt(event->position().toPoint());
  }
  // Arrives without a pressed button because the constructor turns on mouse tracking.
  void mouseMoveEvent(QMouseEvent* event) override {
    setCursor(view_->layout_.ZoomState() < kMostZoomState ? Qt::CrossCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
  }

 private:
  CMultiPagePreviewView* view_;
};

int& CMultiPagePreviewView::RememberedPages() {
  static int pages = 1;
  return pages;
}

// Both sides must reach the least size, so the 0 x 0 read from a profile without an entry falls
// through to the screen's share. A 1920 x 1080 screen then gives 1536 x 864, while 480 x 360 is
// raised to 400 x 300. An empty screen size means that no screen is known.
QSize CMultiPagePreviewView::OpeningSize(const QSize& remembered, const QSize& screen) {
  if (remembered.width() >= kLeastPreviewWidth && remembered.height() >= kLeastPreviewHeight)
    return screen.isEmpty() ? remembered : remembered.boundedTo(screen);  // a smaller screen than last time
  if (screen.isEmpty()) return {1024, 768};
  return {std::max(kLeastPreviewWidth, static_cast<int>(screen.width() * kFirstPreviewShare)),
          std::max(kLeastPreviewHeight, static_cast<int>(screen.height() * kFirstPreviewShare))};
}

void CMultiPagePreviewView::closeEvent(QCloseEvent* event) {
  if (platform::ProfileStore* profile = platform::Profile()) {
    // width() and height() leave out the window frame, as does the resize() that restores them, so
    // the window does not grow from one opening to the next.
    profile->WriteInt(kPreviewSection, "Width", width());
    profile->WriteInt(kPreviewSection, "Height", height());
  }
  QWidget::closeEvent(event);
}

// The number becomes the object name, 58116 giving "id58116", by which the widget can be looked
// up. The button has no parent yet; adding it to the bar's row gives it one.
QPushButton* CMultiPagePreviewView::Button(int id, const QString& text) {
  auto* b = new QPushButton(text);
  b->setObjectName(QStringLiteral("id%1").arg(id));
  return b;
}

CMultiPagePreviewView::CMultiPagePreviewView(PreviewSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)) {
  RememberedPages() = 1;
  {
    QSize remembered;
    if (const platform::ProfileStore* profile = platform::Profile())
      remembered = QSize(profile->GetInt(kPreviewSection, "Width", 0), profile->GetInt(kPreviewSection, "Height", 0));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(OpeningSize(remembered, screen ? screen->availableGeometry().size() : QSize()));
  }
  // A source that reports 0 pages still gets the range 1 to 1, so the range never runs backwards.
  layout_.SetPageRange(1, std::max(1, source_.pageCount));
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("id236"));
  auto* row = new QHBoxLayout(bar);
  QPushButton* print = Button(58116, QString::fromStdString(platform::LoadText(platform::text_id::kAppPrint)));
  first_ = Button(58121, QStringLiteral("|<"));
  previous_ = Button(58115, QStringLiteral("<"));
  next_ = Button(58114, QStringLiteral(">"));
  last_ = Button(58120, QStringLiteral(">|"));
  pages_ = Button(58119, QString::fromStdString(platform::LoadText(platform::text_id::kAppPagesNumber)));
  zoomIn_ = Button(58117, QStringLiteral("+"));
  zoomOut_ = Button(58118, QStringLiteral("-"));
  oneToOne_ = Button(2100, QStringLiteral("1 : 1"));
  QPushButton* close = Button(58112, QString::fromStdString(platform::LoadText(platform::text_id::kAppClose)));
  auto* landscape = new QCheckBox(QString::fromStdString(platform::LoadText(platform::text_id::kAppLandscapePrint)));
  landscape->setObjectName(QStringLiteral("id1000"));
  landscape->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{print, first_, previous_, next_, last_, pages_, zoomIn_, zoomOut_,
                                                    oneToOne_, close, landscape})
    row->addWidget(w);
  row->addStretch();

  pagesMenu_ = new QMenu(this);
  pagesMenu_->setObjectName(QStringLiteral("id130"));
  for (const PreviewGridChoice& c : kPreviewGridChoices) {
    QAction* a = pagesMenu_->addAction(QString::fromLatin1(MenuText(c.command)));
    a->setObjectName(QStringLiteral("id%1").arg(c.command));
    // The command is copied into the lambda, which runs long after the loop has ended.
    connect(a, &QAction::triggered, this, [this, command = c.command] { OnPagesCommand(command); });
  }

  scroll_ = new QScrollArea(this);
  // Relayout sets the canvas size itself. A resizable widget would be fitted to the viewport by
  // the scroll area, and an enlarged page could lose its size.
  scroll_->setWidgetResizable(false);
  canvas_ = new PreviewCanvas(this);
  canvas_->setMouseTracking(true);
  scroll_->setWidget(canvas_);
  // The window's own resize comes before its layout sizes the scroll area.
  scroll_->viewport()->installEventFilter(this);
  // This bar steps through pages, apart from the scroll area's own bars, which move an enlarged
  // page about.
  pageBar_ = new QScrollBar(Qt::Vertical, this);
  pageBar_->setObjectName(QStringLiteral("pageScroll"));
  auto* body = new QHBoxLayout;
  body->addWidget(scroll_, 1);
  body->addWidget(pageBar_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(bar);
  column->addLayout(body, 1);

  connect(print, &QPushButton::clicked, this, [this] {
    // Printing comes before the signal, since an owner may delete the view on closed() and source_
    // would go with it. Without a print callback the button just closes.
    if (source_.print) source_.print();
    emit closed();
  });
  connect(close, &QPushButton::clicked, this, [this] { emit closed(); });
  connect(first_, &QPushButton::clicked, this, [this] { layout_.FirstPage(); Relayout(); });
  connect(previous_, &QPushButton::clicked, this, [this] {
    layout_.SetCurrentPage(layout_.CurrentPage() - 1);
    Relayout();
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    layout_.SetCurrentPage(layout_.CurrentPage() + 1);
    Relayout();
  });
  connect(last_, &QPushButton::clicked, this, [this] { layout_.LastPage(); Relayout(); });
  connect(zoomIn_, &QPushButton::clicked, this, [this] { layout_.ZoomIn(); Relayout(); });
  connect(zoomOut_, &QPushButton::clicked, this, [this] { layout_.ZoomOut(); Relayout(); });
  connect(oneToOne_, &QPushButton::clicked, this, [this] { layout_.OneToOne(); Relayout(); });
  connect(pages_, &QPushButton::clicked, this,
          [this] { pagesMenu_->popup(pages_->mapToGlobal(pages_->rect().bottomLeft())); });
  // Qt sends this signal for user actions and not for setValue(), so the setValue() in Relayout
  // cannot start a loop. The slider's position has already moved but its value has not, which is
  // why the thumb case reads sliderPosition(). Relayout then writes the layout's page back to the
  // bar.
  connect(pageBar_, &QScrollBar::actionTriggered, this, [this](int action) {
    using S = PreviewLayout::Scroll;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: layout_.ScrollPages(S::LineDown); break;
      case QAbstractSlider::SliderSingleStepSub: layout_.ScrollPages(S::LineUp); break;
      case QAbstractSlider::SliderPageStepAdd: layout_.ScrollPages(S::PageDown); break;
      case QAbstractSlider::SliderPageStepSub: layout_.ScrollPages(S::PageUp); break;
      case QAbstractSlider::SliderToMinimum: layout_.ScrollPages(S::Top); break;
      case QAbstractSlider::SliderToMaximum: layout_.ScrollPages(S::Bottom); break;
      case QAbstractSlider::SliderMove: layout_.ScrollPages(S::Thumb, pageBar_->sliderPosition()); break;
      default: return;
    }
    Relayout();
  });
  Relayout();
}

bool CMultiPagePreviewView::OnPagesCommand(int command) {
  if (!layout_.ChoosePagesPerScreen(command)) return false;
  RememberedPages() = layout_.PagesShown();
  Relayout();
  return true;
}

void CMultiPagePreviewView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Relayout needs the scroll area and the buttons. The resize() in the constructor comes before
  // they exist, but Qt holds back the event of a hidden widget until it is shown.
  Relayout();
}

// The null checks cover events that arrive between installing the filter and creating the page
// bar. Showing or hiding that bar changes the viewport's width, and the grid is refitted through
// here. The base class result lets the event travel on to the viewport.
bool CMultiPagePreviewView::eventFilter(QObject* watched, QEvent* event) {
  // Zoomed in, the scroll bars come and go with the page: only the grid refits.
  if (scroll_ && pageBar_ && watched == scroll_->viewport() && event->type() == QEvent::Resize && layout_.ZoomState() == 0)
    Relayout();
  return QWidget::eventFilter(watched, event);
}

// Brings the widgets into line with the layout, so it must follow each change of page, grid or
// zoom. The viewport and page sizes go in first because the rectangles and scroll sizes read
// afterwards depend on them.
void CMultiPagePreviewView::Relayout() {
  const QSize client = scroll_->viewport()->size();
  layout_.CalcPageDisplaySize(client.width(), client.height(), 0);
  const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
  // Paper millimetres become whole screen dots: at 96 dpi, 210 x 297 mm gives 793 x 1122.
  layout_.SetUnscaledPageSize({static_cast<int>(source_.paperWidth * dpiX / kMillimetresPerInch),
                               static_cast<int>(source_.paperHeight * dpiY / kMillimetresPerInch)});
  if (layout_.ZoomState() == 0) {
    canvas_->resize(client);
    const bool several = layout_.MaxPage() - layout_.MinPage() > 0;
    pageBar_->setVisible(several);
    // The highest value is the first page of a last full screen: 10 pages shown 4 at a time give 1
    // to 7. With 3 pages and 4 places the sum is 0, and max() brings it back to 1.
    pageBar_->setRange(layout_.MinPage(), std::max(layout_.MinPage(), layout_.MaxPage() - layout_.PagesShown() + 1));
    pageBar_->setPageStep(1);
    // Follows setRange, because Qt cuts a value to the range in force.
    pageBar_->setValue(layout_.CurrentPage());
  } else {
    const PreviewSize s = layout_.ZoomedInScrollSize();
    canvas_->resize(s.cx, s.cy);
    pageBar_->hide();
  }
  UpdateButtons();
  // Turning a page can leave the canvas size unchanged, and then no resize would cause a repaint.
  canvas_->update();
}

// Buttons that move the same way share one query: first with previous, last with next, and 1 : 1
// with zoom out.
void CMultiPagePreviewView::UpdateButtons() {
  zoomIn_->setEnabled(layout_.CanZoomIn());
  zoomOut_->setEnabled(layout_.CanZoomOut());
  oneToOne_->setEnabled(layout_.CanZoomOut());
  first_->setEnabled(layout_.CanGoFirst());
  previous_->setEnabled(layout_.CanGoFirst());
  last_->setEnabled(layout_.CanGoLast());
  next_->setEnabled(layout_.CanGoLast());
}

// Index n is the place on the screen and shows page CurrentPage() + n. The list ends at the last
// page, so page 9 of 10 in a grid of four gives two rectangles.
std::vector<QRect> CMultiPagePreviewView::PageRects() const {
  std::vector<QRect> rects;
  for (int n = 0; n < layout_.PagesOnScreen() && layout_.CurrentPage() + n <= layout_.MaxPage(); ++n) {
    const PreviewRect r = layout_.PageRect(n);
    // The layout's right and bottom edges lie just outside the page, while QRect's corner points
    // belong to it: 10 to 110 becomes 10 to 109, still 100 wide.
    rects.emplace_back(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  }
  return rects;
}

void CMultiPagePreviewView::ClickAt(const QPoint& point) {
  const std::vector<QRect> rects = PageRects();
  for (size_t n = 0; n < rects.size(); ++n) {
    if (!rects[n].contains(point)) continue;
    // The rectangle and zoom state are kept from before the click, since Click and Relayout
    // replace them. A click between the pages matches no rectangle and changes nothing.
    const QRect before = rects[n];
    const int wasState = layout_.ZoomState();
    layout_.Click(static_cast<int>(n));
    Relayout();
    if (layout_.ZoomState() > 0 && wasState >= 0) {
      // Keep the clicked point in view, scaled with the page.
      const PreviewRect now = layout_.PageRect(0);
      // The click's place is kept as a share of the page: 50 dots into a width of 200 is 0.25,
      // which is 200 dots into a width of 800. Margins of half the viewport bring the point to the
      // middle as far as the scroll range allows.
      const double fx = before.width() > 0 ? double(point.x() - before.left()) / before.width() : 0.5;
      const double fy = before.height() > 0 ? double(point.y() - before.top()) / before.height() : 0.5;
      scroll_->ensureVisible(now.left + static_cast<int>(fx * now.Width()),
                             now.top + static_cast<int>(fy * now.Height()), scroll_->viewport()->width() / 2,
                             scroll_->viewport()->height() / 2);
    }
    return;
  }
}

void CMultiPagePreviewView::PaintPages(QPainter& painter) {
  painter.fillRect(canvas_->rect(), Qt::darkGray);
  const std::vector<QRect> rects = PageRects();
  for (size_t n = 0; n < rects.size(); ++n) {
    // The page inside its frame of 3 pixels (the shadow).
    const QRect frame = rects[n];
    const QRect page = frame.adjusted(0, 0, -3, -3);
    painter.fillRect(frame.translated(3, 3), Qt::black);
    // Each repaint renders the visible pages anew at their present size, so an enlarged page is
    // drawn in full detail, not stretched, and a slow render callback is felt on each repaint.
    QImage image(page.size(), QImage::Format_RGB32);
    // A frame of 3 pixels or less leaves no page, hence a null image that must not reach the
    // callback.
    if (image.isNull()) continue;
    image.fill(Qt::white);
    if (source_.render) source_.render(image, layout_.CurrentPage() + static_cast<int>(n));
    painter.drawImage(page.topLeft(), image);
    // The outline comes after the image, which would otherwise cover its left and top edges.
    painter.setPen(Qt::black);
    painter.drawRect(page);
  }
}

CMultiPagePreviewView* OpenPrintPreview(QPrinter& printer, const CQvxCurve& area,
                                        std::function<void(QImage&, int)> render, QWidget* parent,
                                        std::function<void()> print) {
  const CPrintAreaData* p = area.GetPrintAreaData();
  if (!p) {
    platform::ShowError(platform::LoadText(platform::text_id::kCommandFailed));
    return nullptr;
  }
  PreviewSource source;
  // Page count and paper size are read once, so a later change of the printer's set-up does not
  // reach the open preview's grid.
  source.pageCount = printing::PageCount(printer, *p);
  bool landscape = false;
  // The landscape flag is not needed further: width and height already follow the orientation.
  printing::PrintableSize(printer, source.paperWidth, source.paperHeight, landscape);
  source.render = std::move(render);
  source.print = std::move(print);
  // The window is returned hidden for the caller to show, and without a parent the caller must
  // also delete it.
  return new CMultiPagePreviewView(std::move(source), parent);
}
