// The accelerator table of the main window: the keys that send a command whatever
// has the focus in the window, whether or not the command has a menu item.
#pragma once

#include <span>
#include <string_view>

#include "resources/command_ids.h"

namespace vorlane {

struct Accelerator {
    // The key with its modifiers, written as "Ctrl+O", "Shift+Del", "Alt+Backspace",
    // "F6": modifier names joined by "+" in the order Ctrl, Shift, Alt, then the key.
    std::string_view keys;
    CommandId command;
};

std::span<const Accelerator> MainAccelerators();

}  // namespace vorlane
