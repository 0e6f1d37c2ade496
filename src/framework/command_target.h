// Commands by id, as the main window routes them: a command from a menu item, a
// toolbar button or an accelerator goes to the view first, then to the document, the
// frame and the application; the first of them that maps a handler for the id runs
// it. Before a menu opens, and while the window is idle for the toolbar, each command
// is offered the same way to an update handler, which decides whether its item or
// button is enabled or checked. A command with neither an update handler nor a
// command handler anywhere on that road is shown disabled.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include <QString>

#include "resources/command_ids.h"

class QAction;

namespace vorlane::framework {

// What an update handler decides for one command. Bound to the menu item or toolbar
// button being updated, or to nothing when the framework only asks whether the
// command may run.
class CommandUi {
  public:
    explicit CommandUi(CommandId id, QAction* action = nullptr) : id_(id), action_(action) {}

    CommandId id() const { return id_; }
    QAction* action() const { return action_; }

    void Enable(bool on = true);
    // 0 clear, 1 checked, 2 indeterminate (shown checked).
    void SetCheck(int check = 1);
    void SetText(const QString& text);

    bool enabled() const { return enabled_; }
    bool enableChanged() const { return enableChanged_; }
    int check() const { return check_; }

  private:
    CommandId id_;
    QAction* action_;
    bool enabled_ = true;
    bool enableChanged_ = false;
    int check_ = 0;
};

// The notifications of dialog-bar controls that the window routes like commands.
enum class Notification {
    EditChange,       // the text of an edit changed, by the user or by the program
    SelectionChange,  // the user picked an entry of a combo box's list
};

// Something that commands are routed to: its map of command, update and
// notification handlers.
class CommandTarget {
  public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CommandUi&)>;

    CommandTarget() = default;
    virtual ~CommandTarget();
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // A later mapping of the same id replaces the earlier one.
    void MapCommand(CommandId id, Handler handler);
    void MapUpdate(CommandId id, UpdateHandler handler);
    void MapNotification(int controlId, Notification code, Handler handler);

    bool HasCommandHandler(CommandId id) const { return commands_.count(id) != 0; }
    bool HasUpdateHandler(CommandId id) const { return updates_.count(id) != 0; }

    // Each runs the mapped handler and reports whether there was one.
    bool HandleCommand(CommandId id);
    bool HandleUpdate(CommandUi& ui);
    bool HandleNotification(int controlId, Notification code);

  private:
    std::map<CommandId, Handler> commands_;
    std::map<CommandId, UpdateHandler> updates_;
    std::map<std::pair<int, Notification>, Handler> notifications_;
};

}  // namespace vorlane::framework
