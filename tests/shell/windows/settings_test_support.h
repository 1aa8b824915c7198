#pragma once
// Driving the settings windows as a user: open them from the main menu, click their buttons,
// type into grid cells and edits.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "platform/main_menu.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell_test_support.h"

class SettingsWindowTest : public ShellTest {
 protected:
  // Opens the window of a menu item and returns it (null when it did not open).
  template <class W>
  W* OpenFromMenu(const char* item, ChildWindowId id) {
    Main().show();
    Main().Item(item)->Click();
    Settle();
    return dynamic_cast<W*>(OpenWindow(id));
  }

  static void Settle() {
    for (int i = 0; i < 3; ++i) ProcessPendingEvents();
  }

  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    Settle();
  }

  // Clicks a cell of a grid.
  static void ClickCell(StringGrid* grid, int col, int row) {
    const CanvasRect r = grid->CellRect(col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.top + 4));
  }

  // Makes a cell current and types text into it (the first key opens the editor, which the
  // typed text replaces); the editor stays open.
  static QLineEdit* TypeIntoCell(StringGrid* grid, int col, int row, const std::string& text) {
    Settle();  // an editor closed before is freed
    grid->setFocus();
    grid->SetCurrentCell(col, row);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    if (!editor) return nullptr;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    Type(editor, text);
    return editor;
  }

  // Types text key by key into a widget; letters beyond ASCII go as the characters they type.
  static void Type(QWidget* w, const std::string& text) {
    for (const QChar ch : QString::fromStdString(text)) {
      if (ch == u'\n')
        QTest::keyClick(w, Qt::Key_Return);
      else if (ch.unicode() < 128)
        QTest::keyClick(w, static_cast<char>(ch.unicode()));
      else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }

  // Replaces the text of a one-line edit by typing.
  static void TypeInto(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
  }

  // The questions the dialog script answered, of one kind.
  static int Asked(DialogKind kind) {
    int n = 0;
    for (const DialogQuestion& q : DialogScript::Asked()) n += q.kind == kind;
    return n;
  }
};
