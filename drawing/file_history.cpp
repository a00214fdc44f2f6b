/*
 * Keeps a drawing's numbered list of history items and its settings, and writes and reads them as
 * a versioned binary record. A new history starts from the program settings, which a record read
 * later replaces. Write and Read must handle the same fields in the same order, for the history
 * and for its items. The last number given out ties adding, reading and clearing together, as the
 * next item is numbered from it.
 */
#include "drawing/file_history.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "drawing/record_version.h"
#include "platform/settings_file.h"

namespace {

constexpr const char* kSection = "FileHistory";
// Version text, number, time and an empty path.
constexpr size_t kMinItemRecordSize = 4 + 5 + 4 + 4 + 4;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Times are 32 bits in the file; taken as unsigned they reach 2106.
void WriteTime(platform::ByteWriter& out, int64_t time) { out.WriteU32(static_cast<uint32_t>(time)); }

bool ReadTime(platform::ByteReader& in, int64_t& time) {
  uint32_t stored = 0;
  if (!in.ReadU32(stored)) return false;
  time = stored;
  return true;
}

}  // namespace

void CFileHistoryItem::Write(platform::ByteWriter& out) const {
  out.WriteString(drawing::kRecordVersion100);
  out.WriteI32(number);
  WriteTime(out, time);
  out.WriteString(path);
}

bool CFileHistoryItem::Read(platform::ByteReader& in, std::string_view filePath) {
  std::string version;
  if (!drawing::ReadRecordVersion(in, drawing::kRecordVersion100, filePath, version)) return false;
  // Read into locals first, so a short record leaves the item unchanged.
  int32_t readNumber = 0;
  int64_t readTime = 0;
  std::string readPath;
  if (!in.ReadI32(readNumber) || !ReadTime(in, readTime) || !in.ReadString(readPath)) return false;
  number = readNumber;
  time = readTime;
  path = std::move(readPath);
  return true;
}

CFileHistory::CFileHistory() : creationTime(Now()) { LoadSettings(); }

// The files the items name stay on disk.
CFileHistory::~CFileHistory() { RemoveAll(false); }

void CFileHistory::LoadSettings() {
  CSettingsFile ini;
  NumMaxItems = ini.GetInt(kSection, "NumMaxItems", NumMaxItems);
  TipoCartella = ini.GetInt(kSection, "TipoCartella", TipoCartella);
  TipoSave = ini.GetInt(kSection, "TipoSave", TipoSave);
  TipoSaveAs = ini.GetInt(kSection, "TipoSaveAs", TipoSaveAs);
  // A separate string receives the result, because the member itself is passed as the default in
  // the same call.
  std::string folder;
  ini.GetString(folder, kSection, "CartellaCustom", CartellaCustom);
  CartellaCustom = std::move(folder);
}

void CFileHistory::Write(platform::ByteWriter& out) const {
  out.WriteString(drawing::kRecordVersion100);
  WriteTime(out, creationTime);
  out.WriteI32(NumMaxItems);
  out.WriteI32(TipoCartella);
  out.WriteI32(TipoSave);
  out.WriteI32(TipoSaveAs);
  out.WriteString(CartellaCustom);
  out.WriteI32(static_cast<int32_t>(items_.size()));
  for (const auto& item : items_) item->Write(out);
}

bool CFileHistory::Read(platform::ByteReader& in, std::string_view filePath) {
  // Done before anything is read, so a refused record leaves an empty list but the earlier
  // settings.
  RemoveAll(false);
  std::string version;
  if (!drawing::ReadRecordVersion(in, drawing::kRecordVersion100, filePath, version)) return false;

  // The members change only once the whole head of the record has been read.
  int64_t time = 0;
  int32_t maxItems = 0, folderKind = 0, saveKind = 0, saveAsKind = 0, count = 0;
  std::string folder;
  // The least item size is 21 bytes, so a count of 1000 stands for at least 21000; CheckCount gets
  // both to refuse a damaged count before any item is made.
  if (!ReadTime(in, time) || !in.ReadI32(maxItems) || !in.ReadI32(folderKind) || !in.ReadI32(saveKind) ||
      !in.ReadI32(saveAsKind) || !in.ReadString(folder) || !in.ReadI32(count) ||
      !in.CheckCount(count, kMinItemRecordSize)) {
    return false;
  }
  creationTime = time;
  NumMaxItems = maxItems;
  TipoCartella = folderKind;
  TipoSave = saveKind;
  TipoSaveAs = saveAsKind;
  CartellaCustom = std::move(folder);

  bool ok = true;
  for (int32_t i = 0; i < count; ++i) {
    // The number and time given here are provisional; a successful read overwrites them.
    CFileHistoryItem* item = AddItem();
    if (!item->Read(in, filePath)) {
      // The item that failed holds nothing read; the ones before it stay.
      items_.pop_back();
      ok = false;
      break;
    }
  }
  // Numbering goes on from the last item kept, not from the provisional numbers: after items 3 and
  // 7 the next is 8.
  lastNumber_ = items_.empty() ? 0 : items_.back()->number;
  return ok;
}

// The list owns the item; the pointer stays valid while the list grows, until the item is removed.
CFileHistoryItem* CFileHistory::AddItem() {
  auto item = std::make_unique<CFileHistoryItem>();
  item->number = ++lastNumber_;
  item->time = Now();
  items_.push_back(std::move(item));
  return items_.back().get();
}

bool CFileHistory::RemoveAt(size_t index, bool deleteFile) {
  if (index >= items_.size()) return false;
  if (deleteFile && !items_[index]->path.empty()) {
    // With an error code these calls report failure without throwing, and the item goes even if
    // its file could not be deleted. The status is that of a symbolic link itself, so a link is
    // left alone.
    std::error_code ec;
    const std::filesystem::path target(items_[index]->path);
    // Only a file: a path that names a folder is never removed from here.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec))) {
      std::filesystem::remove(target, ec);
    }
  }
  // The last number is not lowered: after removing item 3 of 3, the next is 4.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void CFileHistory::RemoveAll(bool deleteFiles) {
  while (!items_.empty()) RemoveAt(0, deleteFiles);
  // Only clearing the whole list starts the numbering at 1 again.
  lastNumber_ = 0;
}
