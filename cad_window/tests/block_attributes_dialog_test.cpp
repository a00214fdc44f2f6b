// The attribute values asked for when a block is inserted.

#include "cad_window/block_attributes_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"

namespace cad_window {
using namespace drawing_window;
namespace {

// A fixed date passed to every model built here, so that these results do not depend on the day
// the tests run.
constexpr CalendarDate kToday{2026, 12, 17};

// Appends an attribute entity and returns its data, so that a test can set further fields. The
// reference is taken before the move because data is null afterwards; it refers to the object
// handed to the entity.
CAttributeData& AddAttribute(CQvxCurves& list, const std::string& prompt, int type = kAttributeText,
                             int fixed = 0, std::string value = {}) {
  CQvxCurve& e = *list.GetAt(list.AddNew());
  e.SetKind(drawing::kKindAttribute);
  auto data = std::make_unique<CAttributeData>();
  data->prompt = prompt;
  data->valueType = static_cast<int16_t>(type);
  data->fixed = static_cast<uint8_t>(fixed);
  data->value = std::move(value);
  CAttributeData& ref = *data;
  e.SetPayload(std::move(data));
  return ref;
}

// Reads the data back from the list, which shows what the model has really stored. The entity must
// carry attribute data, as nothing is checked here.
CAttributeData& At(CQvxCurves& list, int i) { return *list.GetAt(i)->GetAttributeData(); }

TEST(AttributeValues, TwelveAttributesMakeTwoPages) {
  CQvxCurves list;
  for (int i = 0; i < 12; ++i) AddAttribute(list, "A" + std::to_string(i));
  AttributeValuesModel m("Door", list, kToday, '.');
  EXPECT_EQ(m.FirstShown(), 0);
  EXPECT_EQ(m.PageCount(), 2);
  EXPECT_FALSE(m.CanGoBack());
  auto rows = m.PageRows();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.shown; }), 10);
  // The rows are a copy of the page, so the typed text reaches the list only when NextPage is
  // given them.
  rows[0].text = "first";
  m.NextPage(rows);
  EXPECT_EQ(At(list, 0).value, "first");
  EXPECT_EQ(At(list, 0).instance, 0);  // paging keeps the value but enters nothing
  rows = m.PageRows();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.shown; }), 2);
  // A page has ten rows, so the second one starts with A10 and its row 1 is the twelfth attribute.
  EXPECT_EQ(rows[1].label, "A11:");
  EXPECT_TRUE(m.CanGoBack());
  EXPECT_FALSE(m.CanGoOn());
  // Ok enters the attributes of both pages, not just the two rows handed to it.
  m.Ok(rows);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(At(list, i).instance, 1) << i;
}

TEST(AttributeValues, MarkedLeadingAttributesAreSkipped) {
  CQvxCurves list;
  AddAttribute(list, "fixed", kAttributeText, 1);
  AddAttribute(list, "fixed too", kAttributeText, 1);
  // Only marked attributes at the start are skipped. The one at i == 4 comes after unmarked ones
  // and is still shown, which makes nine rows from index 2 on.
  for (int i = 0; i < 9; ++i) AddAttribute(list, "p", kAttributeText, i == 4 ? 1 : 0);
  AttributeValuesModel m("B", list, kToday, '.');
  EXPECT_EQ(m.FirstShown(), 2);
  EXPECT_EQ(m.PageCount(), 1);
  const auto rows = m.PageRows();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.shown; }), 9);

  // When every attribute is marked there is nothing to ask: the first index is -1 and the dialog
  // function returns false.
  CQvxCurves none;
  AddAttribute(none, "fixed", kAttributeText, 1);
  EXPECT_EQ(AttributeValuesModel("B", none, kToday, '.').FirstShown(), -1);
  EXPECT_FALSE(RunAttributeValuesDialog("B", none));
}

TEST(AttributeValues, LabelsGetOneColon) {
  EXPECT_EQ(AttributeLabel("Name"), "Name:");
  EXPECT_EQ(AttributeLabel("Name:"), "Name:");
  EXPECT_EQ(AttributeLabel(""), "");
}

TEST(AttributeValues, TypedValuesAreFilteredAndStoredByType) {
  struct Case {
    int type;
    const char* typed;
    char separator;
    const char* stored;
  };
  // Each text is filtered first and then stored. With '.' as separator the comma of "1,5" is
  // dropped, which leaves 15; in "2-1" the minus is not leading and goes, which leaves 21. An
  // integer loses even a leading minus, and an empty one is stored as 0.
  const Case cases[] = {
      {kAttributeInteger, "12a", '.', "12"},
      {kAttributeInteger, "", '.', "0"},
      {kAttributeInteger, "-7", '.', "7"},
      {kAttributeReal, "1,5", '.', "15.000000"},
      // The user's own decimal separator and a leading minus are kept.
      {kAttributeReal, "-1,5", ',', "-1.500000"},
      {kAttributeReal, "-2.25", '.', "-2.250000"},
      {kAttributeReal, "2-1", '.', "21.000000"},
      {kAttributeText, "any 1,5-", '.', "any 1,5-"},
  };
  for (const Case& c : cases) {
    const std::string kept = FilterAttributeText(c.type, c.typed, c.separator);
    EXPECT_EQ(StoredAttributeValue(c.type, kept, c.separator), c.stored) << c.typed;
  }
}

TEST(AttributeValues, DialogShowsRowsByTypeAndWritesThemOnOk) {
  CQvxCurves list;
  AddAttribute(list, "Count", kAttributeInteger);
  AddAttribute(list, "Width", kAttributeReal);
  AddAttribute(list, "When", kAttributeDate, 0, "3/4/2025");
  CAttributeData& limited = AddAttribute(list, "Code");
  // The limit is three characters, so "ABCD" typed below is stored as "ABC".
  limited.optionWord = 3;
  AttributeValuesModel m("Door", list, kToday, '.');
  CDialAttributeValues dialog(m);
  EXPECT_EQ(dialog.findChild<QLabel*>("id2037")->text(), "Door");
  // The ids of a row's label, edit and date field follow each other, and each row starts three
  // higher: 2063, 2066, 2069, 2072. The label 2075 would belong to a fifth row, which four
  // attributes do not fill.
  EXPECT_EQ(dialog.findChild<QLabel*>("id2063")->text(), "Count:");
  EXPECT_TRUE(dialog.findChild<QPushButton*>("id2062")->isHidden());
  EXPECT_TRUE(dialog.findChild<QPushButton*>("id1008")->isHidden());
  EXPECT_TRUE(dialog.findChild<QDateEdit*>("id2065")->isHidden());
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("id2070")->isHidden());  // the date row's edit
  EXPECT_FALSE(dialog.findChild<QDateEdit*>("id2071")->isHidden());
  // The stored text has the month first: 3/4/2025 is the fourth of March.
  EXPECT_EQ(dialog.findChild<QDateEdit*>("id2071")->date(), QDate(2025, 3, 4));
  EXPECT_TRUE(dialog.findChild<QLabel*>("id2075")->isHidden());  // past the list

  QTest::keyClicks(dialog.findChild<QLineEdit*>("id2064"), "12a");
  QTest::keyClicks(dialog.findChild<QLineEdit*>("id2067"), "-0.5x");
  QTest::keyClicks(dialog.findChild<QLineEdit*>("id2073"), "ABCD");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("id2064")->text(), "12");
  dialog.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(At(list, 0).value, "12");
  EXPECT_EQ(At(list, 1).value, "-0.500000");
  EXPECT_EQ(At(list, 2).value, "3/4/2025");
  EXPECT_EQ(At(list, 3).value, "ABC");
  EXPECT_EQ(At(list, 3).instance, 1);
}

TEST(AttributeValues, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  // An assertion that ends the test, because without the catalogue the check below would not be
  // looking at German texts.
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CQvxCurves list;
  AddAttribute(list, "Count", kAttributeInteger);
  AddAttribute(list, "When", kAttributeDate, 0, "3/4/2025");
  AttributeValuesModel m("Door", list, kToday, '.');
  CDialAttributeValues dialog(m);
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // texts that are cut off.
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "attribute values"), std::vector<std::string>{});
}

}  // namespace
}  // namespace cad_window
