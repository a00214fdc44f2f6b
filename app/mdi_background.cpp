/*
 * Paints the background of an MDI area and makes two spots of it clickable links. An event filter
 * on the area's viewport replaces its painting and watches mouse moves and button releases.
 * Painting and hit testing both take their coordinates from one layout computed from the
 * viewport's width and height, so the texts and their link rectangles move together. A click
 * passes the address to a replaceable callback.
 */
#include "app/mdi_background.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "app/program_globals.h"
#include "display/qt/qt_painter.h"
#include "imaging/image.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace {

const QColor kFill(236, 255, 255);
const QColor kTitle(255, 99, 0);
const QColor kLink(128, 50, 0);

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Text drawn with its anchor at the right end or the middle of its baseline.
void DrawAnchored(QPainter& p, const QPoint& at, const QString& text, Qt::Alignment align) {
  const int w = p.fontMetrics().horizontalAdvance(text);
  // With a text 100 pixels wide and an anchor at x = 500, drawing starts at 400 for right, 450 for
  // centre and 500 otherwise.
  const int x = align & Qt::AlignRight ? at.x() - w : align & Qt::AlignHCenter ? at.x() - w / 2 : at.x();
  // drawText expects a baseline, so adding the ascent makes at.y() the top of the text.
  p.drawText(QPoint(x, at.y() + p.fontMetrics().ascent()), text);
}

QFont MakeFont(int height, int weight, bool italic, int characterWidth = 0) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, height));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  font.setItalic(italic);
  if (characterWidth > 0) {
    // Stretched so that the average character is that wide.
    const int natural = QFontMetrics(font).averageCharWidth();
    // The stretch is a percentage: a natural width of 20 and a wanted width of 30 give 150. A
    // natural width of 0 is skipped, as it would divide by zero.
    if (natural > 0) font.setStretch(std::clamp(100 * characterWidth / natural, 1, 4000));
  }
  return font;
}

}  // namespace

// For 1200 x 800 the title is 100 pixels high with characters 40 wide, and its right end is at
// (1137, 525), 3 pixels left of and above the shadow. Tiny windows can give sizes of 0, which
// MakeFont accepts.
MdiBackgroundLayout ComputeMdiBackgroundLayout(int w, int h) {
  MdiBackgroundLayout l;
  l.titleHeight = w / 12;
  l.titleWidth = w / 30;
  const int titleY = static_cast<int>(h * 0.66);
  l.titleShadow = {w - 60, titleY};
  l.title = {w - 63, titleY - 3};
  l.forumCaption = {w / 2, h - 40};
  l.forumAddress = {w / 2, h - 25};
  l.forumLink = QRect(QPoint(w / 2 - 75, h - 25), QPoint(w / 2 + 75, h - 10));
  const int webY = static_cast<int>(h * 0.84);
  l.webLink = QRect(QPoint(w - 260, webY), QPoint(w - 60, webY + 30));
  l.webAddress = {w - 60 + 2, webY + 2};
  return l;
}

// All four edges count as inside, matching rectangles built from two corner points.
bool InLink(const QRect& link, const QPoint& p) {
  return p.x() >= link.left() && p.x() <= link.right() && p.y() >= link.top() && p.y() <= link.bottom();
}

std::string CMdiBackground::WebSiteAddress() {
  CSettingsFile settings;
  return settings.GetString("Links", "WebSite", "https://velkorfoam.example.org");
}

std::string CMdiBackground::ForumAddress() {
  CSettingsFile settings;
  return settings.GetString("Links", "Forum", "https://velkorfoam.example.org/forum");
}

// The area is the parent, so Qt deletes this object with it.
CMdiBackground::CMdiBackground(QMdiArea* client) : QObject(client), client_(client) {
  openAddress = [](const std::string& address) { QDesktopServices::openUrl(QUrl(ToQ(address))); };
  viewport_ = client_->viewport();
  viewport_->installEventFilter(this);
  // Without tracking, moves arrive only while a button is held, and the cursor would not change on
  // hovering.
  client_->viewport()->setMouseTracking(true);
}

CMdiBackground::~CMdiBackground() = default;

bool CMdiBackground::HasPicture() const { return picture_ && picture_->IsValid(); }

// Must run inside the viewport's paint event, since it opens a painter on that widget.
void CMdiBackground::Paint(QWidget* viewport) {
  const int w = viewport->width(), h = viewport->height();
  QPainter p(viewport);
  p.fillRect(viewport->rect(), kFill);
  if (!pictureTried_) {
    // Set before the attempt, so a missing or unreadable picture is not looked for again at every
    // repaint.
    pictureTried_ = true;
    const std::string file = ProgramFolder + "Sfondo.bmp";
    if (platform::paths::FileExists(file))
      if (auto image = imaging::LoadFile(file)) picture_ = std::make_unique<imaging::Image>(std::move(*image));
  }
  if (HasPicture()) p.drawImage(QPoint(0, 0), display::qt::WrapPicture(*picture_));
  layout_ = ComputeMdiBackgroundLayout(w, h);
  const QString title = QStringLiteral("Velkor Foam ") + QString::fromLatin1(kProgramVersion);
  // The title's weight 1000 is past the heaviest weight a font has.
  p.setFont(MakeFont(layout_.titleHeight, 900, true, layout_.titleWidth));
  p.setPen(p.pen().color());
  // The shadow goes first so that the title covers it.
  DrawAnchored(p, layout_.titleShadow, title, Qt::AlignRight);
  p.setPen(kTitle);
  DrawAnchored(p, layout_.title, title, Qt::AlignRight);
  p.setFont(MakeFont(16, 200, false));
  DrawAnchored(p, layout_.forumCaption, ToQ(platform::LoadText(platform::text_id::kForumCaption)), Qt::AlignHCenter);
  // This pen stays in force for both addresses.
  p.setPen(kLink);
  DrawAnchored(p, layout_.forumAddress, ToQ(platform::FormatText(platform::text_id::kForumAddress, ForumAddress())),
               Qt::AlignHCenter);
  p.setFont(MakeFont(30, 800, false));
  DrawAnchored(p, layout_.webAddress, ToQ(WebSiteAddress()), Qt::AlignRight);
}

bool CMdiBackground::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the remembered viewport: asking the area for it while the
  // area is being destroyed would call into a half-destroyed object.
  if (viewport_.isNull() || watched != viewport_.data()) return QObject::eventFilter(watched, event);
  QWidget* viewport = viewport_.data();
  switch (event->type()) {
    case QEvent::Paint:
      Paint(viewport);
      // Stops the event here; otherwise the area would paint its own background over this one.
      return true;
    case QEvent::Resize:
      viewport->update();
      break;
    case QEvent::MouseMove: {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      layout_ = ComputeMdiBackgroundLayout(viewport->width(), viewport->height());
      // Set on every move, so the arrow returns once the pointer leaves a link.
      viewport->setCursor(InLink(layout_.webLink, at) || InLink(layout_.forumLink, at) ? Qt::PointingHandCursor
                                                                                        : Qt::ArrowCursor);
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      const QPoint at = mouse->position().toPoint();
      layout_ = ComputeMdiBackgroundLayout(viewport->width(), viewport->height());
      // The web link is tested first and wins where the rectangles overlap, as at (350, 280) in a
      // 600 x 300 viewport.
      if (InLink(layout_.webLink, at) && openAddress)
        openAddress(WebSiteAddress());
      else if (InLink(layout_.forumLink, at) && openAddress)
        openAddress(ForumAddress());
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
