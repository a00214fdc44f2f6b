#pragma once
// The history record every CAD drawing carries: its creation time, the history
// settings (section "FileHistory" of the program INI file for a new drawing)
// and the numbered history items, each naming a file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

class CFileHistoryItem {
 public:
  CFileHistoryItem() = default;
  virtual ~CFileHistoryItem() = default;

  void Write(platform::ByteWriter& out) const;
  // Refuses a newer item version (message kNewerVersion naming filePath) and a short record.
  bool Read(platform::ByteReader& in, std::string_view filePath = {});

  int32_t number = 0;
  int64_t time = 0;  // seconds; stored in 32 bits
  std::string path;
};

class CFileHistory {
 public:
  CFileHistory();
  virtual ~CFileHistory();
  CFileHistory(const CFileHistory&) = delete;
  CFileHistory& operator=(const CFileHistory&) = delete;

  // Reads the settings from section "FileHistory" of the program INI file,
  // each with its current value as default.
  void LoadSettings();

  void Write(platform::ByteWriter& out) const;
  // Replaces the items (their files are left alone) and the settings. Fails
  // on a newer version (message kNewerVersion naming filePath) or a damaged record;
  // the items read before a failing one stay.
  bool Read(platform::ByteReader& in, std::string_view filePath = {});

  // A new item numbered one above the last number, stamped now.
  CFileHistoryItem* AddItem();
  // Deletes the item; with deleteFile also the regular file it names.
  bool RemoveAt(size_t index, bool deleteFile);
  void RemoveAll(bool deleteFiles);

  size_t GetSize() const { return items_.size(); }
  CFileHistoryItem* GetAt(size_t index) const { return items_.at(index).get(); }
  int32_t GetLastNumber() const { return lastNumber_; }

  int64_t creationTime;  // seconds; stored in 32 bits
  int32_t NumMaxItems = 20;
  int32_t TipoCartella = 1;
  std::string CartellaCustom;
  int32_t TipoSave = 0;
  int32_t TipoSaveAs = 1;

 private:
  std::vector<std::unique_ptr<CFileHistoryItem>> items_;
  int32_t lastNumber_ = 0;
};
