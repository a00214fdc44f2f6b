/*
 * Checks how drawings that refer to other drawing files load, place, save, copy and explode those
 * references. The helpers write small host and target files to a temporary folder; a test then
 * opens a host and inspects the reference's data and the entities loaded for it. Questions put to
 * the user are answered from a queue that must be filled before the call that asks, and recorded
 * messages add up over a test.
 */
#include "drawing/xref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "drawing/cad_drawing.h"
#include "drawing/entity_explode.h"
#include "drawing/qvx_curves.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

class XrefTest : public DrawingFilesTest {
 protected:
  // The subfolder has to exist before SaveDrawing writes a referenced file into it.
  XrefTest() { fs::create_directories(dir_.File("d/parts")); }

  // Saves a drawing of one line, with a reference to each of refs.
  void SaveDrawing(const std::string& path, CPoint2D a, CPoint2D b, CPoint2D base,
                   std::initializer_list<std::pair<std::string, int16_t>> refs = {}, double dx = 0) {
    // The line always becomes entity 0 and the references follow in the order given, from index 1.
    // Tests rely on these positions when they fetch entities by index.
    auto c = std::make_unique<CQvxCurves>();
    CQvxCurve& line = *c->GetAt(c->AddNew());
    line.SetKind(kKindLine);
    line.SetAsLine(a, b);
    for (const auto& [name, mode] : refs) AddXref(*c, name, mode, dx);
    CCadDrawing d;
    d.Initialize({}, std::move(c));
    d.settings.basePoint = base;
    ASSERT_EQ(d.Save(path, false), 1);
  }

  static CQvxCurve& AddXref(CQvxCurves& c, const std::string& name, int16_t mode, double dx) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    SetBoxOutline(e, 0, 0, 3);  // the outline last saved with the host
    e.SetKind(kKindXref);
    auto x = std::make_unique<CXrefData>();
    x->fileName = name;
    x->pathMode = mode;
    // The shift is the insertion offset in the host, so a dx of 10 puts the target's base point at
    // x = 10.
    x->transform.Translate(dx, 0);
    e.SetPayload(std::move(x));
    return e;
  }

  // Returns null if the drawing holds no reference. The entity still belongs to the drawing, so
  // the pointer must not outlive it.
  static const CQvxCurve* FirstXref(const CCadDrawing& d) {
    const CQvxCurves& c = *d.GetCollection();
    for (int i = 0; i < c.GetCount(); ++i)
      if (c.GetAt(i)->GetKind() == kKindXref) return c.GetAt(i);
    return nullptr;
  }

  // Counts over everything recorded since the test began, so a second open raises the total
  // instead of starting again.
  int CircularMessages() const {
    const auto texts = ui_.Texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
      return t.find("circular reference") != std::string::npos;
    }));
  }

  ScopedGeoTolerance tolerance_;
};

TEST_F(XrefTest, PathModeOneOpensTheFileBesideTheHostAndPlacesIt) {
  SaveDrawing(dir_.File("d/parts/a.kv1"), CPoint2D(1, 1), CPoint2D(2, 1), CPoint2D(1, 1));
  const std::string host = dir_.File("d/host.kv1");
  SaveDrawing(host, CPoint2D(0, 0), CPoint2D(0, 1), CPoint2D(0, 0), {{"parts\\a.kv1", 1}}, 10);

  CCadDrawing d;
  ASSERT_EQ(d.Open(host, true, true), 1);
  const CQvxCurve* x = FirstXref(d);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(fs::path(x->GetXrefData()->resolvedPath), fs::weakly_canonical(dir_.File("d/parts/a.kv1")));
  ASSERT_EQ(x->GetXrefData()->loaded, 1);
  const CQvxCurves* loaded = GetXrefEntities(*x);
  ASSERT_EQ(loaded->GetCount(), 1);
  // The referenced drawing's base point lands on the insertion point.
  CPoint2D start;
  ASSERT_TRUE(loaded->GetAt(0)->GetEndPoint(0, start));
  // The start (1, 1) less the base point (1, 1) plus the shift of 10 gives (10, 0); the end (2, 1)
  // lands on (11, 0).
  EXPECT_NEAR(start.x, 10, 1e-12);
  EXPECT_NEAR(start.y, 0, 1e-12);
  EXPECT_NEAR(GetXrefInsertionPoint(*x).x, 10, 1e-12);
  const CRectD box = x->GetExtents();
  // These are the bounds of the loaded line, 10 to 11, and not of the outline at the origin that
  // was saved with the host.
  EXPECT_NEAR(box.left, 10, 1e-9);
  EXPECT_NEAR(box.right, 11, 1e-9);
  // Path mode 0 takes the name as it stands.
  CXrefData asEntered;
  asEntered.fileName = "parts/a.kv1";
  EXPECT_EQ(ResolveXrefPath(asEntered, host), "parts/a.kv1");
}

TEST_F(XrefTest, CircularReferenceIsReportedOnceAndTheInnerFileOpensWithoutIt) {
  const std::string a = dir_.File("d/a.kv1"), b = dir_.File("d/b.kv1");
  // Full paths with mode 0, so each file finds the other without regard to the host's folder.
  SaveDrawing(a, CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(0, 0), {{b, 0}});
  SaveDrawing(b, CPoint2D(0, 0), CPoint2D(0, 5), CPoint2D(0, 0), {{a, 0}});
  CCadDrawing d;
  ASSERT_EQ(d.Open(a, true, true), 1);
  EXPECT_EQ(CircularMessages(), 1);
  EXPECT_TRUE(ui_.Saw(a));
  const CQvxCurve* toB = FirstXref(d);
  ASSERT_NE(toB, nullptr);
  ASSERT_EQ(toB->GetXrefData()->loaded, 1);
  // B holds its line and its reference back to A, which stays unloaded.
  const CQvxCurves* inB = GetXrefEntities(*toB);
  // The reference that closes the circle is kept as an entity and merely left unloaded, so file B
  // loses nothing.
  ASSERT_EQ(inB->GetCount(), 2);
  EXPECT_EQ(inB->GetAt(1)->GetXrefData()->loaded, 0);
  // A second top-level open reports it again, once.
  CCadDrawing again;
  ASSERT_EQ(again.Open(a, true, true), 1);
  EXPECT_EQ(CircularMessages(), 2);
}

TEST_F(XrefTest, MissingFileStaysUnresolvedAndIsSavedAsRead) {
  const std::string host = dir_.File("d/host.kv1");
  SaveDrawing(host, CPoint2D(0, 0), CPoint2D(0, 1), CPoint2D(0, 0), {{"parts\\gone.kv1", 1}});
  CCadDrawing d;
  // Queued before Open because the question is asked while the file is loading. Declining leaves
  // the reference unresolved, but Open still succeeds.
  ui_.answers.push_back(platform::Answer::No);  // do not browse
  ASSERT_EQ(d.Open(host, true, true), 1);
  EXPECT_TRUE(ui_.Saw("not found."));
  ASSERT_EQ(d.GetCollection()->GetCount(), 2);
  const CQvxCurve* x = FirstXref(d);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->GetXrefData()->loaded, 0);
  EXPECT_EQ(x->GetXrefData()->fileName, "parts\\gone.kv1");
  const auto image = DrawingImage(d);
  // The same file opened with the last argument false serves as the yardstick: equal images mean
  // the failed search left no trace in what would be saved.
  CCadDrawing plain;
  ASSERT_EQ(plain.Open(host, true, false), 1);
  EXPECT_EQ(DrawingImage(plain), image);

  // An edit and its undo keep it too.
  CQvxCurve& extra = *d.GetCollection()->GetAt(d.GetCollection()->AddNew());
  extra.SetKind(kKindLine);
  extra.SetAsLine(CPoint2D(5, 5), CPoint2D(6, 6));
  // The new line is already in the collection when this step begins; the erase that follows is the
  // edit undone and redone below.
  d.BeginUndoStep(CUndoStep::kWhole);
  d.CommitEdit();
  ASSERT_EQ(d.EraseById(extra.GetId()), 1);
  d.CommitEdit();
  ASSERT_TRUE(d.Undo());
  // Fetched again instead of using x, which was obtained before the undo.
  ASSERT_NE(FirstXref(d), nullptr);
  EXPECT_EQ(FirstXref(d)->GetXrefData()->fileName, "parts\\gone.kv1");
  // The user was asked about the missing file once, not again at the undo.
  ASSERT_TRUE(d.Redo());
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(std::count_if(ui_.messages.begin(), ui_.messages.end(),
                          [](const auto& m) { return m.text.find("not found.") != std::string::npos; }),
            1);
}

// An overlay is left out when its host is itself a reference, not when the
// host is opened on its own.
TEST_F(XrefTest, OverlaysAreLoadedOnlyOneLevelDown) {
  const std::string a = dir_.File("d/a.kv1"), b = dir_.File("d/b.kv1"), c = dir_.File("d/c.kv1");
  SaveDrawing(c, CPoint2D(0, 0), CPoint2D(2, 2), CPoint2D(0, 0));
  {
    auto curves = std::make_unique<CQvxCurves>();
    // The overlay is the only entity in file B, which is why it is found at index 0 below.
    AddXref(*curves, c, 0, 0).GetXrefData()->overlay = 1;
    CCadDrawing d;
    d.Initialize({}, std::move(curves));
    ASSERT_EQ(d.Save(b, false), 1);
  }
  SaveDrawing(a, CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(0, 0), {{b, 0}});
  CCadDrawing outer;
  ASSERT_EQ(outer.Open(a, true, true), 1);
  const CQvxCurves* inB = GetXrefEntities(*FirstXref(outer));
  // File B is itself a reference here, so its overlay stays in the list but is not loaded. Opened
  // directly further down, the same file does load it.
  ASSERT_EQ(inB->GetCount(), 1);
  EXPECT_EQ(inB->GetAt(0)->GetXrefData()->loaded, 0);
  CCadDrawing alone;
  ASSERT_EQ(alone.Open(b, true, true), 1);
  EXPECT_EQ(FirstXref(alone)->GetXrefData()->loaded, 1);
}

TEST_F(XrefTest, CopyRefersToTheFullPathAndKeepsTheLoadedEntities) {
  SaveDrawing(dir_.File("d/parts/a.kv1"), CPoint2D(1, 1), CPoint2D(2, 1), CPoint2D(0, 0));
  const std::string host = dir_.File("d/host.kv1");
  SaveDrawing(host, CPoint2D(0, 0), CPoint2D(0, 1), CPoint2D(0, 0), {{"parts/a.kv1", 1}});
  CCadDrawing d;
  ASSERT_EQ(d.Open(host, true, true), 1);
  const CQvxCurve* x = FirstXref(d);
  ASSERT_NE(x, nullptr);
  CQvxCurve copy;
  copy.CopyFrom(*x);
  ASSERT_NE(copy.GetXrefData(), nullptr);
  // The source has the relative name parts/a.kv1 with mode 1. The copy switches to mode 0 and the
  // resolved path, so it no longer depends on the folder of the host it came from.
  EXPECT_EQ(copy.GetXrefData()->pathMode, 0);
  EXPECT_EQ(copy.GetXrefData()->fileName, x->GetXrefData()->resolvedPath);
  ASSERT_NE(GetXrefEntities(copy), nullptr);
  EXPECT_EQ(GetXrefEntities(copy)->GetCount(), 1);
}

}  // namespace

namespace {

using namespace drawing;

TEST_F(XrefTest, ExplodeCopiesTheLoadedEntitiesOntoTheCurrentLayerAndKeepsAMissingOne) {
  SaveDrawing(dir_.File("d/parts/a.kv1"), CPoint2D(1, 1), CPoint2D(2, 1), CPoint2D(1, 1));
  const std::string host = dir_.File("d/host.kv1");
  SaveDrawing(host, CPoint2D(0, 0), CPoint2D(0, 1), CPoint2D(0, 0), {{"parts\\a.kv1", 1}, {"parts\\gone.kv1", 1}}, 10);
  CCadDrawing d;
  ui_.answers.push_back(platform::Answer::No);  // do not browse for the missing one
  ASSERT_EQ(d.Open(host, true, true), 1);
  CQvxCurves& c = *d.GetCollection();
  ASSERT_EQ(c.GetCount(), 3);
  const int cut = c.GetLayers()->Add(Layer("Cut"));
  // Making the new layer current separates it from the layer the line was saved on, so the check
  // below shows which of the two the piece takes.
  c.GetLayers()->SetCurrent(cut);

  CQvxCurve& loaded = *c.GetAt(1);
  ASSERT_EQ(loaded.GetXrefData()->loaded, 1);
  ClearXref(loaded);  // reloaded by the explode
  ASSERT_EQ(Explode(loaded, c, nullptr, 1), ExplodeResult::kPieces);
  // The three entities in the host plus one piece: Explode appends the piece at index 3 and does
  // not itself remove the reference.
  ASSERT_EQ(c.GetCount(), 4);
  const CQvxCurve& piece = *c.GetAt(3);
  EXPECT_EQ(piece.GetKind(), kKindLine);
  EXPECT_EQ(piece.GetLayer(), cut);
  CPoint2D start;
  ASSERT_TRUE(piece.GetEndPoint(0, start));
  EXPECT_NEAR(start.x, 10, 1e-12);

  // Explode tries to load the missing file again and so can ask again; the answer queued before
  // Open has been used.
  ui_.answers.push_back(platform::Answer::No);
  CQvxCurve& missing = *c.GetAt(2);
  // With nothing to copy, the reference must survive with its file name, or the link to the
  // missing drawing would be lost.
  EXPECT_EQ(Explode(missing, c, nullptr, 2), ExplodeResult::kNothing);
  EXPECT_EQ(c.GetCount(), 4);
  EXPECT_EQ(missing.GetKind(), kKindXref);
  EXPECT_EQ(missing.GetXrefData()->fileName, "parts\\gone.kv1");
}

}  // namespace
