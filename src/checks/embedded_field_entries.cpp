#include "checks/embedded_field_entries.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "checks/block0_checks.h"
#include "checks/check_caches.h"
#include "checks/check_marks.h"
#include "checks/check_report.h"
#include "checks/coded_fields.h"
#include "checks/field_structure.h"
#include "checks/subfield_rules.h"
#include "checks/value_checks.h"
#include "record/parsed_record.h"
#include "record/text_lines.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;

namespace {

// How an entry comes to the five strings of the structure check, and the rule messages
// it writes before the structure lines.
enum class Preparation {
    kNoEntry,
    kOwnStrings,
    kNoMandatory,       // 101, 215: no subfield is required
    kRule014,           // the system identifier in $2
    kAdjust020,         // $b or $z, one of them stands for the other
    kAdjust029,         // by the kind of document in 105 and indicator 2
    kAdjust036,         // $d, $m and $2 only with $p
    kAdjust200,         // by the link to another record, the link tag and $d; own holdings
    kAdjust206,         // $a not with $b
    kRule210,           // indicator 1 by the 210's place among the embedded 210 fields
    kAdjust225,         // $z only with $d
    kFixed500,          // inside 604, the strings of a subject uniform title
    kFixed501,          // fixed strings whatever the profile holds
    kAdjustSubject6xx,  // own holdings: $2 may repeat
    kAdjust615,         // $a or $n, by $n
    kAdjust886,         // $a by indicator 1
};

// The check of the embedded field's contents that follows its structure lines.
enum class Content {
    kNone,
    kField005,
    kIsbn,
    kIssn,
    kIsmn,
    kIsrn,
    kIsrc,
    kCoded,  // the coded-data check of the same tag (100 to 182)
    kDate211,
    kDate856,
    kLanguage,
    kRelator,
    kField801,
};

struct Entry {
    Preparation preparation = Preparation::kNoEntry;
    Content content = Content::kNone;
};

struct EntryRow {
    std::vector<int> tags;
    Preparation preparation;
    Content content;
};

using EntryTable = std::array<Entry, kTagCount>;

constexpr EntryTable BuildEntryTable() {
    using P = Preparation;
    using C = Content;
    const std::vector<EntryRow> rows = {
        {{12,  17,  33,  35,  39,  71,  73,  79,  183, 203, 205, 207, 208, 229, 230,
          239, 251, 283, 300, 301, 302, 305, 309, 311, 313, 316, 317, 318, 320, 321,
          322, 323, 324, 325, 326, 327, 330, 333, 334, 335, 336, 337, 338, 345, 371,
          503, 506, 507, 509, 545, 560, 610, 616, 617, 620, 621, 623, 631, 632, 660,
          661, 679, 680, 686, 689, 716, 740, 741, 742, 794, 802, 830, 850, 852, 899},
         P::kOwnStrings,
         C::kNone},
        {{5}, P::kOwnStrings, C::kField005},
        {{10}, P::kOwnStrings, C::kIsbn},
        {{11}, P::kOwnStrings, C::kIssn},
        {{13}, P::kOwnStrings, C::kIsmn},
        {{15}, P::kOwnStrings, C::kIsrn},
        {{16}, P::kOwnStrings, C::kIsrc},
        {{14}, P::kRule014, C::kNone},
        {{20, 21, 22}, P::kAdjust020, C::kNone},
        {{29}, P::kAdjust029, C::kNone},
        {{36}, P::kAdjust036, C::kNone},
        {{100, 102, 105, 106, 110, 115, 116, 117, 120, 121, 122, 123, 124, 125,
          126, 127, 128, 130, 131, 135, 139, 140, 141, 145, 146, 181, 182},
         P::kOwnStrings,
         C::kCoded},
        {{101}, P::kNoMandatory, C::kCoded},
        {{200}, P::kAdjust200, C::kNone},
        {{206}, P::kAdjust206, C::kNone},
        {{210}, P::kRule210, C::kNone},
        {{211}, P::kOwnStrings, C::kDate211},
        {{215}, P::kNoMandatory, C::kNone},
        {{225}, P::kAdjust225, C::kNone},
        {{500}, P::kFixed500, C::kNone},
        {{501}, P::kFixed501, C::kNone},
        {{510, 511, 512, 513, 514, 515, 516, 517, 518, 520, 530, 531, 532, 540, 541, 675, 676},
         P::kOwnStrings,
         C::kLanguage},
        {{600, 601, 602, 605, 606, 607, 608}, P::kAdjustSubject6xx, C::kNone},
        {{615}, P::kAdjust615, C::kNone},
        {{700, 701, 702, 703, 710, 711, 712, 713, 720, 721, 722, 723, 730, 790, 791},
         P::kOwnStrings,
         C::kRelator},
        {{801}, P::kOwnStrings, C::kField801},
        {{856}, P::kOwnStrings, C::kDate856},
        {{886}, P::kAdjust886, C::kNone},
    };
    EntryTable table{};
    for (const EntryRow& row : rows) {
        for (int tag : row.tags) {
            table[static_cast<size_t>(tag)] = {row.preparation, row.content};
        }
    }
    return table;
}

// Made when the program is built: every embedded field reads it.
constexpr EntryTable kEntries = BuildEntryTable();

const EntryTable& Entries() {
    return kEntries;
}

// The character at a 1-based place, as CharAt reads it (0 outside the text); kept in
// the walk over the embedded fields.
char16_t CharAtPlace(TextView text, size_t place) {
    return place >= 1 && place <= text.size() ? text[place - 1] : char16_t{0};
}

// The tag of an entry (0 to 999) as the entry names it: three digits.
class TagDigits {
  public:
    explicit TagDigits(int tagValue)
        : digits_{static_cast<char16_t>(u'0' + tagValue / 100),
                  static_cast<char16_t>(u'0' + tagValue / 10 % 10),
                  static_cast<char16_t>(u'0' + tagValue % 10)} {}
    operator TextView() const { return TextView(digits_.data(), digits_.size()); }

  private:
    std::array<char16_t, 3> digits_;
};

// An embedded field's text (indicators and subfields), with its view in the record's
// parse when the link field has one: its subfields are then read from the markers the
// parse found.
struct EmbeddedText {
    TextView text;
    const FieldView* view = nullptr;

    TextView Subfield(char16_t code) const {
        return view != nullptr ? view->Subfield(code) : SubfieldOf(TextView(&code, 1), text);
    }
    // A subfield counts as present when its first occurrence has a value.
    bool Has(char16_t code) const { return !Subfield(code).empty(); }
};

// The five strings one embedded field is checked against: those of its tag's compiled
// profile entry until the entry's preparation changes one, which then comes from the
// run's kept rules (AdjustedEmbeddedRules), so that an embedded field costs no
// allocation once they have grown.
class StructureStrings {
  public:
    using Part = AdjustedEmbeddedRules::Part;
    static constexpr Part kInd1 = AdjustedEmbeddedRules::kInd1;
    static constexpr Part kInd2 = AdjustedEmbeddedRules::kInd2;
    static constexpr Part kAllowed = AdjustedEmbeddedRules::kAllowed;
    static constexpr Part kMandatory = AdjustedEmbeddedRules::kMandatory;
    static constexpr Part kNonRepeatable = AdjustedEmbeddedRules::kNonRepeatable;

    StructureStrings(const SubfieldRules& own, AdjustedEmbeddedRules& kept)
        : own_(own), kept_(kept) {}

    // A fixed text in place of the part.
    void Set(Part part, TextView text) {
        changes_[part] = {text.data(), text.size(), false};
        changed_ |= 1U << part;
    }
    // The entry's own text of the part with the codes taken out, in place of the part
    // (whatever was put in its place before).
    void SetOwnWithout(Part part, TextView codes) {
        changes_[part] = {codes.data(), codes.size(), true};
        changed_ |= 1U << part;
    }
    // The rules of the strings: the compiled entry itself while nothing changed.
    const SubfieldRules& Rules() const {
        return changed_ == 0 ? own_ : kept_.Of(own_, changed_, changes_);
    }

  private:
    const SubfieldRules& own_;
    AdjustedEmbeddedRules& kept_;
    // Written for the parts in changed_ alone.
    std::array<AdjustedEmbeddedRules::Change, 5> changes_;
    unsigned changed_ = 0;  // a bit for each part put in place of the entry's own
};

const SubfieldRules& OwnRules(const EmbeddedFieldContext& context, int tagValue) {
    const EmbeddedFieldProfile& profile = context.profile;
    return ProfileRulesOfTag(context.caches.profile, profile.ind1Values, profile.ind2Values,
                             profile.allowedSubfields, profile.mandatorySubfields,
                             profile.nonRepeatableSubfields, tagValue);
}

// 029: the record describes a standard or patent document when, of 105 $a/4-7 read in
// order, the first 'l' or 'k' is a 'k'.
bool FirstLegalOrStandardCodeIsK(TextView record) {
    Text field105;
    GetField(u"105"sv, record, field105, 1);
    const TextView codes = SubfieldOf(u"a"sv, field105);
    for (int pos = 4; pos <= 7; ++pos) {
        const char16_t c = CharAt(codes, pos + 1);
        if (c == u'l' || c == u'k') {
            return c == u'k';
        }
    }
    return false;
}

// Whether the link field holds "U+001F 1001" anywhere, asked once for the link field.
bool ContainsLinkToRecord(EmbeddedFieldContext& context) {
    if (context.linksToRecord < 0 && context.linkField != nullptr) {
        const FieldView& link = *context.linkField;
        const TextView text = link.text();
        context.linksToRecord = 0;
        for (int k = 0; k < link.MarkerCount(); ++k) {
            // A "$1" marker (one that ends the text has no code), then "001".
            const size_t code = static_cast<size_t>(link.Marker(k)) + 1;
            if (code < text.size() && text[code] == u'1' && text.substr(code + 1, 3) == u"001"sv) {
                context.linksToRecord = 1;
                break;
            }
        }
    }
    if (context.linksToRecord < 0) {
        const TextView text = context.linkFieldData;
        context.linksToRecord = 0;
        size_t from = 0;
        for (int at; (at = FindMarkedCode(text.substr(from), u'1', 1)) >= 0;) {
            const size_t marker = from + static_cast<size_t>(at);
            if (text.substr(marker + 2, 3) == u"001"sv) {
                context.linksToRecord = 1;
                break;
            }
            from = marker + 2;
        }
    }
    return context.linksToRecord == 1;
}

void Prepare(Preparation preparation, EmbeddedFieldContext& context, const EmbeddedText& data,
             StructureStrings& strings, CheckReportBuilder& rules) {
    const char16_t ind1 = CharAtPlace(data.text, 1);
    const char16_t ind2 = CharAtPlace(data.text, 2);
    switch (preparation) {
        case Preparation::kNoEntry:
        case Preparation::kOwnStrings:
            return;
        case Preparation::kNoMandatory:
            strings.Set(StructureStrings::kMandatory, u""sv);
            return;
        case Preparation::kRule014: {
            const TextView system = data.Subfield(u'2');
            if (system != u"sici"sv && system != u"biblid"sv) {
                rules.Add(u"Идентификатор системы должен иметь значения 'sici' или 'biblid'"sv);
            }
            return;
        }
        case Preparation::kAdjust020: {
            // Each adjustment starts from the profile's string: with both $z and $b
            // present only 'z' is taken out.
            if (data.Has(u'z')) {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"b"sv);
            }
            if (data.Has(u'b')) {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"z"sv);
            }
            return;
        }
        case Preparation::kAdjust029:
            if (ind2 == u'1' || ind2 == u'2') {
                strings.SetOwnWithout(StructureStrings::kNonRepeatable, u"b"sv);
            }
            if (!FirstLegalOrStandardCodeIsK(context.record)) {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"ad"sv);
            }
            return;
        case Preparation::kAdjust036:
            if (!data.Has(u'p')) {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"dm2"sv);
            }
            return;
        case Preparation::kAdjust200: {
            const bool hasD = data.Has(u'd');
            if (ContainsLinkToRecord(context)) {
                // The title of a record that the link names: the record itself holds it.
                strings.Set(StructureStrings::kMandatory, u""sv);
            } else if (context.linkTag == u"481"sv || context.linkTag == u"482"sv) {
                if (!hasD) {
                    strings.SetOwnWithout(StructureStrings::kMandatory, u"z"sv);
                }
            } else {
                strings.SetOwnWithout(StructureStrings::kMandatory,
                                      hasD ? TextView(u"5"sv) : TextView(u"5z"sv));
            }
            if (g_ownHoldingsRecord == 1) {
                strings.Set(StructureStrings::kInd1, u"019"sv);
            }
            return;
        }
        case Preparation::kAdjust206:
            if (data.Has(u'b')) {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"a"sv);
            }
            return;
        case Preparation::kRule210:
            strings.Set(StructureStrings::kMandatory, u""sv);
            ++context.embedded210Count;
            if (context.embedded210Count == 1) {
                if (ind1 != kBlank) {
                    rules.Add(
                        u"Значение первого индикатора в первом вхождении поля 210 должно быть "
                        u"равно ' ' (пробел)"sv);
                }
            } else if (ind1 != u'0' && ind1 != u'1') {
                rules.Add(
                    u"Значение первого индикатора во 2-м и следующих вхождениях поля 210 должно "
                    u"быть равно '0' или '1'"sv);
            }
            return;
        case Preparation::kAdjust225:
            if (!data.Has(u'd')) {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"z"sv);
            }
            return;
        case Preparation::kFixed500:
            if (context.linkTag == u"604"sv) {
                strings.Set(StructureStrings::kAllowed, u"367abhijklmnqrsuwxyz2"sv);
                strings.Set(StructureStrings::kMandatory, u"a2"sv);
                strings.Set(StructureStrings::kNonRepeatable, u"367akmquw2"sv);
            }
            return;
        case Preparation::kFixed501: {
            const bool inSubject = context.linkTag == u"604"sv;
            strings.Set(StructureStrings::kInd1, u"012"sv);
            strings.Set(StructureStrings::kInd2, u" "sv);
            strings.Set(StructureStrings::kAllowed,
                        inSubject ? u"367abejkmrsuwxyz2" : u"367abekmrsuw");
            strings.Set(StructureStrings::kMandatory, u"a"sv);
            strings.Set(StructureStrings::kNonRepeatable, inSubject ? u"367aekmuw2" : u"367aekmuw");
            return;
        }
        case Preparation::kAdjustSubject6xx:
            if (g_ownHoldingsRecord == 1) {
                strings.SetOwnWithout(StructureStrings::kNonRepeatable, u"2"sv);
            }
            return;
        case Preparation::kAdjust615:
            strings.SetOwnWithout(StructureStrings::kMandatory, data.Has(u'n') ? u"a" : u"n");
            return;
        case Preparation::kAdjust886:
            if (ind1 != u'1' && ind1 != u'2') {
                strings.SetOwnWithout(StructureStrings::kMandatory, u"a"sv);
            }
            return;
    }
}

// Runs the entry's content check from the running number n on; out receives its lines.
void CheckContents(Content content, const EmbeddedFieldContext& context, int tagValue,
                   const EmbeddedText& data, int n, Text& out) {
    const TextView fieldData = data.text;
    int last = n;
    out.clear();
    switch (content) {
        case Content::kNone:
            return;
        case Content::kField005:
            // Field 005 has no structure lines before its own.
            CheckField005(fieldData, 0, out);
            return;
        case Content::kIsbn:
        case Content::kIssn:
        case Content::kIsmn:
        case Content::kIsrn:
        case Content::kIsrc:
            if (!CheckKindOn(CheckKind::FieldContents)) {
                return;
            }
            switch (content) {
                case Content::kIsbn:
                    CheckIsbn(fieldData, n, last, out);
                    break;
                case Content::kIssn:
                    CheckIssn(fieldData, n, last, out);
                    break;
                case Content::kIsmn:
                    CheckIsmn(fieldData, n, last, out);
                    break;
                case Content::kIsrn:
                    CheckIsrn(fieldData, n, last, out);
                    break;
                default:
                    CheckIsrc(fieldData, n, last, out);
                    break;
            }
            return;
        case Content::kCoded:
        case Content::kField801:
            CheckCodedField(TagDigits(tagValue), context.record, fieldData, n, last, out);
            return;
        case Content::kDate211:
            // An absent $a is checked as the empty date, which is too short.
            CheckDate(data.Subfield(u'a'), n, 8, last, out, 1950, 9999);
            return;
        case Content::kDate856: {
            const TextView accessDate = data.Subfield(u'e');
            if (!accessDate.empty()) {
                CheckDate(accessDate, n, 12, last, out, 1950, 9999);
            }
            return;
        }
        case Content::kLanguage:
            CheckLanguageCode(data.Subfield(u'z'), u"z"sv, n, last, out);
            return;
        case Content::kRelator:
            CheckRelatorCode(data.Subfield(u'4'), n, last, out);
            return;
    }
}

}  // namespace

Text EmbeddedFieldBlock::ReportText() const {
    Text text;
    AppendReportTo(text);
    return text;
}

void EmbeddedFieldBlock::AppendReportTo(Text& text) const {
    text += heading;
    for (const Text* part : {&ruleLines, &structureLines, &contentLines}) {
        if (!part->empty()) {
            text += g_lineEndCr;
            text += g_lineEndLf;
            text += *part;
        }
    }
}

int EmbeddedTagValue(TextView tag) {
    // Nearly every tag is three digits, which read as ReadDecimal reads them.
    const int number = DigitTagNumberOf(tag);
    return number >= 0 ? number : ReadDecimal(tag);
}

bool HasEmbeddedFieldEntry(int tagValue) {
    return tagValue >= 0 && tagValue < kTagCount &&
           Entries()[static_cast<size_t>(tagValue)].preparation != Preparation::kNoEntry;
}

bool CollectEmbeddedSpans(TextView linkFieldText, std::vector<TextView>& spans) {
    spans.clear();
    int at = FindMarkedCode(linkFieldText, u'1', 1);
    while (at >= 0) {
        const TextView after = linkFieldText.substr(static_cast<size_t>(at) + 2);
        const int next = FindMarkedCode(after, u'1', 1);
        const TextView span = next < 0 ? after : after.substr(0, static_cast<size_t>(next));
        if (span.empty()) {
            return next == 0;
        }
        spans.push_back(span);
        at = next < 0 ? -1 : at + 2 + next;
    }
    return false;
}

bool CollectEmbeddedSpans(const FieldView& linkField, std::vector<TextView>& spans) {
    spans.clear();
    const TextView text = linkField.text();
    const int count = linkField.MarkerCount();
    // Whether the k-th marker is a "$1" (a marker that ends the text has no code).
    const auto isOne = [&](int k) {
        const size_t code = static_cast<size_t>(linkField.Marker(k)) + 1;
        return code < text.size() && text[code] == u'1';
    };
    int k = 0;
    while (k < count && !isOne(k)) {
        ++k;
    }
    while (k < count) {
        int next = k + 1;
        while (next < count && !isOne(next)) {
            ++next;
        }
        const size_t from = static_cast<size_t>(linkField.Marker(k)) + 2;
        const size_t end = next < count ? static_cast<size_t>(linkField.Marker(next)) : text.size();
        if (end <= from) {
            // An unfilled $1 is one that the next $1 follows at once.
            return next < count;
        }
        spans.push_back(text.substr(from, end - from));
        k = next;
    }
    return false;
}

inline bool AdjustedEmbeddedRules::Slot::Holds(const SubfieldRules& own, unsigned changedParts,
                                               const std::array<Change, 5>& partChanges) const {
    if (base != &own || compiling != own.compiling || changed != changedParts) {
        return false;
    }
    // Mostly one part or two.
    for (unsigned parts = changedParts; parts != 0; parts &= parts - 1) {
        const int part = std::countr_zero(parts);
        if (!(changes[part] == partChanges[part])) {
            return false;
        }
    }
    return true;
}

void AdjustedEmbeddedRules::Slot::Make(const SubfieldRules& own, unsigned changedParts,
                                       const std::array<Change, 5>& partChanges) {
    // The entry's own sets serve the parts left as they were.
    struct PartMembers {
        TextView SubfieldRules::*text;
        CodeSet SubfieldRules::*set;
    };
    static constexpr PartMembers kMembers[] = {
        {&SubfieldRules::ind1Values, &SubfieldRules::ind1},
        {&SubfieldRules::ind2Values, &SubfieldRules::ind2},
        {&SubfieldRules::allowedSubfields, &SubfieldRules::allowed},
        {&SubfieldRules::mandatorySubfields, &SubfieldRules::mandatory},
        {&SubfieldRules::nonRepeatableSubfields, &SubfieldRules::nonRepeatable},
    };
    base = &own;
    compiling = own.compiling;
    changed = changedParts;
    rules = own;
    for (int part = kInd1; part <= kNonRepeatable; ++part) {
        if ((changedParts & (1U << part)) == 0) {
            continue;
        }
        const Change& change = partChanges[part];
        changes[part] = change;
        Text& text = texts[part];
        if (change.takesOut) {
            text.clear();
            for (const char16_t c : own.*kMembers[part].text) {
                if (change.text().find(c) == TextView::npos) {
                    text += c;
                }
            }
        } else {
            text.assign(change.text());
        }
        rules.*kMembers[part].text = text;
        rules.*kMembers[part].set = CodeSet(text);
    }
    // No longer the entry's compiled rules, whatever is kept by them.
    rules.compiling = 0;
}

const SubfieldRules& AdjustedEmbeddedRules::Of(const SubfieldRules& own, unsigned changed,
                                               const std::array<Change, 5>& changes) {
    // The adjustments are a few, and embedded fields of the same tags come again and
    // again: rules made once serve while the entry and its compiling are the same and
    // the parts are changed the same way. Rules of an entry not compiled are made
    // afresh in the last slot.
    if (own.compiling != 0) {
        // The slot the entry found last is mostly the one it needs again.
        std::uint8_t& hint = lastOfEntry_[HintOf(own)];
        if (slots_[hint].Holds(own, changed, changes)) {
            return slots_[hint].rules;
        }
        for (size_t k = 0; k < slots_.size(); ++k) {
            if (slots_[k].Holds(own, changed, changes)) {
                hint = static_cast<std::uint8_t>(k);
                return slots_[k].rules;
            }
        }
        const size_t k = next_++ % (slots_.size() - 1);
        hint = static_cast<std::uint8_t>(k);
        slots_[k].Make(own, changed, changes);
        return slots_[k].rules;
    }
    slots_.back().Make(own, changed, changes);
    return slots_.back().rules;
}

void AdjustedEmbeddedRules::Reset() {
    for (Slot& slot : slots_) {
        slot = Slot();
    }
    next_ = 0;
    lastOfEntry_.fill(0);
}

bool CheckEmbeddedField(EmbeddedFieldContext& context, TextView tag, TextView fieldData,
                        EmbeddedFieldBlock& block, const FieldView* field) {
    const EmbeddedText data{fieldData, field};
    // Cleared part by part, so that the block's buffers serve the next embedded field.
    block.heading.clear();
    block.ruleLines.clear();
    block.structureLines.clear();
    block.contentLines.clear();
    block.codedFindings = false;
    const int tagValue = EmbeddedTagValue(tag);
    if (!HasEmbeddedFieldEntry(tagValue)) {
        return false;
    }
    const Entry& entry = Entries()[static_cast<size_t>(tagValue)];
    const bool isField005 = entry.content == Content::kField005;
    if (isField005 && !CheckKindOn(CheckKind::FieldContents)) {
        return false;
    }
    CheckReportBuilder rules(0);
    StructureStrings strings(OwnRules(context, tagValue), context.caches.adjustedEmbeddedRules);
    Prepare(entry.preparation, context, data, strings, rules);
    int n = rules.Number();
    int last = n;
    // Most entries write no rule message: the block's rule lines stay as they were emptied.
    if (!rules.IsEmpty()) {
        rules.Finish(last, block.ruleLines);
    }

    if (!isField005) {
        CheckFieldStructure(context.record, fieldData, tag, 1, n, last, strings.Rules(),
                            block.structureLines, context.recordNumber, context.countFlag,
                            context.markFlag, field);
        n = last;
    }

    CheckContents(entry.content, context, tagValue, data, n, block.contentLines);
    block.codedFindings = entry.content == Content::kCoded && !block.contentLines.empty();
    // The heading only goes before findings.
    if (!block.IsEmpty()) {
        block.heading = u"   Встр. "sv;
        block.heading += TagDigits(tagValue);
        block.heading += u':';
    }
    return true;
}

}  // namespace vorlane
