// "Settings.ini" checked byte for byte against a file written by the writer
// as it stands, so a reader and writer that drift the same way cannot pass.

#include <gtest/gtest.h>

#include <string>

#include "platform/atomic_file.h"
#include "project/progetto.h"
#include "wing_test_env.h"

namespace {

std::string GoldenPath() { return std::string(VELKOR_TEST_DATA_DIR) + "/golden/Settings.ini"; }
// The same project as written before panels and stations had their full
// records: only ids and the planform keys.
std::string EarlierPath() { return std::string(VELKOR_TEST_DATA_DIR) + "/old_project/Settings.ini"; }

std::string ReadBytes(const std::string& path) {
  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(path, data)) return {};
  return std::string(data.begin(), data.end());
}

// A project touching every part of the file: description with a line break,
// image calibration, panels with stations and a wing tip, one element in
// each list, changed materials and wing options.
void FillProject(CProgetto& p) {
  p.Descrizione = "Golden wing\r\nsecond line";
  p.LunghezzaMM = 812.5;
  p.DistanzaFraSemialiMM = 12.25;
  p.CordaRootMM = 240.0;
  p.PlannedPanelCount = 2;
  p.JoiningType = 0;
  p.RibsInterpolationType = 1;
  p.WashoutApplicationPerc = 0.4;
  p.NTThicknessMM = 3.25;
  p.NTApplyInterpoled = 1;
  p.Punto1ImmaginePixelX = 12;
  p.Punto2ImmagineMM = {640.5, -3.25};
  p.SizeImmaginePixelCx = 1024;
  p.SizeImmaginePixelCy = 768;
  p.ESISTE_IMMAGINE = 1;
  p.DefaultMaterials[2].Nome = "Own balsa";
  p.DefaultMaterials[2].Peso = 160.5;
  p.WingSettings.NumPuntiProfilo = 320;
  p.WingSettings.TollMM = 0.04;
  p.BuildDefaultPanels();
  p.Pannelli.items[0]->Centine.AddCentina();
  p.Pannelli.items[0]->Centine.AddCentina();
  p.Pannelli.items[1]->Centine.AddCentina();
  for (CStoredElementList* list : std::initializer_list<CStoredElementList*>{
           &p.Coperture, &p.AileronSlots})
    list->AddNew()->Nome = list->ListSection() + " first";
  p.LeadingEdges.AddNew()->Nome = "LEs first";
  p.TrailingEdges.AddNew()->Nome = "TEs first";
  p.Spars.AddNew()->Nome = "Spars first";
  p.SparWizards.AddNew()->Nome = "SparWizards first";
}

class SettingsGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    golden_ = ReadBytes(GoldenPath());
    ASSERT_FALSE(golden_.empty()) << "golden file missing or empty: " << GoldenPath();
  }
  std::string golden_;
  WingTestEnv env;
};

TEST_F(SettingsGoldenTest, WritingAProjectGivesTheGoldenBytes) {
  auto p = std::make_unique<CProgetto>(env.Archive(), "", 1);
  FillProject(*p);
  p->SetName("Golden");
  ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
  const std::string written = env.dir.Read("archive/Golden/Settings.ini");
  EXPECT_EQ(written, golden_);
}

TEST_F(SettingsGoldenTest, ReadingAndWritingTheGoldenFileKeepsEveryByte) {
  env.dir.Write("archive/Golden/Settings.ini", golden_);
  auto p = std::make_unique<CProgetto>(env.Archive(), "Golden", 1);
  ASSERT_EQ(p->Pannelli.GetSize(), 3);
  EXPECT_TRUE(env.ui.messages.empty());
  p->SetName("Again");
  ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
  EXPECT_EQ(env.dir.Read("archive/Again/Settings.ini"), golden_);
}

TEST_F(SettingsGoldenTest, AnEarlierFileReadsIntoTheFullRecords) {
  const std::string earlier = ReadBytes(EarlierPath());
  ASSERT_FALSE(earlier.empty()) << "fixture missing or empty: " << EarlierPath();
  env.dir.Write("archive/Earlier/Settings.ini", earlier);
  auto p = std::make_unique<CProgetto>(env.Archive(), "Earlier", 1);
  ASSERT_EQ(p->Pannelli.GetSize(), 3);
  EXPECT_TRUE(env.ui.messages.empty());
  ASSERT_EQ(p->Pannelli.items[0]->Centine.GetSize(), 2);
  EXPECT_DOUBLE_EQ(p->Pannelli.items[0]->Centine.items[1]->SpessoreMM[1], 3.0);
  EXPECT_DOUBLE_EQ(p->Pannelli.items[2]->ThicknessWingTipMM, 5.0);
  // Written again it is the project as the writer writes it today.
  p->SetName("Golden");
  ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
  EXPECT_EQ(env.dir.Read("archive/Golden/Settings.ini"), golden_);
}

}  // namespace
