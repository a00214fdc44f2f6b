#pragma once
// The airfoil drawing area and the full-size preview dialog.

#include <QDialog>
#include <QFrame>
#include <optional>
#include <string>

#include "airfoils/airfoil.h"

class CAirfoilDatabase;
class QLabel;
class QLineEdit;

// A framed white area with one airfoil outline. It keeps its own copy of
// the airfoil, so repainting never goes back to the library.
class AirfoilPreviewFrame : public QFrame {
  Q_OBJECT
 public:
  // inset: pixels left out at each side before filling; margin: pixels
  // between the area's left side and the leading edge.
  AirfoilPreviewFrame(QWidget* parent, int id, int inset, int margin);

  void SetAirfoil(const CAirfoil* airfoil);
  bool HasAirfoil() const { return airfoil_.has_value(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int inset_;
  int margin_;
  std::optional<CAirfoil> airfoil_;
};

class CDialAirfoilPreview : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 133;

  CDialAirfoilPreview(const std::string& name, CAirfoilDatabase* database, QWidget* parent = nullptr);

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  AirfoilPreviewFrame* frame_;
};
