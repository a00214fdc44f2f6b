#pragma once
// What the foam cutting wizard's pages and dialogs decide, apart from their
// widgets: the lists and labels they show, what their buttons change in the
// project, the checks that keep a page, and the values their OK stores.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/value_range.h"
#include "wing/cutting_strategy.h"
#include "wing/entry_exit_mode.h"

class CBlocchi;
class CBlocco;
class CProgetto;
class CTaglio;

namespace foam_wizard {

// ---- page 1: blocks to cut ---------------------------------------------------------
// The block's length with its unit (two decimals in millimetres, three in inches).
std::string BlockLengthText(const CBlocco& block);
// A copy of wing block `available` appended to the blocks to cut; the cutting
// order is emptied. False when there is no such block.
bool AddBlockToCut(CProgetto& project, int available, bool left, bool inverted);
bool DeleteBlockToCut(CProgetto& project, int index);
void DeleteAllBlocksToCut(CProgetto& project);
enum class Page1Check { Ok, GeometryInvalid, NoBlocks, UnequalLengths };
Page1Check CheckBlocksToCut(const CProgetto& project, bool geometryValid);
// A cutting order of another length than the blocks is dropped; an empty one
// becomes 0 .. n-1.
void PrepareCuttingOrder(CProgetto& project);

// ---- machine dimension settings (sections "C3DPreviewSetting" and
// "C3DPreviewSettingSideShaping") ---------------------------------------------------
struct MachineDimensions {
  double MaterialThicknessMM = 50.0, DistanzaCarrelliMM = 600.0, MaxXCarrelloMM = 600.0, MaxYCarrelloMM = 400.0;
};
const char* MachineSection(bool sideShaping);
MachineDimensions LoadMachineDimensions(bool sideShaping);
void SaveMachineDimensions(bool sideShaping, const MachineDimensions& d);
// The message that refuses the carriage distance, or nothing when OK may close.
std::optional<std::string> MachineDistanceRefusal(const MachineDimensions& d, bool lengthEditable,
                                                  double minDistanceMM);

// ---- page 2: the tree of blocks and cuts --------------------------------------------
inline constexpr int kTreeStride = 65535;
inline constexpr int kExternalSurfaces = 65534;
struct TreeItemRef {
  int block = -1;
  int cut = -1;  // -1 the block item itself (or the external surfaces)
  bool external = false;
};
int BlockItemData(int block);
int ExternalItemData(int block);
int CutItemData(int block, int cut);
TreeItemRef DecodeTreeItem(int data);
std::string BlockTreeLabel(const CBlocco& block, int position);
std::string ExternalTreeLabel(const CBlocco& block);
std::string CutTreeLabel(const CTaglio& cut);
// "max: root - tip unit" when either maximum kerf is above the tolerance, else empty.
std::string CutMaxKerfText(const CTaglio& cut);

struct SpeedKerfValues {
  double kerfRoot = 2.0, kerfTip = 2.0, cutting = 2.0, returning = 4.0, outFoam = 4.0;
};
// The edits as typed: speeds at least 0.01; all five become the defaults of new blocks.
SpeedKerfValues AcceptSpeedKerf(SpeedKerfValues typed);

// What page 2's three speeds (in the shown speed unit) and two kerf values
// (mm) may be typed as.
std::vector<platform::FieldRange> SpeedKerfPageRanges();
// Page 3's three foam sizes (mm).
const std::vector<platform::FieldRange>& FoamSizeRanges();
// The dialogs of pages 2 to 5: smart kerf, the job's strategy, the machine;
// kerfs and lengths in mm, speeds in the unit the edits show. The carriage
// distance keeps its own refusal.
std::vector<platform::FieldRange> SmartKerfRanges();
std::vector<platform::FieldRange> JobStrategyRanges();
const std::vector<platform::FieldRange>& MachineRanges();
// Pages 4 and 5: the job's offsets (mm).
const std::vector<platform::FieldRange>& PlacementRanges();
// The selected block, or all its brothers (added from the same wing block).
std::vector<int> TargetBlocks(const CBlocchi& blocks, int block, bool brothers);
void ApplySpeeds(CBlocchi& blocks, const std::vector<int>& targets, const SpeedKerfValues& v);
// The kerf of an item (block, external surfaces or cut) for the targets,
// optionally for the same element in every block; then the paths anew.
bool ApplyKerfToItem(CProgetto& project, const TreeItemRef& item, const SpeedKerfValues& v, bool brothers,
                     bool sameElements);
bool ApplyKerfToAllItems(CProgetto& project, const SpeedKerfValues& v);
bool ApplyStrategyToBlock(CProgetto& project, int block, const CCuttingStrategy& s, bool brothers);
bool ApplyEntryExitToCut(CProgetto& project, int block, int cut, const CModoInOutTaglio& m, bool sameElements);
// Kerf of every block and cut, then every path, as page 2 does on entry.
bool RecomputeKerfAndPaths(CProgetto& project);

// ---- smart kerf (section "DialSmartKerf") ------------------------------------------
struct SmartKerfSettings {
  double MeanKerf = 1.0, WireDiameter = 0.5, CuttingSpeed = 2.0, ReturningSpeed = 4.0;
  int32_t SpeedReference = 2;  // "TipoKerf"
  int32_t Progression = 1;     // "TipoProgressione"
  void Load();
  void Save() const;
};
// The edits as typed: mean kerf at least 0.05, speeds at least 0.01.
void ClampSmartKerfInput(SmartKerfSettings& s);
double SmartKerfExponent(int progression);
// One side's kerf for side value s and reference h, rounded to 0.01 mm and
// kept between the wire diameter and three times the mean kerf.
double SmartKerfSide(const SmartKerfSettings& s, double side, double reference);
std::array<double, 2> SmartKerfPair(const SmartKerfSettings& s, double a, double b, bool left);
void ApplySmartKerf(CBlocchi& blocks, const SmartKerfSettings& s);

// ---- block dialogs ------------------------------------------------------------------
inline constexpr double kMaxXCutAngle = 1.5533430342749535;  // 89 degrees
double XCutAngleFromDegrees(double degrees);
double XCutAngleToDegrees(double radians);
double LengtheningFromEdit(double mm);
// What the block strategy's dialogs may be typed as (mm; the X cut's angles
// in degrees): trailing-edge lengthening, X cut, shaping cuts, block
// placement, and the resynch length of a component's entry and exit. Within
// that, a lengthening is still raised to 1 mm and an X cut angle kept to 89
// degrees.
const std::vector<platform::FieldRange>& LengtheningRanges();
const std::vector<platform::FieldRange>& XCutRanges();
const std::vector<platform::FieldRange>& ShapingCutRanges();
const std::vector<platform::FieldRange>& BlockPlacementRanges();
const std::vector<platform::FieldRange>& EntryExitRanges();
// The height the placement dialog proposes, the least it accepts, and the
// two equal spaces a typed height gives (none when it is too low).
double ProposedBlockHeight(double blockHeight, const CCuttingStrategy& s);
std::optional<double> SpacesForHeight(double blockHeight, double typedMM);

// Entry/exit: radio i stands for mode 2^i; a mode whose value the filter
// holds is not offered, the automatic one always is.
bool EntryExitRadioEnabled(int32_t filterOff, int radio);
int EntryExitInitialRadio(const CModoInOutTaglio& m);
struct EntryExitEnabling {
  bool resynch = false, distance = false;
};
EntryExitEnabling EntryExitEnabled(int radio, int32_t applyResynch);

// ---- page 3: cutting order and foam size -----------------------------------------------
// Swaps rows s and s+step of the cutting order and recomputes the job;
// false when either row is outside the order.
bool MoveInCuttingOrder(CProgetto& project, int row, int step);
// The foam size from the edits against the minimum, stored as defaults, then the job.
bool ApplyFoamSize(CProgetto& project, double lengthMM, double widthMM, double heightMM, bool ignoreMinZ);
// On entering forward: the main job, twice when the first run lengthened the foam.
bool ComputeMainJobOnEntry(CProgetto& project);
// X, Y, Z size of the block's 3D path box, both sides.
std::array<double, 3> BlockPathSize(const CBlocco& block);
std::string CuttingListSizeText(const CBlocco& block);
// The height of the block's placed path (surface points, both sides).
double PlacedBlockHeight(const CBlocco& block);
// The free foam below the block at cutting place `position`, left and right.
std::array<double, 2> LowerSpaceBelow(const CProgetto& project, int position);

// ---- job cutting strategy (section "CuttingStrategyJob") ------------------------------
struct JobStrategyValues {
  double SafeXMM = 10, SafeZMM = 20, KerfShapingMM = 2, Speed1ShapingMM_Sec = 2, SpeedFastShapingMM_Sec = 4;
  int TipoLE_TE_Shaping = 2, FORCE_TO_HOME_SIDE = 1, FORCE_UPPER_AFTER_SPEED_TO_FAST = 0;
};
JobStrategyValues JobStrategyOf(const CProgetto& project);
// OK: the minimums kept, stored in the project and as the defaults of new projects.
void AcceptJobStrategy(CProgetto& project, JobStrategyValues v);

// ---- pages 4 and 5: placement of a job on the machine ------------------------------------
// The fields one job's page works on: the main job (0) or the sides shaping job (1).
struct JobPlacement {
  double* L;
  double* maxX;
  double* maxY;
  double* dLeft;
  double* dRight;
  double* ox;
  double* oy;
  double foamLength;  // the foam between the carriages
};
JobPlacement PlacementOf(CProgetto& project, int job);
// Initialisation: a foam longer than L enlarges L (true: tell the user);
// a new job or one without gaps is centred.
bool InitialisePlacement(CProgetto& project, int job);
void CentrePlacement(const JobPlacement& p);
// A gap typed in one edit (left when `left`): the other follows; a gap beyond
// the free space takes it all.
void TypeGap(const JobPlacement& p, bool left, double typedMM);
bool PlaceJob(CProgetto& project, int job);
// OX and OY that keep every carriage point 5 mm or more from the machine's zero.
void OptimisePlacement(CProgetto& project, int job);
int OptimisedOffset(double lowest);
bool TestJobLimits(CProgetto& project, int job, std::vector<std::string>& problems);
// After the machine dialog: new L and runs; a changed L re-centres.
void ApplyMachineDimensions(const JobPlacement& p, const MachineDimensions& d);
// Page 4's machine copied to page 5's, its carriage distance kept.
void CopyMachineToSidesJob(CProgetto& project);

// ---- page 6: controller programs ------------------------------------------------------
struct ControllerProgram {
  const char* name;
  const char* gcodeFile;
  const char* section;
  const char* key;
  const char* exeName;
  const char* filter;  // the program named in the file filter
  bool cncUsbWriter;
};
const ControllerProgram& Controller(int index);
inline constexpr int kControllerCount = 3;
int LoadControllerIndex();
void SaveControllerIndex(int index);
// The controller's G-code written to the first free name of its file in
// the program's scratch folder; empty when writing failed.
std::string WriteControllerFile(CProgetto& project, int controller, int job);
bool WriteControllerFileTo(CProgetto& project, int controller, int job, const std::string& path);
// The program's path as stored, or as the user picks it when the stored one
// is missing (stored then); empty when none can be had.
std::string FindControllerProgram(int controller);
// The program started on the file, its only argument; no shell, no elevation.
using ProgramStarter = bool (*)(const std::string& program, const std::vector<std::string>& arguments);
bool StartController(const std::string& program, const std::string& gcodePath, ProgramStarter start);
// The whole command: file, program, start; false when nothing started.
bool RunController(CProgetto& project, int controller, int job, ProgramStarter start);

}  // namespace foam_wizard
