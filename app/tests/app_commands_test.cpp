/*
 * Checks which help page a dialog number leads to, how backup files are planned and copied, and
 * where a picture's stored pixel size comes from. Working files go into a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_commands.h"
#include "app/program_globals.h"
#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;

TEST(HelpTopics, PagesByDialog) {
  struct Case {
    int id;
    const char* page;
  };
  const Case cases[] = {{104, "::/AUG.70.010.01.htm"}, {204, "::/AUG.70.072.htm"}, {552, "::/hidd_info_cam.htm"},
                        {603, "::/AUG.70.112.htm"},    {207, ""},                    {99, ""},
                        {604, ""}};
  // An empty page is the answer for numbers without a help page, such as 604 next to the known
  // 603.
  for (const auto& c : cases) EXPECT_EQ(HelpPageForDialog(c.id), c.page) << c.id;
}

TEST(CrashRecovery, BackupsRestoreUnderFreshNamesBesideThemselves) {
  TempDir dir;
  const std::string backup = dir.Write("x.bck1", "drawing image");
  auto plan = PlanBackupRestore(backup);
  EXPECT_EQ(plan.templateNumber, 1);
  EXPECT_EQ(plan.target, dir.File("x.bck1.kv1"));
  ASSERT_TRUE(CopyBackup(backup, plan.target));
  // The first target now exists, so planning again moves on to the name with _1.
  plan = PlanBackupRestore(backup);
  EXPECT_EQ(plan.target, dir.File("x.bck1_1.kv1"));
  ASSERT_TRUE(CopyBackup(backup, plan.target));
  EXPECT_EQ(dir.Read("x.bck1_1.kv1"), "drawing image");
  EXPECT_EQ(dir.Read("x.bck1"), "drawing image");
  // The copy never replaces a file.
  dir.Write("taken.kv1", "mine");
  EXPECT_FALSE(CopyBackup(backup, dir.File("taken.kv1")));
  EXPECT_EQ(dir.Read("taken.kv1"), "mine");

  // This file was not written: planning needs no existing backup, and the ending counts in
  // capitals too.
  const auto cam = PlanBackupRestore(dir.File("job.BCK2"));
  EXPECT_EQ(cam.templateNumber, 2);
  EXPECT_EQ(cam.target, dir.File("job.BCK2.kv2"));
  EXPECT_EQ(PlanBackupRestore(dir.File("notes.txt")).templateNumber, 0);
}

TEST(RasterCalibration, StoredPixelSizeOrDefault) {
  TempDir dir;
  const std::string saved = AppDataFolder;
  // The folder is a global, so it is put back at the end for later tests.
  AppDataFolder = dir.Path() + "/";
  dir.Write("Calibrazioni.ini", "[/pics/plan.png]\nPixelDimension=0.254\n");
  EXPECT_DOUBLE_EQ(CRasterCalibration::GetPixelDimension("/pics/plan.png", 1.0), 0.254);
  EXPECT_DOUBLE_EQ(CRasterCalibration::GetPixelDimension("/pics/other.png", 1.0), 1.0);
  AppDataFolder = saved;
}
