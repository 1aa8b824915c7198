#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>

#include "platform/forms.h"
#include "platform/qt_convert.h"
#include "platform/translations.h"

std::deque<DialogAnswer>& DialogScript::Answers() {
  static std::deque<DialogAnswer> answers;
  return answers;
}

std::vector<DialogQuestion>& DialogScript::Questions() {
  static std::vector<DialogQuestion> questions;
  return questions;
}

void DialogScript::Push(DialogAnswer answer) { Answers().push_back(std::move(answer)); }
bool DialogScript::Empty() { return Answers().empty(); }
void DialogScript::Reset() {
  Answers().clear();
  Questions().clear();
}
const std::vector<DialogQuestion>& DialogScript::Asked() { return Questions(); }

std::optional<DialogAnswer> DialogScript::Take(const DialogQuestion& q) {
  if (Answers().empty()) return std::nullopt;
  DialogAnswer a = std::move(Answers().front());
  Answers().pop_front();
  Questions().push_back(q);
  return a;
}

namespace {

// The window a dialog belongs to and opens centred on: the open modal dialog, else the main
// frame (not a stay-on-top tool window that happens to be active), else the active window.
QWidget* DialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<MdiFrame*>(w) && w->isVisible()) return w;
  return QApplication::activeWindow();
}

// The captions of a box's standard buttons in the order given, without mnemonic marks.
std::vector<std::string> ButtonCaptions(const QMessageBox& box, std::initializer_list<QMessageBox::StandardButton> order) {
  std::vector<std::string> captions;
  for (QMessageBox::StandardButton b : order)
    if (QAbstractButton* button = box.button(b)) captions.push_back(FromQString(button->text().remove(u'&')));
  return captions;
}

// Shows a message box, or takes its answer from the script. The box is made in either case,
// so the script records the buttons a user would see.
QMessageBox::StandardButton RunBox(DialogKind kind, QMessageBox::Icon icon, const std::string& title,
                                   const std::string& text, std::initializer_list<QMessageBox::StandardButton> buttons) {
  SyncQtTexts();
  QMessageBox::StandardButtons set;
  for (QMessageBox::StandardButton b : buttons) set |= b;
  QMessageBox box(icon, ToQString(title), ToQString(text), set, DialogParent());
  box.setDefaultButton(*buttons.begin());
  if (auto a = DialogScript::Take({kind, title, text, {}, ButtonCaptions(box, buttons)}))
    return a->accepted ? *buttons.begin() : QMessageBox::NoButton;
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowInfo(const std::string& title, const std::string& text) {
  RunBox(DialogKind::Info, QMessageBox::Information, title, text, {QMessageBox::Ok});
}

void ShowError(const std::string& title, const std::string& text) {
  RunBox(DialogKind::Error, QMessageBox::Critical, title, text, {QMessageBox::Ok});
}

void ShowErrorWithBeep(const std::string& title, const std::string& text) {
  // No sound while a script answers: tests run silently.
  if (DialogScript::Empty()) QApplication::beep();
  ShowError(title, text);
}

bool AskYesNo(const std::string& title, const std::string& text) {
  return RunBox(DialogKind::YesNo, QMessageBox::Information, title, text, {QMessageBox::Yes, QMessageBox::No}) ==
         QMessageBox::Yes;
}

std::optional<std::string> PickOpenFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::OpenFile, title, filter, startFolder, {}}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  const QString s = QFileDialog::getOpenFileName(DialogParent(), ToQString(title), ToQString(startFolder), ToQString(filter));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<std::string> PickSaveFile(const std::string& title, const std::string& filter,
                                        const std::string& startPath) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::SaveFile, title, filter, startPath, {}}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  const QString s = QFileDialog::getSaveFileName(DialogParent(), ToQString(title), ToQString(startPath), ToQString(filter));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::Folder, title, {}, startFolder, {}}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  const QString s = QFileDialog::getExistingDirectory(DialogParent(), ToQString(title), ToQString(startFolder));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<Color> PickColor(Color start, const std::string& title) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::Color, title, {}, std::to_string(start), {}}))
    return a->accepted ? std::optional<Color>(a->color) : std::nullopt;
  const QColor c = QColorDialog::getColor(ToQColor(start), DialogParent(), ToQString(title));
  if (!c.isValid()) return std::nullopt;
  return FromQColor(c);
}
