// One QApplication for the whole suite, on the offscreen platform so no display is needed.
// Linked into each Qt test suite; the application is named after the suite.
//
// The program prints nothing on a normal run, so a warning from Qt (a null image scaled, a
// painter on no device, a layout given to a widget twice) is a fault of the code that made it:
// every warning, critical or fatal message that Qt sends through its message handler fails
// the test under way, naming the message. Debug and info messages pass through.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <optional>

#include "tests/support/temp_folder.h"

namespace {

QtMessageHandler previousHandler = nullptr;

void FailOnQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler) previousHandler(type, context, message);
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The offscreen platform the suites run on lacks some window functions of the desktop's
  // platforms (size limits, raise(), keyboard grabs) and says so each time one is called.
  if (message.startsWith(QLatin1String("This plugin does not support "))) return;
  ADD_FAILURE() << "Qt printed: " << message.toStdString();
}

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A desktop session gives every program a private runtime folder; without one Qt warns
    // once that it makes its own.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      runtimeDir_.emplace("velt-runtime");
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir_->path().string()));
    }
    previousHandler = qInstallMessageHandler(FailOnQtWarning);
    static int argc = 1;
    static char name[] = VELT_TEST_NAME;
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
    qInstallMessageHandler(previousHandler);
    // GoogleTest never destroys its environments: the folder goes here.
    runtimeDir_.reset();
  }

 private:
  QApplication* app_ = nullptr;
  std::optional<velt_test::TempFolder> runtimeDir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
