#pragma once
// Nesting of flat parts onto sheets of material: each piece, grown by half
// the space, is rasterised at the grid step of the precision and slid over
// the sheet's raster cell by cell until it falls on free cells only; a new
// sheet opens when a pass over the current one is done. The result is one
// CAD drawing per cutting sheet.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/qvx_curves.h"

class CDrawingList;
class TextStyle;

namespace cam {

// The box of the entities that are not erased; a null box for none.
CRectD LiveEntitiesBox(const CQvxCurves& c);

// The cells a piece covers, measured from the lower-left corner of its grown box.
struct NestingRaster {
  int32_t columns = 0, rows = 0;
  std::vector<int32_t> x, y;  // every covered cell, column by column
};

}  // namespace cam

class CNestingPiece {
 public:
  CQvxCurves entities;  // turned by the angle, box lower-left at (half space, half space)
  double area = 0;      // of that box; the sort key
  double halfSpace = 0;
  double step = 0;
  cam::NestingRaster raster, turnedRaster;
  int placed = 0;
  double x = 0, y = 0;  // where the local origin goes on the sheet
  int sheetIndex = 0;
  int turned = 0;
  int labelMode = 0;      // 0 at the region's seed, 1 in the box's corner
  double labelAngle = 0;  // of every entity's label
  std::string label;
};

class CNestingJob {
 public:
  enum class Precision { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
  enum class Side { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  // From this precision on a run may take seconds: its progress offers Cancel.
  static constexpr Precision kCancellableFrom = Precision::VeryHigh;
  // A sheet raster needs this many cells along each side.
  static constexpr int kLeastCells = 50;

  CNestingJob(double space, double width, double height);

  // copies pieces of one entity, or of every entity of the collection.
  void AddPiece(const CQvxCurve& entity, double angle, int copies, const std::string& label, int labelMode);
  void AddPieceGroup(const CQvxCurves& collection, double angle, int copies, const std::string& label,
                     int labelMode);
  // Places what fits; the pieces that fit no sheet are reported and left
  // out. Returns how many were left out.
  int Run();
  // One drawing per sheet: the sheet outline, the pieces on the parts
  // layer and, with labels, their texts on the labels layer.
  void BuildSheets(CDrawingList& sheets, const std::string& partsLayer, const std::string& labelsLayer,
                   bool labels, const TextStyle& labelStyle) const;
  // The grid step of the precision for the sheet, and the sheet's raster
  // size; 0 when no raster of at least kLeastCells a side can be held.
  static double GridStep(Precision precision, double width, double height, int& columns, int& rows);

  std::vector<std::unique_ptr<CNestingPiece>> pieces;
  double space = 0, width = 0, height = 0;
  Precision precision = Precision::Medium;
  Side side = Side::Bottom;
  int allowTurn = 0;
  int partsInsideHoles = 0;
  // Set when the user stopped Run; nothing is placed then.
  bool cancelled = false;
  double step = 0;
  int columns = 0, rows = 0;

 private:
  void AddCopies(const CQvxCurves& source, double angle, int copies, const std::string& label, int labelMode);
  void SortByArea();
  bool Rasterise(CNestingPiece& piece, bool turned);
  void PlaceAll(int& sheetCount);
  bool Cancellable() const { return static_cast<int>(precision) >= static_cast<int>(kCancellableFrom); }
};
