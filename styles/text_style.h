#pragma once
// Text styles: the font and geometry of single-line text. Text entities and
// dimension styles embed their own copy; every table holds "Standard".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

// 1 for the engraving prefix of the program's own fonts, 2 for single-stroke
// engraving fonts, 0 otherwise (case-sensitive, at the start of the name).
int GetEngravingFontKind(std::string_view fontName);

class TextStyle {
 public:
  TextStyle() = default;
  virtual ~TextStyle() = default;
  TextStyle(const TextStyle&) = default;
  TextStyle& operator=(const TextStyle&) = default;

  bool IsEqual(const TextStyle& other) const;
  // A refused or short record leaves the style unchanged.
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  bool Write(platform::ByteWriter* out, bool withName) const;
  // The name is the file title; the file holds the record without it.
  bool LoadFile(const std::string& path);
  int IsEngravingFont() const { return GetEngravingFontKind(font); }
  bool IsMirrored() const { return (backwards != 0) != (upsideDown != 0); }
  // Text of the font style: "Normal", "Bold", "Italic", "Bold Italic".
  static std::string FontStyleName(int fontStyle);

  std::string name;
  std::string font = "Arial";
  uint8_t fontStyle = 0;  // 0 normal, 1 bold, 2 italic, 3 bold italic
  float height = 5.0f;
  uint8_t backwards = 0;
  uint8_t upsideDown = 0;
  float widthFactor = 1.0f;
  float obliqueAngle = 0.0f;  // radians
};

class TextStyleTable {
 public:
  TextStyleTable();
  virtual ~TextStyleTable() = default;
  TextStyleTable(const TextStyleTable&) = delete;
  TextStyleTable& operator=(const TextStyleTable&) = delete;

  int FindByName(std::string_view name, TextStyle** entry = nullptr) const;
  TextStyle* GetByName(std::string_view name) const;
  bool IsValid(int index) const;
  TextStyle* GetAt(int index) const;
  int GetCount() const { return static_cast<int>(styles_.size()); }
  int Add(const TextStyle& style);
  // Takes the style; a present name gives -1 and the style stays with the caller.
  int AddOwned(std::unique_ptr<TextStyle>& style);
  void EnsureStandard();
  void MakeUniqueName(TextStyle& style) const;
  void Clear();
  void CopyFrom(const TextStyleTable& other);

  bool LoadFolder(const std::string& folder);
  bool Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});

  struct ComboItem {
    std::string text;
    int value = 0;
    int image = -1;
  };
  std::vector<ComboItem> TextStyleComboItems() const;

 private:
  void EnterName(int index);
  bool ReadEntries(platform::ByteReader& in, std::string_view sourcePath);

  std::vector<std::unique_ptr<TextStyle>> styles_;
  std::map<std::string, int> nameMap_;
};
