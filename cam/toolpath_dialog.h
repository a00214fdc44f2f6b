#pragma once
// What the contour and along-vector toolpath dialogs and the pre-drilling
// dialog decide, without widgets: the defaults of a new toolpath, the
// values as their edits show and give them, the entities a toolpath
// machines, the checks of OK and what a loaded template may change.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cam/toolpath.h"

class CCamDrawing;

namespace cam {

// Entity kind masks (bit kind - 1) of what each toolpath dialog machines.
inline constexpr uint32_t kRegionKinds = 0x800;  // regions
inline constexpr uint32_t kVectorKinds = 0x829;  // lines, arcs, polylines and regions
uint32_t SelectableKinds(int toolpathKind);

// The toolpath a dialog of this kind starts from: its kind, its default
// name and an undefined tool.
CToolpath NewDialogToolpath(int kind);
// The values of a new toolpath from the drawing's stock and tolerance.
void SetNewToolpathDefaults(CToolpath& toolpath, const CCamDrawing& drawing);

// A length in millimetres as its edit shows it (in inches with 5 decimals,
// in millimetres with 2), and back.
double ShownToolpathLength(double mm, bool inch);
int ToolpathLengthDecimals(bool inch);
double ToolpathLengthFromShown(double shown, bool inch);
// The eight values in the dialog's order: start depth, final depth,
// allowance, tolerance, machine safe Z, home X, home Y, home Z.
std::array<double*, 8> ToolpathValues(CToolpath& toolpath);
// After the values were read: safe Z is a height above the stock, and the
// tool never goes home below it.
void NormaliseFastMoves(CToolpath& toolpath);

// The selected, not erased entities of the kinds the toolpath machines, in
// drawing order; forMachining leaves out the stock outline (the first
// entity) and ids of 1 or below.
std::vector<int32_t> SelectedToolpathEntities(const CCamDrawing& drawing, int kind, bool forMachining);
std::string SelectionLabel(int kind, int count);

bool ToolDefined(const CCamTool& tool);
// The tool label: the tool's name, or the undefined-tool text.
std::string ToolLabel(const CCamTool& tool);
bool CanAcceptToolpath(const CToolpath& toolpath, int selectedCount);

enum class ToolpathCheck { Ok, SafeZInsideStock, DeeperThanStock };
// The checks of OK in their order (values in millimetres).
ToolpathCheck CheckToolpath(const CToolpath& toolpath, const CCamDrawing& drawing);

// "Browse...": the template's values, the toolpath keeping its id, kind,
// enabled state and entities. False (after the file's message) leaves it
// unchanged.
bool LoadToolpathTemplate(CToolpath& toolpath, const std::string& path);
std::string DefaultTemplateName(int kind);
std::string TemplateFilterText(int kind);

}  // namespace cam
