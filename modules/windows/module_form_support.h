#pragma once
// What the module windows share: number texts of their edits, reading the edits (a text
// that is no number stops the command with a message), the open dialog of a module's own
// file and the open-or-create question, labels sized to their texts, and showing what a
// module run did (its message, then the problems of the run).
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "modules/calc/module_io.h"
#include "platform/canvas.h"

class DocumentHost;
class Edit;
class Label;
class PushButton;
class ModelDocument;
class RunProblems;
class SeriesStore;
class QWidget;

class ImageBox;

namespace modwin {

// A real as an edit shows it: up to 15 significant digits, the display decimal separator.
std::string RealText(double value);
std::string IntText(long long value);

// The value of an edit: a whole number (strict) or a real (the tolerant reader). A text that
// gives none throws ConversionError with the message to show, in `language`.
int32_t IntOf(const Edit* edit, int language);
double RealOf(const Edit* edit, int language);

// Runs a command that reads edits; a text that is no number stops it, and its message is
// shown. False when it was stopped.
bool RunCommand(DocumentHost* host, const std::function<void()>& body);

// Runs `body` that reads edits when leaving a field; a text that is no number stops it
// without a message (the command that needs the field reports it). False when stopped.
bool ReadQuietly(const std::function<void()>& body);

// The filter of the open dialog from the "Description|*.ext|All|*.*" form.
std::string DialogFilter(std::string_view designFilter);

// The open dialog of a module file, starting in the model folder; the chosen path, or
// nothing when cancelled.
std::optional<std::string> ChooseModuleFile(const std::string& filter, const ModelDocument& doc);

// Reads and writes one record file of a module window, by its name in the store of the
// model (relative to the model folder, or a whole path).
struct ModuleFileAccess {
  std::function<RecordFileRead(const SeriesStore&, const std::string& name, std::string& error)> read;
  std::function<ModuleOutcome(SeriesStore&, const std::string& name)> write;
};

enum class ModuleFileOpened { Read, Created, NotCreated, Refused };

// Opens a module file: read it when it is there ("Считан файл: " and `shownName` in the
// status bar); when it is missing, say so, ask "Не найден файл, создать новый?" and write it
// on Yes ("Создан файл:"). A file that cannot be read or does not fit is refused with a
// message; a file that could not be created is reported.
ModuleFileOpened OpenOrCreateModuleFile(SeriesStore& store, const std::string& name, const std::string& shownName,
                                        DocumentHost* host, const ModuleFileAccess& access);

// Writes a module file; "Записан файл: " and `shownName` in the status bar, or the failure
// shown. False when it was not written.
bool SaveModuleFile(SeriesStore& store, const std::string& name, const std::string& shownName, DocumentHost* host,
                    const ModuleFileAccess& access);

// Shows what a module run did: `label` gets `doneText` when it was done, else the outcome's
// message, which is also shown as a message when something was refused or failed. Then the
// problems of the run, once.
void ShowModuleOutcome(const ModuleOutcome& outcome, Label* label, const std::string& doneText, DocumentHost* host,
                       const RunProblems* problems = nullptr);

// A module's transfer into the model (its forces, its law) is noted as an edit unless it
// changed nothing, so the pictures drawn from the model follow it.
void NoteTransfer(ModelDocument& doc, const ModuleOutcome& outcome);

// Places a label at (x, y), as wide as its caption needs.
void PlaceLabel(Label* label, int x, int y, int height = 20);

// Makes a label and an edit on one row: the label at x, the edit at editX.
Edit* LabelledEdit(QWidget* parent, const char* editName, Label*& label, const std::string& caption, int x, int editX,
                   int y, int editWidth = 90);

// The label LabelledEdit made for an edit (null for another edit).
Label* LabelOf(const Edit* edit);

// Moves the edits of a column (their labels stay) to the right of the widest of their
// labels, and at least to minX; returns the right edge of the column.
int AlignEdits(std::initializer_list<Edit*> edits, int minX, int gap = 8);

// Sizes a button to its caption, at least minWidth wide, at (x, y); returns its right edge.
int FitButton(QWidget* button, int x, int y, int height, int minWidth = 0);

// Makes the top bar of a module window: the open button (Button1), the bold status label
// and the save button (Save_arg, "Записать в файл").
void MakeTopBar(QWidget* parent, const std::string& openCaption, const char* statusName, PushButton*& open,
                Label*& status, PushButton*& save);
// Makes the diagram count (Edit1, "Число диаграмм") and the "<--" / "-->" buttons around
// the index label "%4d-я диаграмма".
void MakeNavigator(QWidget* parent, const char* indexName, Edit*& count, PushButton*& previous, Label*& index,
                   PushButton*& next);
// Makes the bold note of a module window, wrapped over its width.
Label* MakeNote(QWidget* parent, const char* name, const std::string& text);

// The row of the diagram count and the "<--" / "-->" buttons around the index label, at y;
// returns its right edge.
int PlaceDiagramNavigator(Edit* count, QWidget* previous, Label* index, QWidget* next, int y);

// The top bar of a module window `width` wide: the open button at the left, the save
// button at the right, the status label between them. The width grows to give the label
// at least 380 pixels (a message and a file name); returns the width.
int PlaceTopBar(QWidget* open, Label* status, QWidget* save, int width);

// The width a row of buttons sized to their captions needs, margins included (the last
// one at least 100 wide, as PlaceBottom places it).
int WidthOfButtons(std::initializer_list<QWidget*> buttons);

// The bottom of a module window `width` wide from y: the note wrapped over the width, then
// the buttons of `left` from the left and `right` at the right. Returns the height of the
// window's client area.
int PlaceBottom(Label* note, std::initializer_list<QWidget*> left, QWidget* right, int y, int width);

// Places a picture control at (x, y), width × height, and draws it afresh with `draw` over a
// white ground; returns its right edge.
int PlacePicture(ImageBox* box, int x, int y, int width, int height,
                 const std::function<void(Canvas&, const CanvasRect&)>& draw);

}  // namespace modwin
