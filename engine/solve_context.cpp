#include "engine/solve_context.h"

#include "engine/engine_state.h"
#include "model/config_ini.h"
#include "model/model_document.h"
#include "model/series.h"
#include "texts/lang_text.h"

SolveSettings SolveSettings::From(const ModelConfig& config, int language) {
  SolveSettings s;
  s.UseIntermediateArgs = config.CfgUseIntermediateArgs;
  s.GravityAxis = config.CfgGravityAxis;
  s.IntermediateOverMain = config.CfgIntermediateOverMain;
  s.LoadOrientation = config.CfgLoadOrientation;
  s.PointCount = config.CfgPointCount;
  s.Language = language;
  return s;
}

SolveContext::SolveContext(ModelDocument& doc)
    : Settings(SolveSettings::From(doc.Config, doc.Host().Language())),
      IntermediateModel(&doc.Model_dop),
      Host(&doc.Host()),
      doc_(&doc),
      series_(&doc.Series()),
      state_(std::make_unique<EngineState>()) {
  UseSeriesFiles();
}

SolveContext::SolveContext(ModelDocument& doc, SeriesStore& store)
    : Settings(SolveSettings::From(doc.Config, doc.Host().Language())),
      IntermediateModel(&doc.Model_dop),
      Host(&doc.Host()),
      doc_(&doc),
      series_(&store),
      state_(std::make_unique<EngineState>()) {
  UseSeriesFiles();
}

SolveContext::SolveContext()
    : ownSeries_(std::make_unique<SeriesStore>()), series_(ownSeries_.get()), state_(std::make_unique<EngineState>()) {
  UseSeriesFiles();
}

SolveContext::~SolveContext() {
  // The series a window opened read-write meanwhile is its own and stays open.
  for (const void* key : openedLoads_)
    if (SeriesFileState(*series_, key) != SeriesState::ReadWrite)
      SeriesFileOpen(*series_, key, std::string(), SeriesClose);
}

void SolveContext::UseSeriesFiles() {
  SeriesStore* store = series_;
  ReadSeries = [store](Arg& series, int pos) { return ArgRecShiftRead(*store, series, pos); };
  FillSeries = [store](MODEL& model, std::vector<std::string>& failed) {
    return FillModelSeries(*store, model, &failed);
  };
}

bool SolveContext::ReadArgument(Arg& series, int record, int position) {
  if (ReadSeries && ReadSeries(series, record)) return true;
  Problems.SeriesNotRead(SeriesPathFromField(series.FileName, sizeof series.FileName), position);
  return false;
}

long double SolveContext::ReadLoad(Arg& series, int position) {
  if (ArgRecState(*series_, series) == SeriesState::Closed) {
    // Opened (or failed) once for the whole run: a file that cannot be read is not tried
    // again at every position.
    ArgRecOpen(*series_, series, SeriesReadOnly);
    openedLoads_.push_back(&series);
  }
  if (!ArgRecShiftRead(*series_, series, position))
    Problems.SeriesNotRead(SeriesPathFromField(series.FileName, sizeof series.FileName), position);
  return series.Curve.CurY;
}
