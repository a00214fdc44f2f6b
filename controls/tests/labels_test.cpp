/*
 * Exercises a styled text label and a clickable link label through their public accessors and
 * rendered output. Style flags and fonts are set in one call and read back, while link clicks are
 * sent with QTest and counted by a signal spy. The events are delivered synchronously, so each
 * count can be checked on the next line.
 */
#include "controls/labels.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FontLabel, FlagsOnlySwitchAttributesOn) {
  CFontLabel label;
  label.SetFontAndColor("Arial", 14, Qt::red, 0x21);
  EXPECT_TRUE(label.IsBold());
  EXPECT_TRUE(label.TextAlignment() & Qt::AlignHCenter);
  EXPECT_EQ(label.TextColor(), QColor(Qt::red));
  EXPECT_EQ(label.PaintFont().pixelSize(), 14);
  EXPECT_EQ(label.PaintFont().weight(), QFont::Black);
  // Flags of 0 leave the bold from 0x21 in place, yet the alignment goes back to left.
  label.SetFontAndColor("Arial", 14, Qt::red, 0);
  EXPECT_TRUE(label.IsBold());
  EXPECT_TRUE(label.TextAlignment() & Qt::AlignLeft);
  label.SetStyleFlags(0x80);
  EXPECT_TRUE(label.TextAlignment() & Qt::AlignRight);
}

TEST(FontLabel, UnusableFontFallsBackToTheDefault) {
  CFontLabel label;
  label.setText("Note");
  label.resize(120, 40);
  for (int height : {-14, 0, 1000000}) {
    label.SetFontAndColor("No Such Face Anywhere", height, Qt::blue, 0x01);
    QPixmap target(label.size());
    label.render(&target);  // paints, never asks the user anything
    if (height == 1000000) {
      EXPECT_EQ(label.PaintFont(), QApplication::font());
    }
  }
  EXPECT_EQ(controls::MakeLabelFont("", 0, false, false, false, false, false).pointSizeF(),
            QApplication::font().pointSizeF());
}

TEST(LinkLabel, ClicksReachTheParentOnlyAsALink) {
  CLinkLabel link;
  link.SetText("www.example.org");
  link.resize(120, 20);
  link.SetLinkCursor(QCursor(Qt::PointingHandCursor));
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  QSignalSpy clicked(&link, &CLinkLabel::clicked);
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  link.SetLink(false);
  // With the link turned off, the same click emits nothing and the count stays at 1.
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  link.SetTextColor(Qt::blue);
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
}

}  // namespace
