#pragma once
// Handing drawings to the companion CAD program: to its running copy
// through the hand-over block and message, else by starting it on the
// file, else through the desktop's opener for the file.

#include <functional>
#include <string>
#include <vector>

#include "app/simulator_handover.h"

// Puts the path into the hand-over block and sends the hand-over message to
// the instance socket, waiting (events still served) until the receiver
// answers or timeoutMs pass. The block is handed back to be kept; false,
// with no block, when it could not be made or the receiver did not answer.
bool HandFileToInstance(const std::string& socketPath, const std::string& path, SharedMemoryBlock& block,
                        int timeoutMs = 10000);

class CSiblingCadLink {
 public:
  CSiblingCadLink();

  // 1 when the companion runs or is installed.
  int IsAvailable();
  void SendFile(const std::string& path);
  // False when the companion did not take the file.
  bool HandOver(const std::string& path);
  // The companion's running copy: its instance socket answers.
  bool FindCompanionWindow();

  // Where and how; tests point them elsewhere.
  std::string socketPath;
  std::function<std::string()> findExecutable;
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> startProgram;
  std::function<bool(const std::string& path)> openDocument;

 private:
  bool windowFound_ = false;
  std::string executable_;
};
