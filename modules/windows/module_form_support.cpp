/*
 * Collects the steps that module windows share: number conversion, guarded commands, file opening
 * and saving, and the measuring and placing of controls. A window typically creates controls with
 * the Make functions and LabelledEdit, then positions them with the Place functions, which return
 * an edge or width for the next step to build on. An edit and its label are tied by a property, so
 * layout code needs only the edit. File functions report through a DocumentHost and fall back to
 * HeadlessHost when none is given.
 */
#include "modules/windows/module_form_support.h"

#include <QAbstractButton>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <charconv>

#include "engine/run_problems.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "texts/lang_text.h"

namespace modwin {

// Asks for 15 significant digits, the number a double can carry without showing its binary
// rounding: with 17 digits, 0.1 would read 0.10000000000000001.
std::string RealText(double value) { return DisplayNumberText(value, std::chars_format::general, 15); }

std::string IntText(long long value) { return std::to_string(value); }

// A conversion failure leaves as an exception, so calls belong inside RunCommand or ReadQuietly.
int32_t IntOf(const Edit* edit, int language) { return ParseStrictInt(edit->Text(), language); }

double RealOf(const Edit* edit, int language) { return ParseNumber(edit->Text(), language); }

// Turns a ConversionError into a message and false; other exceptions pass through. Nothing done by
// body is undone, so body should finish all its conversions before it stores anything. Without a
// host the failure shows only in the return value.
bool RunCommand(DocumentHost* host, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const ConversionError& e) {
    if (host) host->Message(e.what());
    return false;
  }
}

// The same guard without a message, for events such as leaving a field, where the text may still
// be incomplete. Calls may be nested: the inner one absorbs its own failure and the outer body
// goes on.
bool ReadQuietly(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

// For example "A (*.l14)|*.l14|B (*.*)|*.*" becomes "A (*.l14);;B (*)". An empty filter gives an
// empty result.
std::string DialogFilter(std::string_view designFilter) {
  // "Description|pattern|Description|pattern": Qt wants "Description (pattern);;..." and
  // takes "*" for every file.
  std::string result;
  std::size_t pos = 0;
  while (pos < designFilter.size()) {
    const std::size_t bar = designFilter.find('|', pos);
    // A last description without a pattern is dropped.
    if (bar == std::string_view::npos) break;
    std::size_t next = designFilter.find('|', bar + 1);
    if (next == std::string_view::npos) next = designFilter.size();
    std::string description(designFilter.substr(pos, bar - pos));
    std::string_view pattern = designFilter.substr(bar + 1, next - bar - 1);
    if (pattern == "*.*") pattern = "*";
    // The description often carries its own pattern in parentheses. It is cut off here because the
    // pattern is appended again below.
    const std::size_t paren = description.find(" (");
    if (paren != std::string::npos) description.erase(paren);
    if (!result.empty()) result += ";;";
    result.append(description).append(" (").append(pattern).append(")");
    // Steps over the separator. After the last pattern pos is one past the size, which ends the
    // loop.
    pos = next + 1;
  }
  return result;
}

// The dialog is opened on the document's folder. Callers treat an empty result as a cancelled
// choice and change nothing.
std::optional<std::string> ChooseModuleFile(const std::string& filter, const ModelDocument& doc) {
  return PickOpenFile("Открыть файл", DialogFilter(filter), doc.Folder().string());
}

// Tries to read first and offers to create the file only when it is missing. Refused means the
// file exists but could not be used, while NotCreated covers both a declined question and a failed
// write.
ModuleFileOpened OpenOrCreateModuleFile(SeriesStore& store, const std::string& name, const std::string& shownName,
                                        DocumentHost* host, const ModuleFileAccess& access) {
  DocumentHost& h = host ? *host : HeadlessHost();
  std::string error;
  switch (access.read(store, name, error)) {
    case RecordFileRead::Ok:
      h.Status(0, "Считан файл: ");
      h.Status(1, shownName);
      return ModuleFileOpened::Read;
    case RecordFileRead::Missing:
      break;
    // A file of the wrong size or one that failed to read must not reach the creation step, which
    // would overwrite it.
    case RecordFileRead::WrongSize:
    case RecordFileRead::Failed:
      h.Message(error);
      return ModuleFileOpened::Refused;
  }
  h.Status(0, "Не найден файл:");
  h.Status(1, shownName);
  if (!h.AskYesNo("Не найден файл, создать новый?")) return ModuleFileOpened::NotCreated;
  // The new file receives whatever data the caller's write function refers to at this moment.
  const ModuleOutcome written = access.write(store, name);
  if (!written.ok()) {
    h.Message(written.message);
    return ModuleFileOpened::NotCreated;
  }
  h.Status(0, "Создан файл:");
  h.Status(1, shownName);
  return ModuleFileOpened::Created;
}

// Uses only access.write, so callers may leave access.read null. The result tells them whether to
// show their own success caption.
bool SaveModuleFile(SeriesStore& store, const std::string& name, const std::string& shownName, DocumentHost* host,
                    const ModuleFileAccess& access) {
  DocumentHost& h = host ? *host : HeadlessHost();
  const ModuleOutcome written = access.write(store, name);
  if (!written.ok()) {
    h.Message(written.message);
    return false;
  }
  h.Status(0, "Записан файл: ");
  h.Status(1, shownName);
  return true;
}

void NoteTransfer(ModelDocument& doc, const ModuleOutcome& outcome) {
  // A Failed outcome still counts as an edit; only Unchanged and Refused leave the document
  // unmarked.
  if (outcome.kind != ModuleOutcome::Unchanged && outcome.kind != ModuleOutcome::Refused) doc.NoteEdited();
}

void ShowModuleOutcome(const ModuleOutcome& outcome, Label* label, const std::string& doneText, DocumentHost* host,
                       const RunProblems* problems) {
  // An empty doneText clears the label on success.
  if (label) label->SetCaption(outcome.ok() ? doneText : outcome.message);
  // Only refusals and failures go to the host as well; other outcomes that are not ok appear in
  // the label alone.
  if (host && (outcome.kind == ModuleOutcome::Refused || outcome.kind == ModuleOutcome::Failed))
    host->Message(outcome.message);
  if (host && problems) ShowRunProblems(*problems, *host, host->Language());
}

// Sizes the label to its current text, so it has to be called again after the caption or font
// changes.
void PlaceLabel(Label* label, int x, int y, int height) {
  label->SetBounds(x, y, WidthForText(label, label->text()) + 2, height);
}

// Creates the label and the edit as children of parent, with the label two pixels lower to line up
// with the text. Naming follows the edit: "Edit5" gets "Edit5_label".
Edit* LabelledEdit(QWidget* parent, const char* editName, Label*& label, const std::string& caption, int x, int editX,
                   int y, int editWidth) {
  label = new Label(parent, caption);
  label->setObjectName(QString::fromLatin1(editName) + QStringLiteral("_label"));
  PlaceLabel(label, x, y + 2);
  auto* edit = new Edit(parent);
  edit->setObjectName(QString::fromLatin1(editName));
  // This property is the only link from the edit to its label. It is stored as QObject*, the same
  // type LabelOf reads back.
  edit->setProperty("veltLabel", QVariant::fromValue(static_cast<QObject*>(label)));
  edit->SetBounds(editX, y, editWidth, 22);
  return edit;
}

// Gives null for an edit that was not made by LabelledEdit. AlignEdits allows for that, but
// PlaceLabel does not.
Label* LabelOf(const Edit* edit) { return qobject_cast<Label*>(edit->property("veltLabel").value<QObject*>()); }

// Finds one x that clears every label and moves all the edits there, keeping their rows. With minX
// 200, a gap of 8 and the longest label ending at 230, the edits go to 238; edits 100 wide then
// give a right edge of 338. An empty list returns minX.
int AlignEdits(std::initializer_list<Edit*> edits, int minX, int gap) {
  int x = minX;
  for (const Edit* e : edits)
    if (const Label* l = LabelOf(e)) x = std::max(x, l->x() + WidthForText(l, l->text()) + gap);
  int right = x;
  for (Edit* e : edits) {
    e->move(x, e->y());
    right = std::max(right, x + e->width());
  }
  return right;
}

// Returns the right edge, so buttons can be chained. A text 60 wide needs 72, but a minimum of 100
// wins, and from x 8 the result is 108. A widget that is not a button is measured with empty text.
int FitButton(QWidget* button, int x, int y, int height, int minWidth) {
  QString text;
  if (const auto* b = qobject_cast<const QAbstractButton*>(button)) text = b->text();
  const int width = std::max(minWidth, WidthForText(button, text) + 12);
  button->setGeometry(x, y, width, height);
  return x + width;
}

// Only creates the three controls and hands them back through the references; PlaceTopBar
// positions them.
void MakeTopBar(QWidget* parent, const std::string& openCaption, const char* statusName, PushButton*& open,
                Label*& status, PushButton*& save) {
  open = Named(new PushButton(parent, openCaption), "Button1");
  status = Named(new Label(parent, "."), statusName);
  status->SetFont(false, 12, true);
  save = Named(new PushButton(parent, "Записать в файл"), "Save_arg");
}

void MakeNavigator(QWidget* parent, const char* indexName, Edit*& count, PushButton*& previous, Label*& index,
                   PushButton*& next) {
  Label* label = nullptr;
  // The coordinates are provisional and are replaced by PlaceDiagramNavigator.
  count = LabelledEdit(parent, "Edit1", label, "Число диаграмм", 8, 130, 44, 50);
  previous = Named(new PushButton(parent, "<--"), "decrease_tek");
  index = Named(new Label(parent, "   1-я диаграмма"), indexName);
  next = Named(new PushButton(parent, "-->"), "increase_tek");
}

Label* MakeNote(QWidget* parent, const char* name, const std::string& text) {
  auto* note = Named(new Label(parent, text), name);
  note->SetFont(false, 12, true);
  note->SetWordWrap(true);
  return note;
}

int PlaceDiagramNavigator(Edit* count, QWidget* previous, Label* index, QWidget* next, int y) {
  Label* countLabel = LabelOf(count);
  PlaceLabel(countLabel, 8, y + 2);
  count->move(countLabel->x() + countLabel->width() + 6, y);
  const int x = FitButton(previous, count->x() + count->width() + 12, y - 2, 26, 44);
  // The width comes from a sample caption and not the current one, so the next button keeps its
  // place while the diagram number changes.
  index->SetBounds(x + 6, y + 2, WidthForText(index, QStringLiteral("   4-я диаграмма")) + 4, 20);
  return FitButton(next, index->x() + index->width() + 6, y - 2, 26, 44);
}

int PlaceTopBar(QWidget* open, Label* status, QWidget* save, int width) {
  constexpr int m = 8;
  const int first = FitButton(open, m, 8, 26);
  // Fitted at x 0, so the returned right edge equals the button's width.
  const int saveWidth = FitButton(save, 0, 8, 26);
  // Widens the window if the bar needs it. With the open button ending at 100 and a save button
  // 120 wide, the least width is 100 + 380 + 120 + 16 = 616, which leaves 372 for the status text.
  // Callers must continue with the returned width.
  width = std::max(width, first + 380 + saveWidth + 2 * m);
  save->move(width - m - saveWidth, 8);
  status->SetBounds(first + m, 12, save->x() - first - 2 * m, 20);
  return width;
}

// Measures a bottom row by actually placing the buttons at y 0, so PlaceBottom has to follow. The
// last button gets the minimum of 100 that PlaceBottom gives its right button.
int WidthOfButtons(std::initializer_list<QWidget*> buttons) {
  int x = 0;
  int i = 0;
  const int n = static_cast<int>(buttons.size());
  for (QWidget* b : buttons) x = FitButton(b, x + 8, 0, 28, ++i == n ? 100 : 0);
  return x + 8;
}

int PlaceBottom(Label* note, std::initializer_list<QWidget*> left, QWidget* right, int y, int width) {
  constexpr int m = 8;
  if (note) {
    note->SetBounds(m, y, width - 2 * m, note->heightForWidth(width - 2 * m));
    // The note pushes the buttons down by its wrapped height and a gap of 10.
    y += note->height() + 10;
  }
  int x = 0;
  for (QWidget* b : left) x = FitButton(b, x + m, y, 28);
  if (right) {
    // Placed at 0 first to learn its width, then moved against the right margin. Nothing here
    // prevents an overlap with the left buttons, so width must already allow for both.
    const int w = FitButton(right, 0, y, 28, 100);
    right->move(width - m - w, y);
  }
  // The y below the row, margin included: a row at 300 gives 336.
  return y + 28 + m;
}

int PlacePicture(ImageBox* box, int x, int y, int width, int height,
                 const std::function<void(Canvas&, const CanvasRect&)>& draw) {
  box->setGeometry(x, y, width, height);
  // The picture is cleared before each drawing so that nothing of the previous one shows through.
  box->ClearPicture(kColorWhite);
  // Drawing happens during this call and draw is not kept, so it may refer to the caller's locals.
  // Its rectangle starts at 0, 0 of the box, not of the window.
  draw(box->Picture(), CanvasRect{0, 0, width, height});
  box->update();
  return x + width;
}

}  // namespace modwin
