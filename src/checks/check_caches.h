// What the checks keep from one record to the next: the format profile's entries compiled
// into rules, the rules that the field dispatch and the checks of embedded fields make of
// an entry with some of its strings changed, the two field lists split into their tags,
// and the buffers the field loop reuses, so that a record costs no allocation once they
// have grown. Each kept thing is compared with what it was made of before it serves, so
// that a check answers as it would with nothing kept.
//
// The run owns them in its check state (CheckState); the record check hands them down to
// every check that keeps something. Reset() empties them: a run, or a test, then starts
// from nothing kept. A batch worker, forked from the run, works on a copy of its own.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "checks/embedded_field_entries.h"
#include "checks/field_dispatch.h"
#include "checks/field_presence.h"
#include "checks/subfield_rules.h"

namespace vorlane {

// Finding lines of a program's message and the few codes it quotes, as AppendErrorLine
// composes them: such a line wraps the same way for the same number under the same card
// width and line ends, and many stand on thousands of fields of a file (the order of the
// numeric identifiers, a position of a coded field left blank). A kept line serves only
// while its number, its texts and those settings are the ones it was composed with; else
// it is composed again.
class KeptErrorLines {
  public:
    // Appends to report what AppendErrorLine(report, n, s1, s2, s3) appends.
    void Append(Text& report, int n, TextView s1, TextView s2 = {}, TextView s3 = {});
    // The same for texts that never change while the program runs (literals): a kept line
    // made of the same texts, where they lie, is theirs, with no unit compared.
    void AppendFixed(Text& report, int n, TextView s1, TextView s2 = {});
    void Reset();

  private:
    static constexpr size_t kParts = 3;
    // Lines are kept in pairs of slots, each pair found from the line's number and the
    // sizes and ends of its texts.
    static constexpr size_t kPairs = 64;
    using Parts = std::array<TextView, kParts>;
    struct Line {
        bool made = false;
        int n = 0;
        std::array<size_t, kParts> sizes{};
        // Where the texts lay that the line was made of.
        std::array<const char16_t*, kParts> from{};
        // The parts one after the other.
        Text parts;
        // The line end, then the line as AppendErrorLine appends it to an empty report.
        Text text;

        // Inline in Append, where each hit asks it.
        [[gnu::always_inline]] inline bool Holds(int number, const Parts& texts) const;
        // Holds for texts that never change: the same texts are the same places.
        [[gnu::always_inline]] inline bool HoldsFixed(int number, const Parts& texts) const;
    };
    // Whether the wrapping's settings are those the kept lines were composed under; when
    // they are not, the lines are forgotten and the settings taken.
    [[gnu::always_inline]] inline bool SettingsHold() const;
    void TakeSettings();
    template <bool kFixed>
    void AppendLine(Text& report, int n, const Parts& texts);

    std::array<Line, 2 * kPairs> lines_;
    // Of each pair, the slot that served last (the other is made anew on a miss).
    std::array<std::uint8_t, kPairs> recent_{};
    int width_ = 0;
    Text lineEndCr_;
    Text lineEndLf_;
};

// The texts the report builders write their lines in, kept with the room they have grown
// to: a few, lent one at a time, for builders called from inside a builder to have
// theirs too. A builder that finds something takes one, and Finish gives its caller's
// text in exchange: the run's report texts change places instead of one being allocated
// and one freed for each field with findings.
class ReportTexts {
  public:
    // text (empty, with no room of its own) := a kept text, emptied, when one is left.
    void Lend(Text& text) {
        if (count_ != 0) {
            text.swap(texts_[--count_]);
            text.clear();
        }
    }
    // Keeps a text that has room of its own (one beyond the few kept is freed).
    void Give(Text& text) {
        if (count_ < kKept && text.capacity() > kNoRoom) {
            texts_[count_++] = std::move(text);
        }
    }
    void Reset() {
        texts_ = {};
        count_ = 0;
    }

  private:
    static constexpr size_t kKept = 4;
    // The units a text holds in place, without room of its own (15 bytes in libstdc++;
    // elsewhere a text of that room is kept, or one is not, at no cost to what is written).
    static constexpr size_t kNoRoom = 15 / sizeof(char16_t);
    std::array<Text, kKept> texts_;
    size_t count_ = 0;
};

struct CheckCaches {
    // The profile's entries compiled, and the scope in force over them.
    CompiledProfile profile;
    // The rules of adjusted entries: of the fields' dispatch, of the embedded fields.
    AdjustedFieldRules adjustedFieldRules;
    AdjustedEmbeddedRules adjustedEmbeddedRules;
    // The mandatory and the non-repeatable fields' lists, split.
    SplitFieldLists fieldLists;
    // The finding lines of fixed texts composed last.
    KeptErrorLines errorLines;

    // The buffers, whose content serves one walk: the visits of the fields of a record
    // whose directory is not in tag order, the embedded fields of the link field checked
    // and the findings on one of them.
    struct FieldVisit {
        int tag;
        int occurrence;
    };
    std::vector<FieldVisit> fieldVisits;
    std::vector<TextView> embeddedFields;
    EmbeddedFieldBlock embeddedBlock;
    // The texts a record's report is written in: the report, the parts of one field's
    // findings, and the two parts of a link field's (its own lines and its embedded
    // fields').
    Text recordReport;
    FieldCheckParts fieldParts;
    Text linkLines;
    Text embeddedLines;
    // The record-level sections' findings (one section at a time), and the lists of tags
    // they quote: the undefined tags of the directory, the missing mandatory fields.
    Text sectionLines;
    Text undefinedTags;
    Text missingFields;
    Text presenceLines;
    // The texts the report builders write in (CheckReportBuilder): a builder borrows one
    // with its first line and gives back what it holds when it ends, which after Finish
    // is the buffer of the report it replaced. Builders called from inside a builder take
    // the next, so a few serve every depth the checks nest to.
    ReportTexts reportTexts;

    // Empties everything kept, the buffers' memory given back. A ProfileRulesScope in
    // force stays in force.
    void Reset();
};

// A kept buffer taken out of the caches while one check writes in it, and put back with
// its memory when the check ends; it holds what was last left in it, for the check to
// clear. A check run meanwhile (from inside the one that holds it) finds the place empty
// and works in a buffer of its own, as with nothing kept.
template <class T>
class BorrowedBuffer {
  public:
    // Moved out and back: a moved buffer takes its memory along, the place keeps none.
    explicit BorrowedBuffer(T& kept) : kept_(kept), value_(std::exchange(kept, T())) {}
    ~BorrowedBuffer() { kept_ = std::move(value_); }
    BorrowedBuffer(const BorrowedBuffer&) = delete;
    BorrowedBuffer& operator=(const BorrowedBuffer&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

  private:
    T& kept_;
    T value_;
};

}  // namespace vorlane
