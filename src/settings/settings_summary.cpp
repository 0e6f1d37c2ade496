/*
 * Turns the global check switches into heading text: a switch for everything gives its one name
 * and ends the work, otherwise the text is gathered switch by switch and then replaces what out
 * held.
 */
#include "settings/settings_summary.h"

#include "settings/settings.h"

namespace vorlane {
namespace {

constexpr char16_t kLineEnd[] = u"\r\n";
constexpr int kKindIndent = 17;
constexpr int kGroupIndent = 14;  // the length of the caller's label "Вид проверки: "

// The enabled kinds first..last, each on a new line under the group's name; empty
// when none of them is on.
Text DescribeGroup(CheckKind group, int first, int last) {
    Text part;
    for (int k = first; k <= last; ++k) {
        // A settings file can bring in values other than 0 and 1; here they count as off.
        if (g_checkKinds[k] == 1) {
            part += kLineEnd;
            part += Text(kKindIndent, kBlank);
            part += g_checkKindNames[k];
        }
    }
    // The group name goes in last, once some kind is known to be on.
    if (!part.empty()) {
        part.insert(0, g_checkKindNames[group]);
    }
    return part;
}

}  // namespace

void DescribeEnabledChecks(Text& out) {
    if (g_checkKinds[CheckKind::All] == 1) {
        out = g_checkKindNames[CheckKind::All];
        return;
    }
    const Text general = DescribeGroup(CheckKind::General, 2, 7);
    Text fields = DescribeGroup(CheckKind::FieldChecks, 9, 16);
    // Only a second group needs the blanks: the first follows the caller's label directly.
    if (!fields.empty() && !general.empty()) {
        fields = Text(kLineEnd) + kLineEnd + Text(kGroupIndent, kBlank) + fields;
    }
    out = general + fields;
}

void DescribeCheckedTags(Text& out) {
    if (g_blockSwitches[0] == 1) {
        out = g_blockNames[0];
        return;
    }
    Text text;
    for (int tag = 0; tag < kTagCount; ++tag) {
        if (g_tagSwitches[tag] == 1) {
            if (!text.empty()) {
                text += u", ";
            }
            // Tag 45 gives 0, 4, 5; the hundreds are one digit only below 1000.
            text.push_back(static_cast<char16_t>(u'0' + tag / 100));
            text.push_back(static_cast<char16_t>(u'0' + tag / 10 % 10));
            text.push_back(static_cast<char16_t>(u'0' + tag % 10));
        }
    }
    out = text;
}

}  // namespace vorlane
