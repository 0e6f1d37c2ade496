// The settings in force: which kinds of quality check run, on which records and on
// the fields of which tags; the format profile the fields are checked against; how
// error lists, cards and analytic records are rendered; how the records shown are
// decoded; and whether the initial settings, a settings file or the user's own
// temporary settings are in force. They are plain globals that live for the whole
// run: the start-up gives them their defaults, the dialogs and the settings files
// change them, the checks and the renderers read them each time a record is checked
// or rendered.
//
// What a settings file holds is one struct, Settings, in force as g_settings: saving the
// settings and giving them back is one copy of it. The names the rest of the program
// uses (g_checkKinds, g_ind1Values, ...) are its members.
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

constexpr std::int32_t kScopeAllRecords = 0;
constexpr std::int32_t kScopeFullRecordsOnly = 1;
constexpr int kBlockSwitchCount = 11;
constexpr int kTagCount = 1000;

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

extern const char16_t kDefaultMandatoryFields[];
extern const char16_t kDefaultNonRepeatableFields[];

// ---------------------------------------------------------------------------------
// Output options.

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
using ListOptionArray = EnumIndexedArray<ListOption, std::int32_t, kListOptionCount>;

// The labels of the list options' boxes in their dialog, indexed by ListOption.
extern const std::array<const char16_t*, kListOptionCount> kListOptionLabels;

// ---------------------------------------------------------------------------------
// The settings in force.

// The format profile: what the field checks accept, per tag, and the two field lists.
struct FormatProfile {
    // The accepted characters of indicator 1 and 2, one per value, a blank standing for
    // the blank indicator. The settings files hold 9 characters of each.
    ProfileColumn ind1Values;
    ProfileColumn ind2Values;
    // Subfield identifiers, one character each: allowed in the field, mandatory in it,
    // allowed only once in it. The settings files hold 49 characters of each.
    ProfileColumn allowedSubfields;
    ProfileColumn mandatorySubfields;
    ProfileColumn nonRepeatableSubfields;
    // The fields a record must contain and those that may occur only once in a record:
    // three-digit tags one after the other without separators, as the field-list
    // dialogs and the settings files leave them (whatever those hold is taken as it
    // stands).
    Text mandatoryFields;
    Text nonRepeatableFields;

    bool operator==(const FormatProfile&) const = default;
};

// What a settings file holds, plus list options 5 and 6: they share one array with the
// saved options, and a settings file read leaves them as they were.
struct Settings {
    // 1 = the kind of check is on, 0 = off.
    CheckKindArray<std::int32_t> checkKinds{};
    // Which records are checked: 0 every record; 1 only the records whose leader
    // position 17 (encoding level) is a blank. A settings file may bring any other
    // value, under which no record is checked at all.
    std::int32_t recordScope = kScopeAllRecords;
    // Entry 0 is the switch of all tags, entries 1 to 10 the switches of blocks 0 to 9.
    // They keep the state of the checked-tags dialog's group boxes; entry 0 also
    // chooses the wording of the checked-tags summary. The checks consult tagSwitches
    // alone.
    std::array<std::int32_t, kBlockSwitchCount> blockSwitches{};
    // Indexed by the tag number 0 to 999: 1 = the fields of the tag go through the
    // field checks, 0 = they are skipped.
    std::array<std::int32_t, kTagCount> tagSwitches{};
    FormatProfile profile;
    // 1 = the error list of a record is preceded by its RUSMARC field layout.
    std::int32_t protocolLayout = 1;
    // Indexed by ListOption; a settings file holds options 0 to 4.
    ListOptionArray listOptions{};

    bool operator==(const Settings&) const = default;
};
extern Settings g_settings;

inline CheckKindArray<std::int32_t>& g_checkKinds = g_settings.checkKinds;
inline std::int32_t& g_recordScope = g_settings.recordScope;
inline std::array<std::int32_t, kBlockSwitchCount>& g_blockSwitches = g_settings.blockSwitches;
inline std::array<std::int32_t, kTagCount>& g_tagSwitches = g_settings.tagSwitches;
inline ProfileColumn& g_ind1Values = g_settings.profile.ind1Values;
inline ProfileColumn& g_ind2Values = g_settings.profile.ind2Values;
inline ProfileColumn& g_allowedSubfields = g_settings.profile.allowedSubfields;
inline ProfileColumn& g_mandatorySubfields = g_settings.profile.mandatorySubfields;
inline ProfileColumn& g_nonRepeatableSubfields = g_settings.profile.nonRepeatableSubfields;
inline Text& g_mandatoryFields = g_settings.profile.mandatoryFields;
inline Text& g_nonRepeatableFields = g_settings.profile.nonRepeatableFields;
inline std::int32_t& g_protocolLayout = g_settings.protocolLayout;
inline ListOptionArray& g_listOptions = g_settings.listOptions;

// ---------------------------------------------------------------------------------
// Display options (not kept in the settings files).

// How analytic records are described.
enum class AnalyticDisplayMode : std::int32_t {
    WithoutCommonTitle = 0,  // in the " // " form
    WithCommonTitle = 1,     // one without 423 as a part of a collection, collection first
};
extern AnalyticDisplayMode g_analyticDisplayMode;

// The settings that a card's text reads besides what the checks read, as one value: the
// list options, the protocol form and the analytic display mode (the first two stay
// members of g_settings, the last is not kept in the settings files). A render is given
// them and changes none of them; the cards of linked records are told apart by them
// (display/render_state.h).
struct RenderSettings {
    ListOptionArray listOptions{};
    std::int32_t protocolLayout = 1;
    AnalyticDisplayMode analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;

    // The options in force now.
    static RenderSettings InForce();
    // Puts these options in force.
    void PutInForce() const;
    bool operator==(const RenderSettings&) const = default;
};

// ---------------------------------------------------------------------------------
// Settings state: tells the user which settings are in force; nothing else depends on it.

enum class SettingsState : std::int32_t {
    Initial = 0,  // " Действуют исходные настройки"
    FromFile = 1,  // " Действуют настройки из файла " and g_settingsFilePath
    UserTemporary = 2,  // " Действуют временные настройки пользователя"
};
// Which settings are in force and what the settings status edit shows.
struct SettingsStatus {
    // Initial at the start of the run; not changed by SetDefaultSettings nor by a file
    // load.
    SettingsState state = SettingsState::Initial;
    // The full path of the settings file loaded last; empty until then, kept when the
    // state changes later.
    Text filePath;
    // What the settings status edit shows: empty until the first ShowSettingsState.
    Text text;
    // The window's settings status edit, when there is one; it is given every text
    // shown.
    std::function<void(TextView)> sink;
};
extern SettingsStatus g_settingsStatus;

inline SettingsState& g_settingsState = g_settingsStatus.state;
inline Text& g_settingsFilePath = g_settingsStatus.filePath;
inline Text& g_settingsStatusText = g_settingsStatus.text;
inline std::function<void(TextView)>& g_settingsStatusSink = g_settingsStatus.sink;

// The status text of a state; any value but Initial and FromFile reads as UserTemporary.
Text SettingsStateText(SettingsState state);

// Shows the status text of g_settingsState: into g_settingsStatusText and the sink.
void ShowSettingsState();

// ---------------------------------------------------------------------------------
// Names for reports.

// The names the reports give the check kinds and the blocks, filled at start-up
// (SetDefaultSettings) and read for the rest of the run. The names below are the
// program's names of its members.
struct ReportNames {
    CheckKindArray<Text> checkKinds;
    std::array<Text, kBlockSwitchCount> blocks;
};
extern ReportNames g_reportNames;

// The report names of the check kinds (two of them differ from the dialog labels).
inline CheckKindArray<Text>& g_checkKindNames = g_reportNames.checkKinds;
// The labels of the check kinds' boxes in the check-kinds dialog.
extern const std::array<const char16_t*, kCheckKindCount> kCheckKindLabels;
// "Все теги", then "0-й блок" to "9-й блок", indexed like g_blockSwitches.
inline std::array<Text, kBlockSwitchCount>& g_blockNames = g_reportNames.blocks;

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
