#pragma once
// What the element page tests share: a list in its stored form, and the
// preview combo set to a view.

#include <string>

#include "platform/settings_file.h"
#include "wing_wizard/element_pages_logic.h"

namespace wing_wizard {

// Every section and key the list writes, in order, as one text.
template <class List>
std::string SerialisedList(const List& list) {
  CSettingsFile file({}, true);
  list.Save(file);
  std::string out;
  for (const auto& [name, section] : file.Sections()) {
    out += "[" + name + "]\n";
    for (const auto& [key, value] : section.keys) out += key + "=" + value + "\n";
  }
  return out;
}

inline void SelectPreviewData(ElementPageCore& page, int data) {
  for (size_t i = 0; i < page.Preview.items.size(); ++i)
    if (page.Preview.items[i].data == data) page.Preview.selected = static_cast<int>(i);
}

inline void SelectPlanform(ElementPageCore& page) { SelectPreviewData(page, kPlanformItemData); }

}  // namespace wing_wizard
