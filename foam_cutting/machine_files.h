#pragma once
// The machine files of a job besides its G-code: the GMFC ".cut" script, the
// ".dat" point files, HPGL and DXF, all from one point list per carriage;
// and the commands that ask for their names and write them.

#include <cstdint>
#include <functional>
#include <string>

#include "geometry/point_array.h"

class CDialGCode4Assi;
class CSettingsFile;
struct FoamJobRef;

// GMFC script settings (section "CutFile") and the script writer.
class CDialGmfcCut {
 public:
  // Loads section "CutFile".
  CDialGmfcCut();
  void Load(CSettingsFile& file);
  void Save(CSettingsFile& file) const;
  // What OK keeps: every speed at least 0.01 mm/s, the heat at most 100.
  void ClampValues();
  // The script; false (after the file error) when it cannot be written.
  // totalSeconds receives the sum of the line times.
  bool WriteCutFile(const std::string& path, const CPointArray& left, const CPointArray& right,
                    double* totalSeconds = nullptr) const;
  static std::string FormatTotalTime(double seconds);

  static constexpr const char* kSection = "CutFile";
  static constexpr double kMinSpeed = 0.01;
  static constexpr int kMaxHeat = 100;

  std::string FoamName = "default", TableName = "default";
  double CutSpeed1 = 2.0, CutSpeed2 = 4.0, FastSpeed = 4.0;
  int32_t Heat = 50;
};

// The whole job for one carriage (side 0 left, 1 right) in travel order;
// with units in the output unit with the per-side transform, else in
// millimetres with it. True when the list holds more than one point.
bool CollectJobPath(const FoamJobRef& foamJob, CPointArray& list, int side, int job, bool withUnits);

// The three generic forms of one carriage's path.
std::string FormatPointFile(const std::string& title, const CPointArray& points);
std::string FormatHpglFile(const CPointArray& points);
enum class DxfPathMode : int { Polyline = 0, PolylinesBySpeed = 1, Lines = 2, Points = 3 };
bool WritePathDxf(const std::string& path, const CPointArray& points, DxfPathMode mode);

// The limit test of the job once more, as a warning, when it fails.
void WarnIfJobExceedsMachine(const FoamJobRef& foamJob, int job);

// The commands of the last wizard page. An editor shows its dialog on the
// object and says whether it was confirmed; the file names come from the
// save dialog of the user interaction, remembered for the program run.
// The file a save of the job proposes: the one chosen for the same project,
// job and kind earlier in this run, else the project's and the job's names
// (and the suffix) in the folder last used for that kind, for any machine
// file, for the job file, or the documents folder. Remember the choice.
std::string ProposedMachineFile(const FoamJobRef& foamJob, int job, const std::string& kind, const std::string& suffix,
                                const std::string& extension);
void RememberMachineFile(const FoamJobRef& foamJob, int job, const std::string& kind, const std::string& chosen);

using GCodeFormatEditor = std::function<bool(CDialGCode4Assi&)>;
using GmfcCutEditor = std::function<bool(CDialGmfcCut&)>;
bool SaveGCodeFile(const FoamJobRef& foamJob, int job, int variant, const GCodeFormatEditor& edit);
bool SaveGmfcCutFile(const FoamJobRef& foamJob, int job, const GmfcCutEditor& edit);
bool SaveDatFile(const FoamJobRef& foamJob, int side, int job);
bool SaveHpglFile(const FoamJobRef& foamJob, int side, int job);
bool SaveDxfFile(const FoamJobRef& foamJob, DxfPathMode mode, int side, int job);
