/*
 * Turns the format profile's strings for a tag into character sets and keeps them for as long as
 * the settings hold the same text. A lookup compares the settings' five strings with the entry's
 * own copies, recompiles on a difference, and notes the result under the current round number. A
 * scope supplies that round: while it is in force over the same columns, the inline lookup in the
 * header can return the noted rules without comparing again. Scopes must end in the reverse order
 * of their making, since each puts back the state it found.
 */
#include "checks/subfield_rules.h"

#include <cstring>
#include <memory>

namespace vorlane {

CodeSet::CodeSet(TextView text) : text_(text) {
    for (const char16_t c : text) {
        if (c < 128) {
            // The upper bit of the code picks the word, the low six the bit: 'a' (97) sets bit 33
            // of word 1.
            bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
        } else {
            wide_ = true;
        }
    }
}

SubfieldRules::SubfieldRules(TextView ind1Text, TextView ind2Text, TextView allowedText,
                             TextView mandatoryText, TextView nonRepeatableText)
    : ind1Values(ind1Text),
      ind2Values(ind2Text),
      allowedSubfields(allowedText),
      mandatorySubfields(mandatoryText),
      nonRepeatableSubfields(nonRepeatableText),
      ind1(ind1Text),
      ind2(ind2Text),
      allowed(allowedText),
      mandatory(mandatoryText),
      nonRepeatable(nonRepeatableText) {}

namespace {

// Compared as bytes: the character comparison of the library goes one by one.
bool SameText(const Text& a, const Text& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

}  // namespace

bool CompiledProfile::CompiledEntry::Matches(const std::array<const Text*, 5>& current) const {
    // A slot not yet compiled holds five empty texts, which would pass as equal to a profile entry
    // whose strings are all empty.
    if (!compiled) {
        return false;
    }
    for (size_t k = 0; k < texts.size(); ++k) {
        if (!SameText(texts[k], *current[k])) {
            return false;
        }
    }
    return true;
}

void CompiledProfile::CompiledEntry::Compile(const std::array<const Text*, 5>& current,
                                             std::uint64_t compiling) {
    for (size_t k = 0; k < texts.size(); ++k) {
        texts[k] = *current[k];
    }
    // Built from the slot's own copies, not from the settings, because the rules keep views of the
    // text they are given. The copies must therefore be in place first.
    rules = SubfieldRules(texts[0], texts[1], texts[2], texts[3], texts[4]);
    // Set after the assignment above, which leaves the number at 0.
    rules.compiling = compiling;
    compiled = true;
}

void CompiledProfile::Reset() {
    // A scope in force stays in force; what was checked in its round is checked again.
    checked_.fill(CheckedRules{});
    // The notes cleared above point into these entries, so the two must go together.
    compiled_.reset();
}

const SubfieldRules& CompiledProfile::CheckedRulesOfTag(const ProfileColumn& ind1Values,
                                                        const ProfileColumn& ind2Values,
                                                        const ProfileColumn& allowedSubfields,
                                                        const ProfileColumn& mandatorySubfields,
                                                        const ProfileColumn& nonRepeatableSubfields,
                                                        int tag) {
    static const SubfieldRules kNoRules;
    const int entry = ProfileEntryOfTag(tag);
    if (entry < 0 || entry >= kProfileEntryCount) {
        return kNoRules;
    }
    if (compiled_ == nullptr) {
        compiled_ = std::make_unique<std::array<CompiledEntry, kProfileEntryCount>>();
    }
    const size_t k = static_cast<size_t>(entry);
    CompiledEntry& slot = (*compiled_)[k];
    const std::array<const Text*, 5> current = {&ind1Values[k], &ind2Values[k],
                                                &allowedSubfields[k], &mandatorySubfields[k],
                                                &nonRepeatableSubfields[k]};
    if (!slot.Matches(current)) {
        // Counted up before use, so the first compiling is 1 and 0 remains the mark of rules not
        // made from an entry.
        slot.Compile(current, ++lastCompiling_);
    }
    // Found equal in the scope's round: good for the rest of the round.
    checked_[k] = ScopeIsOver(ind1Values, ind2Values, allowedSubfields, mandatorySubfields,
                              nonRepeatableSubfields)
                      ? CheckedRules{scope_.round, &slot.rules}
                      : CheckedRules{};
    return slot.rules;
}

ProfileRulesScope::ProfileRulesScope(CompiledProfile& compiled, const ProfileColumn& ind1Values,
                                     const ProfileColumn& ind2Values,
                                     const ProfileColumn& allowedSubfields,
                                     const ProfileColumn& mandatorySubfields,
                                     const ProfileColumn& nonRepeatableSubfields)
    : compiled_(compiled), outer_(compiled.scope_) {
    const std::array<const ProfileColumn*, 5> columns = {
        &ind1Values, &ind2Values, &allowedSubfields, &mandatorySubfields, &nonRepeatableSubfields};
    CompiledProfile::ScopeState& scope = compiled_.scope_;
    // Columns are compared by address, not by content.
    if (scope.round != 0 && scope.columns == columns) {
        return;
    }
    scope.columns = columns;
    scope.round = ++compiled_.lastRound_;
}

ProfileRulesScope::~ProfileRulesScope() {
    CompiledProfile::ScopeState& scope = compiled_.scope_;
    if (scope.round == outer_.round) {
        return;
    }
    // The outer scope goes on in a round of its own: what was checked meanwhile is
    // checked again.
    scope = outer_;
    // With no outer scope the round stays 0. Otherwise, if the outer scope had round 1 and this
    // one 2, the outer goes on in 3, which no earlier note carries.
    if (scope.round != 0) {
        scope.round = ++compiled_.lastRound_;
    }
}

}  // namespace vorlane
