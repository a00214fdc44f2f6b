#pragma once
// The job of a wing project's picked blocks: every block's paths in cutting
// order, the foam sized and stacked, the two job-level shaping paths, the
// placement of a job on the machine and its limit test. Free functions of
// the project, since the project's records lie below the foam cutting.

#include <string>
#include <vector>

class CBlocco;
class CProgetto;

// The job's block in cutting order place i; null for an empty place.
CBlocco* BlockInCuttingOrder(const CProgetto& project, int i);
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
bool TestMainJobLimits(const CProgetto& project, std::vector<std::string>& problems);
bool TestSidesJobLimits(const CProgetto& project, std::vector<std::string>& problems);
