/*
 * Builds heading text from the subfields of a title field. The functions outside the inner
 * namespace choose the field, test its indicators where they matter and set the separators and
 * options in a TitleRules. WalkTitleField then appends the values in field order, and CloseGroup
 * adds the ")" that a $n group may still need. The collective titles take a separate route through
 * FormatCollectiveTitle, which has fixed punctuation and no groups. Text is gathered in a local
 * and swapped into out at the end, so nothing is carried from one call to the next.
 */
#include "cardtext/uniform_titles.h"

#include <utility>

#include "cardtext/punctuation.h"
#include "record/subfields.h"

namespace vorlane {

namespace {

// The two indicator characters of field data; empty when the data is shorter.
TextView Indicators(TextView field) {
    return field.size() >= 2 ? field.substr(0, 2) : TextView{};
}

// A non-empty $2 names a subject list; isSystem becomes 1 when that is the list (or
// one of the lists) the selector asks for, and is never set back to 0 here.
void MatchSubjectSystem(TextView value, int selector, int& isSystem) {
    // Upper-casing and the two underscore spellings bring the variants to one form before the
    // comparison: "qxb_sh1" becomes "QXB_SH1", then "QXB-SH1", which selectors 1 and 3 accept and
    // selector 2 does not.
    Text list;
    UpperCase(value, list);
    if (list == u"QXB_SH1") {
        list = u"QXB-SH1";
    } else if (list == u"QXB_SH2") {
        list = u"QXB-SH2";
    }
    if ((list == u"QXB-SH1" && (selector == 1 || selector == 3)) ||
        (list == u"QXB-SH2" && (selector == 2 || selector == 3))) {
        // One matching $2 is enough: a later $2 with another list leaves the 1 in place. The
        // caller therefore has to clear isSystem before the walk.
        isSystem = 1;
    }
}

// How one member of the uniform-title family reads a field.
struct TitleRules {
    TextView listSeparator;   // between repeated parts and inside a $n group
    TextView colonSeparator;  // before $e
    // Consulted only for codes without a case of their own in WalkTitleField, so adding "a" or "b"
    // here would change nothing.
    TextView parenCodes;      // codes printed as " (" value ")"
    bool subjectCodes;        // $x $y $j are subdivisions of a subject heading
    bool eInParens;           // $e as " (" value ")"
    bool commaBeforeH;        // $h after ", " with a final comma of the title removed
    bool subjectFilter;       // $2 selects the subject list
    // Read only when subjectFilter is set.
    int selector;
};

// TitleRules holds views, not copies. They stay valid because they point at string literals, so a
// replacement separator must live as long as the rules do.
constexpr TextView kSpacedList = u" ; ";
constexpr TextView kSpacedColon = u" : ";
constexpr TextView kCloseList = u"; ";
constexpr TextView kCloseColon = u": ";

TitleRules Spaced(TextView parenCodes, bool subjectCodes) {
    // The initializer is positional: after subjectCodes come eInParens, commaBeforeH,
    // subjectFilter and selector. Callers that need the first two switch them on afterwards. A
    // field inserted in the middle of TitleRules would shift these values.
    return TitleRules{kSpacedList, kSpacedColon, parenCodes, subjectCodes, false, false, false, 0};
}

TitleRules Close(bool subjectFilter, int selector) {
    return TitleRules{kCloseList, kCloseColon, u"kls", true, false, false, subjectFilter, selector};
}

// The open group is handed back beside the text, so that a caller can still trim the text before
// the ")" is added.
struct TitleText {
    Text text;
    bool groupOpen = false;  // a $n group is still waiting for its ")"
};

// The subfields of one field in the order in which they stand; the marks start cleared
// for every field. The caller ends the text.
TitleText WalkTitleField(TextView field, const TitleRules& rules, int& isSystem) {
    TitleText built;
    Text& text = built.text;
    bool bSeen = false;
    bool hSeen = false;
    for (const auto& [c, value] : SubfieldsOf(field)) {
        const bool has = !value.empty();
        switch (c) {
            case u'a':
                text += value;
                break;
            case u'b':
                if (has) {
                    // The first $b starts a new sentence and later ones continue a list: "Title",
                    // "One", "Two" give "Title. One ; Two" with the spaced separators.
                    text += bSeen ? rules.listSeparator : u". ";
                    text += value;
                    bSeen = true;
                }
                break;
            case u'e':
                if (!has) {
                    break;
                }
                if (rules.eInParens) {
                    text += u" (";
                    text += value;
                    text += u")";
                } else {
                    // The separator stands only between two parts, so a field that begins with $e
                    // starts directly with its value.
                    if (!text.empty()) {
                        text += rules.colonSeparator;
                    }
                    text += value;
                }
                break;
            case u'g':
                if (has) {
                    if (!text.empty()) {
                        text += rules.listSeparator;
                    }
                    text += value;
                }
                break;
            case u'h':
                if (has) {
                    // After a stop mark a blank is enough: "Title?" and "2" give "Title? 2".
                    // Otherwise the first $h is set off by ". " and later ones by ", ", as in
                    // "Title. 1, 2".
                    if (!text.empty() && !EndsWithStopMark(text)) {
                        if (rules.commaBeforeH) {
                            // The title may bring its own comma. Removing it first keeps "Title,"
                            // and "2" from becoming "Title,, 2"; the result is "Title, 2".
                            StripTrailingComma(text, text);
                            text += u", ";
                        } else {
                            text += hSeen ? u", " : u". ";
                        }
                    } else {
                        text += u" ";
                    }
                    text += value;
                    hSeen = true;
                }
                break;
            case u'i':
                if (has) {
                    // A part name that follows a part number belongs to it and takes a comma:
                    // "Title", $h "2", $i "Name" give "Title. 2, Name". Without the $h the result
                    // is "Title. Name".
                    if (!text.empty() && !EndsWithStopMark(text)) {
                        text += hSeen ? u", " : u". ";
                    } else {
                        text += hSeen ? u", " : u" ";
                    }
                    text += value;
                }
                break;
            case u'n':
                if (has) {
                    // Consecutive $n values share one pair of parentheses. With the spaced
                    // separators $n "A", $n "B", $q "C" give " (A ; B) C", the ")" coming from the
                    // $q.
                    text += built.groupOpen ? rules.listSeparator : u" (";
                    text += value;
                }
                built.groupOpen = true;
                break;
            case u'q':
            case u'v':
                if (has) {
                    text += built.groupOpen ? u") " : u". ";
                    text += value;
                    built.groupOpen = false;
                }
                break;
            case u'x':
            case u'y':
            case u'j':
                // When subdivisions are switched off the value is dropped and an open group stays
                // open for a later code or for CloseGroup.
                if (rules.subjectCodes && has) {
                    text += built.groupOpen ? u") -- " : u" -- ";
                    text += value;
                    built.groupOpen = false;
                }
                break;
            case u'2':
                // $2 never adds to the text; it can only raise isSystem.
                if (rules.subjectFilter && has) {
                    MatchSubjectSystem(value, rules.selector, isSystem);
                }
                break;
            default:
                // Codes outside the set are dropped silently. $m, for example, is printed under
                // "klms" but not under "kls".
                if (has && rules.parenCodes.find(c) != TextView::npos) {
                    text += u" (";
                    text += value;
                    text += u")";
                }
                break;
        }
    }
    return built;
}

// A group still open at the end of the field is closed, also one opened after a $q,
// $v or subdivision had closed an earlier group, so that no "(" stays unmatched.
void CloseGroup(TitleText& built) {
    if (built.groupOpen) {
        built.text += u")";
        built.groupOpen = false;
    }
}

Text FormatTitleField(TextView field, const TitleRules& rules) {
    // A placeholder for the walk: the rules passed to this function leave subjectFilter off, so it
    // is never written.
    int unusedSystem = 0;
    TitleText built = WalkTitleField(field, rules, unusedSystem);
    CloseGroup(built);
    // The text is a member of a local, which return would copy without the explicit move.
    return std::move(built.text);
}

// Several uniform titles taken in one call stand as sentences one after the other.
void JoinTitle(Text& joined, TextView piece) {
    // An empty piece must not leave a separator behind it.
    if (piece.empty()) {
        return;
    }
    if (!joined.empty()) {
        joined += EndsWithStopMark(joined) ? u" " : u". ";
    }
    joined += piece;
}

TextView ModeIndicators(int mode) {
    switch (mode) {
        case 0:
            return u"11";
        case 1:
            return u"10";
        default:
            return {};
    }
}

void FormatUniformTitleSubject(TextView field, Text& out, int selector, int& isSystem,
                               int& result) {
    // MatchSubjectSystem only sets the flag, so a value left from an earlier field has to be
    // cleared here.
    isSystem = 0;
    TitleText built = WalkTitleField(field, Close(true, selector), isSystem);
    CloseGroup(built);
    out.swap(built.text);
    result = kAreaProduced;
}

void FormatCollectiveTitle(TextView field, Text& out, bool subjectFilter, int selector,
                           int& isSystem) {
    Text text;
    bool bSeen = false;
    for (const auto& [code, value] : SubfieldsOf(field)) {
        if (value.empty()) {
            // Empty subfields are dropped before the switch, so they neither add punctuation nor
            // count as the first $b.
            continue;
        }
        switch (code) {
            case u'a':
                text += value;
                // $a and $e each bring their own full stop: "Works" and "Selections" give "Works.
                // Selections."
                text += u".";
                break;
            case u'b':
                text += bSeen ? u"; " : u". ";
                text += value;
                bSeen = true;
                break;
            case u'e':
                // The form of the collection follows the title as a sentence of its own.
                if (!text.empty()) {
                    text += u" ";
                }
                text += value;
                text += u".";
                break;
            case u'k':
            case u'l':
            case u'm':
                text += u" (";
                text += value;
                text += u")";
                break;
            case u'x':
            case u'y':
            case u'j':
                text += u" -- ";
                text += value;
                break;
            case u'2':
                // Without the filter isSystem is left as the caller set it.
                if (subjectFilter) {
                    MatchSubjectSystem(value, selector, isSystem);
                }
                break;
            default:
                break;
        }
    }
    out.swap(text);
}

}  // namespace

void FormatUniformTitle(TextView record, Text& out, int mode, int& result) {
    // Only the first occurrence decides on absence, and the return comes before out is touched. A
    // 500 with other indicators still yields kAreaProduced with an empty text.
    if (GetFieldLength(u"500", record, 1) < 0) {
        result = kAreaAbsent;
        return;
    }
    const TextView wanted = ModeIndicators(mode);
    Text joined;
    for (int n = 1;; ++n) {
        const Text field = FieldText(u"500", record, n);
        if (field.empty()) {
            break;
        }
        // The test for an empty wanted is needed: an unknown mode gives an empty view, and so does
        // a field shorter than two characters, so the two would otherwise compare equal.
        if (!wanted.empty() && Indicators(field) == wanted) {
            JoinTitle(joined, FormatTitleField(field, Spaced(u"kls", true)));
        }
    }
    out.swap(joined);
    result = kAreaProduced;
}

void FormatEmbeddedUniformTitle(TextView linkField, Text& out, int& result) {
    Text joined;
    Text field;
    for (int n = 1;; ++n) {
        // The same buffer serves every round, and the loop ends only when it comes back empty.
        GetEmbeddedField(u"500", linkField, field, n);
        if (field.empty()) {
            break;
        }
        if (Indicators(field) == u"11") {
            JoinTitle(joined, FormatTitleField(field, Spaced(u"kls", true)));
        }
    }
    out.swap(joined);
    result = kAreaProduced;
}

void FormatUniformTitleHeadingInd00(TextView field, Text& out, int& result) {
    Text text;
    if (Indicators(field) == u"00") {
        TitleRules rules = Spaced(u"klms", false);
        rules.eInParens = true;
        rules.commaBeforeH = true;
        text = FormatTitleField(field, rules);
        // A title without text stays empty instead of turning into a lone ". ".
        if (!text.empty()) {
            text += u". ";
        }
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatUniformTitleField(TextView record, TextView tag, int occurrence, Text& out,
                             int& result) {
    if (GetFieldLength(tag, record, occurrence) < 0) {
        result = kAreaAbsent;
        return;
    }
    const Text field = FieldText(tag, record, occurrence);
    const bool is509 = tag == u"509";
    bool accepted = false;
    if (tag == u"500" || is509) {
        // CharAt counts from 1, so position 2 is the second indicator here and position 1 the
        // first one below.
        accepted = CharAt(field, 2) == u'0';
    } else if (tag == u"501") {
        accepted = true;
    } else if (StartsWith(tag, u"51") || StartsWith(tag, u"53") || StartsWith(tag, u"54")) {
        accepted = CharAt(field, 1) == u'1';
    }
    Text text;
    if (accepted) {
        TitleRules rules = Spaced(u"klms", false);
        // Only 509 prints $e in parentheses and sets $h off by a comma; the other tags use " : "
        // and ". ".
        rules.eInParens = is509;
        rules.commaBeforeH = is509;
        int unusedSystem = 0;
        TitleText built = WalkTitleField(field, rules, unusedSystem);
        // The dot goes before the group is closed, which is why FormatTitleField is not used. A
        // last $n "1990." gives "Title (1990." , then "Title (1990", then "Title (1990)"; in the
        // other order the ")" would shield the dot.
        StripTrailingDot(built.text, built.text);
        CloseGroup(built);
        text.swap(built.text);
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatUniformTitleHeadingInd10(TextView field, Text& out, int& result) {
    Text text;
    const TextView indicators = Indicators(field);
    if (indicators == u"10" || indicators == u"1 ") {
        text = FormatTitleField(field, Spaced(u"klms", false));
    }
    out.swap(text);
    result = kAreaProduced;
}

void FormatUniformTitleSubjectHeading(TextView field, Text& out, int selector, int& isSystem,
                                      int& result) {
    FormatUniformTitleSubject(field, out, selector, isSystem, result);
}

void FormatUniformTitleSubjectHeadingCopy(TextView field, Text& out, int selector, int& isSystem,
                                          int& result) {
    FormatUniformTitleSubject(field, out, selector, isSystem, result);
}

void FormatNameTitlePart500(TextView field, Text& out, int& result) {
    // The close rules still print $x, $y and $j as " -- " subdivisions, while $2 is ignored.
    Text text = FormatTitleField(field, Close(false, 0));
    out.swap(text);
    result = kAreaProduced;
}

void FormatCollectiveTitleSubjectHeading(TextView field, Text& out, int selector, int& isSystem,
                                         int& result) {
    // FormatCollectiveTitle never clears the flag, so it starts from 0 here.
    isSystem = 0;
    FormatCollectiveTitle(field, out, true, selector, isSystem);
    result = kAreaProduced;
}

void FormatCollectiveTitleSubjectHeadingCopy(TextView field, Text& out, int selector, int& isSystem,
                                             int& result) {
    FormatCollectiveTitleSubjectHeading(field, out, selector, isSystem, result);
}

void FormatNameTitlePart501(TextView field, Text& out, int& result) {
    int unusedSystem = 0;
    FormatCollectiveTitle(field, out, false, 0, unusedSystem);
    result = kAreaProduced;
}

}  // namespace vorlane
