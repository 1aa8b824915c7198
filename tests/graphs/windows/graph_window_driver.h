#pragma once
// Drives a graph window as a user does: clicks on cells of its curve table, typing into its
// cells and its edit fields.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <string>

#include "graphs/windows/graph_window.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "tests/shell/windows/shell_test_support.h"

namespace graph_test {

// A click on a cell of the curve table.
inline void ClickCell(GraphWindow* w, int col, int row) {
  const CanvasRect r = w->SG_vect->CellRect(col, row);
  QTest::mouseClick(w->SG_vect->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.top + 4));
  ProcessPendingEvents();
}

// Types a text into a cell of the table and commits it with Enter.
inline void TypeCell(GraphWindow* w, int col, int row, const std::string& text) {
  StringGrid* g = w->SG_vect;
  g->setFocus();
  g->SetCurrentCell(col, row);
  QTest::keyClicks(g, QString::fromStdString(text.substr(0, 1)));
  QLineEdit* editor = g->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QString::fromStdString(text.substr(1)));
  QTest::keyClick(editor, Qt::Key_Return);
  ProcessPendingEvents();
}

// Types into an edit field and presses Enter.
inline void TypeAndEnter(Edit* edit, const std::string& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
  QTest::keyClick(edit, Qt::Key_Return);
  ProcessPendingEvents();
}

// Types into an edit field and leaves it for another control.
inline void TypeAndLeave(Edit* edit, QWidget* next, const std::string& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
  next->setFocus();
  ProcessPendingEvents();
}

}  // namespace graph_test
