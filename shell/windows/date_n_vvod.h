#pragma once
// The directories and files window: the report viewer program, whether reports open in the
// background, and the program, report data, template, finished reports and temporary
// folders. It reads "print.cfg" when it opens and writes it on Save once the folders and the
// template are found. It can search for word processors and viewers installed on the
// machine: the search runs on its own thread, can be started only once at a time, and
// closing the window stops it.
#include <memory>
#include <string>

#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class BackgroundJob;
class CheckBox;
class Edit;
class Label;
class Memo;
class PushButton;
struct ProgramSettings;
struct ViewerSearchResult;

class TDate_N_vvod : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TDate_N_vvod(MdiFrame* frame, ProgramState& state);
  ~TDate_N_vvod() override;

  void BindModel(const OpenRequest& request) override;

  void Local_Interface1();
  void FormCreate();
  void Button0Click();  // viewer program
  void Button1Click();  // program folder
  void Button2Click();  // report data folder
  void Button3Click();  // template file
  void Button4Click();  // finished reports folder
  void Button5Click();  // temporary folder
  // Save: false when a folder or the template is missing or the file could not be written
  // (the window stays open).
  bool Button6Click();
  void Button7Click();   // all paths from the program folder
  void Button8Click();   // cancel
  void Button9Click();   // search for a viewer
  void Button10Click();  // take the result line under the caret
  void CheckBox55Click();

  // Whether a search is running.
  bool Searching() const;

  Label* Label29;
  Edit* Edit10;
  PushButton* Button0;
  CheckBox* CheckBox55;
  PushButton* Button9;
  Label* Label2;
  Memo* Memo1;
  PushButton* Button10;
  Label* Label25;
  Edit* Edit6;
  PushButton* Button1;
  Label* Label24;
  Edit* Edit5;
  PushButton* Button2;
  Label* Label27;
  Edit* Edit7;
  PushButton* Button3;
  Label* Label28;
  Edit* Edit8;
  PushButton* Button4;
  Label* Label31;
  Edit* Edit9;
  PushButton* Button5;
  PushButton* Button7;
  PushButton* Button6;
  PushButton* Button8;

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  void Layout();
  void FillEdits();
  void SearchEnded();
  void PickFile(Edit* edit, std::string& setting, const char* title);
  void PickDirectory(Edit* edit, std::string& setting, const char* title);
  bool Check(bool ok, int message, const std::string& path);
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
  BackgroundJob* search_ = nullptr;
  std::shared_ptr<ViewerSearchResult> found_;
};
