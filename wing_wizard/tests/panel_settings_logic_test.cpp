/*
 * Checks the editable copy of a panel's settings: it is loaded from the panel, compared with it to
 * tell whether something is pending, and applied to it and to the neighbours that share its ends.
 * Angles are in degrees in the copy and in radians with the opposite sign for the washout in the
 * panel, so the values are followed both ways. A second test covers turning the washout position
 * from a percentage into the stored fraction.
 */
#include "wing_wizard/panel_settings_logic.h"

#include <gtest/gtest.h>

#include "project/progetto.h"
#include "wing/wing_panel.h"

namespace {

using wing_wizard::PanelSettingsEdit;

TEST(PanelSettings, ApplyingOnAPanelSetsTheNeighboursSharedEnds) {
  CPannelli panels(nullptr);
  // Three panels, so that the edited one in the middle has a neighbour at each end, with root
  // names that show which end was overwritten.
  for (const char* name : {"A", "B", "C"}) panels.AddNew()->ProfiloInizio.Nome = std::string(name) + "-root";
  PanelSettingsEdit e = wing_wizard::LoadPanelSettingsEdit(*panels.items[1]);
  EXPECT_FALSE(wing_wizard::PanelSettingsPending(e, *panels.items[1], 0.01));
  e.root.Nome = "root-of-B";
  e.tip.Nome = "tip-of-B";
  e.rootTEMM = 0.5;
  e.tipTEMM = 0.3;
  e.rootWashoutDegrees = 2.0;
  e.tipWashoutType = 1;
  e.tipWashoutDegrees = -1.0;
  e.dihedralType = 2;  // the hidden choice is stored as an angle
  e.dihedralDegrees = 3.0;
  EXPECT_TRUE(wing_wizard::PanelSettingsPending(e, *panels.items[1], 0.01));
  ASSERT_TRUE(wing_wizard::ApplyPanelSettingsEdit(panels, 1, e));

  const CPannello& a = *panels.items[0];
  const CPannello& b = *panels.items[1];
  const CPannello& c = *panels.items[2];
  // 2 degrees are 0.0349 radians and are stored negative; the tip's -1 degree becomes +0.01745.
  EXPECT_NEAR(b.WashoutAngoloInizio, -0.0349, 5e-5);
  EXPECT_NEAR(b.WashoutAngoloFine, 0.01745, 5e-5);
  EXPECT_EQ(b.DiedroTipo, DihedralType::ByAngle);
  EXPECT_NEAR(b.DiedroAngolo, 3.0 * wing_wizard::kRadiansPerDegree, 1e-12);
  // This end is not shared with the edited panel and keeps its name.
  EXPECT_EQ(a.ProfiloInizio.Nome, "A-root");
  EXPECT_EQ(a.ProfiloFine.Nome, "root-of-B");
  EXPECT_EQ(a.SpessoreFineTE, 0.5);
  EXPECT_EQ(a.WashoutAngoloFine, b.WashoutAngoloInizio);
  EXPECT_EQ(c.ProfiloInizio.Nome, "tip-of-B");
  EXPECT_EQ(c.SpessoreInizioTE, 0.3);
  EXPECT_EQ(c.WashoutTipoInizio, WashoutType::Interpolated);
  EXPECT_EQ(c.WashoutAngoloInizio, b.WashoutAngoloFine);

  // Loaded again the copy shows what was typed and nothing is pending.
  const PanelSettingsEdit back = wing_wizard::LoadPanelSettingsEdit(b);
  EXPECT_NEAR(back.rootWashoutDegrees, 2.0, 1e-12);
  EXPECT_FALSE(wing_wizard::PanelSettingsPending(back, b, 0.01));
  // Index 3 is one past the last panel and is refused.
  EXPECT_FALSE(wing_wizard::ApplyPanelSettingsEdit(panels, 3, e));
}

TEST(PanelSettings, WashoutPositionFromThePercentage) {
  struct Case {
    double percent, stored;
  };
  // The trailing edge itself cannot be the pivot: 150 % stops short of it.
  const Case cases[] = {{25, 0.25}, {150, wing_wizard::kMaxWashoutApplication}, {-5, 0.0}, {0, 0.0}};
  // 25 becomes 25 / 100 = 0.25, 150 stops at the upper limit and -5 is raised to 0.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(wing_wizard::WashoutApplicationFromPercent(c.percent), c.stored) << c.percent;
  // The upper limit itself has to pass the validity check.
  EXPECT_TRUE(IsWashoutApplicationFractionValid(wing_wizard::WashoutApplicationFromPercent(150)));
}

}  // namespace
