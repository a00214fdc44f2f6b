#pragma once
// The two plan drawings a saved project carries: "WingPlan1.kv1", the plan
// seen from above, and "WingPlan2.kv1", the developed plan with every panel
// at its true length over its dihedral. Both are drawn in the project's main
// drawing, copied into a drawing of their own (in inches when the program's
// unit is the inch) and written compressed; "3Dv3.d3v" is written first.

#include <functional>
#include <string>

class CCadDrawing;
class CProgetto;

namespace wing_wizard {

inline constexpr const char* kPlanDrawingFiles[2] = {"WingPlan1.kv1", "WingPlan2.kv1"};

// Called with the name of each step as it starts (a test seam: a step that
// throws stands for a failure inside that step).
using PlanStepObserver = std::function<void(const std::string& step)>;

// Builds and writes both drawings into folder (ending in '/'); true when both
// were written. A write failure is reported by the drawing with the file's
// name and stops; a failure inside a step shows "Application error in
// internal step '%s'" with the step's name and removes the derived files of
// the folder. Whatever happens, the main drawing keeps what it showed before.
bool BuildWingPlanDrawingsInto(CProgetto& project, const std::string& folder,
                               const PlanStepObserver& observer = {});
// Into the project folder (0) or the working folder (not 0).
bool BuildWingPlanDrawings(CProgetto& project, int folderSwitch);

// Entities scaled from millimetres to inches about the origin, with the
// inch units ("inch", "in", 25.4).
void ConvertDrawingToInches(CCadDrawing& drawing);

// Makes the project save write its plan drawings through this builder.
void InstallPlanDrawingsBuilder();

}  // namespace wing_wizard
