/*
 * Pairs key combinations with the commands they send and hands them out as a view of constant
 * static data, valid for the whole run. Undo, cut, copy and paste have two key combinations each.
 */
#include "resources/accelerators.h"

namespace vorlane {

namespace {

// clang-format off
constexpr Accelerator kMainAccelerators[] = {
    {"Ctrl+N", cmd::kFileNew},
    {"Ctrl+O", cmd::kFileOpen},
    {"Ctrl+S", cmd::kFileAdd},
    {"Ctrl+P", cmd::kFilePrint},
    {"Ctrl+Z", cmd::kEditUndo},
    {"Ctrl+X", cmd::kEditCut},
    {"Ctrl+C", cmd::kEditCopy},
    {"Ctrl+V", cmd::kEditPaste},
    {"Alt+Backspace", cmd::kEditUndo},
    {"Shift+Del", cmd::kEditCut},
    {"Ctrl+Ins", cmd::kEditCopy},
    {"Shift+Ins", cmd::kEditPaste},
    {"F6", cmd::kNextPane},
    {"Shift+F6", cmd::kPrevPane},
};
// clang-format on

}  // namespace

std::span<const Accelerator> MainAccelerators() {
    return kMainAccelerators;
}

}  // namespace vorlane
