/*
 * Cuts fields, subfields and embedded fields out of a record's text, and reads small tag lists.
 * Field and directory operations ask the record's parse through DirectoryParseOf, while subfield
 * and embedded-field operations search the field text for U+001F. The functions ending in Of
 * return views into their input, which must outlive them; GetField, GetSubfield and their like
 * assign such a view to the caller's string. The TakeFirst functions peel one item off the front
 * and hand back the rest, so repeated calls walk a field until the rest is empty.
 */
#include "record/record_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>

#include "record/parsed_record.h"

namespace vorlane {

int g_recordLength = 0;

namespace {

// U+001F (and "1" for an embedded field) followed by a code or a tag, held on the stack
// for the usual short code: the searches run for every subfield asked for.
class Needle {
  public:
    // view_ points into this object's own small_ or large_, so a copied or moved Needle could view
    // the storage of the old one: use it where it was built, and drop the view with it.
    Needle(TextView prefix, TextView code) {
        if (prefix.size() + code.size() <= small_.size()) {
            std::copy(prefix.begin(), prefix.end(), small_.begin());
            std::copy(code.begin(), code.end(), small_.begin() + prefix.size());
            view_ = TextView(small_.data(), prefix.size() + code.size());
        } else {
            large_.assign(prefix);
            large_.append(code);
            view_ = large_;
        }
    }
    TextView view() const { return view_; }
    size_t size() const { return view_.size(); }

  private:
    std::array<char16_t, 8> small_{};
    Text large_;
    TextView view_;
};

// One array serves both markers: its first character alone opens a subfield, both together open an
// embedded field.
constexpr char16_t kMarkerChars[] = {kSubfieldMarker, u'1'};
constexpr TextView kSubfieldMarkerView(kMarkerChars, 1);
constexpr TextView kEmbeddedMarker(kMarkerChars, 2);

// The value after a marker hit: from two characters past the hit up to the next
// U+001F or the end.
TextView ValueAfter(TextView fieldText, int hit) {
    // Passes over the marker and a one-character code. When nothing follows them the value is
    // empty, as it is for two adjacent subfields.
    const size_t from = static_cast<size_t>(hit) + 2;
    if (from >= fieldText.size()) {
        return {};
    }
    const TextView rest = fieldText.substr(from);
    const size_t next = FindMarker(rest);
    return next == TextView::npos ? rest : rest.substr(0, next);
}

// Whether a view lies in (or at the end of) a string's characters: writing the string
// would change what the view shows.
bool Overlaps(TextView view, const Text& text) {
    // std::less_equal orders pointers into unrelated buffers too, where the built-in comparison
    // promises no result.
    const std::less_equal<const char16_t*> notAfter;
    return !view.empty() && notAfter(text.data(), view.data()) &&
           notAfter(view.data(), text.data() + text.size());
}

}  // namespace

int ReadDecimal(TextView text) {
    return ReadDecimalOf(text);
}

void GetField(TextView tag, TextView record, Text& out, int n) {
    out.assign(FieldOf(tag, record, n));
}

void GetFieldMax(TextView tag, TextView record, Text& out, int n, int maxLen) {
    out.assign(FieldMaxOf(tag, record, n, maxLen));
}

void GetDirectoryTags(TextView record, std::vector<int>& tags) {
    tags.clear();
    const ParsedRecord* parsed = DirectoryParseOf(record);
    if (parsed == nullptr) {
        return;
    }
    const size_t whole = parsed->WholeEntryCount();
    for (size_t k = 0; k < whole; ++k) {
        const DirectoryEntry& entry = parsed->entries()[k];
        // A negative number falls back to the tag's leading digits: "1A0" gives 1, and a tag
        // without leading digits gives 0.
        tags.push_back(entry.number >= 0 ? entry.number : ReadDecimal(entry.tag));
    }
}

void GetDirectoryTagTexts(TextView record, std::vector<Text>& tags) {
    tags.clear();
    const ParsedRecord* parsed = DirectoryParseOf(record);
    if (parsed == nullptr) {
        return;
    }
    const size_t whole = parsed->WholeEntryCount();
    for (size_t k = 0; k < whole; ++k) {
        tags.emplace_back(parsed->entries()[k].tag);
    }
}

void CountRepeats(const std::vector<int>& src, std::vector<int>& dst, int count) {
    // A negative count must become 0 before the cast, which would turn it into a huge size.
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), src.size());
    dst.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // Numbers the repeats within a run of equal neighbours: 200, 606, 606, 700 gives 1, 1, 2,
        // 1. Equal tags that stand apart each start again at 1. dst must not be src, since it is
        // zeroed before src is read.
        dst[i] = (i > 0 && src[i] == src[i - 1]) ? dst[i - 1] + 1 : 1;
    }
}

int TagListContains(TextView list, TextView tag) {
    // Steps by whole tags, so "200210" holds 200 and 210 but not 002. A tail shorter than three
    // characters is ignored.
    for (size_t at = 0; at + 3 <= list.size(); at += 3) {
        if (list.substr(at, 3) == tag) {
            return 1;
        }
    }
    return 0;
}

int LookupTagDigit(TextView list, TextView tag) {
    int result = 0;
    size_t from = 0;
    // In "200;700:3" tag 200 gives 1, for an item without a colon, and 700 gives 3, the digit at
    // index 4. The loop does not stop at a match, so the last item for a tag wins. The final item
    // sets from to one past the size, which ends the loop.
    while (from <= list.size() && !list.empty()) {
        size_t semi = list.find(u';', from);
        if (semi == TextView::npos) {
            semi = list.size();
        }
        const TextView item = list.substr(from, semi - from);
        if (item.size() >= 3 && item.substr(0, 3) == tag) {
            if (item.find(u':') == TextView::npos) {
                result = 1;
            } else {
                const char16_t digit = item.size() >= 5 ? item[4] : 0;
                result = (digit >= u'0' && digit <= u'9') ? digit - u'0' : 0;
            }
        }
        from = semi + 1;
    }
    return result;
}

TextView SubfieldOf(TextView code, TextView fieldText, int n) {
    const int hit = code.size() == 1
                        ? FindMarkedCode(fieldText, code[0], n)
                        : FindNthSubstring(fieldText, Needle(kSubfieldMarkerView, code).view(), n);
    return hit < 0 ? TextView{} : ValueAfter(fieldText, hit);
}

void GetSubfield(TextView code, TextView fieldText, Text& out) {
    out.assign(SubfieldOf(code, fieldText, 1));
}

void GetSubfieldN(TextView code, TextView fieldText, Text& out, int n) {
    out.assign(SubfieldOf(code, fieldText, n));
}

int GetSubfieldLength(TextView code, TextView fieldText) {
    const int hit = code.size() == 1
                        ? FindMarkedCode(fieldText, code[0], 1)
                        : FindSubstring(fieldText, Needle(kSubfieldMarkerView, code).view());
    // Tells an absent subfield (-1) from an empty one (0), which SubfieldOf answers alike with an
    // empty view.
    return hit < 0 ? -1 : static_cast<int>(ValueAfter(fieldText, hit).size());
}

bool NextSubfield(TextView& rest, TextView& code, TextView& value) {
    // After the first call rest begins at its marker.
    const size_t mark = !rest.empty() && rest[0] == kSubfieldMarker ? 0 : FindMarker(rest);
    if (mark == TextView::npos || mark + 1 >= rest.size()) {
        rest = {};
        code = {};
        value = {};
        return false;
    }
    code = rest.substr(mark + 1, 1);
    // The search for the next marker starts behind the code, so a U+001F standing as the code does
    // not end the value. With | for the marker, "1 |aOne|bTwo" gives code a, value "One" and rest
    // "|bTwo". The last subfield leaves rest empty but still returns true.
    const TextView after = rest.substr(mark + 2);
    const size_t next = FindMarker(after);
    value = next == TextView::npos ? after : after.substr(0, next);
    rest = next == TextView::npos ? TextView{} : after.substr(next);
    return true;
}

void TakeFirstSubfield(TextView fieldText, Text& rest, Text& code, Text& value) {
    TextView restView = fieldText;
    TextView codeView;
    TextView valueView;
    // The result can be ignored: without a subfield all three views are empty, and the outputs are
    // cleared.
    NextSubfield(restView, codeView, valueView);
    if (Overlaps(fieldText, code) || Overlaps(fieldText, value)) {
        // The field text is in an output written before rest: copy first.
        Text newCode(codeView);
        Text newValue(valueView);
        Text newRest(restView);
        code.swap(newCode);
        value.swap(newValue);
        rest.swap(newRest);
        return;
    }
    code.assign(codeView);
    value.assign(valueView);
    rest.assign(restView);  // rest may be the buffer fieldText views: assigned last
}

// The span runs to the next marker with the same code, so other subfields stay inside it. With |
// for the marker, code a in "|aX|bY|aZ" gives "X|bY" for n = 1 and "Z" for n = 2. nonEmpty becomes
// 0 only when the same marker follows at once, as in "|a|aZ"; it stays 1 when the subfield is
// absent or the text ends right after its code.
TextView SubfieldSpanOf(TextView code, TextView fieldText, int n, int& nonEmpty) {
    nonEmpty = 1;
    const Needle marker(kSubfieldMarkerView, code);
    const int hit = code.size() == 1 ? FindMarkedCode(fieldText, code[0], n)
                                     : FindNthSubstring(fieldText, marker.view(), n);
    if (hit < 0) {
        return {};
    }
    const size_t from = static_cast<size_t>(hit) + marker.size();
    const TextView after = from <= fieldText.size() ? fieldText.substr(from) : TextView{};
    size_t next = TextView::npos;
    if (code.size() == 1) {
        const int again = FindMarkedCode(after, code[0], 1);
        next = again < 0 ? TextView::npos : static_cast<size_t>(again);
    } else {
        next = after.find(marker.view());
    }
    if (next == 0) {
        nonEmpty = 0;
    }
    return next == TextView::npos ? after : after.substr(0, next);
}

void GetSubfieldSpan(TextView code, TextView fieldText, Text& out, int n, int& nonEmpty) {
    out.assign(SubfieldSpanOf(code, fieldText, n, nonEmpty));
}

TextView EmbeddedFieldOf(TextView tag, TextView linkFieldText, int n) {
    const Needle marker(kEmbeddedMarker, tag);
    const int hit = FindNthSubstring(linkFieldText, marker.view(), n);
    if (hit < 0) {
        return {};
    }
    const TextView after = linkFieldText.substr(static_cast<size_t>(hit) + marker.size());
    // Only U+001F followed by "1" ends the content, so the embedded field keeps its own subfields
    // with other codes.
    const size_t next = after.find(kEmbeddedMarker);
    return next == TextView::npos ? after : after.substr(0, next);
}

void GetEmbeddedField(TextView tag, TextView linkFieldText, Text& out, int n) {
    out.assign(EmbeddedFieldOf(tag, linkFieldText, n));
}

void TakeFirstEmbeddedField(TextView fieldText, Text& rest, Text& tag, Text& content) {
    const size_t mark = fieldText.find(kEmbeddedMarker);
    if (mark == TextView::npos) {
        rest.clear();
        tag.clear();
        content.clear();
        return;
    }
    const TextView afterMark = fieldText.substr(mark + 2);
    const TextView tagView = afterMark.substr(0, 3);
    // Skips the tag's real size, not a fixed three: a text that ends early gives a short tag and
    // an empty body, and substr stays in range.
    const TextView body = afterMark.substr(tagView.size());
    const size_t next = body.find(kEmbeddedMarker);
    const TextView contentView = next == TextView::npos ? body : body.substr(0, next);
    // The rest keeps its leading marker, so it can be passed in again for the next embedded field.
    const TextView restView = next == TextView::npos ? TextView{} : body.substr(next);
    // Assigning tag or content first would overwrite characters that the remaining views still
    // show, so all three are copied before any output changes.
    if (Overlaps(fieldText, tag) || Overlaps(fieldText, content)) {
        Text newTag(tagView);
        Text newContent(contentView);
        Text newRest(restView);
        tag.swap(newTag);
        content.swap(newContent);
        rest.swap(newRest);
        return;
    }
    tag.assign(tagView);
    content.assign(contentView);
    rest.assign(restView);
}

Text FieldText(TextView tag, TextView record, int n) {
    Text out;
    GetField(tag, record, out, n);
    return out;
}

Text SubfieldText(TextView code, TextView fieldText) {
    Text out;
    GetSubfield(code, fieldText, out);
    return out;
}

}  // namespace vorlane
