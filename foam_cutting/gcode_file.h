#pragma once
// The 4-axis G-code file of a foam cutting job: the user's form and the
// preset forms of the companion controller and the "CNC USB Controller".

#include <array>
#include <functional>
#include <string>

#include "geometry/point2d.h"
#include "geometry/point_array.h"

class CDialGCode4Assi;
struct FoamJobRef;

// What one path part of a file hands to the next.
struct GCodeRunState {
  double lastFeed = -1.0;  // mm/s of the last written move; -1 none
  bool hasPreviousPosition = false;
  bool g93Written = false;
  CPoint2D previousLeft, previousRight;  // the last pair of the inverse-time distances
};

// The moves of one path: carriage pair CL/CR, face pair FL/FR. False when
// the counts do not match (nothing written), true otherwise.
bool WriteGCodePathPart(const FoamJobRef& foamJob, CDialGCode4Assi& format, std::string& file,
                        const std::array<CPointArray, 2>& carriage, const std::array<CPointArray, 2>& face,
                        double speed1, double speed2, double fastSpeed, GCodeRunState& state);

// The whole file of a job (0 main blocks, 1 sides shaping); variant 0 the
// user's and the controller's parameter comments, 1 those of the "CNC USB
// Controller". Nothing is written when a path part cannot be, and a job that
// exceeds the machine's runs is warned about once the file is written.
bool WriteGCodeFile(const FoamJobRef& foamJob, int job, int variant, const std::string& path, CDialGCode4Assi& format);
bool WriteControllerGCode(const FoamJobRef& foamJob, int job, const std::string& path);
bool WriteCncUsbControllerGCode(const FoamJobRef& foamJob, int job, const std::string& path);

// One preview path of wizard pages 2 and 3.
struct GCodePreview {
  std::array<double, 3> sizesMM{};  // the two cross sizes and the length between the carriages
  std::array<CPointArray, 2> carriage;
};
bool WritePreviewGCode(const FoamJobRef& foamJob, const GCodePreview& preview, const std::string& path);

// The program's cutting simulator, started on a G-code file; 1 when it runs.
// The shipped program installs it; without one no simulator starts.
using CuttingSimulatorStarter = std::function<int(const std::string& gcodePath)>;
// Installs the starter (an empty one removes it); returns the one before.
CuttingSimulatorStarter SetCuttingSimulatorStarter(CuttingSimulatorStarter starter);
// A fresh exchange file for the simulator: "Exch" and a letter from a to v
// in the program's scratch folder, numbered on when that name is taken.
std::string SimulatorExchangePath();
// The job's (the preview's) file written to an exchange file and handed to
// the simulator: false when the file cannot be written, else whether it started.
bool SimulateJob(const FoamJobRef& foamJob, int job);
bool SimulatePreview(const FoamJobRef& foamJob, const GCodePreview& preview);
