/*
 * Checks the custom push buttons on two levels. The pure layout and picture rules in the controls
 * namespace are called directly with numbers, so their results can be worked out by hand. The
 * widgets are then built on a shown host window, driven with mouse events or state changes, and
 * painted with grab() before their rectangles, pictures or pixels are read. The two levels meet in
 * numbers such as the 5-pixel bitmap margin, which the pixel positions of the widget tests rely
 * on.
 */
#include "controls/buttons.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/button_rules.h"

namespace {

using controls::Box;

TEST(ButtonRules, IconLeftOfACentredCaption) {
  // A 32 x 32 icon and "OK" (about 15 pixels) on a 100-pixel button.
  const auto l = controls::LayOutIconButton({0, 0, 100, 40}, 32, 32, true, 15, false, 1, 1);
  // The division is not cut off early: 42.5 + 3 - 32 = 13.5, which becomes 13.
  EXPECT_EQ(l.icon.left, 13);  // (100 - 15) / 2 + 3 - 32, truncated
  // The caption space starts 3 pixels after the icon's width, 32 + 3 = 35, not after the icon's
  // actual right edge.
  EXPECT_EQ(l.caption.left, 35);
  EXPECT_EQ(l.caption.Right(), 100);
  EXPECT_EQ(l.icon.top, 4);
  // A long caption: the icon stays 2 pixels in.
  EXPECT_EQ(controls::LayOutIconButton({0, 0, 100, 40}, 32, 32, true, 90, false, 1, 1).icon.left, 2);
  // No caption: centred; pressed: one pixel right and down.
  const auto alone = controls::LayOutIconButton({0, 0, 100, 40}, 32, 32, false, 0, true, 1, 1);
  // Centred is (100 - 32) / 2 = 34 and (40 - 32) / 2 = 4; the press offset of 1, 1 gives 35, 5.
  EXPECT_EQ(alone.icon, (Box{35, 5, 32, 32}));
}

TEST(ButtonRules, WhichPicture) {
  // The second icon needs the last flag set. Either of the first two flags cancels it alone; the
  // third and fourth are tried together here.
  EXPECT_TRUE(controls::IconButtonUsesSecondIcon(false, false, false, false, true));
  EXPECT_FALSE(controls::IconButtonUsesSecondIcon(true, false, false, false, true));
  EXPECT_FALSE(controls::IconButtonUsesSecondIcon(false, true, false, false, true));
  EXPECT_FALSE(controls::IconButtonUsesSecondIcon(false, false, true, true, true));
  EXPECT_FALSE(controls::IconButtonUsesSecondIcon(false, false, false, false, false));
  // The first flag wins over the second, so with both set the picture is 1 and not 2.
  EXPECT_EQ(controls::HoverButtonPicture(true, true), 1);
  EXPECT_EQ(controls::HoverButtonPicture(false, true), 2);
  EXPECT_EQ(controls::HoverButtonPicture(false, false), 0);
  // The flags rank from left to right: the first gives 1 even if the second is set, the second
  // gives 2 even if the third is set, and the third alone gives 3.
  EXPECT_EQ(controls::MappedButtonPicture(true, true, false), 1);
  EXPECT_EQ(controls::MappedButtonPicture(false, true, true), 2);
  EXPECT_EQ(controls::MappedButtonPicture(false, false, true), 3);
  EXPECT_EQ(controls::MappedButtonPicture(false, false, false), 0);
}

TEST(ButtonRules, GradientButtonPlaces) {
  const Box client{0, 0, 120, 30};
  // Mode 0 has no caption: the bitmap is centred at (120 - 20) / 2 = 50 and (30 - 20) / 2 = 5, and
  // the caption space has no width.
  const auto centred = controls::LayOutGradientButton(client, 0, 20, 20, false);
  EXPECT_EQ(centred.bitmap, (Box{50, 5, 20, 20}));
  EXPECT_EQ(centred.captionSpace.width, 0);
  // In mode 1 the bitmap stands 5 pixels in from the left, and the pressed state moves it by one
  // to 6, 6.
  const auto one = controls::LayOutGradientButton(client, 1, 20, 20, true);
  EXPECT_EQ(one.bitmap, (Box{6, 6, 20, 20}));
  EXPECT_EQ(one.captionSpace.left, 30);
  // Mode 2 starts the caption space right at the bitmap's edge, 5 + 20 = 25. Without a bitmap the
  // margin goes too and the space starts at 0.
  EXPECT_EQ(controls::LayOutGradientButton(client, 2, 20, 20, false).captionSpace.left, 25);
  EXPECT_EQ(controls::LayOutGradientButton(client, 2, 0, 0, false).captionSpace.left, 0);
  // The bitmap already fills the 20-pixel button, so the width left for the caption stops at 0 and
  // does not turn negative.
  EXPECT_EQ(controls::LayOutGradientButton({0, 0, 20, 30}, 1, 20, 20, false).captionSpace.width, 0);
}

QIcon SolidIcon(QColor c) {
  QPixmap pm(32, 32);
  pm.fill(c);
  return QIcon(pm);
}

class ButtonsTest : public ::testing::Test {
 protected:
  // The buttons are created with the host as parent, which deletes them, so the tests never do. A
  // failed wait here is fatal and the test body does not run.
  void SetUp() override {
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  QWidget host;
};

TEST_F(ButtonsTest, IconButtonPlacesIconAndCaption) {
  auto* b = new CIconButton(&host, 1501);
  b->setGeometry(0, 0, 100, 40);
  b->setText("OK");
  b->SetFlat(false);
  b->SetIcon(SolidIcon(Qt::red), SolidIcon(Qt::blue));
  b->show();
  // grab() paints the button at once, so the rectangles read next belong to the text and icons
  // just set.
  b->grab();
  EXPECT_GE(b->IconRect().left(), 2);
  EXPECT_EQ(b->CaptionRect().left(), b->IconRect().width() + 3);
  // The caption is centred in its space, which overlaps the icon's area, so the start of the text
  // itself has to be compared with the icon.
  const int textLeft =
      b->CaptionRect().left() + (b->CaptionRect().width() - QFontMetrics(b->font()).horizontalAdvance("OK")) / 2;
  EXPECT_GT(textLeft, b->IconRect().right());
  EXPECT_TRUE(b->ShowsSecondIcon());

  // Without a caption the icon is centred and moves while pressed.
  b->setText(QString());
  b->grab();
  const QRect idle = b->IconRect();
  // QRect::center() works on whole pixels: an icon 32 wide at 34 spans 34 to 65, centre 49, the
  // same as for 0 to 99.
  EXPECT_EQ(idle.center().x(), b->rect().center().x());
  b->setDown(true);
  b->grab();
  EXPECT_EQ(b->IconRect().topLeft(), idle.topLeft() + QPoint(1, 1));
  EXPECT_FALSE(b->ShowsSecondIcon());
  b->setDown(false);
}

TEST_F(ButtonsTest, IconButtonClicksCheckAndDisable) {
  auto* b = new CIconButton(&host, 1502, true);
  b->setGeometry(0, 0, 80, 30);
  b->show();
  QSignalSpy clicks(b, &QAbstractButton::clicked);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(b->GetCheck(), 1);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(b->GetCheck(), 0);
  EXPECT_EQ(clicks.count(), 2);
  // Any nonzero value counts as checked and is stored as 1.
  b->SetCheck(2);
  EXPECT_EQ(b->GetCheck(), 1);

  auto* plain = new CIconButton(&host, 1503);
  plain->setGeometry(0, 40, 80, 30);
  plain->show();
  QSignalSpy plainClicks(plain, &QAbstractButton::clicked);
  // As the platform delivers a double click: press, release, double click, release.
  const QPoint c = plain->rect().center();
  QTest::mouseClick(plain, Qt::LeftButton, Qt::NoModifier, c);
  // The double click is sent by hand to get exactly the sequence named above. sendEvent() delivers
  // it before returning and does not take ownership, so a local event is enough.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, c, plain->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(plain, &dbl);
  QTest::mouseRelease(plain, Qt::LeftButton, Qt::NoModifier, c);
  EXPECT_EQ(plainClicks.count(), 2);  // a double click is two clicks
  plain->SetCheck(1);  // not a check box: ignored
  EXPECT_EQ(plain->GetCheck(), 0);

  // A second focusable widget gives the focus somewhere to go when the focused button is disabled.
  auto* other = new QPushButton("x", &host);
  other->setGeometry(100, 0, 40, 30);
  other->show();
  plain->setFocus();
  plain->setEnabled(false);
  EXPECT_FALSE(plain->hasFocus());
}

TEST_F(ButtonsTest, GradientToggleAndCaption) {
  auto* b = new CGradientButton(&host, 1510);
  b->setGeometry(0, 0, 120, 30);
  b->SetButtonKind(CGradientButton::kToggle);
  b->SetTextMode(1);
  b->setText("SNAP");
  QImage bmp(20, 20, QImage::Format_RGB32);
  bmp.fill(QColor(255, 0, 255));
  // This single dark pixel on the transparent magenta is what the disabled drawing is checked
  // against further down.
  bmp.setPixel(10, 10, qRgb(0, 0, 0));
  b->SetBitmap(bmp);
  b->show();
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(b->GetCheck());
  const QImage shown = b->grab().toImage();
  EXPECT_TRUE(b->CaptionBold());
  // The magenta corner of the bitmap lets the button show through.
  EXPECT_NE(shown.pixelColor(5, 5), QColor(255, 0, 255));
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_FALSE(b->GetCheck());
  // Released outside: no toggle.
  QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(500, 500));
  EXPECT_FALSE(b->GetCheck());
  // Disabled: the bitmap's dark pixel is embossed in the shadow colour.
  b->setEnabled(false);
  // The bitmap starts at 5, 5 on the button, so its pixel 10, 10 lands on 15, 15; the light copy
  // lies one pixel further right and down.
  const QImage disabled = b->grab().toImage();
  EXPECT_EQ(disabled.pixelColor(5 + 10, 5 + 10), b->palette().color(QPalette::Dark));
  EXPECT_EQ(disabled.pixelColor(5 + 11, 5 + 11), b->palette().color(QPalette::Light));
  b->setEnabled(true);
  b->SetCheck(true);
  EXPECT_TRUE(b->GetCheck());
  // Changing to a push button drops the checked state, as only a toggle keeps one.
  b->SetButtonKind(CGradientButton::kPush);
  EXPECT_FALSE(b->GetCheck());
  // An unknown mode is ignored, and the mode set before stays.
  b->SetTextMode(9);
  EXPECT_EQ(b->GetTextMode(), 1);

  // Mode 2: a short caption centred in the space, a long one cut with an ellipsis.
  b->SetTextMode(2);
  b->setText("Go");
  b->grab();
  // The space runs from 25, the 5-pixel margin plus the 20-pixel bitmap, to the right edge at 120.
  // Its centre is 72 in whole pixels, and the tolerance of 2 covers rounding of the text width.
  const int spaceCentre = (25 + 120) / 2;
  EXPECT_NEAR(b->CaptionRect().center().x(), spaceCentre, 2);
  b->setText("A caption much longer than the space");
  b->grab();
  EXPECT_TRUE(b->ShownCaption().endsWith(QChar(0x2026)));
  // The key marker is read, not drawn.
  b->setText("&Go");
  b->grab();
  EXPECT_EQ(b->ShownCaption(), "Go");
}

TEST(ButtonCaptions, KeyMarkersAreReadAsPushButtonsReadThem) {
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {{"&New Project", "New Project"}, {"Save &As...", "Save As..."}, {"Fish && Chips", "Fish & Chips"},
               {"&&&Undo", "&Undo"},           {"Tail&", "Tail"},            {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(controls::CaptionWithoutMnemonic(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
}

TEST_F(ButtonsTest, HoverAndMappedButtons) {
  QImage strip(60, 20, QImage::Format_RGB32);
  strip.fill(QColor(192, 192, 192));
  auto* hover = new CHoverButton(&host, 1520);
  EXPECT_TRUE(hover->LoadBitmap(strip));
  // The strip is cut into three pictures, 60 / 3 = 20 wide, and the button takes the size of one.
  EXPECT_EQ(hover->size(), QSize(20, 20));
  // The grey 192, 192, 192 in the strip stands for the button face and is replaced by the
  // palette's colour.
  EXPECT_EQ(hover->Picture(0).pixelColor(0, 0), hover->palette().color(QPalette::Button));
  EXPECT_TRUE(hover->toolTip().isEmpty());
  hover->SetToolTipText("Zoom", true);
  EXPECT_EQ(hover->toolTip(), "Zoom");
  EXPECT_EQ(hover->ShownPicture(), 0);

  auto* placeholder = new QPushButton(&host);
  placeholder->setObjectName("id1530");
  placeholder->setGeometry(10, 100, 50, 30);
  QImage four(80, 16, QImage::Format_RGB32);
  four.fill(QColor(192, 192, 192));
  // The placeholder is found by its object name, "id" plus the number. The new button takes over
  // its name and position, but its size comes from the strip: 80 / 4 = 20 by 16, not 50 by 30.
  CMappedBitmapButton* mapped = CMappedBitmapButton::AttachToDlgItem(1530, &host, four);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->objectName(), "id1530");
  EXPECT_EQ(mapped->size(), QSize(20, 16));
  EXPECT_EQ(mapped->pos(), QPoint(10, 100));
  EXPECT_EQ(mapped->PictureCount(), 4);
  QPalette p = mapped->palette();
  p.setColor(QPalette::Button, QColor(0, 100, 200));
  // A palette change has to recolour pictures that were already loaded.
  mapped->setPalette(p);
  EXPECT_EQ(mapped->Picture(0).pixelColor(3, 3), QColor(0, 100, 200));
  mapped->setEnabled(false);
  EXPECT_EQ(mapped->ShownPicture(), 3);
  EXPECT_EQ(CMappedBitmapButton::AttachToDlgItem(9999, &host, four), nullptr);
}

}  // namespace
