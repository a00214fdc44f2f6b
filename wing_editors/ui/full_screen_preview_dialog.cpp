/*
 * Shows a drawing that belongs to the caller in a large viewer of its own. The buttons and their
 * shortcuts share one action each, fit or zoom by a factor, and the slider passes its value to the
 * viewer when released. The drawing is held by pointer, so it must outlive the dialog.
 */
#include "wing_editors/ui/full_screen_preview_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

#include "drawing/cad_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/viewer_commands.h"

CDialFullScreenPreview::CDialFullScreenPreview(CCadDrawing& drawing, bool maximise, QWidget* parent)
    : QDialog(parent) {
  LogTrace("CDialFullScreenPreview::OnInitDialog()");
  setObjectName(QStringLiteral("id%1").arg(kDialogId));
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kPreview)));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  struct Button {
    int id;
    const char* text;  // a mnemonic standing for the button's picture
    int tip;
    double factor;  // 0: fit
    Qt::Key key;
  };
  preview_ = new CChildCadViewerWidget(this);
  // The viewer is created before this loop because the actions call it; the loop's order is the
  // order of the buttons in the bar.
  for (const Button& b : {Button{kFit, "&F", platform::text_id::kTipZoomFitButton, 0.0, Qt::Key_F},
                          Button{kZoomIn, "&E", platform::text_id::kTipZoomInButton, 1.5, Qt::Key_E},
                          Button{kZoomOut, "&O", platform::text_id::kTipZoomOutButton, 0.66666666, Qt::Key_O}}) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), this);
    button->setObjectName(QStringLiteral("id%1").arg(b.id));
    button->setToolTip(platform::qt::ToQ(platform::LoadText(b.tip)));
    // Copied out because b refers to an element of a temporary list that is gone by the time a
    // click runs the lambda.
    const double factor = b.factor;
    auto run = [this, factor] {
      // An exact comparison is enough, as the factor is the literal 0.0 from the table. Zooming in
      // by 1.5 and out by 0.66666666 gives 0.99999999, so the pair almost cancels out.
      if (factor == 0.0)
        preview_->Viewer().ZoomFit();
      else
        preview_->Viewer().ZoomBy(factor, false);
    };
    connect(button, &QPushButton::clicked, this, run);
    // Ctrl and the letter do the same as a click; the "&" in the caption gives the button its own
    // mnemonic as well.
    connect(new QShortcut(QKeySequence(Qt::CTRL | b.key), this), &QShortcut::activated, this, run);
    bar->addWidget(button);
  }
  bar->addStretch(1);
  label_ = new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kTransparency)), this);
  label_->setObjectName(QStringLiteral("id%1").arg(kTransparencyLabel));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("id%1").arg(kSlider));
  slider_->setRange(0, 255);
  slider_->setValue(128);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(128);
  bar->addWidget(label_);
  bar->addWidget(slider_);
  auto* exit = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kExit)), this);
  exit->setObjectName(QStringLiteral("id2"));
  // Exit closes with the rejected result; no control here accepts the dialog.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  bar->addWidget(exit);
  layout->addLayout(bar);
  layout->addWidget(preview_, 1);

  // No preview from the preview.
  preview_->Viewer().AllowFullScreen = false;
  preview_->Viewer().Drawing = &drawing;
  // Matches the slider's starting value of 128, the middle of its 0 to 255 range.
  preview_->Viewer().TransparencyLevel = 128;
  // Tested once, here: a background added to the drawing later doesn't bring up the slider.
  const bool picture = drawing.background.IsPresent();
  label_->setVisible(picture);
  slider_->setVisible(picture);
  connect(slider_, &QSlider::sliderReleased, this, [this] { preview_->Viewer().SetTransparency(slider_->value()); });
  if (maximise) {
    // Uses 1024 by 768 when no screen is known; less 10 pixels on each side that gives a geometry
    // of 1004 by 748 at 10, 10.
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(work.adjusted(10, 10, -10, -10));
  } else {
    resize(640, 480);
  }
}
