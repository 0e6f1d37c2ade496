// The checks that a field embedded in a link field goes through, one entry per embedded
// tag: the five format-profile strings its structure check gets (the tag's own, fixed
// texts, or copies adjusted to the embedded field), the rule messages written before the
// structure lines, and the content check that follows them.
//
// 166 tags have an entry. Every other embedded tag (001, 003, the tags of block 4, 576,
// 577, 604, the tags of block 9 but 899, and any tag RUSMARC does not define) is not
// checked as a field; the link field check lists the undefined ones apart from this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "checks/subfield_rules.h"
#include "record/parsed_record.h"
#include "record/record_text.h"
#include "settings/settings.h"

namespace vorlane {

struct CheckCaches;

// The embedded fields of a link field: the pieces that follow each "U+001F 1" marker, each
// up to the next such marker (the n-th is what GetSubfieldSpan(u"1", text, out, n, nonEmpty)
// gives), in order and up to the first empty one, which is not listed. Returns true when
// the walk stopped at an empty piece that another marker follows at once (an unfilled
// $1); false when the markers ran out, or the last one ends the text.
bool CollectEmbeddedSpans(TextView linkFieldText, std::vector<TextView>& spans);
// The same from the link field's view in the record's parse, read from its markers.
bool CollectEmbeddedSpans(const FieldView& linkField, std::vector<TextView>& spans);

// The five per-tag columns of the format profile the embedded fields are checked
// against (entry k belongs to tag k + 1). Read, never written: an adjustment works on a
// copy for one embedded field.
struct EmbeddedFieldProfile {
    const ProfileColumn& ind1Values;
    const ProfileColumn& ind2Values;
    const ProfileColumn& allowedSubfields;
    const ProfileColumn& mandatorySubfields;
    const ProfileColumn& nonRepeatableSubfields;
};

// What the embedded fields of one link field are checked within. The link field check
// makes one for each link field it checks; the count of embedded 210 fields grows as
// the walk meets them.
struct EmbeddedFieldContext {
    TextView record;         // the whole record (its leader, 105, and what 100 and 106 read)
    TextView linkTag;        // the link field's tag: "461", "604" ...
    TextView linkFieldData;  // the link field's text: indicators and subfields
    const EmbeddedFieldProfile& profile;
    CheckCaches& caches;  // the run's: the profile compiled, the rules made of it
    int recordNumber = 0;
    int countFlag = 0;  // passed on to the structure check
    int markFlag = 0;   // passed on to the structure check
    int embedded210Count = 0;
    int linksToRecord = -1;                // whether the link field holds "$1001": -1 until asked
    const FieldView* linkField = nullptr;  // the link field's view in the parse, if any
};

// The findings on one embedded field, each part numbered lines joined by CR LF; the
// lines of the three parts are numbered on from one another, from 1.
struct EmbeddedFieldBlock {
    Text heading;  // "   Встр. 200:", with the tag as its entry names it; set with findings
    Text ruleLines;
    Text structureLines;
    Text contentLines;
    // The content lines came from a coded-data check of block 1 (100 to 182).
    bool codedFindings = false;

    bool IsEmpty() const {
        return ruleLines.empty() && structureLines.empty() && contentLines.empty();
    }
    // The block as it stands in the report: the heading, then each part that is not
    // empty on lines of its own. No line end before the heading or after the last line.
    Text ReportText() const;
    // The same appended to a text.
    void AppendReportTo(Text& text) const;
};

// The rules that the checks of embedded fields make of a compiled profile entry with some
// of its five strings changed (the entry's preparation): kept in the run's check caches,
// so that an embedded field costs no allocation once the slots have grown, and rules made
// once serve the embedded fields of the same tags that come again and again. A changed
// part is known by how it is made of the entry (a fixed text in its place, or the entry's
// own text with some codes taken out), so a kept one is found without building the text;
// kept rules serve while the entry and its compiling are the same.
class AdjustedEmbeddedRules {
  public:
    // The five strings, in the order of SubfieldRules.
    enum Part { kInd1, kInd2, kAllowed, kMandatory, kNonRepeatable };

    // How one part is changed: text in its place, or (takesOut) the entry's own text of
    // the part with the codes in text taken out, as RemoveChars leaves it. Its texts are
    // fixed ones of the program, kept by their places.
    struct Change {
        // Trivial, so that a field's changes are only written for the parts it changes.
        const char16_t* data;
        size_t size;
        bool takesOut;

        TextView text() const { return TextView(data, size); }
        bool operator==(const Change& other) const {
            return takesOut == other.takesOut && size == other.size &&
                   (data == other.data || text() == other.text());
        }
    };

    // The rules of own with each part whose bit is set in changed made as its change in
    // changes says. Rules of an entry not compiled are made afresh each time.
    const SubfieldRules& Of(const SubfieldRules& own, unsigned changed,
                            const std::array<Change, 5>& changes);
    void Reset();

  private:
    // Rules made from an entry's rules with some parts changed, and what they were made
    // of. Slots never move, so the views of their texts stay good.
    struct Slot {
        const SubfieldRules* base = nullptr;
        std::uint64_t compiling = 0;
        unsigned changed = 0;
        std::array<Change, 5> changes;
        std::array<Text, 5> texts;  // the changed parts, which the rules view
        SubfieldRules rules;

        bool Holds(const SubfieldRules& own, unsigned changedParts,
                   const std::array<Change, 5>& partChanges) const;
        void Make(const SubfieldRules& own, unsigned changedParts,
                  const std::array<Change, 5>& partChanges);
    };
    // Where an entry's rules (by their place) were found last: a hint, checked as any slot.
    static size_t HintOf(const SubfieldRules& own) {
        return (reinterpret_cast<std::uintptr_t>(&own) / sizeof(SubfieldRules)) % kHints;
    }
    static constexpr size_t kHints = 64;
    std::array<Slot, 16> slots_;
    size_t next_ = 0;
    std::array<std::uint8_t, kHints> lastOfEntry_{};
};

// The embedded tag as its entry is chosen: its three characters read as a decimal number
// (leading blanks skipped, reading stopped at the first non-digit, 0 without digits).
int EmbeddedTagValue(TextView tag);

// Whether the tag value has an entry.
bool HasEmbeddedFieldEntry(int tagValue);

// Checks one embedded field by the entry of its tag. tag is the embedded tag's three
// characters, fieldData the embedded field without its tag (indicators and subfields,
// for 005 its value). block is overwritten. Returns false, with the block empty, when
// the tag value has no entry, and for 005 while the check of field contents is off.
// field, when given, is fieldData's view in the record's parse (a piece of the link
// field's view).
bool CheckEmbeddedField(EmbeddedFieldContext& context, TextView tag, TextView fieldData,
                        EmbeddedFieldBlock& block, const FieldView* field = nullptr);

}  // namespace vorlane
