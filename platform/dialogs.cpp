#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <functional>

#include "platform/forms.h"
#include "platform/qt_convert.h"
#include "platform/text_fit.h"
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

// The captions of a box's standard buttons in the order given, without mnemonic marks.
std::vector<std::string> ButtonCaptions(const QMessageBox& box,
                                        std::initializer_list<QMessageBox::StandardButton> order) {
  std::vector<std::string> captions;
  for (QMessageBox::StandardButton b : order)
    if (QAbstractButton* button = box.button(b)) captions.push_back(FromQString(button->text().remove(u'&')));
  return captions;
}

std::string OwnerName(const QWidget* owner) { return owner ? FromQString(owner->objectName()) : std::string(); }

// A box sizes itself to its text and keeps only a little room for its caption, which the
// title bar then cuts ("Аргумен... модели" over a short message): a row of the caption's width
// under its buttons keeps the box wide enough for the whole caption.
void KeepRoomForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = WidthForTitle(&box, box.windowTitle());
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// Runs a dialog made on the heap with its owner and frees it. A dialog freed with its owner
// while it was open (the window that raised it closed meanwhile) gives `closed`.
template <class Dialog, class Result>
Result RunOwned(Dialog* dialog, Result closed, const std::function<Result(Dialog&, int)>& result) {
  QPointer<Dialog> guard(dialog);
  const int code = dialog->exec();
  if (guard.isNull()) return closed;
  Result r = result(*dialog, code);
  delete dialog;
  return r;
}

// A box answered from the script still takes the keyboard focus for a moment and gives it
// back to the window that had it, as a real box does around its modal loop, so that what the
// windows do when the focus leaves a control runs in tests as it does for the user. It is
// done at once, without running events: the box is never put on the screen, and nothing
// queued by the handler that raised it runs before that handler goes on.
void PassFocusThrough(QMessageBox* box) {
  QPointer<QMessageBox> guard(box);
  QPointer<QWidget> before = QApplication::activeWindow();
  box->setAttribute(Qt::WA_DontShowOnScreen);
  box->show();
  QApplication::setActiveWindow(box);
  if (guard) box->hide();
  if (before) QApplication::setActiveWindow(before);
  delete guard;  // unless the window it belonged to was freed meanwhile, and the box with it
}

int boxesShown = 0;

// Shows a message box, or takes its answer from the script. The box is made in either case,
// so the script records the buttons a user would see and the window it belongs to.
QMessageBox::StandardButton RunBox(DialogKind kind, QMessageBox::Icon icon, const std::string& title,
                                   const std::string& text,
                                   std::initializer_list<QMessageBox::StandardButton> buttons) {
  ++boxesShown;
  SyncQtTexts();
  QMessageBox::StandardButtons set;
  for (QMessageBox::StandardButton b : buttons) set |= b;
  QWidget* owner = DialogOwner();
  auto* box = new QMessageBox(icon, ToQString(title), ToQString(text), set, owner);
  box->setDefaultButton(*buttons.begin());
  KeepRoomForTitle(*box);
  if (auto a = DialogScript::Take({kind, title, text, {}, ButtonCaptions(*box, buttons), OwnerName(owner)})) {
    PassFocusThrough(box);
    return a->accepted ? *buttons.begin() : QMessageBox::NoButton;
  }
  return RunOwned<QMessageBox, QMessageBox::StandardButton>(box, QMessageBox::NoButton, [](QMessageBox&, int code) {
    return static_cast<QMessageBox::StandardButton>(code);
  });
}

// A file or folder picker of the window that raised it; the chosen path, or nothing.
std::optional<std::string> RunFileDialog(const std::string& title, const std::string& start, const std::string& filter,
                                         QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
  auto* dialog = new QFileDialog(DialogOwner(), ToQString(title), ToQString(start), ToQString(filter));
  dialog->setFileMode(mode);
  dialog->setAcceptMode(accept);
  if (mode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
  return RunOwned<QFileDialog, std::optional<std::string>>(
      dialog, std::nullopt, [](QFileDialog& d, int code) -> std::optional<std::string> {
        if (code != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
        return FromQString(d.selectedFiles().constFirst());
      });
}

}  // namespace

int MessageBoxCount() { return boxesShown; }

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
  if (auto a = DialogScript::Take({DialogKind::OpenFile, title, filter, startFolder, {}, OwnerName(DialogOwner())}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  return RunFileDialog(title, startFolder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

std::optional<std::string> PickSaveFile(const std::string& title, const std::string& filter,
                                        const std::string& startPath) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::SaveFile, title, filter, startPath, {}, OwnerName(DialogOwner())}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  return RunFileDialog(title, startPath, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::Folder, title, {}, startFolder, {}, OwnerName(DialogOwner())}))
    return a->accepted ? std::optional<std::string>(a->path) : std::nullopt;
  return RunFileDialog(title, startFolder, {}, QFileDialog::Directory, QFileDialog::AcceptOpen);
}

std::optional<Color> PickColor(Color start, const std::string& title) {
  SyncQtTexts();
  if (auto a = DialogScript::Take({DialogKind::Color, title, {}, std::to_string(start), {}, OwnerName(DialogOwner())}))
    return a->accepted ? std::optional<Color>(a->color) : std::nullopt;
  auto* dialog = new QColorDialog(ToQColor(start), DialogOwner());
  if (!title.empty()) dialog->setWindowTitle(ToQString(title));
  return RunOwned<QColorDialog, std::optional<Color>>(dialog, std::nullopt,
                                                      [](QColorDialog& d, int code) -> std::optional<Color> {
                                                        if (code != QDialog::Accepted || !d.selectedColor().isValid())
                                                          return std::nullopt;
                                                        return FromQColor(d.selectedColor());
                                                      });
}

QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<MdiFrame*>(w) && w->isVisible()) return w;
  return nullptr;
}
