#include "cardtext/shelf_marks.h"

#include "cardtext/card_lists.h"
#include "record/link_index.h"
#include "record/parsed_record.h"
#include "record/subfields.h"
#include "settings/department.h"
#include "settings/settings.h"

namespace vorlane {

namespace {

// The holdings of the institution carry one of these in $a (upper-cased).
const Text kInstitutionCodeLatin = u"QXB";
const Text kInstitutionCodeCyrillic = u"ЗВЖ";

// Call-number prefixes the list options select: one department's copies, and the
// exchange fund's.
const Text kDepartmentFormPrefix = u"ТХ";
const Text kExchangeFundPrefix = u"КЭ";
// A microform holding has this as its department or as its call-number prefix.
const Text kMicroformMark = u"ФЗ";
// The user's department whose call numbers get no hidden-location check of their own.
const Text kDepartmentKev = u"KEV";

// Prefixes of department codes and call numbers that never go on a card ("Фэ", with
// "Фэю" under it, has an exception and is checked on its own).
const Text kHiddenPrefixes[] = {
    u"Ж1",  u"Ж2",  u"Ш1",  u"Ш2",  u"Р1",  u"Р2", u"Х1",  u"Х2",   u"Жю1", u"Жю2", u"Шю1",
    u"Шю2", u"Рю1", u"Рю2", u"Хю1", u"Хю2", u"Щ",  u"(Э)", u"(Эю)", u"ГЯ",  u"Дз",  u"Я",
};
// Prefixes that are always shown.
const Text kShownPrefixes[] = {u"ФЗ", u"Фз", u"Цх"};

bool OptionOn(ListOption option) {
    return g_listOptions[option] == 1;
}

// The user's department code, upper-cased, cut at 1-based path position lastPosition
// (15 to 19); empty when the path does not reach that position.
Text DepartmentCode(const Text& characters, int lastPosition) {
    const size_t count = static_cast<size_t>(lastPosition - 14);
    if (characters.size() < count) {
        return {};
    }
    Text code;
    UpperCase(TextView(characters).substr(0, count), code);
    return code;
}

// Whether text upper-cased is upper (a text in upper case): UpperCase(text) == upper,
// without making the upper-cased copy. The shelf marks compare codes so for every
// holdings field of every card.
bool UpperCasedIs(TextView text, TextView upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (size_t k = 0; k < text.size(); ++k) {
        if (UpperCaseChar(text[k]) != upper[k]) {
            return false;
        }
    }
    return true;
}

// DepartmentCode(characters, lastPosition) == code.
bool DepartmentCodeIs(TextView characters, int lastPosition, TextView code) {
    const size_t count = static_cast<size_t>(lastPosition - 14);
    return characters.size() >= count && UpperCasedIs(characters.substr(0, count), code);
}

// Whether the upper-cased first two characters of the first $j are prefix (two
// characters): a $j shorter than two has no prefix.
bool CallNumberPrefixIs(TextView callNumber, TextView prefix) {
    return callNumber.size() >= 2 && UpperCasedIs(callNumber.substr(0, 2), prefix);
}

// The first subfield of a code, upper-cased, is upper.
bool UpperSubfieldIs(TextView code, TextView fieldText, TextView upper) {
    return UpperCasedIs(SubfieldOf(code, fieldText, 1), upper);
}

// A text that one or more subfield values make, joined: a view of the value while there
// is one, the values joined in its own storage once a second one comes.
class JoinedValues {
  public:
    bool empty() const { return view_.empty(); }
    TextView view() const { return view_; }
    void Add(TextView value) {
        if (!joined_ && view_.empty()) {
            view_ = value;
            return;
        }
        if (!joined_) {
            own_.assign(view_);
            joined_ = true;
        }
        own_ += value;
        view_ = own_;
    }
    void Clear() {
        view_ = {};
        own_.clear();
        joined_ = false;
    }

  private:
    TextView view_;
    Text own_;
    bool joined_ = false;
};

enum class Variant { kOrdinary, kMicroform };

// What the subfields of one shown holdings field give: views of the field's values
// (the department and the call number are what their subfields give joined).
struct CopyTexts {
    JoinedValues department;
    JoinedValues callNumber;
    TextView alternative;
    TextView copy;
    bool Any() const {
        return !department.empty() || !callNumber.empty() || !alternative.empty() || !copy.empty();
    }
};

// DepartmentSiglumOf(characters): worked out again only for characters other than those
// asked for last (compared whole). Every card without the holdings field asks for it.
const Text& SiglumOfDepartment(const Text& characters) {
    struct Last {
        bool known = false;
        Text characters;
        Text siglum;
    };
    static Last last;
    if (!last.known || characters != last.characters) {
        DepartmentSiglumOf(characters, last.siglum);
        last.characters = characters;
        last.known = true;
    }
    return last.siglum;
}

class ShelfMarkWalk {
  public:
    ShelfMarkWalk(TextView tag, Variant variant, TextView locationFilter, int includeMicroforms,
                  Text& copyNote, Text& copyNumber)
        : tag_(tag),
          variant_(variant),
          microformsOnly_(locationFilter == kMicroformLocationFilter),
          includeMicroforms_(includeMicroforms != 0),
          copyNote_(copyNote),
          copyNumber_(copyNumber) {}

    void Run(TextView record, Text& out, int& result) {
        const Text department = DepartmentCharacters();
        if (GetFieldLength(tag_, record, 1) == -1) {
            const Text& siglum = SiglumOfDepartment(department);
            if (siglum.empty()) {
                result = kAreaAbsent;
                return;
            }
            out = siglum;
            result = kAreaProduced;
            return;
        }
        // The department "KEV" gives its call numbers no check of their own; see CallNumber.
        checkCallNumbers_ =
            variant_ == Variant::kMicroform || !DepartmentCodeIs(department, 17, kDepartmentKev);
        Text list;
        // The record's parse looked up once when it is in scope.
        const ParsedRecord* parsed = ScopedParseOf(record);
        for (int n = 1; (parsed != nullptr ? parsed->FieldLength(tag_, n)
                                           : GetFieldLength(tag_, record, n)) != -1;
             ++n) {
            const TextView fieldText =
                parsed != nullptr ? parsed->FieldText(tag_, n) : FieldOf(tag_, record, n);
            bool endWalk = fieldText.empty();
            if (IsInstitutionHolding(fieldText) && IsShown(fieldText, endWalk)) {
                CopyTexts texts;
                ReadSubfields(fieldText, texts);
                if (n > 1 && !list.empty() && texts.Any()) {
                    list += kShelfMarkSeparator;
                }
                AppendItem(texts, list);
            }
            if (endWalk) {
                break;
            }
        }
        out.swap(list);
        result = kAreaProduced;
    }

  private:
    static bool IsInstitutionHolding(TextView fieldText) {
        const TextView code = SubfieldOf(u"a", fieldText, 1);
        return UpperCasedIs(code, kInstitutionCodeLatin) ||
               UpperCasedIs(code, kInstitutionCodeCyrillic);
    }

    bool IsShown(TextView fieldText, bool& endWalk) const {
        const TextView callNumber = SubfieldOf(u"j", fieldText, 1);
        if (variant_ == Variant::kMicroform) {
            const bool microform = UpperSubfieldIs(u"b", fieldText, kMicroformMark) ||
                                   CallNumberPrefixIs(callNumber, kMicroformMark);
            if (microformsOnly_) {
                if (microform) {
                    endWalk = true;  // the microform card shows one holding
                }
                return microform;
            }
            return !microform || includeMicroforms_;
        }
        // The last check that applies decides: an option overrides the "FZ" filter.
        bool shown = !microformsOnly_;
        if (OptionOn(ListOption::DepartmentForm)) {
            shown = CallNumberPrefixIs(callNumber, kDepartmentFormPrefix);
        }
        if (OptionOn(ListOption::ExchangeFundForm)) {
            shown = CallNumberPrefixIs(callNumber, kExchangeFundPrefix);
        }
        return shown;
    }

    bool Hidden(TextView code) {
        lastHidden_ = IsCopyLocationHidden(code) == 1;
        return lastHidden_;
    }

    void ReadSubfields(TextView fieldText, CopyTexts& texts) {
        for (const auto& [code, value] : SubfieldsOf(fieldText)) {
            if (value.empty()) {
                continue;
            }
            switch (code) {
                case u'b':
                    texts.department.Add(value);
                    if (Hidden(texts.department.view())) {
                        texts.department.Clear();
                    }
                    break;
                case u'j':
                    texts.callNumber.Add(value);
                    // Without a check of its own the call number goes with the answer of
                    // the most recent check, normally that of the field's department.
                    if (checkCallNumbers_ ? Hidden(texts.callNumber.view()) : lastHidden_) {
                        texts.callNumber.Clear();
                    }
                    break;
                case u'c':
                case u'h':
                case u'k':
                    if (texts.alternative.empty()) {
                        texts.alternative = value;
                    }
                    break;
                case u'i':
                    if (texts.copy.empty()) {
                        texts.copy = value;
                    }
                    break;
                case u'm':
                    copyNote_ += value;
                    break;
                case u'p':
                    if (tag_ == u"899") {
                        copyNote_ += value;
                    }
                    break;
                case u't':
                    copyNumber_ += value;
                    break;
                default:
                    break;
            }
        }
    }

    static void AppendItem(const CopyTexts& texts, Text& list) {
        list += texts.department.view();
        const TextView shelf =
            !texts.callNumber.empty() ? texts.callNumber.view() : texts.alternative;
        if (!shelf.empty()) {
            if (!texts.department.empty()) {
                list += kBlank;
            }
            list += shelf;
        }
        if (!texts.copy.empty()) {
            list += u'/';
            list += texts.copy;
        }
    }

    const Text tag_;
    const Variant variant_;
    const bool microformsOnly_;
    const bool includeMicroforms_;
    Text& copyNote_;
    Text& copyNumber_;
    bool checkCallNumbers_ = true;
    bool lastHidden_ = false;  // the answer of the most recent check of this call
};

void FormatShelfMarks(TextView tag, Variant variant, TextView record, Text& out,
                      TextView locationFilter, int includeMicroforms, Text& outCopyNote,
                      Text& outCopyNumber, int& result) {
    ShelfMarkWalk walk(tag, variant, locationFilter, includeMicroforms, outCopyNote, outCopyNumber);
    walk.Run(record, out, result);
}

}  // namespace

int IsCopyLocationHidden(TextView code) {
    for (const Text& prefix : kShownPrefixes) {
        if (StartsWith(code, prefix)) {
            return 0;
        }
    }
    if (StartsWith(code, u"Фэ")) {
        return StartsWith(code, u"Фэлун") ? 0 : 1;
    }
    for (const Text& prefix : kHiddenPrefixes) {
        if (StartsWith(code, prefix)) {
            return 1;
        }
    }
    if (StartsWith(code, kDepartmentFormPrefix)) {
        return OptionOn(ListOption::DepartmentForm) ? 0 : 1;
    }
    if (StartsWith(code, u"КЭВ")) {
        return OptionOn(ListOption::ExchangeFundForm) ? 0 : 1;
    }
    return 0;
}

Text UserDepartmentCode() {
    return DepartmentCode(DepartmentCharacters(), 19);
}

void DepartmentSiglum(Text& out) {
    DepartmentSiglumOf(DepartmentCharacters(), out);
}

void DepartmentSiglumOf(const Text& characters, Text& out) {
    // The codes cut at positions 16 to 19 (DepartmentCode), each compared in turn.
    const auto codeIs = [&characters](int lastPosition, TextView code) {
        return DepartmentCodeIs(characters, lastPosition, code);
    };
    Text siglum;
    if (codeIs(19, u"UVPEE") || codeIs(19, u"UVR03")) {
        siglum += u"УВРЕЕ";
    }
    if (codeIs(17, u"DUF")) {
        siglum += u"ДУФ";
    }
    if (codeIs(19, u"DUF01")) {
        siglum = u"ДУФ";
    }
    if (codeIs(16, u"VD")) {
        siglum += u"Д";
    }
    if (codeIs(18, u"VD03")) {
        siglum = u"Дю";
    }
    if (codeIs(17, u"ZUG")) {
        siglum += u"ЗУГ";
    }
    if (codeIs(19, u"PEZ02")) {
        siglum += u"Цэ";
    }
    out.swap(siglum);
}

void FormatShelfMarks852(TextView record, Text& out, TextView locationFilter, int includeMicroforms,
                         Text& outCopyNote, Text& outCopyNumber, int& result) {
    FormatShelfMarks(u"852", Variant::kOrdinary, record, out, locationFilter, includeMicroforms,
                     outCopyNote, outCopyNumber, result);
}

void FormatShelfMarks899(TextView record, Text& out, TextView locationFilter, int includeMicroforms,
                         Text& outCopyNote, Text& outCopyNumber, int& result) {
    FormatShelfMarks(u"899", Variant::kOrdinary, record, out, locationFilter, includeMicroforms,
                     outCopyNote, outCopyNumber, result);
}

void FormatShelfMarks852ForMicroforms(TextView record, Text& out, TextView locationFilter,
                                      int includeMicroforms, Text& outCopyNote, Text& outCopyNumber,
                                      int& result) {
    FormatShelfMarks(u"852", Variant::kMicroform, record, out, locationFilter, includeMicroforms,
                     outCopyNote, outCopyNumber, result);
}

void FormatShelfMarks899ForMicroforms(TextView record, Text& out, TextView locationFilter,
                                      int includeMicroforms, Text& outCopyNote, Text& outCopyNumber,
                                      int& result) {
    FormatShelfMarks(u"899", Variant::kMicroform, record, out, locationFilter, includeMicroforms,
                     outCopyNote, outCopyNumber, result);
}

void ShelfMarkStartsWithDepartmentCode(const LinkIndex* links, TextView record, int& result) {
    // The shelf marks of one record: its 899 list, or its 852 list when that is empty.
    const auto shelfMarks = [](TextView rec) {
        Text list;
        Text copyNote;
        Text copyNumber;
        int status = kAreaAbsent;
        FormatShelfMarks899(rec, list, u"", 0, copyNote, copyNumber, status);
        if (list.empty()) {
            FormatShelfMarks852(rec, list, u"", 0, copyNote, copyNumber, status);
        }
        return list;
    };
    Text setId;
    const bool volume = GetSetRecordId(record, setId) == 1;
    Text list = shelfMarks(record);
    if (volume && list.empty()) {
        Text ownId;
        GetFieldMax(u"001", record, ownId, 1, 200);
        TrimBlanks(ownId, ownId);
        Text setRecord;
        LoadSetRecord(links, ownId, setRecord);
        if (!setRecord.empty()) {
            list = shelfMarks(setRecord);
        }
    }
    result = StartsWith(list, u"ДУФ");
}

}  // namespace vorlane
