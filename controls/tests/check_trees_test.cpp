/*
 * Exercises the check box tree with real clicks and keys on a small branch: a group with three
 * leaves and a nested group with one more. Checks spread down to the children and are summed up
 * again in the parents, while checkChanged reports one user action once. The leaves carry counted
 * objects, so the tests can tell whether the tree or the caller frees them. The bold items of the
 * simpler tree are tested separately.
 */
#include "controls/check_trees.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts its living instances through a shared counter, which makes a deletion by the tree visible
// to the test.
class Counted : public CheckTreeObject {
 public:
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  ~Counted() override { --*alive_; }

 private:
  int* alive_;
};

class CheckTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = new CCheckTreeCtrl(&host, 1280);
    host.resize(300, 300);
    tree->setGeometry(0, 0, 300, 300);
    group = tree->InsertItem("Ribs", nullptr, 5);
    for (int i = 0; i < 3; ++i) {
      // A leaf needs both calls: the insertion ties the object to the item, and the registration
      // puts it on the list behind GetItemCount() and GetObjectAt().
      QTreeWidgetItem* leaf = tree->InsertObjectItem(QString("Rib %1").arg(i), group, new Counted(&alive));
      tree->RegisterItem(leaf);
      leaves.push_back(leaf);
    }
    sub = tree->InsertItem("Spars", group, 2);
    subLeaf = tree->InsertObjectItem("Spar", sub, new Counted(&alive));
    tree->RegisterItem(subLeaf);
    // Items in a collapsed branch have no visual rectangle, so CheckBoxOf() could not find their
    // boxes.
    tree->ExpandAll(true);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  // Asks the style where it draws the box, so that the clicks hit it on every platform. The result
  // is in viewport coordinates, which is why the clicks go to the viewport.
  QPoint CheckBoxOf(QTreeWidgetItem* item) {
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = tree->visualItemRect(item);
    // Without this feature the style reserves no room for a check box and gives no usable
    // rectangle.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree).center();
  }

  QWidget host;
  CCheckTreeCtrl* tree = nullptr;
  QTreeWidgetItem* group = nullptr;
  QTreeWidgetItem* sub = nullptr;
  QTreeWidgetItem* subLeaf = nullptr;
  std::vector<QTreeWidgetItem*> leaves;
  int alive = 0;
};

TEST_F(CheckTreeTest, ClickingAGroupChecksItsBranch) {
  QSignalSpy changed(tree, &CCheckTreeCtrl::checkChanged);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxOf(group));
  for (QTreeWidgetItem* leaf : leaves) EXPECT_TRUE(tree->IsChecked(leaf));
  EXPECT_TRUE(tree->IsChecked(subLeaf));
  // Four leaves and the nested group changed too, yet the click is reported once.
  EXPECT_EQ(changed.count(), 1);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxOf(group));
  for (QTreeWidgetItem* leaf : leaves) EXPECT_FALSE(tree->IsChecked(leaf));
  EXPECT_FALSE(tree->IsChecked(subLeaf));
  // A click beside the box only selects.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(leaves[0]).center());
  EXPECT_FALSE(tree->IsChecked(leaves[0]));
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(CheckTreeTest, ParentsFollowTheirChildren) {
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxOf(leaves[1]));
  // One of the three leaves is checked, so the group is in between, while the nested group beside
  // it is untouched.
  EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
  EXPECT_EQ(sub->checkState(0), Qt::Unchecked);
  tree->SetCheck(leaves[0], true);
  tree->SetCheck(leaves[2], true);
  // The last unchecked leaf completes the nested group first and through it the outer one, so the
  // update climbs more than one level.
  tree->SetCheck(subLeaf, true);
  EXPECT_EQ(sub->checkState(0), Qt::Checked);
  EXPECT_EQ(group->checkState(0), Qt::Checked);
  // A partly checked group checks everything when clicked.
  tree->SetCheck(leaves[0], false);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxOf(group));
  EXPECT_TRUE(tree->IsChecked(leaves[0]));
}

TEST_F(CheckTreeTest, SpaceTogglesTheBranchOnce) {
  QSignalSpy changed(tree, &CCheckTreeCtrl::checkChanged);
  tree->setCurrentItem(sub);
  // Handling the key twice would switch the branch back off and send a second signal.
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_TRUE(tree->IsChecked(sub));
  EXPECT_TRUE(tree->IsChecked(subLeaf));
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(CheckTreeTest, DataObjectsAndOwnership) {
  // Three ribs and one spar: the two groups were never registered and do not count.
  EXPECT_EQ(tree->GetItemCount(), 4);
  EXPECT_NE(tree->GetObjectAt(0), nullptr);
  tree->setCurrentItem(group);
  EXPECT_EQ(tree->GetSelectedData(), nullptr);  // tag 5
  EXPECT_FALSE(CCheckTreeCtrl::IsObjectItem(group));
  tree->setCurrentItem(leaves[1]);
  EXPECT_EQ(tree->GetSelectedData(), tree->GetObjectAt(1));

  // The pointers have to be saved first, since clearing the tree also empties its list of
  // registered items.
  std::vector<CheckTreeObject*> kept;
  for (int i = 0; i < tree->GetItemCount(); ++i) kept.push_back(tree->GetObjectAt(i));
  // With 2 the objects belong to the caller; with 1, used below, the tree deletes them.
  tree->SetOwnership(2);
  tree->DeleteAllItems();
  EXPECT_EQ(alive, 4);  // not deleted...
  for (CheckTreeObject* o : kept) delete o;
  EXPECT_EQ(tree->GetItemCount(), 0);
  EXPECT_EQ(tree->topLevelItemCount(), 0);

  tree->SetOwnership(1);
  tree->RegisterItem(tree->InsertObjectItem("again", nullptr, new Counted(&alive)));
  EXPECT_EQ(alive, 1);
  // Deleting the tree also takes it out of the host's children, so the host will not delete it
  // again.
  delete tree;  // the tree frees its registered objects
  tree = nullptr;
  EXPECT_EQ(alive, 0);
}

TEST(TreeCtrlEx, BoldItems) {
  CTreeCtrlEx tree;
  auto* item = new QTreeWidgetItem(&tree, QStringList{"Tools"});
  EXPECT_FALSE(tree.GetItemBold(item));
  tree.SetItemBold(item, true);
  EXPECT_TRUE(tree.GetItemBold(item));
  // The item is destroyed here, so the pointer must not be used afterwards.
  tree.DeleteItem(item);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

}  // namespace
