/*
 * Exercises the preview model as a container: parts found by name, the meshes, objects and
 * pictures in them, and the values derived from their contents. Tests add geometry through the
 * parts and then call UpdateExtents, Purge or HighlightObjects, since adding an item does not by
 * itself bring those results up to date. Display settings pass between the model and a settings
 * file, and the parts tree carries visibility out of the model and back in.
 */
#include <gtest/gtest.h>

#include "platform/settings_file.h"
#include "preview3d/preview_model.h"

namespace {

// A part without geometry must not pull the extents to nothing; the 0 to 1000 defaults stay.
TEST(PreviewModel, EmptyModelKeepsDefaultExtents) {
  CDati3DView model(nullptr);
  model.parts.FindOrAdd("Empty", true);
  model.UpdateExtents();
  const CBox3D b = model.GetExtents();
  EXPECT_EQ(b.xmin, 0);
  EXPECT_EQ(b.xmax, 1000);
  EXPECT_EQ(b.zmin, 0);
  EXPECT_EQ(b.zmax, 1000);
  EXPECT_EQ(model.maxDrawOrder, 0);
}

TEST(PreviewModel, ExtentsCoverMeshesAndObjectsButNotSegments) {
  CDati3DView model(nullptr);
  model.zOffsetUnderParts = 1;
  Part3D* a = model.parts.FindOrAdd("A", true);
  Mesh3D* mesh = a->meshes.AddMesh();
  mesh->triangles.Add(CPoint3D(-5, 0, 1), CPoint3D(10, 2, 1), CPoint3D(0, 7, 3));
  mesh->segmentStarts.AddXYZ(500, 500, 500);  // lines take no part
  mesh->drawOrder = 2;
  Part3D* b = model.parts.FindOrAdd("B", true);
  Object3D* obj = b->objects.AddObject();
  obj->vertices.AddXYZ(1, -4, -2);
  obj->drawOrder = 5;
  model.UpdateExtents();
  const CBox3D e = model.GetExtents();
  EXPECT_FLOAT_EQ(e.xmin, -5);
  EXPECT_FLOAT_EQ(e.xmax, 10);
  EXPECT_FLOAT_EQ(e.ymin, -4);
  EXPECT_FLOAT_EQ(e.ymax, 7);
  EXPECT_FLOAT_EQ(e.zmin, -2);
  EXPECT_FLOAT_EQ(e.zmax, 3);
  // The highest draw order across meshes and objects alike: 2 on the mesh, 5 on the object.
  EXPECT_EQ(model.maxDrawOrder, 5);
  EXPECT_DOUBLE_EQ(model.gridOffset[2], -2.0);  // the z grid goes under the parts
  // The view centre sits a fifth of the width towards the mirror side.
  EXPECT_FLOAT_EQ(model.centre[0], 2.5f - 0.2f * 15);
}

TEST(PreviewModel, MirrorViewStartsAtMinusXMaxEvenLeftOfTheOrigin) {
  CDati3DView model(nullptr);
  Object3D* obj = model.parts.FindOrAdd("Left", true)->objects.AddObject();
  obj->vertices.AddXYZ(-30, 0, 0);
  obj->vertices.AddXYZ(-10, 1, 1);
  // Set after the object was added: the flag has to reach items already in the model, and the
  // grids too.
  model.SetMirror(1);
  model.UpdateExtents();
  // xmax is -10, so the view starts at 10 and ends at -10; the first value being the larger one is
  // expected here.
  EXPECT_FLOAT_EQ(model.viewExtents[0], 10.0f);
  EXPECT_FLOAT_EQ(model.viewExtents[1], -10.0f);
  EXPECT_EQ(obj->mirror, 1);
  EXPECT_EQ(model.grids[0]->mirror, 1);
}

TEST(PreviewModel, PartsAreFoundByExactName) {
  CDati3DView model(nullptr);
  Part3D* tip = model.parts.FindOrAdd("Wing Tip", true);
  EXPECT_EQ(model.parts.FindOrAdd("Wing Tip", true), tip);
  // With false the lookup creates nothing and returns null when no name matches. Case counts, so
  // \"wing tip\" is a different part, added by the next call.
  EXPECT_EQ(model.parts.FindOrAdd("wing tip", false), nullptr);
  Part3D* other = model.parts.FindOrAdd("wing tip", true);
  EXPECT_NE(other, tip);
  EXPECT_EQ(model.parts.GetSize(), 2);
  // The owner is handed down from the model to the part and from the part to its items.
  EXPECT_EQ(other->owner, &model);
  EXPECT_EQ(other->objects.AddObject()->owner, &model);
}

TEST(PreviewModel, PurgeDropsWhatHoldsNothingToDraw) {
  CDati3DView model(nullptr);
  Part3D* part = model.parts.FindOrAdd("P", true);
  part->meshes.AddMesh();
  part->objects.AddObject()->vertices.AddXYZ(0, 0, 0);
  part->objects.AddObject();
  part->pictures.AddPicture();
  EXPECT_FALSE(part->IsEmpty());
  // One object holds a vertex and survives; the bare mesh, object and picture go. The part itself
  // stays in the model, so the pointer is still good below.
  model.parts.Purge();
  EXPECT_EQ(part->meshes.GetSize(), 0);
  EXPECT_EQ(part->objects.GetSize(), 1);
  EXPECT_EQ(part->pictures.GetSize(), 0);
  part->objects.RemoveAll();
  EXPECT_TRUE(part->IsEmpty());
}

TEST(PreviewModel, HighlightReachesEveryItemOfThatNameInThatPart) {
  CDati3DView model(nullptr);
  Part3D* part = model.parts.FindOrAdd("P", true);
  Mesh3D* m = part->meshes.AddMesh();
  m->name = "Rib";
  Object3D* o = part->objects.AddObject();
  o->name = "Rib";
  Object3D* other = part->objects.AddObject();
  model.HighlightObjects(0, "Rib", 1);
  model.HighlightObjects(7, "Rib", 0);  // out of range: ignored
  EXPECT_EQ(m->highlighted, 1);
  EXPECT_EQ(o->highlighted, 1);
  EXPECT_EQ(other->highlighted, 0);
}

TEST(PreviewModel, StripsAndFansUnfoldIntoTrianglesOfOneWinding) {
  Object3D strip;
  strip.primitive = static_cast<int>(Primitive3D::PlanarStrip);
  // Five points give three triangles. Taken as they come, the first triple faces -z and the
  // second, (0,1), (1,0), (1,1), faces +z, so the unfolding has to swap alternate triangles for
  // them to agree.
  for (auto [x, y] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}) strip.vertices.AddXYZ(x, y, 0);
  TriangleList out;
  strip.GetTriangles(out);
  ASSERT_EQ(out.GetSize(), strip.TriangleCount());
  ASSERT_EQ(out.GetSize(), 3);
  for (int i = 0; i < out.GetSize(); ++i) EXPECT_LT(out[i].GetFaceNormal().z, -0.99) << i;
}

TEST(PreviewModel, DisplaySettingsComeFromAndGoBackToTheSettingsFile) {
  // The inner blocks matter: the model writes its settings when it is destroyed, so the file is
  // read after the block has closed.
  CSettingsFile settings("preview.ini", true);
  {
    CDati3DView defaults(&settings);
    EXPECT_EQ(defaults.showXY, 1);
    EXPECT_EQ(defaults.showXZ, 0);
    EXPECT_DOUBLE_EQ(defaults.gridOffset[2], -40.0);
    EXPECT_EQ(defaults.gridColour[1], 0xC0C0C0u);
  }
  // The fallback of -1 shows that the key was really written and not merely defaulted.
  EXPECT_EQ(settings.GetInt("CDati3DView", "SET_Z_GRID_OFFSET_UNDER_PARTS", -1), 1);
  settings.WriteInt("CDati3DView", "DRAW_ALSO_X_MIRROR", 1);
  settings.WriteDouble("CDati3DView", "yGridStep", 12.5);
  {
    CDati3DView model(&settings);
    EXPECT_EQ(model.mirror, 1);
    EXPECT_DOUBLE_EQ(model.gridStep[1], 12.5);
    model.showYZ = 1;
  }
  EXPECT_EQ(settings.GetInt("CDati3DView", "SHOW_YZ_GRID", 0), 1);
}

}  // namespace

namespace {

TEST(PreviewPartsTree, ARootPerShownPartAChildPerNameAndTheChecksDriveEveryItemOfThatName) {
  CDati3DView model(nullptr);
  Part3D* wing = model.parts.FindOrAdd("Wing", true);
  for (const char* name : {"Rib", "Rib", "Spar"}) {
    Mesh3D* m = wing->meshes.AddMesh();
    m->name = name;
    m->triangles.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  }
  // Hides \"Spar\", the one mesh of that name, so its child must start unchecked.
  wing->meshes[2].visible = 0;
  Object3D* edge = wing->objects.AddObject();
  edge->name = "Edge";
  edge->vertices.AddXYZ(0, 0, 0);
  wing->pictures.AddPicture()->name = "Plan";
  model.showPictures = 0;
  model.parts.FindOrAdd("Hidden", true)->shown = 0;
  model.parts.FindOrAdd("Hidden", false)->meshes.AddMesh();
  model.parts.FindOrAdd("Empty", true);

  auto tree = model.FillPartsTree();
  ASSERT_EQ(tree.size(), 1u) << "hidden and empty parts get no item";
  const auto& root = tree[0];
  EXPECT_EQ(root.text, "Wing");
  EXPECT_EQ(root.data, 0);
  EXPECT_TRUE(root.expanded && root.checked);
  ASSERT_EQ(root.children.size(), 4u);
  // The top byte tells meshes, objects and pictures apart, and the rest is the index of the first
  // item with that name. The two ribs share one child, yet \"Spar\" keeps its own index 2.
  const std::pair<const char*, int> expected[4] = {
      {"Rib", 0x1000000}, {"Spar", 0x1000002}, {"Edge", 0x2000000}, {"Plan", 0x3000000}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(root.children[i].text, expected[i].first);
    EXPECT_EQ(root.children[i].data, expected[i].second);
  }
  EXPECT_FALSE(root.children[1].checked);
  EXPECT_FALSE(root.children[3].checked) << "pictures follow showPictures";

  tree[0].children[0].checked = false;  // both ribs
  // Checking the picture's child must also switch showPictures back on, or the picture would stay
  // hidden in spite of its own flag.
  tree[0].children[3].checked = true;
  // The edited tree takes effect here: one check is spread over the items sharing its name, so
  // both ribs go.
  model.ApplyPartsTree(tree);
  EXPECT_EQ(wing->meshes[0].visible + wing->meshes[1].visible, 0);
  EXPECT_EQ(wing->pictures[0].visible, 1);
  EXPECT_EQ(model.showPictures, 1);
}

}  // namespace
