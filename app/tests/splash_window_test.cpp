#include "app/splash_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimerEvent>

namespace {

class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    CSplashWindow::EnableSplash(false);
    CSplashWindow::SetStartupCompleteQuery([this] { return complete; });
  }
  void TearDown() override {
    CSplashWindow::HideSplash();
    CSplashWindow::EnableSplash(false);
    CSplashWindow::SetStartupCompleteQuery({});
    QCoreApplication::processEvents();
  }
  bool complete = false;
};

TEST_F(Splash, DisabledMakesNothingAndShowingTwiceMakesOneWindow) {
  EXPECT_EQ(CSplashWindow::ShowSplash(nullptr), nullptr);
  CSplashWindow::HideSplash();
  CSplashWindow::EnableSplash(true);
  CSplashWindow* first = CSplashWindow::ShowSplash(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CSplashWindow::ShowSplash(nullptr), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->size(), CSplashWindow::SplashBitmap().size());
  CSplashWindow::BringSplashToTop();
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  CSplashWindow::HideSplash();
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

TEST_F(Splash, ItClosesItselfAfterTenSeconds) {
  CSplashWindow::EnableSplash(true);
  CSplashWindow* splash = CSplashWindow::ShowSplash(nullptr);
  ASSERT_NE(splash, nullptr);
  ASSERT_NE(splash->TimerId(), 0);
  // The ten seconds pass at once here.
  QTimerEvent tick(splash->TimerId());
  QCoreApplication::sendEvent(splash, &tick);
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

TEST_F(Splash, InputClosesItOnlyOnceStartUpIsComplete) {
  CSplashWindow::EnableSplash(true);
  ASSERT_NE(CSplashWindow::ShowSplash(nullptr), nullptr);
  const QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  const QEvent other(QEvent::Paint);
  EXPECT_FALSE(CSplashWindow::SplashPreTranslate(key));
  EXPECT_NE(CSplashWindow::Current(), nullptr);
  complete = true;
  EXPECT_FALSE(CSplashWindow::SplashPreTranslate(other));
  EXPECT_NE(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(CSplashWindow::SplashPreTranslate(key));
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  EXPECT_FALSE(CSplashWindow::SplashPreTranslate(key));
}

}  // namespace
