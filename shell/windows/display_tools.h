#pragma once
// The three display-setting dialogs (drawing symbols TLegend, point display TPoints_Tools,
// dynamics display TForce_Tools) and the windows that open them. A dialog exists at most
// once; the window whose toggle button created it is its caller, named by a caller code.
// The dialog redraws its caller and releases its caller's button only while the caller is
// open (its window-open flag is set and the window still exists).
#include <cstdint>
#include <string>

#include <QPointer>

#include "model/config_ini.h"
#include "platform/forms.h"
#include "shell/windows/program_state.h"

class ColorPanel;
class ModelDocument;
class QWidget;
class SpeedButton;
struct ProgramSettings;

// Codes of the callers of the symbols and point dialogs.
constexpr int kCallerModelEditor = 0;
constexpr int kCallerStrVM = 1;
constexpr int kCallerPositionPlans = 2;
constexpr int kCallerLoadsPlan = 3;
constexpr int kCallerCFGForm = 4;
// Codes of the callers of the dynamics dialog.
constexpr int kForceCallerLoadsPlan = 0;
constexpr int kForceCallerCFGForm = 1;

// The window-open flag of the caller of a symbols or point dialog, of a dynamics dialog;
// null for a code without a caller.
WindowFlag LegendCallerFlag(int code);
WindowFlag ForceToolsCallerFlag(int code);

// A window that opens the dialogs: its refresh and its toggle buttons.
class DisplayToolsCaller {
 public:
  virtual ~DisplayToolsCaller() = default;
  virtual void Button_ReViewClick() {}
  virtual SpeedButton* LegendButton() const { return nullptr; }
  virtual SpeedButton* PointsButton() const { return nullptr; }
  virtual SpeedButton* ForceToolsButton() const { return nullptr; }
};

// What a dialog is bound with: the caller's code, the open model, the program's settings
// (the point selection), the caller itself and the program-wide state of the windows (the
// window-open flags of the dialog and its caller).
struct DisplayToolsBinding {
  int code = 0;
  ModelDocument* document = nullptr;
  ProgramSettings* program = nullptr;
  QWidget* caller = nullptr;
  ProgramState* state = nullptr;
};

// The toggle of a caller's dialog button: pressed, it creates and binds the dialog when
// there is none and brings the dialog forward; released, it closes the dialog. The binding
// names the program state.
void LegendButtonClick(SpeedButton* button, const DisplayToolsBinding& binding);
void PointsButtonClick(SpeedButton* button, const DisplayToolsBinding& binding);
void ForceToolsButtonClick(SpeedButton* button, const DisplayToolsBinding& binding);

// A number as the dialogs show it: the shortest form of up to 15 significant digits, with the
// display decimal separator.
std::string GeneralNumberText(double value);

// What the three dialogs share: the binding, the caller (reached only while it is open) and
// the dialog's own window-open flag, cleared when it closes.
class DisplayToolsDialog : public ToolWindow {
  Q_OBJECT
 public:
  DisplayToolsDialog(QWidget* owner, ProgramState& state, WindowFlag openFlag);
  // A dialog freed without closing (its owner went) is no longer open either.
  ~DisplayToolsDialog() override;
  const DisplayToolsBinding& Binding() const { return binding_; }
  int CallerCode() const { return binding_.code; }
  // The caller while its window-open flag is set and it still exists; null otherwise.
  DisplayToolsCaller* Caller() const;
  // Runs the caller's refresh when the caller is open.
  void RefreshCaller();
  // Closes the dialog from one of its own buttons.
  void CloseDialog();

 protected:
  void Bind(const DisplayToolsBinding& binding);
  // Bind, with the refresh button shown and enabled for every caller but the calculation
  // parameters window, which has no refresh.
  void BindWithRefresh(const DisplayToolsBinding& binding, QWidget* refresh);
  // A colour panel of a config.ini colour: a click picks a colour and sets it at once.
  void LinkColorPanel(ColorPanel* panel, int32_t ModelConfig::*setting);
  // The flag of the caller of `code` for this dialog's kind.
  virtual WindowFlag CallerFlag(int code) const = 0;
  // The caller's toggle button of this dialog.
  virtual SpeedButton* CallerButton(DisplayToolsCaller& caller) const = 0;
  // A catalogue text in the interface language.
  std::string Text(int id) const;

  ProgramState& state_;

 private:
  void FormClose();
  WindowFlag openFlag_;
  DisplayToolsBinding binding_;
  QPointer<QWidget> caller_;
};