/*
 * Holds the rules behind the bridge, export and simulation dialogs as free functions that keep no
 * state: values travel in plain structs, and an inch flag says which unit their lengths are in.
 * Export and simulation choices are read from named sections of the settings file, checked against
 * their range, and written back under the same keys. For G-code, loading the post definition can
 * rewrite the output path's extension and decides whether OK can be enabled. The simulation part
 * turns an area and a resolution level into a grid density, and that density into the precision
 * text.
 */
#include "cam/output_dialogs_logic.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "cam/post_processor.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

namespace tid = platform::text_id;

namespace cam {

namespace {
// The smallest bridge, bridge height and spacing a dialog accepts, in millimetres.
constexpr double kMinBridgeSpacingMm = 5.0;

double RaisedToAtLeast(double value, double minimum) {
  // NaN compares false: it becomes the minimum too.
  return value >= minimum ? value : minimum;
}
}  // namespace

// The millimetre values are the defaults of the struct itself; for inches only the three lengths
// are replaced, so the other members start the same in both units.
BridgeDialogValues InitialBridgeValues(bool inch) {
  BridgeDialogValues v;
  if (inch) {
    v.spacing = 4.0;
    v.length = 0.25;
    v.height = 0.05;
  }
  return v;
}

int BridgeDecimals(bool inch) { return inch ? 3 : 1; }

// Length and height have round minimums per unit that nearly agree (0.02 in is 0.508 mm), while
// the spacing minimum is converted, 5 mm giving about 0.197 in.
void ApplyBridgeLimits(BridgeDialogValues& v, bool inch) {
  v.length = RaisedToAtLeast(v.length, inch ? 0.02 : 0.5);
  v.height = RaisedToAtLeast(v.height, inch ? 0.004 : 0.1);
  v.spacing = RaisedToAtLeast(v.spacing, inch ? MillimetresToInches(kMinBridgeSpacingMm) : kMinBridgeSpacingMm);
  v.count = std::max(0, v.count);
  v.minCount = std::max(0, v.minCount);
  v.maxCount = std::max(0, v.maxCount);
}

// Goes through a temporary BridgeDialogValues so that both dialogs share one set of minimums; its
// spacing and counts are dropped.
void ApplyBridgeParameterLimits(BridgeParameterValues& values, bool inch) {
  BridgeDialogValues limited;
  limited.length = values.length;
  limited.height = values.height;
  ApplyBridgeLimits(limited, inch);
  values.length = limited.length;
  values.height = limited.height;
}

// Returns the text id of the message to show, or 0 to accept; the selection matters only when
// applyTo is 1.
int BridgeDialogRefusal(const BridgeDialogValues& v, int selectedRegions) {
  if (v.applyTo == 1 && selectedRegions <= 0) return tid::kCamNoRegionsSelected;
  return 0;
}

// ---------------------------------------------------------------- export

namespace {
constexpr const char* kGCodeSection = "CamExportGCode";
constexpr const char* kDxfSection = "CamExportDXF";

// An out-of-range value gives the fallback, not the nearest limit: a stored 7 with last 2 and
// fallback 1 becomes 1.
int ChoiceIn(int value, int last, int fallback) { return value >= 0 && value <= last ? value : fallback; }
}  // namespace

ExportDialogValues ReadGCodeExportSettings(CSettingsFile& s, const std::string& postFolder) {
  ExportDialogValues v;
  v.path = s.GetString(kGCodeSection, "NomeFile", "");
  v.definition = s.GetString(kGCodeSection, "NomeFileCon", platform::paths::Join(postFolder, kDefaultPostDefinition));
  v.which = ChoiceIn(s.GetInt(kGCodeSection, "Quali", 1), 2, 1);
  v.what = ChoiceIn(s.GetInt(kGCodeSection, "Cosa", 0), 2, 0);
  return v;
}

void WriteGCodeExportSettings(CSettingsFile& s, const ExportDialogValues& v) {
  s.WriteString(kGCodeSection, "NomeFile", v.path);
  s.WriteInt(kGCodeSection, "Quali", v.which);
  s.WriteInt(kGCodeSection, "Cosa", v.what);
  s.WriteString(kGCodeSection, "NomeFileCon", v.definition);
}

ExportDialogValues ReadDxfExportSettings(CSettingsFile& s) {
  ExportDialogValues v;
  v.path = s.GetString(kDxfSection, "NomeFileDXF", "");
  v.which = ChoiceIn(s.GetInt(kDxfSection, "Quali", 1), 2, 1);
  v.what = ChoiceIn(s.GetInt(kDxfSection, "Cosa", 0), 2, 0);
  return v;
}

void WriteDxfExportSettings(CSettingsFile& s, const ExportDialogValues& v) {
  s.WriteString(kDxfSection, "NomeFileDXF", v.path);
  s.WriteInt(kDxfSection, "Quali", v.which);
  s.WriteInt(kDxfSection, "Cosa", v.what);
}

std::string WithOutputExtension(const std::string& path, const std::string& extension) {
  if (path.empty() || extension.empty()) return path;
  // Windows-style names keep their backslashes: only the last part changes.
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last separator: "jobs.v2/part" with "nc" becomes
  // "jobs.v2/part.nc", not "jobs.nc".
  const size_t stemEnd = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, stemEnd) + "." + extension;
}

bool LoadExportDefinition(ExportDialogValues& v, CPostProcessor& post, bool replaceExtension) {
  // Clearing the definition on failure is what makes GCodeExportOkEnabled refuse afterwards.
  if (v.definition.empty() || post.Load(v.definition) != 1) {
    v.definition.clear();
    return false;
  }
  // Must follow Load, which supplies the extension; an empty one leaves the path as it is.
  if (replaceExtension && !v.path.empty()) v.path = WithOutputExtension(v.path, post.fileExtension);
  return true;
}

bool GCodeExportOkEnabled(const ExportDialogValues& v) { return !v.definition.empty() && !v.path.empty(); }

// Tests by really opening the file; message is written only when the result is false.
bool CheckOutputFileWritable(const std::string& path, std::string& message) {
  int error = 0;
  if (path.empty()) {
    error = ENOENT;
  } else {
    // O_APPEND without O_TRUNC: an existing file keeps what it holds.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    if (errno == ENOENT) {
      // O_EXCL fails if the file has appeared since the first open, so the unlink below removes
      // only a file created here.
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return true;
      }
    }
    // Taken before the text is loaded, since later calls may change errno; it belongs to the last
    // open that failed.
    error = errno;
  }
  message = platform::LoadText(tid::kDxfCannotOpen) + " '" + path + "'\n" + std::strerror(error);
  return false;
}

// ---------------------------------------------------------------- simulation

namespace {
constexpr const char* kSimulationSection = "SimulateToolpath";
}

SimulationSettings ReadSimulationSettings(CSettingsFile& s) {
  SimulationSettings v;
  v.which = ChoiceIn(s.GetInt(kSimulationSection, "Quali", 1), 2, 1);
  v.what = ChoiceIn(s.GetInt(kSimulationSection, "Cosa", 0), 2, 0);
  v.resolution = ChoiceIn(s.GetInt(kSimulationSection, "Resolution", 1), 3, 1);
  v.onlyViewed = s.GetInt(kSimulationSection, "ShowOnlyViewed", 0) != 0 ? 1 : 0;
  return v;
}

void WriteSimulationSettings(CSettingsFile& s, const SimulationSettings& v) {
  s.WriteInt(kSimulationSection, "Quali", v.which);
  s.WriteInt(kSimulationSection, "Cosa", v.what);
  s.WriteInt(kSimulationSection, "Resolution", v.resolution);
  s.WriteInt(kSimulationSection, "ShowOnlyViewed", v.onlyViewed);
}

// Cells per unit of length, so four times the area halves the density. The negated test also turns
// NaN away, and 0 means no usable grid.
double SimulationGridDensity(int resolution, double area) {
  if (!(area > 0) || !std::isfinite(area)) return 0.0;
  return std::sqrt(kSimulationCells[std::clamp(resolution, 0, 3)] / area);
}

std::string PrecisionValueText(double density, bool inch) {
  std::string number;
  // Without a usable density, such as the 0 from SimulationGridDensity, the number stays empty and
  // only the unit text is returned.
  if (density > 0 && std::isfinite(density)) {
    // Eight decimals in the "C" locale, whatever the user's separator.
    char buffer[64];
    // Half the grid spacing: a density of 4 cells per unit gives 0.125.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, 0.5 / density, std::chars_format::fixed, 8);
    if (ec == std::errc()) number.assign(buffer, end);
    const size_t first = number.find_first_of("123456789");
    if (first != std::string::npos && first + 2 < number.size()) number.resize(first + 2);
  }
  return number + platform::LoadText(inch ? tid::kCamPrecisionInches : tid::kCamPrecisionMm);
}

std::string PrecisionLabel(double density, bool inch) {
  return platform::FormatText(tid::kCamBlockPrecision, PrecisionValueText(density, inch));
}

}  // namespace cam
