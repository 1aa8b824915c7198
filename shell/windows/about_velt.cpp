/*
 * Builds the fixed-size about box and keeps its translated texts apart from its layout. The
 * constructor draws the icon, places the labels and the button, then calls Local_Interface_About.
 * That method reads the language from the shared program state at each call, so calling it again
 * after a language change is enough to refresh the texts.
 */
#include "shell/windows/about_velt.h"

#include "platform/image_box.h"
#include "platform/text_controls.h"
#include "texts/lang_text.h"

namespace {

// The program icon: a small lever mechanism on a blue square.
void DrawProgramIcon(Canvas& c) {
  c.SetBrushColor(MakeColor(0, 64, 160));
  c.FillRect({0, 0, c.Width(), c.Height()});
  c.SetPenColor(kColorWhite);
  c.SetPenWidth(3);
  c.MoveTo(6, 26);
  c.LineTo(12, 8);
  c.LineTo(26, 14);
  c.LineTo(22, 26);
}

}  // namespace

TAboutVELT::TAboutVELT(QWidget* owner, const ProgramState& state) : ModalForm(owner), state_(state) {
  setFixedSize(298, 248);
  ProgramIcon = new ImageBox(this);
  ProgramIcon->setGeometry(16, 16, 32, 32);
  ProgramIcon->ClearPicture();
  // The size is set before drawing because DrawProgramIcon fills the canvas to its own width and
  // height.
  ProgramIcon->Picture().SetSize(32, 32);
  DrawProgramIcon(ProgramIcon->Picture());
  ProductName = new Label(this, "ВЕЛТ");
  ProductName->SetFont(true, 32, true);
  ProductName->SetBounds(64, 8, 220, 40);
  ProductNameLatin = new Label(this, "(VELT)");
  ProductNameLatin->SetFont(true, 24, true);
  ProductNameLatin->SetBounds(64, 48, 220, 32);
  Version = new Label(this, "Version   23.03.14");
  Version->SetBounds(64, 86, 220, 18);
  Comments = new Label(this);
  Comments->SetAlign(TextAlign::Centre);
  Comments->SetWordWrap(true);
  Comments->SetBounds(16, 110, 266, 86);
  OKButton = new PushButton(this, "OK");
  OKButton->SetBounds(111, 208, 75, 25);
  OKButton->setDefault(true);
  OKButton->OnClick = [this] { EndModal(kModalOk); };
  // Comes last because it writes to Comments, which has to exist by then.
  Local_Interface_About();
}

void TAboutVELT::Local_Interface_About() {
  SetCaption(LangText(state_.LangEnglish, 81));
  Comments->SetCaption(LangText(state_.LangEnglish, 811));
}
