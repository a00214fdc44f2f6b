/*
 * Checks where the preview's grid lines fall around a small model, and how edited grid settings
 * are limited, stored and applied. FillBox gives the model known extents, the grids are built from
 * those extents with the step and offset, and LinesAcross reads the line positions back from the
 * grid's segments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/settings_file.h"
#include "preview3d/grid_settings.h"
#include "preview3d/preview_model.h"

namespace {

// A 100 x 50 x 10 mm model.
void FillBox(CDati3DView& model) {
  // One triangle is enough, since its corners touch both ends of the box on the three axes.
  Mesh3D* m = model.parts.FindOrAdd("Wing", true)->meshes.AddMesh();
  m->triangles.Add({0, 0, 0}, {100, 0, 0}, {100, 50, 10});
  model.UpdateExtents();
}

// Collects the positions of the lines that hold one coordinate constant: axis 0 finds the lines
// parallel to y by their x. Adding 0.0 turns a negative zero into a plain one.
std::set<double> LinesAcross(const Object3D& grid, int axis) {
  std::set<double> at;
  for (int i = 0; i < grid.segmentStarts.GetSize(); ++i) {
    const double a[3] = {grid.segmentStarts[i].x, grid.segmentStarts[i].y, grid.segmentStarts[i].z};
    const double b[3] = {grid.segmentEnds[i].x, grid.segmentEnds[i].y, grid.segmentEnds[i].z};
    if (a[axis] == b[axis]) at.insert(a[axis] + 0.0);
  }
  return at;
}

TEST(PreviewGrids, LinesRunFromTheOffsetByTheStepOverTheWidenedBox) {
  CDati3DView model(nullptr);
  model.gridStep = {50, 50, 50};
  model.gridOffset = {0, 0, -40};
  FillBox(model);
  model.UpdateExtentsAndGrids();
  const Object3D& xy = *model.grids[0];
  EXPECT_EQ(xy.selfLit, 1);
  // Four lines across x and two across y.
  ASSERT_EQ(xy.segmentStarts.GetSize(), 6);
  // x from one step below 0 to the model's end plus the margin, snapped.
  EXPECT_EQ(LinesAcross(xy, 0), (std::set<double>{-50, 0, 50, 100}));
  EXPECT_EQ(LinesAcross(xy, 1), (std::set<double>{0, 50}));
  // The z offset of -40 set above gives way to the model's lowest z, which is 0.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(xy.segmentStarts[i].z, 0) << "under the parts";

  // An offset outside the model widens the box to reach it; a step of 0 read
  // from the settings draws the offset line alone instead of never ending.
  model.gridOffset[1] = 200;
  model.gridStep[0] = 0;
  model.BuildGrids();
  EXPECT_EQ(LinesAcross(*model.grids[0], 1), (std::set<double>{0, 50, 100, 150, 200}));
  EXPECT_EQ(LinesAcross(*model.grids[0], 0), (std::set<double>{0}));
}

TEST(GridSettings, ApplyHoldsStepsInRangeAndKeepsTheBackground) {
  CSettingsFile settings("preview.ini", true);
  CDati3DView model(nullptr);
  FillBox(model);
  // The window colour has blue in its low byte and a colour reference has it in the high byte, so
  // 0x0000FF reads as 0xFF0000. Applying swaps the bytes back.
  preview3d::GridSettings v = preview3d::ReadGridSettings(model, 0x000000FF);  // window blue
  EXPECT_EQ(v.background, 0xFF0000u) << "blue as a colour reference";
  v.step = {5, 800, 120};
  v.offset = {-30, 0, 0};
  v.show = {1, 1, 0};
  v.background = 0x0000FF;  // red
  const uint32_t window = preview3d::ApplyGridSettings(model, v, &settings);
  EXPECT_EQ(window, 0xFF0000u);
  // 16711680 is 0xFF0000, red in the window's byte order, so the settings hold the window's form
  // and not the colour reference.
  EXPECT_EQ(settings.GetInt("3DStl", "BGColor", 0), 16711680);
  // 5 is raised to 10, 800 is lowered to 500 and 120 passes; the held values are written back into
  // v.
  EXPECT_EQ(v.step, (std::array<double, 3>{10, 500, 120})) << "the dialog shows the held steps";
  EXPECT_EQ(model.gridStep, v.step);
  EXPECT_EQ(model.gridOffset[0], -30) << "offsets are stored as typed";
  EXPECT_EQ(model.showXZ, 1);
  EXPECT_GT(model.grids[1]->segmentStarts.GetSize(), 0) << "the grids were rebuilt";
  v.zOffsetUnderParts = 1;
  EXPECT_FALSE(preview3d::ZOffsetEditable(v));
}

}  // namespace
