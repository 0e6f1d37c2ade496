// The menu bar of the main window as data: its popups and plain items from left to
// right, each popup's items from top to bottom, with their texts as the user sees
// them ("&" marks the access key, a tab separates the shortcut's text).
#pragma once

#include <span>
#include <string_view>

#include "resources/command_ids.h"

namespace vorlane {

enum class MenuEntryKind { Popup, Item, Separator };

struct MenuEntry {
    MenuEntryKind kind;
    std::u16string_view text;
    CommandId command;                 // 0 for popups and separators
    bool grayed;                       // shown disabled until something enables it
    std::span<const MenuEntry> items;  // the contents of a popup
};

// The menu bar of the main window.
std::span<const MenuEntry> MainMenu();

// The part of an item's text before the tab (the label with its access key), and the
// part after it (the shortcut as the menu shows it; empty when there is no tab).
std::u16string_view MenuItemLabel(std::u16string_view text);
std::u16string_view MenuItemShortcutText(std::u16string_view text);

}  // namespace vorlane
