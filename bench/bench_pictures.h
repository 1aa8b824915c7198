#pragma once
// The main of a benchmark that draws on real pictures: the picture library needs its
// application object (offscreen unless told otherwise) before the first picture is made.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <functional>

// Runs the registered benchmarks; `release` drops the scene they drew while the picture
// library is still there. A benchmark that opens windows runs under a QApplication.
template <class Application = QGuiApplication>
int RunPictureBenchmarks(int argc, char** argv, const std::function<void()>& release) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  release();
  return 0;
}
