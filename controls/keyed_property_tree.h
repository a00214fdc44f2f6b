#pragma once
// The property tree as the selected-objects properties dialog uses it:
// coloured category rows and a key for every property row, so that a row
// can be found again by the property it stands for.

#include <map>
#include <string>

#include "controls/property_tree.h"

class KeyedPropertyTree : public PropertyTreeCtrl {
  Q_OBJECT
 public:
  explicit KeyedPropertyTree(QWidget* parent = nullptr, int id = 0, int flags = 0);

  PropertyItem* AddCategory(const std::string& title);
  PropertyItem* AddCategory(int titleStringId);
  // Takes the item. An empty key or label is not recorded or set.
  PropertyItem* InsertItem(PropertyItem* item, PropertyItem* parent, const std::string& key,
                           const std::string& label = {});
  PropertyItem* InsertItem(PropertyItem* item, PropertyItem* parent, int key, int labelStringId);
  using PropertyTreeCtrl::InsertItem;
  PropertyItem* FindItem(const std::string& key) const;
  PropertyItem* FindItem(int key) const;
  std::string GetKey(const PropertyItem* item) const;
  int GetIntKey(const PropertyItem* item) const;
  void DeleteAllItems() override;

  QColor CategoryBackground() const { return categoryBack_; }
  QColor CategoryText() const { return categoryText_; }

 protected:
  void OnItemDeleted(PropertyItem* item) override;

 private:
  std::map<std::string, PropertyItem*> keys_;
  QColor categoryBack_{0, 90, 132};
  QColor categoryText_{255, 255, 255};
};
