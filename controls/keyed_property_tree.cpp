#include "controls/keyed_property_tree.h"

#include "platform/string_table.h"
#include "platform/text.h"

KeyedPropertyTree::KeyedPropertyTree(QWidget* parent, int id, int flags)
    : PropertyTreeCtrl(parent, id, flags & ~kGutterFaceFlag) {}

PropertyItem* KeyedPropertyTree::AddCategory(const std::string& title) {
  auto* item = new PropertyItem();
  item->SetKind(1);
  if (!PropertyTreeCtrl::InsertItem(item, nullptr)) {
    delete item;
    return nullptr;
  }
  item->SetCategoryColors(categoryBack_, categoryText_);
  item->SetLabel(title);
  return item;
}

PropertyItem* KeyedPropertyTree::AddCategory(int titleStringId) { return AddCategory(platform::LoadText(titleStringId)); }

PropertyItem* KeyedPropertyTree::InsertItem(PropertyItem* item, PropertyItem* parent, const std::string& key,
                                            const std::string& label) {
  if (!PropertyTreeCtrl::InsertItem(item, parent)) return nullptr;
  if (!label.empty()) item->SetLabel(label);
  if (!key.empty()) keys_[key] = item;
  return item;
}

PropertyItem* KeyedPropertyTree::InsertItem(PropertyItem* item, PropertyItem* parent, int key, int labelStringId) {
  return InsertItem(item, parent, std::to_string(key), platform::LoadText(labelStringId));
}

PropertyItem* KeyedPropertyTree::FindItem(const std::string& key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : it->second;
}

PropertyItem* KeyedPropertyTree::FindItem(int key) const { return FindItem(std::to_string(key)); }

std::string KeyedPropertyTree::GetKey(const PropertyItem* item) const {
  for (const auto& [key, row] : keys_)
    if (row == item) return key;
  return {};
}

int KeyedPropertyTree::GetIntKey(const PropertyItem* item) const {
  const std::string key = GetKey(item);
  return key.empty() ? -1 : platform::text::ParseIntPrefix(key);
}

void KeyedPropertyTree::DeleteAllItems() {
  PropertyTreeCtrl::DeleteAllItems();
  keys_.clear();
}

void KeyedPropertyTree::OnItemDeleted(PropertyItem* item) {
  // A key never outlives its row.
  for (auto it = keys_.begin(); it != keys_.end();) it = it->second == item ? keys_.erase(it) : std::next(it);
}
