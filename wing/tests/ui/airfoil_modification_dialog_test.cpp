#include "wing/ui/airfoil_modification_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "airfoils/tests/airfoil_test_support.h"
#include "platform/units_of_measure.h"
#include "wing/tests/wing_test_env.h"

namespace {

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

  fresh->setText("15");
  Control<QCheckBox>(&dialog, 1064)->setChecked(false);
  EXPECT_EQ(fresh->text(), "37.500");  // 15 % of 250 mm, read before the switch
  Control<QCheckBox>(&dialog, 1064)->setChecked(true);
  EXPECT_EQ(fresh->text(), "15.000");

  dialog.OnSpin(0, 1, false);
  EXPECT_EQ(fresh->text(), "16.00");
  dialog.accept();
  EXPECT_EQ(airfoil.Nome, "NACA 0012-Mod");
  double t, tp, c, cp, r, g;
  airfoil.MeasureShape(t, tp, c, cp, r, g);
  EXPECT_NEAR(t, 0.16, 3e-3);
}

TEST(AirfoilModificationDialog, CancelLeavesTheCallersAirfoil) {
  WingTestEnv env;
  CAirfoil airfoil = FourDigitAirfoil(0, 0, 0.12, 61, "NACA 0012");
  const double y = airfoil.XYSup[10].y;
  {
    CDialModificaProfilo dialog(airfoil, 250.0);
    Control<QLineEdit>(&dialog, 1756)->setText("20");
    dialog.OnPreview();
    dialog.reject();
  }
  EXPECT_EQ(airfoil.Nome, "NACA 0012");
  EXPECT_DOUBLE_EQ(airfoil.XYSup[10].y, y);
}

}  // namespace
