// The toolbar and the status bar of the main window as data.
#pragma once

#include <span>

#include "resources/command_ids.h"

namespace vorlane {

// What a toolbar button's image shows; the window draws it.
enum class ToolbarImage {
    None,
    NewDocument,
    OpenFile,
    Blank,
    About,
    LeftArrow,
    RightArrow,
    SlantedArrow
};

struct ToolbarButton {
    CommandId command;  // 0 for a separator
    ToolbarImage image;
};

// The buttons from left to right. Their tool tips and status-bar prompts are the
// strings of their commands (CommandToolTip, CommandStatusPrompt).
std::span<const ToolbarButton> MainToolbar();

// The panes of the status bar from left to right: the message pane, then the
// indicators, each labelled with the string of its id.
std::span<const CommandId> MainStatusPanes();

}  // namespace vorlane
