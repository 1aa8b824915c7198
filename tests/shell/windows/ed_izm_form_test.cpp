// The units window: a save without change copies the model's unit indices into the
// intermediate model, a new unit shows stored values in it, default then cancel changes
// nothing, an index outside its table is never saved back, and close-all closes it as its
// cancel.
#include <cstring>

#include "model/units.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "settings_test_support.h"
#include "shell/windows/ed_izm_form.h"

namespace {

class UnitsWindowTest : public SettingsWindowTest {
 protected:
  TEd_izm_form* Open() { return OpenFromMenu<TEd_izm_form>("Vvod_ed_izm", ChildWindowId::EdIzmForm); }
};

template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

TEST_F(UnitsWindowTest, SaveWithoutChangeCopiesTheModelsUnitsIntoTheIntermediateModel) {
  ModelDocument& doc = Main().Document();
  doc.Model.Units.LengthUnit = 1;
  doc.Model.Units.TimeUnit = 4;
  doc.Model.Units.MomentUnit = 2;
  doc.Model.Units.AngularAccelerationUnit = 1;
  doc.PowerUnits.PowerUnit = 5;
  doc.Model_dop.Units = ED_IZM();
  doc.Model_dop.Units.LengthPrecision = 11;  // the intermediate model's precision pairs stay
  const ED_IZM before = doc.Model.Units;
  TEd_izm_form* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Radio(35)->Checked()) << "time index 4 ticks day";
  Click(w->Save_arg);
  EXPECT_EQ(State().EdIzmFormOpen, 0);
  EXPECT_EQ(OpenWindow(ChildWindowId::EdIzmForm), nullptr);
  EXPECT_TRUE(SameBytes(doc.Model.Units, before));
  // The intermediate model: the model's eleven unit indices, its own precision pairs.
  ED_IZM expectedIntermediate;
  expectedIntermediate.LengthPrecision = 11;
  for (auto field : {&ED_IZM::LengthUnit, &ED_IZM::AngleUnit, &ED_IZM::MassUnit, &ED_IZM::ForceUnit,
                     &ED_IZM::InertiaUnit, &ED_IZM::MomentUnit, &ED_IZM::VelocityUnit, &ED_IZM::AngularVelocityUnit,
                     &ED_IZM::AccelerationUnit, &ED_IZM::AngularAccelerationUnit, &ED_IZM::TimeUnit})
    expectedIntermediate.*field = before.*field;
  EXPECT_TRUE(SameBytes(doc.Model_dop.Units, expectedIntermediate));
  EXPECT_EQ(doc.PowerUnits.PowerUnit, 5);
}

TEST_F(UnitsWindowTest, MillimetresShowAStoredTenthOfAMetreAsOneHundred) {
  ModelDocument& doc = Main().Document();
  doc.Model.Units.LengthUnit = 2;
  TEd_izm_form* w = Open();
  ASSERT_NE(w, nullptr);
  Click(w->Radio(1));  // millimetre
  Click(w->Save_arg);
  const double stored = 0.1;
  EXPECT_EQ(doc.Model.Units.LengthUnit, 0);
  EXPECT_EQ(doc.Model_dop.Units.LengthUnit, 0);
  EXPECT_EQ(FormatByQuantity(doc.Model.Units, 0, stored * LengthUnitFactor(doc.Model.Units)), "100.000");
}

// Each moment unit the window offers names the unit the numbers are then shown in: a
// choice of dyne millimetres shows dyne millimetres (10^8 to the newton metre), one of
// kilogram-force centimetres kilogram-force centimetres, in either language.
TEST_F(UnitsWindowTest, EachMomentChoiceNamesTheUnitTheNumbersAreShownIn) {
  ModelDocument& doc = Main().Document();
  struct Case {
    int radio, index;
    const char* ru;
    const char* en;
    double factor;
  };
  const Case cases[] = {
      {29, 0, "дин•мм", "dyn•mm", 1e8}, {31, 1, "см", "kgf•cm", 10.197162129779283}, {30, 2, "Н•м", "N•m", 1}};
  for (const int language : {0, 1}) {
    State().LangEnglish = language;
    for (const Case& c : cases) {
      TEd_izm_form* w = Open();
      ASSERT_NE(w, nullptr);
      EXPECT_NE(w->Radio(c.radio)->Caption().find(language ? c.en : c.ru), std::string::npos)
          << w->Radio(c.radio)->Caption();
      // On the button's circle: the caption is shorter than the button.
      RadioButton* choice = w->Radio(c.radio);
      QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(8, choice->height() / 2));
      Click(w->Save_arg);
      ASSERT_EQ(doc.Model.Units.MomentUnit, c.index);
      EXPECT_EQ(MomentUnitFactor(doc.Model.Units), c.factor);
    }
  }
  State().LangEnglish = 0;
}

TEST_F(UnitsWindowTest, DefaultThenCancelChangesNothing) {
  ModelDocument& doc = Main().Document();
  doc.Model.Units.LengthUnit = 0;
  doc.Model.Units.AngularVelocityUnit = 0;
  doc.PowerUnits.EfficiencyForm = 1;
  const ED_IZM model = doc.Model.Units, intermediateModel = doc.Model_dop.Units;
  const ED_IZM_E power = doc.PowerUnits;
  TEd_izm_form* w = Open();
  ASSERT_NE(w, nullptr);
  Click(w->Button_def);
  // The default set shows: metre, radian per second, percent.
  EXPECT_TRUE(w->Radio(3)->Checked());
  EXPECT_TRUE(w->Radio(14)->Checked());
  EXPECT_TRUE(w->Radio(39)->Checked());
  Click(w->Esc_arg);
  EXPECT_EQ(State().EdIzmFormOpen, 0);
  EXPECT_TRUE(SameBytes(doc.Model.Units, model));
  EXPECT_TRUE(SameBytes(doc.Model_dop.Units, intermediateModel));
  EXPECT_TRUE(SameBytes(doc.PowerUnits, power));
}

// A unit index that lies outside its group's table (a damaged record in memory) is not kept:
// the group shows the unit of its layout and a save writes that unit.
TEST_F(UnitsWindowTest, IndexOutsideItsTableIsNotSavedBack) {
  ModelDocument& doc = Main().Document();
  doc.Model.Units.AngleUnit = 5;
  doc.Model.Units.TimeUnit = -1;
  doc.PowerUnits.PowerUnit = 9;
  doc.PowerUnits.SpecificPowerForm = 3;
  TEd_izm_form* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Radio(4)->Checked()) << "degree, as the window is laid out";
  Click(w->Save_arg);
  EXPECT_EQ(doc.Model.Units.AngleUnit, 0);
  EXPECT_EQ(doc.Model_dop.Units.AngleUnit, 0);
  EXPECT_EQ(doc.Model.Units.TimeUnit, 1);
  EXPECT_EQ(doc.PowerUnits.PowerUnit, 0);
  EXPECT_EQ(doc.PowerUnits.SpecificPowerForm, 1);
}

// Closing every child window (close-all) closes the window as Cancel does: a
// unit picked is not taken. It never holds up quitting the program.
TEST_F(UnitsWindowTest, CloseAllClosesItAsCancelAndItNeverHoldsUpQuitting) {
  const int32_t length = Main().Document().Model.Units.LengthUnit;
  TEd_izm_form* w = Open();
  ASSERT_NE(w, nullptr);
  w->Radio(length == 1 ? 3 : 2)->click();  // another length unit
  Main().Item("CloseAll")->Click();
  Settle();
  EXPECT_EQ(OpenWindow(ChildWindowId::EdIzmForm), nullptr);
  EXPECT_EQ(State().EdIzmFormOpen, 0);
  EXPECT_EQ(Main().Document().Model.Units.LengthUnit, length);

  ASSERT_NE(Open(), nullptr);
  DialogScript::Push(DialogAnswer::Yes());  // quit: the untouched model has nothing to save
  EXPECT_TRUE(Main().close());
  EXPECT_EQ(DialogScript::Asked().size(), 1u);
}
