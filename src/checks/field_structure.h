// The generic check of one data field against the format profile strings of its tag:
// the indicators, the subfield identifiers, the order of the subfields with numeric
// identifiers, mandatory, non-repeatable and empty subfields, and the linking subfields
// $6 and $9, each part under its own kind of check.
#pragma once

#include <array>
#include <cstdint>

#include "checks/check_marks.h"
#include "checks/subfield_rules.h"
#include "record/parsed_record.h"
#include "record/record_text.h"

namespace vorlane {

// Replaces out with the structure report of one field (its text without the field
// terminator: two indicators, then subfields), lines numbered from errNo + 1; errNoOut
// receives the last number used. The five strings are those of the field's tag (an
// empty string sets no constraint); tag is the field's three-character tag and
// occurrence its 1-based number among the fields of that tag. Every finding but the
// no-subfield line is marked (markFlag 1) and counted (countFlag 1) as it is written.
void CheckFieldStructure(TextView record, TextView fieldText, TextView tag, int occurrence,
                         int errNo, int& errNoOut, TextView ind1Values, TextView ind2Values,
                         TextView allowedSubfields, TextView mandatorySubfields,
                         TextView nonRepeatableSubfields, Text& out, int recordNumber,
                         int countFlag, int markFlag);
// The same against rules compiled beforehand; field, when given, is fieldText's view
// in the record's parse, whose subfield markers are then read instead of sought. Inline
// (below), with the shortcut it asks first: the checks call it for every field.
inline void CheckFieldStructure(TextView record, TextView fieldText, TextView tag, int occurrence,
                                int errNo, int& errNoOut, const SubfieldRules& rules, Text& out,
                                int recordNumber, int countFlag, int markFlag,
                                const FieldView* field = nullptr);

// Whether the structure check of the field (its view in the record's parse, tag its
// three characters) against the rules writes nothing under the switches in force: one
// walk over the parse's markers with no text built. true only when the full check would
// find nothing (then it also marks and counts nothing); false when it may find something,
// and also for the few fields whose walk it leaves to the full check (a marker right
// after a marker or ending the field, a code from 128 on, a link subfield to follow).
// Inline, with its walk, beside the checks that ask it for every field.
inline bool FieldStructureSurelyClean(TextView tag, const SubfieldRules& rules,
                                      const FieldView& field);

// CheckFieldStructure against compiled rules without the shortcut above: the check
// itself, which the tests hold the shortcut to.
void CheckFieldStructureInFull(TextView record, TextView fieldText, TextView tag, int occurrence,
                               int errNo, int& errNoOut, const SubfieldRules& rules, Text& out,
                               int recordNumber, int countFlag, int markFlag,
                               const FieldView* field = nullptr);

// Replaces out with the findings on one $6 value of the field of tag and occurrence:
// its form, and the field it links to and that field's link back. Lines numbered from
// errNo + 1; errNoOut receives the last number used.
void CheckLinkSubfield6(TextView record, int errNo, int& errNoOut, TextView tag, int occurrence,
                        TextView value, Text& out);

// The same for one $9 value.
void CheckLinkSubfield9(TextView record, int errNo, int& errNoOut, TextView tag, int occurrence,
                        TextView value, Text& out);

namespace field_structure_detail {

// The bit of a code below 64 in the low word of the codes met.
constexpr std::uint64_t LowBit(char16_t c) {
    return std::uint64_t{1} << c;
}
// The numeric identifiers whose order is checked ($2 to $7).
constexpr std::uint64_t kGroupCodes =
    LowBit(u'2') | LowBit(u'3') | LowBit(u'4') | LowBit(u'5') | LowBit(u'6') | LowBit(u'7');

// Whether the numeric identifiers of a field stand out of order, read as the full
// check's walk reads them (no marker follows a marker at once, none ends the field).
bool GroupsOutOfOrder(TextView text, const FieldView& field);
// Whether a $9 of the field begins with "z" (a link subfield), under the same terms.
bool HasZLinkNine(TextView text, const FieldView& field);
// The last part of FieldStructureSurelyClean, for a field that has a $6, a $9 or a numeric
// identifier of the order ($2 to $7) among the codes seen (seenLow): whether it has no
// link subfield to follow and its numeric identifiers stand in order, as far as the
// switches in force ask. Out of line, and called last: most fields have none of these codes,
// and the walk before it then keeps nothing for a call.
bool NoLinksAndInOrder(TextView tag, TextView text, const FieldView& field, std::uint64_t seenLow);

}  // namespace field_structure_detail

inline bool FieldStructureSurelyClean(TextView tag, const SubfieldRules& rules,
                                      const FieldView& field) {
    using field_structure_detail::LowBit;
    const TextView text = field.text();
    const int count = field.MarkerCount();
    // Without a subfield the field has its line whatever the switches.
    if (count == 0) {
        return false;
    }
    const size_t size = text.size();
    // The walk: each subfield's code, and whether its value is empty. The codes met
    // below 128 as bits (the low word for 0-63, the high for 64-127) and those met again;
    // all the codes or-ed together, to tell a code from 128 on.
    std::uint64_t seenLow = 0;
    std::uint64_t seenHigh = 0;
    std::uint64_t twiceLow = 0;
    std::uint64_t twiceHigh = 0;
    unsigned codes = 0;
    bool anyEmpty = false;
    size_t mark = static_cast<size_t>(field.Marker(0));
    // One subfield, from the marker at mark to the next marker (or the end) at next; false
    // for a marker right after a marker or one that ends the field, which the full walk
    // takes its own ways.
    const auto take = [&](size_t next) __attribute__((always_inline)) {
        if (next < mark + 2) {
            return false;
        }
        const char16_t c = text[mark + 1];
        codes |= c;
        anyEmpty = anyEmpty || next == mark + 2;
        const std::uint64_t bit = std::uint64_t{1} << (c & 63);
        if (c < 64) {
            twiceLow |= seenLow & bit;
            seenLow |= bit;
        } else {
            twiceHigh |= seenHigh & bit;
            seenHigh |= bit;
        }
        mark = next;
        return true;
    };
#pragma GCC unroll 2
    // Two subfields a turn: most fields have a few, and the loop's own steps count.
    for (int k = 1; k < count; ++k) {
        if (!take(static_cast<size_t>(field.Marker(k)))) {
            return false;
        }
    }
    if (!take(size)) {
        return false;
    }
    // A code from 128 on is left to the full walk.
    if (codes >= 128) {
        return false;
    }
    if (CheckKindOn(CheckKind::Indicators)) {
        if (field.Marker(0) != 2) {
            return false;
        }
        // Both indicators are there: the first marker stands after them.
        if (!rules.ind1Values.empty() && text[0] != 0 && !rules.ind1.Has(text[0])) {
            return false;
        }
        if (!rules.ind2Values.empty() && text[1] != 0 && !rules.ind2.Has(text[1])) {
            return false;
        }
    }
    const std::array<std::uint64_t, 2> seen = {seenLow, seenHigh};
    const bool checkAllowed = !rules.allowedSubfields.empty();
    if (checkAllowed && CheckKindOn(CheckKind::SubfieldCodes) && !rules.allowed.HasAll(seen, {})) {
        return false;
    }
    if (!rules.mandatorySubfields.empty() && CheckKindOn(CheckKind::MandatorySubfields) &&
        !rules.mandatory.SubsetOf(seen)) {
        return false;
    }
    if (CheckKindOn(CheckKind::NonRepeatableSubfields) &&
        rules.nonRepeatable.AnyOf({twiceLow, twiceHigh})) {
        return false;
    }
    if (checkAllowed && anyEmpty && CheckKindOn(CheckKind::EmptySubfields)) {
        return false;
    }
    // The link subfields and the order last (each part above only tells whether the field
    // may have a finding, so their order does not change the answer).
    constexpr std::uint64_t kLinkOrGroupCodes =
        LowBit(u'6') | LowBit(u'9') | field_structure_detail::kGroupCodes;
    return (seenLow & kLinkOrGroupCodes) == 0 ||
           field_structure_detail::NoLinksAndInOrder(tag, text, field, seenLow);
}

inline void CheckFieldStructure(TextView record, TextView fieldText, TextView tag, int occurrence,
                                int errNo, int& errNoOut, const SubfieldRules& rules, Text& out,
                                int recordNumber, int countFlag, int markFlag,
                                const FieldView* field) {
    // Most fields have nothing to report: decided from the parse's markers alone.
    if (field != nullptr && FieldStructureSurelyClean(tag, rules, *field)) {
        out.clear();
        errNoOut = errNo;
        return;
    }
    CheckFieldStructureInFull(record, fieldText, tag, occurrence, errNo, errNoOut, rules, out,
                              recordNumber, countFlag, markFlag, field);
}

}  // namespace vorlane
