/*
 * Checks how block references are built and expanded: MakeBlockReference fills an entity from a
 * definition, and RegenBlockRef rebuilds its expansion or, given a list and kExplodeDepth, puts
 * the pieces into that list. The helpers fill definitions and references in a collection local to
 * each test. The attribute date format and the prompter are set through free functions instead,
 * outside that collection.
 */
#include "drawing/block_reference.h"

#include <numbers>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing/block_table.h"
#include "drawing/qvx_curves.h"
#include "drawing/tests/drawing_test_support.h"

namespace {

using namespace drawing;
using namespace drawing::testing;


// The list keeps the line; the returned reference lets a caller change it further, as the explode
// test does with SetColor(-2).
CQvxCurve& AddLine(CQvxCurves& list, CPoint2D a, CPoint2D b) {
  CQvxCurve& line = *list.GetAt(list.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(a, b);
  return line;
}

// Only the name is stored, so a definition can refer to a block that is added later or, in a loop,
// back to one that refers to it.
void AddReferenceTo(CBlockDefinition& def, const std::string& name) {
  CQvxCurve& ref = *def.entities->GetAt(def.entities->AddNew());
  ref.SetKind(kKindBlockRef);
  auto data = std::make_unique<CBlockRefData>(def.entities.get());
  data->blockName = name;
  ref.SetPayload(std::move(data));
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns one.
CQvxCurve& Reference(CQvxCurves& c, const CBlockDefinition& def, CPoint2D at, double scale, double angle) {
  CQvxCurve& ref = *c.GetAt(c.AddNew());
  EXPECT_TRUE(MakeBlockReference(ref, def, nullptr, c, at, 0, 0, scale, scale, angle));
  return ref;
}

int CountKind(const CQvxCurves& list, int kind) {
  int n = 0;
  for (int i = 0; i < list.GetCount(); ++i) n += list.GetAt(i)->GetKind() == kind;
  return n;
}

TEST(BlockReferenceTest, FullTransformPlacesTheBaseOnTheInsertionPoint) {
  CQvxCurves c;
  CBlockDefinition* def = c.GetBlocks()->Add(c, "Rib");
  def->basePoint = CPoint2D(1, 1);
  AddLine(*def->entities, CPoint2D(2, 1), CPoint2D(1, 3));
  CQvxCurve& ref = Reference(c, *def, CPoint2D(10, 0), 2, std::numbers::pi / 2);
  ASSERT_EQ(ref.GetKind(), kKindBlockRef);

  CPoint2D q(2, 1);
  // The base point is taken off first, then the scale, the turn and the shift apply: (2, 1) - (1,
  // 1) = (1, 0), doubled (2, 0), turned a quarter (0, 2), moved by (10, 0) to (10, 2).
  GetBlockRefMatrix(ref).TransformXY(q.x, q.y);
  EXPECT_NEAR(q.x, 10, 1e-12);
  EXPECT_NEAR(q.y, 2, 1e-12);
  const CQvxCurves& expansion = *ref.GetBlockRefData()->expansion;
  ASSERT_EQ(expansion.GetCount(), 1);
  CPoint2D start, end;
  ASSERT_TRUE(expansion.GetAt(0)->GetEndPoint(0, start));
  ASSERT_TRUE(expansion.GetAt(0)->GetEndPoint(1, end));
  EXPECT_NEAR(start.x, 10, 1e-9);
  EXPECT_NEAR(start.y, 2, 1e-9);
  EXPECT_NEAR(end.x, 6, 1e-9);  // (1, 3) - base = (0, 2), doubled and turned
  EXPECT_NEAR(end.y, 0, 1e-9);

  // The insertion point is where the base point (1, 1) lands, not where the origin does: the same
  // transform sends (0, 0) to (12, -2).
  const CPoint2D at = GetBlockRefInsertionPoint(ref);
  EXPECT_NEAR(at.x, 10, 1e-12);
  EXPECT_NEAR(at.y, 0, 1e-12);
  EXPECT_NEAR(GetBlockRefAngle(ref), std::numbers::pi / 2, 1e-12);
  double sx = 0, sy = 0;
  GetBlockRefScales(ref, sx, sy);
  EXPECT_NEAR(sx, 2, 1e-12);
  EXPECT_NEAR(sy, 2, 1e-12);
  // The entity's own curve is the rectangle around the expansion.
  const CRectD box = ref.GetExtents();
  EXPECT_NEAR(box.left, 6, 1e-9);
  EXPECT_NEAR(box.right, 10, 1e-9);
  EXPECT_NEAR(box.bottom, 0, 1e-9);
  EXPECT_NEAR(box.top, 2, 1e-9);
}

TEST(BlockReferenceTest, MissingDefinitionKeepsTheReferenceEmpty) {
  CQvxCurves c;
  CQvxCurve& ref = *c.GetAt(c.AddNew());
  ref.SetKind(kKindBlockRef);
  auto data = std::make_unique<CBlockRefData>(&c);
  data->blockName = "Gone";
  // The shift makes the insertion point check below meaningful: without a definition it is 0, not
  // the stored 5.
  data->transform.Translate(5, 5);
  ref.SetPayload(std::move(data));
  EXPECT_FALSE(RegenBlockRef(ref));
  EXPECT_EQ(ref.GetBlockRefData()->expansion->GetCount(), 0);
  EXPECT_EQ(GetBlockRefInsertionPoint(ref).x, 0);
  EXPECT_EQ(ref.GetBlockName(), "Gone");
}

// A definition reached again through its own references is expanded once.
TEST(BlockReferenceTest, CyclesAreCutAndLongChainsStopAtTheDepthLimit) {
  CQvxCurves c;
  CBlockDefinition* a = c.GetBlocks()->Add(c, "A");
  CBlockDefinition* b = c.GetBlocks()->Add(c, "B");
  AddLine(*a->entities, CPoint2D(0, 0), CPoint2D(1, 0));
  AddReferenceTo(*a, "B");
  AddLine(*b->entities, CPoint2D(0, 0), CPoint2D(0, 1));
  AddReferenceTo(*b, "A");
  CQvxCurve& ref = Reference(c, *a, CPoint2D(0, 0), 1, 0);
  // The line of A and the line of B; the reference from B back to A adds nothing.
  EXPECT_EQ(ref.GetBlockRefData()->expansion->GetCount(), 2);

  // 60 nested levels, none repeated: the first 50 are expanded.
  for (int i = 0; i < 60; ++i) {
    CBlockDefinition* def = c.GetBlocks()->Add(c, "L" + std::to_string(i));
    AddLine(*def->entities, CPoint2D(0, 0), CPoint2D(i + 1, 1));
    // The last level refers to nothing, so only the depth limit can shorten this chain. One line
    // per level makes the entity count equal to the number of levels expanded.
    if (i + 1 < 60) AddReferenceTo(*def, "L" + std::to_string(i + 1));
  }
  CQvxCurve& deep = Reference(c, *c.GetBlocks()->Find("L0"), CPoint2D(0, 0), 1, 0);
  EXPECT_EQ(deep.GetBlockRefData()->expansion->GetCount(), kMaxBlockExpansionDepth);
}

TEST(BlockReferenceTest, ExplodeResolvesByBlockAndKeepsNestedReferences) {
  CQvxCurves c;
  Layer red("Red");
  red.color = 1;
  const int redIndex = c.GetLayers()->Add(red);
  CBlockDefinition* inner = c.GetBlocks()->Add(c, "Inner");
  AddLine(*inner->entities, CPoint2D(0, 0), CPoint2D(1, 0));
  CBlockDefinition* def = c.GetBlocks()->Add(c, "Part");
  // Colour -2 on the line stands for the colour of the reference, which the cases below vary.
  AddLine(*def->entities, CPoint2D(0, 0), CPoint2D(1, 1)).SetColor(-2);
  AddReferenceTo(*def, "Inner");
  CQvxCurve& ref = Reference(c, *def, CPoint2D(5, 0), 1, 0);

  struct Case {
    int refColour;
    int16_t layer;
    int expected;
  };
  // A reference colour of 3 reaches the line as it is, -1 is looked up in the layer (Red, colour
  // 1), and a reference that is itself -2 ends as 7.
  for (const Case& k : {Case{-2, 0, 7}, Case{-1, static_cast<int16_t>(redIndex), 1}, Case{3, 0, 3}}) {
    SCOPED_TRACE(k.refColour);
    ref.SetColor(k.refColour);
    ref.SetLayer(k.layer);
    CQvxCurves pieces(CQvxCurves::ChildTag{}, c);
    // At this depth only the outer reference is opened: the line arrives transformed, and the
    // nested one stays a reference instead of becoming the line of Inner.
    ASSERT_TRUE(RegenBlockRef(ref, &pieces, kExplodeDepth));
    ASSERT_EQ(pieces.GetCount(), 2);
    EXPECT_EQ(pieces.GetAt(0)->GetColor(), k.expected);
    EXPECT_EQ(pieces.GetAt(1)->GetKind(), kKindBlockRef);
    CPoint2D start;
    ASSERT_TRUE(pieces.GetAt(0)->GetEndPoint(0, start));
    EXPECT_NEAR(start.x, 5, 1e-12);
  }
}

TEST(BlockReferenceTest, AttributesShowTheirTextOrNothing) {
  CQvxCurves c;
  CBlockDefinition* def = c.GetBlocks()->Add(c, "Tag");
  AddLine(*def->entities, CPoint2D(0, 0), CPoint2D(1, 0));
  CQvxCurve& ref = Reference(c, *def, CPoint2D(0, 0), 1, 0);
  struct Case {
    const char* value;
    int16_t type;
    uint8_t instance, hidden;
    // Type 2 drops trailing zeros but keeps the point, so 100.000000 becomes "100."; type 3 reads
    // month/day/year as well as year-month-day. With instance 0 the tag is shown in place of the
    // value, and an empty value or the hidden flag leaves no text at all.
    const char* shown;  // null: no text
  } const cases[] = {
      {"12.500000", 2, 1, 0, "12.5"}, {"100.000000", 2, 1, 0, "100."}, {"", 0, 1, 0, nullptr},
      {"x", 0, 0, 0, "SPAR"},         {"x", 0, 1, 1, nullptr},
      // Dates in the start-up's format ("%d %B %Y" here); no date stays as typed.
      {"12/16/2026", 3, 1, 0, "16 December 2026"}, {"2026-03-01", 3, 1, 0, "01 March 2026"},
      {"soon", 3, 1, 0, "soon"},
  };
  SetAttributeDateFormat("%d %B %Y");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    CQvxCurves& attributes = *ref.GetBlockRefData()->attributes;
    // All cases share one reference, so the attribute of the previous case has to go or the text
    // counts would add up.
    attributes.RemoveAll();
    CQvxCurve& at = *attributes.GetAt(attributes.AddNew());
    at.SetKind(kKindAttribute);
    auto a = std::make_unique<CAttributeData>();
    a->tag = "SPAR";
    a->value = k.value;
    a->valueType = k.type;
    a->instance = k.instance;
    a->hidden = k.hidden;
    at.SetPayload(std::move(a));
    ASSERT_TRUE(RegenBlockRef(ref));
    const CQvxCurves& expansion = *ref.GetBlockRefData()->expansion;
    ASSERT_EQ(CountKind(expansion, kKindText), k.shown ? 1 : 0);
    if (k.shown) {
      // Entity 0 is the line of the definition; the attribute text follows it. The count asserted
      // above guarantees that entity 1 exists.
      EXPECT_EQ(expansion.GetAt(1)->GetTextData()->text, k.shown);
    }
    // Exploded, an attribute stays one and shows its tag.
    CQvxCurves pieces(CQvxCurves::ChildTag{}, c);
    ASSERT_TRUE(RegenBlockRef(ref, &pieces, kExplodeDepth));
    ASSERT_EQ(CountKind(pieces, kKindAttribute), 1);
    EXPECT_EQ(pieces.GetAt(1)->GetAttributeData()->instance, 0);
  }
}

// Inserting asks for the values only when some attribute is not fixed, and
// the values entered are what the reference shows.
TEST(BlockReferenceTest, InsertionAsksForAttributeValuesThroughTheInstalledPrompter) {
  CQvxCurves c;
  CBlockDefinition* def = c.GetBlocks()->Add(c, "Rib");
  AddLine(*def->entities, CPoint2D(0, 0), CPoint2D(1, 0));
  CQvxCurve& definition = *def->attributeDefinitions->GetAt(def->attributeDefinitions->AddNew());
  definition.SetKind(kKindAttribute);
  auto a = std::make_unique<CAttributeData>();
  a->tag = "NUMBER";
  definition.SetPayload(std::move(a));
  std::vector<std::string> asked;
  // Stands in for the user: the attribute list it receives belongs to the new reference, and
  // changes made there show in the expansion. It sets instance as well as value, since with
  // instance 0 the tag would be shown.
  SetAttributePrompter([&](const std::string& block, CQvxCurves& attributes) {
    asked.push_back(block);
    CAttributeData* value = attributes.GetAt(0)->GetAttributeData();
    value->value = "7";
    value->instance = 1;
    return true;
  });
  for (uint8_t fixed : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(static_cast<int>(fixed));
    asked.clear();
    // Changed on the definition before each insertion, so the first pass has something to ask for
    // and the second has not.
    definition.GetAttributeData()->fixed = fixed;
    CQvxCurve& ref = *c.GetAt(c.AddNew());
    ASSERT_TRUE(MakeBlockReference(ref, *def, nullptr, c, CPoint2D(0, 0), 0, 0, 1, 1, 0, true));
    const CQvxCurves& expansion = *ref.GetBlockRefData()->expansion;
    ASSERT_EQ(CountKind(expansion, kKindText), 1);
    if (fixed) {
      EXPECT_TRUE(asked.empty());
      // Nobody filled in a value, so the tag is what appears.
      EXPECT_EQ(expansion.GetAt(1)->GetTextData()->text, "NUMBER");
    } else {
      EXPECT_EQ(asked, std::vector<std::string>{"Rib"});
      EXPECT_EQ(expansion.GetAt(1)->GetTextData()->text, "7");
    }
  }
  // The prompter holds a reference to the local asked and must be uninstalled before that goes out
  // of scope.
  SetAttributePrompter(nullptr);
}

}  // namespace
