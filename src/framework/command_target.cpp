/*
 * Maps ids to handlers and runs the one found for a command, an update or a notification. The
 * Handle methods return false when nothing is mapped, so that a caller can offer the id to another
 * target. CommandUi records what an update handler decides and passes it to the bound action, if
 * there is one.
 */
#include "framework/command_target.h"

#include <QAction>

namespace vorlane::framework {

void CommandUi::Enable(bool on) {
    enabled_ = on;
    // Set for Enable(true) as well, which tells a handler that decided from one that left the
    // default alone.
    enableChanged_ = true;
    if (action_ != nullptr) {
        action_->setEnabled(on);
    }
}

void CommandUi::SetCheck(int check) {
    check_ = check;
    if (action_ != nullptr) {
        // An action ignores setChecked until it is checkable, so this comes first.
        action_->setCheckable(true);
        action_->setChecked(check != 0);
    }
}

void CommandUi::SetText(const QString& text) {
    if (action_ != nullptr) {
        action_->setText(text);
    }
}

CommandTarget::~CommandTarget() = default;

void CommandTarget::MapCommand(CommandId id, Handler handler) {
    commands_[id] = std::move(handler);
}

void CommandTarget::MapUpdate(CommandId id, UpdateHandler handler) {
    updates_[id] = std::move(handler);
}

void CommandTarget::MapNotification(int controlId, Notification code, Handler handler) {
    notifications_[{controlId, code}] = std::move(handler);
}

bool CommandTarget::HandleCommand(CommandId id) {
    auto it = commands_.find(id);
    if (it == commands_.end()) {
        return false;
    }
    // A copy, so that a handler may remap its own command while it runs.
    Handler handler = it->second;
    handler();
    return true;
}

bool CommandTarget::HandleUpdate(CommandUi& ui) {
    auto it = updates_.find(ui.id());
    if (it == updates_.end()) {
        return false;
    }
    UpdateHandler handler = it->second;
    handler(ui);
    return true;
}

bool CommandTarget::HandleNotification(int controlId, Notification code) {
    auto it = notifications_.find({controlId, code});
    if (it == notifications_.end()) {
        return false;
    }
    Handler handler = it->second;
    handler();
    return true;
}

}  // namespace vorlane::framework
