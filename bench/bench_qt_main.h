#pragma once
// The main of a benchmark that draws or opens windows: offscreen unless a platform is chosen,
// the Qt application of type App made before the benchmarks run, and `done` called before it
// goes (scenes that hold windows or pictures are freed while the application still exists).
#include <benchmark/benchmark.h>

#include <QtGlobal>

template <class App, class Done>
int RunQtBenchmarks(int argc, char** argv, Done done) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  done();
  return 0;
}
