/*
 * Turns toolpaths into a packet of path points, playback stops and a milled height grid, and
 * stores or restores that packet as a byte stream. BuildSimulationPacket sets up the block and
 * grid first, lets the admitted toolpaths add to the same points and cut the same grid in list
 * order, and places the stops last, over the finished path. Write and Read depend on one field
 * order: version text, six block floats, points, stops, grid. LaunchMachiningSimulator writes the
 * packet into memory and passes it to a callback.
 */
#include "cam/simulation_packet.h"

#include <string>
#include <utility>

#include "cam/cam_geometry.h"
#include "cam/paths.h"
#include "cam/stock_milling.h"
#include "cam/toolpath.h"
#include "drawing/qvx_curves.h"
#include "geometry/services/style_file_version.h"
#include "platform/byte_stream.h"
#include "platform/file_utilities.h"
#include "platform/user_interaction.h"

namespace {

// Two lengths this close count as equal.
constexpr double kCoincident = 1e-7;

// One pass's moves into the points; the main pass also mills the stock.
int FillSimulationPacket(const CToolpath& t, CSimulationPacket& packet, const CQvxCurves& moves, bool preDrill,
                         bool inch) {
  const double step = inch ? CSimulationPacket::kStopStepInch : CSimulationPacket::kStopStepMm;
  if (!cam::AddMovePointsAll(moves, packet.points, step, step * 5.0, cam::MmToUnits(t.tolerance, inch), t.name))
    return 0;
  // The points are already added by now, so an unallocated grid fails the toolpath but leaves its
  // path in the packet.
  if (!packet.grid.IsAllocated()) return 0;
  if (preDrill) return 1;
  return cam::MillStock(moves, packet.grid, t.tool, t.name, inch);
}

// Heights stored from the machine's origin back to the material's bottom.
void LiftMoves(CQvxCurves& moves, double shift) {
  for (int i = 0; i < moves.GetCount(); ++i) {
    CQvxCurve& m = *moves.GetAt(i);
    double from = 0, to = 0;
    bool fast = false, home = false;
    if (cam::GetMoveInfo(m, from, to, fast, home)) cam::SetMoveInfo(m, from + shift, to + shift, fast, home);
  }
}

}  // namespace

int CToolpath::Simulate(const CQvxCurves& drawing, CSimulationPacket& packet, double materialTop, double zShift,
                        int continuation, bool preDrill, bool mainPass) const {
  const bool inch = drawing.IsInch();
  // The drill pass goes first, so its points precede the main ones. It needs both the toolpath's
  // own setting and the caller's; with neither pass wanted the result is still 1.
  for (const bool drillPass : {true, false}) {
    if (drillPass ? !(preDrilling && preDrill) : !mainPass) continue;
    CQvxCurves moves;
    moves.SetUnits(drawing.unitName, drawing.unitAbbreviation, drawing.unitFactor);
    // Safe and home heights are given from the machine's origin: generated
    // without its shift they would lie that much lower than the machine goes.
    if (!GenerateMoves(drawing, moves, materialTop, zShift, continuation, drillPass, !drillPass)) return 0;
    // With the origin on top of a block 20 thick, zShift is 20 and a cut at -5 becomes 15 above
    // the bottom.
    if (zShift != 0.0) LiftMoves(moves, zShift);
    if (!FillSimulationPacket(*this, packet, moves, drillPass, inch)) return 0;
  }
  return 1;
}

void CSimulationPacket::SetBlock(const CRectD& rect, double thickness, bool originOnTop) {
  const CPoint2D centre = rect.Center();
  blockWidth = static_cast<float>(rect.Width());
  blockLength = static_cast<float>(rect.Height());
  blockThickness = static_cast<float>(thickness);
  // Adding the offsets brings the block's centre to zero: a block from x 10 to 110 has offsetX
  // -60.
  offsetX = static_cast<float>(-centre.x);
  offsetY = static_cast<float>(-centre.y);
  zReference = static_cast<float>(originOnTop ? thickness : 0.0);
}

// Stops are indices into points, so this runs once the path is complete. The first and last points
// are added regardless of distance, so an index can repeat: a path of one point gives 0 and 0.
void CSimulationPacket::AddPlaybackStops(bool inchDrawing) {
  // An empty path has no point a stop could name.
  if (points.IsEmpty()) return;
  const double step = inchDrawing ? kStopStepInch : kStopStepMm;
  stops.push_back(0);
  double run = 0;
  for (int i = 1; i < points.GetSize(); ++i) {
    const double d = points[i].DistanceTo(points[i - 1]);
    run += points[i].flag ? d * kRapidShare : d;
    // The tolerance absorbs rounding: with a step of 10, a run summed to 9.99999999 still stops.
    // The excess is dropped, so one move of 25 gives a single stop, at its end.
    if (run > step - kCoincident) {
      stops.push_back(static_cast<int32_t>(i));
      run = 0;
    }
  }
  stops.push_back(static_cast<int32_t>(points.GetSize() - 1));
}

int CSimulationPacket::Write(platform::ByteWriter& out) const {
  out.WriteString(geometry::StyleFileVersion());
  for (float v : {blockWidth, blockLength, blockThickness, offsetX, offsetY, zReference}) out.WriteF32(v);
  points.Write(&out, true);
  out.WriteI32(static_cast<int32_t>(stops.size()));
  for (int32_t s : stops) out.WriteI32(s);
  grid.Write(out);
  return 1;
}

namespace {

enum class PacketVersion { Missing, Newer, Readable };

PacketVersion ReadPacketVersion(platform::ByteReader& in) {
  std::string version;
  if (!ReadStringFromFile(in, version)) return PacketVersion::Missing;
  // The versions compare as text, character by character; an equal or earlier one is readable.
  return geometry::StyleFileVersion() < version ? PacketVersion::Newer : PacketVersion::Readable;
}

}  // namespace

CSimulationPacket::ReadFailure CSimulationPacket::Read(platform::ByteReader& in) {
  auto versionFailure = [&] {
    switch (ReadPacketVersion(in)) {
      case PacketVersion::Missing: return ReadFailure::NoVersion;
      case PacketVersion::Newer: return ReadFailure::NewerVersion;
      case PacketVersion::Readable: break;
    }
    return ReadFailure::None;
  };
  if (const ReadFailure f = versionFailure(); f != ReadFailure::None) return f;
  // Fields are read into a separate packet and moved over only after the grid succeeds, so a
  // failure leaves this packet as it was, though the reader has advanced.
  CSimulationPacket read;
  for (float* v : {&read.blockWidth, &read.blockLength, &read.blockThickness, &read.offsetX, &read.offsetY,
                   &read.zReference})
    if (!in.ReadF32(*v)) return ReadFailure::StockEnds;
  // The point list reads its own version text; checked here first so that a
  // newer one is told apart from damage.
  const size_t pathStart = in.Position();
  if (const ReadFailure f = versionFailure(); f != ReadFailure::None) return f;
  // The version check consumed the text that the point list reads itself, hence the seek back.
  if (!in.Seek(pathStart) || !read.points.Read(in, true)) return ReadFailure::PathPastEnd;
  int32_t count = 0;
  // The count is checked before the resize, where a negative one would turn into a huge size.
  if (!in.ReadI32(count) || !in.CheckCount(count, sizeof(int32_t))) return ReadFailure::StopsPastEnd;
  read.stops.resize(static_cast<size_t>(count));
  for (int32_t& stop : read.stops) {
    if (!in.ReadI32(stop)) return ReadFailure::StopsPastEnd;
    // Needs the points read beforehand: with 5 points, 0 to 4 pass, and an empty path admits no
    // stop.
    if (stop < 0 || stop >= read.points.GetSize()) return ReadFailure::StopPastPath;
  }
  switch (read.grid.Read(in)) {
    case CHeightGrid::ReadResult::Ok: break;
    case CHeightGrid::ReadResult::NewerVersion: return ReadFailure::NewerVersion;
    case CHeightGrid::ReadResult::Damaged: return ReadFailure::GridDamaged;
  }
  *this = std::move(read);
  return ReadFailure::None;
}

int CSimulationPacket::LaunchMachiningSimulator(const ViewerRunner& run3DViewer) const {
  platform::ByteWriter memoryFile;
  {
    // The inner scope ends the wait cursor object before the viewer is called.
    platform::WaitCursor wait;
    Write(memoryFile);
  }
  return run3DViewer ? run3DViewer(memoryFile, kMappingName, kProgramName) : 0;
}

namespace cam {

int BuildSimulationPacket(CSimulationPacket& packet, CQvxCurves& drawing, const CToolpathList& toolpaths,
                          const StockBlock& stock, const SimulationChoice& choice) {
  CRectD rect = stock.rect;
  if (choice.onlyVisible)
    rect.SetIntersection(stock.rect.left, stock.rect.top, stock.rect.right, stock.rect.bottom, choice.visible.left,
                         choice.visible.top, choice.visible.right, choice.visible.bottom);
  packet.SetBlock(rect, stock.thickness, stock.originOnTop);
  packet.grid.Setup(rect, stock.thickness, choice.gridDensity);
  const double shift = stock.originOnTop ? stock.thickness : 0.0;
  int result = 1;
  int before = 0;
  for (int i = 0; i < toolpaths.GetCount(); ++i) {
    const CToolpath& t = *toolpaths.GetAt(i);
    // Skipped toolpaths do not advance before: if only entries 2 and 4 are admitted, they get
    // continuation 0 and 1.
    if (!choice.toolpaths.Admits(t.enabled, i)) continue;
    // As the G-code export: missing geometry first, refused tools fail.
    if (!cam::UpdateToolpathGeometry(t, drawing, false).empty() ||
        !t.Simulate(drawing, packet, stock.thickness, shift, before++, choice.toolpaths.preDrillPass,
                    choice.toolpaths.mainPass)) {
      result = 0;
      break;
    }
  }
  // Also reached after a failure, so the points gathered up to then still get their stops while
  // the result is 0.
  packet.AddPlaybackStops(drawing.IsInch());
  return result;
}

}  // namespace cam
