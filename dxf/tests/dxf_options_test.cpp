/*
 * Checks on one settings file that the DXF output settings load defaults when nothing is stored,
 * come back converted after being accepted, and enable the tolerance that belongs to each polyline
 * mode.
 */
#include <gtest/gtest.h>

#include "dxf/dxf_options.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace {

using dxf::DxfOutputSettings;
using dxf::PolylineMode;

TEST(DxfOutputSettings, DefaultsStoredValuesAndTheDialogRules) {
  platform::testing::TempDir dir;
  const std::string path = dir.File("VelkorFoam.ini");
  {
    CSettingsFile empty(path);
    const DxfOutputSettings s = DxfOutputSettings::Load(empty);
    EXPECT_EQ(s.mode, PolylineMode::AllVertices);
    EXPECT_EQ(s.arcTolerance, 0.2);
    EXPECT_EQ(s.vertexTolerance, 0.2);
  }
  {
    CSettingsFile file(path);
    DxfOutputSettings s;
    // Typed in inches, one of them negative: stored in millimetres, positive.
    ASSERT_TRUE(dxf::AcceptDxfOutputSettings(file, PolylineMode::FewerVertices, -0.01, 0.02, 25.4, s));
  }
  // The object that wrote the values is out of scope, so a new one has to find them through the
  // path.
  CSettingsFile file(path);
  EXPECT_EQ(file.GetInt("DXF", "TipoPolilinee", -1), 2);
  const DxfOutputSettings s = DxfOutputSettings::Load(file);
  EXPECT_EQ(s.mode, PolylineMode::FewerVertices);
  // -0.01 times 25.4 is -0.254, kept as 0.254; 0.02 gives 0.508.
  EXPECT_NEAR(s.arcTolerance, 0.254, 1e-12);
  EXPECT_NEAR(s.vertexTolerance, 0.508, 1e-12);
  // A stored number that matches no mode, here 7, must load as the default mode.
  file.WriteInt("DXF", "TipoPolilinee", 7);
  EXPECT_EQ(DxfOutputSettings::Load(file).mode, PolylineMode::AllVertices);

  const struct {
    PolylineMode mode;
    bool arc, vertex;
  } rules[] = {{PolylineMode::AllVertices, false, false},
               {PolylineMode::LinesToArcs, true, false},
               {PolylineMode::FewerVertices, false, true}};
  for (const auto& r : rules) {
    EXPECT_EQ(dxf::ArcToleranceEnabled(r.mode), r.arc);
    EXPECT_EQ(dxf::VertexToleranceEnabled(r.mode), r.vertex);
  }
}

}  // namespace
