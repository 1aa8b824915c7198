#pragma once
// The favourite models window: the list of "base.ini" in a grid (category, author, title,
// folder, comment), filtered by category. The open model is added, entries are removed and
// reordered, the list is saved, and the folder of an entry is opened through the main
// window's open command. Edits can only be made on the whole list; changing the filter asks
// before unsaved edits are dropped.
#include <vector>

#include "platform/forms.h"
#include "shell/calc/favourites_file.h"
#include "shell/windows/window_registry.h"

class ComboBox;
class Label;
class PushButton;
class SpeedButton;
class StringGrid;

class TOpenBase : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TOpenBase(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;

  void ArgToGridT();
  // Reads the file into the grid under the selected category and, for all categories,
  // rebuilds the category list.
  void Config_base_rt();
  // Writes the list; false (with a message) when the file could not be written.
  bool Config_base_wt();
  void ComboBox1CloseUp();
  void Add_argClick();
  void Del_argClick();
  void Button4Click();  // entry up
  void Button5Click();  // entry down
  void Button_OpenFileClick();
  void Save_argClick() { Config_base_wt(); }
  void Esc_argClick();

  // The entries the grid shows, in order (the empty row of an empty list included).
  std::vector<FavouriteEntry> GridEntries() const;
  // Whether the grid holds edits that the file does not.
  bool Modified() const;

  StringGrid* DG_ARG_T;
  SpeedButton* SpeedButton1;
  SpeedButton* SpeedButton2;
  SpeedButton* SpeedButton3;
  SpeedButton* SpeedButton4;
  Label* Label1;
  ComboBox* ComboBox1;
  PushButton* Button_OpenFile;
  PushButton* Save_arg;
  PushButton* Esc_arg;

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  void Layout();
  bool AllCategories() const;
  void ShowEntries(const std::vector<FavouriteEntry>& entries);
  void Report(const std::string& text);
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
  // The entries of the whole list as last read or saved (blank rows left out).
  std::vector<FavouriteEntry> saved_;
  int shownCategory_ = 0;  // the item of ComboBox1 the grid shows
};
