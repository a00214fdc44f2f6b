/*
 * Holds the rules behind the two settings dialogs: it loads and saves their choices in the INI
 * file, forces loaded values into range, and turns a splits choice into station positions on a
 * panel. Read() and SplitPositions() both clamp, so the spacing is never zero when the length is
 * divided by it. GenerateSplits() clears the panel's stations, adds one for each computed position
 * and then has the panel validate them.
 */
#include "wing_wizard/option_dialogs_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/settings_file.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_size_limits.h"

namespace wing_wizard {

const std::vector<platform::FieldRange>& NewSplitsRanges() {
  // A tolerance beyond 100 mm follows no plan shape (over 10 mm is unusual);
  // one below its least is still raised to it.
  constexpr double kMaxToleranceMM = 100.0, kUsualToleranceMM = 10.0;
  // A panel holds at most kMaxStations stations, its root and tip among them.
  constexpr double kMaxSplitsPerPanel = CCentine::kMaxStations - 2;
  // Built on the first call and kept, so the returned reference stays valid. The keys are the
  // control ids kNumberId, kSpacingId and kToleranceId of CDialNewSplits and must change with
  // them.
  static const std::vector<platform::FieldRange> ranges = {
      {1332, {0.0, kMaxSplitsPerPanel, std::numeric_limits<double>::infinity()}},  // number of splits
      {1334, {0.0, wing_limits::kMaxWingLengthMM, wing_limits::kUsualWingLengthMM}},  // spacing
      {1336, {0.0, kMaxToleranceMM, kUsualToleranceMM}},                              // tolerance
  };
  return ranges;
}

namespace {
constexpr const char* kSplitsSection = "CreateRibs";
constexpr const char* kApplySection = "HowToApplyPanelSettings";

// Accepts 0 to last inclusive; a value outside is replaced by the fallback, not moved to the
// nearest limit.
int InRange(int value, int last, int fallback) { return value >= 0 && value <= last ? value : fallback; }
}  // namespace

void NewSplitsChoice::Clamp() {
  const NewSplitsChoice defaults;
  NumRibs = std::max(NumRibs, 1);
  // The finite test comes first because std::max() would let a NaN or an infinity through.
  RibsSpaceMM = std::isfinite(RibsSpaceMM) ? std::max(RibsSpaceMM, kMinSpacingMM) : defaults.RibsSpaceMM;
  MaxToleranceMM = std::isfinite(MaxToleranceMM) ? std::max(MaxToleranceMM, kMinToleranceMM) : defaults.MaxToleranceMM;
  TipoAdd = static_cast<SplitsAddMode>(InRange(static_cast<int>(TipoAdd), 2, static_cast<int>(defaults.TipoAdd)));
  TipoSpaced =
      static_cast<SplitsPlacement>(InRange(static_cast<int>(TipoSpaced), 3, static_cast<int>(defaults.TipoSpaced)));
  OnlySelectedPanel = OnlySelectedPanel ? 1 : 0;
}

NewSplitsChoice NewSplitsChoice::Read(CSettingsFile& ini) {
  NewSplitsChoice c;
  // The cast may produce a value outside the enum when the file holds, say, 7; Clamp() below turns
  // that back into the default, Spaced.
  c.TipoAdd = static_cast<SplitsAddMode>(ini.GetInt(kSplitsSection, "TipoAdd", static_cast<int>(c.TipoAdd)));
  c.NumRibs = ini.GetInt(kSplitsSection, "NumRibs", c.NumRibs);
  c.RibsSpaceMM = ini.GetDouble(kSplitsSection, "RibsSpaceMM", c.RibsSpaceMM);
  c.MaxToleranceMM = ini.GetDouble(kSplitsSection, "MaxToleranceMM", c.MaxToleranceMM);
  c.TipoSpaced =
      static_cast<SplitsPlacement>(ini.GetInt(kSplitsSection, "TipoSpaced", static_cast<int>(c.TipoSpaced)));
  c.Clamp();
  return c;
}

void NewSplitsChoice::Write(CSettingsFile& ini) const {
  ini.WriteInt(kSplitsSection, "TipoAdd", static_cast<int>(TipoAdd));
  ini.WriteInt(kSplitsSection, "NumRibs", NumRibs);
  ini.WriteDouble(kSplitsSection, "RibsSpaceMM", RibsSpaceMM);
  ini.WriteDouble(kSplitsSection, "MaxToleranceMM", MaxToleranceMM);
  ini.WriteInt(kSplitsSection, "TipoSpaced", static_cast<int>(TipoSpaced));
  ini.WriteInt(kSplitsSection, "OnlySelectedPanel", OnlySelectedPanel);
}

ApplyPanelSettingsChoice ApplyPanelSettingsChoice::Read(CSettingsFile& ini) {
  ApplyPanelSettingsChoice c;
  // The last two arguments are the highest valid index and the fallback, which repeats the
  // struct's default: a stored length option of 5 becomes 1.
  c.TipoModLength = InRange(ini.GetInt(kApplySection, "TipoModLength", c.TipoModLength), 2, 1);
  c.TipoModLE = InRange(ini.GetInt(kApplySection, "TipoModLE", c.TipoModLE), 1, 0);
  c.TipoModChord = InRange(ini.GetInt(kApplySection, "TipoModChord", c.TipoModChord), 2, 0);
  c.TipoModTE = InRange(ini.GetInt(kApplySection, "TipoModTE", c.TipoModTE), 1, 0);
  return c;
}

void ApplyPanelSettingsChoice::Write(CSettingsFile& ini) const {
  ini.WriteInt(kApplySection, "TipoModLength", TipoModLength);
  ini.WriteInt(kApplySection, "TipoModLE", TipoModLE);
  ini.WriteInt(kApplySection, "TipoModChord", TipoModChord);
  ini.WriteInt(kApplySection, "TipoModTE", TipoModTE);
}

std::vector<double> SplitPositions(double lengthMM, const NewSplitsChoice& given) {
  NewSplitsChoice choice = given;
  choice.Clamp();
  std::vector<double> stations;
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones.
  if (!(lengthMM > 0) || !std::isfinite(lengthMM)) return stations;
  stations.push_back(0.0);
  if (choice.TipoAdd == SplitsAddMode::Spaced) {
    double s = choice.RibsSpaceMM;
    // A hair of tolerance so that 300 / 75 counts 4 whole spaces.
    const int n = static_cast<int>(std::floor(lengthMM / s + 1e-9));
    // The remainder left by n whole spaces. For 320 mm at 75 mm, n is 4 and r is 20: FromRoot runs
    // 0 to 300, FromTip 20 to 320, Centred 10 to 310, and BothEnds widens the space to 80 to run 0
    // to 320. A panel shorter than one space has n = 0, hence the max() in BothEnds, which avoids
    // dividing by zero.
    const double r = lengthMM - n * s;
    double start = 0.0;
    switch (choice.TipoSpaced) {
      case SplitsPlacement::FromRoot: break;
      case SplitsPlacement::FromTip: start = r; break;
      case SplitsPlacement::BothEnds: s = lengthMM / std::max(n, 1); break;
      case SplitsPlacement::Centred: start = r / 2.0; break;
    }
    for (int k = 0; k <= n; ++k) stations.push_back(start + k * s);
  } else if (choice.TipoAdd == SplitsAddMode::Number) {
    const int m = choice.NumRibs;
    // m inner splits make m + 1 equal spaces: 3 on 400 mm give 0, 100, 200, 300 and 400.
    for (int k = 0; k <= m + 1; ++k) stations.push_back(k * lengthMM / (m + 1));
  }
  // Root and tip are added whatever the placement, so they can appear twice in the result when the
  // loop also reached them.
  stations.push_back(lengthMM);
  std::sort(stations.begin(), stations.end());
  return stations;
}

bool GenerateSplits(CPannello& panel, const NewSplitsChoice& choice) {
  if (choice.TipoAdd == SplitsAddMode::Tolerance) return false;
  panel.ResetStations();
  // A wing tip panel ends up with its stations reset and none generated, and still counts as done.
  if (panel.IS_WINGTIP) return true;
  for (const double x : SplitPositions(panel.LunghezzaMM, choice)) panel.Centine.AddCentina()->SetPosition(x);
  panel.ValidateStations();
  return true;
}

}  // namespace wing_wizard
