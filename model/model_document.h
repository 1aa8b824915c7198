#pragma once
// One open model: the working model and the model of intermediate positions, the vector
// table kept beside the working model, the power units, the engine-chamber diagrams, the
// point and vector-end tracks, the element tables, the reactions graph set, the springs,
// the colour table, the config.ini settings, the list of vectors in use, the open series
// files, the folder the model lives in and the state other folders keep per document.
//
// The main window holds the open document for the whole run and hands it to every window
// (OpenRequest, BindModel); opening, creating or importing a model refills it in place, so
// a window keeps the same document. Tests make documents directly. A document is used by
// one thread at a time; two documents share nothing, so two models can be solved at once.
//
// Every file of the model is reached by joining the folder with its name; nothing changes
// the process's working folder. Destroying the document closes every file it holds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/attachments.h"
#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/document_host.h"
#include "model/dvs.h"
#include "model/graph_records.h"
#include "model/loads.h"
#include "model/model_record.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/solution_as_found.h"
#include "model/solved_table.h"
#include "model/tracks.h"
#include "model/units.h"
#include "model/vector_record.h"

constexpr int kChamberCapacity = 4;     // engine-chamber diagrams a document holds
constexpr int kUserPointCount = 20;     // user points
constexpr int kVectorTrackCount = 501;  // end-point track of vector i at index i
constexpr int kElementTableCount = 50;  // elasticity and damping tables each
constexpr int kSpringCount = 4;         // one spring per force record

// Key positions of a series file that a change of the count of positions would lose.
struct LostKeys {
  std::string file;
  std::vector<int> positions;
};

class ModelDocument {
 public:
  // A new model "default" with every setting at its start value and no folder yet.
  ModelDocument();
  ~ModelDocument();
  ModelDocument(const ModelDocument&) = delete;
  ModelDocument& operator=(const ModelDocument&) = delete;

  MODEL Model;      // the working model
  MODEL Model_dop;  // the model of the intermediate positions
  ED_IZM_E PowerUnits;
  DVS Chambers[kChamberCapacity];
  int32_t ChamberCount = 0;  // diagrams of Chambers in use, 0-4 (0 at start)
  Point_K Points[kUserPointCount];
  Point_K VectorTracks[kVectorTrackCount];
  Arg2 DampingTables[kElementTableCount];     // damping coefficient tables ("%d.dm")
  Arg2 ElasticityTables[kElementTableCount];  // stiffness tables ("%d.el")
  ZAV_RV ReactionsGraph;
  Spring Springs[kSpringCount];
  ColorTableData ColorTable;  // "ColorVC.ini" of the model folder
  int32_t ColorTableRows;
  ModelConfig Config;                     // "config.ini" of the model folder
  int ActiveVectors[kActiveVectorsSize];  // vectors in use, Model.ActiveVectorCount of them

  // The vector table of Model: 501 records, vector i at index i (entry 0 is the solver's
  // scratch). The record's own reference field stays 0. The storage lives as long as the
  // document, so pointers into it stay valid; opening or importing a model refills it.
  Vector* VectorTable() { return vectors_.data(); }
  const Vector* VectorTable() const { return vectors_.data(); }
  // Puts every record of the vector table back to a default-constructed Vector.
  void ResetVectorTable();
  // Replaces the whole table (501 records).
  void SetVectorTable(const std::vector<Vector>& table);

  // The model folder as an absolute path without a trailing separator; empty until a
  // folder is opened or created.
  const std::filesystem::path& Folder() const { return series_.Folder(); }
  void SetFolder(const std::filesystem::path& folder) { series_.SetFolder(folder); }
  // A file of the model folder.
  std::filesystem::path PathOf(const std::string& name) const { return series_.PathOf(name); }

  // The open series, track and element files of this model.
  SeriesStore& Series() { return series_; }
  const SeriesStore& Series() const { return series_; }
  // Closes every open file of the model; false when a close reported an error.
  bool CloseAllSeries() { return series_.CloseAll(); }

  // The folder could not be written when the model was opened: the model is read-only
  // there, and saves into it are refused until it is saved into another folder. While it
  // is, the series store holds the folder's files in memory (SeriesStore::HoldInMemory):
  // what the model writes there stays in memory, so it shows and computes what a writable
  // copy would. Setting it holds the folder of the moment; clearing it forgets that memory.
  bool FolderReadOnly() const { return folderReadOnly_; }
  void SetFolderReadOnly(bool readOnly);

  // Where the model's operations report and which language they speak: the main window, or
  // the document's own headless host (so two documents without a window share nothing).
  DocumentHost& Host() const { return *host_; }
  // null puts back the document's headless host. The host must outlive its use.
  void SetHost(DocumentHost* host);

  // The state that the windows and drawing code of other folders keep for this model (the plan
  // drawing state): one object of each type T, made on first use and destroyed with the
  // document, so a new document always starts afresh. The document owns these objects without
  // knowing their types. Opening another model into the document keeps them, as it keeps the
  // document.
  template <class T>
  T& Attached() {
    return attached_.Get<T>();
  }

  // When the open model was put in place (the document made, a model opened or imported into
  // it): what the program wrote before for the user (report pictures) is another model's.
  std::filesystem::file_time_type ModelPlacedAt() const { return placedAt_; }
  void NoteModelPlaced() {
    placedAt_ = std::filesystem::file_time_type::clock::now();
    tableMark_.Forget();
    tableHistory_.Clear();
    ++generation_;
  }

  // The edits of the model so far: every window that puts an edit into the model (its records,
  // series, settings) says so once it is in (NoteEdited), and a model put in place counts as
  // one. A picture drawn at one generation shows the model of that generation; the window side
  // is told (DocumentHost::ModelStateChanged) and redraws what was drawn from an older one.
  uint64_t Generation() const { return generation_; }
  void NoteEdited() {
    ++generation_;
    host_->ModelStateChanged();
  }

  // Changes the count of positions of `model` (Model or Model_dop) to `count` and moves every
  // series of values per position with it (MoveSeriesToCount), in use or not: the arguments,
  // the time and, for Model, the forces, the moments and the elements' laws "<i>.fw", so that
  // no series is left with the old count. The window side is told first
  // (DocumentHost::PositionCountChanging: its windows write what they hold and let go of their
  // series files); positions the cycle gains start unselected; the change is noted. False when
  // a series could not be moved; its file is named in `failed`.
  bool SetPositionCount(MODEL& model, int count, std::vector<std::string>* failed = nullptr);
  // The key positions of each series that a change of the count of `model` to `count` would
  // place nowhere (KeysLostByMove: only a smaller count loses any), after the window side wrote
  // what its windows hold.
  std::vector<LostKeys> KeysLostByCount(MODEL& model, int count);

  // What the vector table holds: the position a solve last left in it, and what the ascending
  // walk of the cycle carried into its steps (model/solved_table.h). Every run over the
  // document reads and sets this one mark and history; a model put in place forgets both.
  SolvedTableMark& TableMark() { return tableMark_; }
  const SolvedTableMark& TableMark() const { return tableMark_; }
  WalkHistory& TableHistory() { return tableHistory_; }
  const WalkHistory& TableHistory() const { return tableHistory_; }

 private:
  std::vector<Vector> vectors_;
  SolvedTableMark tableMark_;
  WalkHistory tableHistory_;
  std::filesystem::file_time_type placedAt_ = std::filesystem::file_time_type::clock::now();
  SeriesStore series_;
  bool folderReadOnly_ = false;
  DocumentHost headless_;
  DocumentHost* host_;
  Attachments attached_;
  uint64_t generation_ = 0;
};

// Gives back the current positions of the model and of the intermediate model when it goes,
// with the solution the model held at them (SolutionAsFound), however the work that stepped
// them ends (a report run, an export over every position).
class KeepCurrentPositions {
 public:
  explicit KeepCurrentPositions(ModelDocument& doc) : doc_(doc), found_(doc) {}
  ~KeepCurrentPositions() { found_.PutBack(doc_); }
  KeepCurrentPositions(const KeepCurrentPositions&) = delete;
  KeepCurrentPositions& operator=(const KeepCurrentPositions&) = delete;

 private:
  ModelDocument& doc_;
  SolutionAsFound found_;
};
