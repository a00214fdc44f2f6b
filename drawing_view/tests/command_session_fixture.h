// A command interpreter on a scripted host: typed lines, clicks and the
// pane's text, for the core's and each window's command tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/drawing_commands.h"
#include "platform/testing/recording_user_interaction.h"

namespace drawing_view::testing {

class ScriptHost : public CommandHost {
 public:
  ScriptHost() { drawing.Initialize({}, nullptr); }
  CCadDrawing& Drawing() override { return drawing; }
  void ZoomByFactor(double f) override { zooms.push_back(f); }
  void ReportException(const std::string& label, const std::exception&) override { reports.push_back(label); }
  void OpenHelp() override { ++helpOpened; }
  CCadDrawing drawing;
  int helpOpened = 0;
  std::vector<double> zooms;
  std::vector<std::string> reports;
};

template <class Commands>
class CommandSessionFixture : public ::testing::Test {
 protected:
  CommandSessionFixture() : view_(host_, settings_) {}

  // A selected line from (x1, y1) to (x2, y2).
  int32_t SelectedLine(double x1, double y1, double x2, double y2) {
    CQvxCurves& c = *host_.drawing.GetCollection();
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.MakeSegment(CPoint2D(x1, y1), CPoint2D(x2, y2), drawing::kKindLine);
    host_.drawing.CommitEdit();
    CQvxCurve::SelectEntity(e, true, 0);
    return e.GetId();
  }
  // Start and end of an entity.
  std::vector<CPoint2D> Vertices(int32_t id) {
    const CQvxCurve* e = host_.drawing.GetCollection()->FindById(id);
    std::vector<CPoint2D> out(2);
    if (!e || !e->GetEndPoint(0, out[0]) || !e->GetEndPoint(1, out[1])) ADD_FAILURE() << "no ends for " << id;
    return out;
  }
  // Types each line after the prompt and presses Enter.
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) view_.RunCommandText(line);
  }
  void Click(double x, double y) {
    view_.points.clickArmed = true;
    view_.ProcessPoint(x, y, -1, -1, 0, false);
    view_.points.clickArmed = false;
  }
  bool PaneHas(const std::string& text) const {
    return view_.Pane().GetText().find(text) != std::string::npos;
  }

  platform::testing::RecordingUserInteraction ui_;
  ScriptHost host_;
  CadCamSettings settings_;
  Commands view_;
};


}  // namespace drawing_view::testing
