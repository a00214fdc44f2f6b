#include "wing/range_element.h"

#include <algorithm>

#include "platform/settings_file.h"
#include "wing/project_parts.h"
#include "wing/wing_panel.h"

namespace {

// The index of the last panel that is not the wing tip, -1 when none.
int LastBodyPanelIndex(const CPannelli& panels) {
  for (int i = panels.GetSize() - 1; i >= 0; --i)
    if (!panels.items[i]->IS_WINGTIP) return i;
  return -1;
}

int StationCount(const CPannelli& panels, int panel) { return panels.items[panel]->Centine.GetSize(); }

int StationId(const CPannelli& panels, int panel, int station) {
  return panels.items[panel]->Centine.items[station]->Id;
}

}  // namespace

void CRangeElement::Load(CSettingsFile& file, const std::string& section) {
  IdPannelloFrom = file.GetInt(section, "IdPannelloFrom", IdPannelloFrom);
  IdPannelloTo = file.GetInt(section, "IdPannelloTo", IdPannelloTo);
  IndPannelloFrom = file.GetInt(section, "IndPannelloFrom", IndPannelloFrom);
  IndPannelloTo = file.GetInt(section, "IndPannelloTo", IndPannelloTo);
  IdCentinaFrom = file.GetInt(section, "IdCentinaFrom", IdCentinaFrom);
  IdCentinaTo = file.GetInt(section, "IdCentinaTo", IdCentinaTo);
  IndCentinaFrom = file.GetInt(section, "IndCentinaFrom", IndCentinaFrom);
  IndCentinaTo = file.GetInt(section, "IndCentinaTo", IndCentinaTo);
}

void CRangeElement::Save(CSettingsFile& file, const std::string& section) const {
  file.WriteInt(section, "IdPannelloFrom", IdPannelloFrom);
  file.WriteInt(section, "IdPannelloTo", IdPannelloTo);
  file.WriteInt(section, "IndPannelloFrom", IndPannelloFrom);
  file.WriteInt(section, "IndPannelloTo", IndPannelloTo);
  file.WriteInt(section, "IdCentinaFrom", IdCentinaFrom);
  file.WriteInt(section, "IdCentinaTo", IdCentinaTo);
  file.WriteInt(section, "IndCentinaFrom", IndCentinaFrom);
  file.WriteInt(section, "IndCentinaTo", IndCentinaTo);
}

int CRangeElement::IdsFromIndexes(const CPannelli& panels) {
  const int last = LastBodyPanelIndex(panels);
  if (IndPannelloFrom < 0 || IndPannelloFrom > last || IndPannelloTo < 0 || IndPannelloTo > last) return 0;
  IdPannelloFrom = panels.items[IndPannelloFrom]->Id;
  IdPannelloTo = panels.items[IndPannelloTo]->Id;
  if (IndCentinaFrom < 0 || IndCentinaFrom >= StationCount(panels, IndPannelloFrom) || IndCentinaTo < 0 ||
      IndCentinaTo >= StationCount(panels, IndPannelloTo))
    return 0;
  IdCentinaFrom = StationId(panels, IndPannelloFrom, IndCentinaFrom);
  IdCentinaTo = StationId(panels, IndPannelloTo, IndCentinaTo);
  return 1;
}

int CRangeElement::ValidateRange(const CPannelli* panels) {
  if (!panels || panels->GetSize() == 0) return 0;
  int last = panels->GetSize() - 1;
  if (panels->items[last]->IS_WINGTIP) --last;
  if (last < 0) return 0;
  const int a = std::clamp(IndPannelloFrom, 0, last);
  const int b = std::clamp(IndPannelloTo, 0, last);
  IndPannelloFrom = std::min(a, b);
  IndPannelloTo = std::max(a, b);
  IdPannelloFrom = panels->items[IndPannelloFrom]->Id;
  IdPannelloTo = panels->items[IndPannelloTo]->Id;
  const int countFrom = StationCount(*panels, IndPannelloFrom);
  const int countTo = StationCount(*panels, IndPannelloTo);
  // A body panel without stations has nothing to refresh the ids from.
  if (countFrom == 0 || countTo == 0) return 0;
  const int s = std::clamp(IndCentinaFrom, 0, countFrom - 1);
  const int t = std::clamp(IndCentinaTo, 0, countTo - 1);
  if (IndPannelloFrom == IndPannelloTo) {
    IndCentinaFrom = std::min(s, t);
    IndCentinaTo = std::max(s, t);
  } else {
    IndCentinaFrom = s;
    IndCentinaTo = t;
  }
  IdCentinaFrom = StationId(*panels, IndPannelloFrom, IndCentinaFrom);
  IdCentinaTo = StationId(*panels, IndPannelloTo, IndCentinaTo);
  return 1;
}

int CPathMarkerList::Add(std::string text, int32_t active, int32_t second, int32_t owner, int32_t index) {
  const int at = GetSize();
  items_.push_back(std::make_unique<CPathMarker>(CPathMarker{std::move(text), active, second, owner, index}));
  return at;
}
