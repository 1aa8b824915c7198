#pragma once
// Typing into a field as a user does, and a dialog script for counting the message boxes that
// one mistake gives.
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"

namespace velt_test {

// The focus put into `edit` as a click puts it, its text selected and `text` typed over it.
inline void TypeOver(QLineEdit* edit, const std::string& text) {
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// Makes cell (col, row) of `grid` current, opens its editor with F2 and types `text` over
// what it holds; the editor stays open for the test to end the entry. Null when none opened.
inline QLineEdit* TypeIntoCellEditor(StringGrid* grid, int col, int row, const std::string& text) {
  grid->setFocus();
  grid->SetCurrentCell(col, row);
  QTest::keyClick(grid, Qt::Key_F2);
  ProcessPendingEvents();
  auto* editor = grid->findChild<QLineEdit*>();
  if (!editor) return nullptr;
  editor->selectAll();
  QTest::keyClicks(editor, QString::fromStdString(text));
  return editor;
}

// An empty script with answers for three boxes: where one box is right, a second one is then
// counted instead of waiting for a user.
inline void AnswerSpareBoxes() {
  DialogScript::Reset();
  for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
}

// The texts of the message boxes answered so far.
inline std::vector<std::string> BoxTexts() {
  std::vector<std::string> texts;
  for (const DialogQuestion& q : DialogScript::Asked()) texts.push_back(q.text);
  return texts;
}

}  // namespace velt_test
