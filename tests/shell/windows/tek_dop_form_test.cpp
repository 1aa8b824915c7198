// The display precision window: a typed product applied by an arrow key, Ctrl+Enter that
// applies nothing, the samples, cancel putting back all 26 values, and a save that checks
// every cell before it writes anything.
#include <QFontMetrics>
#include <cstring>

#include "settings_test_support.h"
#include "shell/calc/precision_table.h"
#include "shell/windows/tek_dop_form.h"

namespace {

class PrecisionWindowTest : public SettingsWindowTest {
 protected:
  TTek_dop_form* Open() { return OpenFromMenu<TTek_dop_form>("Vvod_tek_dop", ChildWindowId::TekDopForm); }
  PrecisionValues Current() { return TakePrecision(Main().Document().Model.Units, Main().Document().PowerUnits); }
};

struct ApplyCase {
  const char* typed;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int32_t stored;  // length significant digits afterwards (8 before)
};

}  // namespace

TEST_F(PrecisionWindowTest, TypedCellIsAppliedByEnterOrAnArrowKeyButNotWithCtrl) {
  const ApplyCase cases[] = {
      {"2*3", Qt::Key_Down, Qt::NoModifier, 6},    {"2*3", Qt::Key_Right, Qt::NoModifier, 6},
      {"7,9", Qt::Key_Return, Qt::NoModifier, 7},  {"", Qt::Key_Return, Qt::NoModifier, 0},
      {"25", Qt::Key_Up, Qt::NoModifier, 18},  // digit counts are kept within 0..18
      {"-3", Qt::Key_Return, Qt::NoModifier, 0},   {"5", Qt::Key_Return, Qt::ControlModifier, 8},
      {"5", Qt::Key_Down, Qt::ControlModifier, 8},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " key " + std::to_string(c.key));
    Main().Document().Model.Units.LengthPrecision = 8;
    TTek_dop_form* w = Open();
    ASSERT_NE(w, nullptr);
    QLineEdit* editor = TypeIntoCell(w->tabl_dop, 2, 1, c.typed);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, c.key, c.modifiers);
    Settle();
    EXPECT_EQ(Main().Document().Model.Units.LengthPrecision, c.stored);
    if (c.modifiers == Qt::NoModifier) {
      EXPECT_EQ(w->tabl_dop->Cell(2, 1), std::to_string(c.stored));
    }
    Click(w->Esc_time);
    ASSERT_EQ(State().TekDopFormOpen, 0);
  }
}

TEST_F(PrecisionWindowTest, ArrowKeyAppliesTheCellAndMovesOn) {
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  QLineEdit* editor = TypeIntoCell(w->tabl_dop, 3, 5, "1");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Down);
  Settle();
  EXPECT_EQ(Main().Document().Model.Units.MassDigits, 1);
  EXPECT_EQ(w->tabl_dop->Col(), 3);
  EXPECT_EQ(w->tabl_dop->Row(), 6);
  // Not editing: the arrow applies the cells and the grid moves as usual.
  QTest::keyClick(w->tabl_dop, Qt::Key_Up);
  EXPECT_EQ(w->tabl_dop->Row(), 5);
}

TEST_F(PrecisionWindowTest, SampleShowsTheDigitsOfEachPair) {
  ModelDocument& doc = Main().Document();
  doc.Model.Units.LengthPrecision = 8;
  doc.Model.Units.LengthDigits = 3;
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->tabl_dop->Cell(1, 1), "12345.678");
  // (12, 2) typed into the time row.
  QTest::keyClick(TypeIntoCell(w->tabl_dop, 2, 9, "12"), Qt::Key_Return);
  QTest::keyClick(TypeIntoCell(w->tabl_dop, 3, 9, "2"), Qt::Key_Return);
  Settle();
  EXPECT_EQ(w->tabl_dop->Cell(1, 9), "1234567890.00");
  // No significant digits: the sample is zero.
  QTest::keyClick(TypeIntoCell(w->tabl_dop, 2, 9, "0"), Qt::Key_Return);
  Settle();
  EXPECT_EQ(w->tabl_dop->Cell(1, 9), "0.00");
}

// The sample column shows every sample whole, the longest counts typed included: the text fits
// within the column less the grid's margins of two pixels on each side.
TEST_F(PrecisionWindowTest, SampleColumnHoldsTheWidestSample) {
  const struct {
    const char* significant;
    const char* after;
  } cases[] = {{"9", "1"}, {"14", "6"}, {"18", "0"}, {"18", "18"}};
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  const QFontMetrics metrics(w->tabl_dop->font());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.significant) + ", " + c.after);
    QTest::keyClick(TypeIntoCell(w->tabl_dop, 2, 1, c.significant), Qt::Key_Return);
    QTest::keyClick(TypeIntoCell(w->tabl_dop, 3, 1, c.after), Qt::Key_Return);
    Settle();
    const std::string shown = w->tabl_dop->Cell(1, 1);
    EXPECT_GE(shown.size(), 10u);
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(shown)) + 4, w->tabl_dop->ColWidth(1)) << shown;
  }
}

TEST_F(PrecisionWindowTest, CancelRestoresAllTwentySixValues) {
  ModelDocument& doc = Main().Document();
  for (int row = 1; row <= kPrecisionRows; ++row) {
    const PrecisionPair p = PrecisionPairOf(doc.Model.Units, doc.PowerUnits, row);
    *p.significant = 5 + row % 4;
    *p.after = row % 3;
  }
  const PrecisionValues before = Current();
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  Click(w->Button_def);
  QTest::keyClick(TypeIntoCell(w->tabl_dop, 3, 13, "9"), Qt::Key_Return);
  Settle();
  EXPECT_NE(Current(), before);
  Click(w->Esc_time);
  EXPECT_EQ(Current(), before);
}

TEST_F(PrecisionWindowTest, DefaultThenSaveWritesTheModelItsIntermediatePositionsAndThePowerUnits) {
  ModelDocument& doc = Main().Document();
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  Click(w->Button_def);
  Click(w->Save_time);
  EXPECT_EQ(State().TekDopFormOpen, 0);
  ED_IZM units;
  ED_IZM_E power;
  SetDefaultPrecision(units, power);
  const PrecisionValues expected = TakePrecision(units, power);
  EXPECT_EQ(Current(), expected);
  EXPECT_EQ(TakePrecision(doc.Model_dop.Units, doc.PowerUnits), expected);
  EXPECT_EQ(doc.PowerUnits.Precision[3], 4);
  EXPECT_EQ(doc.PowerUnits.Digits[3], 3);
}

// A cell that is not a whole number from 0 to 18 stops the save before anything is written:
// the message names the cell, which becomes current, and the window stays open.
TEST_F(PrecisionWindowTest, BadCellAppliesNothing) {
  ModelDocument& doc = Main().Document();
  const PrecisionValues model = Current();
  const ED_IZM intermediateModel = doc.Model_dop.Units;
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  TypeIntoCell(w->tabl_dop, 3, 1, "5");  // typed, not applied: a good cell before the bad one
  w->tabl_dop->CommitEditor();
  TypeIntoCell(w->tabl_dop, 2, 10, "7,9");
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Save_time);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
  EXPECT_EQ(DialogScript::Asked()[0].text, "Энергии, Значащих : \"7,9\" - не целое число от 0 до 18");
  EXPECT_EQ(State().TekDopFormOpen, 1);
  EXPECT_EQ(w->tabl_dop->Col(), 2);
  EXPECT_EQ(w->tabl_dop->Row(), 10);
  EXPECT_EQ(Current(), model);
  EXPECT_EQ(0, std::memcmp(&doc.Model_dop.Units, &intermediateModel, sizeof intermediateModel));
  // Mended, the same save goes through.
  QTest::keyClick(TypeIntoCell(w->tabl_dop, 2, 10, "19"), Qt::Key_Tab);
  w->tabl_dop->CommitEditor();
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Save_time);
  EXPECT_EQ(State().TekDopFormOpen, 1) << "19 is above 18";
  TypeIntoCell(w->tabl_dop, 2, 10, "7");
  Click(w->Save_time);
  EXPECT_EQ(State().TekDopFormOpen, 0);
  EXPECT_EQ(doc.Model.Units.LengthDigits, 5);
  EXPECT_EQ(doc.Model_dop.Units.LengthDigits, 5);
  EXPECT_EQ(doc.PowerUnits.Precision[0], 7);
}

// Close-all closes the window as Cancel does: a cell applied while it was open is put back.
TEST_F(PrecisionWindowTest, CloseAllClosesItAsCancel) {
  Main().Document().Model.Units.LengthPrecision = 8;
  TTek_dop_form* w = Open();
  ASSERT_NE(w, nullptr);
  QLineEdit* editor = TypeIntoCell(w->tabl_dop, 2, 1, "5");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  ASSERT_EQ(Main().Document().Model.Units.LengthPrecision, 5);
  Main().Item("CloseAll")->Click();
  Settle();
  EXPECT_EQ(OpenWindow(ChildWindowId::TekDopForm), nullptr);
  EXPECT_EQ(State().TekDopFormOpen, 0);
  EXPECT_EQ(Main().Document().Model.Units.LengthPrecision, 8);
}
