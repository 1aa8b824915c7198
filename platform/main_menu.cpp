/*
 * Builds a window's menu bar and wraps each menu, submenu and entry in a MenuItem that can be
 * found by name or shortcut. AddMenu sets the current menu, and separators, submenus and entries
 * added without a parent go into it, so the order of the calls shapes the menu. A user's choice
 * arrives through the action's triggered signal and ends in the item's OnClick.
 */
#include "platform/main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt_convert.h"

// The item is a child of its action and is destroyed with it. OnClick is looked up at each
// trigger, so it can be set or replaced at any time after construction.
MenuItem::MenuItem(QAction* action, std::string name) : QObject(action), action_(action), name_(std::move(name)) {
  connect(action_, &QAction::triggered, this, [this] {
    if (OnClick) OnClick();
  });
}

void MenuItem::SetCaption(const std::string& caption) {
  action_->setText(ToQString(caption));
  if (QMenu* m = action_->menu()) m->setTitle(ToQString(caption));
}
std::string MenuItem::Caption() const { return FromQString(action_->text()); }
void MenuItem::SetHint(const std::string& hint) {
  action_->setToolTip(ToQString(hint));
  action_->setStatusTip(ToQString(hint));
}
// Read from the status tip because Qt's toolTip() falls back to the caption when no tip was set.
std::string MenuItem::Hint() const { return FromQString(action_->statusTip()); }
std::string MenuItem::Shortcut() const { return FromQString(action_->shortcut().toString(QKeySequence::PortableText)); }
bool MenuItem::Enabled() const { return action_->isEnabled(); }
void MenuItem::SetEnabled(bool on) { action_->setEnabled(on); }
bool MenuItem::Visible() const { return action_->isVisible(); }
void MenuItem::SetVisible(bool on) { action_->setVisible(on); }

// Calls the handler directly, without emitting the action's triggered signal. A disabled item does
// nothing, while a hidden one still runs.
void MenuItem::Click() {
  if (action_->isEnabled() && OnClick) OnClick();
}

MainMenu::MainMenu(QMainWindow* frame) : QObject(frame), bar_(frame->menuBar()) {}

MenuItem* MainMenu::Make(QAction* action, const std::string& name) {
  auto* item = new MenuItem(action, name);
  items_.push_back(item);
  return item;
}

MenuItem* MainMenu::AddMenu(const std::string& name, const std::string& caption) {
  current_ = bar_->addMenu(ToQString(caption));
  return Make(current_->menuAction(), name);
}

MenuItem* MainMenu::AddSubmenu(const std::string& name, const std::string& caption) {
  QMenu* parent = current_ ? current_ : bar_->addMenu(QString());
  QMenu* sub = parent->addMenu(ToQString(caption));
  submenus_.push_back(sub);
  // The submenu does not become the current menu; to fill it, pass the returned item to AddItem as
  // the parent.
  return Make(sub->menuAction(), name);
}

void MainMenu::AddSeparator() {
  if (current_) current_->addSeparator();
}

MenuItem* MainMenu::AddItem(const std::string& name, const std::string& caption, const std::string& shortcut,
                            MenuItem* parent) {
  // A parent that opens no menu counts as no parent, and the entry goes into the current menu.
  QMenu* menu = parent && parent->Action()->menu() ? parent->Action()->menu() : current_;
  if (!menu) menu = current_ = bar_->addMenu(QString());
  QAction* action = menu->addAction(ToQString(caption));
  // The first item to claim a shortcut keeps it, and a later one is added without. Qt treats a
  // shortcut shared by two active actions as ambiguous and triggers neither.
  if (!shortcut.empty() && !ItemForShortcut(shortcut)) {
    action->setShortcut(QKeySequence(ToQString(shortcut), QKeySequence::PortableText));
  }
  return Make(action, name);
}

MenuItem* MainMenu::Find(const std::string& name) const {
  for (MenuItem* item : items_)
    if (item->Name() == name) return item;
  return nullptr;
}

MenuItem* MainMenu::ItemForShortcut(const std::string& shortcut) const {
  const QKeySequence key(ToQString(shortcut), QKeySequence::PortableText);
  // Items without a shortcut hold an empty sequence, so an empty key would otherwise match the
  // first of them.
  if (key.isEmpty()) return nullptr;
  for (MenuItem* item : items_)
    if (item->Action()->shortcut() == key) return item;
  return nullptr;
}
