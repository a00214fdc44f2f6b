/*
 * Supplies the small helpers from which the wizard's pages build controls and preview drawings.
 * The drawing helpers append entities to the drawing they are given and never clear it, so a
 * caller that redraws must empty it first. Points are copied, so callers may reuse or drop their
 * arrays. AddPath is the base on which the rectangle and the joining lines are built.
 */
#pragma once
// The pieces the foam cutting wizard's sheet and pages share: control makers,
// list selection and the preview drawing helpers.

#include <QButtonGroup>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/color_ctrl.h"
#include "foam_cutting/ui/ui_helpers.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

namespace foam_wizard_ui {

inline QPushButton* Button(QWidget* page, int id, const QString& text) {
  auto* b = controls::WithControlId(new QPushButton(text, page), id);
  // In a dialog, Enter would otherwise press an auto-default button while the user is typing in an
  // edit.
  b->setAutoDefault(false);
  return b;
}

inline QTreeWidget* ListView(QWidget* page, int id, const QStringList& columns, const std::vector<int>& widths) {
  auto* list = controls::WithControlId(new QTreeWidget(page), id);
  list->setRootIsDecorated(false);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  // There may be fewer widths than columns; the remaining columns keep their default width.
  for (size_t i = 0; i < widths.size(); ++i) list->setColumnWidth(static_cast<int>(i), widths[i]);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// Gives -1 when nothing is selected. Qt can keep a current item that is not selected, so both are
// tested.
inline int CurrentRow(const QTreeWidget* list) {
  const QTreeWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

inline void SelectRow(QTreeWidget* list, int row) {
  if (list->topLevelItemCount() == 0) return;
  // A row out of range goes to the nearest end: with three rows, 5 becomes 2 and -1 becomes 0.
  // Callers can pass an old row after the list has shrunk.
  row = std::clamp(row, 0, list->topLevelItemCount() - 1);
  QTreeWidgetItem* item = list->topLevelItem(row);
  list->setCurrentItem(item);
  item->setSelected(true);
  list->scrollToItem(item);
}

inline QString Unit() { return platform::qt::ToQ(g_pUnits()->LengthUnitAbbrev()); }

inline CQvxCurves& Entities(CCadDrawing& d) { return *d.GetCollection(); }

// A copy of a path as a polyline of the preview, moved by (dx, dy); null for fewer than two points.
inline CQvxCurve* AddPath(CCadDrawing& d, const CPointArray& points, int colour, double dx = 0, double dy = 0,
                   int width = 0) {
  if (points.GetSize() < 2) return nullptr;
  CQvxCurve* c = Entities(d).AddNew(nullptr);
  // The first point starts the polyline, so the loop adds vertices from index 1.
  c->StartPolylineReserve(CPoint2D(points[0].x + dx, points[0].y + dy), points.GetSize());
  for (int i = 1; i < points.GetSize(); ++i) c->AddVertex(CPoint2D(points[i].x + dx, points[i].y + dy));
  c->SetColor(colour);
  // A width of 0 leaves the entity's lineweight alone; a width of 3 is stored as 30.
  if (width > 0) c->SetLineweight(static_cast<int16_t>(width * 10));
  return c;
}

inline void AddRectangle(CCadDrawing& d, double x, double y, double w, double h, int colour) {
  CPointArray r;
  r.AddPoint(x, y);
  r.AddPoint(x + w, y);
  r.AddPoint(x + w, y + h);
  r.AddPoint(x, y + h);
  // The first corner is repeated to close the outline.
  r.AddPoint(x, y);
  AddPath(d, r, colour);
}

// The machine area and the foam block of pages 4 and 5: half-transparent regions.
inline void AddShadedRectangle(CCadDrawing& d, double x, double y, double w, double h, int16_t fill) {
  constexpr uint8_t kShadeTransparency = 50;
  CQvxCurve outline;
  outline.StartPolyline(CPoint2D(x, y));
  outline.AddVertex(CPoint2D(x + w, y));
  outline.AddVertex(CPoint2D(x + w, y + h));
  outline.AddVertex(CPoint2D(x, y + h));
  outline.AddVertex(CPoint2D(x, y));
  // One entity is added in either case: the filled region, or the bare outline in the same colour
  // if no region can be made.
  CQvxCurve* region = Entities(d).AddNew(nullptr);
  if (region->MakeRegion(outline, false, false, 0)) {
    region->SetRegionFillColor(fill);
    region->SetRegionTransparency(kShadeTransparency);
  } else {
    region->CopyFrom(outline);
    region->SetColor(fill);
  }
}

// Two lines joining the lowest points (least y) of two paths and their highest.
// Lines joining the lowest and the highest points of a and b; with front
// also their points of least x.
inline void AddJoiningLines(CCadDrawing& d, const CPointArray& a, const CPointArray& b, int colour, int width = 0,
                            bool front = false) {
  // The search below starts from point 0, so it needs at least one point in both paths.
  if (a.IsEmpty() || b.IsEmpty()) return;
  enum class Extreme { Lowest, Highest, Front };
  const auto extreme = [](const CPointArray& v, Extreme e) {
    // Strict comparisons keep the first of equal points: for y values 3, 1, 1 the lowest is index
    // 1.
    int best = 0;
    for (int k = 1; k < v.GetSize(); ++k) {
      const bool better = e == Extreme::Lowest    ? v[k].y < v[best].y
                          : e == Extreme::Highest ? v[k].y > v[best].y
                                                  : v[k].x < v[best].x;
      if (better) best = k;
    }
    return v[best];
  };
  for (Extreme e : {Extreme::Lowest, Extreme::Highest, Extreme::Front}) {
    // Two lines by default, a third through the points of least x only on request.
    if (e == Extreme::Front && !front) continue;
    CPointArray join;
    join.Add(extreme(a, e));
    join.Add(extreme(b, e));
    AddPath(d, join, colour, 0, 0, width);
  }
}

// The program goes on running after the wizard closes. Arguments are passed as a list, so spaces
// in a path need no quoting. True means that it was started, not that it succeeded.
inline bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const auto& a : arguments) args << platform::qt::ToQ(a);
  return QProcess::startDetached(platform::qt::ToQ(program), args);
}

// Qt reports -1 when no button is checked; that counts as id 0 here.
inline int CheckedId(const QButtonGroup* group) { return std::max(0, group->checkedId()); }

}  // namespace foam_wizard_ui
