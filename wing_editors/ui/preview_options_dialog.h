#pragma once
// The preview options dialog (192 "Preview customization") over its holder's
// flags: grayed boxes for flags at -1, OK refused while nothing counted is
// shown, and Cancel leaving the flags as the dialog found them.

#include <QDialog>
#include <array>
#include <cstddef>

#include "wing/preview_options.h"
#include "wing_editors/preview_options_logic.h"

class QCheckBox;

class CDialPreviewOptions : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 192;
  CDialPreviewOptions(PreviewOptionFlags& flags, QWidget* parent = nullptr);
  QCheckBox* Box(int id) const;
  void accept() override;
  void reject() override;

 private:
  PreviewOptionFlags& flags_;
  const PreviewOptionFlags opened_;
  std::array<QCheckBox*, wing_editors::kPreviewOptionCount> boxes_{};
};
