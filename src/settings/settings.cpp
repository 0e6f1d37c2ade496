/*
 * Defines the settings in force, gives them their start-up defaults and words the line that tells
 * the user where they came from. SetDefaultSettings writes through the g_ references into
 * g_settings and fills the report names, but leaves the per-tag profile columns to a later step.
 * ShowSettingsState builds its text from the state and the file path, so both have to be set
 * before it is called. RenderSettings copies the options a card's text depends on out of the
 * globals and back.
 */
#include "settings/settings.h"

namespace vorlane {

// Until SetDefaultSettings runs, each check kind and tag switch is 0, so a check that consulted
// them earlier would find itself off.
Settings g_settings;

AnalyticDisplayMode g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;

SettingsStatus g_settingsStatus;

ReportNames g_reportNames;

// 24 tags.
const char16_t kDefaultMandatoryFields[] =
    u"001029039100101105110120123200206210215229230239300337679686801852856899";
// 34 tags.
const char16_t kDefaultNonRepeatableFields[] =
    u"001003005100101102105106110120121124125126127131140200207208211215229239305322324327345"
    u"700710720740802";

// Each number is used directly as an index of g_tagSwitches, so it must stay within 0 to 999. Tags
// below 100 are written without leading zeros: 010 would be an octal literal and mean tag 8.
const std::array<int, 209> kDefaultCheckedTags = {
    1,   3,   5,   10,  11,  12,  13,  14,  15,  16,  17,  20,  21,  22,  29,  33,  35,  36,  39,
    71,  73,  79,  100, 101, 102, 105, 106, 110, 115, 116, 117, 120, 121, 122, 123, 124, 125, 126,
    127, 128, 130, 131, 135, 139, 140, 141, 145, 146, 181, 182, 183, 200, 203, 205, 206, 207, 208,
    210, 211, 215, 225, 229, 230, 239, 251, 283, 300, 301, 302, 305, 309, 311, 313, 316, 317, 318,
    320, 321, 322, 323, 324, 325, 326, 327, 330, 333, 334, 335, 336, 337, 338, 345, 355, 371, 412,
    413, 421, 422, 423, 424, 425, 430, 431, 432, 433, 434, 436, 440, 441, 442, 443, 444, 446, 448,
    451, 452, 453, 454, 455, 456, 461, 462, 463, 464, 470, 481, 482, 488, 500, 501, 503, 506, 507,
    509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 520, 530, 531, 532, 540, 541, 545, 560, 576,
    577, 600, 601, 602, 604, 605, 606, 607, 608, 610, 615, 616, 617, 620, 621, 623, 631, 632, 660,
    661, 675, 676, 679, 680, 686, 689, 700, 701, 702, 703, 710, 711, 712, 713, 716, 720, 721, 722,
    723, 730, 740, 741, 742, 790, 791, 794, 801, 802, 830, 850, 852, 856, 886, 899, 909, 983, 986,
};

// The position is the CheckKind value, so the order is fixed: entry 6 is the label of
// CheckKind::Leader.
const std::array<const char16_t*, kCheckKindCount> kCheckKindLabels = {
    u"Все виды проверок",
    u"Общие проверки",
    u"Проверка структуры записи",
    u"Проверка соответствия тегов RUSMARC",
    u"Проверка наличия обязательных полей",
    u"Проверка на повторение неповторяемых полей",
    u"Проверка маркера",
    u"Проверка позиций кодированных полей (1-й блок)",
    u"Проверки полей",
    u"Проверка заполнения индикаторов",
    u"Проверка допустимых идентификаторов подполей",
    u"Проверка порядка следования подполей",
    u"Проверка наличия обязательных подполей",
    u"Проверка на повторение неповторяемых подполей",
    u"Проверка наличия незаполненных подполей",
    u"Проверка заполнения подполей связи - $6 ($9 для 700-702)",
    u"Проверка содержания полей",
};

const std::array<const char16_t*, kListOptionCount> kListOptionLabels = {
    u"Порядковый номер записи",
    u"Идентификатор записи",
    u"Кат. карточка + раскладка по полям RUSMARC",
    u"Св. описание  многотома полное / только общую часть без спецификаций ",
    u"Отображение предметных рубрик",
    u"Форма вывода для ТХЛ",
    u"Форма вывода для Кэв.Фонда",
};

namespace {

// The report names; those of the link-subfield and content checks differ from
// their dialog labels.
const std::array<const char16_t*, kCheckKindCount> kCheckKindReportNames = {
    u"Все виды проверок",
    u"Общие проверки",
    u"Проверка структуры записи",
    u"Проверка соответствия тегов RUSMARC",
    u"Проверка наличия обязательных полей",
    u"Проверка на повторение неповторяемых полей",
    u"Проверка маркера",
    u"Проверка позиций кодированных полей (1-й блок)",
    u"Проверки полей",
    u"Проверка заполнения индикаторов",
    u"Проверка допустимых идентификаторов подполей",
    u"Проверка порядка следования подполей",
    u"Проверка наличия обязательных подполей",
    u"Проверка на повторение неповторяемых подполей",
    u"Проверка наличия незаполненных подполей",
    u"Проверка заполнения подполей связи $6($9 для 700-702)",
    u"Проверка содержания подполей",
};

const std::array<const char16_t*, kBlockSwitchCount> kBlockNames = {
    u"Все теги", u"0-й блок", u"1-й блок", u"2-й блок", u"3-й блок", u"4-й блок",
    u"5-й блок", u"6-й блок", u"7-й блок", u"8-й блок", u"9-й блок",
};

}  // namespace

// The file case reads g_settingsFilePath at the time of the call; a path changed afterwards does
// not alter a text already made.
Text SettingsStateText(SettingsState state) {
    switch (state) {
        case SettingsState::Initial:
            return u" Действуют исходные настройки";
        case SettingsState::FromFile:
            return u" Действуют настройки из файла " + g_settingsFilePath;
        case SettingsState::UserTemporary:
        default:
            return u" Действуют временные настройки пользователя";
    }
}

// The text is stored before the sink is tried, so it is kept even when there is no window. Calling
// an empty std::function would throw, hence the test.
void ShowSettingsState() {
    g_settingsStatusText = SettingsStateText(g_settingsState);
    if (g_settingsStatusSink) {
        g_settingsStatusSink(g_settingsStatusText);
    }
}

// Overwrites whatever is in force, so a later call would discard the choices of the user or of a
// loaded file.
void SetDefaultSettings() {
    g_mandatoryFields = kDefaultMandatoryFields;
    g_nonRepeatableFields = kDefaultNonRepeatableFields;

    g_checkKinds.fill(1);

    g_recordScope = kScopeAllRecords;
    g_displayEncoding = DisplayEncoding::Win1251;
    g_displayEncodingChosen = false;
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;

    g_blockSwitches.fill(1);

    // Clearing comes before the loop over kDefaultCheckedTags, which only sets ones: a tag outside
    // that list, such as 002, stays 0.
    g_tagSwitches.fill(0);

    for (int k = 0; k < kCheckKindCount; ++k) {
        g_checkKindNames[k] = kCheckKindReportNames[k];
    }
    for (int b = 0; b < kBlockSwitchCount; ++b) {
        g_blockNames[b] = kBlockNames[b];
    }

    // Tag switches are indexed by the tag itself, unlike the profile columns: tag 200 is switch
    // 200 but profile entry 199.
    for (const int tag : kDefaultCheckedTags) {
        g_tagSwitches[tag] = 1;
    }

    g_protocolLayout = 1;
    g_listOptions.fill(0);
    g_listOptions[ListOption::FullSetDescription] = 1;
}

// The values are given in the order of the struct's members; reordering the members means
// reordering them here.
RenderSettings RenderSettings::InForce() {
    return {g_listOptions, g_protocolLayout, g_analyticDisplayMode};
}

// Replaces all list options, 5 and 6 included, so a value taken earlier with InForce brings back
// exactly what was in force then.
void RenderSettings::PutInForce() const {
    g_listOptions = listOptions;
    g_protocolLayout = protocolLayout;
    g_analyticDisplayMode = analyticDisplayMode;
}

void PrepareSettingsForFileLoad() {
    g_displayEncodingChosen = false;
}

}  // namespace vorlane
