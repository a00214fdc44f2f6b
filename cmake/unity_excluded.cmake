# Sources compiled on their own rather than in a batch (VELKOR_UNITY): each
# has a file-local name, overload or using-directive that clashes with
# another source of its batch; the comment names the first clash.
set(VELKOR_UNITY_EXCLUDED
  app/tests/crash_report_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  app/tests/shell_dialogs_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  app/tests/startup_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  app/tests/velkor_app_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  app/velkor_app.cpp  # const std::string&
  cad_window/tests/cad_print_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  cad_window/tests/cad_window_ui_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  cad_window/tests/options_sheets_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  cam/paths.cpp  # constexpr const double cam::{anonymous}::kEps
  cam/post_processor.cpp  # constexpr const double {anonymous}::kEps
  cam/tests/bridges_test.cpp  # CToolpath {anonymous}::MakeToolpath(int)
  cam/tests/paths_test.cpp  # CToolpath {anonymous}::MakeToolpath(int)
  cam/tests/stock_milling_test.cpp  # CToolpath {anonymous}::MakeToolpath(int)
  cam/tests/toolpath_moves_test.cpp  # CToolpath {anonymous}::MakeToolpath(int)
  cam/tests/toolpath_order_test.cpp  # CToolpath {anonymous}::MakeToolpath(int)
  cam/toolpath.cpp  # constexpr const size_t {anonymous}::kMinRecordBytes
  cam/toolpath_moves.cpp  # constexpr const double cam::{anonymous}::kEps
  cam_window/cam_toolpath_ops.cpp  # constexpr const double cam_window::{anonymous}::kEps
  dimensions/angular_dimension.cpp  # constexpr const double dimensions::{anonymous}::kTwoPi
  dimensions/arc_length_dimension.cpp  # constexpr const double dimensions::{anonymous}::kCoincide
  dimensions/leader.cpp  # constexpr const double dimensions::{anonymous}::kTwoPi
  dimensions/tests/angular_dimension_test.cpp  # constexpr const double dimensions::{anonymous}::kDeg
  dimensions/tests/leader_test.cpp  # redefinition of ‘dimensions::TextExtent dimensions::{anonymous}::Fixed
  dimensions/tests/linear_dimension_test.cpp  # redefinition of ‘dimensions::TextExtent dimensions::{anonymous}::Fixed
  dimensions/tests/ordinate_dimension_test.cpp  # redefinition of ‘dimensions::TextExtent dimensions::{anonymous}::Fixed
  dimensions/tests/radial_dimension_test.cpp  # redefinition of ‘dimensions::TextExtent dimensions::{anonymous}::Fixed
  dimensions/tests/tolerance_frame_test.cpp  # redefinition of ‘dimensions::TextExtent dimensions::{anonymous}::Fixed
  display/collection_drawing.cpp  # constexpr const double display::{anonymous}::kTwoPi
  display/drag_guides.cpp  # double display::{anonymous}::Dir(const CPoint2D&, const CPoint2D&)
  display/entity_drawing.cpp  # constexpr const double display::{anonymous}::kLeastArcStepPart
  display/linetype_drawing.cpp  # constexpr const double display::{anonymous}::kTwoPi
  display/qt/tests/hit_testing_ink_test.cpp  # constexpr const char* const display::testing::{anonymous}::kFace
  display/qt/tests/text_explode_test.cpp  # constexpr const char* const display::testing::{anonymous}::kFace
  display/region_drawing.cpp  # double display::{anonymous}::LargerSide(const drawing::ShapeSymbol&)
  display/symbol_drawing.cpp  # constexpr const double display::{anonymous}::kTiny
  display/tests/grip_markers_test.cpp  # void display::{anonymous}::Polyline(CQvxCurve&, const std::vector<CPoi
  display/tests/grip_picking_test.cpp  # void display::{anonymous}::Polyline(CQvxCurve&, const std::vector<CPoi
  display/tests/hit_testing_test.cpp  # void display::{anonymous}::Polyline(CQvxCurve&, const std::vector<CPoi
  display/tests/vertex_stretch_test.cpp  # std::vector<CPoint2D> display::{anonymous}::Points(const CQvxCurve&)
  display/text_explode.cpp  # constexpr const double display::{anonymous}::kTiny
  drawing/bench/drawing_file_bench.cpp  # std::string {anonymous}::BenchFile(const char*)
  drawing/curve_pieces.cpp  # constexpr const double drawing::{anonymous}::kTwoPi
  drawing/dimension_style.cpp  # constexpr const size_t drawing::{anonymous}::kMinStyleBytes
  drawing/entity_cleanup.cpp  # constexpr const double {anonymous}::kTiny
  drawing/entity_constructors.cpp  # constexpr const double {anonymous}::kTiny
  drawing/entity_divide.cpp  # constexpr const double drawing::{anonymous}::kTwoPi
  drawing/entity_explode.cpp  # constexpr const double {anonymous}::kCoincident
  drawing/entity_fillet.cpp  # constexpr const double {anonymous}::kCoincident
  drawing/entity_queries.cpp  # constexpr const double {anonymous}::kTiny
  drawing/entity_record.cpp  # RecordBytes
  drawing/entity_tessellation.cpp  # constexpr const double {anonymous}::kTiny
  drawing/entity_transforms.cpp  # constexpr const double drawing::{anonymous}::kTwoPi
  drawing/entity_trim.cpp  # constexpr const double drawing::{anonymous}::kTwoPi
  drawing/outline_cleanup.cpp  # constexpr const double {anonymous}::kCoincident
  drawing/print_area.cpp  # constexpr const double {anonymous}::kTiny
  drawing/tests/dimension_style_test.cpp  # const std::string {anonymous}::kGoldenDir
  drawing/tests/entity_offset_test.cpp  # CQvxCurve& {anonymous}::RegionRect(CQvxCurves&, double, double, double
  drawing/tests/entity_trim_test.cpp  # ambiguating new declaration of ‘drawing::{anonymous}::Where drawing::{
  drawing/zip_archive.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  drawing_view/command_state.cpp  # struct drawing_view::{anonymous}::ToolbarCommand
  drawing_view/drawing_commands.cpp  # constexpr const double drawing_view::{anonymous}::kTiny
  drawing_view/edit_commands.cpp  # constexpr const double drawing_view::{anonymous}::kTiny
  drawing_view/edit_operations.cpp  # double drawing_view::{anonymous}::Count(int)
  drawing_view/inquiry_commands.cpp  # constexpr const double drawing_view::{anonymous}::kDegree
  drawing_view/object_snap_search.cpp  # constexpr const double drawing_view::{anonymous}::kTiny
  drawing_view/tests/scroll_view_test.cpp  # CRectD {anonymous}::Rect(double, double, double, double)
  drawing_view/ui/drafting_bar.cpp  # QColor {anonymous}::ToQColor(ColorRef)
  drawing_view/view_mouse.cpp  # kTiny
  dxf/dxf_drawing.cpp  # kDegree
  dxf/dxf_export.cpp  # constexpr const int dxf::{anonymous}::kLineweightFactor
  dxf/dxf_painter.cpp  # constexpr const double {anonymous}::kDegree
  dxf/dxf_store.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  dxf/dxf_text_painter.cpp  # constexpr const double {anonymous}::kDegree
  dxf/tests/dxf_blocks_test.cpp  # const std::string {anonymous}::kData
  dxf/tests/dxf_drawing_test.cpp  # TextStyle
  dxf/tests/dxf_export_test.cpp  # TextStyle
  dxf/tests/dxf_import_test.cpp  # TextStyle
  dxf/tests/dxf_stream_test.cpp  # TextStyle
  dxf/tests/qt/dxf_preview_wnd_test.cpp  # constexpr const int {anonymous}::kSide
  project/tests/wire_path_test.cpp  # CPointArray {anonymous}::Rectangle(double, double, double, double)
  foam_blocks/xy_path.cpp  # const CProjectFoamValues& {anonymous}::FoamOf(const CBlockOwner*)
  foam_cutting/machine_files.cpp  # bool {anonymous}::SaveText(const std::string&, const std::string&)
  geometry/kernel/geo_contour_join.cpp  # GeoPoint {anonymous}::LinePointAt(const GeoLine&, double)
  geometry/kernel/geo_span_intersect.cpp  # constexpr const int {anonymous}::kMaxDepth
  geometry/kernel/tests/bulge_intersect_test.cpp  # GeoPoint {anonymous}::At(const GeoArc&, double)
  geometry/kernel/tests/bulge_test.cpp  # constexpr const double {anonymous}::pi
  geometry/kernel/tests/offset_contour_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  geometry/kernel/tests/span_query_test.cpp  # const std::vector<double> {anonymous}::kQuarter
  geometry/kernel/tests/spline_eval_test.cpp  # void {anonymous}::Speed(const double*, int, void*, double*)
  preview3d/polygon3d.cpp  # void {anonymous}::OnBegin(GLenum, void*)
  preview3d/ui/preview_dialog.cpp  # template<class W> W* {anonymous}::Named(W*, int)
  styles/tests/ui/managers/linetypes_manager_dialog_test.cpp  # const bool {anonymous}::kBackendInstalled
  styles/tests/ui/managers/style_combos_test.cpp  # const bool {anonymous}::kBackendInstalled
  styles/tests/ui/managers/text_style_dialog_test.cpp  # const bool {anonymous}::kBackendInstalled
  styles/ui/managers/linetypes_manager_dialog.cpp  # constexpr const int styles::ui::{anonymous}::kPreviewWidth
  wing/panel_section.cpp  # constexpr const double {anonymous}::kTinyValue
  wing/station.cpp  # constexpr const double {anonymous}::kTiny
  wing/tests/station_test.cpp  # {anonymous}::Spans {anonymous}::HoleSpans(const CShapes&)
  wing/tests/stored_ids_test.cpp  # using Items = class std::vector<std::unique_ptr<{anonymous}::Item> >
  wing/tests/ui/material_dialogs_test.cpp  # template<class T> T* {anonymous}::Control(QWidget*, int)
  wing/tests/ui/panel_import_dialog_test.cpp  # template<class T> T* {anonymous}::Control(QWidget*, int)
  wing/ui/material_dialogs.cpp  # QString {anonymous}::IdName(int)
  wing/ui/panel_import_dialog.cpp  # QString {anonymous}::IdName(int)
  wing_editors/slot_wizard_logic.cpp  # constexpr const double wing_editors::{anonymous}::kDeg
  wing_editors/spar_wizard_logic.cpp  # constexpr const double wing_editors::{anonymous}::kDeg
  wing_editors/split_lines_logic.cpp  # constexpr const double wing_editors::{anonymous}::kDegToRad
  wing_editors/tests/ui/holes_dialogs_test.cpp  # template<class W> W* {anonymous}::Find(QWidget&, int)
  wing_editors/tests/ui/labels_dialog_test.cpp  # template<class W> W* {anonymous}::Find(QWidget&, int)
  wing_editors/tests/ui/picture_calibration_dialog_test.cpp  # a fixture or member of a type in an anonymous namespace (-Wsubobject-l
  wing_editors/tests/ui/split_lines_dialog_test.cpp  # template<class W> W* {anonymous}::Find(QWidget&, int)
  wing_editors/tests/ui/wingplan_outlines_dialog_test.cpp  # template<class W> W* {anonymous}::Find(QWidget&, int)
  wing_editors/ui/bench/outlines_commit_bench.cpp  # long int {anonymous}::PeakKiB()
  wing_editors/ui/slot_wizard_dialogs.cpp  # kName
  wing_editors/ui/spar_wizard_dialogs.cpp  # kName
  wing_editors/ui/weight_dialog.cpp  # QString {anonymous}::Q(const std::string&)
  wing_geometry/leading_edge.cpp  # constexpr const double {anonymous}::kTinyValue
  wing_geometry/spar.cpp  # constexpr const double {anonymous}::kTinyValue
  wing_geometry/spar_views.cpp  # constexpr const double {anonymous}::kTinyValue
  wing_geometry/spar_wizards.cpp  # redefinition of ‘void {anonymous}::ReadDouble(CSettingsFile&, const st
  project/tests/sheeting_test.cpp  # constexpr const double {anonymous}::kChord
  project/tests/slot_test.cpp  # constexpr const double {anonymous}::kChord
  wing_geometry/trailing_edge.cpp  # constexpr const double {anonymous}::kTinyValue
  wing_wizard/edge_pages_logic.cpp  # double wing_wizard::{anonymous}::AtLeast(double, double)
  wing_wizard/ui/project_page_wing_plan.cpp  # constexpr const int {anonymous}::kPickPoint
  wing_wizard/ui/projects_dialog.cpp  # std::string {anonymous}::Text(int)
)
