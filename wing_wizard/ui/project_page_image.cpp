#include "wing_wizard/ui/project_page_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "platform/trace_log.h"
#include "wing/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/wing_layers.h"

CProgettoPageImage::CProgettoPageImage()
    : CProgettoPageBase(QString::fromUtf8(wing_wizard::PageInfo(kPageImage).caption)) {
  controls::SetControlId(this, kDialogId);
}

void CProgettoPageImage::OnInitDialog() {
  LogTrace("CProgettoPageImage::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  hasImage_ = GetProject()->ESISTE_IMMAGINE;
  QWidget* body = Body();
  auto* layout = new QVBoxLayout(body);
  auto* buttons = new QHBoxLayout;
  auto* set = new QPushButton(QStringLiteral("Set image"), body);
  controls::SetControlId(set, kSetImageId);
  // The picture dialog that crops and calibrates the picture is not built yet.
  set->setEnabled(false);
  buttons->addWidget(set);
  delete_ = new QPushButton(QStringLiteral("Delete image"), body);
  controls::SetControlId(delete_, kDeleteImageId);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  hint_ = new QLabel(QStringLiteral("You can insert in this panel an optional image of the wingplan. This can help you "
                                    "to set the right shape and size of your wingplan"),
                     body);
  controls::SetControlId(hint_, kHintId);
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignCenter);
  layout->addWidget(hint_);
  layout->addLayout(CreatePreviewColumn(body), 1);
  connect(delete_, &QPushButton::clicked, this, [this] { OnDeleteImage(); });
  ShowImageState();
}

void CProgettoPageImage::ShowImageState() {
  CProgetto& project = *GetProject();
  delete_->setEnabled(hasImage_ != 0);
  hint_->setVisible(hasImage_ == 0);
  ShowMainDrawingInPreview();
  if (CChildCadViewerWidget* viewer = PreviewViewer()) {
    if (!project.ESISTE_IMMAGINE) viewer->Viewer().Drawing = nullptr;
    viewer->setVisible(project.ESISTE_IMMAGINE != 0);
  }
  RedrawPreview();
}

void CProgettoPageImage::OnSetActive() {
  LogTrace("CProgettoPageImage::OnSetActive()");
  wing_wizard::DrawWingPlanLayer(*GetProject(), -1);
  ShowImageState();
  ActivateSheetLook();
  CProgettoPageBase::OnSetActive();
}

bool CProgettoPageImage::OnKillActive() {
  LogTrace("CProgettoPageImage::OnKillActive()");
  return CProgettoPageBase::OnKillActive();
}

controls::WizardMove CProgettoPageImage::OnWizardNext() {
  LogTrace("CProgettoPageImage::OnWizardNext()");
  return GoNextPage();
}

controls::WizardMove CProgettoPageImage::OnWizardBack() {
  LogTrace("CProgettoPageImage::OnWizardBack()");
  return GoPreviousPage();
}

void CProgettoPageImage::OnDeleteImage() {
  if (!wing_wizard::DeleteProjectImage(*GetProject())) return;
  hasImage_ = 0;
  ShowImageState();
}
