/*
 * Checks the material list, its records and the models behind the material dialogs, using
 * temporary settings files and recorded user messages. A list comes either from the built-in set
 * of 24 or from stored records, and ids are handed out where a record has none. The dialog models
 * then work on such a list by row position, while lookups such as CopyById go by id. Weights are
 * stored in one unit and converted for display, so tests that compare weight texts first fix the
 * program units.
 */
#include "wing/material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "wing/material_dialogs_logic.h"
#include "wing_records_env.h"

namespace {

TEST(MaterialList, EmptyProgramIniGivesTheBuiltInList) {
  WingRecordsTestEnv env;
  CMaterialList library;
  library.LoadLibrary();
  ASSERT_EQ(library.GetSize(), 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(library[i].Id, i + 1);
  EXPECT_EQ(library[0].Nome, "Ultra Light Balsa");
  EXPECT_EQ(library[22].Nome, "Oracover");
  EXPECT_EQ(library[22].TipoPeso, 2);
  EXPECT_DOUBLE_EQ(library[22].Peso, 0.8);

  // The list is saved and read back through a separate CSettingsFile, so the check covers what
  // reached the file. Sections count from 0 while ids count from 1: MAT_#23 holds the material
  // with id 24.
  ASSERT_TRUE(library.SaveLibrary());
  CSettingsFile ini(env.ProgramIni(), true);
  ASSERT_TRUE(ini.LoadCache());
  EXPECT_EQ(ini.GetInt("MAT", "Num", 0), 24);
  EXPECT_EQ(ini.GetString("MAT_#23", "Nome"), "Solartex");
  CMaterialList again;
  again.Load(ini);
  ASSERT_EQ(again.GetSize(), 24);
  EXPECT_EQ(again[5].Nome, "Hard Balsa");
}

TEST(MaterialList, StoredRecordsLoadAsThePartSays) {
  platform::testing::TempDir dir;
  CSettingsFile ini(dir.Write("p.ini",
                              "[MAT]\nNum=3\n"
                              "[MAT_#0]\nId=-1\nNome=Ignored\nPeso=5\n"
                              "[MAT_#1]\nId=7\nNome=Cork\nTipoPeso=4\nPeso=nan\n"
                              "[MAT_#2]\nId=9\nNome=Foil\nTipoPeso=2\nPeso=0.25\n"),
                    true);
  ASSERT_TRUE(ini.LoadCache());
  CMaterialList list;
  list.Load(ini);
  ASSERT_EQ(list.GetSize(), 3);
  // An id of -1 stands for "Default" and reads nothing else.
  EXPECT_EQ(list[0].Id, -1);
  EXPECT_EQ(list[0].Nome, "Default");
  EXPECT_DOUBLE_EQ(list[0].Peso, 0.0);
  EXPECT_EQ(list[1].Nome, "Cork");
  EXPECT_DOUBLE_EQ(list[1].Peso, 0.0);  // a non-finite weight is refused
  EXPECT_DOUBLE_EQ(list[2].Peso, 0.25);

  // The stored count is capped at kMaxStored, so a damaged number cannot ask for two billion
  // records.
  CSettingsFile huge(dir.Write("h.ini", "[MAT]\nNum=2000000000\n"), true);
  ASSERT_TRUE(huge.LoadCache());
  list.Load(huge);
  EXPECT_EQ(list.GetSize(), CMaterialList::kMaxStored);
}

// A full-size library whose every record needs a fresh id (none stored, or
// one out of range) loads in linear time: one id keeper for the whole load.
// Most records have no section, so that reading them costs little beside
// the ids, which once took a scan of the list each.
TEST(MaterialList, FullSizeLibraryLoadsQuickly) {
  platform::testing::TempDir dir;
  constexpr int kStep = 1000;
  std::string text = "[MAT]\nNum=" + std::to_string(CMaterialList::kMaxStored) + "\n";
  // Only every thousandth record gets a section, with an id of 0. The others have none and load
  // with defaults.
  for (int i = 0; i < CMaterialList::kMaxStored; i += kStep) text += "[MAT_#" + std::to_string(i) + "]\nId=0\n";
  CSettingsFile ini(dir.Write("big.ini", text), true);
  ASSERT_TRUE(ini.LoadCache());
  CMaterialList list;
  // The better of two loads, so that a busy machine does not decide.
  auto took = std::chrono::steady_clock::duration::max();
  for (int run = 0; run < 2; ++run) {
    const auto start = std::chrono::steady_clock::now();
    list.Load(ini);
    took = std::min(took, std::chrono::steady_clock::now() - start);
  }
  ASSERT_EQ(list.GetSize(), CMaterialList::kMaxStored);
  // Records without an id take the next one as they load; the zeros follow.
  const int zeros = CMaterialList::kMaxStored / kStep;
  EXPECT_EQ(list[1].Id, 1);
  EXPECT_EQ(list[kStep - 1].Id, kStep - 1);
  EXPECT_EQ(list[kStep + 1].Id, kStep);
  EXPECT_EQ(list[CMaterialList::kMaxStored - 1].Id, CMaterialList::kMaxStored - zeros);
  EXPECT_EQ(list[0].Id, CMaterialList::kMaxStored - zeros + 1);
  EXPECT_EQ(list[CMaterialList::kMaxStored - kStep].Id, CMaterialList::kMaxStored);
  // 30 to 170 ms under the sanitizers on a loaded machine; a scan of the list
  // per record took over 330 on a quiet one.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 250);
}

TEST(MaterialList, IdOperations) {
  CMaterialList list;
  list.AddBuiltIn();
  CMaterial m;
  m.Nome = "Probe";
  // InsertById keeps an id that is already taken. The built-in ids 1 to 5 fill positions 0 to 4,
  // so the probe lands at position 5 and the list holds id 5 twice.
  m.Id = 5;
  list.InsertById(m);  // after every item of id 5 or less
  EXPECT_EQ(list[5].Nome, "Probe");
  EXPECT_EQ(list[4].Id, 5);
  // An id of 0 asks for a new one, the highest in use plus one: 25 after the 24 built-in
  // materials, then 26.
  m.Id = 0;
  EXPECT_EQ(list.InsertById(m)->Id, 25);
  EXPECT_EQ(list.AddCopy(m)->Id, 26);

  CMaterial record;
  list.CopyById(record, 12);
  EXPECT_EQ(record.Nome, "Spruce");
  list.CopyById(record, 999);  // unknown id: the first material
  EXPECT_EQ(record.Nome, "Ultra Light Balsa");
  EXPECT_EQ(record.Id, 1);
  CMaterialList empty;
  // An empty list has no first material to fall back on, so the record keeps the id 1 from the
  // call before.
  empty.CopyById(record, 3);
  EXPECT_EQ(record.Id, 1);

  list.RemoveById(26);
  EXPECT_EQ(list.IndexOfId(26), -1);
  EXPECT_EQ(list.GetMaxId(), 25);
}

TEST(Material, WeightTextsInBothUnitSystems) {
  // Surface weights are stored at a hundredth of the metric display value, so 0.8 shows as 80
  // gr/mq, while the volume and length weights show unscaled. In the other unit system 10 gr/dm
  // becomes 10 * 3.048 / 28.3495 = 1.07515 oz/ft.
  struct Case {
    int unitCode;
    int kind;
    double weight;
    const char* text;
  } cases[] = {
      {1, 1, 90.0, "89.89628 oz/cu ft"},
      {0, 2, 0.8, "80.00000 gr/mq"},
      {0, 1, 90.0, "90.00000 gr/dmc"},
      {0, 4, 2.0, "2.00000 gr/dm"},
      {1, 4, 10.0, "1.07515 oz/ft"},
  };
  for (const auto& c : cases) {
    ScopedProgramUnits units(CUnitsOfMeasure::WithCode(c.unitCode));
    CMaterial m;
    m.TipoPeso = c.kind;
    m.Peso = c.weight;
    EXPECT_EQ(m.GetWeightText(), c.text);
  }
  CMaterial odd;
  // Kinds are the single bits 1, 2 and 4, so 3 is no kind: it has no text and falls back to index
  // 0. List index 2 stands for kind 4, so index and kind must not be mixed up.
  odd.TipoPeso = 3;
  EXPECT_EQ(odd.GetKindText(), "");
  EXPECT_EQ(odd.GetKindIndex(), 0);
  odd.SetKindFromIndex(7);  // not a list index: kind stays
  EXPECT_EQ(odd.TipoPeso, 3);
  odd.SetKindFromIndex(2);
  EXPECT_EQ(odd.TipoPeso, 4);
}

TEST(Material, SaveWritesIdAloneForTheDefaultRecord) {
  platform::testing::TempDir dir;
  CSettingsFile ini(dir.File("m.ini"), true);
  CMaterial def;
  // A new material has the id -1, which marks the default, and so a single key is enough. The
  // prefix and the position together name the section, here LE_#2_MAT_#2, and an empty prefix
  // leaves just MAT_#0.
  def.Save(ini, 2, "LE_#2");
  CMaterial real;
  real.Id = 4;
  real.Nome = "Medium Balsa";
  real.Save(ini, 0, "");
  EXPECT_EQ(ini.FindSection("LE_#2_MAT_#2", false)->keys.size(), 1u);
  EXPECT_EQ(ini.GetString("MAT_#0", "Nome"), "Medium Balsa");
}

TEST(Material, ComboRowsAndSelection) {
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(0));
  CMaterialList library;
  library.AddBuiltIn();
  CMaterial def;
  library.CopyById(def, 3);
  CMaterial current;  // id -1

  // The third argument is a mask of kinds. All three bits let through the 24 built-in materials,
  // and the default record adds a row in front with data -1, which the current id of -1 selects.
  auto withDefault = FillMaterialCombo(current, library, 1 | 2 | 4, &def);
  ASSERT_EQ(withDefault.rows.size(), 25u);
  EXPECT_EQ(withDefault.selection, 0);
  EXPECT_EQ(withDefault.rows[0].text,
            platform::LoadText(platform::text_id::kDefault) + " = #3 Light Medium Balsa - 100.00000 gr/dmc");
  EXPECT_EQ(withDefault.rows[0].data, -1);

  // Without a default record there is no row for id -1, so nothing is selected. Kind 1 accounts
  // for 20 of the built-in materials and kind 2 for the other 4.
  auto none = FillMaterialCombo(current, library, 1, nullptr);
  EXPECT_EQ(none.selection, -1);
  EXPECT_EQ(none.rows.size(), 20u);

  current.Id = 23;
  auto coverings = FillMaterialCombo(current, library, 2, nullptr);
  ASSERT_EQ(coverings.rows.size(), 4u);
  EXPECT_EQ(coverings.rows[0].text, "#21 Very light covering - 30.00000 gr/mq");
  // The selection is a row number within the filtered list, not an id: rows 0, 1 and 2 lead to id
  // 23.
  EXPECT_EQ(coverings.selection, 2);
  EXPECT_EQ(coverings.rows[2].data, 23);
}

TEST(MaterialDialogs, ManagementRowsButtonsAndIds) {
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(0));
  CMaterialsManagementModel model;
  model.Library().AddBuiltIn();
  auto rows = model.Rows();
  EXPECT_EQ(rows[0].image, 0);
  EXPECT_EQ(rows[20].image, 1);
  // Built-in materials can be modified but not removed. Row -1 means that nothing is selected.
  EXPECT_FALSE(model.CanRemove(0));
  EXPECT_FALSE(model.CanRemove(23));
  EXPECT_TRUE(model.CanModify(23));
  EXPECT_FALSE(model.CanModify(-1));

  // NewRecord only prepares a record with the next free id. The list grows when AddEdited is
  // called, so a cancelled dialog leaves it unchanged.
  CMaterial added = model.NewRecord();
  EXPECT_EQ(added.Nome, "Undefined");
  EXPECT_EQ(added.Id, 25);
  model.AddEdited(added);
  rows = model.Rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24].id, "25");
  EXPECT_EQ(rows[24].image, 3);  // custom volume icon
  EXPECT_TRUE(model.CanRemove(24));
  EXPECT_TRUE(model.Remove(24));
  // Row 24 was the last one, so the selection moves up to the new last row, 23.
  EXPECT_EQ(model.SelectionAfterRefill(24), 23);
  EXPECT_EQ(model.NewRecord().Id, 25);  // the id is free again
  EXPECT_FALSE(model.Remove(3));
}

// InsertById keeps ids, so a library may hold one twice: the dialog acts on
// the row that is selected, not on the first material of that id.
TEST(MaterialDialogs, RepeatedIdsModifyAndRemoveTheSelectedRow) {
  CMaterialsManagementModel model;
  model.Library().AddBuiltIn();
  CMaterial twin;
  twin.Id = 24;
  twin.Nome = "Twin";
  model.Library().InsertById(twin);  // position 24, after Solartex (id 24)
  ASSERT_EQ(model.Library()[24].Nome, "Twin");
  CMaterial edited = model.Library()[24];
  edited.Nome = "Twin edited";
  // The row number is needed here because a search for id 24 would find Solartex in row 23 first
  // and overwrite it.
  model.ApplyModified(24, edited);
  EXPECT_EQ(model.Library()[23].Nome, "Solartex");
  EXPECT_EQ(model.Library()[24].Nome, "Twin edited");
  EXPECT_TRUE(model.Remove(24));
  ASSERT_EQ(model.Library().GetSize(), 24);
  EXPECT_EQ(model.Library()[23].Nome, "Solartex");
}

TEST(MaterialList, UnwritableProgramIniIsReported) {
  WingRecordsTestEnv env;
  // A folder where the INI file should be: every write fails.
  const std::string blocked = env.dir.File("blocked.ini");
  platform::paths::EnsureFolder(blocked);
  CSettingsFile::SetDefaultFileName(blocked);
  CMaterialsManagementModel model;
  model.Library().AddBuiltIn();
  EXPECT_FALSE(model.Save());
  ASSERT_EQ(env.ui.messages.size(), 1u);
  EXPECT_TRUE(env.ui.Saw("blocked.ini"));
  // The same model saves once the path is usable again, which shows that the failure came from the
  // path and that the list survived it.
  CSettingsFile::SetDefaultFileName(env.ProgramIni());
  EXPECT_TRUE(model.Save());
}

TEST(MaterialDialogs, ResetAsksFirst) {
  platform::testing::RecordingUserInteraction ui;
  CMaterialsManagementModel model;
  model.Library().AddBuiltIn();
  model.AddEdited(model.NewRecord());
  // The answers are used in order. After the No the added material is still there, and after the
  // Yes only the 24 built-in ones remain.
  ui.answers = {platform::Answer::No, platform::Answer::Yes};
  EXPECT_FALSE(model.ResetToDefault());
  EXPECT_EQ(model.Library().GetSize(), 25);
  EXPECT_TRUE(model.ResetToDefault());
  EXPECT_EQ(model.Library().GetSize(), 24);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, platform::LoadText(platform::text_id::kResetMaterialsQuestion));
}

TEST(MaterialDialogs, PropertiesRefuseTakenNamesAndConvertWeights) {
  ScopedProgramUnits units(CUnitsOfMeasure::WithCode(0));
  platform::testing::RecordingUserInteraction ui;
  CMaterialsManagementModel model;
  model.Library().AddBuiltIn();
  const int pos = 22;  // Oracover
  // The names taken leave out the row being edited. Oracover may therefore keep its name in any
  // mix of capitals, while the names of other rows are refused regardless of case.
  CMaterialPropertiesModel props(model.Library()[pos], model.NamesTakenForModify(pos));
  EXPECT_EQ(props.WeightEditText(), "80.0000");

  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {{"Oracover", true}, {"oRaCoVeR", true}, {"SOLARTEX", false}, {"light balsa", false}, {"Mylar", true}};
  for (const auto& c : cases) {
    // Clearing the messages ties the check on the warning to this name alone.
    ui.messages.clear();
    ASSERT_TRUE(props.ReadBack(c.name, "", 1, 80.0));
    EXPECT_EQ(props.ConfirmName(), c.accepted) << c.name;
    EXPECT_EQ(ui.Saw(platform::LoadText(platform::text_id::kMaterialExists)), !c.accepted) << c.name;
  }
  // The edit field holds the displayed weight, so 80 gr/mq goes back into the record as 0.8, and
  // kind index 1 becomes kind 2. A negative weight is refused and the stored one stays.
  EXPECT_DOUBLE_EQ(props.Record().Peso, 0.8);
  EXPECT_EQ(props.Record().TipoPeso, 2);
  EXPECT_FALSE(props.ReadBack("Mylar", "", 1, -3.0));
  EXPECT_DOUBLE_EQ(props.Record().Peso, 0.8);

  model.ApplyModified(pos, props.Record());
  EXPECT_EQ(model.Library()[pos].Nome, "Mylar");
  EXPECT_EQ(model.Library()[pos].Id, 23);
}

}  // namespace
