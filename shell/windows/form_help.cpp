/*
 * Builds the help windows entirely in their constructors. Each takes its texts from HelpTextsFor,
 * where index 0 is Russian and 1 is English, lays both versions over each other at the same place
 * and hides one according to LangEnglish. MakeMemo and MakePicture create and place the parts. The
 * open flag is set to 1 on construction and returned to 0 by the OnClose handler, which holds a
 * reference to the program state, so that state must outlive the windows.
 */
#include "shell/windows/form_help.h"

#include "platform/image_box.h"
#include "platform/text_controls.h"
#include "shell/calc/help_texts.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

namespace {

// SetWhite is called only on request; otherwise the memo keeps its default background.
Memo* MakeMemo(QWidget* parent, const std::string& text, int left, int top, int width, int height, bool white) {
  auto* m = new Memo(parent, text);
  m->SetBounds(left, top, width, height);
  if (white) m->SetWhite(true);
  return m;
}

ImageBox* MakePicture(QWidget* parent, int left, int top, int width, int height, void (*draw)(Canvas&, int),
                      int language) {
  auto* box = new ImageBox(parent);
  box->setGeometry(left, top, width, height);
  box->ClearPicture();
  // The canvas gets its size before draw runs, since the drawing needs a surface of the final
  // dimensions. Repaint follows so that the box shows the finished picture.
  box->Picture().SetSize(width, height);
  draw(box->Picture(), language);
  box->Repaint();
  return box;
}

// These two pictures do not depend on the language. The wrappers take and ignore the number only
// to fit the function pointer type of MakePicture.
void DrawMechanism(Canvas& c, int) { DrawMechanismPicture(c); }
void DrawVectors(Canvas& c, int) { DrawVectorPicture(c); }

}  // namespace

TForm_Help1::TForm_Help1(QWidget* owner, ProgramState& state) : ToolWindow(owner) {
  state.FormHelp1Open = 1;
  const bool english = state.LangEnglish != 0;
  SetCaption(LangText(state.LangEnglish, 82));
  resize(727, 690);
  RichEdit1 = MakeMemo(this, HelpTextsFor(0).general, 0, 0, 727, 690, false);
  RichEdit2 = MakeMemo(this, HelpTextsFor(1).general, 0, 0, 727, 690, false);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  (english ? RichEdit1 : RichEdit2)->hide();
  RichEdit1->ScrollToStart();
  RichEdit2->ScrollToStart();
  OnClose = [&state] { state.FormHelp1Open = 0; };
}

TForm_Help::TForm_Help(QWidget* owner, ProgramState& state) : ToolWindow(owner) {
  state.FormHelpOpen = 1;
  const bool english = state.LangEnglish != 0;
  SetCaption(LangText(state.LangEnglish, 84));
  setFixedSize(398, 325);
  // A margin of 8 on every side gives the size: 398 - 16 = 382 wide and 325 - 16 = 309 high.
  Memo1 = MakeMemo(this, HelpTextsFor(0).dynamicNotations, 8, 8, 382, 309, true);
  Memo2 = MakeMemo(this, HelpTextsFor(1).dynamicNotations, 8, 8, 382, 309, true);
  (english ? Memo1 : Memo2)->hide();
  OnClose = [&state] { state.FormHelpOpen = 0; };
}

TForm_Help2::TForm_Help2(QWidget* owner, ProgramState& state) : ToolWindow(owner) {
  state.FormHelp2Open = 1;
  const bool english = state.LangEnglish != 0;
  SetCaption(LangText(state.LangEnglish, 83));
  setFixedSize(910, 683);
  Label1 = new Label(this, LangText(state.LangEnglish, 8300));
  Label1->SetBounds(8, 8, 894, 20);
  // Pictures stand in the left column and their texts at 452 on the right, paired by equal tops:
  // 32, 292 and 472. Moving a picture means moving both language versions of its text.
  Image1 = MakePicture(this, 8, 32, kMechanismPictureWidth, kMechanismPictureHeight, DrawMechanism, 0);
  // Only the formula is drawn once per language, so Image2 and Image4 share one place and one of
  // them must be hidden.
  Image2 = MakePicture(this, 8, 292, kFormulaPictureWidth, kFormulaPictureHeight, DrawFormulaPicture, 0);
  Image4 = MakePicture(this, 8, 292, kFormulaPictureWidth, kFormulaPictureHeight, DrawFormulaPicture, 1);
  Image3 = MakePicture(this, 8, 472, kVectorPictureWidth, kVectorPictureHeight, DrawVectors, 0);
  const HelpTexts& ru = HelpTextsFor(0);
  const HelpTexts& en = HelpTextsFor(1);
  Memo1 = MakeMemo(this, ru.positions, 452, 32, 450, 120, true);
  Memo3 = MakeMemo(this, en.positions, 452, 32, 450, 120, true);
  Memo2 = MakeMemo(this, ru.planarVector, 452, 292, 450, 170, true);
  Memo5 = MakeMemo(this, en.planarVector, 452, 292, 450, 170, true);
  Memo4 = MakeMemo(this, ru.spatialVector, 452, 472, 450, 200, true);
  Memo6 = MakeMemo(this, en.spatialVector, 452, 472, 450, 200, true);
  if (english) {
    // The casts give the list a single element type; without them the mix of Memo and ImageBox
    // pointers could not be deduced. Label1, Image1 and Image3 are in neither list because they
    // serve both languages.
    for (QWidget* w : {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Memo2), static_cast<QWidget*>(Memo4),
                       static_cast<QWidget*>(Image2)})
      w->hide();
  } else {
    for (QWidget* w : {static_cast<QWidget*>(Memo3), static_cast<QWidget*>(Memo5), static_cast<QWidget*>(Memo6),
                       static_cast<QWidget*>(Image4)})
      w->hide();
  }
  OnClose = [&state] { state.FormHelp2Open = 0; };
}

TForm_Help_Calk::TForm_Help_Calk(QWidget* owner, ProgramState& state) : ToolWindow(owner) {
  state.FormHelpCalkOpen = 1;
  const bool english = state.LangEnglish != 0;
  SetCaption(LangText(state.LangEnglish, 85));
  resize(604, 410);
  Memo1 = MakeMemo(this, HelpTextsFor(0).tableRules, 0, 0, 604, 410, false);
  Memo2 = MakeMemo(this, HelpTextsFor(1).tableRules, 0, 0, 604, 410, false);
  (english ? Memo1 : Memo2)->hide();
  OnClose = [&state] { state.FormHelpCalkOpen = 0; };
}
