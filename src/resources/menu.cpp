/*
 * Builds the main window's menu as a constant tree. Each popup has its own array of entries, and
 * the menu bar's array refers to these through spans, so the arrays must be defined before it and
 * live as long as it does, which static storage ensures. Two helpers split an entry's text at the
 * tab into label and shortcut.
 */
#include "resources/menu.h"

namespace vorlane {

namespace {

constexpr MenuEntry Item(std::u16string_view text, CommandId command) {
    return {MenuEntryKind::Item, text, command, false, {}};
}

// Differs from Item only in the grayed flag; the command is kept, so the entry can still be found
// by it.
constexpr MenuEntry GrayedItem(std::u16string_view text, CommandId command) {
    return {MenuEntryKind::Item, text, command, true, {}};
}

// Has command 0, as popups do, so entries must be told apart by kind and not by command.
constexpr MenuEntry Separator() {
    return {MenuEntryKind::Separator, {}, 0, false, {}};
}

// Stores a view of items without copying them, so the array passed in must outlive the entry.
constexpr MenuEntry Popup(std::u16string_view text, std::span<const MenuEntry> items) {
    return {MenuEntryKind::Popup, text, 0, false, items};
}

// The shortcuts after the tabs are only text; the keys themselves are bound in the accelerator
// table. Ctrl+O, Ctrl+S and Ctrl+P must stay in step with it. Two items have an empty text, so
// only their commands tell them apart.
constexpr MenuEntry kFileMenu[] = {
    Item(u"&Загрузить...\tCtrl+O", cmd::kFileOpen),
    Item(u"&Добавить\tCtrl+S", cmd::kFileAdd),
    Item(u"&Сохранить Как", cmd::kFileSaveAs),
    Item(u"&Сохранить Как (список)", cmd::kFileSaveAsList),
    Separator(),
    Item(u"", cmd::kFileSaveAsMode5),
    Item(u"", cmd::kFileSaveAsListMode5),
    Item(u"Сохранить как (перечень номеров записей с ошибками)", cmd::kFileSaveErrorRecordNumbers),
    Item(u"Сохранить настройки формата в файле", cmd::kSaveSettingsFile),
    Item(u"Загрузить настройки из файла", cmd::kLoadSettingsFile),
    Item(u"Восстановить исходные настройки", cmd::kRestoreInitialSettings),
    Item(u"&Печать...\tCtrl+P", cmd::kFilePrint),
    Item(u"&Печать карт.", cmd::kPrintCards),
    Item(u"Предварительный &просмотр", cmd::kFilePrintPreview),
    Item(u"Параметры &печати...", cmd::kFilePrintSetup),
    Separator(),
    // Stands for the recent files; the framework puts them in its place.
    GrayedItem(u"Используемый файл", cmd::kFileMruFile1),
    Separator(),
    Item(u"Выход", cmd::kAppExit),
};

constexpr MenuEntry kEditMenu[] = {
    Separator(),
    Item(u"&Копировать\tCtrl+C", cmd::kEditCopy),
};

constexpr MenuEntry kViewMenu[] = {
    Item(u"&Панель инструментов", cmd::kViewToolbar),
    Item(u"&Строка статуса", cmd::kViewStatusBar),
};

constexpr MenuEntry kShowMenu[] = {
    Item(u"Биб. карточка", cmd::kShowCard),
    Item(u"Поля RUSMARC", cmd::kShowRusmarcFields),
    Item(u"", cmd::kShowMode3),
    Item(u"Ошибки записи", cmd::kShowErrors),
};

constexpr MenuEntry kSettingsMenu[] = {
    Item(u"&Виды проверок качества", cmd::kCheckKinds),
    Item(u"&Проверяемые поля", cmd::kCheckedTags),
    Item(u"Форма вывода протокола ошибок", cmd::kProtocolForm),
    Item(u"Форма вывода списка", cmd::kListForm),
    Item(u"Настройка формата: обязательность полей", cmd::kMandatoryFields),
    Item(u"Настройка формата: неповторяемость полей", cmd::kNonRepeatableFields),
    Item(u"Настройка формата: поля 0-го блока", cmd::kBlock0Fields),
    Item(u"Настройка формата: поля 1-го блока", cmd::kBlock1Fields),
    Item(u"Настройка формата: поля 2-го блока", cmd::kBlock2Fields),
    Item(u"Настройка формата: поля 3-го блока", cmd::kBlock3Fields),
    Item(u"Настройка формата: поля 5-го блока", cmd::kBlock5Fields),
    Item(u"Настройка формата: поля 6-го блока", cmd::kBlock6Fields),
    Item(u"Настройка формата: поля 7-го блока", cmd::kBlock7Fields),
    Item(u"Настройка формата: поля 8-го блока", cmd::kBlock8Fields),
    Item(u"Кодировка формы", cmd::kDisplayEncoding),
};

constexpr MenuEntry kPrintCardsMenu[] = {
    Item(u"Формы вывода библ. описаний", cmd::kPrintForms),
    Item(u"", cmd::kPrintMenuBlankItem),
};

constexpr MenuEntry kHelpMenu[] = {
    Item(u"&О программе", cmd::kHelp),
};

// Popups and plain items stand side by side on the bar: the previous, next, go to and font entries
// send their command directly and have no contents to open.
constexpr MenuEntry kMainMenu[] = {
    Popup(u"&Файл", kFileMenu),
    Popup(u"&Редактор", kEditMenu),
    Popup(u"&Вид", kViewMenu),
    Popup(u"Показать", kShowMenu),
    Item(u"Пред.", cmd::kPrevRecord),
    Item(u"След.", cmd::kNextRecord),
    Item(u"Перейти", cmd::kGotoRecord),
    Popup(u"&Настройки", kSettingsMenu),
    Item(u"Шрифт", cmd::kChooseFont),
    Separator(),
    Popup(u"Печать карточек", kPrintCardsMenu),
    Popup(u"&Справка", kHelpMenu),
};

}  // namespace

std::span<const MenuEntry> MainMenu() {
    return kMainMenu;
}

std::u16string_view MenuItemLabel(std::u16string_view text) {
    // Without a tab, find gives npos and substr then returns the whole text. The "&" stays in the
    // label: "&Копировать\tCtrl+C" gives "&Копировать".
    return text.substr(0, text.find(u'\t'));
}

std::u16string_view MenuItemShortcutText(std::u16string_view text) {
    std::size_t tab = text.find(u'\t');
    // The case without a tab needs its own branch: npos + 1 wraps to 0, and substr would return
    // the whole label as the shortcut.
    return tab == std::u16string_view::npos ? std::u16string_view() : text.substr(tab + 1);
}

}  // namespace vorlane
