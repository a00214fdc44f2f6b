#pragma once
// Every choice that shapes the hot-wire path of one foam block: splitting,
// extra cuts, which surfaces and from where, resynchronisation, placement.

#include <array>
#include <cstdint>
#include <string>

class CSettingsFile;

enum class CuttingMode : int32_t {
  OnePiece = 0,
  ChordSingleCut = 1,
  MeanSingleCut = 2,
  ChordDoubleCut = 3,
  MeanDoubleCut = 4,
};

class CCuttingStrategy {
 public:
  // Defaults, then the program-wide defaults, except six fields that always
  // start at 0 for a new block.
  CCuttingStrategy();
  virtual ~CCuttingStrategy() = default;
  CCuttingStrategy(const CCuttingStrategy&) = default;
  CCuttingStrategy& operator=(const CCuttingStrategy&) = default;

  static std::string SectionName(const std::string& name) { return name + "_CuttingStrategy"; }
  void Load(CSettingsFile& file, const std::string& name);
  void Save(CSettingsFile& file, const std::string& name) const;
  void LoadDefaults();
  void SaveDefaults() const;
  void CopyFrom(const CCuttingStrategy& other) { *this = other; }
  bool operator==(const CCuttingStrategy&) const = default;

  static constexpr const char* kDefaultName = "CuttingStrategy_Default";
  static constexpr double kQuarterPi = 0.7853981633974483;

  int32_t ModoTaglio = 0;
  int32_t AddFrontExitCut = 0;
  int32_t ApplicaAllungaTE = 0;
  std::array<int32_t, 2> TipoAllungaTEUpper{0, 0};
  std::array<int32_t, 2> TipoAllungaTELower{0, 0};
  std::array<int32_t, 2> CorreggiIncrociAllungaTE{1, 1};
  std::array<double, 2> AllungaTEMM{10.0, 10.0};
  int32_t ApplicaXCu = 0;
  int32_t TipoXCut = 0;
  int32_t XCutEsciDaFoam = 1;
  std::array<double, 2> XCutAlphaAngle{kQuarterPi, kQuarterPi};
  std::array<double, 2> XCutBetaAngle{kQuarterPi, kQuarterPi};
  std::array<double, 2> XCutLengthMM{10.0, 10.0};
  std::array<double, 2> XCutAlphaHeightMM{5.0, 5.0};
  std::array<double, 2> XCutBetaHeightMM{5.0, 5.0};
  int32_t TipoCutDir = 0;
  int32_t CutShellHor = 0;
  int32_t CutShellHorType = 0;
  int32_t ApplyShellMode = 0;
  int32_t CutWhat = 0;
  int32_t LE_TE_ShapingType = 0;
  int32_t effectiveShapingType = 0;  // set per path computation, never stored
  std::array<double, 2> LE_ShapingDistanceMM{10.0, 10.0};
  std::array<double, 2> TE_ShapingDistanceMM{10.0, 10.0};
  double RootShapingDistanceMM = 0.0;
  double TipShapingDistanceMM = 0.0;
  int32_t TipoResynchUpper = 0;
  int32_t TipoResynchLower = 0;
  int32_t TipoRotazioneAsseY = 0;
  int32_t TipoRotazioneAsseZ = 0;
  double UpperSpaceMM = 10.0;
  double LowerSpaceMM = 10.0;
  double OffsetYMM = 20.0;
  int32_t TipoAllineaFacce = 0;
  double AllineaFacceOffsetMM = 0.0;
  int32_t OTTIMIZZA_PERCORSI = 0;

 private:
  // One walk over the stored keys in their order, for reading and writing.
  template <class Self, class Visit>
  static void ForEachKey(Self& self, Visit&& visit);
};
