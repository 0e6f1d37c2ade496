#include "checks/field_presence.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_marks.h"
#include "checks/check_state.h"
#include "checks/embedded_field_entries.h"
#include "checks/subfield_walk.h"
#include "record/error_line.h"
#include "record/parsed_record.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

// The tags of a field list, in order: commas dropped, then pieces of three characters.
std::vector<Text> SplitTagList(TextView list) {
    Text compact;
    RemoveChars(list, u","sv, compact);
    std::vector<Text> tags;
    for (size_t at = 0; at + 3 <= compact.size(); at += 3) {
        tags.emplace_back(compact.substr(at, 3));
    }
    return tags;
}

}  // namespace

// Whether a listed tag (its number; -1 for one that is not three digits) is never named
// missing, whatever the record.
constexpr bool NeverReportedWhenMissing(int tag) {
    switch (tag) {
        case 229:
        case 239:
        case 679:
        case 686:
        case 852:
        case 856:
        case 899:
            return true;
        default:
            return false;
    }
}

FieldList::FieldList(TextView list) : tags(SplitTagList(list)) {
    for (const Text& tag : tags) {
        const int number = DigitTagNumber(tag);
        if (!NeverReportedWhenMissing(number)) {
            mayBeMissing.push_back(numbers.size());
        }
        numbers.push_back(number);
        if (number >= 0) {
            listed[static_cast<size_t>(number)] = true;
        } else {
            listsOtherTags = true;
        }
    }
}

const FieldList& SplitFieldLists::Of(TextView list) {
    for (Split& split : splits_) {
        if (split.made && split.list.size() == list.size() &&
            (list.empty() ||
             std::memcmp(split.list.data(), list.data(), list.size() * sizeof(char16_t)) == 0)) {
            return split.fields;
        }
    }
    last_ = (last_ + 1) % splits_.size();
    Split& split = splits_[last_];
    split.list.assign(list);
    split.fields = FieldList(list);
    split.made = true;
    return split.fields;
}

void SplitFieldLists::Reset() {
    splits_ = {};
    last_ = 0;
}

namespace {

// How often each tag stands in the directory's complete entries, from the record's parse.
class DirectoryTagCounts {
  public:
    explicit DirectoryTagCounts(TextView record) : record_(record) {
        if (const ParsedRecord* scoped = ScopedParseOf(record); scoped != nullptr) {
            // The parse in scope stays while the check runs: its counts are read at once.
            tags_ = scoped->TagSlots();
            // The only entry that can be cut short is the last: its tag counts one less.
            const auto& entries = scoped->entries();
            if (!entries.empty() && !entries.back().whole && entries.back().number >= 0) {
                cutNumber_ = entries.back().number;
            }
            used_ = scoped->UsedTags();
        }
    }
    int CountOf(int number) const {
        return tags_ != nullptr ? tags_[number].count - (number == cutNumber_ ? 1 : 0)
                                : KeptCountOf(number);
    }
    // Whether a three-digit tag stands in a complete entry.
    bool Has(int number) const { return CountOf(number) > 0; }
    // The tag table of the parse in scope by tag number (nullptr without one), and the
    // number whose count is one too many there (no tag's number when none is).
    const TagSlot* Slots() const { return tags_; }
    int CutNumber() const { return cutNumber_; }
    int Count(TextView tag) const {
        const int number = DigitTagNumber(tag);
        if (number >= 0) {
            return CountOf(number);
        }
        const ParsedRecord* parsed = Parse();
        int count = 0;
        const size_t whole = parsed == nullptr ? 0 : parsed->WholeEntryCount();
        for (size_t k = 0; k < whole; ++k) {
            count += parsed->entries()[k].tag == tag ? 1 : 0;
        }
        return count;
    }
    bool Contains(TextView tag) const { return Count(tag) > 0; }
    // Whether no three-digit tag of listed stands twice or more: known from the parse in
    // scope, whose tags are few; false when it cannot tell.
    bool NoneTwice(const std::array<bool, 1000>& listed) const {
        if (tags_ == nullptr) {
            return false;
        }
        for (const int number : used_) {
            if (listed[static_cast<size_t>(number)] && CountOf(number) >= 2) {
                return false;
            }
        }
        return true;
    }

  private:
    // Without a parse in scope a kept one is asked for each time.
    const ParsedRecord* Parse() const {
        const ParsedRecord* scoped = ScopedParseOf(record_);
        return scoped != nullptr ? scoped : DirectoryParseOf(record_);
    }
    [[gnu::noinline]] int KeptCountOf(int number) const {
        const ParsedRecord* parsed = Parse();
        return parsed == nullptr ? 0 : parsed->WholeCount(number);
    }
    TextView record_;
    const TagSlot* tags_ = nullptr;
    // The three-digit tag of a last entry cut short in the parse; no tag's number otherwise.
    int cutNumber_ = -2;
    std::span<const int> used_;
};

// The character at a 0-based position of a text; 0 outside it.
char16_t At(TextView text, int pos) {
    return pos >= 0 && static_cast<size_t>(pos) < text.size() ? text[static_cast<size_t>(pos)]
                                                              : char16_t{0};
}

void JoinItem(Text& list, TextView item) {
    if (!list.empty()) {
        list += u", "sv;
    }
    list += item;
}

TextView FirstSubfieldA(int number, TextView tag, TextView record);

// What the exemptions of the mandatory-field list read of the record, each part read
// the first time an exemption asks for it.
class RecordKind {
  public:
    explicit RecordKind(TextView record) : record_(record) {}

    char16_t type() const { return At(record_, 6); }       // leader position 6
    char16_t level() const { return At(record_, 7); }      // leader position 7
    char16_t hierarchy() const { return At(record_, 8); }  // leader position 8
    // The first $a of 105.
    TextView codes105() {
        if (!read105_) {
            codes105_ = FirstSubfieldA(105, u"105"sv, record_);
            read105_ = true;
        }
        return codes105_;
    }
    // 106 $a is exactly "s".
    bool electronic() {
        if (electronic_ < 0) {
            electronic_ = FirstSubfieldA(106, u"106"sv, record_) == u"s"sv ? 1 : 0;
        }
        return electronic_ == 1;
    }
    // 135 $a position 1 is "r".
    bool remoteAccess() {
        if (remoteAccess_ < 0) {
            remoteAccess_ = At(FirstSubfieldA(135, u"135"sv, record_), 1) == u'r' ? 1 : 0;
        }
        return remoteAccess_ == 1;
    }

  private:
    TextView record_;
    bool read105_ = false;
    TextView codes105_;
    int electronic_ = -1;
    int remoteAccess_ = -1;
};

// Whether a listed tag (its number; -1 for one that is not three digits) that the record
// lacks is reported.
bool ReportedWhenMissing(int tag, RecordKind& k) {
    if (NeverReportedWhenMissing(tag)) {
        return false;
    }
    switch (tag) {
        case 29: {
            const char16_t form = At(k.codes105(), 4);
            return form == u'l' || form == u'k';
        }
        case 39:
            return At(k.codes105(), 4) == u'k';
        case 101:
            return k.type() == u'a';
        case 105:
            return (k.type() == u'a' && k.level() == u'm') ||
                   (k.type() == u'a' && k.level() == u'9' && g_ownHoldingsRecord == 1);
        case 110:
            return k.level() == u's' || k.level() == u'i';
        case 120:
        case 123:
        case 206:
            return k.hierarchy() != u'2' && (k.type() == u'e' || k.type() == u'f');
        case 210:
            return k.hierarchy() != u'2';
        case 215:
            if (k.electronic()) {
                return !k.remoteAccess();
            }
            return k.type() == u'a' && k.level() == u'm' && k.hierarchy() != u'1';
        case 230:
        case 300:
            return k.electronic() && k.hierarchy() != u'2';
        case 337:
            // A remote electronic resource may carry its access in 856 instead; neither of
            // the two is demanded of it.
            return k.electronic() && k.hierarchy() != u'2' && !k.remoteAccess();
        case 801:
            return g_ownHoldingsRecord != 1;
        default:
            return true;
    }
}

// The first $a of the first field of a tag (its number and its digits).
TextView FirstSubfieldA(int number, TextView tag, TextView record) {
    // The record under check is in scope with its subfield markers: read from its parse.
    if (const ParsedRecord* parsed = ScopedParseOf(record); parsed != nullptr) {
        return FieldOfNumber(*parsed, number).Subfield(u'a');
    }
    return SubfieldOf(u"a"sv, FieldOf(tag, record, 1));
}

// Whether a later occurrence of a listed field of the record is excused.
bool RepetitionExcused(TextView tag, TextView fieldText, TextView record) {
    if (!CharInSet(u"02345678"sv, At(tag, 0))) {
        return false;
    }
    const TextView link = SubfieldOf(u"6"sv, fieldText);
    if (!link.empty() && link[0] == u'a') {
        return true;
    }
    if (tag == u"327"sv) {
        return At(fieldText, 0) == u'1';
    }
    if (tag == u"215"sv) {
        const TextView codes106 = FirstSubfieldA(106, u"106"sv, record);
        return GetFieldLength(u"106"sv, record, 1) >= 0 && At(codes106, 0) == u's' &&
               At(FirstSubfieldA(135, u"135"sv, record), 1) != u'r';
    }
    return false;
}

}  // namespace

void CheckMandatoryFields(TextView record, TextView mandatoryFields, Text& out) {
    CheckMandatoryFields(record, FieldList(mandatoryFields), out);
}

void CheckMandatoryFields(TextView record, const FieldList& listed, Text& out) {
    if (At(record, 5) == u'd') {
        return;
    }
    // What the exemptions read, read as they ask for it.
    RecordKind kind(record);

    const DirectoryTagCounts present(record);
    // The list is written in the run's kept text, which nothing called from here writes.
    Text& missing = g_checkState.caches.missingFields;
    missing.clear();
    const int* const numbers = listed.numbers.data();
    // Most listed tags stand in the record: the counts of the parse in scope, read at
    // once, tell them; a tag's text is only read when it is missing or not three digits.
    // The tags never named missing are not looked for (most records lack them).
    const TagSlot* const tags = present.Slots();
    const int cutNumber = present.CutNumber();
    for (const size_t k : listed.mayBeMissing) {
        const int number = numbers[k];
        if (tags != nullptr && number >= 0 &&
            tags[number].count - (number == cutNumber ? 1 : 0) > 0) {
            continue;
        }
        const Text& tag = listed.tags[k];
        if (!(number >= 0 ? present.Has(number) : present.Contains(tag)) &&
            ReportedWhenMissing(number, kind)) {
            JoinItem(missing, tag);
        }
    }
    // The obsolete pairs, of the listed tags the record has.
    const auto listedAndPresent = [&listed, &present](int number) {
        return listed.listed[static_cast<size_t>(number)] && present.Has(number);
    };
    const bool has229 = listedAndPresent(229);
    const bool has239 = listedAndPresent(239);
    const bool has852 = listedAndPresent(852);
    const bool has899 = listedAndPresent(899);

    // Into out at once when it is empty, as appending the lines would leave it; else in
    // the run's kept text, then appended.
    Text& lines = out.empty() ? out : g_checkState.caches.presenceLines;
    lines.clear();
    int n = 0;
    if (!missing.empty()) {
        AppendErrorLine(lines, ++n, u"В записи отсутствуют следующие обязательные поля: "sv,
                        missing);
    }
    if (has229 && has239) {
        AppendErrorLine(lines, ++n,
                        u"Совместно используются поля 239 и 229 (устарело!). Поле 229 надо "
                        u"исключить из записи!"sv);
    }
    if (has852 && has899) {
        AppendErrorLine(lines, ++n,
                        u"Совместно используются поля 852 и 899 (устарело!). Поле 899 надо "
                        u"исключить из записи!"sv);
    }
    if (&lines != &out) {
        out += lines;
    }
}

void CheckNonRepeatableFields(TextView record, TextView nonRepeatableFields, Text& out) {
    CheckNonRepeatableFields(record, FieldList(nonRepeatableFields), out);
}

void CheckNonRepeatableFields(TextView record, const FieldList& listed, Text& out) {
    const DirectoryTagCounts present(record);
    Text repeated;
    // Only a listed tag that stands twice or more can be named.
    if (!listed.listsOtherTags && present.NoneTwice(listed.listed)) {
        return;
    }
    for (size_t item = 0; item < listed.tags.size(); ++item) {
        const Text& tag = listed.tags[item];
        const int number = listed.numbers[item];
        // Only a tag that stands twice or more is counted out.
        const int occurrences = number < 0 ? present.Count(tag) : present.CountOf(number);
        // Only the verdict on the last occurrence counts.
        const bool lastRepeated =
            occurrences >= 2 && !RepetitionExcused(tag, FieldOf(tag, record, occurrences), record);
        if (lastRepeated) {
            JoinItem(repeated, tag);
        }
    }
    if (!repeated.empty()) {
        Text line;
        AppendErrorLine(line, 1, u"В записи повторяются следующие неповторяемые поля: "sv,
                        repeated);
        out += line;
    }
}

namespace {

// Whether a listed three-digit tag other than 001 stands at the start of two of the
// embedded fields: without it no repetition can be reported.
bool AnyListedTagTwice(std::span<const TextView> spans, const FieldList& listed) {
    // The listed tags met so far, a bit for each number: an embedded field that begins
    // with the three digits of one before it has that one's number, listed as well.
    std::array<std::uint64_t, (kTagCount + 63) / 64> met{};
    for (const TextView span : spans) {
        const int number = DigitTagNumber(span.substr(0, 3));
        if (number < 0 || number == 1 || !listed.listed[static_cast<size_t>(number)]) {
            continue;
        }
        std::uint64_t& word = met[static_cast<size_t>(number) / 64];
        const std::uint64_t bit = std::uint64_t{1} << (number % 64);
        if ((word & bit) != 0) {
            return true;
        }
        word |= bit;
    }
    return false;
}

}  // namespace

void CheckNonRepeatableEmbeddedFields(TextView linkFieldText, int errNo, int& errNoOut,
                                      TextView nonRepeatableFields, Text& out, int& status) {
    // The embedded fields, up to the first empty one, found once for every listed tag.
    std::vector<TextView> spans;
    CollectEmbeddedSpans(linkFieldText, spans);
    CheckNonRepeatableEmbeddedFields(spans, errNo, errNoOut, FieldList(nonRepeatableFields), out,
                                     status);
}

void CheckNonRepeatableEmbeddedFields(std::span<const TextView> spans, int errNo, int& errNoOut,
                                      const FieldList& listed, Text& out, int& status) {
    errNoOut = errNo;
    status = 0;
    if (!listed.listsOtherTags && !AnyListedTagTwice(spans, listed)) {
        return;
    }
    Text repeated;
    for (const Text& tag : listed.tags) {
        bool seen = false;
        for (const TextView span : spans) {
            if (span.substr(0, 3) == u"001"sv || span.substr(0, 3) != tag) {
                continue;
            }
            if (!seen) {
                seen = true;
                continue;
            }
            const TextView content = span.substr(3);
            bool excused = false;
            if (At(tag, 0) != u'1' && At(tag, 0) != u'9') {
                const TextView link = SubfieldOf(u"6"sv, content);
                excused = (!link.empty() && link[0] == u'a') ||
                          (tag == u"327"sv && At(content, 1) == u'1');
            }
            if (!excused) {
                JoinItem(repeated, tag);
            }
        }
    }
    if (!repeated.empty()) {
        errNoOut = errNo + 1;
        Text line;
        AppendErrorLine(line, errNoOut,
                        u"В записи повторяются следующие встроенные неповторяемые поля: "sv,
                        repeated);
        out += line;
    }
}

}  // namespace vorlane
