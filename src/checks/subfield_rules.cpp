#include "checks/subfield_rules.h"

#include <cstring>
#include <memory>

namespace vorlane {

CodeSet::CodeSet(TextView text) : text_(text) {
    for (const char16_t c : text) {
        if (c < 128) {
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

using subfield_rules_detail::t_checked;
using subfield_rules_detail::t_scope;

// The last round handed out on the thread, and the last compiling of an entry.
thread_local std::uint64_t t_lastRound = 0;
thread_local std::uint64_t t_lastCompiling = 0;

// One profile entry as last compiled: the copies its rules view.
struct CompiledEntry {
    bool compiled = false;
    std::array<Text, 5> texts;
    SubfieldRules rules;

    bool Matches(const std::array<const Text*, 5>& current) const {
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

    void Compile(const std::array<const Text*, 5>& current) {
        for (size_t k = 0; k < texts.size(); ++k) {
            texts[k] = *current[k];
        }
        rules = SubfieldRules(texts[0], texts[1], texts[2], texts[3], texts[4]);
        rules.compiling = ++t_lastCompiling;
        compiled = true;
    }
};

}  // namespace

namespace subfield_rules_detail {

const SubfieldRules& CheckedRulesOfTag(const ProfileColumn& ind1Values,
                                       const ProfileColumn& ind2Values,
                                       const ProfileColumn& allowedSubfields,
                                       const ProfileColumn& mandatorySubfields,
                                       const ProfileColumn& nonRepeatableSubfields, int tag) {
    static const SubfieldRules kNoRules;
    const int entry = ProfileEntryOfTag(tag);
    if (entry < 0 || entry >= kProfileEntryCount) {
        return kNoRules;
    }
    // The entries never move once made, so the rules' views of their copies stay good.
    thread_local const std::unique_ptr<std::array<CompiledEntry, kProfileEntryCount>> compiled =
        std::make_unique<std::array<CompiledEntry, kProfileEntryCount>>();
    const size_t k = static_cast<size_t>(entry);
    CompiledEntry& slot = (*compiled)[k];
    const std::array<const Text*, 5> current = {&ind1Values[k], &ind2Values[k],
                                                &allowedSubfields[k], &mandatorySubfields[k],
                                                &nonRepeatableSubfields[k]};
    if (!slot.Matches(current)) {
        slot.Compile(current);
    }
    const ScopeState& scope = t_scope;
    const bool scoped = scope.round != 0 && scope.columns[0] == &ind1Values &&
                        scope.columns[1] == &ind2Values && scope.columns[2] == &allowedSubfields &&
                        scope.columns[3] == &mandatorySubfields &&
                        scope.columns[4] == &nonRepeatableSubfields;
    // Found equal in the scope's round: good for the rest of the round.
    t_checked[k] = scoped ? CheckedRules{scope.round, &slot.rules} : CheckedRules{};
    return slot.rules;
}

}  // namespace subfield_rules_detail

ProfileRulesScope::ProfileRulesScope(const ProfileColumn& ind1Values,
                                     const ProfileColumn& ind2Values,
                                     const ProfileColumn& allowedSubfields,
                                     const ProfileColumn& mandatorySubfields,
                                     const ProfileColumn& nonRepeatableSubfields)
    : outer_(t_scope) {
    const std::array<const ProfileColumn*, 5> columns = {
        &ind1Values, &ind2Values, &allowedSubfields, &mandatorySubfields, &nonRepeatableSubfields};
    if (t_scope.round != 0 && t_scope.columns == columns) {
        return;
    }
    t_scope.columns = columns;
    t_scope.round = ++t_lastRound;
}

ProfileRulesScope::~ProfileRulesScope() {
    if (t_scope.round == outer_.round) {
        return;
    }
    // The outer scope goes on in a round of its own: what was checked meanwhile is
    // checked again.
    t_scope = outer_;
    if (t_scope.round != 0) {
        t_scope.round = ++t_lastRound;
    }
}

}  // namespace vorlane
