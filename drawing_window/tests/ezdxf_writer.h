#pragma once
// Files of another program, made in the test by that program's library:
// a python script with ezdxf writes the file named by its sys.argv[1].

#include <QProcess>
#include <QString>
#include <string>

#include <gtest/gtest.h>

namespace drawing_window::testing {

enum class EzdxfResult { Written, NoPython, NoEzdxf, Failed };

struct EzdxfRun {
  EzdxfResult result = EzdxfResult::Failed;
  std::string error;  // what python said when it failed
};

inline EzdxfRun WriteWithEzdxf(const char* script, const std::string& path) {
  QProcess python;
  python.start(QStringLiteral(VELKOR_PYTHON), {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromStdString(path)});
  if (!python.waitForStarted(10000)) return {EzdxfResult::NoPython, {}};
  python.waitForFinished(30000);
  if (python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0) return {EzdxfResult::Written, {}};
  const QByteArray error = python.readAllStandardError();
  return {error.contains("ezdxf") ? EzdxfResult::NoEzdxf : EzdxfResult::Failed, error.toStdString()};
}

}  // namespace drawing_window::testing

// Writes the file, skips the test where python or ezdxf is missing, fails it
// where the script fails.
#define VELKOR_WRITE_WITH_EZDXF(script, path)                                                            \
  do {                                                                                                    \
    const auto ezdxfRun_ = drawing_window::testing::WriteWithEzdxf(script, path);                        \
    if (ezdxfRun_.result == drawing_window::testing::EzdxfResult::NoPython)                             \
      GTEST_SKIP() << "python3 is not installed";                                                         \
    if (ezdxfRun_.result == drawing_window::testing::EzdxfResult::NoEzdxf)                              \
      GTEST_SKIP() << "python3-ezdxf is not installed";                                                   \
    ASSERT_EQ(ezdxfRun_.result, drawing_window::testing::EzdxfResult::Written) << ezdxfRun_.error;       \
  } while (0)
