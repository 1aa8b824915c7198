#pragma once
// The model folder: a model is a folder holding the model record "%s.vlt", the record of
// the intermediate positions "%s.dop", the vector table "%s.vct", the power units
// "%s.eie", the spring records "force%d.spr", the per-position series files, config.ini and
// ColorVC.ini. Opening a folder reads the model from it into a document (or writes the
// model of the document into it when it holds none); saving writes the document's model
// into its folder, also as a new model or under a new folder (save as). Every file is
// reached by joining the document's folder with its name; the process's working folder is
// never changed.
//
// Opening and importing first stage: every file is read and checked into a StagedModel
// while the document stays as it was; only a folder whose files all fit is committed into
// the document. A refused folder leaves the document untouched, with a message. Every
// write is checked and a failure is reported, never shown as success. Status texts,
// messages and pickers go to the document's host.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/file_set.h"
#include "model/loads.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

// ---- Names ---------------------------------------------------------------------------

// Longest model name in Windows-1251 bytes: the name field holds 255 bytes and the longest
// name built from it ("%sdop.a19") adds 7.
constexpr std::size_t kMaxModelNameBytes = 248;

// Checks a model name (UTF-8) before it becomes file names: not empty, no path separator,
// wildcard or control character, representable in Windows-1251, short enough for its
// fields and for a file name. False with the reason otherwise.
bool CheckModelName(const std::string& name, int language, std::string* why = nullptr);

// Model name from a folder path: the last component of the path (trailing separators
// ignored) up to and including its last dot, so "gear" gives "gear" and "gear.old" gives
// "gear.". The name is checked with CheckModelName.
bool ModelNameFromFolder(const std::string& folder, std::string& name, int language, std::string* why = nullptr);

// The model name stored in a record, in UTF-8.
std::string ModelNameOf(const MODEL& model);

// File name of the model: its name followed by `suffix` (".vlt", ".vct", ...), UTF-8.
std::string ModelFileName(const MODEL& model, const char* suffix);

// ---- Checks of records read from files -------------------------------------------------

// Checks every count and index of a model record that the program uses to reach into an
// array: contour count and solving order, contour vector counts and numbers, unknown and
// start vectors, active vector count, position count (minPositions..maxPositions; the
// intermediate model may have none), argument, force and moment counts, their vector
// numbers, graph curve counts and the unit indices, and that every series file name
// (arguments, working time, forces, moments) names a file of the model folder: no '/', no
// '\\' and not "..". The current position is not checked: the program itself stores it one
// past the last position, and readers clamp it (ClampCurrentPosition). False with the
// first misfit.
bool CheckModelRecord(const MODEL& model, int maxPositions, int language, std::string* why = nullptr,
                      int minPositions = 1);

// Checks the link sources, link parameters, link types and centre counts of `count`
// vector records.
bool CheckVectorRecords(const Vector* table, int count, int language, std::string* why = nullptr);

bool CheckPowerUnits(const ED_IZM_E& units, int language, std::string* why = nullptr);
bool CheckSpring(const Spring& spring, int language, std::string* why = nullptr);

// Which record a model record file holds: the model's ("%s.vlt": 1 to 720 positions, a name
// that can name its files) or the intermediate model's ("%s.dop": 0 to its own largest count;
// its load series are the main model's, so their file names are cleared).
enum class ModelRecordKind { Model, Intermediate };

// A model record from the bytes of a file, as the open reads it: exactly 36,736 bytes that
// pass CheckModelRecord for its kind; the run-time fields are cleared, the current position
// is clamped into the positions and the graph sets' curves are fitted to their tables.
// `out` is changed only on success.
bool ParseModelRecord(const void* data, std::size_t size, ModelRecordKind kind, MODEL& out, int language,
                      std::string* why = nullptr);

// The bytes a save writes into a model record file ("%s.vlt", "%s.dop"): the record's 36,736
// bytes with the run-time fields (the vector-table reference, the series file handles) as 0.
std::string RecordFileBytes(const MODEL& model);

// A vector table from the bytes of a "%s.vct" file, as the open reads it: exactly 501
// records that pass CheckVectorRecords. `table` (501 records) is changed only on success.
bool ParseVectorTable(const void* data, std::size_t size, Vector* table, int language, std::string* why = nullptr);

// ---- Series files --------------------------------------------------------------------

// Sets the series file names of the arguments, the time series, the forces and the
// moments of `target` from the name of `source`: flag 0 the working model's names
// ("%s.a%d", "%s.twr", "%s.f%d", "%s.m%d"), flag 1 the intermediate model's names
// ("%sdop.a%d", "%sdop.twr"; the intermediate model has no force or moment series, so
// their file names are cleared).
void SetSeriesFileNames(int flag, const MODEL& source, MODEL& target);

// Creates every missing series file of a model of the document (doc.Model or
// doc.Model_dop) with one blank record per position: the 20 arguments, the time series,
// the 4 forces and 4 moments, the 50 elasticity and 50 damping tables and the 20 points
// (after reading their definitions). Existing files are left untouched; every series ends
// closed. The intermediate model has no load series of its own, so its forces and moments
// are left out. The files are written as one set. False (with a message to the host) when
// they could not be written.
bool CreateModelSeriesFiles(ModelDocument& doc, MODEL& model);

// ---- Opening and saving ------------------------------------------------------------------

// What an open of a model folder did.
enum class OpenOutcome {
  Opened,    // the folder's model is the open model
  Declined,  // the user kept the folder as it was: nothing was created, written or changed
  Refused,   // the folder was refused, with a message; the document is as it was
};

// The open of the user's open command: opens the model of `folder` (UTF-8 path) into the
// document. A save that was interrupted there is finished or undone first. A folder with
// "<folder name>.vlt" is staged (every file read and checked) and committed into the
// document, and what the open writes (missing companion and series files, the vector
// tracks' definitions) goes in as one set; when the folder cannot take it the model is
// opened read-only (FolderReadOnly) and later saves into it are refused. A folder that holds
// no model (no "<folder name>.vlt" once an interrupted save there was dealt with) or that does
// not exist is first offered to the user with the host's yes/no question, once, before
// anything is created or written: Yes creates the folder when missing and gives it the model
// of the document under the folder's name, with all its files; No leaves the folder, the
// document, the status bar and the caption as they were (Declined). A folder that holds
// another model's files is refused and left as it is, without a question. The status bar and
// the caption change only when the open succeeds. Refused with a message (also given to the
// host) when the folder is refused or a file does not fit; the document then stays as it
// was. What the user should know of an opened folder (settings lines replaced, series files
// that lack positions, a read-only folder) is one short message.
OpenOutcome OpenModelFolderAsking(ModelDocument& doc, const std::string& folder, std::string* error = nullptr);

// The model the program starts with, in the folder the document names (the program folder's
// "default"), gets the files a model opened from a folder gets there: the series names of the
// model and of the intermediate model, the vector tracks' definitions, and every series and
// track file the folder lacks (blank records), written as one set, so that its windows and
// runs keep their values as those of any model do. Files the folder holds already (an earlier
// run's, a model saved there) are kept; the model record, the vector table and the settings
// are written by a save only. A folder that cannot take the files holds them in memory, as
// a folder opened read-only does (FolderReadOnly): false with that message (also given to
// the host).
bool GiveStartModelItsFiles(ModelDocument& doc, std::string* error = nullptr);

// Mode 0 writes the document's model into its folder, as one set of files (only those
// whose bytes change are written): the folder then holds the old model or the new one,
// whole. The vector table goes in as the walk of the cycle started from it, whatever
// position the model stands at (SavedModelFiles: what every save writes). A model opened
// read-only is not saved into its folder. Mode 1 creates a new model folder (see
// CreateModelFolder); mode 2 saves as (see SaveModelFolderAs). For modes 1 and 2 this takes
// the path from the host's save dialog, with the passport texts of mode 1 the current author
// and title. False with a message when the model was not written.
bool SaveModelFolder(ModelDocument& doc, int mode, std::string* error = nullptr);

// New model (mode 1): the document's model with the given author and title becomes the
// model of `folder` (created when missing), named after it; every missing series file is
// created. All of it is one set: when it fails, the folder and the document stay as they
// were.
bool CreateModelFolder(ModelDocument& doc, const std::string& folder, const std::string& author,
                       const std::string& title, std::string* error = nullptr);

// Save as (mode 2): copies the document's folder into `folder` (created when missing),
// renames the files of the old model there after the new one (those of the intermediate
// model included) and writes the model under the new name; `folder` becomes the
// document's folder. The copy and the model files are one set: when it fails, the new
// folder and the document stay as they were. A folder inside the model folder, a folder
// that cannot be read and a bad name are refused before anything changes; the old folder
// is never changed.
bool SaveModelFolderAs(ModelDocument& doc, const std::string& folder, std::string* error = nullptr);

// ---- Changes a save would keep ------------------------------------------------------------

// A file as a save (mode 0) of the document's model writes it: its bytes, or, for a file
// written only when the folder lacks it (a missing track file), no bytes and `onlyIfMissing`.
struct SavedFile {
  std::string bytes;
  bool onlyIfMissing = false;
  bool operator==(const SavedFile&) const = default;
};
using SavedFiles = std::map<std::string, SavedFile>;

// Every file a save of the document's model would write into its folder, by name, worked out
// from the document as it stands: nothing in the document or on disk changes.
SavedFiles SavedModelFiles(const ModelDocument& doc);

// The files that a save of the document's model would change in its folder as far as the
// user's work goes, by name, in name order: those whose user's part (model/user_work.h:
// the bytes without what the program works out itself, such as solved values, fitted views,
// the points of curves, derived counts) differs from what the folder holds (a model opened
// read-only: what it holds in memory), and those the folder lacks; and, for a model opened
// read-only, the files held in memory whose user's part changed since the open (the key
// positions of a series entered there; never a track, which runs compute). Empty when the
// folder holds the user's work as it stands, so that a command that replaces the model loses
// nothing of it, and looking at the model (solving, fitting, drawing it) never makes it
// unsaved. A model without a folder has every file unsaved. Nothing changes.
std::vector<std::string> UnsavedModelFiles(const ModelDocument& doc);

// The files that a save of the document's model would write otherwise than `earlier` (the
// files of a save worked out before, SavedModelFiles) holds them, or that `earlier` lacks, in
// name order, the user's part compared as above.
std::vector<std::string> SavedFilesChangedSince(const ModelDocument& doc, const SavedFiles& earlier);

// ---- Pieces shared by the folder operations and the import -------------------------------
namespace model_folder_detail {

enum class FileReadResult { Read, Missing, Unreadable, WrongSize };

// Reads a file of exactly `size` bytes into `data`; tells a missing file from one that
// cannot be read and from one of another size. `data` changes only when the file is read.
FileReadResult ReadExactFile(const std::filesystem::path& path, void* data, std::size_t size, int language,
                             std::string* why);

// A model read from a folder and checked, not yet part of any document. What is left
// empty keeps the document's own when the stage is committed.
struct StagedModel {
  std::filesystem::path folder;                // absolute, without a trailing separator
  std::unique_ptr<MODEL> model;                // always set
  std::unique_ptr<MODEL> intermediateModel;    // the intermediate model, when read
  std::optional<std::vector<Vector>> vectors;  // 501 records
  bool vectorsRead = false;                    // false: the vector file was missing
  std::optional<ED_IZM_E> powerUnits;          // read from "%s.eie"
  bool powerUnitsMissing = false;
  std::optional<Spring> springs[kSpringCount];
  bool springsMissing[kSpringCount] = {};
  std::optional<ModelConfig> config;       // config.ini
  bool placePanels = false;                // the config.ini reader asks for the panels
  std::unique_ptr<ColorTableData> colors;  // ColorVC.ini
  int32_t colorRows = 0;
  bool colorsMissing = false;      // no ColorVC.ini: the defaults, written by the open
  std::vector<std::string> notes;  // what the user is told (lines replaced, files cut)
};

// Reads the power units "<name>.eie" and the springs "force<d>.spr" of the staged folder, each
// a record of its exact size whose indices are checked. A missing file is noted (the open
// writes the document's record for it). False with the reason for a file that cannot be read,
// has another size or does not pass its check.
bool StagePowerUnitsAndSprings(const ModelDocument& doc, const std::string& name, StagedModel& staged, int language,
                               std::string* why);

// Reads config.ini and ColorVC.ini of the staged folder, starting from the document's own
// settings (the lines a file of an earlier version lacks keep them), except the hodograph
// vector (line 20), which a new model starts without. Nothing in them stops the open: a
// line that cannot be read takes its default, a file cut short or emptied gives the lines
// it lost their defaults, a colour table without a complete row gives the default colours;
// each is noted for the user, in the language the staged model brings (line 38, else the
// host's), since the notes are shown once the model is committed. Writes nothing. Returns true.
bool StageSettings(const ModelDocument& doc, StagedModel& staged, int language, std::string* why);

// Makes the staged model the document's: the host is told that the open model leaves
// (DocumentHost::ModelLeaving), its series are closed, then everything the stage holds replaces
// the document's own, the folder becomes the document's (writable until the open finds
// otherwise), the host's language follows line 38 of a staged config.ini
// (DocumentHost::SetLanguage) and the host places the tool panels when the reader asked for it.
// Failures to close are added to `errors`.
void CommitStagedModel(ModelDocument& doc, StagedModel& staged, std::vector<std::string>& errors);

// Puts `text` into `why` (when given) and returns false: the way a check refuses.
bool Refuse(std::string* why, std::string text);

// A program message in `language`.
std::string Message(int language, ProgramMessage id, std::initializer_list<std::string_view> args = {});

// What a range check names in its refusal: a message id and, for the numbered ones (a contour,
// an argument, a vector), the number. It becomes text only when the check fails, so reading a
// sound record builds no message.
struct CheckedName {
  ProgramMessage id;
  std::optional<long long> number;
  CheckedName(ProgramMessage what) : id(what) {}  // NOLINT(google-explicit-constructor)
  CheckedName(ProgramMessage what, long long n) : id(what), number(n) {}
  std::string Text(int language) const;
};

// True when lo <= value <= hi; otherwise false with the refusal naming `what` in `why`.
bool CheckRange(int32_t value, int32_t lo, int32_t hi, const CheckedName& what, int language, std::string* why);

// Text 202 or 203 by the differentiation method of the document's model.
std::string DerivText(const ModelDocument& doc);
// The caption of the open model: author, title and folder.
void ShowCaption(ModelDocument& doc);
// Makes sure `folder` is a folder that can be read, creating it when it does not exist.
// False with the reason otherwise.
bool PrepareFolder(const std::filesystem::path& folder, bool& created, int language, std::string* why);
// The folder as an absolute path without a trailing separator.
std::string AbsoluteFolder(const std::string& folder);

// What every save writes into the document's folder, put into `set`: the series names and
// the vector tracks' definitions and missing track files, "%s.vlt", "%s.dop" (named
// "%s.dop"), "%s.vct", then (optionally) the list of vectors in use is rebuilt, "%s.eie",
// the springs, config.ini and ColorVC.ini.
void PlanModelFiles(ModelDocument& doc, bool fillActiveVectors, FileSet& set);
// The series names of `target` from `source` (flag 0 the working model's, 1 the
// intermediate model's), the numbered names of the document's tables, points, springs and
// tracks, and into `set` every vector track's definition and missing track file.
void PlanNames(ModelDocument& doc, int flag, const MODEL& source, MODEL& target, FileSet& set);
// Every missing series file of a model of the document (blank records), into `set`; every
// series ends closed.
void PlanSeries(ModelDocument& doc, MODEL& model, FileSet& set);
// Writes the set (FileSet::Write) and tells the document's series store that track files may
// have changed on disk (a missing one created, a folder filled), so nothing keeps an old view
// of them.
bool WriteSet(ModelDocument& doc, FileSet& set, std::vector<std::string>& errors, int language);
// The message of a set that could not be written, short however many files failed.
std::string WriteFailure(const FileSet& set, const std::vector<std::string>& errors, int language);

// Puts the current position of a record read from a file into 0..PositionCount − 1 (0 when
// there are no positions).
void ClampCurrentPosition(MODEL& model);
// Clears the file names of the four forces and four moments: the intermediate model has no
// load series, so names it carries in a file are never opened.
void ClearLoadSeriesFileNames(MODEL& model);
// Reports a failure to the document's host and to `error`; returns false.
bool Fail(ModelDocument& doc, std::string* error, const std::string& text);
// The first two reasons and a count of the others.
std::string JoinErrors(const std::vector<std::string>& errors, int language);

// What a folder operation changes in the document before it writes (the model records, the
// settings, the folder), to put back when the writing fails.
struct DocumentSnapshot {
  explicit DocumentSnapshot(const ModelDocument& doc);
  void Restore(ModelDocument& doc) const;
  std::unique_ptr<MODEL> model;
  std::unique_ptr<MODEL> intermediateModel;
  ModelConfig config;
  std::filesystem::path folder;
  bool readOnly;
};

}  // namespace model_folder_detail
