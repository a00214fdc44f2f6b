/*
 * Tests the layers manager, both its model and the dialog on top of it, on a drawing with layers
 * of its own and an external reference. The fixture saves two drawings to a temporary folder and
 * opens the one that refers to the other. The model's working table lists the own layers followed
 * by those of the reference, while edits go to the drawing's table or to the records of the
 * reference. The last test loads a small German catalogue that it writes itself and checks the
 * texts shown.
 */
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "controls/testing/standard_buttons.h"
#include "controls/layer_lists.h"
#include "controls/testing/clipped_texts.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"
#include "styles/ui/managers/layers_manager.h"
#include "styles/ui/managers/layers_manager_dialog.h"
#include "styles/tests/ui/find_control.h"

namespace {

namespace fs = std::filesystem;
using styles::ui::LayerRow;
using styles::ui::LayersManagerDialog;
using styles::ui::LayersManagerModel;
using styles::ui::LayerSwitch;


// Null records and empty names are skipped, so the result holds the named layers in table order
// and gaps in the table do not show.
std::vector<std::string> Names(LayerTable& t) {
  std::vector<std::string> names;
  for (int i = 0; i < t.GetSize(); ++i)
    if (const Layer* l = t.Peek(i); l && !l->name.empty()) names.push_back(l->name);
  return names;
}

// Returns the index from Add, which callers hand on as the layer of new curves.
int AddLayer(CQvxCurves& c, const char* name) {
  Layer l;
  l.name = name;
  return c.GetLayers()->Add(l, false);
}

void AddLine(CQvxCurves& c, int layer) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 1), drawing::kKindLine);
  e.SetLayer(static_cast<int16_t>(layer));
}

// The third member, the source file, stays empty for an own layer, which is identified by its id.
// External rows are the opposite: id 0 and the file they come from. The name must exist in the
// table, because the record is read without a null check.
LayerRow Own(LayerTable& t, const char* name) { return {t.GetAt(t.FindByName(name))->id, name, {}}; }

class LayersManager : public ::testing::Test {
 protected:
  // A host with layers 0, A (one line), b, C and X (a reference to
  // plan.kv1, which has layers 0 and WALLS).
  void SetUp() override {
    // Saved in the same folder as the host, which refers to it by its bare file name. It has to
    // exist before the host is opened at the end.
    const std::string plan = temp.File("plan.kv1");
    {
      auto c = std::make_unique<CQvxCurves>();
      AddLine(*c, AddLayer(*c, "WALLS"));
      CCadDrawing d;
      // The drawing takes ownership of the collection, so its layers and curves are added before
      // this.
      d.Initialize({}, std::move(c));
      ASSERT_EQ(d.Save(plan, false), 1);
    }
    const std::string host = temp.File("host.kv1");
    {
      auto c = std::make_unique<CQvxCurves>();
      for (const char* n : {"A", "b", "C"}) AddLayer(*c, n);
      AddLine(*c, c->GetLayers()->FindByName("A"));
      CQvxCurve& x = *c->GetAt(c->AddNew());
      x.SetLayer(static_cast<int16_t>(AddLayer(*c, "X")));
      x.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 1), drawing::kKindLine);
      // MakeSegment was given the line kind, so the kind of a reference is set after it.
      x.SetKind(drawing::kKindXref);
      auto data = std::make_unique<CXrefData>();
      data->fileName = "plan.kv1";
      data->pathMode = 1;
      x.SetPayload(std::move(data));
      CCadDrawing d;
      d.Initialize({}, std::move(c));
      ASSERT_EQ(d.Save(host, false), 1);
    }
    ASSERT_EQ(drawing.Open(host, true, true), 1);
    // Gives the tests a known current layer, whatever the opened file had.
    Collection().GetLayers()->SetCurrent(0);
  }
  CQvxCurves& Collection() { return *drawing.GetCollection(); }

  // Members are destroyed in reverse order, so the folder outlives the drawing opened from it.
  platform::testing::TempDir temp;
  platform::testing::RecordingUserInteraction ui;
  CCadDrawing drawing;
};

TEST_F(LayersManager, ListsOwnLayersThenTheReferencesLayers) {
  LayersManagerModel m(Collection(), {});
  EXPECT_EQ(Names(m.Working()), (std::vector<std::string>{"0", "A", "b", "C", "X", "XRef|plan|0", "XRef|plan|WALLS"}));
  // Row 6 is XRef|plan|WALLS. Rows of a reference are listed with lock 1 and select 0 and name the
  // file they come from.
  const Layer* row = m.Working().Peek(6);
  EXPECT_EQ(row->lock, 1);
  EXPECT_EQ(row->select, 0);
  EXPECT_FALSE(row->sourceFile.empty());
  // Setting the mode is a plain assignment, so Refresh is called to rebuild the list. The external
  // layers still come after the own ones.
  m.sortMode = 1;
  m.Refresh();
  EXPECT_EQ(Names(m.Working()).back(), "XRef|plan|WALLS");
}

TEST_F(LayersManager, NewLayersTakeTheNextFreeNumber) {
  AddLayer(Collection(), "Layer5");  // five records now
  LayersManagerModel m(Collection(), {});
  // Layer5 is taken, so the numbering goes on with 6 and then 7.
  EXPECT_EQ(m.NewLayer(nullptr), "Layer6");
  const LayerRow a = Own(m.Layers(), "A");
  m.ApplySwitch(LayerSwitch::LockOn, {a});
  EXPECT_EQ(m.NewLayer(&a), "Layer7");
  EXPECT_EQ(m.Layers().GetByName("Layer7")->lock, 1) << "made from the selected layer";
}

TEST_F(LayersManager, RemoveAsksWithItsCountsAndNoRestoresEverything) {
  LayerTable& layers = *Collection().GetLayers();
  // The current layer cannot be removed. Making C current keeps it, although it has no curves.
  layers.SetCurrent(layers.FindByName("C"));
  LayersManagerModel m(Collection(), {});
  const std::vector<LayerRow> rows = {Own(layers, "C"), Own(layers, "A"), Own(layers, "b"), Own(layers, "0")};
  int asked[3] = {};
  // The callback records the three counts it is asked with and declines. Four rows go in, so the
  // first count is 4.
  const auto no = [&](int s, int d, int r) {
    asked[0] = s, asked[1] = d, asked[2] = r;
    return false;
  };
  EXPECT_EQ(m.Remove(rows, no), 0);
  EXPECT_EQ((std::vector<int>{asked[0], asked[1], asked[2]}), (std::vector<int>{4, 2, 2}));
  // Read from the drawing's own table and not from the working list, so the layers of the
  // reference do not appear.
  EXPECT_EQ(Names(layers), (std::vector<std::string>{"0", "A", "b", "C", "X"}));

  // With just the current layer selected there is nothing to remove, and the user is told so.
  EXPECT_EQ(m.Remove({Own(layers, "C")}, no), 0);
  EXPECT_TRUE(ui.Saw("No deleted Layers!"));
}

TEST_F(LayersManager, CancelRestoresOwnLayersAndTheSwitchesOfExternalOnes) {
  LayerTable& layers = *Collection().GetLayers();
  std::vector<std::pair<std::string, int32_t>> before;
  // The ids are kept with the names, so a restore that made new layers of the same names would
  // fail the comparison.
  for (int i = 0; i < layers.GetSize(); ++i) before.emplace_back(layers.Peek(i)->name, layers.Peek(i)->id);
  // Declared outside the block because the record is looked at again after the dialog is gone. It
  // belongs to the reference, not to the dialog.
  Layer* walls = nullptr;
  {
    LayersManagerDialog d(Collection(), {}, nullptr);
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{});
    d.show();
    // Layer 0 is current here and neither b nor C has a curve, so both can go.
    ASSERT_EQ(d.Model().Remove({Own(layers, "b"), Own(layers, "C")}, [](int, int, int) { return true; }), 2);
    // Lock for a selection with the external row locks own layers only; Off
    // switches the external layer off too.
    const std::vector<LayerRow> mixed = {Own(layers, "A"), {0, "XRef|plan|WALLS", d.Model().Working().GetByName("XRef|plan|WALLS")->sourceFile}};
    d.Model().ApplySwitch(LayerSwitch::LockOn, mixed);
    d.Model().ApplySwitch(LayerSwitch::OnOff, mixed);
    EXPECT_EQ(layers.GetByName("A")->lock, 1);
    // In the reference's own records the layer is plain WALLS, without the XRef|plan| prefix of
    // the working list.
    for (Layer* l : d.Model().XrefMap().Records())
      if (l->name == "WALLS") walls = l;
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->on, 0);
    EXPECT_EQ(walls->lock, 0);
    // Cancel must undo three things: the two removals, the lock on A and the switch in the record
    // of the reference.
    Find<QPushButton>(d, 2)->click();
  }
  std::vector<std::pair<std::string, int32_t>> after;
  for (int i = 0; i < layers.GetSize(); ++i) after.emplace_back(layers.Peek(i)->name, layers.Peek(i)->id);
  EXPECT_EQ(after, before);
  EXPECT_EQ(layers.GetByName("A")->lock, 0);
  EXPECT_EQ(walls->on, 1);
}

TEST_F(LayersManager, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  LayersManagerDialog d(Collection(), {}, nullptr);
  EXPECT_EQ(controls::testing::ClippedTextsShown(d, "layers"), std::vector<std::string>{});
}

TEST_F(LayersManager, AFileThatCannotBeReadLoadsNothing) {
  LayersManagerModel m(Collection(), {});
  // A failed load returns false and leaves the own layers as they were.
  EXPECT_FALSE(m.LoadLayers(temp.File("missing.lay")));
  EXPECT_EQ(Names(m.Layers()), (std::vector<std::string>{"0", "A", "b", "C", "X"}));
  const std::string saved = temp.File("some.lay");
  ASSERT_TRUE(m.SaveLayers(saved));
  // Loading a readable file asks first, so the answer is queued before the call.
  ui.answers.push_back(platform::Answer::Yes);
  EXPECT_TRUE(m.LoadLayers(saved));
}

}  // namespace

namespace {

// A catalogue of a few texts in German, loaded for one test.
struct GermanTexts {
  explicit GermanTexts(const std::string& path) {
    namespace tid = platform::text_id;
    std::ofstream out(path);
    out << tid::kLayersManagerTitle << "\tLayersManagerTitle\tLayer-Verwaltung\n"
        << tid::kLayersNew << "\tLayersNew\tNeuer Layer\n"
        << tid::kLayersSwitchOn << "\tLayersSwitchOn\tEin\n"
        << tid::kStylesSelectAll << "\tStylesSelectAll\tAlle wählen\n";
    // Closed before loading, because buffered lines might otherwise not be in the file yet.
    out.close();
    loaded = platform::LoadCatalogue(path);
  }
  // The catalogue is shared by the whole process. Without this, later tests would still see the
  // German texts.
  ~GermanTexts() { platform::ClearCatalogue(); }
  bool loaded = false;
};

TEST_F(LayersManager, WithALanguageCatalogueTheManagerShowsItsTexts) {
  std::string path = temp.Path();
  path += "/VelkorFoam_de.tsv";
  // Loaded before the dialog is built and, being declared first, cleared after the dialog is
  // destroyed.
  GermanTexts german(path);
  ASSERT_TRUE(german.loaded);
  LayersManagerDialog d(Collection(), {}, nullptr);
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Layer-Verwaltung"));
  EXPECT_EQ(Find<QPushButton>(d, 1001)->text(), QStringLiteral("Neuer Layer"));
  EXPECT_EQ(Find<QPushButton>(d, 1611)->text(), QString::fromUtf8("Alle wählen"));
  // The switch buttons alternate On and Off; the catalogue lacks Off.
  QStringList switches;
  for (QPushButton* b : d.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Ein") || b->text() == QStringLiteral("Off")) switches << b->text();
  // A text that the catalogue lacks keeps its English wording, so the twelve switch buttons are
  // half German and half English.
  EXPECT_EQ(switches.count(QStringLiteral("Ein")), 6);
  EXPECT_EQ(switches.count(QStringLiteral("Off")), 6);
}

}  // namespace
