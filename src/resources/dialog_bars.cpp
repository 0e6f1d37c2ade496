/*
 * Describes the main window's dialog bars as constant data. Small constexpr builders fill in the
 * control records, arrays of these form the contents of a bar, and one table joins each array to
 * its template id and size. Callers get the whole table or look up one bar by id; both refer to
 * static data, so nothing is to be freed.
 */
#include "resources/dialog_bars.h"

#include "resources/command_ids.h"

namespace vorlane {

namespace {

constexpr BarControl Label(std::u16string_view text) {
    return {BarControlKind::Label, ctrl::kStatic, text, false, false, false};
}

// The edit's text is left empty, since the record holds text only for labels.
constexpr BarControl Edit(int id, bool disabled, bool autoScroll) {
    return {BarControlKind::Edit, id, {}, disabled, autoScroll, false};
}

// A text that the program writes for the user to read, such as "В записи есть
// ошибки!": read-only rather than grayed out, so that it is seen.
constexpr BarControl StatusText(int id, bool autoScroll) {
    // disabled stays false and readOnly is true, the reverse of a grayed Edit.
    return {BarControlKind::Edit, id, {}, false, autoScroll, true};
}

constexpr BarControl Combo(int id) {
    return {BarControlKind::DropDownCombo, id, {}, false, false, false};
}

// This bar and the next two use the same control id, so an id names a control only together with
// its bar.
constexpr BarControl kCurrentRecord[] = {Label(u"Тек."), Edit(ctrl::kRecordNumber, true, true)};
constexpr BarControl kRecordCount[] = {Label(u"Всего"), Edit(ctrl::kRecordNumber, true, false)};
constexpr BarControl kGotoNumber[] = {Label(u"Номер"), Edit(ctrl::kRecordNumber, false, false)};
constexpr BarControl kMultiVolumeLinks[] = {Label(u"Связи многотома"),
                                            Combo(ctrl::kMultiVolumeLinks)};
constexpr BarControl kAnalyticLinks[] = {Label(u"Связи-аналит."), Combo(ctrl::kAnalyticLinks)};
constexpr BarControl kOtherLinks[] = {Label(u"Другие связи 4-го блока"), Combo(ctrl::kOtherLinks)};
constexpr BarControl kErrorFlag[] = {StatusText(ctrl::kErrorFlag, false)};
constexpr BarControl kEndOfFileWarning[] = {StatusText(ctrl::kEndOfFileWarning, false)};
constexpr BarControl kSettingsStatus[] = {StatusText(ctrl::kSettingsStatus, true)};
constexpr BarControl kProgress[] = {
    {BarControlKind::Progress, ctrl::kProgress, {}, false, false, false}};

// The order of the rows is the order in which callers meet the bars. Each control array converts
// to a span that carries its length, so adding a control needs no count changed here.
constexpr DialogBarTemplate kMainDialogBars[] = {
    {bar::kCurrentRecord, 56, 15, kCurrentRecord},
    {bar::kRecordCount, 70, 13, kRecordCount},
    {bar::kGotoNumber, 95, 16, kGotoNumber},
    {bar::kMultiVolumeLinks, 128, 14, kMultiVolumeLinks},
    {bar::kAnalyticLinks, 109, 16, kAnalyticLinks},
    {bar::kOtherLinks, 153, 12, kOtherLinks},
    {bar::kErrorFlag, 100, 14, kErrorFlag},
    {bar::kEndOfFileWarning, 240, 15, kEndOfFileWarning},
    {bar::kSettingsStatus, 251, 14, kSettingsStatus},
    {bar::kProgress, 84, 12, kProgress},
};

}  // namespace

std::span<const DialogBarTemplate> MainDialogBars() {
    return kMainDialogBars;
}

// Returns a pointer into the static table, found by a linear scan over the ids.
const DialogBarTemplate* FindDialogBar(int id) {
    for (const DialogBarTemplate& bar : kMainDialogBars) {
        if (bar.id == id) {
            return &bar;
        }
    }
    return nullptr;
}

}  // namespace vorlane
