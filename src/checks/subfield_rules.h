// The five format-profile strings a field's structure is checked against (indicator
// values, allowed, mandatory and non-repeatable subfields), with each string compiled
// into a set that answers "is this character in it" at once. The profile's entries are
// compiled when first used and compiled again whenever the settings' text of the entry
// differs from the compiled copy, so a changed setting is never checked with its old
// rules; the compiled entries are kept by the run (CompiledProfile, in its CheckCaches).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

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
    // Whether every character below 128 of the bits given, and every character of the
    // text given, is in the set.
    bool HasAll(const std::array<std::uint64_t, 2>& bits, TextView wide) const {
        if (((bits[0] & ~bits_[0]) | (bits[1] & ~bits_[1])) != 0) {
            return false;
        }
        for (const char16_t c : wide) {
            if (!Has(c)) {
                return false;
            }
        }
        return true;
    }
    // Whether every character of the text is below 128 and among the bits given.
    bool SubsetOf(const std::array<std::uint64_t, 2>& bits) const {
        return !wide_ && ((bits_[0] & ~bits[0]) | (bits_[1] & ~bits[1])) == 0;
    }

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
    // Which compiling of a profile entry made the rules (0: not one), numbered by the
    // compiled profile that made them: rules made from them may be kept while it stays
    // the same.
    std::uint64_t compiling = 0;

    SubfieldRules() = default;
    SubfieldRules(TextView ind1Text, TextView ind2Text, TextView allowedText,
                  TextView mandatoryText, TextView nonRepeatableText);
};

// The format profile's entries compiled into rules, as the record check and the batch
// run keep them (in the run's CheckCaches): each entry compiled when first asked for,
// and again whenever the settings' text of the entry differs from the copy compiled; and
// the scope in force (ProfileRulesScope), within whose round an entry found equal to the
// scope's columns is not compared again. Reset() empties it: every entry is compiled
// anew at its next use, as in a compiled profile just made.
class CompiledProfile {
  public:
    constexpr CompiledProfile() = default;
    CompiledProfile(const CompiledProfile&) = delete;
    CompiledProfile& operator=(const CompiledProfile&) = delete;

    void Reset();

  private:
    friend const SubfieldRules& ProfileRulesOfTag(
        CompiledProfile& compiled, const ProfileColumn& ind1Values, const ProfileColumn& ind2Values,
        const ProfileColumn& allowedSubfields, const ProfileColumn& mandatorySubfields,
        const ProfileColumn& nonRepeatableSubfields, int tag);
    friend bool ProfileRulesScopeCovers(const CompiledProfile& compiled,
                                        const ProfileColumn& ind1Values,
                                        const ProfileColumn& ind2Values,
                                        const ProfileColumn& allowedSubfields,
                                        const ProfileColumn& mandatorySubfields,
                                        const ProfileColumn& nonRepeatableSubfields);
    friend class ScopedRulesOfRecord;
    friend class ProfileRulesScope;

    // The scope in force: its columns, and the round in which an entry checked against
    // them is good (0: no scope).
    struct ScopeState {
        std::array<const ProfileColumn*, 5> columns{};
        std::uint64_t round = 0;
    };
    // An entry's rules as last found equal to the scope's columns, and in which round.
    struct CheckedRules {
        std::uint64_t round = 0;
        const SubfieldRules* rules = nullptr;
    };
    // One profile entry as last compiled: the copies its rules view.
    struct CompiledEntry {
        bool compiled = false;
        std::array<Text, 5> texts;
        SubfieldRules rules;

        bool Matches(const std::array<const Text*, 5>& current) const;
        void Compile(const std::array<const Text*, 5>& current, std::uint64_t compiling);
    };

    bool ScopeIsOver(const ProfileColumn& ind1Values, const ProfileColumn& ind2Values,
                     const ProfileColumn& allowedSubfields, const ProfileColumn& mandatorySubfields,
                     const ProfileColumn& nonRepeatableSubfields) const {
        return scope_.round != 0 && scope_.columns[0] == &ind1Values &&
               scope_.columns[1] == &ind2Values && scope_.columns[2] == &allowedSubfields &&
               scope_.columns[3] == &mandatorySubfields &&
               scope_.columns[4] == &nonRepeatableSubfields;
    }
    // ProfileRulesOfTag with the entry compared (and compiled again if it changed).
    const SubfieldRules& CheckedRulesOfTag(const ProfileColumn& ind1Values,
                                           const ProfileColumn& ind2Values,
                                           const ProfileColumn& allowedSubfields,
                                           const ProfileColumn& mandatorySubfields,
                                           const ProfileColumn& nonRepeatableSubfields, int tag);

    ScopeState scope_;
    std::array<CheckedRules, kProfileEntryCount> checked_{};
    // The last round handed out, and the last compiling of an entry: both only grow, also
    // over a Reset, so that nothing made before it can pass for something made after.
    std::uint64_t lastRound_ = 0;
    std::uint64_t lastCompiling_ = 0;
    // The entries never move once made, so the rules' views of their copies stay good;
    // made at the first use.
    std::unique_ptr<std::array<CompiledEntry, kProfileEntryCount>> compiled_;
};

// The rules of a tag's entry in the five profile columns given (entry k belongs to tag
// k + 1), compiled from a copy of the entry's strings that is checked against the
// columns at every call (once a record while a ProfileRulesScope over the same columns
// lives). A tag without an entry gets rules that set no constraint. The reference stays
// good until the next call with the same compiled profile. Inline: every field asks it.
inline const SubfieldRules& ProfileRulesOfTag(
    CompiledProfile& compiled, const ProfileColumn& ind1Values, const ProfileColumn& ind2Values,
    const ProfileColumn& allowedSubfields, const ProfileColumn& mandatorySubfields,
    const ProfileColumn& nonRepeatableSubfields, int tag) {
    const int entry = ProfileEntryOfTag(tag);
    if (entry >= 0 && entry < kProfileEntryCount &&
        compiled.ScopeIsOver(ind1Values, ind2Values, allowedSubfields, mandatorySubfields,
                             nonRepeatableSubfields)) {
        const CompiledProfile::CheckedRules& checked =
            compiled.checked_[static_cast<size_t>(entry)];
        if (checked.round == compiled.scope_.round) {
            return *checked.rules;
        }
    }
    return compiled.CheckedRulesOfTag(ind1Values, ind2Values, allowedSubfields, mandatorySubfields,
                                      nonRepeatableSubfields, tag);
}

// Whether the ProfileRulesScope in force on the compiled profile is over these five
// columns: then ScopedRulesOfRecord may answer for them. For a caller that asks the rules
// of many tags.
inline bool ProfileRulesScopeCovers(const CompiledProfile& compiled,
                                    const ProfileColumn& ind1Values,
                                    const ProfileColumn& ind2Values,
                                    const ProfileColumn& allowedSubfields,
                                    const ProfileColumn& mandatorySubfields,
                                    const ProfileColumn& nonRepeatableSubfields) {
    return compiled.ScopeIsOver(ind1Values, ind2Values, allowedSubfields, mandatorySubfields,
                                nonRepeatableSubfields);
}

// The rules ProfileRulesOfTag gives over the columns of the scope in force, for the
// field loop of one record under a scope that covers its columns (ProfileRulesScopeCovers),
// the scope's round read once. Of(tag) is nullptr when the tag's entry was not yet checked
// against the columns in the round: ask ProfileRulesOfTag. (A scope that begins and ends
// meanwhile leaves at worst a tag to be asked of ProfileRulesOfTag again.)
class ScopedRulesOfRecord {
  public:
    explicit ScopedRulesOfRecord(const CompiledProfile& compiled)
        : round_(compiled.scope_.round), checked_(compiled.checked_.data()) {}

    const SubfieldRules* Of(int tag) const {
        const int entry = ProfileEntryOfTag(tag);
        if (entry < 0 || entry >= kProfileEntryCount) {
            return nullptr;
        }
        const CompiledProfile::CheckedRules& checked = checked_[entry];
        return checked.round == round_ ? checked.rules : nullptr;
    }

  private:
    std::uint64_t round_;
    const CompiledProfile::CheckedRules* checked_;
};

// While it lives, the five columns given are taken as unchanged by the compiled profile:
// each compiled entry is checked against them at its first use only. For the check of
// one record, during which nothing writes the settings (a record is checked against the
// profile as it stands when its check begins), and for a batch run, whose settings are
// read once before its first record. Scopes nest: one over the same columns as the
// scope around it goes on in that scope's round; any other starts a round of its own,
// and when it ends every entry is checked again at its next use.
class ProfileRulesScope {
  public:
    ProfileRulesScope(CompiledProfile& compiled, const ProfileColumn& ind1Values,
                      const ProfileColumn& ind2Values, const ProfileColumn& allowedSubfields,
                      const ProfileColumn& mandatorySubfields,
                      const ProfileColumn& nonRepeatableSubfields);
    ~ProfileRulesScope();
    ProfileRulesScope(const ProfileRulesScope&) = delete;
    ProfileRulesScope& operator=(const ProfileRulesScope&) = delete;

  private:
    CompiledProfile& compiled_;
    CompiledProfile::ScopeState outer_;
};

}  // namespace vorlane
