/*
 * Prepares a plan picture for use as a scaled background: the user turns, flips or crops it, marks
 * calibration points and saves the result. The model holds the picture, the points and the current
 * mode; the viewer keeps a faded display copy and converts between window and picture pixels; the
 * dialog turns menus, buttons and clicks into model calls. After a change to the picture the copy
 * has to be rendered before the view is fitted, because rendering may shrink the picture. DXF and
 * KV1 drawings are first drawn into a black and white picture. Pixels and points reach the caller
 * on OK, after the file has been saved.
 */
#include "wing_editors/ui/picture_calibration_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "dxf/dxf_drawing.h"
#include "platform/qt/button_texts.h"
#include "platform/command_ids.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

using controls::SetControlId;
using wing_editors::CalibrationMode;
using wing_editors::PixelPoint;
namespace id = platform::text_id;

namespace {

// Limits for the zoomed picture's sides in screen pixels. ZoomBy() ignores a step that would leave
// them, so the scale stays where it was.
constexpr int kMaxCanvasSide = 31999;
constexpr int kMinCanvasSide = 50;

// Shows a text from the string table, with the detail, such as a loader's error, on a line of its
// own when there is one.
void Message(int textId, platform::MessageKind kind, std::string detail = {}) {
  platform::MessageRequest m;
  m.kind = kind;
  m.text = platform::LoadText(textId);
  if (!detail.empty()) m.text += "\n" + detail;
  platform::UI().ShowMessage(m);
}

std::string Lower(std::string s) {
  // The character is taken as unsigned because tolower() is undefined for negative values, which
  // bytes above 127 would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  // The length test has to come first: for a shorter s the subtraction would wrap around to a huge
  // position. The comparison is case sensitive, so callers pass the path through Lower().
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Menu and button commands.
enum Command {
  // Menu entries and tool buttons send these same values to RunCommand(), so an action is written
  // once for both.
  kFit = platform::command_id::kCalibrationFit,
  kZoomIn = platform::command_id::kCalibrationZoomIn,
  kZoomOut = platform::command_id::kCalibrationZoomOut,
  kRotate90 = platform::command_id::kCalibrationRotate90,
  kRotate270 = platform::command_id::kCalibrationRotate270,
  kRotate180 = platform::command_id::kCalibrationRotate180,
  kFlipH = platform::command_id::kCalibrationFlipH,
  kFlipV = platform::command_id::kCalibrationFlipV,
  kCrop = platform::command_id::kCalibrationCrop,
  kCalibrate = platform::command_id::kCalibrationCalibrate,
  kRib = platform::command_id::kCalibrationRib,
};
// Ties a control id and its two texts to a command. The rows of the table below become the tool
// buttons from left to right.
struct ButtonCommand {
  int button;
  int text;  // stands for the button's picture; the tip says what it does
  int command;
  int tip;
};
const ButtonCommand kButtons[] = {
    {1015, platform::text_id::kCrop, kCrop, id::kTipCropImage},
    {1010, platform::text_id::kRotate90Button, kRotate90, id::kTipRotateClockwise},
    {1011, platform::text_id::kRotate270Button, kRotate270, id::kTipRotateCounterClockwise},
    {1012, platform::text_id::kRotate90Button, kRotate180, id::kTipRotate180},
    {1013, platform::text_id::kFlipHButton, kFlipH, id::kTipFlipHorizontal},
    {1014, platform::text_id::kFlipVButton, kFlipV, id::kTipFlipVertical},
    {1019, platform::text_id::kRibsVerticalButton, kRib, id::kTipMakeRibsVertical},
    {1009, platform::text_id::kCalibButton, kCalibrate, id::kTipCalibrateImage},
    {1016, platform::text_id::kFitMnemonic, kFit, id::kTipZoomFitButton},
    {1017, platform::text_id::kZoomInMnemonic, kZoomIn, id::kTipZoomInButton},
    {1018, platform::text_id::kZoomOutMnemonic, kZoomOut, id::kTipZoomOutButton},
};

}  // namespace

// ---- the picture viewer ---------------------------------------------------------

CChildPictureViewer::CChildPictureViewer(wing_editors::CPictureCalibration& model, QWidget* parent)
    : ScrollPanel(parent, 999), model_(model) {
  setMouseTracking(true);
}

// Builds the display copy from the model's picture, and returns false when there is nothing to
// show. If an image of that size can't be created, the model's picture is halved and the loop
// tries again, until it succeeds or the picture falls below the smallest allowed side.
bool CChildPictureViewer::Render() {
  // Dropped first, so a failure below leaves an empty view and not the previous picture.
  rendered_ = QImage();
  for (;;) {
    if (!model_.HasPicture()) return false;
    // Fetched anew in each round, because HalvePicture() changes the size read here.
    const imaging::Image& p = model_.Picture();
    if (p.Width() < wing_editors::kMinCalibrationPictureSide || p.Height() < wing_editors::kMinCalibrationPictureSide) {
      Message(id::kCannotOpenImage, platform::MessageKind::Error);
      return false;
    }
    QImage image(p.Width(), p.Height(), QImage::Format_Indexed8);
    if (!image.isNull()) {
      // The fade goes into the colour table: one blend per colour, not per pixel.
      const int alpha = std::clamp(model_.transparency, 0, 255);
      QVector<QRgb> table;
      for (const RgbQuad& q : p.Palette()) {
        // Moves a colour towards white: 100 with alpha 128 becomes 100 + 155 * 128 / 255 = 177.
        // Alpha 0 keeps the colour and 255 gives plain white.
        auto fade = [alpha](int c) { return c + (255 - c) * alpha / 255; };
        table.push_back(qRgb(fade(q.red), fade(q.green), fade(q.blue)));
      }
      image.setColorTable(table);
      // Copied row by row because QImage pads its lines to four bytes; one block copy would slant
      // a picture whose width isn't a multiple of four.
      for (int y = 0; y < p.Height(); ++y) std::copy_n(p.Row(y), p.Width(), image.scanLine(y));
      rendered_ = std::move(image);
      return true;
    }
    // The notice appears once in the viewer's life, however many halvings follow.
    if (!resampledOnce_) Message(id::kImageResampled, platform::MessageKind::Information);
    resampledOnce_ = true;
    model_.HalvePicture();
  }
}

// Takes the smaller of the two ratios so the whole picture fits. A 1600 x 900 picture in an 800 x
// 600 view gives 0.5 and 0.667; 0.5 wins and the content is 800 x 450. With no picture or an empty
// view the scale is left alone, which also avoids dividing by a missing size.
void CChildPictureViewer::Fit() {
  const QSize client = viewport()->size();
  if (!model_.HasPicture() || client.isEmpty()) {
    SetContentSize({client.width(), client.height()});
    viewport()->update();
    return;
  }
  const imaging::Image& p = model_.Picture();
  scale_ = std::min(static_cast<double>(client.width()) / p.Width(), static_cast<double>(client.height()) / p.Height());
  SetContentSize({static_cast<int>(p.Width() * scale_), static_cast<int>(p.Height() * scale_)});
  viewport()->update();
}

// Zooms about the middle of the view. A result smaller than the view both ways becomes a plain
// fit, so zooming out ends at the fitted size.
void CChildPictureViewer::ZoomBy(double factor) {
  if (!model_.HasPicture()) return;
  const imaging::Image& p = model_.Picture();
  const double w = p.Width() * scale_ * factor, h = p.Height() * scale_ * factor;
  if (w < viewport()->width() && h < viewport()->height()) {
    Fit();
    return;
  }
  if (w > kMaxCanvasSide || h > kMaxCanvasSide || w <= kMinCanvasSide || h <= kMinCanvasSide) return;
  // The middle in content coordinates, taken before the size changes. Scrolled to 100 in a 400
  // wide view it is 300; a factor of 1.5 moves it to 450, and scrolling to 250 puts it back in the
  // middle.
  const QPoint centre = GetScrollOffset() + QPoint(viewport()->width() / 2, viewport()->height() / 2);
  scale_ *= factor;
  // The content must grow before the scrolling, or the target could lie beyond the old scroll
  // range.
  SetContentSize({static_cast<int>(w), static_cast<int>(h)});
  ScrollTo(static_cast<int>(centre.x() * factor) - viewport()->width() / 2,
           static_cast<int>(centre.y() * factor) - viewport()->height() / 2);
  viewport()->update();
}

// Turns a window position into a picture pixel by undoing scroll, margin and scale. A point 90
// pixels right of the picture's left edge at scale 0.5 gives 90 / 0.5 + 0.5, cut to pixel 180.
PixelPoint CChildPictureViewer::ToPicture(QPoint client) const {
  const QPoint scroll = GetScrollOffset();
  return {static_cast<int>((client.x() + scroll.x() - kMargin) / scale_ + 0.5),
          static_cast<int>((client.y() + scroll.y() - kMargin) / scale_ + 0.5)};
}

// The inverse of ToPicture(). Any change to margin, scale or rounding has to be made in both, and
// in the marks of DrawContent(), which follow the same mapping.
QPoint CChildPictureViewer::ToClient(PixelPoint p) const {
  const QPoint scroll = GetScrollOffset();
  return {static_cast<int>(kMargin + p.x * scale_ + 0.5) - scroll.x(),
          static_cast<int>(kMargin + p.y * scale_ + 0.5) - scroll.y()};
}

// Paints in content coordinates, so positions include the margin but no scroll offset. The white
// area therefore reaches to view size plus offset, enough to cover what is visible at any scroll
// position.
void CChildPictureViewer::DrawContent(QPainter& painter) {
  painter.fillRect(QRect(QPoint(0, 0), viewport()->size() + QSize(GetScrollOffset().x(), GetScrollOffset().y())),
                   Qt::white);
  if (rendered_.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(kMargin, kMargin, rendered_.width() * scale_, rendered_.height() * scale_), rendered_);
  if (!model_.Calibrated()) return;
  painter.setPen(QPen(Qt::red, 1));
  auto at = [this](PixelPoint p) { return QPointF(kMargin + p.x * scale_, kMargin + p.y * scale_); };
  const QPointF a = at(model_.First()), b = at(model_.Second());
  // A 7 pixel square around each point. Its size doesn't follow the zoom, so the marks stay
  // equally visible.
  for (const QPointF& c : {a, b}) painter.drawRect(QRectF(c.x() - 3, c.y() - 3, 7, 7));
  // Joins the points by a vertical and a horizontal leg in place of a diagonal: from (10, 20) to
  // (110, 50) the corner lies at (10, 50).
  painter.drawLine(a, QPointF(a.x(), b.y()));
  painter.drawLine(QPointF(a.x(), b.y()), b);
}

// Clicks count while the model is waiting for a point. The model answers 0 or the id of an error
// text, and onClicked follows in both cases because the mode, and with it the status line, may
// have changed.
void CChildPictureViewer::ClickAt(QPoint client) {
  if (model_.Mode() == CalibrationMode::Idle) return;
  const int message = model_.Click(ToPicture(client));
  if (message) Message(message, platform::MessageKind::Error);
  if (onClicked) onClicked();
}

void CChildPictureViewer::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ClickAt(e->position().toPoint());
}

void CChildPictureViewer::wheelEvent(QWheelEvent* e) {
  // A usual wheel notch of 120 gives a factor of 1.12, or 0.88 the other way. A very large
  // backward turn could make the factor zero or negative; ZoomBy() then sees a size below the view
  // and fits the picture.
  ZoomBy(1.0 + e->angleDelta().y() * 0.001);
  e->accept();
}

// ---- the dialog -------------------------------------------------------------------

CDialPictureCalibration::CDialPictureCalibration(bool sideImage, std::string loadPath, std::string savePath,
                                                 QWidget* parent)
    : QDialog(parent), savePath_(std::move(savePath)) {
  LogTrace("CDialPictureCalibration::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(QString::fromStdString(platform::LoadText(sideImage ? id::kSideImageSettingCaption
                                                                     : id::kTopImageSettingCaption)));
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  // Adds a menu entry that runs a command by number, the same path the tool buttons take.
  auto add = [this](QMenu* m, int text, int command) {
    m->addAction(platform::qt::ToQ(platform::LoadText(text)), this, [this, command] { RunCommand(command); });
  };
  add(menu->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kCrop))), platform::text_id::kCrop, kCrop);
  QMenu* rotate = menu->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kRotate)));
  add(rotate, platform::text_id::kText90Clockwise, kRotate90);
  add(rotate, platform::text_id::kText90CounterClockwise, kRotate270);
  add(rotate, platform::text_id::kRotate180Menu, kRotate180);
  add(rotate, platform::text_id::kTipMakeRibsVertical, kRib);
  QMenu* flip = menu->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kFlip)));
  add(flip, platform::text_id::kHorizontal, kFlipH);
  add(flip, platform::text_id::kVertical, kFlipV);
  add(menu->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kCalibrate))),
      platform::text_id::kCalibrate, kCalibrate);
  QMenu* zoom = menu->addMenu(platform::qt::ToQ(platform::LoadText(platform::text_id::kZoom)));
  add(zoom, platform::text_id::kFitToScreenTCtrlF, kFit);
  add(zoom, platform::text_id::kZoomInTCtrlE, kZoomIn);
  add(zoom, platform::text_id::kZoomOutTCtrlO, kZoomOut);
  layout->setMenuBar(menu);

  auto* tools = new QHBoxLayout;
  for (const ButtonCommand& b : kButtons) {
    auto* button = new QPushButton(platform::qt::ToQ(platform::LoadText(b.text)), this);
    SetControlId(button, b.button);
    button->setToolTip(QString::fromStdString(platform::LoadText(b.tip)));
    const int command = b.command;
    connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
    tools->addWidget(button);
  }
  tools->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kTransparency)), this));
  slider_ = new QSlider(Qt::Horizontal, this);
  SetControlId(slider_, kSliderId);
  // The slider covers the same 0 to 255 as the alpha in Render(), so its value is used unscaled.
  slider_->setRange(0, 255);
  slider_->setValue(128);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(128);
  tools->addWidget(slider_, 1);
  layout->addLayout(tools);

  viewer_ = new CChildPictureViewer(model_, this);
  viewer_->setMinimumSize(400, 300);
  layout->addWidget(viewer_, 1);
  auto* bottom = new QHBoxLayout;
  status_ = new QLabel(this);
  SetControlId(status_, kStatusId);
  status_->setWordWrap(true);
  bottom->addWidget(status_, 1);
  auto* box = new QDialogButtonBox(this);
  ok_ = box->addButton(QDialogButtonBox::Ok);
  SetControlId(ok_, 1);
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  platform::qt::UseProgramButtonTexts(*box);
  SetControlId(cancel, 2);
  QPushButton* help =
      box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)), QDialogButtonBox::HelpRole);
  SetControlId(help, 9);
  controls::help::InstallDialogHelp(this, kDialogId);
  bottom->addWidget(box);
  layout->addLayout(bottom);
  connect(ok_, &QPushButton::clicked, this, &CDialPictureCalibration::accept);
  connect(cancel, &QPushButton::clicked, this, &CDialPictureCalibration::reject);
  // The picture is rendered when the slider is let go and not during the drag. The fade is part of
  // the colour table, so a repaint without Render() would show the old one.
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    model_.transparency = slider_->value();
    viewer_->Render();
    viewer_->viewport()->update();
    viewer_->setFocus();
  });
  // A mode of Idle after a click means the operation ended with it, and a crop may have changed
  // the picture's size, so the view is fitted again. Between clicks the zoom is kept, which lets
  // the user aim closely.
  viewer_->onClicked = [this] {
    if (model_.Mode() == CalibrationMode::Idle) viewer_->Fit();
    viewer_->Render();
    viewer_->viewport()->update();
    UpdateStatus();
  };

  {
    platform::WaitCursor wait;
    std::string error;
    // The lower case copy serves the extension test alone; the file is opened by its original
    // path.
    const std::string lower = Lower(loadPath);
    bool loaded = false;
    if (EndsWith(lower, ".dxf") || EndsWith(lower, ".kv1")) {
      imaging::Image picture;
      // The picture is handed to the model if the drawing could be rendered, and loading counts as
      // successful when the model accepts it too.
      loaded = RenderDrawingPicture(loadPath, picture, &error) && model_.SetPicture(std::move(picture));
    } else {
      loaded = model_.LoadFile(loadPath, &error);
    }
    if (loaded) {
      // The same value the slider was set to above; the two have to agree from the start.
      model_.transparency = 128;
      viewer_->Render();
    } else {
      Message(id::kCannotOpenImage, platform::MessageKind::Error, error);
    }
  }
  UpdateStatus();
  resize(800, 600);
  viewer_->Fit();
}

QString CDialPictureCalibration::StatusText() const { return status_->text(); }

// Takes the text and the state of OK from the model. Must follow each change of mode or picture,
// since reject() also reads the OK button to see whether there is work to lose.
void CDialPictureCalibration::UpdateStatus() {
  ok_->setEnabled(false);
  status_->setText(QString::fromStdString(platform::LoadText(model_.StatusTextId())));
  ok_->setEnabled(model_.OkEnabled());
}

void CDialPictureCalibration::AfterEdit() {
  // Rendering precedes fitting because it may halve the picture, and Fit() computes the scale from
  // the size that results.
  viewer_->Render();
  viewer_->Fit();
  UpdateStatus();
}

// Zoom commands touch the viewer alone. Turns and flips change the picture at once and need
// AfterEdit(). Crop, calibrate and rib merely start a mode; their work is done by the following
// clicks through ClickAt().
void CDialPictureCalibration::RunCommand(int command) {
  switch (command) {
    case kFit: viewer_->Fit(); break;
    case kZoomIn: viewer_->ZoomBy(1.5); break;
    // Close to the inverse of 1.5, so zooming in and then out returns almost to the same scale.
    case kZoomOut: viewer_->ZoomBy(0.66666); break;
    case kRotate90: model_.Rotate(90); AfterEdit(); break;
    case kRotate270: model_.Rotate(270); AfterEdit(); break;
    case kRotate180: model_.Rotate(180); AfterEdit(); break;
    case kFlipH: model_.FlipHorizontal(); AfterEdit(); break;
    case kFlipV: model_.FlipVertical(); AfterEdit(); break;
    case kCrop: model_.Start(CalibrationMode::CropFirst); UpdateStatus(); break;
    case kCalibrate: model_.Start(CalibrationMode::CalibrationFirst); UpdateStatus(); break;
    case kRib: model_.Start(CalibrationMode::RibTrailingEdge); UpdateStatus(); break;
    default: break;
  }
}

void CDialPictureCalibration::accept() {
  // The points first: a refused calibration writes nothing.
  if (const int refused = model_.CheckPoints()) {
    Message(refused, platform::MessageKind::Error);
    return;
  }
  std::string error;
  // A failed save keeps the dialog open with the points intact, so the user can try again or
  // cancel.
  if (!model_.Save(savePath_, &error)) {
    platform::ShowError(platform::text::StrFormat(
        platform::LoadText(platform::text_id::kThePictureCannotBeSavedTo).c_str(), savePath_.c_str(), error.c_str()));
    return;
  }
  // Copied after the save, from the picture as it was written, so the points and the size refer to
  // the same pixels. The caller reads them from the dialog after exec().
  First = model_.First();
  Second = model_.Second();
  PictureWidth = model_.Picture().Width();
  PictureHeight = model_.Picture().Height();
  QDialog::accept();
}

// Cancel works in two stages. While a crop or calibration is under way it ends that and keeps the
// dialog; pressed again with nothing running, it closes.
void CDialPictureCalibration::reject() {
  if (model_.Abandon()) {
    viewer_->viewport()->update();
    UpdateStatus();
    return;
  }
  // The question is put while OK is enabled, that is when there is a result that could have been
  // saved; otherwise the dialog closes directly.
  if (ok_->isEnabled() &&
      platform::Ask(platform::LoadText(id::kExitWithoutSavingQuestion), platform::Buttons::YesNo) != platform::Answer::Yes)
    return;
  QDialog::reject();
}

// Draws a drawing file into a black and white picture. out is assigned at the very end, so it
// keeps its former content on failure.
bool RenderDrawingPicture(const std::string& path, imaging::Image& out, std::string* error) {
  CCadDrawing drawing;
  const bool dxf = EndsWith(Lower(path), ".dxf");
  if (!(dxf ? drawing.OpenDxf(path, dxf::ImportDxfWithProgress) : drawing.Open(path, true, true)) || !drawing.GetCollection()) {
    if (error) *error = drawing.GetLastError();
    return false;
  }
  CQvxCurves& entities = *drawing.GetCollection();
  // The cached extents read next are only as good as this recomputation.
  entities.RecomputeExtents(false);
  CRectD box = entities.GetCachedExtents();
  // The height is taken without its sign, as top may lie above or below bottom. The tests that
  // follow are written as "not greater than zero" so that NaN fails them too.
  const double w0 = box.right - box.left, h0 = std::fabs(box.top - box.bottom);
  // A point, a lone line or nothing has no scale to render at.
  if (!(w0 > 0.0) || !(h0 > 0.0) || !std::isfinite(w0 * h0)) {
    if (error) *error = platform::LoadText(platform::text_id::kTheDrawingHasNoWidthOr);
    return false;
  }
  // Leaves a margin so that lines on the border of the drawing aren't cut. The size is then
  // measured again, because the scale must suit the enlarged box.
  box.InflatePercent(10.0);
  const double w = box.right - box.left, h = std::fabs(box.top - box.bottom);
  // Chooses the scale from the wanted pixel count, whatever the shape. For a target of 1,000,000
  // pixels, a 200 x 50 box gives k = sqrt(100) = 10 and a picture of 2000 x 500.
  const double k = std::sqrt(wing_editors::kDrawingRenderPixels / (w * h));
  const int pw = static_cast<int>(w * k + 0.5), ph = static_cast<int>(h * k + 0.5);
  // At least one pixel each way, since a very long and thin drawing can round to zero on its short
  // side.
  QImage image(std::max(pw, 1), std::max(ph, 1), QImage::Format_RGB32);
  if (image.isNull()) {
    if (error) *error = platform::LoadText(platform::text_id::kNoBitmapOfThatSizeCan);
    return false;
  }
  image.fill(Qt::white);
  {
    // The block ends the painter before the pixels are read below.
    QPainter qp(&image);
    display::qt::QtPainter painter(qp, &image);
    CViewMapping mapping;
    mapping.FitRect(geometry::DeviceRect{0, 0, image.width(), image.height()}, box, false, 0);
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.backgroundColour = 0xFFFFFF;
    dc.Begin();
    display::DrawCollection(entities, dc);
    dc.End();
  }
  // One bit per pixel: ink or paper.
  imaging::Image bw(image.width(), image.height(), 8);
  if (!bw.IsValid()) return false;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* o = bw.Row(y);
    // Takes one byte per pixel. Grey 127 and darker becomes 0 and 128 and lighter 255, so the soft
    // edges of a line turn into clear ink or paper.
    for (int x = 0; x < image.width(); ++x) o[x] = qGray(in[x]) > 127 ? 255 : 0;
  }
  out = std::move(bw);
  return true;
}

std::optional<PlanPictureCalibration> CalibratePlanPicture(bool sideImage, const std::string& loadPath,
                                                           const std::string& savePath, QWidget* parent) {
  CDialPictureCalibration dialog(sideImage, loadPath, savePath, parent);
  // On Cancel the caller gets nullopt. A returned value means the picture has been saved at
  // savePath, and its points are pixels of that file.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return PlanPictureCalibration{dialog.First, dialog.Second, dialog.PictureWidth, dialog.PictureHeight};
}
