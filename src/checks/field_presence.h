// The record's fields as a whole, against the two field lists of the format profile:
// listed fields that the record lacks, listed fields that occur more than once (in the
// record, or among the fields embedded in one link field), and whether a tag is defined
// in RUSMARC at all.
//
// A field list is a run of three-digit tags; commas in it are dropped first and the rest
// is read in consecutive pieces of three characters (a shorter piece left at the end
// names no tag). None of these checks counts or marks; their callers do.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "record/record_text.h"

namespace vorlane {

// A field list as the checks read it: its tags in order, and by tag number whether a
// three-digit tag is listed.
struct FieldList {
    std::vector<Text> tags;
    std::vector<int> numbers;  // each tag's number, -1 for a tag that is not three digits
    std::array<bool, 1000> listed{};
    bool listsOtherTags = false;  // a listed tag that is not three digits
    // The places in tags of those a missing-field check may name: all but the tags never
    // named missing, whatever the record (856 and the obsolete fields).
    std::vector<size_t> mayBeMissing;

    FieldList() = default;
    // The list's text split into its tags.
    explicit FieldList(TextView list);
};

// The two field lists of the settings, each split once and split again whenever the
// text differs from the one split: every record is checked against the same two lists.
// The run's check caches keep them; Reset() forgets both.
class SplitFieldLists {
  public:
    // The list split; the reference stays good until the list after the next is split.
    const FieldList& Of(TextView list);
    void Reset();

  private:
    struct Split {
        bool made = false;
        Text list;
        FieldList fields;
    };
    std::array<Split, 2> splits_;
    size_t last_ = 0;
};

// Appends to out the lines about listed fields the record lacks, numbered from 1: the
// missing list (exemptions by the kind of record, its 105, 106 and 135 codes and the
// own-holdings flag), then the lines about 229 used with 239 and 899 used with 852.
// A deleted record (leader position 5 "d") gets no line. The text of the list is split
// for the call; the record check gives it split (SplitFieldLists).
void CheckMandatoryFields(TextView record, TextView mandatoryFields, Text& out);
void CheckMandatoryFields(TextView record, const FieldList& mandatoryFields, Text& out);

// Appends to out at most one line, numbered 1, naming the listed fields whose last
// occurrence is a repetition that nothing excuses.
void CheckNonRepeatableFields(TextView record, TextView nonRepeatableFields, Text& out);
void CheckNonRepeatableFields(TextView record, const FieldList& nonRepeatableFields, Text& out);

// Appends to out at most one line, numbered errNo + 1, naming the listed fields that
// the link field embeds again (once per unexcused repetition); errNoOut receives the
// last number used and status 0.
void CheckNonRepeatableEmbeddedFields(TextView linkFieldText, int errNo, int& errNoOut,
                                      TextView nonRepeatableFields, Text& out, int& status);
// The same on the link field's embedded fields as CollectEmbeddedSpans lists them, with
// the list split.
void CheckNonRepeatableEmbeddedFields(std::span<const TextView> embeddedFields, int errNo,
                                      int& errNoOut, const FieldList& nonRepeatableFields,
                                      Text& out, int& status);

namespace field_presence_detail {

// The tags RUSMARC defines, block by block (block 9, the local fields, has no list:
// every tag of it is defined).
inline constexpr std::array<std::u16string_view, 9> kRusmarcTagList = {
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

// The tag list as a table by tag number, made when the program is built: the check runs
// for every field.
constexpr std::array<bool, 1000> DefinedTagTable() {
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
}
inline constexpr std::array<bool, 1000> kDefinedTags = DefinedTagTable();

// The three-digit tags RUSMARC does not define, by number: the local block (9xx) is
// defined whole. One look-up for each entry of each directory.
constexpr std::array<bool, 1000> UndefinedTagNumberTable() {
    std::array<bool, 1000> table{};
    for (size_t number = 0; number < 900; ++number) {
        table[number] = !kDefinedTags[number];
    }
    return table;
}
inline constexpr std::array<bool, 1000> kUndefinedTagNumbers = UndefinedTagNumberTable();

}  // namespace field_presence_detail

// undefined = 1 when RUSMARC does not define the tag, else 0. Every tag that begins
// with "9" (the local block) is defined; otherwise the tag must be three characters and
// one of the tags of blocks 0 to 8. Inline: the directory check asks it for every entry.
inline void IsTagUndefined(TextView tag, int& undefined) {
    if (!tag.empty() && tag[0] == u'9') {
        undefined = 0;
        return;
    }
    const bool digits = tag.size() == 3 && tag[0] >= u'0' && tag[0] <= u'9' && tag[1] >= u'0' &&
                        tag[1] <= u'9' && tag[2] >= u'0' && tag[2] <= u'9';
    undefined = digits && field_presence_detail::kDefinedTags[static_cast<size_t>(
                              (tag[0] - u'0') * 100 + (tag[1] - u'0') * 10 + (tag[2] - u'0'))]
                    ? 0
                    : 1;
}

// The same for a three-digit tag by its number (0 to 999).
inline bool IsTagNumberUndefined(int number) {
    return field_presence_detail::kUndefinedTagNumbers[static_cast<size_t>(number)];
}

}  // namespace vorlane
