#pragma once
// A 512 x 512 image painted through the Qt backend, with a view of 10 pixels
// per drawing unit (y up, the world origin at the image's lower-left corner),
// a palette, a layer table and a linetype table.

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/drawing_context.h"
#include "display/qt/qt_painter.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "styles/color_palette.h"
#include "styles/layer_table.h"

namespace display::testing {

inline constexpr int kImageSide = 512;
inline constexpr double kPixelsPerUnit = 10.0;

// A linetype from (advance, pen down) pairs; element 0 is the period start.
drawing::Linetype DashedLinetype(std::string name, std::initializer_list<std::pair<double, bool>> elements);

class ImageFixture : public ::testing::Test {
 protected:
  ImageFixture();
  ~ImageFixture() override;

  // Starts painting (the context begun); Finish ends it so pixels can be read.
  void Start();
  void Finish();
  // Paints the non-erased entities of the collection between Begin and End.
  void Paint(CQvxCurves& entities);
  // The colour at a device pixel, as a palette-style value.
  ColorRef Pixel(int x, int y) const;
  // The device pixel of a world point.
  int DeviceX(double x) const { return mapping.ToDeviceX(x); }
  int DeviceY(double y) const { return mapping.ToDeviceY(y); }
  // How many pixels differ from the background.
  int InkCount() const;

  QImage image;
  CViewMapping mapping;
  CDialColor palette;
  LayerTable layers;
  drawing::LinetypeTable linetypes;
  CDrawingContext dc;

 private:
  std::unique_ptr<QPainter> qpainter_;
  std::unique_ptr<qt::QtPainter> painter_;
};

inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kBlack = 0;

}  // namespace display::testing
