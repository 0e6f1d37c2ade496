// The kinds of rule from which the checks of the coded-data fields (100 to 182, and 801)
// are put together. A coded subfield is a string of fixed positions, numbered from 0;
// each field's check is mostly a table of these rules, applied in order to the first
// occurrence of its subfields.
//
// Terms used throughout:
//  - the value of a position is its one character, or the empty text when the subfield
//    is too short to have it; a literal (the characters a position admits) admits a value
//    that occurs in it, so the empty value is always admitted;
//  - a pair list is 2-character codes written one after another; it admits only a
//    2-character value equal to one of its codes, never the empty one;
//  - the own-holdings literal (own) takes the place of the literal while the record
//    belongs to the institution's own holdings (g_ownHoldingsRecord = 1); it admits '-'
//    besides, and the message quotes the same list in both cases;
//  - a message is a head, the value shown and a tail; where a rule has the Cyrillic
//    variant and the value shown holds a Cyrillic letter, the tail carries the note
//    " (использован символ кириллицы)" after its word "недопустимо"/"недопустимы".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "checks/check_report.h"
#include "record/record_text.h"
#include "record/wide_string.h"

namespace vorlane {

constexpr char16_t kFillChar = u'|';

inline constexpr TextView kCodeHead = u"Значение кода '";

// The characters of a literal as a set, worked out with the rule tables themselves: a bit
// for each character below 128 (all that the tables use); a literal that holds others is
// searched for them.
struct LiteralSet {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool wide = false;

    static constexpr LiteralSet Of(TextView literal) {
        LiteralSet set;
        for (const char16_t c : literal) {
            if (c < 64) {
                set.low |= std::uint64_t{1} << c;
            } else if (c < 128) {
                set.high |= std::uint64_t{1} << (c - 64);
            } else {
                set.wide = true;
            }
        }
        return set;
    }

    // Whether the value of one position (one character, or none) stands in literal, the
    // text this set was made of: as IsAdmitted answers, the empty value always does.
    bool Admits(TextView literal, TextView value) const {
        if (value.empty()) {
            return true;
        }
        if (value.size() != 1) {
            return literal.find(value) != TextView::npos;
        }
        return AdmitsChar(literal, value[0]);
    }
    // The same for a value of one character.
    bool AdmitsChar(TextView literal, char16_t c) const {
        if (c < 64) {
            return ((low >> c) & 1U) != 0;
        }
        if (c < 128) {
            return ((high >> (c - 64)) & 1U) != 0;
        }
        return wide && literal.find(c) != TextView::npos;
    }
};
inline constexpr TextView kCodesHead = u"Значения кода '";

// One position against its literal.
struct PositionRule {
    int pos = 0;
    TextView literal;
    TextView own;  // empty: the literal serves the own holdings too
    TextView tail;
    bool cyrillic = true;
    TextView head = kCodeHead;
    TextView cyrillicTail;  // a variant that differs from the plain tail by more than the note
    LiteralSet literalSet = LiteralSet::Of(literal);
    LiteralSet ownSet = LiteralSet::Of(own);
};

// Positions first..last against one literal; the refused characters, in position order
// and joined by ", ", make one message.
struct GroupRule {
    int first = 0;
    int last = 0;
    TextView literal;
    TextView own;
    TextView tail;
    bool cyrillic = true;
    TextView head = kCodeHead;
    LiteralSet literalSet = LiteralSet::Of(literal);
    LiteralSet ownSet = LiteralSet::Of(own);
};

// A head position whose '|' requires '|' in all its dependent positions (the group's
// positions), and whose other values forbid '|' there. With a '|' head the dependents are
// only compared with '|'; otherwise the head's rule, the fill-forbidden message (only
// when the head was admitted), and the group rule of the dependents.
struct FillDependency {
    PositionRule head;
    GroupRule dependents;
    TextView fillRequired;
    TextView fillForbidden;
};

// Two adjacent positions taken together against a pair list.
struct PairRule {
    int pos = 0;
    TextView pairs;
    TextView own;
    TextView tail;
    bool cyrillic = true;
    TextView head = kCodeHead;
};

// The pairs at first, first + 2, ... up to last (the second position of the last pair)
// against one pair list; the refused pairs, joined by ", ", make one message.
struct PairGroupRule {
    int first = 0;
    int last = 0;
    TextView pairs;
    TextView own;
    TextView tail;
    bool cyrillic = true;
    TextView head = kCodeHead;
};

// The fill dependency of a head that is a pair: the '|' rules look at the head's first
// position and at each single position up to lastDependent; the head's own rule is its
// pair rule, and the dependents are examined as a group of pairs.
struct PairHeadDependency {
    PairRule head;
    int lastDependent = 0;
    PairGroupRule dependents;
    TextView fillRequired;
    TextView fillForbidden;
};

// How the characters of a stretch may pass besides the exact texts.
enum class StretchNumbers { kNone, kAllDigits, kInRange };

// Positions first..last taken together as one text (empty when the subfield is too short
// for all of them). It passes when it is one of the exact texts, or, as numbers says, when
// it is all digits, or when it reads (as a C decimal conversion) as a number in min..max.
// A refusal gives the plain message when there is one, else head, the text and tail.
struct StretchRule {
    int first = 0;
    int last = 0;
    std::array<TextView, 3> exact{};
    StretchNumbers numbers = StretchNumbers::kNone;
    int min = 0;
    int max = 0;
    TextView tail;
    TextView head = kCodeHead;
    TextView plainMessage;
};

// Positions first..last read from the first: digits move on; the first other character
// ends the rule, passing when it is one of stopChars and otherwise shown in the message.
// A position beyond the end is shown as nothing.
struct DigitRunRule {
    int first = 0;
    int last = 0;
    TextView stopChars;
    TextView tail;
    TextView head = kCodeHead;
};

using CodedRule = std::variant<PositionRule, GroupRule, FillDependency, PairRule, PairGroupRule,
                               PairHeadDependency, StretchRule, DigitRunRule>;

// A coded subfield: its code, the length it requires (0: none) and its rules. Its first
// occurrence is examined: the length message, the fill-only message when it consists of
// the required number of '|', then the rules in order.
struct CodedSubfield {
    char16_t code = u'a';
    int length = 0;
    std::span<const CodedRule> rules;
    bool fillOnlyMessage = true;
    bool examineWhenEmpty = false;  // an absent or empty subfield is examined as the empty value
};

// One class of subfield lengths of a field examined subfield by subfield: the codes that
// belong to it, the admitted lengths and the ending of its message.
struct LengthClass {
    TextView codes;
    int minLength = 0;
    int maxLength = 0;
    TextView ending;
};

// The coded subfields examined from a rule table, with the tag of their field, file by
// file, and all of them together (the consistency tests of the tables read them).
struct CodedSubfieldTable {
    TextView tag;
    const CodedSubfield* subfield = nullptr;
};
std::vector<CodedSubfieldTable> CodedSubfieldTables115To116();
std::vector<CodedSubfieldTable> CodedSubfieldTables117To120();
std::vector<CodedSubfieldTable> CodedSubfieldTables121To122();
std::vector<CodedSubfieldTable> CodedSubfieldTables124To125();
std::vector<CodedSubfieldTable> CodedSubfieldTables126To130();
std::vector<CodedSubfieldTable> CodedSubfieldTables135To139();
std::vector<CodedSubfieldTable> CodedSubfieldTables140();
std::vector<CodedSubfieldTable> CodedSubfieldTables141();
std::vector<CodedSubfieldTable> CodedSubfieldTables181To801();
std::vector<CodedSubfieldTable> CodedSubfieldTables();

// Applying the rules.
bool IsAdmitted(TextView literal, TextView value);
bool IsPairAdmitted(TextView pairs, TextView value);
TextView ChooseLiteral(TextView literal, TextView own);
Text WithCyrillicNote(TextView tail);
TextView PositionValue(TextView value, int pos);
TextView StretchValue(TextView value, int first, int count);
bool IsFillAt(TextView value, int pos);

// The position rule applied to a value given whole (its position is not read); true when
// the value was admitted.
bool ApplyPositionRule(const PositionRule& rule, TextView shown, CheckReportBuilder& report);
bool ApplyPairRule(const PairRule& rule, TextView shown, CheckReportBuilder& report);
void ApplyRule(const CodedRule& rule, TextView value, CheckReportBuilder& report);
void ApplyRules(std::span<const CodedRule> rules, TextView value, CheckReportBuilder& report);

// The message a rule gives for the value shown: its tail, with the Cyrillic note when the
// rule has the variant and the value holds a Cyrillic letter.
// A view of the rule's own text, or of the text made with the note, which it holds.
class ChosenTail {
  public:
    explicit ChosenTail(TextView own) : own_(own) {}
    explicit ChosenTail(Text made) : made_(std::move(made)), isMade_(true) {}
    operator TextView() const { return isMade_ ? TextView(made_) : own_; }

  private:
    TextView own_;
    Text made_;
    bool isMade_ = false;
};
ChosenTail ChooseTail(TextView tail, bool cyrillic, TextView shown, TextView cyrillicTail = {});

// Messages shared by the coded subfields.
// "Длина подполя '$a' должна быть равна 13 байтам", "Подполе '$a' не должно быть заполнено
// только символами-заполнителями": added to the report.
void AddLengthMessage(CheckReportBuilder& report, char16_t code, int length);
void AddFillOnlyMessage(CheckReportBuilder& report, char16_t code);
bool IsAllFill(TextView value, int length);

// The whole check of one coded subfield of fieldData.
void CheckCodedSubfield(const CodedSubfield& subfield, TextView fieldData,
                        CheckReportBuilder& report);
// The same on a value already taken from the field.
void CheckCodedValue(const CodedSubfield& subfield, TextView value, CheckReportBuilder& report);

// A list of codes or characters as the messages show them: each between single quotes,
// joined by ", ".
void AppendQuoted(Text& list, TextView item);

// Walks fieldData and gives, class by class in their order, "Длина подполей ", the list of
// the codes of the subfields whose length the class does not admit, and its ending.
void CheckLengthClasses(std::span<const LengthClass> classes, TextView fieldData,
                        CheckReportBuilder& report);

// The highest year admitted for the dates of fields 100 and 801: the current calendar year
// in UTC, read at every call through g_currentYearSource (tests put a fixed year there).
using CurrentYearSource = int (*)();
extern CurrentYearSource g_currentYearSource;
// The clock's year: its coarse reading, which lags the precise one by at most a timer tick.
int SystemClockUtcYear();
// The UTC year of a time in seconds since the epoch, as SystemClockUtcYear works it out.
int UtcYearAt(std::int64_t secondsSinceEpoch);
int CurrentUtcYear();

}  // namespace vorlane
