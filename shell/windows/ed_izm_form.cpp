/*
 * Builds the units window from one table, UnitGroups, which drives the creation, captions, layout
 * and ticking of the radio buttons. BindModel copies the stored unit indices into UnitChoices,
 * clicks change only that array, and Save_argClick writes it back to the document. A choice number
 * links the parts: it is the position in UnitChoices, in kDefaultChoices and, split at
 * kModelChoices, in the two field tables. These orders must change together.
 */
#include "shell/windows/ed_izm_form.h"

#include <algorithm>

#include "model/model_document.h"
#include "model/units.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

namespace {

// Button numbers do not follow the unit order: in group 2, RadioButton6 stands for index 1 and
// RadioButton5 for index 2. Code has to go by index, never by number.
struct UnitButton {
  int number;   // RadioButtonN
  int caption;  // catalogue id
  int index;    // the unit index it stands for
};

// A group of the window: its box, caption, buttons, the button ticked by the layout, the
// working choice it edits (-1: shown only) and the column it stands in.
struct UnitGroup {
  int box;
  int caption;
  std::vector<UnitButton> buttons;
  // A unit index, not a button number: group 1 has 2 here, which ticks RadioButton3.
  int designed;
  int choice;
  int column;
};

// Rows stack in their column in table order, and Groups is filled in the same order, so position i
// means the same group in both. Reading the row of box 4: its designed index 2 ticks
// RadioButton11, it edits choice 6 (VelocityUnit), and it stands in column 1, the middle one. The
// table is built once and stays in place, so pointers to its rows remain good.
const std::vector<UnitGroup>& UnitGroups() {
  static const std::vector<UnitGroup> groups = {
      {1, 61100, {{1, 61200, 0}, {2, 61201, 1}, {3, 61202, 2}}, 2, 0, 0},
      {2, 61101, {{4, 61203, 0}, {6, 61204, 1}, {5, 61205, 2}}, 0, 1, 0},
      {3, 61106, {{7, 61206, 0}, {9, 61207, 1}, {8, 61208, 2}}, 1, 2, 0},
      {4, 61102, {{10, 61209, 0}, {12, 61210, 1}, {11, 61211, 2}}, 2, 6, 1},
      {5, 61103, {{13, 61212, 0}, {15, 61213, 1}, {14, 61214, 2}}, 0, 7, 1},
      {9, 61107, {{26, 61215, 0}, {28, 61216, 1}, {27, 61217, 2}}, 2, 4, 0},
      {7, 61104, {{20, 61218, 0}, {22, 61219, 1}, {21, 61220, 2}}, 2, 8, 1},
      {8, 61105, {{23, 61221, 0}, {25, 61222, 1}, {24, 61223, 2}}, 0, 9, 1},
      {6, 61108, {{16, 61224, 0}, {18, 61225, 1}, {17, 61226, 2}, {19, 61227, 3}, {35, 61228, 4}}, 1, 10, 0},
      {11, 61109, {{32, 61229, 0}, {34, 61230, 1}, {33, 61231, 2}}, 2, 3, 1},
      {10, 61110, {{29, 61232, 0}, {31, 61233, 1}, {30, 61234, 2}}, 0, 5, 1},
      {12,
       61112,
       {{36, 61235, 0}, {38, 61236, 1}, {37, 61237, 2}, {42, 61238, 3}, {43, 61239, 4}, {44, 61240, 5}, {45, 61241, 6}},
       0,
       11,
       2},
      {14, 61113, {{40, 61242, 0}, {46, 61243, 1}}, 1, 12, 2},
      {13, 61114, {{39, 61249, 0}, {41, 61250, 1}}, 1, 13, 2},
      {15, 61111, {{47, 61244, 0}, {48, 61245, 1}, {49, 61246, 2}, {50, 61247, 3}, {51, 61248, 4}}, 0, -1, 2},
  };
  return groups;
}

// Where each working choice lies in the records: the eleven model quantities in the units
// record, the last three in the power units.
constexpr int32_t ED_IZM::*kModelFields[] = {&ED_IZM::LengthUnit,       &ED_IZM::AngleUnit,
                                             &ED_IZM::MassUnit,         &ED_IZM::ForceUnit,
                                             &ED_IZM::InertiaUnit,      &ED_IZM::MomentUnit,
                                             &ED_IZM::VelocityUnit,     &ED_IZM::AngularVelocityUnit,
                                             &ED_IZM::AccelerationUnit, &ED_IZM::AngularAccelerationUnit,
                                             &ED_IZM::TimeUnit};
// The number of entries in kModelFields and the point where choices pass to the power units.
// Choice 12 is thus kPowerFields[12 - 11], the specific power.
constexpr int kModelChoices = 11;
constexpr int32_t ED_IZM_E::*kPowerFields[] = {&ED_IZM_E::PowerUnit, &ED_IZM_E::SpecificPowerForm,
                                               &ED_IZM_E::EfficiencyForm};

// The default button's set, in the order of the working choices.
constexpr std::array<int, TEd_izm_form::kChoices> kDefaultChoices = {2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0, 0};

// Null for a choice that no group edits. BindModel uses the result untested, so each choice from 0
// to kChoices - 1 needs a row in the table.
const UnitGroup* GroupOfChoice(int choice) {
  for (const UnitGroup& g : UnitGroups())
    if (g.choice == choice) return &g;
  return nullptr;
}

bool HasIndex(const UnitGroup& g, int index) {
  return std::any_of(g.buttons.begin(), g.buttons.end(), [index](const UnitButton& b) { return b.index == index; });
}

}  // namespace

std::string TEd_izm_form::Text(int id) const { return LangText(state_.LangEnglish, id); }

TEd_izm_form::TEd_izm_form(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TEd_izm_form"));
  state_.EdIzmFormOpen = 1;
  SetBorderIcons(false, false, false);
  SetClosedOnlyByItself(true);
  // One slot more than the highest button number, 51, since the numbers serve directly as indices.
  // A button with a higher number needs a larger vector.
  radios_.assign(52, nullptr);
  for (const UnitGroup& g : UnitGroups()) {
    auto* box = new GroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(g.box));
    Groups.push_back(box);
    for (const UnitButton& b : g.buttons) {
      auto* r = new RadioButton(box);
      r->setObjectName(QStringLiteral("RadioButton%1").arg(b.number));
      radios_[b.number] = r;
      // The group with choice -1 gets no handler, so a click in it changes no working choice.
      if (g.choice >= 0) {
        const int choice = g.choice, index = b.index;
        // The captures are copies because the handler outlives the loop variables. The Checked
        // test makes sure that only the button now ticked stores its index.
        r->OnClick = [this, r, choice, index] {
          if (r->Checked()) UnitChoices[choice] = index;
        };
      }
    }
    for (const UnitButton& b : g.buttons)
      if (b.index == g.designed) radios_[b.number]->SetChecked(true);
  }
  Button_def = Named(new PushButton(this), "Button_def");
  Save_arg = Named(new PushButton(this), "Save_arg");
  Esc_arg = Named(new PushButton(this), "Esc_arg");
  Button_def->OnClick = [this] { Button_defClick(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  OnClose = [this] { state_.EdIzmFormOpen = 0; };
  // Layout measures the captions, so they are set first.
  Local_Interface_07();
  Layout();
  CentreInFrame();
}

TEd_izm_form::~TEd_izm_form() = default;

// Gives null for numbers outside the table: 0, negative ones, and 52 upwards.
RadioButton* TEd_izm_form::Radio(int number) const {
  return number > 0 && number < static_cast<int>(radios_.size()) ? radios_[number] : nullptr;
}

void TEd_izm_form::Local_Interface_07() {
  SetCaption(Text(61));
  for (std::size_t i = 0; i < Groups.size(); ++i) {
    Groups[i]->SetCaption(Text(UnitGroups()[i].caption));
    for (const UnitButton& b : UnitGroups()[i].buttons) radios_[b.number]->SetCaption(Text(b.caption));
  }
  Button_def->SetCaption(Text(999));
  Save_arg->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
}

// Three columns of groups, each as wide as its widest text; the buttons below them.
void TEd_izm_form::Layout() {
  constexpr int kMargin = 6;
  constexpr int kGap = 4;
  constexpr int kTitle = 26;
  constexpr int kRow = 22;
  constexpr int kMinColumn = 150;
  constexpr int kButtonHeight = 28;

  const auto& specs = UnitGroups();
  // A column starts at the minimum width and grows to its widest title or button text, with a gap
  // on both sides. All groups of a column then share that width.
  int widths[3] = {kMinColumn, kMinColumn, kMinColumn};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    GroupBox* box = Groups[i];
    int& w = widths[specs[i].column];
    w = std::max(w, WidthForText(box, box->title()) + 2 * kGap);
    for (const UnitButton& b : specs[i].buttons)
      w = std::max(w, WidthForText(radios_[b.number], radios_[b.number]->text()) + 2 * kGap);
  }
  // Each column starts where the one before it ends. With all three at the minimum of 150 they
  // start at 6, 160 and 314, and the window is 314 + 150 + 6 = 470 wide.
  int left[3] = {kMargin, 0, 0};
  left[1] = left[0] + widths[0] + kGap;
  left[2] = left[1] + widths[1] + kGap;
  int top[3] = {kMargin, kMargin, kMargin};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const int c = specs[i].column;
    // A group of three buttons is 26 + 3 * 22 + 4 = 96 high, so the next group in its column
    // starts 100 lower.
    const int height = kTitle + kRow * static_cast<int>(specs[i].buttons.size()) + kGap;
    Groups[i]->SetBounds(left[c], top[c], widths[c], height);
    int y = kTitle;
    for (const UnitButton& b : specs[i].buttons) {
      radios_[b.number]->SetBounds(kGap, y, widths[c] - 2 * kGap, kRow);
      y += kRow;
    }
    top[c] += height + kGap;
  }
  const int width = left[2] + widths[2] + kMargin;
  // The longest column decides. Its top already includes one gap below the last box, so the
  // buttons stand two gaps under it.
  const int buttonsTop = std::max({top[0], top[1], top[2]}) + kGap;
  PlaceButtonsEndingAt(width - kMargin, buttonsTop, kButtonHeight, 110, {Button_def, Save_arg, Esc_arg});
  SetClientSize(width, buttonsTop + kButtonHeight + kMargin);
}

void TEd_izm_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  if (!document_) return;
  const ED_IZM& units = document_->Model.Units;
  for (int c = 0; c < kChoices; ++c) {
    // The model's own units record is the one read; the intermediate positions' record is only
    // written, on Save.
    const int value =
        c < kModelChoices ? units.*kModelFields[c] : document_->PowerUnits.*kPowerFields[c - kModelChoices];
    // An index outside its group's table is not taken: the group keeps the unit its layout
    // ticks, and that is what a save writes.
    const UnitGroup* g = GroupOfChoice(c);
    // A stored 7 for the length is not among its indices 0 to 2, so the choice becomes the
    // designed 2. This also ensures that UnitsToPanel finds a button to tick in each group.
    UnitChoices[c] = HasIndex(*g, value) ? value : g->designed;
  }
  UnitsToPanel();
}

// Only ticks are set. The buttons of a group share one parent box, so ticking one clears the
// others, as Qt radio buttons do.
void TEd_izm_form::UnitsToPanel() {
  for (const UnitGroup& g : UnitGroups()) {
    if (g.choice < 0) continue;
    for (const UnitButton& b : g.buttons)
      if (b.index == UnitChoices[g.choice]) radios_[b.number]->SetChecked(true);
  }
}

// Changes the working choices and the ticks only; the document waits for Save. This set differs
// from the designed ticks in places: the moment (choice 5) is 2 here but 0 in the table.
void TEd_izm_form::Button_defClick() {
  UnitChoices = kDefaultChoices;
  UnitsToPanel();
}

void TEd_izm_form::Save_argClick() {
  if (document_) {
    // Every picture shows its values in the units chosen.
    const EditNote note(document_, [this] {
      // The key covers the three records that the loops below write, and the note lives until the
      // end of this block, around both loops. A further record written here belongs in the key
      // too.
      return RecordsKey(document_->Model.Units, document_->Model_dop.Units, document_->PowerUnits);
    });
    for (int c = 0; c < kModelChoices; ++c) {
      // Both records get the same index, so the model and its intermediate positions stay in the
      // same units.
      document_->Model.Units.*kModelFields[c] = UnitChoices[c];
      document_->Model_dop.Units.*kModelFields[c] = UnitChoices[c];
    }
    for (int c = kModelChoices; c < kChoices; ++c)
      document_->PowerUnits.*kPowerFields[c - kModelChoices] = UnitChoices[c];
  }
  state_.EdIzmFormOpen = 0;
  CloseSelf();
}

// The choices live only in this window until Save, so leaving without writing them is all that
// Cancel needs.
void TEd_izm_form::Esc_argClick() {
  state_.EdIzmFormOpen = 0;
  CloseSelf();
}
