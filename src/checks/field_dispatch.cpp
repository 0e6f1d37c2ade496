#include "checks/field_dispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "checks/block0_checks.h"
#include "checks/check_caches.h"
#include "checks/check_report.h"
#include "checks/check_state.h"
#include "checks/coded_fields.h"
#include "checks/field_presence.h"
#include "checks/field_structure.h"
#include "checks/link_field_check.h"
#include "checks/subfield_rules.h"
#include "checks/value_checks.h"
#include "record/lists.h"
#include "record/record_text.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;

namespace {

// The tags that have an entry in the table.
constexpr std::array<int, 166> kEntryTags = {
    5,   10,  11,  12,  13,  14,  15,  16,  17,  20,  21,  22,  29,  33,  35,  36,  39,  71,  73,
    79,  100, 101, 102, 105, 106, 110, 115, 116, 117, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    130, 131, 135, 139, 140, 141, 145, 146, 181, 182, 183, 200, 203, 205, 206, 207, 208, 210, 211,
    215, 225, 229, 230, 239, 251, 283, 300, 301, 302, 305, 309, 311, 313, 316, 317, 318, 320, 321,
    322, 323, 324, 325, 326, 327, 330, 333, 334, 335, 336, 337, 338, 345, 371, 500, 501, 503, 506,
    507, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 520, 530, 531, 532, 540, 541, 545, 560,
    600, 601, 602, 605, 606, 607, 608, 610, 615, 616, 617, 620, 621, 623, 631, 632, 660, 661, 675,
    676, 679, 680, 686, 689, 700, 701, 702, 703, 710, 711, 712, 713, 716, 720, 721, 722, 723, 730,
    740, 741, 742, 790, 791, 794, 801, 802, 830, 850, 852, 856, 886, 899,
};

constexpr std::array<bool, kTagCount> BuildEntryTable() {
    std::array<bool, kTagCount> table{};
    for (int tag : kEntryTags) {
        table[static_cast<size_t>(tag)] = true;
    }
    return table;
}

constexpr std::array<bool, kTagCount> kEntryTable = BuildEntryTable();

// The coded-data checks that take the field text alone, by tag.
using PlainCodedCheck = void (*)(TextView, int, int&, Text&);
struct PlainCodedEntry {
    int tag;
    PlainCodedCheck check;
};
constexpr std::array<PlainCodedEntry, 25> kPlainCodedChecks = {{
    {101, CheckField101}, {102, CheckField102}, {110, CheckField110}, {115, CheckField115},
    {116, CheckField116}, {117, CheckField117}, {120, CheckField120}, {121, CheckField121},
    {122, CheckField122}, {123, CheckField123}, {124, CheckField124}, {125, CheckField125},
    {126, CheckField126}, {127, CheckField127}, {128, CheckField128}, {130, CheckField130},
    {131, CheckField131}, {135, CheckField135}, {139, CheckField139}, {140, CheckField140},
    {141, CheckField141}, {145, CheckField145}, {146, CheckField146}, {181, CheckField181},
    {182, CheckField182},
}};

// The plain coded checks by tag number, for the lookup of every dispatched field.
PlainCodedCheck FindPlainCodedCheck(int tag) {
    static const std::array<PlainCodedCheck, kTagCount> table = [] {
        std::array<PlainCodedCheck, kTagCount> checks{};
        for (const PlainCodedEntry& entry : kPlainCodedChecks) {
            checks[static_cast<size_t>(entry.tag)] = entry.check;
        }
        return checks;
    }();
    return tag >= 0 && tag < kTagCount ? table[static_cast<size_t>(tag)] : nullptr;
}

constexpr bool HasPlainCodedCheck(int tag) {
    for (const PlainCodedEntry& entry : kPlainCodedChecks) {
        if (entry.tag == tag) {
            return true;
        }
    }
    return false;
}

constexpr bool IsCodedFieldTag(int tag) {
    return tag == 100 || tag == 105 || tag == 106 || HasPlainCodedCheck(tag);
}

constexpr bool IsStandardNumberTag(int tag) {
    return tag == 10 || tag == 11 || tag == 13 || tag == 15 || tag == 16;
}

// The entries whose findings the record check lists itself (the other entries leave it
// to the structure check, which lists its own findings).
constexpr bool EntryLogs(int tag) {
    return tag == 5 || IsStandardNumberTag(tag) || IsCodedFieldTag(tag);
}

constexpr bool IsLanguageCodeTag(int tag) {
    return (tag >= 510 && tag <= 518) || tag == 520 || (tag >= 530 && tag <= 532) || tag == 540 ||
           tag == 541 || tag == 675 || tag == 676;
}

constexpr bool IsRelatorCodeTag(int tag) {
    return (tag >= 700 && tag <= 703) || (tag >= 710 && tag <= 713) || (tag >= 720 && tag <= 723) ||
           tag == 730 || tag == 790 || tag == 791;
}

// A leader position (0-based); 0 when the record is too short to have it.
char16_t LeaderAt(TextView record, int position) {
    return static_cast<size_t>(position) < record.size() ? record[static_cast<size_t>(position)]
                                                         : char16_t{0};
}

char16_t FirstChar(TextView text) {
    return text.empty() ? char16_t{0} : text[0];
}

char16_t SecondChar(TextView text) {
    return text.size() < 2 ? char16_t{0} : text[1];
}

// The first character of the first $a of the record's first 106 (0 when there is none).
char16_t Field106Code(TextView record) {
    return FirstChar(SubfieldOf(u"a"sv, FieldOf(u"106"sv, record)));
}

// The characters at positions 4 to 7 of the first $a of the record's first 105, as far
// as the value has them.
TextView Field105Codes(TextView record) {
    const TextView value = SubfieldOf(u"a"sv, FieldOf(u"105"sv, record));
    return value.size() > 4 ? value.substr(4, 4) : TextView();
}

bool AnyCodeIn(TextView codes, TextView set) {
    return std::any_of(codes.begin(), codes.end(),
                       [set](char16_t ch) { return CharInSet(set, ch) != 0; });
}

// Whether the first subfield with the code has a non-empty value; from the parse's
// markers when the field's view is there.
bool HasSubfield(TextView fieldText, const FieldView* field, char16_t code) {
    if (field == nullptr) {
        return !SubfieldOf(TextView(&code, 1), fieldText).empty();
    }
    // The first marker followed by the code; its value runs to the next marker, which
    // stands after the code (a marker is no letter code).
    const TextView text = field->text();
    const int count = field->MarkerCount();
    for (int k = 0; k < count; ++k) {
        const size_t mark = static_cast<size_t>(field->Marker(k));
        if (mark + 1 < text.size() && text[mark + 1] == code) {
            const size_t end =
                k + 1 < count ? static_cast<size_t>(field->Marker(k + 1)) : text.size();
            return end > mark + 2;
        }
    }
    return false;
}

// A consistency rule: when it does not hold, its message becomes the next line. The
// messages are fixed texts, whose composed lines the run keeps.
void Rule(bool holds, TextView message, int& n, Text& out) {
    if (!holds) {
        g_checkState.caches.errorLines.AppendFixed(out, ++n, message);
    }
}

constexpr TextView kLeader6C = u"В маркере в поз.6 должен стоять код 'c'";
constexpr TextView kLeader7S = u"В маркере в поз.7 должен стоять код 's'";
constexpr TextView kLeader6E = u"В маркере в поз.6 должен стоять код 'e'";
constexpr TextView kLeader6EF = u"В маркере в поз.6 должен стоять код 'e' или 'f'";
constexpr TextView k106S = u"Значение кода в 106 поле в подполе 'a' должно быть равно 's'";

// Inline into the field loop: most tags have no rule, and for them this is one jump.
[[gnu::always_inline]] inline void CheckConsistency(TextView record, int tag, TextView fieldText,
                                                    FieldCheckRecordState& state, int& n,
                                                    Text& out) {
    // The leader's type and level, read by the rules that compare them.
    const auto type = [record] { return LeaderAt(record, 6); };
    const auto level = [record] { return LeaderAt(record, 7); };
    switch (tag) {
        case 13:
            Rule(type() == u'c', kLeader6C, n, out);
            break;
        case 14: {
            const TextView system = SubfieldOf(u"2"sv, fieldText);
            Rule(system == u"sici"sv || system == u"biblid"sv,
                 u"Идентификатор системы должен иметь значения 'sici' или 'biblid'"sv, n, out);
            break;
        }
        case 16:
            Rule(CharInSet(u"gij"sv, type()) != 0,
                 u"В маркере в поз.6 должен стоять код из списка 'gij'"sv, n, out);
            break;
        case 29:
            Rule(AnyCodeIn(Field105Codes(record), u"lk"sv),
                 u"В 105 поле в подполе 'a' в поз. 4-7 значения кодов должно быть 'l' или 'k'"sv, n,
                 out);
            break;
        case 39:
            Rule(AnyCodeIn(Field105Codes(record), u"k"sv),
                 u"В 105 поле в подполе 'a' в поз. 4-7 значение кода должно быть равно 'k'"sv, n,
                 out);
            break;
        case 105:
            Rule(type() == u'a', u"В маркере в поз.6 должен стоять код 'a'"sv, n, out);
            Rule(CharInSet(u"ma9"sv, level()) != 0,
                 u"В маркере в поз.7 должен стоять код 'm' (для аналитов - 'a')"sv, n, out);
            break;
        case 110:
        case 207:
        case 520:
        case 530:
        case 531:
            Rule(level() == u's', kLeader7S, n, out);
            break;
        case 115:
            Rule(type() == u'g', u"В маркере в поз.6 должен стоять код 'g'"sv, n, out);
            break;
        case 116:
            Rule(CharInSet(u"kr"sv, type()) != 0,
                 u"В маркере в поз.6 должен стоять код 'k' или 'r'"sv, n, out);
            break;
        case 120:
        case 121:
        case 123:
        case 124:
            Rule(CharInSet(u"ef"sv, type()) != 0, kLeader6EF, n, out);
            break;
        case 125:
        case 127:
            Rule(CharInSet(u"cij"sv, type()) != 0,
                 u"В маркере в поз.6 должен стоять код 'c' или 'i' или 'j'"sv, n, out);
            break;
        case 126:
            Rule(CharInSet(u"ij"sv, type()) != 0,
                 u"В маркере в поз.6 должен стоять код 'i' или 'j'"sv, n, out);
            break;
        case 128:
            Rule(CharInSet(u"cj"sv, type()) != 0,
                 u"В маркере в поз.6 должен стоять код 'c' или 'j'"sv, n, out);
            break;
        case 130:
            Rule(Field106Code(record) == u't',
                 u"Значение кода в 106 поле в подполе 'a' должно быть равно 't'"sv, n, out);
            break;
        case 131:
        case 206:
            Rule(type() == u'e', kLeader6E, n, out);
            break;
        case 135:
        case 336:
        case 337:
            Rule(Field106Code(record) == u's', k106S, n, out);
            break;
        case 208:
            Rule(type() == u'c', kLeader6C, n, out);
            break;
        case 210: {
            ++state.field210Count;
            const char16_t ind1 = FirstChar(fieldText);
            if (state.field210Count == 1) {
                Rule(ind1 == kBlank,
                     u"Значение первого индикатора в первом вхождении поля 210 должно быть "
                     u"равно ' ' (пробел)"sv,
                     n, out);
            } else {
                Rule(CharInSet(u"01"sv, ind1) != 0,
                     u"Значение первого индикатора во 2-м и следующих вхождениях поля 210 "
                     u"должно быть равно '0' или '1'"sv,
                     n, out);
            }
            break;
        }
        case 229:
            Rule(AnyCodeIn(Field105Codes(record), u"klpm"sv),
                 u"В 105 поле в подполе 'a' в поз. 4-7 значения кодов должны быть из списка: "
                 u"'klpm'"sv,
                 n, out);
            break;
        case 239:
            Rule(AnyCodeIn(Field105Codes(record), u"kl"sv),
                 u"В 105 поле в подполе 'a' в поз. 4-7 значения кодов должны быть из списка: "
                 u"'kl'"sv,
                 n, out);
            break;
        case 326:
            Rule(level() == u's', u"Значение кода в маркере в поз. 7 должно быть равно 's'"sv, n,
                 out);
            break;
        case 509:
            Rule(CharInSet(u"ef"sv, type()) != 0,
                 u"В маркере в поз.6 должен стоять код из списка 'ef'"sv, n, out);
            break;
        default:
            break;
    }
}

}  // namespace

// Whether the slot holds the rules these make; the texts of an adjustment are fixed, so
// the same texts at the same places are the same adjustment.
inline bool AdjustedFieldRules::Slot::Holds(const SubfieldRules& tagRules,
                                            const ProfileAdjustment& adjustment) const {
    return base == &tagRules && compiling == tagRules.compiling && tagRules.compiling != 0 &&
           mandatoryTaken == adjustment.mandatoryTaken.data() &&
           mandatoryTakenSize == adjustment.mandatoryTaken.size() &&
           nonRepeatableTaken == adjustment.nonRepeatableTaken.data() &&
           nonRepeatableTakenSize == adjustment.nonRepeatableTaken.size() &&
           replacesInd1 == adjustment.replacesInd1 && ind1 == adjustment.ind1Values.data() &&
           ind1Size == adjustment.ind1Values.size();
}

void AdjustedFieldRules::Slot::Make(const SubfieldRules& tagRules,
                                    const ProfileAdjustment& adjustment) {
    base = &tagRules;
    compiling = tagRules.compiling;
    mandatoryTaken = adjustment.mandatoryTaken.data();
    mandatoryTakenSize = adjustment.mandatoryTaken.size();
    nonRepeatableTaken = adjustment.nonRepeatableTaken.data();
    nonRepeatableTakenSize = adjustment.nonRepeatableTaken.size();
    replacesInd1 = adjustment.replacesInd1;
    ind1 = adjustment.ind1Values.data();
    ind1Size = adjustment.ind1Values.size();
    // The codes of the text but those taken, as RemoveChars leaves them.
    const auto without = [](TextView text, TextView taken, Text& out) {
        out.clear();
        for (const char16_t c : text) {
            if (taken.find(c) == TextView::npos) {
                out += c;
            }
        }
    };
    // Only the sets of the changed strings are compiled again.
    rules = tagRules;
    if (adjustment.replacesInd1) {
        rules.ind1Values = adjustment.ind1Values;
        rules.ind1 = CodeSet(adjustment.ind1Values);
    }
    if (!adjustment.mandatoryTaken.empty()) {
        without(tagRules.mandatorySubfields, adjustment.mandatoryTaken, mandatory);
        rules.mandatorySubfields = mandatory;
        rules.mandatory = CodeSet(mandatory);
    }
    if (!adjustment.nonRepeatableTaken.empty()) {
        without(tagRules.nonRepeatableSubfields, adjustment.nonRepeatableTaken, nonRepeatable);
        rules.nonRepeatableSubfields = nonRepeatable;
        rules.nonRepeatable = CodeSet(nonRepeatable);
    }
    rules.compiling = 0;
}

const SubfieldRules& AdjustedFieldRules::Of(int tag, const SubfieldRules& tagRules,
                                            const ProfileAdjustment& adjustment) {
    std::uint8_t& last = lastOfTag_[static_cast<size_t>(tag)];
    if (slots_[last].Holds(tagRules, adjustment)) {
        return slots_[last].rules;
    }
    for (size_t k = 0; k < slots_.size(); ++k) {
        if (slots_[k].Holds(tagRules, adjustment)) {
            last = static_cast<std::uint8_t>(k);
            return slots_[k].rules;
        }
    }
    // Rules not made from a compiled entry are made afresh each time, in the last slot.
    const size_t k = tagRules.compiling == 0 ? slots_.size() - 1 : next_++ % (slots_.size() - 1);
    slots_[k].Make(tagRules, adjustment);
    last = static_cast<std::uint8_t>(k);
    return slots_[k].rules;
}

void AdjustedFieldRules::Reset() {
    for (Slot& slot : slots_) {
        slot = Slot();
    }
    next_ = 0;
    lastOfTag_.fill(0);
}

namespace {

// Whether scanning 105 $a/4-7 from position 4, the first 'l' or 'k' met is a 'k'.
bool First105LOrKIsK(TextView record) {
    for (char16_t ch : Field105Codes(record)) {
        if (ch == u'l' || ch == u'k') {
            return ch == u'k';
        }
    }
    return false;
}

// Whether the record's first 461 is there and its first embedded 200 has a first
// indicator other than '9' (or it embeds no 200 at all).
bool SetLinkWithoutSummaryTitle(TextView record) {
    if (GetFieldLength(u"461"sv, record, 1) < 0) {
        return false;
    }
    Text link;
    GetField(u"461"sv, record, link, 1);
    Text title;
    GetEmbeddedField(u"200"sv, link, title, 1);
    return FirstChar(title) != u'9';
}

// Inline into the dispatch: most tags have no adjustment, and for them this is one jump.
[[gnu::always_inline]] inline ProfileAdjustment AdjustmentOf(TextView record, int tag,
                                                             TextView fieldText,
                                                             const FieldView* field) {
    ProfileAdjustment p;
    switch (tag) {
        case 20:
        case 21:
        case 22:
            // With both present the second rule wins.
            if (HasSubfield(fieldText, field, u'b')) {
                p.mandatoryTaken = u"z"sv;
            } else if (HasSubfield(fieldText, field, u'z')) {
                p.mandatoryTaken = u"b"sv;
            }
            break;
        case 29:
            if (!First105LOrKIsK(record)) {
                p.mandatoryTaken = u"ad"sv;
            }
            if (CharInSet(u"12"sv, SecondChar(fieldText)) != 0) {
                p.nonRepeatableTaken = u"b"sv;
            }
            break;
        case 36:
            if (!HasSubfield(fieldText, field, u'p')) {
                p.mandatoryTaken = u"dm2"sv;
            }
            break;
        case 101:
            if (LeaderAt(record, 5) != u'a') {
                p.mandatoryTaken = u"a"sv;
            }
            break;
        case 200:
            if (!HasSubfield(fieldText, field, u'd')) {
                p.mandatoryTaken = u"z"sv;
            }
            if (g_ownHoldingsRecord == 1) {
                p.replacesInd1 = true;
                p.ind1Values = u"019"sv;
            }
            break;
        case 206:
            if (HasSubfield(fieldText, field, u'b')) {
                p.mandatoryTaken = u"a"sv;
            }
            break;
        case 210:
            if ((LeaderAt(record, 7) == u'm' && LeaderAt(record, 8) == u'2') ||
                SetLinkWithoutSummaryTitle(record) || SecondChar(fieldText) == u'1') {
                p.mandatoryTaken = u"a"sv;
            }
            break;
        case 215:
            if (!(LeaderAt(record, 7) == u'm' && LeaderAt(record, 8) == u'0')) {
                p.mandatoryTaken = u"a"sv;
            }
            break;
        case 225:
            if (!HasSubfield(fieldText, field, u'd')) {
                p.mandatoryTaken = u"z"sv;
            }
            break;
        case 600:
        case 601:
        case 602:
        case 605:
        case 606:
        case 607:
        case 608:
            if (g_ownHoldingsRecord == 1) {
                p.nonRepeatableTaken = u"2"sv;
            }
            break;
        case 615:
            p.mandatoryTaken = HasSubfield(fieldText, field, u'n') ? u"a" : u"n";
            break;
        case 886:
            if (CharInSet(u"12"sv, FirstChar(fieldText)) == 0) {
                p.mandatoryTaken = u"a"sv;
            }
            break;
        default:
            break;
    }
    return p;
}

// The rules a field of an entry that adjusts its strings is checked against.
[[gnu::always_inline]] inline const SubfieldRules& RulesOfField(TextView record, int tag,
                                                                TextView fieldText,
                                                                const FieldView* field,
                                                                const SubfieldRules& tagRules,
                                                                AdjustedFieldRules& adjusted) {
    const ProfileAdjustment adjustment = AdjustmentOf(record, tag, fieldText, field);
    return adjustment.IsEmpty() ? tagRules : adjusted.Of(tag, tagRules, adjustment);
}

bool KindOn(CheckKind kind) {
    return g_checkKinds[kind] == 1;
}

// Which content check a tag has, if any.
enum class ContentWay : unsigned char {
    None,
    StandardNumber,  // 005 and the standard numbers: under the content switch
    Coded,           // the coded-data fields: under the coded-field switch
    Plain,           // the checks under no switch
};

// How a field of one tag is dispatched, read from a table by tag number (eight bytes a tag,
// for the index to be a shift): every field of
// a record passes here, so nothing is looked up or compared twice.
struct alignas(8) TagRoute {
    bool entry = false;        // the table has an entry for the tag
    bool link = false;         // checked as a link field
    bool logs = false;         // the record check lists the entry's findings itself
    bool consistency = false;  // the entry has consistency rules (CheckConsistency)
    bool adjusts = false;      // the entry adjusts its strings for a field (AdjustmentOf)
    ContentWay content = ContentWay::None;
};

// The tags whose entries adjust their profile strings for a field: those AdjustmentOf
// knows.
constexpr std::array<int, 20> kAdjustedTags = {
    20, 21, 22, 29, 36, 101, 200, 206, 210, 215, 225, 600, 601, 602, 605, 606, 607, 608, 615, 886,
};

// The tags whose entries have consistency rules: those CheckConsistency knows.
constexpr std::array<int, 33> kConsistencyTags = {
    13,  14,  16,  29,  39,  105, 110, 115, 116, 120, 121, 123, 124, 125, 126, 127, 128,
    130, 131, 135, 206, 207, 208, 210, 229, 239, 326, 336, 337, 509, 520, 530, 531,
};

template <size_t N>
constexpr bool Listed(const std::array<int, N>& tags, int tag) {
    for (const int listed : tags) {
        if (listed == tag) {
            return true;
        }
    }
    return false;
}

constexpr std::array<TagRoute, kTagCount> BuildRouteTable() {
    std::array<TagRoute, kTagCount> routes{};
    for (int tag = 0; tag < kTagCount; ++tag) {
        TagRoute& route = routes[static_cast<size_t>(tag)];
        route.entry = kEntryTable[static_cast<size_t>(tag)];
        route.link = !route.entry && (tag / 100 == 4 || tag == 604 || tag == 576 || tag == 577);
        if (!route.entry) {
            continue;
        }
        route.logs = EntryLogs(tag);
        route.consistency = Listed(kConsistencyTags, tag);
        route.adjusts = Listed(kAdjustedTags, tag);
        if (tag == 5 || IsStandardNumberTag(tag)) {
            route.content = ContentWay::StandardNumber;
        } else if (IsCodedFieldTag(tag)) {
            route.content = ContentWay::Coded;
        } else if (tag == 211 || tag == 856 || IsLanguageCodeTag(tag) || IsRelatorCodeTag(tag) ||
                   tag == 801) {
            route.content = ContentWay::Plain;
        }
    }
    return routes;
}

// Made when the program is built.
constexpr std::array<TagRoute, kTagCount> kRoutes = BuildRouteTable();
constexpr TagRoute kNoRoute;

const TagRoute& RouteOf(int tag) {
    return tag >= 0 && tag < kTagCount ? kRoutes[static_cast<size_t>(tag)] : kNoRoute;
}

constexpr char16_t kLanguageSubfieldCodeChar = u'z';
constexpr TextView kLanguageSubfieldCode(&kLanguageSubfieldCodeChar, 1);

// The content check of the entry, when it has one and its switch is on. Sets the record
// flag that its findings set. With the field's view from the parse, the checks that read
// a subfield or two take them from its markers.
// Inline into the field loop, where its way is known to be one.
[[gnu::always_inline]] inline void CheckContent(TextView record, int tag, ContentWay way,
                                                TextView fieldText, const FieldView* field,
                                                FieldCheckRecordState& state, int n, Text& out) {
    out.clear();
    int last = n;
    if (way == ContentWay::None) {
        return;
    }
    if (way == ContentWay::StandardNumber) {
        if (!KindOn(CheckKind::FieldContents)) {
            return;
        }
        switch (tag) {
            case 5:
                CheckField005(fieldText, n, out);
                break;
            case 10:
                CheckIsbn(fieldText, n, last, out);
                break;
            case 11:
                CheckIssn(fieldText, n, last, out);
                break;
            case 13:
                CheckIsmn(fieldText, n, last, out);
                break;
            case 15:
                CheckIsrn(fieldText, n, last, out);
                break;
            default:
                CheckIsrc(fieldText, n, last, out);
                break;
        }
        state.contentFindings = state.contentFindings || !out.empty();
        return;
    }
    if (way == ContentWay::Coded) {
        if (!KindOn(CheckKind::CodedFields)) {
            return;
        }
        if (tag == 100) {
            if (field != nullptr) {
                CheckParsedField100(record, *field, n, last, out);
            } else {
                CheckField100(record, fieldText, n, last, out);
            }
        } else if (tag == 105) {
            const int notHierarchyLevel1 = LeaderAt(record, 8) != u'1' ? 1 : 0;
            if (field != nullptr) {
                CheckParsedField105(*field, notHierarchyLevel1, n, last, out);
            } else {
                CheckField105(fieldText, notHierarchyLevel1, n, last, out);
            }
        } else if (tag == 106) {
            CheckField106(record, fieldText, n, last, out);
        } else {
            FindPlainCodedCheck(tag)(fieldText, n, last, out);
        }
        state.codedFieldFindings = state.codedFieldFindings || !out.empty();
        return;
    }
    // The first subfield of a code, from the parse's markers when the view is there.
    const auto first = [&](char16_t code) {
        return field != nullptr ? field->Subfield(code) : SubfieldOf(TextView(&code, 1), fieldText);
    };
    // The checks under no switch set no flag.
    if (tag == 211) {
        CheckDate(first(u'a'), n, 8, last, out, 1950, 9999);
    } else if (tag == 856) {
        const TextView changed = first(u'e');
        if (!changed.empty()) {
            CheckDate(changed, n, 12, last, out, 1950, 9999);
        }
    } else if (IsLanguageCodeTag(tag)) {
        CheckLanguageCode(first(u'z'), kLanguageSubfieldCode, n, last, out);
    } else if (IsRelatorCodeTag(tag)) {
        CheckRelatorCode(first(u'4'), n, last, out);
    } else if (tag == 801) {
        if (field != nullptr) {
            CheckParsedField801(*field, n, last, out);
        } else {
            CheckField801(fieldText, n, last, out);
        }
    }
}

[[gnu::noinline]] void DispatchLinkField(TextView record, int tag, TextView tagText, int occurrence,
                                         TextView fieldText, const FormatProfileArguments& profile,
                                         CheckCaches& caches, int recordNumber, int countFlag,
                                         int markFlag, FieldCheckParts& parts,
                                         const FieldView* field,
                                         const FieldList*& nonRepeatableList) {
    // A link field's own strings are fixed: its first indicator blank, any subfield
    // allowed, and the embedded fields ($1) mandatory.
    static const SubfieldRules kLinkRules(u" "sv, u"01"sv, u""sv, u"1"sv, u""sv);
    static const SubfieldRules kLink604Rules(u" "sv, u" "sv, u""sv, u"1"sv, u""sv);
    int n = 0;
    CheckFieldStructure(record, fieldText, tagText, occurrence, 0, n,
                        tag == 604 ? kLink604Rules : kLinkRules, parts.structure, recordNumber,
                        countFlag, markFlag, field);
    int last = n;
    // Split at the first link field of the record: nothing writes the settings while it
    // is checked, and nothing else splits a list meanwhile.
    if (nonRepeatableList == nullptr) {
        nonRepeatableList = &caches.fieldLists.Of(profile.nonRepeatableFields);
    }
    CheckLinkField(n, last, tagText, record, fieldText, *nonRepeatableList, profile.ind1Values,
                   profile.ind2Values, profile.allowedSubfields, profile.mandatorySubfields,
                   profile.nonRepeatableSubfields, parts.content, recordNumber, countFlag, markFlag,
                   caches, field);
    if (markFlag == 1 && !parts.IsEmpty()) {
        LogErrorRecordNumber(record, tagText, recordNumber);
    }
}

// The three digits of every tag from 0 to 999, one after the other.
constexpr std::array<char16_t, 3 * kTagCount> kTagDigits = [] {
    std::array<char16_t, 3 * kTagCount> digits{};
    for (size_t tag = 0; tag < kTagCount; ++tag) {
        digits[3 * tag] = static_cast<char16_t>(u'0' + tag / 100);
        digits[3 * tag + 1] = static_cast<char16_t>(u'0' + tag / 10 % 10);
        digits[3 * tag + 2] = static_cast<char16_t>(u'0' + tag % 10);
    }
    return digits;
}();

// A tag from 0 to 999 as its three digits.
TextView TagDigits(int tag) {
    return TextView(kTagDigits.data() + 3 * static_cast<size_t>(tag), 3);
}

// The dispatch of one field, kept in the field loop of the record: every field passes.
// The parts are empty when it begins.
[[gnu::always_inline]] inline void DispatchField(
    TextView record, int tag, const TagRoute& route, TextView tagText, int occurrence,
    TextView fieldText, const FormatProfileArguments& profile, CheckCaches& caches,
    int recordNumber, int countFlag, int markFlag, FieldCheckRecordState& state,
    FieldCheckParts& parts, const FieldView* field, const ScopedRulesOfRecord* scopedRules,
    const FieldList*& nonRepeatableList) {
    if (route.link) {
        DispatchLinkField(record, tag, tagText, occurrence, fieldText, profile, caches,
                          recordNumber, countFlag, markFlag, parts, field, nonRepeatableList);
        return;
    }
    if (!route.entry) {
        return;
    }
    int n = 0;
    if (route.consistency) {
        CheckConsistency(record, tag, fieldText, state, n, parts.consistency);
    }
    // Field 005 is a control field: it has no structure to check.
    if (tag != 5) {
        const SubfieldRules* scoped = scopedRules != nullptr ? scopedRules->Of(tag) : nullptr;
        const SubfieldRules& tagRules =
            scoped != nullptr
                ? *scoped
                : ProfileRulesOfTag(caches.profile, profile.ind1Values, profile.ind2Values,
                                    profile.allowedSubfields, profile.mandatorySubfields,
                                    profile.nonRepeatableSubfields, tag);
        const SubfieldRules& rules =
            route.adjusts
                ? RulesOfField(record, tag, fieldText, field, tagRules, caches.adjustedFieldRules)
                : tagRules;
        int last = n;
        CheckFieldStructure(record, fieldText, tagText, occurrence, n, last, rules, parts.structure,
                            recordNumber, countFlag, markFlag, field);
        n = last;
    }
    if (route.content != ContentWay::None) {
        CheckContent(record, tag, route.content, fieldText, field, state, n, parts.content);
    }
    if (markFlag == 1 && route.logs && !parts.IsEmpty()) {
        LogErrorRecordNumber(record, tagText, recordNumber);
    }
}

}  // namespace

FormatProfileArguments ProfileInForce() {
    return {g_mandatoryFields,
            g_nonRepeatableFields,
            g_ind1Values,
            g_ind2Values,
            g_allowedSubfields,
            g_mandatorySubfields,
            g_nonRepeatableSubfields};
}

bool HasFieldCheckEntry(int tag) {
    return RouteOf(tag).entry;
}

bool IsCheckedLinkField(int tag) {
    return RouteOf(tag).link;
}

void FieldCheckDispatch(TextView record, int tag, TextView tagText, int occurrence,
                        TextView fieldText, const FormatProfileArguments& profile,
                        CheckCaches& caches, int recordNumber, int countFlag, int markFlag,
                        FieldCheckRecordState& state, FieldCheckParts& parts,
                        const FieldView* field) {
    // Emptied, not replaced: a caller's buffers are kept from field to field.
    parts.consistency.clear();
    parts.structure.clear();
    parts.content.clear();
    const FieldList* nonRepeatableList = nullptr;
    DispatchField(record, tag, RouteOf(tag), tagText, occurrence, fieldText, profile, caches,
                  recordNumber, countFlag, markFlag, state, parts, field, nullptr,
                  nonRepeatableList);
}

void DispatchRecordFields(TextView record, const ParsedRecord& parsed,
                          const FormatProfileArguments& profile, CheckCaches& caches,
                          int recordNumber, int countFlag, int markFlag,
                          FieldCheckRecordState& state, FieldFindingsSink& sink) {
    // The kept parts, emptied: they have room from the fields before (no check called from
    // here walks a record's fields).
    FieldCheckParts& parts = caches.fieldParts;
    parts.consistency.clear();
    parts.structure.clear();
    parts.content.clear();
    // Nothing writes the settings while a record is checked: when the record check's
    // scope is over the profile's columns, each tag's rules are one look-up.
    const bool scopeCovers = ProfileRulesScopeCovers(
        caches.profile, profile.ind1Values, profile.ind2Values, profile.allowedSubfields,
        profile.mandatorySubfields, profile.nonRepeatableSubfields);
    const ScopedRulesOfRecord scopedRules(caches.profile);
    // The list of fields that may occur only once, split for the record's link fields.
    const FieldList* nonRepeatableList = nullptr;
    // Kept in both loops below: every field passes.
    const auto visit = [&](int tag, int occurrence, int entry) __attribute__((always_inline)) {
        if (tag < 0 || tag >= kTagCount || g_tagSwitches[static_cast<size_t>(tag)] != 1) {
            return;
        }
        const TagRoute& route = kRoutes[static_cast<size_t>(tag)];
        if (!route.entry && !route.link) {
            return;
        }
        const TextView tagText = TagDigits(tag);
        // The field its three digits name, as a lookup by that text finds it (a visit of
        // a tag that is not three digits reads as a number and takes the field that
        // number's digits name, if any).
        const int index = entry >= 0 ? entry : parsed.IndexOf(tag, occurrence);
        const FieldView field =
            index < 0 ? FieldView() : parsed.Field(parsed.entries()[static_cast<size_t>(index)]);
        DispatchField(record, tag, route, tagText, occurrence, field.text(), profile, caches,
                      recordNumber, countFlag, markFlag, state, parts, &field,
                      scopeCovers ? &scopedRules : nullptr, nonRepeatableList);
        // The parts are empty again for the next field.
        if (!parts.IsEmpty()) {
            sink.Take(tag, tagText, parts);
            parts.consistency.clear();
            parts.structure.clear();
            parts.content.clear();
        }
    };
    const size_t whole = parsed.WholeEntryCount();
    const auto& entries = parsed.entries();
    // A directory mostly lists its tags in order, each of three digits: then the n-th
    // visit of a tag is its n-th entry in the directory, the entry a lookup of the tag
    // and occurrence finds, and the entries are visited as they stand.
    // (A tag that is not three digits has the number -1, below every other.) The parse
    // tells when it grouped all its entries in that order: the whole ones come first.
    bool plain = parsed.TagsInOrder();
    int previous = 0;
    if (!plain) {
        plain = true;
        for (size_t k = 0; k < whole; ++k) {
            const int number = entries[k].number;
            plain = plain && number >= previous;
            previous = number;
        }
    }
    if (plain) {
        int occurrence = 0;
        previous = -1;
        for (size_t k = 0; k < whole; ++k) {
            const int tag = entries[k].number;
            occurrence = tag == previous ? occurrence + 1 : 1;
            previous = tag;
            visit(tag, occurrence, static_cast<int>(k));
        }
        return;
    }
    // Otherwise the tags read as numbers (as GetDirectoryTags reads them) are sorted,
    // and each visit looks its field up.
    using Visit = CheckCaches::FieldVisit;
    std::vector<Visit>& order = caches.fieldVisits;
    order.clear();
    for (size_t k = 0; k < whole; ++k) {
        const auto& entry = entries[k];
        order.push_back({entry.number >= 0 ? entry.number : ReadDecimal(entry.tag), 0});
    }
    std::sort(order.begin(), order.end(),
              [](const Visit& a, const Visit& b) { return a.tag < b.tag; });
    for (size_t i = 0; i < order.size(); ++i) {
        order[i].occurrence =
            i > 0 && order[i].tag == order[i - 1].tag ? order[i - 1].occurrence + 1 : 1;
        visit(order[i].tag, order[i].occurrence, -1);
    }
}

}  // namespace vorlane
