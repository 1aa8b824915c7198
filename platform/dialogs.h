#pragma once
// Message boxes and the common pickers. Every one goes through the dialog script: while the
// script holds answers, a call takes the next answer without showing anything and records the
// question it asked; with the script empty the real dialog is shown. Tests fill the script, so
// they never wait on a modal loop. A message box answered from the script still takes the
// keyboard focus and gives it back, as a real one does.
//
// A dialog belongs to the window that raised it, opens centred on it and stays above it: the
// open modal dialog when there is one, else the program's active window (a tool window the
// user works in, or the main frame), else the main frame. Qt's own texts of a dialog (its standard buttons, a picker's
// labels) are in the interface language (platform/translations.h).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"

class QWidget;

enum class DialogKind { Info, Error, YesNo, OpenFile, SaveFile, Folder, Color, Modal };

// What a dialog asked: its kind, caption and text (for pickers the text is the filter or the
// start folder, for a modal form its caption).
struct DialogQuestion {
  DialogKind kind = DialogKind::Info;
  std::string title;
  std::string text;
  std::string start;  // starting file or folder of a picker, start colour as decimal for Color
  // The captions of a message box's buttons, left to right as the box would show them.
  std::vector<std::string> buttons;
  // Object name of the window the dialog belongs to and stays above (empty: none).
  std::string owner;
};

// One scripted answer. accepted is Yes / OK / a confirmed pick; path is the picked file or
// folder; color the picked colour; modalResult what a scripted modal form returns.
struct DialogAnswer {
  bool accepted = true;
  std::string path;
  ::Color color = 0;
  int modalResult = 1;

  static DialogAnswer Yes() { return {}; }
  static DialogAnswer No() { return {false, {}, 0, 2}; }
  static DialogAnswer Ok() { return {}; }
  static DialogAnswer Cancel() { return {false, {}, 0, 2}; }
  static DialogAnswer File(std::string p) { return {true, std::move(p), 0, 1}; }
  static DialogAnswer PickedColor(::Color c) { return {true, {}, c, 1}; }
  static DialogAnswer Modal(int result) { return {result == 1, {}, 0, result}; }
};

class DialogScript {
 public:
  static void Push(DialogAnswer answer);
  static bool Empty();
  // Drops the remaining answers and the recorded questions.
  static void Reset();
  // The questions answered from the script, oldest first.
  static const std::vector<DialogQuestion>& Asked();

  // Used by the dialog functions: when an answer is waiting, records q and returns the answer.
  static std::optional<DialogAnswer> Take(const DialogQuestion& q);

 private:
  static std::deque<DialogAnswer>& Answers();
  static std::vector<DialogQuestion>& Questions();
};

// How many message boxes (information, error, question) the program has shown or answered
// from the script so far: a caller compares two counts to see whether a routine told the user
// anything.
int MessageBoxCount();

// An information box with an OK button.
void ShowInfo(const std::string& title, const std::string& text);
// An error box with an OK button (failures the user must see, such as a viewer that did not start).
void ShowError(const std::string& title, const std::string& text);
// The error sound, then ShowError.
void ShowErrorWithBeep(const std::string& title, const std::string& text);
// A question with Yes and No (an information box); true for Yes. Closing the box counts as No.
bool AskYesNo(const std::string& title, const std::string& text);

// File pickers. filter is in the "Description (*.ext *.ext2);;All files (*)" form; the answer
// is the chosen path or nothing when the user cancels.
std::optional<std::string> PickOpenFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder = {});
std::optional<std::string> PickSaveFile(const std::string& title, const std::string& filter,
                                        const std::string& startPath = {});
std::optional<std::string> PickFolder(const std::string& title, const std::string& startFolder = {});
std::optional<Color> PickColor(Color start, const std::string& title = {});

// The window a dialog raised now belongs to (see above); nothing when the program shows no
// window. Other dialogs of the platform (the printer set-up) take it as their owner.
QWidget* DialogOwner();
