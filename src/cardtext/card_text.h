// Conventions shared by every producer of card text: what an area formatter reports,
// skipped subfield codes and the end marks of areas and notes. The card width, the line
// ends and the paragraph wrapper are in record/text_lines.h.
#pragma once

#include <array>

#include "record/parsed_record.h"
#include "record/record_text.h"
#include "record/text_lines.h"

namespace vorlane {

// What an area formatter reports through its last argument.
enum AreaResult : int {
    kAreaProduced = 0,  // the field is present and the text was produced (it may be empty)
    kAreaNoMemory = 1,  // memory ran out (some note paragraphs); the output is left untouched
    kAreaAbsent = 2,    // the field is absent; the output is left untouched
};

// A subfield is left out when its one-character code occurs in skipCodes.
bool IsSkippedCode(TextView skipCodes, TextView code);
// The same for a code as the subfield walk gives it (record/subfields.h): asked for every
// subfield of an area, so inline.
inline bool IsSkippedCode(TextView skipCodes, char16_t code) {
    return skipCodes.find(code) != TextView::npos;
}

// The end mark of an area or a note, after the blanks the text ended with are taken
// off: an empty text stays empty; otherwise " " after a last "!", "." or "?", and
// ". " after any other last character.
void AppendAreaEnd(Text& area);
// The same for an area written at the end of text from index from (the text before it
// is left as it is): for an area written in place into what it goes on.
void AppendAreaEndFrom(Text& text, size_t from);
// ". - " between run-on notes, " - " after a text ending in "!", "." or "?" (blanks
// at its end taken off first).
void AppendRunOnSeparator(Text& text);
// The same for notes written at the end of text from index from: neither the blanks
// taken off nor the stop looked at reach before it.
void AppendRunOnSeparatorFrom(Text& text, size_t from);

int IsBriefRecord(TextView record);

// Calls visit(fieldText) for the fields of a tag in directory order, as a loop of
// GetFieldLength(tag, record, n) and GetField(tag, record, field, n) for n = 1, 2, ...
// gives them, until visit returns false. scoped is the record's parse in scope
// (ScopedParseOf(record), which nothing the visitor does can end), looked up once by a
// caller that reads many tags; without one each field is looked up as those calls do.
template <typename Visit>
void ForEachFieldIn(const ParsedRecord* scoped, TextView tag, TextView record, Visit visit);

// A list of tags written one after the other, three characters each ("300327..."; a
// shorter rest is no tag), with the number of each three-digit tag (DigitTagNumberOf)
// read when the list is made: when compiled, for a list a card walks for every record.
class TagList {
  public:
    constexpr explicit TagList(TextView text) : text_(text) {
        for (size_t k = 0; k < size() && k < kNumbersHeld; ++k) {
            numbers_[k] = DigitTagNumberOf(Tag(k));
        }
    }
    constexpr size_t size() const { return text_.size() / 3; }
    constexpr TextView Tag(size_t k) const { return text_.substr(3 * k, 3); }
    constexpr int Number(size_t k) const {
        return k < kNumbersHeld ? numbers_[k] : DigitTagNumberOf(Tag(k));
    }

  private:
    static constexpr size_t kNumbersHeld = 32;
    TextView text_;
    std::array<int, kNumbersHeld> numbers_{};
};

// ForEachFieldIn for a tag whose number is known: DigitTagNumberOf(tag).
template <typename Visit>
void ForEachFieldNumbered(const ParsedRecord* scoped, int number, TextView tag, TextView record,
                          Visit visit) {
    if (scoped != nullptr) {
        if (number >= 0) {
            // The tag's entries by its number, read once: most tags asked for are not in
            // the record, and the callers that read many hold their tags as text. An
            // entry stops the walk where GetFieldLength gives -1 for it.
            const int count = scoped->Count(number);
            for (int n = 1; n <= count; ++n) {
                const DirectoryEntry& entry = *scoped->Find(number, n);
                if (!entry.hasLength || entry.length < 1 || !visit(scoped->Field(entry).text())) {
                    return;
                }
            }
            return;
        }
        for (int n = 1; scoped->FieldLength(tag, n) >= 0; ++n) {
            if (!visit(scoped->FieldText(tag, n))) {
                return;
            }
        }
        return;
    }
    for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
        if (!visit(FieldOf(tag, record, n))) {
            return;
        }
    }
}

template <typename Visit>
void ForEachFieldIn(const ParsedRecord* scoped, TextView tag, TextView record, Visit visit) {
    ForEachFieldNumbered(scoped, DigitTagNumberOf(tag), tag, record, visit);
}

// The same, with the record's parse in scope looked up for this tag.
template <typename Visit>
void ForEachFieldOf(TextView tag, TextView record, Visit visit) {
    ForEachFieldIn(ScopedParseOf(record), tag, record, visit);
}

}  // namespace vorlane
