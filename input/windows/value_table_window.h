#pragma once
// ValueTableWindow: the table window of a per-position value series. It shows one series at a
// time (the current item) as a two-column grid of its key positions (position, value in
// display units), plots the whole law to the right of its control panel, and writes every
// change at once into the series file through the document's series store.
//
// How a window uses it (arguments, working time, forces, moments, points, elements ...):
//   - Derive from it, pass TableOptions to the constructor, create the window's own controls
//     in Panel1 and place them together with the controls made here (DG_ARG, the row buttons
//     Add_arg, Del_arg, SB_Up, SB_Down, SB_Anakonda0, SB_AnakondaN, Button_ReView, Save_arg,
//     Esc_arg, and PictureButton / CsvButton when the options ask for them).
//   - Override SeriesOf(item) and ItemCount() (the series and how many there are; one series:
//     item 0 and a count of 1), Scale() (display factor, quantity and units of the current
//     series) and ValueHeader() (heading of the value column).
//   - Optionally override: OnBind() (fill the window's own edits from the model),
//     ApplyItemEdits() (store those edits of the current item before the grid is written),
//     ShowItem() (captions and edits after the current item changed), OnRefresh() (what
//     "Обновить" takes from the window's own controls), ApplyEdits(saving)
//     (what Save and the close write), PictureName() (file of the picture button),
//     ReportItemCount() (the items of the report pictures, when the model may use none) and
//     AfterLoad() (after the grid was filled from the series).
//   - Call GridToArg(), ArgToGrid(), RunPanelDraw(mode), StepItem(delta), SetCurrentItem()
//     from the window's own handlers, inside Handle() so that a text that is not a number is
//     shown in an error box and a write that failed is reported once.
// The window binds to the open document (BindModel): Model, or Model_dop with the option
// `intermediate`. The run window calls RunPanelDraw(1) at each position of a replay; the
// CSV import window calls ImportColumns.
//
// Rules kept here: a row's value is stored in SI (typed / factor) and a row left as shown
// keeps its stored value exactly (no drift through the display digits); "Отменить" closes the
// window and undoes nothing (every refresh has written already, and the close writes what the
// window's close writes); every write that fails
// is reported; the position count of a table is at least 2 wherever the window sets it.
//
// A text that is not a number never keeps the window (or the program) from closing. Every way
// of closing (Cancel, the close box, close-all, the main window's quit) drops such a text, and
// so does the main window's save, which writes what the close would and keeps the window: its
// cell or edit keeps the value last accepted and the window's other edits are written. The
// user hears of each refused text once: a refresh that refuses it shows a box, and a close
// that drops a text not refused before names it in one box. "Сохранить" drops only texts
// already refused; one not yet refused stops it with its box, so it can be put right. A
// window's own edits are read at the close through ReadOrKeep.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "input/calc/key_positions.h"
#include "model/text_utils.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "shell/windows/run_order.h"
#include "shell/windows/window_registry.h"

class DocumentHost;
class Edit;
class ImageBox;
class ModelDocument;
class PushButton;
class SpeedButton;
class StringGrid;
struct MODEL;
struct ProgramSettings;

// The quantity of forces in the units record (FormatByQuantity's type): the force and
// force-field tables scale their values by it.
constexpr int kForceQuantity = 6;

struct TableOptions {
  const char* className = "";     // Qt object name (the design's class name)
  WindowFlag openFlag = nullptr;  // window-open flag, cleared when the window closes
  bool intermediate = false;      // edits Model_dop
  FewKeys fewKeys = FewKeys::EndRows;
  PositionRule positions = PositionRule::Lenient;
  bool reopenCurrent = true;          // the shown series is closed and reopened read-write (else opened if closed)
  bool itemStepping = false;          // previous / next item
  bool cycleShift = false;            // SB_Anakonda0 / SB_AnakondaN
  bool picture = false;               // PictureButton
  bool csvImport = false;             // CsvButton
  bool writeGridOnClose = true;       // the close writes the grid (and the window's edits)
  bool keepOpenWhenNotSaved = false;  // Save leaves the window open when a write failed
  bool frameEveryDraw = false;        // the chart frame is drawn afresh on every call
  bool highlightNextStep = true;      // mode 0 highlights the step leaving the selected position
  bool reportPass = true;             // ReportImagesMode skips the first plot of BindModel
  int chartRightMargin = 15;          // the chart ends this far from the window's right edge
  int clientWidth = 786;              // design client size
  int clientHeight = 502;
  int panelWidth = 261;
};

class ValueTableWindow : public MdiChildForm,
                         public ModelBound,
                         public RunPanelDrawer,
                         public ModelEditsHolder,
                         public ModelStateFollower {
  Q_OBJECT
 public:
  ValueTableWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options);
  ~ValueTableWindow() override;

  // ---- binding ----
  void BindModel(const OpenRequest& request) override;
  ModelDocument* Document() const { return doc_; }
  MODEL& BoundModel() const { return *model_; }
  int CurrentItem() const { return currentItem_; }
  const TableOptions& Options() const { return options_; }
  // Where the window shows status texts and messages: the main window, or the headless host.
  DocumentHost& Host() const;

  // ---- the table ----
  // Grid -> current series (throws ConversionError for a text that is not a number).
  virtual void GridToArg();
  // Current series -> grid.
  virtual void ArgToGrid();
  // Plot: 0 full redraw, highlight at the selected row; 1 a step of the run window,
  // highlight at the model's current position; 2 and 4 full redraw at the current position.
  void RunPanelDraw(int mode) override;
  // Replaces the data rows by `rows` (typed texts), writes them and shows the law.
  // The CSV transfer: for column index c1 and c2 (0-based) of the file's rows, each data row's
  // cell goes into the same column and row of the grid (a column the grid does not show takes
  // nothing); the grid grows to the file's rows and never shrinks, its heading and the rows
  // past the file's keep their texts; then the grid is written into the series.
  void ImportColumns(const std::vector<std::vector<std::string>>& fileRows, int c1, int c2);
  // Data rows as the grid shows them.
  std::vector<TableRow> GridRows();

  // ---- handlers ----
  void Button_ReViewClick();
  virtual void Add_argClick();
  virtual void Del_argClick();
  void SB_UpClick();
  void SB_DownClick();
  void SB_Anakonda0Click();
  void SB_AnakondaNClick();
  void decrease_tekClick() { StepItem(-1); }
  void increase_tekClick() { StepItem(1); }
  void Save_argClick();
  void Esc_argClick();
  // The main window's save: what the close writes is written (a text that is not a number
  // dropped as the close drops it) and the window stays.
  void WriteEditsIntoModel() override;
  void BeforePositionCountChange() override;
  // The grid and the chart follow the model's count of positions: a table shown at another
  // count is loaded again from its series, which the change moved (its edits were written
  // before the change). The window follows nothing else of the model's state.
  DrawnFrom StateNow() const override;
  void DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) override;
  void PictureClick();
  void CsvClick();
  bool DG_ARGKeyDown(const KeyEvent& key);
  // Saves one picture per item for the report. A window the report opened for them then closes
  // without writing the grid (it shows another item by then); one the user had open (stayOpen)
  // first writes what its close would, and afterwards shows its own item again (the report
  // gives it back its size).
  void PRN_RTF_Image(bool stayOpen = false);

  // Runs a handler body: a ConversionError ends it with an error box (false), and the files
  // it could not write are reported once at the end of the outermost handler.
  bool Handle(const std::function<void()>& body);
  // Where the failed writes of the running handler are collected.
  WriteLog& Log() { return log_; }

  // ---- controls ----
  QWidget* Panel1;
  ImageBox* Plot;  // the whole client area; the chart lies right of Panel1
  StringGrid* DG_ARG;
  SpeedButton* Add_arg;
  SpeedButton* Del_arg;
  SpeedButton* SB_Up;
  SpeedButton* SB_Down;
  SpeedButton* SB_Anakonda0;
  SpeedButton* SB_AnakondaN;
  PushButton* Button_ReView;
  PushButton* Save_arg;
  PushButton* Esc_arg;
  PushButton* PictureButton = nullptr;
  PushButton* CsvButton = nullptr;

 protected:
  // The series of item k; null when there is none.
  virtual Arg* SeriesOf(int item) = 0;
  virtual int ItemCount() const = 0;
  // How many items the report pictures (PRN_RTF_Image) cover: those the model uses, where
  // ItemCount shows one to be edited also when the model uses none.
  virtual int ReportItemCount() const { return ItemCount(); }
  virtual ValueScale Scale() const = 0;
  virtual std::string ValueHeader() const = 0;
  // Heading of the position column.
  virtual std::string PositionHeader() const { return Text(21011); }
  virtual void OnBind() {}
  virtual void ApplyItemEdits() {}
  virtual void ShowItem() {}
  // "Обновить": after the grid was written, before it is filled again.
  virtual void OnRefresh() {}
  virtual void AfterLoad() {}
  // Save (saving true) and the close: by default the window's edits of the item and the grid.
  virtual void ApplyEdits(bool saving);
  // Path of the picture of the current item; empty: no picture.
  virtual std::string PictureName(int item) const;

  // Reads one text of the window's own edits (`read` throws ConversionError for a text that
  // is not a number). While the window closes, such a text is dropped: the reading gives
  // `kept`, what the model holds, and the window's other edits are still written.
  template <class Read>
  auto ReadOrKeep(const Read& read, decltype(read()) kept) -> decltype(read()) {
    try {
      return read();
    } catch (const ConversionError& e) {
      if (!Drops(e)) throw;
      return kept;
    }
  }
  // Whether the running close drops the text of this refusal (and notes it).
  bool Drops(const ConversionError& refusal);
  // The value of `edit` (EditValue): `kept`, the value stored, while nobody typed in it, else
  // the number typed in display units divided by `factor`; through ReadOrKeep.
  double ReadReal(const Edit* edit, double factor, double kept);

  Arg* Current() { return SeriesOf(currentItem_); }
  int Positions() const;
  // Moves to item k: the shown series is closed, k's reopened, captions and grid shown.
  void SetCurrentItem(int k);
  void StepItem(int delta);
  // The position of the grid's selected row; -1 when it has none.
  int SelectedPosition();
  // A ValueScale with the model's units, for members.
  ValueScale ScaleOf(double factor, int quantity) const;
  // Writes the value of record i, keeping its key flag.
  void WriteValueOnly(int i, double value);
  // Reads the stored value of record i of the current series (0 when unreadable).
  double StoredValue(int i);
  ProgramSettings* Program() const { return program_; }
  ProgramState& State() const { return state_; }
  std::string Text(int id) const;
  void ShowRows(const std::vector<TableRow>& rows);
  void FocusGrid();

  bool CanClose() override;
  void FormClose() override;
  // The design client size, which the MDI frame gives the window when it opens.
  QSize sizeHint() const override;
  void resizeEvent(QResizeEvent* event) override;

  // Called by ApplyEdits(true): what Save should do was not all done (and was reported), so
  // the window stays open.
  void SaveNotDone() { saveNotDone_ = true; }

  // Swaps the value of the selected row with the row delta away; shifts the law by one position.
  virtual void MoveValue(int delta);
  virtual void Shift(bool left);

 private:
  // Which refused texts the running close drops: none (a refresh), those the user was told
  // of (Save), or every one (the other ways of closing).
  enum class Dropping { None, Told, Any };
  // Writes what Save (saving) or the close writes, dropping the texts `rule` lets go, and
  // names in one box the dropped ones the user had not been told of. False when a text was
  // refused (its box shown).
  bool ApplyClosing(bool saving, Dropping rule);
  void ReportWrites();
  // A number that moves with what the window edits: the model's record and the series shown.
  uint64_t EditedKey();
  SpeedButton* MakeRowButton(const char* name, const std::string& caption, int hintId);

  ProgramState& state_;
  TableOptions options_;
  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
  MODEL* model_ = nullptr;
  int currentItem_ = 0;
  std::vector<TableRow> origins_;  // what the table showed in each data row
  WriteLog log_;
  int depth_ = 0;
  bool closeWithoutApply_ = false;
  bool saveNotDone_ = false;
  Dropping dropping_ = Dropping::None;
  std::vector<std::string> dropped_;  // refusals the running close dropped
  std::set<std::string> told_;        // refusals the user has seen in a box
  // The pictures of the curve's stretches (DrawPointStretches).
  std::vector<DrawingCache> pointStretches_;
};
