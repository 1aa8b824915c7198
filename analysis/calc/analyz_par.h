#pragma once
// Varied-parameter records of the parametric analysis. A record names the quantity varied
// (one of 14 kinds), its vector, the calculation mode, the per-position series of values to
// try (each key record of the series is one variant) and the graph set the results are drawn
// on. The records are written raw to "<model>.a_p", so their bytes are the file layout; the
// series of record i is the file "<i>.ap".
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/arg.h"
#include "model/graph_records.h"
#include "model/series.h"

class ModelDocument;

#pragma pack(push, 4)

struct Analyz_Par {
  Arg Series;         // the values to try; DisplayOption is the calculation mode (0 kinematics)
  int32_t Kind;       // varied kind 0-13 (AnalysisKind)
  int32_t VarVector;  // vector of the varied quantity (kinds 2-13), 1-500
  double Unused[5];   // zero
  ZAV Graph;          // result graph set

  Analyz_Par();
};

#pragma pack(pop)

static_assert(sizeof(Analyz_Par) == 2308);
static_assert(offsetof(Analyz_Par, Series) == 0);
static_assert(offsetof(Analyz_Par, Series.FileHandle) == 0);
static_assert(offsetof(Analyz_Par, Series.PointStyle) == 16);
static_assert(offsetof(Analyz_Par, Series.DisplayOption) == 24);
static_assert(offsetof(Analyz_Par, Series.GridAxes) == 28);
static_assert(offsetof(Analyz_Par, Series.EqualScale) == 36);
static_assert(offsetof(Analyz_Par, Series.ChartRect) == 40);
static_assert(offsetof(Analyz_Par, Series.FileName) == 56);
static_assert(offsetof(Analyz_Par, Series.Curve) == 312);
static_assert(offsetof(Analyz_Par, Series.Curve.PrevDefined) == 340);
static_assert(offsetof(Analyz_Par, Series.Curve.CurDefined) == 344);
static_assert(offsetof(Analyz_Par, Series.Curve.CurY) == 408);
static_assert(offsetof(Analyz_Par, Kind) == 464);
static_assert(offsetof(Analyz_Par, VarVector) == 468);
static_assert(offsetof(Analyz_Par, Unused) == 472);
static_assert(offsetof(Analyz_Par, Graph) == 512);
static_assert(offsetof(Analyz_Par, Graph.PositionsMode) == 552);
static_assert(offsetof(Analyz_Par, Graph.ViewMode) == 556);
static_assert(offsetof(Analyz_Par, Graph.CurveCount) == 560);
static_assert(offsetof(Analyz_Par, Graph.GridAxes) == 568);
static_assert(offsetof(Analyz_Par, Graph.ScaleMode) == 572);
static_assert(offsetof(Analyz_Par, Graph.EqualScale) == 576);
static_assert(offsetof(Analyz_Par, Graph.PlotRect) == 1380);
static_assert(offsetof(Analyz_Par, Graph.Curves) == 1396);
static_assert(std::is_trivially_copyable_v<Analyz_Par>, "Analyz_Par is written and read as raw bytes");

constexpr int kAnalysisParamMax = 20;  // records kept and files "0.ap" .. "19.ap"
constexpr int kAnalysisKindCount = 14;

// Varied kinds.
enum AnalysisKind : int {
  AnalysisCycleTime = 0,  // the model's time series (cycle time)
  AnalysisSpeed = 1,      // cycle time 60 / n from n revolutions per minute
  AnalysisValueR = 2,     // Vector.Value r, alpha, beta: kinds 2-4
  AnalysisRateR = 5,      // Vector.Rate: kinds 5-7
  AnalysisAccelR = 8,     // Vector.Accel: kinds 8-10
  AnalysisLinkR = 11,     // Vector.LinkCoef: kinds 11-13
};

// Display factor (displayed = stored * factor) and FormatByQuantity type of a kind.
struct ED_IZM;
double AnalysisKindFactor(const ED_IZM& units, int kind);
int AnalysisKindQuantity(int kind);
// Title of the value column of the variants table: the quantity and its unit in the
// interface language ("r, мм", "Время, с", ...).
std::string AnalysisKindTitle(const ED_IZM& units, int kind, int lang);
// Symbol of a kind on the result graphs ("t", "n", "r", "α", ...); empty outside 0-13.
std::string AnalysisKindSymbol(int kind);

// A real as the analysis windows show it, with the display's decimal separator: general
// format with 15 significant digits, or fixed with `decimals` digits after the point.
std::string DisplayGeneralText(double v);
std::string DisplayFixedText(double v, int decimals);

// File names: "<model>.a_p" and the series "<index>.ap".
std::string AnalysisFileName(const std::string& modelName);
std::string AnalysisSeriesName(int index);

// The model's own value of the varied quantity of a record, kept while the analysis tries its
// variants. For the time kinds the whole time series is kept, so an unevenly spaced time table
// comes back as it was.
struct AnalysisSavedEntry {
  double Value = 0;
  bool HasTimeSeries = false;
  std::vector<std::pair<int32_t, double>> TimeSeries;  // key flag and value per position
  Graf TimeCurve;                                      // the time series' point as it was
};

// The records of the analysis window: twenty on the heap (their addresses are the keys of
// their open series, so the array never moves), the number of them in use and the current one,
// the model's own value of each record's quantity while its variants are tried, and the store
// the records' series are edited in: the model folder held in memory, so that the values of
// the variants reach the model's files only with their records, when they are saved.
class AnalysisData {
 public:
  AnalysisData();
  Analyz_Par& Record(int i) { return records_[static_cast<std::size_t>(i)]; }
  const Analyz_Par& Record(int i) const { return records_[static_cast<std::size_t>(i)]; }
  Analyz_Par& Current() { return Record(current_); }
  int CurrentIndex() const { return current_; }
  // Any index is taken into 0 .. ParamCount()-1.
  void SetCurrent(int index);
  int ParamCount() const { return paramCount_; }
  // The number of records in use is kept within 1-20.
  void SetParamCount(int n);
  // The value Save_Par kept for record i, which ReChange_Par puts back.
  AnalysisSavedEntry& Saved(int i) { return saved_[static_cast<std::size_t>(i)]; }
  const AnalysisSavedEntry& Saved(int i) const { return saved_[static_cast<std::size_t>(i)]; }
  // The store of the records' series (see above; OpenAnalysisData fills it).
  SeriesStore& Store() { return store_; }
  const SeriesStore& Store() const { return store_; }

 private:
  std::unique_ptr<Analyz_Par[]> records_;
  std::array<AnalysisSavedEntry, kAnalysisParamMax> saved_;
  int paramCount_ = kAnalysisParamMax;
  int current_ = 0;
  SeriesStore store_;
};

// Opens the analysis data of the document's model: twenty fresh records, then "<model>.a_p"
// read over them (whole records only; a shorter file fills the leading ones) with every
// series opened read-write in the data's store, each of one record per position of the model
// (a series made for another count of positions is resampled to the model's, as the model's
// own series are when their count changes; a missing one is made blank, key flags on the first
// and the last). When the file is missing, the fresh records are saved first with blank series.
// A record read back has its file handle, name and graph fields made safe to use. A model
// without a folder yet gets the fresh records and no series.
void OpenAnalysisData(ModelDocument& doc, AnalysisData& data);
// The analysis data of a run of its own, made from `data` on the thread that uses `data` before
// the run starts: every record, the count, the current record and the values kept as they
// stand, and the current record's series (its variants, as the window holds them) in a store of
// the copy's own that holds the model folder in memory. A result drawing reads and writes no
// other part of the data, so the run and the window share nothing and nothing the run does
// reaches the window's data or the folder. The other records' series, which no run reads, are
// not copied.
std::unique_ptr<AnalysisData> CopyAnalysisData(const AnalysisData& data);
// Closes the series files of every record; false when a close failed.
bool CloseAnalysisData(AnalysisData& data);
// Saves the first ParamCount() records as a whole: "<model>.a_p" with their kinds, vectors,
// modes and graph sets, and the series "<i>.ap" of each with the values of its variants, as
// the data's store holds them. Either every file takes its new bytes or none (a failure
// leaves the folder as it was, and its reason in `error`).
bool SaveAnalysisData(ModelDocument& doc, AnalysisData& data, std::string* error = nullptr);

// Empty when the record can be tried on the model, else the reason in the language given:
// an unknown kind, or a vector number outside 1-500 for kinds 2-13.
std::string CheckAnalysisParam(const Analyz_Par& rec, bool english);

// The three operations below read and write the model's time series (the time kinds)
// through `store`: the analysis run gives them its copy of the model (CopyModelDocument) and
// the store of that copy, so the variants tried never reach the model or its files.
//
// Writes the current value of the current record's series (the variant being tried) into
// the model by the record's kind. False when nothing was written (a kind or vector refused,
// the time series not written).
bool Change_Par(ModelDocument& doc, SeriesStore& store, AnalysisData& data);
// Keeps the model's own value of the current record's quantity in `data` (Saved).
void Save_Par(ModelDocument& doc, SeriesStore& store, AnalysisData& data);
// Puts the kept value back into the model.
bool ReChange_Par(ModelDocument& doc, SeriesStore& store, AnalysisData& data);
