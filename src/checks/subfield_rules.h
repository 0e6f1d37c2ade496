// The five format-profile strings a field's structure is checked against (indicator
// values, allowed, mandatory and non-repeatable subfields), with each string compiled
// into a set that answers "is this character in it" at once. The profile's entries are
// compiled when first used and compiled again whenever the settings' text of the entry
// differs from the compiled copy, so a changed setting is never checked with its old
// rules.
#pragma once

#include <array>
#include <cstdint>

#include "record/wide_string.h"
#include "settings/settings.h"

namespace vorlane {

// The characters of a text as a set: a bit for each character below 128 (every
// subfield code and indicator value the profiles use), the text itself for the others.
class CodeSet {
  public:
    CodeSet() = default;
    explicit CodeSet(TextView text);

    // Whether the character stands in the text.
    bool Has(char16_t c) const {
        if (c < 128) {
            return ((bits_[c >> 6] >> (c & 63)) & 1U) != 0;
        }
        return wide_ && text_.find(c) != TextView::npos;
    }
    // Whether some character below 128 is in both this set and the bits given.
    bool AnyOf(const std::array<std::uint64_t, 2>& bits) const {
        return ((bits_[0] & bits[0]) | (bits_[1] & bits[1])) != 0;
    }
    // Whether the text holds characters from 128 on.
    bool HasWide() const { return wide_; }

  private:
    std::array<std::uint64_t, 2> bits_{};
    bool wide_ = false;
    TextView text_;
};

// What the structure check of one field reads of the profile: the five strings (views,
// which must outlive the rules; the messages quote them) and their sets.
struct SubfieldRules {
    TextView ind1Values;
    TextView ind2Values;
    TextView allowedSubfields;
    TextView mandatorySubfields;
    TextView nonRepeatableSubfields;
    CodeSet ind1;
    CodeSet ind2;
    CodeSet allowed;
    CodeSet mandatory;
    CodeSet nonRepeatable;

    SubfieldRules() = default;
    SubfieldRules(TextView ind1Text, TextView ind2Text, TextView allowedText,
                  TextView mandatoryText, TextView nonRepeatableText);
};

// The rules of a tag's entry in the five profile columns given (entry k belongs to tag
// k + 1), compiled from a copy of the entry's strings that is checked against the
// columns at every call. A tag without an entry gets rules that set no constraint. The
// reference stays good until the next call on the same thread.
const SubfieldRules& ProfileRulesOfTag(const ProfileColumn& ind1Values,
                                       const ProfileColumn& ind2Values,
                                       const ProfileColumn& allowedSubfields,
                                       const ProfileColumn& mandatorySubfields,
                                       const ProfileColumn& nonRepeatableSubfields, int tag);

}  // namespace vorlane
