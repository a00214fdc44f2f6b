/*
 * Lets the user put a calibrated picture of the wing plan behind the drawing, or remove it. A
 * chosen file goes through the calibration dialog into a temporary PNG, which
 * TakeCalibratedPicture moves into the project together with its points and size. ShowImageState
 * then brings the page in line: hasImage_ steers the delete button and the hint, while the
 * project's own ESISTE_IMMAGINE steers the viewer. Both have to be up to date before it is called.
 */
#include "wing_wizard/ui/project_page_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "controls/color_ctrl.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"
#include "project/picture_mesh_operations.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/picture_calibration_dialog.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/wing_layers.h"

namespace {

// The calibrated picture, written as PNG (our encoder writes no GIF; every
// reader of "View.gif" takes the format from the bytes), replaces the
// project's "View.gif"; then the project takes the points and the size.
// False, with the project unchanged, when the picture cannot be put there.
bool TakeCalibratedPicture(CProgetto& project, const PlanPictureCalibration& c, const std::string& written) {
  std::error_code ec;
  // The rename replaces a picture already there in one step, and the error_code form reports
  // failure without throwing.
  std::filesystem::rename(written, project.ViewGifPath(1), ec);
  if (ec) {
    // The message is taken before the clean-up, because remove writes its own result into the same
    // ec.
    const std::string reason = ec.message();
    std::filesystem::remove(written, ec);
    platform::ShowError(platform::text::StrFormat(platform::LoadText(platform::text_id::kPictureNotPlaced).c_str(),
                                                  project.ViewGifPath(1).c_str(), reason.c_str()));
    return false;
  }
  // The scale update below is given nothing but the project, so the points, the size and the flag
  // have to be stored in it first.
  project.Punto1ImmaginePixelX = c.first.x;
  project.Punto1ImmaginePixelY = c.first.y;
  project.Punto2ImmaginePixelX = c.second.x;
  project.Punto2ImmaginePixelY = c.second.y;
  project.SizeImmaginePixelCx = c.width;
  project.SizeImmaginePixelCy = c.height;
  project.ESISTE_IMMAGINE = 1;
  std::string error;
  // From here on the new file is in place, so a failed scale or display is reported but not rolled
  // back: the function still marks the project modified and returns true.
  if (!UpdateImageScale(project, &error)) platform::ShowError(error);
  if (!AttachBackgroundImage(project))
    platform::ShowError(platform::text::StrFormat(platform::LoadText(platform::text_id::kPictureNotShown).c_str(),
                                                  project.ViewGifPath(1).c_str()));
  project.SetModified(1);
  return true;
}

}  // namespace

CProgettoPageImage::CProgettoPageImage()
    : CProgettoPageBase(platform::qt::ToQ(platform::LoadText(wing_wizard::PageInfo(kPageImage).caption))) {
  controls::SetControlId(this, kDialogId);
}

void CProgettoPageImage::OnInitDialog() {
  LogTrace("CProgettoPageImage::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  hasImage_ = GetProject()->ESISTE_IMMAGINE;
  QWidget* body = Body();
  auto* layout = new QVBoxLayout(body);
  auto* buttons = new QHBoxLayout;
  auto* set = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kSetImageButton)), body);
  controls::SetControlId(set, kSetImageId);
  connect(set, &QPushButton::clicked, this, [this] { OnSetImage(); });
  buttons->addWidget(set);
  delete_ = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kDeleteImageButton)), body);
  controls::SetControlId(delete_, kDeleteImageId);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  hint_ = new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kBackgroundImageHint)), body);
  controls::SetControlId(hint_, kHintId);
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignCenter);
  layout->addWidget(hint_);
  // This creates the viewer that ShowImageState works on; the state is therefore shown last, when
  // the button, the hint and the viewer all exist.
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
    // ShowMainDrawingInPreview has just handed over the main drawing, so without a picture it is
    // taken away again and the empty viewer hidden, leaving the hint in its place.
    if (!project.ESISTE_IMMAGINE) viewer->Viewer().Drawing = nullptr;
    viewer->setVisible(project.ESISTE_IMMAGINE != 0);
  }
  RedrawPreview();
}

void CProgettoPageImage::OnSetActive() {
  LogTrace("CProgettoPageImage::OnSetActive()");
  // The wing may have been changed on another page, so its plan is drawn again before the preview
  // shows it. The -1 stands for no selected panel, as on the panel settings page.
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
  // When nothing was deleted, the flag and the controls stay as they are.
  if (!wing_wizard::DeleteProjectImage(*GetProject())) return;
  hasImage_ = 0;
  ShowImageState();
}

void CProgettoPageImage::OnSetImage() {
  platform::FileRequest request;
  request.filters = styles::ParseFileFilterText(platform::LoadText(platform::text_id::kPlanPictureFilter));
  request.defaultExtension = ".gif";
  request.fileName = "*.gif";
  request.folder = platform::LastFolderFor("planpicture");
  const std::vector<std::string> chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return;
  // The folder is remembered as soon as a file is chosen, so the next request starts there even if
  // the calibration is cancelled.
  platform::RememberFolderOf("planpicture", chosen.front());
  const std::string& source = chosen.front();
  if (!platform::paths::FileExists(source)) {
    platform::ShowError(platform::LoadText(platform::text_id::kDxfCannotOpen) + " '" + source + "'");
    return;
  }
  CProgetto& project = *GetProject();
  // The dialog writes to a file of its own, so the project's present picture stays untouched until
  // the calibration is accepted and the rename succeeds.
  const std::string written = project.GetProjectFolder(1) + "View.calibrated.png";
  const auto calibration = CalibratePlanPicture(false, source, written, this);
  if (!calibration) {
    std::error_code ec;
    std::filesystem::remove(written, ec);  // a cancelled dialog leaves nothing behind
    return;
  }
  // A failed placement has already been reported, and hasImage_ keeps describing the earlier
  // state.
  if (!TakeCalibratedPicture(project, *calibration, written)) return;
  hasImage_ = 1;
  // The plan layer is drawn again after the project has taken the new picture and scale, and only
  // then shown.
  wing_wizard::DrawWingPlanLayer(project, -1);
  ShowImageState();
}
