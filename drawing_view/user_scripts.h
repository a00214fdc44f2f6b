#pragma once
// User script commands: each "*.ucm" definition in the user's
// "UserCommands" folder names a procedure of a VBScript or JScript file.
// A definition counts only when its script exists there and declares the
// procedure; the scanner checks that by reading the script's text.

#include <cstddef>
#include <string>
#include <vector>

class ScriptSourceScanner {
 public:
  static constexpr int kVBScript = 0;
  static constexpr int kJScript = 1;
  // Scripts are small; anything larger is not read.
  static constexpr long long kMaxScriptBytes = 4ll * 1024 * 1024;

  // Reads the script and scans it. False when it cannot be read (the file
  // error message has been shown) or is larger than the cap (a warning).
  bool Load(const std::string& path, int language);
  // Scans text as a script of the language.
  void Scan(std::string text, int language);
  // First procedure of that name (case ignored for VBScript); -1 when none
  // or for an unknown language.
  int FindProcedure(const std::string& name) const;

  const std::vector<std::string>& CodeLines() const { return codeLines_; }
  const std::vector<std::string>& ProcedureNames() const { return procedureNames_; }
  const std::vector<int>& ProcedureLines() const { return procedureLines_; }

 private:
  int language_ = kVBScript;
  std::vector<std::string> codeLines_;
  std::vector<std::string> procedureNames_;
  std::vector<int> procedureLines_;
};

class UserScriptCommands {
 public:
  virtual ~UserScriptCommands() = default;

  // Registers the definitions of folder, in file-name order.
  void Load(const std::string& folder);
  // Index of the command named name (upper-cased first); -1 when none.
  int Find(const std::string& name, std::string* scriptPath = nullptr, std::string* procedure = nullptr,
           int* language = nullptr, std::string* menuName = nullptr) const;
  int GetAt(int index, std::string* name = nullptr, std::string* scriptPath = nullptr,
            std::string* procedure = nullptr, int* language = nullptr, std::string* menuName = nullptr) const;
  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Folder() const { return folder_; }

  // Where a definition's script is: a relative path is taken in folder;
  // empty when the path leaves the folder, so a definition cannot point the
  // program at files elsewhere.
  static std::string ResolveScriptPath(const std::string& folder, const std::string& scriptFileName);

 private:
  std::string folder_;
  std::vector<std::string> names_;
  std::vector<std::string> scriptPaths_;
  std::vector<std::string> procedures_;
  std::vector<int> languages_;
  std::vector<std::string> menuNames_;
};

// The program's registry, filled at start-up.
UserScriptCommands& TheUserScriptCommands();
