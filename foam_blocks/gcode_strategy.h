#pragma once
// How the G-code writer turns block speeds into feed words, and which stop
// and pause commands it inserts.

#include <cstdint>
#include <string>

class CSettingsFile;

// How the feed is computed for carriages that travel paths of different
// lengths; the stored value is the file's.
enum class FeedMode : int32_t {
  LeftCarriage = 0,
  RightCarriage = 1,
  LongerPath = 2,
  ShorterPath = 3,
  MediumPath = 4,
  SumOfPaths = 5,
  InverseTime = 6,
};

class CGCodeStrategy {
 public:
  // The built-in defaults, then the program-wide defaults.
  CGCodeStrategy();
  virtual ~CGCodeStrategy() = default;
  CGCodeStrategy(const CGCodeStrategy&) = default;
  CGCodeStrategy& operator=(const CGCodeStrategy&) = default;
  bool operator==(const CGCodeStrategy&) const = default;

  void ResetDefaults();
  // An empty section name means "GCodeStrategy".
  void Load(CSettingsFile& file, const std::string& section);
  void Save(CSettingsFile& file, const std::string& section) const;
  void SaveAsProgramDefaults() const;

  // The lowest speed limit the dialog keeps; a feed of 0 would stop the machine.
  static constexpr double kMinSpeedLimit = 0.1;
  static double ClampSpeedLimit(double v) { return v > kMinSpeedLimit ? v : kMinSpeedLimit; }
  static constexpr int kFeedModeCount = 7;

  static constexpr const char* kSection = "GCodeStrategy";
  static constexpr const char* kDefaultSection = "GCodeStrategy_Default";

  int32_t APPLY_SPEED_EXTRAPOLATION = 1;
  int32_t TipoCalcoloF = static_cast<int32_t>(FeedMode::InverseTime);
  int32_t APPLY_SPEED_LIMIT = 0;
  double SpeedLimitMM_Sec = 10.0;
  int32_t AddStopCommandOnHomeXExit = 1;
  std::string StopCommandOnHomeXExit_Text = "M0";
  int32_t AddStopCommandOnMaxXExit = 1;
  std::string StopCommandOnMaxXExit_Text = "M0";
  int32_t AddDwellCommandOnCorners = 0;
  std::string DwellCommandOnCorners_Text = "G4 P2000";

 private:
  struct BuiltIn {};
  explicit CGCodeStrategy(BuiltIn) {}
  template <class Self, class Visit>
  static void ForEachKey(Self& self, Visit&& visit);
};
