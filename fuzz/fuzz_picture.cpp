// Reads arbitrary bytes as the background picture that config.ini names for the plans, through
// the program's picture loader: the first byte of the input picks the name (".bmp" when even,
// ".jpg" when odd), the rest is the file. A picture that loads gives the picture canvas its
// size and is stretched over the drawing, as the plan windows draw it, and over a canvas of
// another kind; one that does not load gives a reason and leaves the canvas as it was. Needs
// the GUI build (Qt's image readers).
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/image_canvas.h"
#include "platform/picture.h"
#include "platform/recording_canvas.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// The image readers and painters want an application; no display is needed.
QGuiApplication& Application() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A desktop session gives every program a private runtime folder; without one Qt makes its
  // own, "runtime-<user>", in the temporary folder and leaves it there. This one lies in the
  // scratch folder, made before the application and so removed after it.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::filesystem::path runtime = fuzz_support::Folder("velt_fuzz_picture") / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    qputenv("XDG_RUNTIME_DIR", QByteArray(runtime.c_str()));
  }
  static int argc = 1;
  static char name[] = "fuzz_picture";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Application();
  if (size == 0) return 0;
  const auto file = fuzz_support::Folder("velt_fuzz_picture") / (data[0] % 2 == 0 ? "back.bmp" : "back.jpg");
  if (!fuzz_support::WriteInput(file, data + 1, size - 1)) return 0;

  ImageCanvas background(kWidth, kHeight);
  std::string error;
  if (LoadPicture(file.string(), background, 0, &error) == 0) {
    if (error.empty() || background.Width() != kWidth || background.Height() != kHeight) std::abort();
    return 0;
  }
  if (!error.empty() || background.Width() < 1 || background.Height() < 1) std::abort();
  ImageCanvas visible(kWidth, kHeight);
  visible.StretchDraw({0, 0, kWidth, kHeight}, background);
  RecordingCanvas other(kWidth, kHeight);
  if (LoadPicture(file.string(), other, 0) != 1) std::abort();
  return 0;
}
