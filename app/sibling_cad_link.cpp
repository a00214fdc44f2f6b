#include "app/sibling_cad_link.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include "app/file_handover.h"
#include "app/velkor_app.h"

namespace {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

bool HandFileToInstance(const std::string& socketPath, const std::string& path, SharedMemoryBlock& block,
                        int timeoutMs) {
  if (!CreateHandOverBlock(block, path)) return false;
  QLocalSocket socket;
  socket.connectToServer(ToQ(socketPath));
  bool answered = false;
  if (socket.waitForConnected(2000)) {
    const std::string message = WindowMessageBytes(kHandOverMessage);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    socket.flush();
    // The receiver may live in this very process, so its events must go on.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QByteArray reply;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
      reply += socket.readAll();
      if (reply.contains('\n')) {
        answered = reply.startsWith(QByteArray(kWindowMessageAnswer.data(), 1));
        loop.quit();
      }
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    socket.disconnectFromServer();
  }
  if (!answered) block.Release();
  return answered;
}

CSiblingCadLink::CSiblingCadLink() : socketPath(CompanionSocketPath()) {
  findExecutable = CompanionExecutable;
  startProgram = [](const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& a : arguments) list << ToQ(a);
    return QProcess::startDetached(ToQ(program), list);
  };
  openDocument = [](const std::string& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(path))); };
}

bool CSiblingCadLink::FindCompanionWindow() {
  QLocalSocket probe;
  probe.connectToServer(ToQ(socketPath));
  windowFound_ = probe.waitForConnected(500);
  if (windowFound_) probe.disconnectFromServer();
  return windowFound_;
}

int CSiblingCadLink::IsAvailable() {
  FindCompanionWindow();
  executable_ = findExecutable ? findExecutable() : std::string();
  return windowFound_ || !executable_.empty() ? 1 : 0;
}

void CSiblingCadLink::SendFile(const std::string& path) {
  IsAvailable();
  if (windowFound_) {
    HandOver(path);
    return;
  }
  // The file goes as one argument, never through a shell.
  if (!executable_.empty() && startProgram && startProgram(executable_, {path})) return;
  if (openDocument) openDocument(path);
}

bool CSiblingCadLink::HandOver(const std::string& path) {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  // Only this hand-over's earlier blocks go; a simulator's stay until it has read them.
  if (app) app->ReleaseHandOverMappings();
  SharedMemoryBlock block;
  if (!HandFileToInstance(socketPath, path, block)) return false;
  if (app) app->KeepHandOverMapping(std::move(block));
  return true;
}
