#include "checks/field_presence.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_marks.h"
#include "record/error_line.h"

namespace vorlane {
namespace {

// The tags RUSMARC defines, block by block (block 9, the local fields, has no list:
// every tag of it is defined).
constexpr std::array<std::u16string_view, 9> kRusmarcTagList = {
    u"001003005010011012013014015016017020021022029033035036039071073079",
    u"100101102105106110115116117120121122123124125126127128130131135139140141145146181182"
    u"183",
    u"200203205206207208210211215225229230239251283",
    u"300301302305309311313316317318320321322323324325326327330333334335336337338345371",
    u"412413421422423424425430431432433434436440441442443444446448451452453454455456461462"
    u"463464470481482488",
    u"500501503506507509510511512513514515516517518520530531532540541545560576577",
    u"600601602604605606607608610615616617620621660661675676679680686689",
    u"700701702703710711712713716720721722723730740741742790791794",
    u"801802830850852856886899",
};

// The tags of a field list, in order: commas dropped, then pieces of three characters.
std::vector<Text> SplitTagList(TextView list) {
    Text compact;
    RemoveChars(list, u",", compact);
    std::vector<Text> tags;
    for (size_t at = 0; at + 3 <= compact.size(); at += 3) {
        tags.emplace_back(compact.substr(at, 3));
    }
    return tags;
}

// SplitTagList of the lists of the settings, split once while they stay as they are:
// every record is checked against the same two lists.
const std::vector<Text>& ListedTags(TextView list) {
    struct Split {
        Text list;
        std::vector<Text> tags;
    };
    thread_local std::array<Split, 2> splits;
    thread_local size_t last = 0;
    for (size_t k = 0; k < splits.size(); ++k) {
        if (splits[k].list == list) {
            return splits[k].tags;
        }
    }
    last = (last + 1) % splits.size();
    splits[last].list.assign(list);
    splits[last].tags = SplitTagList(list);
    return splits[last].tags;
}

// The tag texts of the directory's complete entries, in directory order.
std::vector<Text> DirectoryTagTexts(TextView record) {
    std::vector<Text> tags;
    const size_t end = record.find(kFieldTerminator);
    if (end == TextView::npos || end < static_cast<size_t>(kLeaderLength)) {
        return tags;
    }
    const TextView directory = record.substr(kLeaderLength, end - kLeaderLength);
    for (size_t at = 0; at + kDirectoryEntryLength <= directory.size();
         at += kDirectoryEntryLength) {
        tags.emplace_back(directory.substr(at, 3));
    }
    return tags;
}

int CountTag(const std::vector<Text>& directoryTags, TextView tag) {
    int count = 0;
    for (const Text& t : directoryTags) {
        if (t == tag) {
            ++count;
        }
    }
    return count;
}

// How often each tag stands in the directory's complete entries: CountTag of
// DirectoryTagTexts, counted once for all the listed tags.
class DirectoryTagCounts {
  public:
    explicit DirectoryTagCounts(TextView record) {
        for (Text& tag : DirectoryTagTexts(record)) {
            const int number = Number(tag);
            if (number >= 0) {
                ++counts_[static_cast<size_t>(number)];
            } else {
                others_.push_back(std::move(tag));
            }
        }
    }
    int Count(TextView tag) const {
        const int number = Number(tag);
        return number >= 0 ? counts_[static_cast<size_t>(number)] : CountTag(others_, tag);
    }
    bool Contains(TextView tag) const { return Count(tag) > 0; }

  private:
    // The tag as a number when it is three digits, else -1.
    static int Number(TextView tag) {
        if (tag.size() != 3) {
            return -1;
        }
        int number = 0;
        for (const char16_t c : tag) {
            if (c < u'0' || c > u'9') {
                return -1;
            }
            number = number * 10 + (c - u'0');
        }
        return number;
    }

    std::array<int, 1000> counts_{};
    std::vector<Text> others_;
};

// The character at a 0-based position of a text; 0 outside it.
char16_t At(TextView text, int pos) {
    return CharAt(text, pos + 1);
}

void JoinItem(Text& list, TextView item) {
    if (!list.empty()) {
        list += u", ";
    }
    list += item;
}

// What the exemptions of the mandatory-field list read of the record.
struct RecordKind {
    char16_t type = 0;          // leader position 6
    char16_t level = 0;         // leader position 7
    char16_t hierarchy = 0;     // leader position 8
    Text codes105;              // first $a of 105
    bool electronic = false;    // 106 $a is exactly "s"
    bool remoteAccess = false;  // 135 $a position 1 is "r"
};

// Whether a listed tag that the record lacks is reported.
bool ReportedWhenMissing(TextView tag, const RecordKind& k) {
    const char16_t form = At(k.codes105, 4);
    const bool typeEorF = k.type == u'e' || k.type == u'f';
    if (tag == u"029") {
        return form == u'l' || form == u'k';
    }
    if (tag == u"039") {
        return form == u'k';
    }
    if (tag == u"101") {
        return k.type == u'a';
    }
    if (tag == u"105") {
        return (k.type == u'a' && k.level == u'm') ||
               (k.type == u'a' && k.level == u'9' && g_ownHoldingsRecord == 1);
    }
    if (tag == u"110") {
        return k.level == u's' || k.level == u'i';
    }
    if (tag == u"120" || tag == u"123" || tag == u"206") {
        return k.hierarchy != u'2' && typeEorF;
    }
    if (tag == u"210") {
        return k.hierarchy != u'2';
    }
    if (tag == u"215") {
        if (k.electronic) {
            return !k.remoteAccess;
        }
        return k.type == u'a' && k.level == u'm' && k.hierarchy != u'1';
    }
    if (tag == u"230" || tag == u"300") {
        return k.electronic && k.hierarchy != u'2';
    }
    if (tag == u"337") {
        // A remote electronic resource may carry its access in 856 instead; neither of
        // the two is demanded of it.
        return k.electronic && k.hierarchy != u'2' && !k.remoteAccess;
    }
    if (tag == u"856" || tag == u"229" || tag == u"239" || tag == u"679" || tag == u"686" ||
        tag == u"852" || tag == u"899") {
        return false;
    }
    if (tag == u"801") {
        return g_ownHoldingsRecord != 1;
    }
    return true;
}

Text FirstSubfieldA(TextView tag, TextView record) {
    return SubfieldText(u"a", FieldText(tag, record, 1));
}

// Whether a later occurrence of a listed field of the record is excused.
bool RepetitionExcused(TextView tag, TextView fieldText, TextView record) {
    if (!CharInSet(u"02345678", At(tag, 0))) {
        return false;
    }
    const Text link = SubfieldText(u"6", fieldText);
    if (!link.empty() && link[0] == u'a') {
        return true;
    }
    if (tag == u"327") {
        return At(fieldText, 0) == u'1';
    }
    if (tag == u"215") {
        const Text codes106 = FirstSubfieldA(u"106", record);
        return GetFieldLength(u"106", record, 1) >= 0 && At(codes106, 0) == u's' &&
               At(FirstSubfieldA(u"135", record), 1) != u'r';
    }
    return false;
}

}  // namespace

void CheckMandatoryFields(TextView record, TextView mandatoryFields, Text& out) {
    if (At(record, 5) == u'd') {
        return;
    }
    RecordKind kind;
    kind.type = At(record, 6);
    kind.level = At(record, 7);
    kind.hierarchy = At(record, 8);
    kind.codes105 = FirstSubfieldA(u"105", record);
    kind.electronic = FirstSubfieldA(u"106", record) == u"s";
    kind.remoteAccess = At(FirstSubfieldA(u"135", record), 1) == u'r';

    const DirectoryTagCounts present(record);
    Text missing;
    bool has229 = false;
    bool has239 = false;
    bool has852 = false;
    bool has899 = false;
    const std::vector<Text> tags = ListedTags(mandatoryFields);
    for (const Text& tag : tags) {
        if (present.Contains(tag)) {
            has229 = has229 || tag == u"229";
            has239 = has239 || tag == u"239";
            has852 = has852 || tag == u"852";
            has899 = has899 || tag == u"899";
        } else if (ReportedWhenMissing(tag, kind)) {
            JoinItem(missing, tag);
        }
    }

    Text lines;
    int n = 0;
    if (!missing.empty()) {
        AppendErrorLine(lines, ++n, u"В записи отсутствуют следующие обязательные поля: ", missing);
    }
    if (has229 && has239) {
        AppendErrorLine(lines, ++n,
                        u"Совместно используются поля 239 и 229 (устарело!). Поле 229 надо "
                        u"исключить из записи!");
    }
    if (has852 && has899) {
        AppendErrorLine(lines, ++n,
                        u"Совместно используются поля 852 и 899 (устарело!). Поле 899 надо "
                        u"исключить из записи!");
    }
    out += lines;
}

void CheckNonRepeatableFields(TextView record, TextView nonRepeatableFields, Text& out) {
    const DirectoryTagCounts present(record);
    Text repeated;
    const std::vector<Text> tags = ListedTags(nonRepeatableFields);
    for (const Text& tag : tags) {
        const int occurrences = present.Count(tag);
        // Only the verdict on the last occurrence counts.
        bool lastRepeated = false;
        Text fieldText;
        for (int k = 2; k <= occurrences; ++k) {
            GetField(tag, record, fieldText, k);
            lastRepeated = !RepetitionExcused(tag, fieldText, record);
        }
        if (lastRepeated) {
            JoinItem(repeated, tag);
        }
    }
    if (!repeated.empty()) {
        Text line;
        AppendErrorLine(line, 1, u"В записи повторяются следующие неповторяемые поля: ", repeated);
        out += line;
    }
}

void CheckNonRepeatableEmbeddedFields(TextView linkFieldText, int errNo, int& errNoOut,
                                      TextView nonRepeatableFields, Text& out, int& status) {
    // The embedded fields, up to the first empty one, found once for every listed tag.
    std::vector<Text> spans;
    for (int n = 1;; ++n) {
        Text embedded;
        int nonEmpty = 0;
        GetSubfieldSpan(u"1", linkFieldText, embedded, n, nonEmpty);
        if (embedded.empty()) {
            break;
        }
        spans.push_back(std::move(embedded));
    }
    Text repeated;
    const std::vector<Text> tags = ListedTags(nonRepeatableFields);
    for (const Text& tag : tags) {
        bool seen = false;
        for (const TextView span : spans) {
            if (span.substr(0, 3) == u"001" || span.substr(0, 3) != tag) {
                continue;
            }
            if (!seen) {
                seen = true;
                continue;
            }
            const TextView content = span.substr(3);
            bool excused = false;
            if (At(tag, 0) != u'1' && At(tag, 0) != u'9') {
                const Text link = SubfieldText(u"6", content);
                excused =
                    (!link.empty() && link[0] == u'a') || (tag == u"327" && At(content, 1) == u'1');
            }
            if (!excused) {
                JoinItem(repeated, tag);
            }
        }
    }
    errNoOut = errNo;
    if (!repeated.empty()) {
        errNoOut = errNo + 1;
        Text line;
        AppendErrorLine(line, errNoOut,
                        u"В записи повторяются следующие встроенные неповторяемые поля: ",
                        repeated);
        out += line;
    }
    status = 0;
}

void IsTagUndefined(TextView tag, int& undefined) {
    if (At(tag, 0) == u'9') {
        undefined = 0;
        return;
    }
    // The tag list as a table by tag number, built once: the check runs for every field.
    static const std::array<bool, 1000> defined = [] {
        std::array<bool, 1000> table{};
        for (std::u16string_view block : kRusmarcTagList) {
            for (size_t at = 0; at + 3 <= block.size(); at += 3) {
                const std::u16string_view item = block.substr(at, 3);
                if (item[0] >= u'0' && item[0] <= u'9' && item[1] >= u'0' && item[1] <= u'9' &&
                    item[2] >= u'0' && item[2] <= u'9') {
                    table[static_cast<size_t>((item[0] - u'0') * 100 + (item[1] - u'0') * 10 +
                                              (item[2] - u'0'))] = true;
                }
            }
        }
        return table;
    }();
    const bool digits = tag.size() == 3 && tag[0] >= u'0' && tag[0] <= u'9' && tag[1] >= u'0' &&
                        tag[1] <= u'9' && tag[2] >= u'0' && tag[2] <= u'9';
    undefined = digits && defined[static_cast<size_t>((tag[0] - u'0') * 100 + (tag[1] - u'0') * 10 +
                                                      (tag[2] - u'0'))]
                    ? 0
                    : 1;
}

}  // namespace vorlane
