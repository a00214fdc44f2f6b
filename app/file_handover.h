#pragma once
// Handing a file to another running program of the family: the sender puts
// the path (and a zero byte) into the per-user shared block
// "NomeFileDaAprire" and sends the open-the-hand-over-file message to the
// receiver's instance socket; the receiver reads the block, opens the file
// and answers, and only then may the sender let the block go.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/simulator_handover.h"

inline constexpr const char* kHandOverBlockName = "NomeFileDaAprire";
// The block name this process sends and reads through (kHandOverBlockName).
// Tests that run side by side give each process its own name, which a
// guard puts back.
const std::string& HandOverBlockName();
class ScopedHandOverBlockName {
 public:
  explicit ScopedHandOverBlockName(std::string name);
  ~ScopedHandOverBlockName();
  ScopedHandOverBlockName(const ScopedHandOverBlockName&) = delete;
  ScopedHandOverBlockName& operator=(const ScopedHandOverBlockName&) = delete;

 private:
  std::string saved_;
};
// "Open the file of the hand-over block"; the number is what the other
// programs of the family send and expect.
inline constexpr int kHandOverMessage = 1025;

// Creates the block holding path and its zero byte; false when the block
// cannot be made (another hand-over holds the name, or the system refused).
bool CreateHandOverBlock(SharedMemoryBlock& block, const std::string& path);
// The path in the hand-over block; nullopt (the reason in error) when there
// is no block or it holds no zero-ended text.
std::optional<std::string> ReadHandOverPath(std::string* error = nullptr);

// Messages on an instance socket are a line "@<number>" (a file list, the
// other thing a socket carries, starts with "/"); the receiver answers "1"
// once it has handled it.
std::string WindowMessageBytes(int message);
inline constexpr std::string_view kWindowMessageAnswer = "1\n";
// The message of a line that is complete; nullopt while it is not, or for
// bytes that are not a message.
std::optional<int> ParseWindowMessage(std::string_view bytes);
bool IsWindowMessage(std::string_view bytes);

// The companion CAD program: the installations its editions record in their
// profiles ("Installazione"/"ExeFileName" of "OrmaltCamPro", "OrmaltPro" and
// "OrmaltLe" under "OrmaltTeam software"), the first one found; empty when
// none is installed.
std::string CompanionExecutable();
// Its instance socket ($XDG_RUNTIME_DIR/Ormalt/Ormalt.sock, else in the
// per-user temporary folder).
std::string CompanionSocketPath();
