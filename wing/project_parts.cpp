#include "wing/project_parts.h"

#include <cctype>
#include <cmath>
#include <span>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/settings_file.h"

int ReadCount(CSettingsFile& file, const std::string& section, const std::string& key, int limit,
              LoadProblems& problems) {
  const int n = file.GetInt(section, key, 0);
  if (n >= 0 && n <= limit) return n;
  const int kept = n < 0 ? 0 : limit;
  problems.Add(platform::text::StrFormat("[%s] %s = %i is out of range; %i used.", section.c_str(), key.c_str(), n,
                                         kept));
  return kept;
}

void ReadFiniteDouble(CSettingsFile& file, const std::string& section, const std::string& key, double& value,
                      LoadProblems& problems) {
  const double read = file.GetDouble(section, key, value);
  if (std::isfinite(read)) {
    value = read;
    return;
  }
  problems.Add(platform::text::StrFormat("[%s] %s is not a valid number; %s kept.", section.c_str(), key.c_str(),
                                         FormatSettingsDouble(value).c_str()));
}

void StoredSections::Capture(CSettingsFile& file, const std::string& name) {
  sections_.clear();
  capturedName_ = name;
  for (const auto& [sectionName, section] : file.Sections()) {
    if (!platform::text::StartsWithNoCase(sectionName, name)) continue;
    const std::string suffix = sectionName.substr(name.size());
    // "LE_#1" must not take "LE_#12".
    if (!suffix.empty() && std::isdigit(static_cast<unsigned char>(suffix.front()))) continue;
    auto& keys = sections_[suffix];
    for (const auto& [k, v] : section.keys) keys[k] = v;
  }
}

void StoredSections::Write(CSettingsFile& file, const std::string& name) const {
  for (const auto& [suffix, keys] : sections_)
    for (const auto& [k, v] : keys) file.WriteString(name + suffix, k, v);
}

CCentina* CCentine::AddCentina() {
  int maxId = 0;
  for (const auto& c : items) maxId = std::max(maxId, c->Id);
  items.push_back(std::make_unique<CCentina>());
  items.back()->Id = maxId + 1;
  return items.back().get();
}

void CCentine::Load(CSettingsFile& file, const std::string& prefix, LoadProblems& problems) {
  items.clear();
  const int n = ReadCount(file, prefix + "_Centine", "Num", kMaxStations, problems);
  for (int i = 0; i < n; ++i) {
    CCentina* c = AddCentina();
    c->Id = file.GetInt(platform::text::StrFormat("%s_Centina_#%i", prefix.c_str(), i), "Id", 0);
  }
  if (const int changed = RenumberDuplicateIds(items))
    problems.Add(platform::text::StrFormat("[%s] %i station id(s) were missing or repeated and got new ones.",
                                           prefix.c_str(), changed));
}

void CCentine::Save(CSettingsFile& file, const std::string& prefix) const {
  file.WriteInt(prefix + "_Centine", "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i)
    file.WriteInt(platform::text::StrFormat("%s_Centina_#%i", prefix.c_str(), i), "Id", items[i]->Id);
}

void CCentine::CopyFrom(const CCentine& other) {
  items.clear();
  for (const auto& c : other.items) items.push_back(std::make_unique<CCentina>(*c));
}

std::string CPannello::PanelSectionName(int index) { return platform::text::StrFormat("Pannello_#%i", index); }

void CPannello::Load(CSettingsFile& file, int index, LoadProblems& problems) {
  const std::string s = PanelSectionName(index);
  stored_.Capture(file, s);
  Id = file.GetInt(s, "Id", Id);
  ReadFiniteDouble(file, s, "LunghezzaMM", LunghezzaMM, problems);
  IS_WINGTIP = file.GetInt(s, "IS_WINGTIP", IS_WINGTIP) ? 1 : 0;
  ReadFiniteDouble(file, s, "yTEFineMM", yTEFineMM, problems);
  ReadFiniteDouble(file, s, "yLEFineMM", yLEFineMM, problems);
  if (!IS_WINGTIP) Centine.Load(file, s, problems);
}

void CPannello::Save(CSettingsFile& file, int index) const {
  const std::string s = PanelSectionName(index);
  stored_.Write(file, s);
  file.WriteInt(s, "Id", Id);
  file.WriteDouble(s, "LunghezzaMM", LunghezzaMM);
  file.WriteInt(s, "IS_WINGTIP", IS_WINGTIP);
  file.WriteDouble(s, "yTEFineMM", yTEFineMM);
  file.WriteDouble(s, "yLEFineMM", yLEFineMM);
  Centine.Save(file, s);
}

CPannello* CPannelli::AddNew() {
  int maxId = 0;
  for (const auto& p : items) maxId = std::max(maxId, p->Id);
  items.push_back(std::make_unique<CPannello>());
  items.back()->Id = maxId + 1;
  return items.back().get();
}

void CPannelli::Load(CSettingsFile& file, LoadProblems& problems) {
  items.clear();
  const int n = ReadCount(file, "Pannelli", "Num", kMaxPanels, problems);
  for (int i = 0; i < n; ++i) AddNew()->Load(file, i, problems);
  if (const int changed = RenumberDuplicateIds(items))
    problems.Add(platform::text::StrFormat("[Pannelli] %i panel id(s) were missing or repeated and got new ones.",
                                           changed));
}

void CPannelli::Save(CSettingsFile& file) const {
  file.WriteInt("Pannelli", "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) items[i]->Save(file, i);
}

CPannello* CPannelli::LastBodyPanel() const {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (!(*it)->IS_WINGTIP) return it->get();
  return nullptr;
}

CStoredElement* CStoredElementList::AddNew() {
  int maxId = 0;
  for (const auto& e : items) maxId = std::max(maxId, e->Id);
  items.push_back(std::make_unique<CStoredElement>());
  items.back()->Id = maxId + 1;
  return items.back().get();
}

void CStoredElementList::Load(CSettingsFile& file, LoadProblems& problems) {
  items.clear();
  const int n = ReadCount(file, listSection_, "Num", kMaxElements, problems);
  for (int i = 0; i < n; ++i) {
    CStoredElement* e = AddNew();
    const std::string s = SectionName(i);
    e->stored.Capture(file, s);
    e->Id = file.GetInt(s, "Id", e->Id);
    file.GetString(e->Nome, s, "Nome", e->Nome);
  }
  if (const int changed = RenumberDuplicateIds(items))
    problems.Add(platform::text::StrFormat("[%s] %i element id(s) were missing or repeated and got new ones.",
                                           listSection_.c_str(), changed));
}

void CStoredElementList::Save(CSettingsFile& file) const {
  file.WriteInt(listSection_, "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) {
    const std::string s = SectionName(i);
    items[i]->stored.Write(file, s);
    file.WriteInt(s, "Id", items[i]->Id);
    file.WriteString(s, "Nome", items[i]->Nome);
  }
}

bool CMainDrawing::Load(const std::string& path) {
  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(path, data)) return false;
  bytes_.assign(data.begin(), data.end());
  return true;
}

bool CMainDrawing::Save(const std::string& path) const {
  return platform::WriteFileAtomically(path, std::span<const uint8_t>(bytes_.data(), bytes_.size()));
}

namespace {
std::function<std::unique_ptr<CMainDrawing>()>& Factory() {
  static std::function<std::unique_ptr<CMainDrawing>()> factory;
  return factory;
}
}  // namespace

void SetMainDrawingFactory(std::function<std::unique_ptr<CMainDrawing>()> factory) { Factory() = std::move(factory); }

std::unique_ptr<CMainDrawing> MakeMainDrawing() {
  if (Factory()) return Factory()();
  return std::make_unique<CMainDrawing>();
}
