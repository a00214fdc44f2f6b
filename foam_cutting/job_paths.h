#pragma once
// The job of a wing project's picked blocks: every block's paths in cutting
// order, the foam sized and stacked, the two job-level shaping paths, the
// placement of a job on the machine and its limit test. Free functions of
// the project, since the project's records lie below the foam cutting.

#include <string>
#include <vector>

#include "foam_blocks/foam_job.h"

class CBlocco;
class CProgetto;

// The project's job as its paths and writers see it.
FoamJobRef FoamJobOf(CProgetto& project);

// The job's block in cutting order place i; null for an empty place.
CBlocco* BlockInCuttingOrder(const FoamJobRef& job, int i);
CBlocco* BlockInCuttingOrder(CProgetto& project, int i);
int CountShapedBlocks(const CProgetto& project);
bool ComputeCuttingPaths(CProgetto& project);
bool ComputeMainJob(CProgetto& project);
void FitFoamSizeToBlocks(CProgetto& project);
void FitFoamLengthToSideShaping(CProgetto& project);
void AlignBlocksInFoam(CProgetto& project);
void BuildLeTeShapingPaths(CProgetto& project);
void BuildSideShapingPaths(CProgetto& project);
bool PlaceMainJob(CProgetto& project);
bool PlaceSidesJob(CProgetto& project);
void PlaceLeTeShapingPaths(CProgetto& project);
void PlaceSideShapingPaths(CProgetto& project);
bool TestMainJobLimits(const FoamJobRef& job, std::vector<std::string>& problems);
bool TestSidesJobLimits(const FoamJobRef& job, std::vector<std::string>& problems);
bool TestMainJobLimits(CProgetto& project, std::vector<std::string>& problems);
bool TestSidesJobLimits(CProgetto& project, std::vector<std::string>& problems);
// The limit test's problems as the wizard shows them.
std::string FormatLimitTestReport(const std::vector<std::string>& problems);
