#pragma once
// How the hot wire enters and leaves one internal component of a foam block.

#include <cstdint>
#include <string>

class CSettingsFile;

// One bit per mode.
enum class InOutMode : int32_t {
  Automatic = 1,
  UpperBefore = 2,
  UpperAfter = 4,
  LowerBefore = 8,
  LowerAfter = 16,
  WithUpperSurface = 32,
  WithLowerSurface = 64,
  FromLeadingEdge = 128,
  FromTrailingEdge = 256,
  DontCut = 512,
};

class CModoInOutTaglio {
 public:
  // Defaults, then the program-wide defaults for ApplyResynch and DistanzaMM
  // only: a new component always starts automatic and unfiltered.
  CModoInOutTaglio();
  virtual ~CModoInOutTaglio() = default;
  CModoInOutTaglio(const CModoInOutTaglio&) = default;
  CModoInOutTaglio& operator=(const CModoInOutTaglio&) = default;

  static std::string SectionName(const std::string& name) { return name + "_ModoInOutTaglio"; }
  // Reads the old "Modo" numbering too; "ModoV2" wins when present.
  void Load(CSettingsFile& file, const std::string& name);
  void Save(CSettingsFile& file, const std::string& name) const;
  void LoadDefaults();
  void SaveDefaults() const;
  void CopyFrom(const CModoInOutTaglio& other) { *this = other; }
  bool operator==(const CModoInOutTaglio&) const = default;

  static constexpr const char* kDefaultName = "ModoInOutTaglio_Default";

  int32_t Modo = static_cast<int32_t>(InOutMode::Automatic);
  int32_t ApplyResynch = 0;
  double DistanzaMM = 5.0;
  int32_t FilterOff = 0;
  int32_t resolvedMode = -1;  // set per path computation, never stored
};
