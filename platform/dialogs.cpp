#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/qt_convert.h"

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

QWidget* DialogParent() { return QApplication::activeWindow(); }

}  // namespace

void ShowInfo(const std::string& title, const std::string& text) {
  if (DialogScript::Take({DialogKind::Info, title, text, {}})) return;
  QMessageBox::information(DialogParent(), ToQString(title), ToQString(text), QMessageBox::Ok);
}

void ShowError(const std::string& title, const std::string& text) {
  if (DialogScript::Take({DialogKind::Error, title, text, {}})) return;
  QMessageBox::critical(DialogParent(), ToQString(title), ToQString(text), QMessageBox::Ok);
}

bool AskYesNo(const std::string& title, const std::string& text) {
  if (auto a = DialogScript::Take({DialogKind::YesNo, title, text, {}})) return a->accepted;
  return QMessageBox::question(DialogParent(), ToQString(title), ToQString(text),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> PickOpenFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder) {
  if (auto a = DialogScript::Take({DialogKind::OpenFile, title, filter, startFolder}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  const QString s = QFileDialog::getOpenFileName(DialogParent(), ToQString(title), ToQString(startFolder), ToQString(filter));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<std::string> PickSaveFile(const std::string& title, const std::string& filter,
                                        const std::string& startPath) {
  if (auto a = DialogScript::Take({DialogKind::SaveFile, title, filter, startPath}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  const QString s = QFileDialog::getSaveFileName(DialogParent(), ToQString(title), ToQString(startPath), ToQString(filter));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) {
  if (auto a = DialogScript::Take({DialogKind::Folder, title, {}, startFolder}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  const QString s = QFileDialog::getExistingDirectory(DialogParent(), ToQString(title), ToQString(startFolder));
  if (s.isEmpty()) return std::nullopt;
  return FromQString(s);
}

std::optional<Color> PickColor(Color start, const std::string& title) {
  if (auto a = DialogScript::Take({DialogKind::Color, title, {}, std::to_string(start)}))
    return a->accepted ? std::optional<Color>(a->color) : std::nullopt;
  const QColor c = QColorDialog::getColor(ToQColor(start), DialogParent(), ToQString(title));
  if (!c.isValid()) return std::nullopt;
  return FromQColor(c);
}
