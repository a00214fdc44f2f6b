#pragma once
// The form of the 4-axis G-code file and the writer of its lines: header and
// footer sections, numbered command lines, comments and the four-axis moves.
// The lines go into a text buffer with the line ends of a text file ("\r\n");
// the file writer saves the buffer once it is whole.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CSettingsFile;

class CDialGCode4Assi {
 public:
  // Loads the user's settings (section "GCode4Assi").
  CDialGCode4Assi();

  void Load(CSettingsFile& file);
  void Save(CSettingsFile& file) const;
  void SaveToProgramSettings() const;
  // The fixed form of the companion controller and the "CNC USB Controller".
  void ApplyControllerPresets();

  void WriteNumberedLine(std::string& file, std::string_view line);
  void WriteComment(std::string& file, std::string_view text);
  void WriteHeader(std::string& file);
  void WriteFooter(std::string& file);
  // The four values are in the output unit already; a negative feed writes no F word.
  void WriteMove(std::string& file, double hl, double vl, double hr, double vr, double feed);
  // The same with the decimals of the output unit worked out once by the caller.
  void WriteMove(std::string& file, double hl, double vl, double hr, double vr, double feed, int decimals);
  int Decimals() const;

  // Line breaks of the header and footer as stored, and back.
  static std::string EncodeLines(std::string_view text);
  static std::string DecodeLines(std::string_view stored);
  // Text with every line feed as a text file writes it.
  static void AppendText(std::string& file, std::string_view text);

  static constexpr const char* kSection = "GCode4Assi";

  std::string Header;
  // RS274 readers take the file as a whole program only when it ends it.
  std::string Footer = "M2";
  int32_t AbilitaNumBlocchi = 0;
  int32_t NumBloccoIniziale = 100;
  int32_t NumBloccoPasso = 5;
  int32_t CoordRelative = 0;
  int32_t AddSpazio = 0;
  int32_t AddSpazioDopoG = 0;
  int32_t UsaGXX = 0;
  std::string NomeAsseHL = "X", NomeAsseHR = "A", NomeAsseVL = "Y", NomeAsseVR = "Z";
  std::string NomeFiloOn = "M3", NomeFiloOff = "M5";
  int32_t AddCommenti = 0;
  std::string PrefissoCommento = ";", PostfissoCommento;

 private:
  template <class Self, class Visit>
  static void ForEachKey(Self& self, Visit&& visit);
  void WriteSectionText(std::string& file, const std::string& text);
  // The block number of WriteNumberedLine, and the line end that counts it.
  void BeginNumberedLine(std::string& file) const;
  void EndNumberedLine(std::string& file);

  // An axis's words before its number as a move writes them, kept with what
  // they were made from: the settings are open to change between moves.
  struct AxisWords {
    std::array<std::string, 4> names;
    bool spaced = false, spacedAfterG = false, made = false;
    std::array<std::string, 4> text;
  };
  // Checked once a move for the four axes (HL, VL, HR, VR).
  const std::array<std::string, 4>& AxisTexts();

  AxisWords axisWords_;
  int counter_ = 0;
  // The positions as last written (rounded to the decimals), relative mode only.
  std::array<double, 4> last_{};
};

// The choices the format dialog offers in its combos.
inline constexpr const char* kGCodeAxisNames[] = {"X", "Y", "Z", "A", "B", "C", "U", "V", "W"};
inline constexpr const char* kGCodeCommandNames[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"};
