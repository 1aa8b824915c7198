#pragma once
// The main menu of a frame: top-level menus holding command items with captions, hints,
// keyboard shortcuts and enabled / visible states. A shortcut belongs to one item only: an
// item asking for a shortcut that an earlier item already holds does not get it, so a key
// listed for two items fires the first of them instead of none.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

class MenuItem : public QObject {
  Q_OBJECT
 public:
  MenuItem(QAction* action, std::string name);

  const std::string& Name() const { return name_; }
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetHint(const std::string& hint);
  std::string Hint() const;
  // The shortcut this item fires on ("Ctrl+L"), empty when it has none.
  std::string Shortcut() const;
  bool Enabled() const;
  void SetEnabled(bool on);
  bool Visible() const;
  void SetVisible(bool on);

  // Chooses the item as the user does: runs OnClick when the item is enabled.
  void Click();
  std::function<void()> OnClick;

  QAction* Action() const { return action_; }

 private:
  QAction* action_;
  std::string name_;
};

class MainMenu : public QObject {
  Q_OBJECT
 public:
  explicit MainMenu(QMainWindow* frame);

  // A top-level menu; items are added to the last menu added.
  MenuItem* AddMenu(const std::string& name, const std::string& caption);
  // An item of the last menu, or of the submenu `parent` when given (an item made by
  // AddSubmenu). shortcut is in the "Ctrl+N" form; empty for none.
  MenuItem* AddItem(const std::string& name, const std::string& caption, const std::string& shortcut = {},
                    MenuItem* parent = nullptr);
  // An item of the last menu that opens a submenu of its own.
  MenuItem* AddSubmenu(const std::string& name, const std::string& caption);
  void AddSeparator();

  MenuItem* Find(const std::string& name) const;
  // The item that fires on the shortcut, or null.
  MenuItem* ItemForShortcut(const std::string& shortcut) const;
  const std::vector<MenuItem*>& Items() const { return items_; }

 private:
  MenuItem* Make(QAction* action, const std::string& name);
  QMenuBar* bar_;
  QMenu* current_ = nullptr;
  std::vector<MenuItem*> items_;
  std::vector<QMenu*> submenus_;
};
