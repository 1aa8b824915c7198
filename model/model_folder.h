#pragma once
// The model folder: a model is a folder holding the model record "%s.vlt", the record of
// the intermediate positions "%s.dop", the vector table "%s.vct", the power units
// "%s.eie", the spring records "force%d.spr", the per-position series files, config.ini and
// ColorVC.ini. Opening a folder makes it the working folder and reads the model from it
// (or writes the model in memory into it when it holds none); saving writes the model in
// memory into the working folder, also as a new model or under a new folder (save as).
//
// Every reader checks sizes, counts and indices before anything in memory changes: a
// folder whose files do not fit is refused with a message and the model stays as it was.
// Every write is checked and a failure is reported, never shown as success.
#include <cstddef>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "model/loads.h"
#include "model/model_record.h"
#include "model/config_ini.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "texts/lang_text.h"

// What the folder operations need of the main window: its status bar (panels 0-3), its
// caption, a message box for failures and the pickers of the commands. The default does
// nothing and picks nothing, so every operation runs headless; the shell installs its own.
struct ModelFolderUi {
    virtual ~ModelFolderUi() = default;
    virtual void Status(int /*panel*/, const std::string& /*text*/) {}
    virtual void Caption(const std::string& /*text*/) {}
    virtual void Message(const std::string& /*text*/) {}
    // Folder picker of the open command; "" when cancelled.
    virtual std::string PickFolder(const std::string& /*title*/) { return {}; }
    // Save dialog of the save-as command; the path typed names the new folder. "" cancels.
    virtual std::string PickSavePath(const std::string& /*title*/) { return {}; }
    // Open dialog of the import commands; "" when cancelled.
    virtual std::string PickOldModelFile(const std::string& /*title*/) { return {}; }
    // Docks the main window's tool panels by config.ini lines 36 and 37; called after a
    // model's config.ini was read to its end (or was missing), as the reader places them.
    virtual void PlaceToolPanels() {}
};

// Installs the window side; null puts back the headless default. The object must outlive
// its use.
void SetModelFolderUi(ModelFolderUi* ui);
ModelFolderUi& GetModelFolderUi();

// ---- Names ---------------------------------------------------------------------------

// Longest model name in Windows-1251 bytes: the name field holds 255 bytes and the longest
// name built from it ("%sdop.a19") adds 7.
constexpr std::size_t MaxModelNameBytes = 248;

// Checks a model name (UTF-8) before it becomes file names: not empty, no path separator,
// wildcard or control character, representable in Windows-1251, short enough for its
// fields and for a file name. False with the reason otherwise.
bool CheckModelName(const std::string& name, std::string* why = nullptr);

// Model name from a folder path: the last component of the path (trailing separators
// ignored) up to and including its last dot, so "gear" gives "gear" and "gear.old" gives
// "gear.". The name is checked with CheckModelName.
bool ModelNameFromFolder(const std::string& folder, std::string& name, std::string* why = nullptr);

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
bool CheckModelRecord(const MODEL& model, int maxPositions, std::string* why = nullptr, int minPositions = 1);

// Checks the link sources, link parameters, link types and centre counts of `count`
// vector records.
bool CheckVectorRecords(const Vector* table, int count, std::string* why = nullptr);

bool CheckPowerUnits(const ED_IZM_E& units, std::string* why = nullptr);
bool CheckSpring(const Spring& spring, std::string* why = nullptr);

// A model record from the bytes of a file: exactly 36,736 bytes that pass
// CheckModelRecord; the run-time fields are cleared and the current position is clamped
// into the positions. `out` is changed only on success.
bool ParseModelRecord(const void* data, std::size_t size, int maxPositions, MODEL& out,
                      std::string* why = nullptr, int minPositions = 1);

// A vector table from the bytes of a "%s.vct" file: exactly 501 records that pass
// CheckVectorRecords. `table` (501 records) is changed only on success.
bool ParseVectorTable(const void* data, std::size_t size, Vector* table, std::string* why = nullptr);

// ---- Series files --------------------------------------------------------------------

// Sets the series file names of the arguments, the time series, the forces and the
// moments of `target` from the name of `source`: flag 0 the working model's names
// ("%s.a%d", "%s.twr", "%s.f%d", "%s.m%d"), flag 1 the intermediate model's names
// ("%sdop.a%d", "%sdop.twr"; the intermediate model has no force or moment series, so
// their file names are cleared).
void SetSeriesFileNames(int flag, const MODEL& source, MODEL& target);

// SetSeriesFileNames, then the names of the element tables ("%d.el", "%d.dm"), the points
// ("%d.pt"), the springs ("force%d.spr") and the vector tracks ("%d.vc"); every vector
// track's definition is reset and written to "%d.vcr", and a missing "%d.vc" is created
// with one blank record per position of `target`. False when a file could not be written.
bool file_in_name_id(int flag, const MODEL& source, MODEL& target);

// Creates every missing series file of a model with one blank record per position: the 20
// arguments, the time series, the 4 forces and 4 moments, the 50 elasticity and 50
// damping tables and the 20 points (after reading their definitions). Existing files are
// left untouched; every series ends closed. The intermediate model (Model_dop) has no
// load series of its own, so its forces and moments are left out. False when a file is still missing afterwards
// or could not be filled.
bool CreateModelSeriesFiles(MODEL& model);

// Applies open mode `mode` (mode 5: mode 3, and only the model's own series) to the
// arguments, time series, forces and moments in use; otherwise also to the element tables,
// and every point is given its definition and file name and reopened read-write. False
// when some series did not end in the asked state.
bool ReopenModelSeriesFiles(MODEL& model, int mode);

// Closes every open series of the program-wide model data (both models, element tables,
// points and vector tracks). False when a close reported an error.
bool CloseAllModelSeries();

// ---- Opening and saving ------------------------------------------------------------------

// Opens the model of `folder` (UTF-8 path). The folder is created when missing; it becomes
// the working folder and ModelFolder. A folder with "%s.vlt" is read (every file checked
// before the model in memory changes; missing companion files are written from memory); a
// folder without it receives the model in memory under the folder's name, with all its
// files. False with a message (also given to the UI) when the folder is refused or a file
// does not fit; the model in memory and the working folder then stay as they were. False
// as well when the model was read but a missing file could not be written.
bool OpenModelFolder(const std::string& folder, std::string* error = nullptr);

// The working folder when the save-as command started; empty outside it.
extern std::string SavedDir;

// Mode 0 writes the model into the working folder. Mode 1 creates a new model folder
// (use CreateModelFolder); mode 2 saves as (use SaveModelFolderAs). For modes 1 and 2 this
// takes the path from the UI's save dialog, with the passport texts of mode 1 the
// current author and title. False with a message when something was not written.
bool SaveModelFolder(int mode, std::string* error = nullptr);

// New model (mode 1): the model in memory with the given author and title becomes the
// model of `folder` (created when missing), named after it; every missing series file is
// created. ModelFolder becomes the folder followed by "/".
bool CreateModelFolder(const std::string& folder, const std::string& author,
                       const std::string& title, std::string* error = nullptr);

// Save as (mode 2): copies the working folder's contents into `folder` (created when
// missing), renames the files of the old model there after the new one (those of the
// intermediate model included) and writes the model under the new name. A folder inside
// the working folder, a folder that cannot be entered and a bad name are refused before
// anything changes; the old folder is never changed.
bool SaveModelFolderAs(const std::string& folder, std::string* error = nullptr);

// The open command: asks for the folder and opens it, then shows the open texts.
bool OpenModelFolderCommand();
// The save-as command: asks for the path and saves as.
bool SaveAsCommand();

// ---- Pieces shared by the folder operations and the import -------------------------------
namespace model_folder_detail {

enum class FileReadResult { Read, Missing, Unreadable, WrongSize };

// Reads a file of exactly `size` bytes into `data`; tells a missing file from one that
// cannot be read and from one of another size. `data` changes only when the file is read.
FileReadResult ReadExactFile(const std::string& path, void* data, std::size_t size, std::string* why);

// Every setting of config.ini (and the language flag it carries).
#define VELT_CONFIG_SETTINGS(X) X(CfgModelAuthor) X(CfgModelTitle) X(CfgUseIntermediateArgs) \
    X(CfgTextReportName) X(CfgGravityAxis) X(CfgIntermediateLayout) X(CfgEngineForIntermediate) \
    X(CfgIntermediateOverMain) X(CfgLoadOrientation) X(CfgPlayDelayMs) X(CfgColorForces) \
    X(CfgColorGravity) X(CfgColorMoments) X(CfgColorReactions) X(CfgShowForces) \
    X(CfgShowGravity) X(CfgShowMoments) X(CfgShowReactions) X(CfgForceScaleOn) \
    X(CfgHodographVector) X(CfgHodographHinge) X(CfgShowHodograph) X(CfgHodographInMotion) \
    X(CfgForceScale) X(CfgSimpleVectorLabels) X(CfgBackgroundMode) X(CfgBackgroundColor) \
    X(CfgBackgroundPicture) X(CfgShowArguments) X(CfgShowContourFunctions) X(CfgShowVectorLinks) \
    X(CfgShowGears) X(CfgFixInputPanel) X(CfgFixOutputPanel) X(CfgFixInnerPanels) \
    X(CfgInputPanelSide) X(CfgOutputPanelSide) X(CfgPointCount) X(CfgShowPointLabels) \
    X(CfgShowPointTracks) X(CfgPointTrackMode) X(CfgShowPointVelocities) \
    X(CfgShowPointAccelerations) X(CfgColorPointLabels) X(CfgColorPointTracks) \
    X(CfgColorPointVelocities) X(CfgColorPointAccelerations) X(CfgPointVelocityScale) \
    X(CfgPointAccelerationScale) X(CfgStructuralScheme) X(CfgCylinderHighlight) \
    X(CfgCylinderFrame) X(CfgCylinderStyle) X(CfgHodographStep) X(LangEnglish)

// The settings as they were when it was made; Restore puts them back after a read that
// stopped at a bad line.
struct ConfigSnapshot {
    ConfigSnapshot();
    void Restore() const;
#define VELT_SNAPSHOT_FIELD(name) std::remove_cv_t<std::remove_reference_t<decltype(name)>> name##_;
    VELT_CONFIG_SETTINGS(VELT_SNAPSHOT_FIELD)
#undef VELT_SNAPSHOT_FIELD
};

// Puts the working folder back when destroyed, unless the operation committed.
class CwdGuard {
 public:
    CwdGuard();
    ~CwdGuard();
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;
    void Commit() { commit_ = true; }

 private:
    std::filesystem::path saved_;
    bool commit_ = false;
};

// Text 202 or 203 by the differentiation method of Model.
std::string DerivText();
// The main window's caption from the author, title and ModelFolder.
void ShowCaption();
// Enters `folder`, creating it when it does not exist. False with the reason otherwise.
bool EnterFolder(const std::string& folder, bool& created, std::string* why);
// The folder as an absolute path without a trailing separator.
std::string AbsoluteFolder(const std::string& folder);
// The common writing of every save into the working folder: series names, "%s.vlt",
// "%s.dop" (named "%s.dop"), "%s.vct", then (optionally) the active vector list, "%s.eie",
// the springs, config.ini and ColorVC.ini. Failures are added to `errors`.
bool WriteModelFiles(bool fillActiveVectors, std::vector<std::string>& errors);
// Puts the current position of a record read from a file into 0..PositionCount − 1 (0 when
// there are no positions).
void ClampCurrentPosition(MODEL& model);
// Clears the file names of the four forces and four moments: the intermediate model has no
// load series, so names it carries in a file are never opened.
void ClearLoadSeriesFileNames(MODEL& model);
// Reports a failure to the UI and to `error`; returns false.
bool Fail(std::string* error, const std::string& text);
// file_in_name_id and CreateModelSeriesFiles that add their failures to `errors`.
bool NameSeriesFiles(int flag, const MODEL& source, MODEL& target, std::vector<std::string>& errors);
bool CreateSeriesFiles(MODEL& model, std::vector<std::string>& errors);
std::string JoinErrors(const std::vector<std::string>& errors);

}  // namespace model_folder_detail
