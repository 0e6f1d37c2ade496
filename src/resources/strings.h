// The string table of the main window, and the fixed texts of its messages.
//
// A command's string is its status-bar prompt, a line feed and its tool tip
// ("Open an existing document\nOpen"); either part may be empty.
#pragma once

#include <span>
#include <string_view>

#include "resources/command_ids.h"

namespace vorlane {

struct StringEntry {
    int id;
    std::u16string_view text;
};

// The string table, in ascending id order.
std::span<const StringEntry> StringTable();

// The string of id; empty when the table has none.
std::u16string_view LoadString(int id);

// The prompt shown in the status bar while the pointer rests on the command's menu
// item or toolbar button, and its tool tip.
std::u16string_view CommandStatusPrompt(CommandId command);
std::u16string_view CommandToolTip(CommandId command);

// The n-th part (from 0) of a string whose parts are separated by line feeds, such
// as the document string (window title, document name, ...); empty when absent.
std::u16string_view StringPart(std::u16string_view text, int n);

// The message shown when the print menu is opened before a file has been loaded.
inline constexpr std::u16string_view kNoFileLoadedMessage =
    u"Вы забыли загрузить список записей! (Файл - Загрузить...)";

// The sample of the font dialog: a font of the view is chosen for catalogue cards.
inline constexpr std::u16string_view kFontDialogSample = u"Каталожная карточка";

// The diagnostic lines of a main window that cannot be created.
inline constexpr std::string_view kToolbarCreateFailed = "Failed to create toolbar";
inline constexpr std::string_view kRebarCreateFailed = "Failed to create rebar";
inline constexpr std::string_view kDialogBarCreateFailed = "Failed to create dialog bar";
inline constexpr std::string_view kDialogBarAddFailed = "Failed to add dialog bar to rebar";
inline constexpr std::string_view kStatusBarCreateFailed = "Failed to create status bar";

}  // namespace vorlane
