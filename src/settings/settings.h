// The settings in force: which kinds of quality check run, on which records and on
// the fields of which tags; the format profile the fields are checked against; how
// error lists, cards and analytic records are rendered; how the records shown are
// decoded; and whether the initial settings, a settings file or the user's own
// temporary settings are in force. They are plain globals that live for the whole
// run: the start-up gives them their defaults, the dialogs and the settings files
// change them, the checks and the renderers read them each time a record is checked
// or rendered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "record/record_encoding.h"
#include "record/wide_string.h"

namespace vorlane {

// An array indexed by the values of an enum as well as by plain numbers, so that a
// switch reads g_checkKinds[CheckKind::Leader] and a loop g_checkKinds[k].
template <typename Enum, typename T, std::size_t N>
struct EnumIndexedArray : std::array<T, N> {
    using std::array<T, N>::operator[];
    T& operator[](Enum e) { return (*this)[static_cast<std::size_t>(e)]; }
    const T& operator[](Enum e) const { return (*this)[static_cast<std::size_t>(e)]; }
};

// ---------------------------------------------------------------------------------
// Check switches.

// The kinds of quality check. All, General and FieldChecks are the group switches of
// the check-kinds dialog; the checks themselves never consult them.
enum class CheckKind : int {
    All = 0,
    General = 1,
    RecordStructure = 2,
    TagsDefined = 3,
    MandatoryFields = 4,
    NonRepeatableFields = 5,
    Leader = 6,
    CodedFields = 7,
    FieldChecks = 8,
    Indicators = 9,
    SubfieldCodes = 10,
    SubfieldOrder = 11,
    MandatorySubfields = 12,
    NonRepeatableSubfields = 13,
    EmptySubfields = 14,
    LinkSubfields = 15,
    FieldContents = 16,
};
constexpr int kCheckKindCount = 17;

template <typename T>
using CheckKindArray = EnumIndexedArray<CheckKind, T, kCheckKindCount>;

// 1 = the kind of check is on, 0 = off.
extern CheckKindArray<std::int32_t> g_checkKinds;

// Which records are checked: 0 every record; 1 only the records whose leader
// position 17 (encoding level) is a blank. A settings file may bring any other value,
// under which no record is checked at all.
extern std::int32_t g_recordScope;
constexpr std::int32_t kScopeAllRecords = 0;
constexpr std::int32_t kScopeFullRecordsOnly = 1;

// Entry 0 is the switch of all tags, entries 1 to 10 the switches of blocks 0 to 9.
// They keep the state of the checked-tags dialog's group boxes; entry 0 also chooses
// the wording of the checked-tags summary. The checks consult g_tagSwitches alone.
constexpr int kBlockSwitchCount = 11;
extern std::array<std::int32_t, kBlockSwitchCount> g_blockSwitches;

// Indexed by the tag number 0 to 999: 1 = the fields of the tag go through the field
// checks, 0 = they are skipped.
constexpr int kTagCount = 1000;
extern std::array<std::int32_t, kTagCount> g_tagSwitches;

// The tags checked by default, in ascending order: the 208 tags of the checked-tags
// dialog and 355, which has no box there (only a settings file can turn it off).
extern const std::array<int, 209> kDefaultCheckedTags;

// ---------------------------------------------------------------------------------
// Format profile: what the field-structure check accepts, per tag.

// Entry k of a profile column belongs to tag k + 1: tag 001 is entry 0, tag 010 entry
// 9; tag 000 has no entry and entry 999 belongs to no three-digit tag. Every entry
// exists for the whole run; an empty one sets no constraint.
constexpr int kProfileEntryCount = 1000;
using ProfileColumn = std::array<Text, kProfileEntryCount>;
constexpr int ProfileEntryOfTag(int tag) {
    return tag - 1;
}

// The accepted characters of indicator 1 and 2, one per value, a blank standing for
// the blank indicator. The settings files hold 9 characters of each.
extern ProfileColumn g_ind1Values;
extern ProfileColumn g_ind2Values;
// Subfield identifiers, one character each: allowed in the field, mandatory in it,
// allowed only once in it. The settings files hold 49 characters of each.
extern ProfileColumn g_allowedSubfields;
extern ProfileColumn g_mandatorySubfields;
extern ProfileColumn g_nonRepeatableSubfields;

// The fields a record must contain and those that may occur only once in a record:
// three-digit tags one after the other without separators, as the field-list dialogs
// and the settings files leave them (whatever those hold is taken as it stands).
extern Text g_mandatoryFields;
extern Text g_nonRepeatableFields;
extern const char16_t kDefaultMandatoryFields[];
extern const char16_t kDefaultNonRepeatableFields[];

// ---------------------------------------------------------------------------------
// Output options.

// 1 = the error list of a record is preceded by its RUSMARC field layout.
extern std::int32_t g_protocolLayout;

// The options that shape the card rendering, on screen and in saved lists.
enum class ListOption : int {
    SequenceNumber = 0,       // the record's sequence number in the file
    RecordId = 1,             // the record identifier
    CardWithFieldLayout = 2,  // the card followed by the RUSMARC field layout
    FullSetDescription = 3,   // a set's card followed by its volumes' (0: the common part only)
    SubjectHeadings = 4,      // the cards show the subject headings
    DepartmentForm = 5,       // the output form of the department (ТХЛ)
    ExchangeFundForm = 6,     // the output form of the exchange fund
};
constexpr int kListOptionCount = 7;
// Options 0 to 4 are kept in the settings files; 5 and 6 are not.
constexpr int kSavedListOptionCount = 5;
extern EnumIndexedArray<ListOption, std::int32_t, kListOptionCount> g_listOptions;

// The labels of the list options' boxes in their dialog, indexed by ListOption.
extern const std::array<const char16_t*, kListOptionCount> kListOptionLabels;

// ---------------------------------------------------------------------------------
// Display options (not kept in the settings files).

// How analytic records are described.
enum class AnalyticDisplayMode : std::int32_t {
    WithoutCommonTitle = 0,  // in the " // " form
    WithCommonTitle = 1,     // one without 423 as a part of a collection, collection first
};
extern AnalyticDisplayMode g_analyticDisplayMode;

// ---------------------------------------------------------------------------------
// Settings state: tells the user which settings are in force; nothing else depends on it.

enum class SettingsState : std::int32_t {
    Initial = 0,  // " Действуют исходные настройки"
    FromFile = 1,  // " Действуют настройки из файла " and g_settingsFilePath
    UserTemporary = 2,  // " Действуют временные настройки пользователя"
};
// Initial at the start of the run; not changed by SetDefaultSettings nor by a file load.
extern SettingsState g_settingsState;
// The full path of the settings file loaded last; empty until then, kept when the
// state changes later.
extern Text g_settingsFilePath;

// The status text of a state; any value but Initial and FromFile reads as UserTemporary.
Text SettingsStateText(SettingsState state);

// What the settings status edit shows: empty until the first ShowSettingsState.
extern Text g_settingsStatusText;
// The window's settings status edit, when there is one; it is given every text shown.
extern std::function<void(TextView)> g_settingsStatusSink;

// Shows the status text of g_settingsState: into g_settingsStatusText and the sink.
void ShowSettingsState();

// ---------------------------------------------------------------------------------
// Names for reports.

// The report names of the check kinds (two of them differ from the dialog labels).
extern CheckKindArray<Text> g_checkKindNames;
// The labels of the check kinds' boxes in the check-kinds dialog.
extern const std::array<const char16_t*, kCheckKindCount> kCheckKindLabels;
// "Все теги", then "0-й блок" to "9-й блок", indexed like g_blockSwitches.
extern std::array<Text, kBlockSwitchCount> g_blockNames;

// ---------------------------------------------------------------------------------
// Start-up and file loads.

// Gives every setting its default value, fills the report names, and gives the print
// forms, the many-authors switch, the current record and the check counters their
// start-up values. Runs once per run, at start-up, before SetDefaultFormatProfile and
// before anything can load a settings file. Leaves g_settingsState, g_settingsFilePath
// and the status text alone.
void SetDefaultSettings();

// The built-in format profile follows: SetDefaultFormatProfile (default_format_profile.h).

// What a file load does to the settings: clears g_displayEncodingChosen. The
// settings themselves and g_settingsState stay as they are, so that the status text
// the load shows at its end still names the settings in force.
void PrepareSettingsForFileLoad();

}  // namespace vorlane
