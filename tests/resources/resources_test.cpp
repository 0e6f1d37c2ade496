/*
 * Holds the expected user interface tables as literals and compares the resource tables with them
 * entry by entry: menus, accelerators, toolbar, status panes, dialog bars and strings. Command ids
 * tie the tables together, so some tests cross from one to another: a shortcut shown in a menu is
 * looked up among the accelerators, and a toolbar button's tip is found through its command. A
 * deliberate change to a resource therefore needs the matching literal changed here, sometimes in
 * more than one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/accelerators.h"
#include "resources/command_ids.h"
#include "resources/dialog_bars.h"
#include "resources/menu.h"
#include "resources/strings.h"
#include "resources/toolbar.h"

namespace vorlane {
namespace {

// One expected entry of a menu: a popup by its title, an item by its text and
// command, or a separator.
struct Expected {
    MenuEntryKind kind;
    std::u16string_view text;
    // 0 for popups and separators, which carry no command of their own.
    CommandId command;
};

constexpr Expected Sep() {
    return {MenuEntryKind::Separator, u"", 0};
}

// Finds a popup of the menu bar by its exact title, ampersand included. An unknown title is
// recorded as a failure without stopping the test, so a valid entry still has to be returned.
const MenuEntry& PopupNamed(std::u16string_view title) {
    for (const MenuEntry& entry : MainMenu()) {
        if (entry.kind == MenuEntryKind::Popup && entry.text == title) {
            return entry;
        }
    }
    ADD_FAILURE() << "no popup of that title";
    // Static because the function returns a reference, which must stay valid after the return.
    static const MenuEntry kNone{};
    return kNone;
}

// Compares a menu level with its expected entries in order. Only kind, text and command are
// checked; graying has its own test below.
void ExpectEntries(std::span<const MenuEntry> actual, const std::vector<Expected>& expected) {
    // The loop indexes both lists by the same number, so a difference in length has to end the
    // function here. It ends only this helper; the calling test runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].command, expected[i].command);
    }
}

using Item = Expected;
constexpr MenuEntryKind kItem = MenuEntryKind::Item;
constexpr MenuEntryKind kPopup = MenuEntryKind::Popup;

// The bar mixes popups with items that act directly and has a separator of its own, so code
// walking it can't assume that a top entry has items under it.
TEST(MainMenu, BarFromLeftToRight) {
    ExpectEntries(MainMenu(), {
                                  {kPopup, u"&Файл", 0},
                                  {kPopup, u"&Редактор", 0},
                                  {kPopup, u"&Вид", 0},
                                  {kPopup, u"Показать", 0},
                                  {kItem, u"Пред.", cmd::kPrevRecord},
                                  {kItem, u"След.", cmd::kNextRecord},
                                  {kItem, u"Перейти", cmd::kGotoRecord},
                                  {kPopup, u"&Настройки", 0},
                                  {kItem, u"Шрифт", cmd::kChooseFont},
                                  Sep(),
                                  {kPopup, u"Печать карточек", 0},
                                  {kPopup, u"&Справка", 0},
                              });
}

struct PopupCase {
    // Becomes the last part of the test's name, where googletest accepts only ASCII letters,
    // digits and underscores. That is why the Cyrillic title is kept apart from it.
    const char* name;
    std::u16string_view title;
    std::vector<Expected> items;
};

// Found by googletest through the namespace of PopupCase, so it must stay beside the type. It
// makes a failure show the short name in place of a dump of the struct.
void PrintTo(const PopupCase& popup, std::ostream* os) {
    *os << popup.name;
}

class MainMenuPopup : public testing::TestWithParam<PopupCase> {};

TEST_P(MainMenuPopup, ItemsInOrder) {
    ExpectEntries(PopupNamed(GetParam().title).items, GetParam().items);
}

// Gives each popup of the bar a test of its own, such as Popups/MainMenuPopup.ItemsInOrder/File.
// Commands are written as numbers, not as cmd constants, so a constant given another value is
// noticed even when the rest of the program still agrees with itself. Entries with an empty text
// but a command are items; only Sep() stands for a separator. A popup added to the menu needs a
// case here as well as an entry in the bar test.
INSTANTIATE_TEST_SUITE_P(
    Popups, MainMenuPopup,
    testing::Values(
        PopupCase{"File",
                  u"&Файл",
                  {
                      {kItem, u"&Загрузить...\tCtrl+O", 57601},
                      {kItem, u"&Добавить\tCtrl+S", 32779},
                      {kItem, u"&Сохранить Как", 32778},
                      {kItem, u"&Сохранить Как (список)", 32775},
                      Sep(),
                      {kItem, u"", 32785},
                      {kItem, u"", 32786},
                      {kItem, u"Сохранить как (перечень номеров записей с ошибками)", 32787},
                      {kItem, u"Сохранить настройки формата в файле", 32808},
                      {kItem, u"Загрузить настройки из файла", 32809},
                      {kItem, u"Восстановить исходные настройки", 32810},
                      {kItem, u"&Печать...\tCtrl+P", 57607},
                      {kItem, u"&Печать карт.", 32780},
                      {kItem, u"Предварительный &просмотр", 57609},
                      {kItem, u"Параметры &печати...", 57606},
                      Sep(),
                      {kItem, u"Используемый файл", 57616},
                      Sep(),
                      {kItem, u"Выход", 57665},
                  }},
        PopupCase{"Edit", u"&Редактор", {Sep(), {kItem, u"&Копировать\tCtrl+C", 57634}}},
        PopupCase{"View",
                  u"&Вид",
                  {{kItem, u"&Панель инструментов", 59392}, {kItem, u"&Строка статуса", 59393}}},
        PopupCase{"Show",
                  u"Показать",
                  {
                      {kItem, u"Биб. карточка", 32771},
                      {kItem, u"Поля RUSMARC", 32772},
                      {kItem, u"", 32784},
                      {kItem, u"Ошибки записи", 32783},
                  }},
        PopupCase{"Settings",
                  u"&Настройки",
                  {
                      {kItem, u"&Виды проверок качества", 32788},
                      {kItem, u"&Проверяемые поля", 32789},
                      {kItem, u"Форма вывода протокола ошибок", 32795},
                      {kItem, u"Форма вывода списка", 32796},
                      {kItem, u"Настройка формата: обязательность полей", 32797},
                      {kItem, u"Настройка формата: неповторяемость полей", 32798},
                      {kItem, u"Настройка формата: поля 0-го блока", 32799},
                      {kItem, u"Настройка формата: поля 1-го блока", 32800},
                      {kItem, u"Настройка формата: поля 2-го блока", 32801},
                      {kItem, u"Настройка формата: поля 3-го блока", 32802},
                      {kItem, u"Настройка формата: поля 5-го блока", 32803},
                      {kItem, u"Настройка формата: поля 6-го блока", 32804},
                      {kItem, u"Настройка формата: поля 7-го блока", 32805},
                      {kItem, u"Настройка формата: поля 8-го блока", 32806},
                      {kItem, u"Кодировка формы", 32811},
                  }},
        PopupCase{"PrintCards",
                  u"Печать карточек",
                  {{kItem, u"Формы вывода библ. описаний", 32816}, {kItem, u"", 32814}}},
        PopupCase{"Help", u"&Справка", {{kItem, u"&О программе", 57670}}}),
    [](const testing::TestParamInfo<PopupCase>& param) { return std::string(param.param.name); });

// Collects the grayed entries of the bar and of the level below it. Comparing the whole list
// demands exactly one: a second grayed entry fails, and so does none.
TEST(MainMenu, OnlyTheRecentFileStandInIsGrayed) {
    std::vector<CommandId> grayed;
    for (const MenuEntry& top : MainMenu()) {
        if (top.grayed) {
            grayed.push_back(top.command);
        }
        for (const MenuEntry& item : top.items) {
            if (item.grayed) {
                grayed.push_back(item.command);
            }
        }
    }
    EXPECT_EQ(grayed, std::vector<CommandId>{cmd::kFileMruFile1});
}

// The label keeps its ampersand, and the tab belongs to neither part. Without a tab the whole text
// is the label and the shortcut is empty, which the accelerator test below uses to pass over items
// without one.
TEST(MenuItemText, SplitsLabelAndShortcutAtTheTab) {
    EXPECT_EQ(MenuItemLabel(u"&Загрузить...\tCtrl+O"), u"&Загрузить...");
    EXPECT_EQ(MenuItemShortcutText(u"&Загрузить...\tCtrl+O"), u"Ctrl+O");
    EXPECT_EQ(MenuItemLabel(u"Выход"), u"Выход");
    EXPECT_EQ(MenuItemShortcutText(u"Выход"), u"");
    EXPECT_EQ(MenuItemLabel(u""), u"");
}

TEST(MainAccelerators, KeysOfTheCommands) {
    std::vector<std::pair<std::string, CommandId>> actual;
    for (const Accelerator& accelerator : MainAccelerators()) {
        actual.emplace_back(std::string(accelerator.keys), accelerator.command);
    }
    // One command may have several keys, as 57634 has both Ctrl+C and Ctrl+Ins, so the pairs are
    // compared and not a map by command.
    std::vector<std::pair<std::string, CommandId>> expected = {
        {"Ctrl+O", 57601},    {"Ctrl+S", 32779},   {"Ctrl+P", 57607},    {"Ctrl+C", 57634},
        {"Ctrl+Ins", 57634},  {"Ctrl+X", 57635},   {"Shift+Del", 57635}, {"Ctrl+V", 57637},
        {"Shift+Ins", 57637}, {"Ctrl+N", 57600},   {"Ctrl+Z", 57643},    {"Alt+Backspace", 57643},
        {"F6", 57680},        {"Shift+F6", 57681},
    };
    // Sorting both lists leaves the order of the table free, while a missing, extra or repeated
    // pair still fails.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
}

// A shortcut shown in a menu item's text is a key of the accelerator table for the
// item's command, so what the menu promises is what the key does.
TEST(MainAccelerators, CoverEveryShortcutShownInTheMenu) {
    // Counts the shortcuts met, because the loop would also pass if no item showed one.
    int shown = 0;
    for (const MenuEntry& top : MainMenu()) {
        for (const MenuEntry& item : top.items) {
            std::u16string_view keys = MenuItemShortcutText(item.text);
            if (keys.empty()) {
                continue;
            }
            ++shown;
            // Narrows each character to char so that it can be compared with the accelerator's
            // keys. This holds for ASCII shortcut texts only.
            std::string ascii(keys.begin(), keys.end());
            // The key and the command must match in the same accelerator; a key that exists for
            // another command doesn't count. The begin and end come from two calls, so
            // MainAccelerators() has to give the same storage each time.
            bool found = std::any_of(
                MainAccelerators().begin(), MainAccelerators().end(),
                [&](const Accelerator& a) { return a.keys == ascii && a.command == item.command; });
            EXPECT_TRUE(found) << ascii;
        }
    }
    EXPECT_EQ(shown, 4);  // Загрузить, Добавить, Печать, Копировать
}

// Tips are not read from the buttons but looked up by command, so this test also fails when a
// string of the string table changes.
TEST(MainToolbar, ButtonsInOrderWithTheirToolTips) {
    struct Button {
        CommandId command;
        std::u16string_view tip;
    };
    const std::vector<Button> expected = {
        {cmd::kFileNew, u"New"},
        {cmd::kFileOpen, u"Open"},
        {cmd::kUnhandledToolbarButton, u""},
        {0, u""},  // separator
        {cmd::kAppAbout, u"About"},
        {cmd::kPrevRecord, u"Previous"},
        {cmd::kNextRecord, u"Next"},
        {cmd::kGotoRecord, u"Goto"},
    };
    std::span<const ToolbarButton> buttons = MainToolbar();
    // Must stop the test on a difference, since the loop and the check of button 3 after it index
    // without looking at the size.
    ASSERT_EQ(buttons.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "button " << i);
        EXPECT_EQ(buttons[i].command, expected[i].command);
        EXPECT_EQ(CommandToolTip(buttons[i].command), expected[i].tip);
    }
    // Button 3 is the separator, which has command 0 and no picture.
    EXPECT_EQ(buttons[3].image, ToolbarImage::None);
}

// The order is the order of the panes. The id of a lock key pane is also the id of its caption in
// the string table, as the LoadString calls show.
TEST(MainStatusPanes, MessagePaneThenTheThreeLockKeys) {
    std::vector<CommandId> panes(MainStatusPanes().begin(), MainStatusPanes().end());
    EXPECT_EQ(panes, (std::vector<CommandId>{cmd::kStatusMessagePane, cmd::kIndicatorCaps,
                                             cmd::kIndicatorNum, cmd::kIndicatorScroll}));
    EXPECT_EQ(LoadString(cmd::kIndicatorCaps), u"CAP");
    EXPECT_EQ(LoadString(cmd::kIndicatorNum), u"NUM");
    EXPECT_EQ(LoadString(cmd::kIndicatorScroll), u"SCRL");
}

TEST(MainDialogBars, TheTenBarsInTheOrderTheRebarTakesThem) {
    struct Control {
        BarControlKind kind;
        // Unique only within a bar: the edits of bars 130, 131 and 132 all have the id 1000, and
        // the labels share -1. A control has to be looked up through its bar.
        int id;
        std::u16string_view text;
        bool disabled;
        // Defaults to false so that only the rows of read-only edits need to spell it out.
        bool readOnly = false;
    };
    struct Bar {
        int id;
        int width;
        int height;
        std::vector<Control> controls;
    };
    constexpr auto kLabel = BarControlKind::Label;
    constexpr auto kEdit = BarControlKind::Edit;
    constexpr auto kCombo = BarControlKind::DropDownCombo;
    const std::vector<Bar> expected = {
        {130, 56, 15, {{kLabel, -1, u"Тек.", false}, {kEdit, 1000, u"", true}}},
        {131, 70, 13, {{kLabel, -1, u"Всего", false}, {kEdit, 1000, u"", true}}},
        {132, 95, 16, {{kLabel, -1, u"Номер", false}, {kEdit, 1000, u"", false}}},
        {133, 128, 14, {{kLabel, -1, u"Связи многотома", false}, {kCombo, 1001, u"", false}}},
        {142, 109, 16, {{kLabel, -1, u"Связи-аналит.", false}, {kCombo, 1004, u"", false}}},
        {144,
         153,
         12,
         {{kLabel, -1, u"Другие связи 4-го блока", false}, {kCombo, 1005, u"", false}}},
        // The error flag, the end-of-file warning and the settings status are read,
        // not grayed.
        {148, 100, 14, {{kEdit, 1007, u"", false, true}}},
        {155, 240, 15, {{kEdit, 1210, u"", false, true}}},
        {172, 251, 14, {{kEdit, 2039, u"", false, true}}},
        {135, 84, 12, {{BarControlKind::Progress, 1002, u"", false}}},
    };
    std::span<const DialogBarTemplate> bars = MainDialogBars();
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t b = 0; b < expected.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "bar " << expected[b].id);
        EXPECT_EQ(bars[b].id, expected[b].id);
        EXPECT_EQ(bars[b].width, expected[b].width);
        EXPECT_EQ(bars[b].height, expected[b].height);
        ASSERT_EQ(bars[b].controls.size(), expected[b].controls.size());
        for (std::size_t c = 0; c < expected[b].controls.size(); ++c) {
            EXPECT_EQ(bars[b].controls[c].kind, expected[b].controls[c].kind);
            EXPECT_EQ(bars[b].controls[c].id, expected[b].controls[c].id);
            EXPECT_EQ(bars[b].controls[c].text, expected[b].controls[c].text);
            EXPECT_EQ(bars[b].controls[c].disabled, expected[b].controls[c].disabled);
            EXPECT_EQ(bars[b].controls[c].readOnly, expected[b].controls[c].readOnly);
        }
        // Compares addresses, not contents: the lookup must return the entry of the table itself
        // and not a copy.
        EXPECT_EQ(FindDialogBar(expected[b].id), &bars[b]);
    }
    // 134 lies between ids in use but belongs to no bar, and an unknown id gives null.
    EXPECT_EQ(FindDialogBar(134), nullptr);
    // The current-record and settings-status edits scroll their text; the others not.
    EXPECT_TRUE(FindDialogBar(bar::kCurrentRecord)->controls[1].autoScroll);
    // Index 0 because this bar holds nothing but its edit; in the two bars checked around it a
    // label comes first and the edit is 1.
    EXPECT_TRUE(FindDialogBar(bar::kSettingsStatus)->controls[0].autoScroll);
    EXPECT_FALSE(FindDialogBar(bar::kRecordCount)->controls[1].autoScroll);
}

// The strict comparison of neighbours covers both claims: a repeated id fails just as one out of
// order does.
TEST(StringTable, IdsAscendAndAreUnique) {
    std::span<const StringEntry> table = StringTable();
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].id, table[i].id) << table[i].id;
    }
}

TEST(StringTable, TitlesOfTheWindowAndItsDocument) {
    EXPECT_EQ(LoadString(str::kAppTitle), u"quillet");
    // Six line breaks make seven parts, numbered from 0. Part 1 is empty because two breaks follow
    // each other, and part 6 is the last. Part 7 doesn't exist and is also given as empty, so a
    // caller can't tell a missing part from an empty one.
    EXPECT_EQ(LoadString(str::kMainFrame),
              u"quillet\n\nQuillet\n\n\nQuillet.Document\nQuillet Document");
    EXPECT_EQ(StringPart(LoadString(str::kMainFrame), 0), u"quillet");
    EXPECT_EQ(StringPart(LoadString(str::kMainFrame), 1), u"");
    EXPECT_EQ(StringPart(LoadString(str::kMainFrame), 6), u"Quillet Document");
    EXPECT_EQ(StringPart(LoadString(str::kMainFrame), 7), u"");
    EXPECT_EQ(LoadString(str::kIdleMessage), u"Ready");
}

// A command's prompt and its tool tip are separate, and either may be absent. Absence shows as an
// empty text and not as an error, down to a command with no string at all.
TEST(StringTable, PromptAndToolTipOfACommand) {
    EXPECT_EQ(CommandStatusPrompt(cmd::kFileOpen), u"Open an existing document");
    EXPECT_EQ(CommandToolTip(cmd::kFileOpen), u"Open");
    // Only a tool tip: no prompt.
    EXPECT_EQ(CommandStatusPrompt(cmd::kNextRecord), u"");
    EXPECT_EQ(CommandToolTip(cmd::kNextRecord), u"Next");
    // Only a prompt: no tool tip.
    EXPECT_EQ(CommandStatusPrompt(cmd::kFileMruFile1), u"Open this document");
    EXPECT_EQ(CommandToolTip(cmd::kFileMruFile1), u"");
    // No string at all.
    EXPECT_EQ(LoadString(cmd::kUnhandledToolbarButton), u"");
    EXPECT_EQ(CommandToolTip(cmd::kUnhandledToolbarButton), u"");
}

// The message quotes the menu path in words, so renaming the File popup or its first item means
// changing this text too.
TEST(Messages, NoFileLoadedText) {
    EXPECT_EQ(kNoFileLoadedMessage, u"Вы забыли загрузить список записей! (Файл - Загрузить...)");
}

}  // namespace
}  // namespace vorlane
