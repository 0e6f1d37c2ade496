// The built-in RUSMARC format profile: the initial values of the five profile columns
// (settings.h), which the block format dialogs show until the user changes them and
// on which the initial-settings snapshot rests.
#pragma once

#include <array>

namespace vorlane {

// One tag's values; an empty text sets no constraint. In an indicator text a blank
// is the blank indicator and every other character a value ("012|" accepts the bar).
struct DefaultProfileRow {
    int tag;
    const char16_t* ind1Values;
    const char16_t* ind2Values;
    const char16_t* allowedSubfields;
    const char16_t* mandatorySubfields;
    const char16_t* nonRepeatableSubfields;
};

// The 168 tags of blocks 0, 1, 2, 3, 5, 6, 7 and 8 that have values, in tag order.
// Every other tag (all of blocks 4 and 9, and tags such as 001, 003, 005) has none.
extern const std::array<DefaultProfileRow, 168> kDefaultFormatProfile;

// Empties all 5 x 1000 profile entries, then writes the rows of kDefaultFormatProfile
// into the entries of their tags. Runs once per run, at start-up, after
// SetDefaultSettings and before anything else can touch the profile.
void SetDefaultFormatProfile();

}  // namespace vorlane
