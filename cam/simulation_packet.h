#pragma once
// What the main program hands the milling simulator: the stock block, the
// tool's path points in playing order, the playback stops and the stock's
// height grid. The simulator reads these bytes from shared memory and saves
// them as its own document, so the layout binds both programs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cam/height_grid.h"
#include "cam/toolpath_moves.h"
#include "geometry/point3d.h"
#include "geometry/rect_d.h"

class CQvxCurves;
class CToolpathList;

namespace platform {
class ByteReader;
class ByteWriter;
}

class CSimulationPacket {
 public:
  // The shared-memory block and the program it is handed to.
  static constexpr const char* kMappingName = "ClipboardOrmaltSim";
  static constexpr const char* kProgramName = "Pralto.exe";
  // Path length between playback stops, and the share of a rapid move's length counted.
  static constexpr double kStopStepMm = 5.0, kStopStepInch = 0.2, kRapidShare = 0.2;

  float blockWidth = 0, blockLength = 0, blockThickness = 0;
  float offsetX = 0, offsetY = 0;  // minus the block's centre
  float zReference = 0;            // the thickness when the Z origin is the top face
  CPoint3DArray points;            // flag 1: reached by a rapid move
  std::vector<int32_t> stops;      // indices into points
  CHeightGrid grid;

  // Block values from the stock's rectangle (or the part of it simulated).
  void SetBlock(const CRectD& rect, double thickness, bool originOnTop);
  // Index 0, then a point each time the path length since the last stop
  // passes the step, then the last point; none for an empty path.
  void AddPlaybackStops(bool inchDrawing);
  int Write(platform::ByteWriter& out) const;

  // Why a read stopped. A failed read leaves the packet as it was.
  enum class ReadFailure { None, NoVersion, NewerVersion, StockEnds, PathPastEnd, StopsPastEnd, StopPastPath, GridDamaged };
  // The same bytes back; a newer version of any record, a count past the
  // data or a stop past the points is refused.
  ReadFailure Read(platform::ByteReader& in);

  // Hands the bytes to the application's viewer runner (copies them into the
  // mapping behind their count and starts the program); what it returns.
  using ViewerRunner =
      std::function<int(platform::ByteWriter& memoryFile, const std::string& mappingName, const std::string& program)>;
  int LaunchMachiningSimulator(const ViewerRunner& run3DViewer) const;
};

namespace cam {

// The simulate command's choices: which toolpaths and passes, the grid's
// cells per drawing unit and, when set, the visible part of the stock only.
struct SimulationChoice {
  GCodeChoice toolpaths;
  double gridDensity = 1.0;
  bool onlyVisible = false;
  CRectD visible;
};

// Block, grid, the admitted toolpaths' points in list order (their missing
// geometry made first; the first that fails ends the walk) and the stops; 1
// when every admitted toolpath went in.
int BuildSimulationPacket(CSimulationPacket& packet, CQvxCurves& drawing, const CToolpathList& toolpaths,
                          const StockBlock& stock, const SimulationChoice& choice);

}  // namespace cam
