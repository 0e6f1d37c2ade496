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
        compiled = true;
    }
};

}  // namespace

const SubfieldRules& ProfileRulesOfTag(const ProfileColumn& ind1Values,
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
    const std::array<const Text*, 5> current = {&ind1Values[k], &ind2Values[k],
                                                &allowedSubfields[k], &mandatorySubfields[k],
                                                &nonRepeatableSubfields[k]};
    CompiledEntry& slot = (*compiled)[k];
    if (!slot.Matches(current)) {
        slot.Compile(current);
    }
    return slot.rules;
}

}  // namespace vorlane
