/*
 * Drives the airfoil modification dialog through its methods and through Qt key, mouse and wheel
 * events, then checks its controls, its preview and the airfoil it was given. The dialog is built
 * over the caller's CAirfoil: accepting it writes the changed shape and a name ending in "-Mod"
 * back, rejecting it leaves the airfoil alone. Controls are reached by number through Control.
 * Where a test reads lengths, the program units are set before the dialog is built and the chord
 * is 250 mm.
 */
#include "wing/ui/airfoil_modification_dialog.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "airfoils/tests/airfoil_test_support.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "project/tests/wing_test_env.h"

namespace {

// Looks a child up by its object name, "id" followed by the number, and by its type. The result is
// null when either does not match, so a wrong T for an existing id gives null too.
template <class T>
T* Control(QWidget* dialog, int id) {
  return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}

TEST(AirfoilModificationDialog, UnitSwitchShowsLengthsAndOkHandsBackTheModifiedAirfoil) {
  WingTestEnv env;
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  CAirfoil airfoil = FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012");
  CDialModificaProfilo dialog(airfoil, 250.0);
  auto* measured = Control<QLineEdit>(&dialog, 1755);
  auto* fresh = Control<QLineEdit>(&dialog, 1756);
  ASSERT_NE(measured, nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(measured->text().startsWith("12.0"));
  EXPECT_FALSE(Control<QLineEdit>(&dialog, 1674)->isEnabled());  // symmetric: no camber edit
  EXPECT_EQ(Control<QLabel>(&dialog, 1107)->text(), "250.00 mm");

  // The edit holds a percentage of the chord while box 1064 is checked and a length while it is
  // not. Switching converts the typed value, so 37.5 mm on a 250 mm chord must come back as 15 %.
  fresh->setText("15");
  Control<QCheckBox>(&dialog, 1064)->setChecked(false);
  EXPECT_EQ(fresh->text(), "37.500");  // 15 % of 250 mm, read before the switch
  Control<QCheckBox>(&dialog, 1064)->setChecked(true);
  EXPECT_EQ(fresh->text(), "15.000");

  // One spin step adds a whole percent to the typed value, 15 to 16, and accept has to take the
  // stepped value.
  dialog.OnSpin(0, 1, false);
  EXPECT_EQ(fresh->text(), "16.00");
  dialog.accept();
  EXPECT_EQ(airfoil.Nome, "NACA 0012-Mod");
  double t, tp, c, cp, r, g;
  // MeasureShape fills in fractions of the chord while the edits show percent, so 16 % is compared
  // as 0.16.
  airfoil.MeasureShape(t, tp, c, cp, r, g);
  EXPECT_NEAR(t, 0.16, 3e-3);
}

TEST(AirfoilModificationDialog, GermanTextsShowWhole) {
  // The catalogue is declared before the dialog, so the dialog is built while it is loaded and is
  // destroyed before it goes.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  WingTestEnv env;
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  CAirfoil airfoil = FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012");
  CDialModificaProfilo dialog(airfoil, 250.0);
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "airfoil modification"), std::vector<std::string>{});
}

// The camber shown is the section's own, above its chord line, and the
// camber typed is the camber the section gets.
TEST(AirfoilModificationDialog, ShowsTheSectionsCamberAndGivesTheCamberTyped) {
  WingTestEnv env;
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  CAirfoil airfoil = FourDigitAirfoil(0.04, 0.4, 0.15, 160, "NACA 4415");
  CDialModificaProfilo dialog(airfoil, 250.0);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* measured = Control<QLineEdit>(&dialog, 1669);
  auto* fresh = Control<QLineEdit>(&dialog, 1674);
  ASSERT_NE(measured, nullptr);
  ASSERT_NE(fresh, nullptr);
  // 4.00 % to the hundredth (the edit shows thousandths).
  EXPECT_EQ(QString::number(measured->text().toDouble(), 'f', 2), "4.00") << measured->text().toStdString();
  EXPECT_TRUE(fresh->isEnabled());
  // Key strokes replace the old text because setText would not emit the textEdited signal that
  // real typing does.
  fresh->selectAll();
  QTest::keyClick(fresh, Qt::Key_Delete);
  QTest::keyClicks(fresh, "3");
  QTest::mouseClick(Control<QPushButton>(&dialog, 1034), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(airfoil.Nome, "NACA 4415-Mod");
  double t, tp, c, cp, r, g;
  airfoil.MeasureShape(t, tp, c, cp, r, g);
  EXPECT_NEAR(c, 0.03, 5e-5);
  EXPECT_NEAR(t, 0.1502, 2e-4);  // the thickness stays
  // A second dialog measures the changed airfoil afresh, which shows that the new camber went into
  // the shape and not just into the first dialog's edit.
  CDialModificaProfilo again(airfoil, 250.0);
  const QString shown = Control<QLineEdit>(&again, 1669)->text();
  EXPECT_EQ(QString::number(shown.toDouble(), 'f', 2), "3.00") << shown.toStdString();
}

TEST(AirfoilModificationDialog, CancelLeavesTheCallersAirfoil) {
  WingTestEnv env;
  CAirfoil airfoil = FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012");
  // One point is noted before the dialog exists, since the name alone would not reveal that a
  // preview had moved the outline.
  const double y = airfoil.XYSup[10].y;
  {
    // The inner scope destroys the dialog before the checks, so a change made on destruction would
    // show as well. The preview runs before the reject because that is when the 20 % shape could
    // reach the caller's airfoil.
    CDialModificaProfilo dialog(airfoil, 250.0);
    Control<QLineEdit>(&dialog, 1756)->setText("20");
    dialog.OnPreview();
    dialog.reject();
  }
  EXPECT_EQ(airfoil.Nome, "NACA 0012");
  EXPECT_DOUBLE_EQ(airfoil.XYSup[10].y, y);
}

// The preview is the wing editors' viewer: the wheel zooms about the mouse
// and a short press-and-release measures instead of panning.
TEST(AirfoilModificationDialog, ThePreviewViewerZoomsAboutTheMouseAndTakesClicks) {
  WingTestEnv env;
  CAirfoil airfoil = FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012");
  CDialModificaProfilo dialog(airfoil, 250.0);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  CChildCadViewerWidget& widget = dialog.Viewer();
  CChildCadViewer& viewer = widget.Viewer();
  // The viewer has to point at the model's own drawing object; an equal copy would fail here.
  ASSERT_EQ(viewer.Drawing, &dialog.Model().GetDrawing());
  ASSERT_TRUE(viewer.HasEntities());
  const int fitted = viewer.ScrollWidth();
  // The point lies a third of the way across, off the centre, so a zoom about the middle of the
  // view would shift it and fail the comparison below.
  const QPoint at(widget.viewport()->width() / 3, widget.viewport()->height() / 2);
  const CPoint2D before = viewer.ClientToWorld(at.x(), at.y());
  // An angle delta of 120 is one notch of an ordinary wheel, and one notch widens the scroll range
  // by half.
  QWheelEvent wheel(QPointF(at), QPointF(widget.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget.viewport(), &wheel);
  EXPECT_EQ(viewer.ScrollWidth(), static_cast<int>(fitted * 1.5));
  const CPoint2D after = viewer.ClientToWorld(at.x(), at.y());
  EXPECT_NEAR(after.x, before.x, 2.0 / viewer.Mapping().scaleX);
  EXPECT_NEAR(after.y, before.y, 2.0 / viewer.Mapping().scaleX);

  QTest::mousePress(widget.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // A move event names no button of its own but lists the left one as held. The shift of 3 by 2
  // pixels is small enough that the release still counts as a click, which starts a measurement;
  // Escape then ends it.
  QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(3, 2)), QPointF(widget.viewport()->mapToGlobal(at)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget.viewport(), &move);
  QTest::mouseRelease(widget.viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(3, 2));
  EXPECT_EQ(viewer.MeasureState(), 1);
  QTest::keyClick(&widget, Qt::Key_Escape);
  EXPECT_EQ(viewer.MeasureState(), 0);
  EXPECT_GE(widget.CacheRenders(), 1);

  // The right button's menu: "Fit to screen" brings the fitted view back.
  std::vector<int> offered;
  // The hook takes the place of the popup menu, which would otherwise wait for a user. It notes
  // the ids on offer, and the id it returns is carried out as the chosen command.
  widget.trackMenu = [&](const std::vector<wing_editors::ViewerMenuItem>& items, const QPoint&) {
    for (const auto& i : items) offered.push_back(i.id);
    return static_cast<int>(wing_editors::kFitToScreen);
  };
  QTest::mousePress(widget.viewport(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(offered.size(), 15u);  // no hand-over to the sibling program
  EXPECT_EQ(viewer.ScrollWidth(), fitted);
}

TEST(AirfoilModificationDialog, F1OpensItsPageEveryControlHasAPopupAndTheButtonsReadAsTheProgramsOwn) {
  WingTestEnv env;
  ScopedProgramUnits mm(CUnitsOfMeasure::WithCode(0));
  CAirfoil airfoil = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412");
  CDialModificaProfilo dialog(airfoil, 250.0);
  const std::string caption = dialog.windowTitle().toStdString();
  EXPECT_NE(controls::testing::ShippedTopicPage(controls::testing::TopicOfF1(dialog)).find(caption), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog, CDialModificaProfilo::kDialogId), std::vector<int>{});
  // The expected captions come from the string table, so the check holds in whichever language is
  // loaded.
  EXPECT_EQ(Control<QPushButton>(&dialog, 1)->text().toStdString(), platform::LoadText(platform::text_id::kOkButton));
  EXPECT_EQ(Control<QPushButton>(&dialog, 2)->text().toStdString(),
            platform::LoadText(platform::text_id::kCancelButtonMnemonic));
}

}  // namespace
