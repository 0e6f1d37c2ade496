// Which checks one field occurrence goes through, and against which format-profile
// strings. A fixed table keyed by the tag: 166 tags have an entry; the link fields
// (every other tag beginning with 4, and 604, 576, 577) take a common way of their own;
// every other tag is not checked at field level.
//
// An entry may hold consistency rules (what the leader or another field must be when
// this field is present), an adjustment of the tag's profile strings for this one field,
// the structure check against those strings, and a check of the field's values. The
// findings come back in three parts, numbered on from one another: the consistency
// lines, the structure lines (or those of a link field's structure), the content lines
// (or those of the fields embedded in a link field).
#pragma once

#include <array>
#include <cstdint>

#include "checks/subfield_rules.h"
#include "record/parsed_record.h"
#include "record/record_text.h"
#include "settings/settings.h"

namespace vorlane {

struct CheckCaches;

// The format profile the record is checked against: the two field lists and the five
// per-tag columns (entry k belongs to tag k + 1). Read, never written.
struct FormatProfileArguments {
    TextView mandatoryFields;
    TextView nonRepeatableFields;
    const ProfileColumn& ind1Values;
    const ProfileColumn& ind2Values;
    const ProfileColumn& allowedSubfields;
    const ProfileColumn& mandatorySubfields;
    const ProfileColumn& nonRepeatableSubfields;
};

// The profile in force (the settings' globals).
FormatProfileArguments ProfileInForce();

// What the dispatch keeps for one record; the record check starts a fresh one for each.
struct FieldCheckRecordState {
    bool codedFieldFindings = false;  // a coded-data check (kind 7) found something
    bool contentFindings = false;     // a content check (kind 16) found something
    int field210Count = 0;            // the 210 fields dispatched so far
};

// What an entry changes in its tag's profile strings for one field: codes taken out of
// the mandatory and the non-repeatable subfields, and the first indicator's values put
// in place of the tag's. Its texts are fixed ones of the program (the rules made with an
// adjustment are kept by the places of its texts).
struct ProfileAdjustment {
    TextView mandatoryTaken;
    TextView nonRepeatableTaken;
    bool replacesInd1 = false;
    TextView ind1Values;

    bool IsEmpty() const {
        return mandatoryTaken.empty() && nonRepeatableTaken.empty() && !replacesInd1;
    }
};

// The rules of tags with an adjustment applied, made from their rules and kept in the
// run's check caches: the adjustments are a few fixed texts, and fields of the same tags
// come again and again. A kept one serves while the tag's rules are those it was made
// from (the same compiling of the same entry).
class AdjustedFieldRules {
  public:
    // The rules of tagRules (the tag's, as the compiled profile gave them) adjusted.
    const SubfieldRules& Of(int tag, const SubfieldRules& tagRules,
                            const ProfileAdjustment& adjustment);
    void Reset();

  private:
    // Rules made with one adjustment, and what they were made of. Slots never move, so
    // the views of their texts stay good.
    struct Slot {
        const SubfieldRules* base = nullptr;
        std::uint64_t compiling = 0;
        const char16_t* mandatoryTaken = nullptr;
        size_t mandatoryTakenSize = 0;
        const char16_t* nonRepeatableTaken = nullptr;
        size_t nonRepeatableTakenSize = 0;
        bool replacesInd1 = false;
        const char16_t* ind1 = nullptr;
        size_t ind1Size = 0;
        // The changed strings, which the rules view.
        Text mandatory;
        Text nonRepeatable;
        SubfieldRules rules;

        bool Holds(const SubfieldRules& tagRules, const ProfileAdjustment& adjustment) const;
        void Make(const SubfieldRules& tagRules, const ProfileAdjustment& adjustment);
    };
    std::array<Slot, 32> slots_;
    size_t next_ = 0;
    // The slot each tag found last: a field of the tag mostly takes the same adjustment
    // again, in the next record.
    std::array<std::uint8_t, kTagCount> lastOfTag_{};
};

// The three parts of a field's findings, each empty or numbered lines joined by CR LF.
struct FieldCheckParts {
    Text consistency;
    Text structure;
    Text content;
    bool IsEmpty() const { return consistency.empty() && structure.empty() && content.empty(); }
};

// Whether the table has an entry for the tag.
bool HasFieldCheckEntry(int tag);
// Whether a tag without an entry is checked as a link field.
bool IsCheckedLinkField(int tag);

// Runs the checks of one field occurrence: tag as a number and as its three-digit text,
// occurrence its 1-based number among the fields of the tag, fieldText its data without
// the field terminator. parts is overwritten. Sets the record's coded-field and content
// flags, counts the 210 fields, and notes the record in the list of faulty records (with
// markFlag 1) for the tags whose findings the record check lists itself. The structure
// check and the link field check count and mark their own findings.
// field, when given, is fieldText's view in the record's parse (the structure check
// then reads the subfield markers the parse found). caches are the run's: the profile's
// compiled entries and the rules made of them are taken from there.
void FieldCheckDispatch(TextView record, int tag, TextView tagText, int occurrence,
                        TextView fieldText, const FormatProfileArguments& profile,
                        CheckCaches& caches, int recordNumber, int countFlag, int markFlag,
                        FieldCheckRecordState& state, FieldCheckParts& parts,
                        const FieldView* field = nullptr);

// Where the field loop of a record hands on the findings of each field that has any, in
// the order the fields are checked: the record check writes them into its report.
class FieldFindingsSink {
  public:
    virtual void Take(int tag, TextView tagText, const FieldCheckParts& parts) = 0;

  protected:
    ~FieldFindingsSink() = default;
};

// Runs the checks of every field of the record (parsed, its parse with subfield markers)
// whose tag the tag switches (g_tagSwitches) take in, as FieldCheckDispatch runs them: in
// ascending order of the tags read as numbers (a tag that is not three digits as a C
// conversion reads it), within a tag in directory order, each with its occurrence among
// the fields of its tag. A field whose tag has neither an entry nor the link fields' way
// is passed over, as the dispatch does nothing for it.
void DispatchRecordFields(TextView record, const ParsedRecord& parsed,
                          const FormatProfileArguments& profile, CheckCaches& caches,
                          int recordNumber, int countFlag, int markFlag,
                          FieldCheckRecordState& state, FieldFindingsSink& sink);

}  // namespace vorlane
