#pragma once
// What a foam cutting job keeps in the wing project beside its blocks: the
// foam and machine values, the cutting order, the output settings, and the
// job-level paths of the main blocks job (job 0) and of the sides shaping
// job (job 1); and the job as its paths and writers see it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/qvx_curve.h"
#include "foam_blocks/advanced_path_settings.h"
#include "foam_blocks/gcode_strategy.h"
#include "geometry/path_point.h"
#include "geometry/point_array.h"
#include "geometry/rect_d.h"

enum class FoamJobKind : int { MainBlocks = 0, SidesShaping = 1 };

// The shaping path of one job in its three stages, with the preview
// polylines of the projected stages.
struct CShapingPath {
  std::array<CPathPointArray, 2> path;         // job coordinates
  std::array<CPointArray, 2> preview;          // on the planes of the foam size
  std::array<CPointArray, 2> face;             // on the foam faces, placed
  std::array<CPointArray, 2> carriage;         // on the carriage planes, placed
  std::array<CQvxCurve, 2> previewCurve, faceCurve, carriageCurve;
};

// Foam and machine values a foam cutting job keeps with the project.
struct CProjectFoamValues {
  double FoamSizeXMM = 0, FoamSizeYMM = 0, FoamSizeZMM = 0, OXMM = 10.0, OYMM = 10.0;
  int IGNORE_MIN_Z = 0;
  double DistanzaCarrelliMM = 600.0, MaxXCarrelloMM = 600.0, MaxYCarrelloMM = 400.0;
  double DistanzaCarrelliMinMM = 0.0;  // stored and copied only
  // The same machine values for the sides shaping job.
  double SideShaping_DistanzaCarrelliMM = 600.0, SideShaping_MaxXCarrelloMM = 600.0,
         SideShaping_MaxYCarrelloMM = 400.0, SideShaping_DistanzaCarrelliMinMM = 0.0, SideShaping_DLeftMM = 0.0,
         SideShaping_DRightMM = 0.0, SideShaping_OXMM = 10.0, SideShaping_OYMM = 10.0;
  int FORCE_TO_HOME_SIDE = 1, FORCE_UPPER_AFTER_SPEED_TO_FAST = 0;
  double SafeXMM = 10.0, SafeZMM = 20.0;
  double DLeftMM = 0.0, DRightMM = 0.0;  // carriage planes beyond the foam faces
  int TipoLE_TE_Shaping = 2;
  double KerfShapingMM = 2.0, Speed1ShapingMM_Sec = 2.0, SpeedFastShapingMM_Sec = 4.0;
  void LoadFromProgramSettings();
};

struct CFoamJob {
  // Indexes into the blocks to cut; -1 is an empty place.
  std::vector<int32_t> IndiciBlocchiToCut;
  CGCodeStrategy GCodeStrategy;
  CAdvancedPathSettings AdvancedPathSettings;
  CShapingPath LeTeShaping;    // main job, cut before the blocks
  CShapingPath SideShaping;    // sides job
  // Left carriage, right carriage and their union.
  std::array<CRectD, 3> MainJobExtent, SidesJobExtent;
  // What the blocks need while the foam is fitted to them.
  double NeededLengthMM = 0.0, NeededWidthMM = 0.0, NeededHeightMM = 0.0;
  std::string FoamCuttingProjectPath;  // the ".vrfc" opened or last saved
  int32_t OpenedFromFile = 0;
};

class CBlocchi;
class CPathLabels;

// A job as its paths and writers see it: the job record, the blocks it cuts,
// the labels of their paths and the foam and machine values. The project
// holds all four; a writer needs no more of it.
struct FoamJobRef {
  CFoamJob& job;
  CBlocchi& blocks;
  CPathLabels& labels;
  CProjectFoamValues& values;
  std::string projectName;  // the wing project's, for the files proposed
};
