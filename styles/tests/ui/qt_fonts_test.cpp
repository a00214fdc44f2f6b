/*
 * Checks font measuring against Qt's own glyph boxes and the loading of program fonts through
 * QtFontRegistrar. The first test measures an installed font, then reads the factor back from the
 * file with a second FontMetrics.
 */
#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "styles/ui/qt_fonts.h"

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(QtFonts, MeasuresAnInstalledFontAndKeepsTheFactor) {
  styles::ui::QtFontRegistrar registrar;
  ASSERT_TRUE(registrar.AddFontFile(kDejaVu));

  // The inked height of "Pp" from the font engine's own glyph boxes.
  QFont font("DejaVu Sans");
  font.setPixelSize(300);
  font.setWeight(QFont::Thin);
  const double inked = QFontMetricsF(font).tightBoundingRect("Pp").height();
  // An inked height of 253, for example, gives 300 / 250 = 1.2, inside the range of 1.0 to 1.5
  // checked below.
  const double expected = 300.0 / (inked - 3.0);

  platform::testing::TempDir dir;
  const std::string path = dir.File("FontsSizeK.txt");
  int measured = 0;
  // Counts its calls, so the test can show that the second FontMetrics took the factor from the
  // file instead of measuring again.
  auto measurer = [&](const std::string& face) {
    ++measured;
    return styles::ui::MeasureFontFactor(face);
  };
  double factor = 0.0;
  {
    FontMetrics metrics(measurer);
    metrics.Load(path);
    factor = metrics.GetFactor("DejaVu Sans");
    EXPECT_NEAR(factor, expected, 0.02);
    EXPECT_GT(factor, 1.0);
    EXPECT_LT(factor, 1.5);
  }
  const std::string saved = dir.Read("FontsSizeK.txt");
  // rfind with position 0 matches only at the start of the text.
  EXPECT_EQ(saved.rfind("\"DejaVu Sans\",\"", 0), 0u) << saved;
  {
    FontMetrics metrics(measurer);
    metrics.Load(path);
    EXPECT_NEAR(metrics.GetFactor("DejaVu Sans"), factor, 1e-6);
  }
  EXPECT_EQ(measured, 1);
  registrar.RemoveFontFile(kDejaVu);
}

TEST(QtFonts, ProgramFontsGoThroughTheRegistrar) {
  platform::testing::TempDir dir;
  styles::ui::QtFontRegistrar registrar;
  ProgramFonts fonts;
  fonts.Install(registrar, dir.Path());  // no font files there: results are ignored
  EXPECT_TRUE(fonts.IsInstalled());
  fonts.Uninstall();
  EXPECT_FALSE(fonts.IsInstalled());
}

}  // namespace
