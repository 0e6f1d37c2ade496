// A record read once: its leader, its directory entries as the directory states them,
// the entries of each three-digit tag in directory order, and for each field the
// positions of its subfield markers. Every answer after the parse is a lookup, and every
// text handed out is a view into the record, which must outlive the parse and stay
// unchanged while it is used.
//
// It answers as the field functions of record_text.h do (GetField, GetFieldLength,
// GetFieldMax, GetSubfield, GetSubfieldN, GetSubfieldSpan), also on a broken directory:
// an entry cut short by the directory's end, a length that runs past the data area, a
// tag that is not three digits, an empty field. The structure checks read the entries'
// own characters and numbers (`tag`, `statedLength`, `statedStart`), not the fields.
//
// The same form serves the decoded text (char16_t) and the undecoded bytes (char): a
// byte record's lengths and starts count bytes, its markers are the bytes 0x1E, 0x1F, 0x1D.
//
// Reuse one object for record after record: once its tables have grown to a record's
// size, parsing another record of that size allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <span>
#include <string_view>
#include <vector>

namespace vorlane {

// The digits from index i up to the first other character as a number, saturating at
// the 32-bit maximum; 0 without digits.
template <typename Char>
long long ReadDigitRun(std::basic_string_view<Char> text, size_t i) {
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483647LL) {
            value = 2147483647LL;
        }
    }
    return value;
}

// A number as a C decimal conversion reads it: leading white space skipped, an optional
// sign, then digits up to the first other character; 0 without digits. Saturates.
template <typename Char>
int ReadDecimalOf(std::basic_string_view<Char> text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= 0x09 && text[i] <= 0x0D))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const long long value = ReadDigitRun(text, i);
    return static_cast<int>(negative ? -value : value);
}

// The tag as a number when it is three digits, else -1.
template <typename Char>
constexpr int DigitTagNumberOf(std::basic_string_view<Char> tag) {
    if (tag.size() != 3) {
        return -1;
    }
    // Each character less '0', unsigned: a digit gives 0 to 9, any other character more.
    const auto digit = [&tag](size_t k) { return static_cast<unsigned>(tag[k]) - unsigned{'0'}; };
    const unsigned hundreds = digit(0);
    const unsigned tens = digit(1);
    const unsigned ones = digit(2);
    if (hundreds > 9 || tens > 9 || ones > 9) {
        return -1;
    }
    return static_cast<int>(hundreds * 100 + tens * 10 + ones);
}

// The field a directory entry names, with its subfield markers: views into the record.
template <typename Char>
class BasicFieldView {
  public:
    using View = std::basic_string_view<Char>;

    BasicFieldView() = default;
    // A field text whose marker positions (indexes into the text) are known.
    BasicFieldView(View text, const int* markers, int markerCount, int base)
        : text_(text), markers_(markers), markerCount_(markerCount), base_(base) {}

    View text() const { return text_; }
    bool empty() const { return text_.empty(); }
    size_t size() const { return text_.size(); }

    // The subfield markers of the field, in order; Marker(k) is the index of the k-th
    // (0-based) in text().
    int MarkerCount() const { return markerCount_; }
    int Marker(int k) const { return markers_[k] - base_; }
    // The code after the k-th marker, 0 when the marker ends the text.
    Char CodeAt(int k) const;
    // The text after the k-th marker and its code up to the next marker.
    View ValueAt(int k) const;

    // The marker index of the n-th (1-based) subfield with that code, -1 when there is
    // none; the search may start at a marker index (for a loop over the occurrences).
    int FindCode(Char code, int n = 1, int fromMarker = 0) const;
    // GetSubfieldN's value: the n-th subfield with that code up to the next marker.
    View Subfield(Char code, int n = 1) const;
    // GetSubfieldSpan's text: after the n-th marker with that code up to the next marker
    // with the same code (other subfields included) or the end; nonEmpty is 0 only when
    // it is empty because the same marker follows at once, else 1.
    View SubfieldSpan(Char code, int n, int& nonEmpty) const;
    // The same for the subfield at a marker index found by FindCode.
    View SpanAt(int marker, int& nonEmpty) const;
    // A piece of the field (from index from, count characters, cut to the text) with the
    // markers that lie in it: an embedded field of a link field is a field of its own.
    BasicFieldView Slice(size_t from, size_t count) const;
    // The same for the pieces of a field taken in order, as the embedded fields of a link
    // field: the search for the piece's markers starts at the marker index cursor (where
    // a marker before it lies in the piece or after it, the markers are searched for as
    // above), and cursor is left after the piece's markers.
    // Inline: the link check slices every embedded field.
    BasicFieldView Slice(size_t from, size_t count, int& cursor) const {
        from = std::min(from, text_.size());
        count = std::min(count, text_.size() - from);
        const int low = base_ + static_cast<int>(from);
        const int* const end = markers_ + markerCount_;
        const int* first = markers_ + std::clamp(cursor, 0, markerCount_);
        if (first != markers_ && first[-1] >= low) {
            first = std::lower_bound(markers_, first, low);
        }
        // The next piece mostly starts a marker or two on.
        while (first != end && *first < low) {
            ++first;
        }
        const BasicFieldView piece = PieceFrom(from, count, first);
        cursor = static_cast<int>(first - markers_) + piece.markerCount_;
        return piece;
    }

  private:
    // The piece of from and count cut to the text, whose first marker is first.
    BasicFieldView PieceFrom(size_t from, size_t count, const int* first) const {
        const int low = base_ + static_cast<int>(from);
        const int high = low + static_cast<int>(count);
        const int* end = markers_ + markerCount_;
        // A piece holds a few of the markers: they are stepped over rather than searched.
        const int* last = first;
        while (last != end && *last < high) {
            ++last;
        }
        return BasicFieldView(View(text_.data() + from, count), first,
                              static_cast<int>(last - first), low);
    }

    View text_;
    const int* markers_ = nullptr;
    int markerCount_ = 0;
    int base_ = 0;  // what the stored marker positions count from, in text_ terms
};

// What a directory entry states, read as numbers: the same for the bytes of a record and
// its decoded text, and so copied from one to the other at once.
struct DirectoryEntryNumbers {
    int number = -1;         // the tag as a number when it is three digits, else -1
    bool whole = false;      // all twelve characters are there
    bool hasLength = false;  // lengthText() is there: the entry names a field
    // The length and the start as a C decimal conversion reads them (the field functions).
    int length = 0;
    int start = 0;
    // The length and the start as the structure checks read them: leading blanks, then
    // digits up to the first other character, saturating.
    long long statedLength = 0;
    long long statedStart = 0;
    // Where the field lies in the data area (length - 1 characters from start); -1 when
    // it does not lie wholly inside it or is shorter than one character.
    int fieldBegin = -1;
    int fieldSize = 0;
    // Its subfield markers: the parse's marker table from firstMarker, markerCount of them.
    int firstMarker = 0;
    int markerCount = 0;
};

template <typename Char>
inline typename BasicFieldView<Char>::View BasicFieldView<Char>::Subfield(Char code, int n) const {
    // ValueAt(FindCode(code, n)) in one walk, inline: it is asked many times a record, and
    // most calls find their code at one of the first markers, so the set-up is what counts.
    if (n < 1) {
        return {};
    }
    const Char* text = text_.data();
    const size_t size = text_.size();
    const int* marks = markers_;
    const int count = markerCount_;
    const int base = base_;
    for (int k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(marks[k] - base) + 1;
        if (at < size && text[at] == code && --n == 0) {
            const size_t from = at + 1;
            if (from >= size) {
                return {};
            }
            // The next marker at or after from (a marker right after this one is its code).
            size_t end = size;
            for (int next = k + 1; next < count; ++next) {
                const size_t mark = static_cast<size_t>(marks[next] - base);
                if (mark >= from) {
                    end = mark;
                    break;
                }
            }
            return View(text + from, end - from);
        }
    }
    return {};
}

// One directory entry as the directory states it. Its length and start texts follow its
// tag where they are there: they are not kept, so that an entry fills one cache line and
// the parse stores a third less of it.
template <typename Char>
struct BasicDirectoryEntry : DirectoryEntryNumbers {
    std::basic_string_view<Char> tag;  // the first three characters, empty when cut shorter
    // Characters 4-7, empty when not all there.
    std::basic_string_view<Char> lengthText() const {
        return hasLength ? std::basic_string_view<Char>(tag.data() + 3, 4)
                         : std::basic_string_view<Char>();
    }
    // Characters 8-12, empty when not all there.
    std::basic_string_view<Char> startText() const {
        return whole ? std::basic_string_view<Char>(tag.data() + 7, 5)
                     : std::basic_string_view<Char>();
    }
};

// What the writer of a record that lays it out itself tells of it (the UTF-8 decoder,
// which rebuilds the directory): the size of each field it wrote, in directory order, and,
// when it found them as it wrote, every subfield marker of the data area (as data indexes,
// in order: the first markerTotal of markers) and how many of them lie in each field. It
// finds them only where it found every U+001E of the data area, each ending a field.
struct WrittenLayout {
    std::vector<int> fieldSizes;
    bool markersFound = false;
    std::vector<int> markers;
    int markerTotal = 0;
    std::vector<int> fieldMarkers;
    // The writer's own tables: where each field's terminator went, with the markers
    // before it.
    std::vector<int> ends;
    std::vector<int> marksBefore;
};

template <typename Char>
class BasicParsedRecord;

// What a parse keeps of a three-digit tag: how many entries have it, and where they begin
// in the entries grouped by tag. Side by side, so that a lookup by tag reads one line of
// the table, not one in each of two tables 4 KB apart.
struct TagSlot {
    int count = 0;
    int begin = 0;
};

// A table of the record parsed last (its entries, its tag tables), in storage kept from
// record to record: a vector's resize would make every item past a shorter record's anew
// (each set to its defaults) for the next longer one, while the parse sets every item it
// keeps. Only a record longer than any before makes items here.
template <typename T>
class KeptTable {
  public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    T& operator[](size_t k) { return items_[k]; }
    const T& operator[](size_t k) const { return items_[k]; }
    const T& back() const { return items_[size_ - 1]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    operator std::span<const T>() const { return {items_.data(), size_}; }
    // The first count items: those kept from before hold what they held, the rest their
    // defaults.
    void resize(size_t count) {
        if (items_.size() < count) {
            items_.resize(count);
        }
        size_ = count;
    }
    void clear() { size_ = 0; }
    void push_back(const T& item) {
        resize(size_ + 1);
        items_[size_ - 1] = item;
    }
    // The items of another table, in place of these.
    void Assign(const KeptTable& from) {
        resize(from.size_);
        std::copy_n(from.items_.data(), from.size_, items_.data());
    }

  private:
    std::vector<T> items_;
    size_t size_ = 0;
};

// What the decoding of a record learnt of the text it wrote, handed to the parse of that
// text (BasicParsedRecord::Parse, RecordParseScope) so that it need not read again what is
// known already. The parse chooses its way from it, and its answers are those of a parse of
// the text alone (where what it is told turns out not to fit the text, as a text of another
// length, it reads the text itself). A decoding tells one of bytePlaces, layout and
// copyOf; nothing learnt: the text is read whole.
struct DecodingLearnt {
    // The parse of the bytes the text was decoded from, null when there is none.
    const BasicParsedRecord<char>* bytes = nullptr;
    // The decoding made one character of each byte (a code page), which keeps the
    // terminators, the markers, the digits and the blanks at their bytes' places: the
    // parse of the bytes, when it was made with their markers, serves the text whole.
    bool bytePlaces = false;
    // The layout of the text as its writer wrote it (the UTF-8 decoder), null when none:
    // the directory is not read and the fields are not looked for, and where the layout
    // has the markers the data area is not read at all. bytes, when given, are the bytes
    // the text's leader and tags were taken from, entry for entry (a byte outside ASCII
    // as U+FFFD): their tag tables serve.
    const WrittenLayout* layout = nullptr;
    // The text is a copy of one whose parse this is (a record kept for another card).
    const BasicParsedRecord<char16_t>* copyOf = nullptr;
    // The reader found the bytes free of control characters and the decoding makes none
    // (UTF-8, where an ill-formed byte becomes U+FFFD): the parse vouches for it
    // (controlFree()). A parse that takes over the bytes' parse or a copy's keeps theirs.
    bool controlFree = false;
};

template <typename Char>
class BasicParsedRecord {
  public:
    using View = std::basic_string_view<Char>;
    using Entry = BasicDirectoryEntry<Char>;
    using FieldView = BasicFieldView<Char>;

    BasicParsedRecord() = default;
    explicit BasicParsedRecord(View record) { Parse(record); }
    // The views point into the record, not into the parse: a copy would be a trap.
    BasicParsedRecord(const BasicParsedRecord&) = delete;
    BasicParsedRecord& operator=(const BasicParsedRecord&) = delete;

    // Reads a record, replacing the one read before.
    void Parse(View record) { Parse(record, Reading::kMarkers); }
    // Reads a decoded record, taking over what its decoding learnt of it: the one way in
    // for a text whose decoding is known. The answers are those of Parse(record).
    void Parse(View record, const DecodingLearnt& learnt) requires std::same_as<Char, char16_t>;

    View record() const { return record_; }
    // Whether the record has a directory: a first field terminator at or after the
    // leader's end. Without one it has no entries and no fields.
    bool valid() const { return valid_; }
    // The index of the first field terminator (the directory's own), -1 when there is none
    // (also when it stands inside the leader, where valid() is false).
    long long terminatorIndex() const { return terminator_; }
    View leader() const { return record_.substr(0, record_.size() < 24 ? record_.size() : 24); }
    View directory() const { return directory_; }
    // The data area: after the directory's terminator, without the record's last character.
    View data() const { return data_; }

    // Whether the reader of the record has vouched that no character of it but the last
    // is below the record terminator (no control character, no line feed), so that the
    // checks for those need not look. A parse of the bytes learns it from its scope, a
    // parse of the decoded text from what the decoding learnt (or from the parse it takes
    // over); any other parse does not know it.
    bool controlFree() const { return controlFree_; }

    // Every entry, in directory order (a last entry cut short included).
    std::span<const Entry> entries() const { return entries_; }
    // The entries of all twelve characters (every entry but one cut short at the end).
    size_t WholeEntryCount() const { return wholeCount_; }
    // Whether the parse of a record with its markers found that the whole entries, their
    // numbers read as the structure checks read them, name fields of two characters or
    // more that lie end to end from the start of the data area, each closed by its own
    // terminator, and that the data area holds no other terminator: then no field's
    // extent holds a terminator and a terminator stands before every field. A parse of a
    // written layout knows it from the markers its writer found. false when they do not,
    // and for a parse without markers, of a layout without them, or taken over from
    // another.
    bool fieldsEndToEnd() const { return endToEnd_; }

    // The n-th (1-based) entry of a tag, as GetField looks it up: nullptr when there is
    // none. A tag that is not three digits is compared as text. Inline, with the lookups
    // by tag text below: most callers name their tag as a literal, whose number is then
    // known when they are compiled.
    const Entry* Find(View tag, int n = 1) const {
        const int number = DigitTagNumberOf(tag);
        return number >= 0 ? Find(number, n) : FindText(tag, n);
    }
    const Entry* Find(int number, int n = 1) const {
        const int index = IndexOf(number, n);
        return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
    }
    // How many entries have that three-digit tag; WholeCount only those of twelve
    // characters (the structure checks' and presence checks' count).
    int Count(int number) const {
        return number >= 0 && number < 1000 ? tags_[static_cast<size_t>(number)].count : 0;
    }
    int WholeCount(int number) const {
        const int count = Count(number);
        // Only the last entry can be cut short.
        if (count > 0 && !entries_.back().whole && entries_.back().number == number) {
            return count - 1;
        }
        return count;
    }
    // The tag table by tag number, 0 to 999, read without a range check (a slot's count
    // is Count's); and the three-digit tags that have entries, each once, in the order of
    // their first entries.
    const TagSlot* TagSlots() const { return tags_.data(); }
    std::span<const int> UsedTags() const { return used_; }
    // Whether the entries are grouped in directory order: every entry's tag is three
    // digits, none below the one before (so the n-th entry of a tag is its n-th in the
    // directory, and the whole entries' tags never descend either). Known from the
    // grouping, which every way of parsing does or takes over.
    bool TagsInOrder() const { return tagsInOrder_; }
    // The index in entries() of the n-th entry of a three-digit tag, -1 when none.
    int IndexOf(int number, int n = 1) const {
        if (number < 0 || number >= 1000) {
            return -1;
        }
        const TagSlot& slot = tags_[static_cast<size_t>(number)];
        if (n < 1 || n > slot.count) {
            return -1;
        }
        return order_[static_cast<size_t>(slot.begin + n - 1)];
    }

    // The field an entry names (empty when it lies outside the data area).
    // Inline: the field loops ask it for every field.
    FieldView Field(const Entry& entry) const {
        if (entry.fieldBegin < 0) {
            return {};
        }
        return FieldView(data_.substr(static_cast<size_t>(entry.fieldBegin),
                                      static_cast<size_t>(entry.fieldSize)),
                         markers_.data() + entry.firstMarker, entry.markerCount, entry.fieldBegin);
    }
    FieldView Field(View tag, int n = 1) const {
        const Entry* entry = Find(tag, n);
        return entry == nullptr ? FieldView{} : Field(*entry);
    }
    View FieldText(View tag, int n = 1) const { return Field(tag, n).text(); }
    // GetFieldLength's answer: the entry's length less its terminator, -1 without entry.
    int FieldLength(View tag, int n = 1) const {
        const Entry* entry = Find(tag, n);
        return entry != nullptr && entry->hasLength ? entry->length - 1 : -1;
    }
    // GetFieldMax's answer: the field cut to maxLen - 1 characters (all for maxLen 0).
    View FieldMax(View tag, int n, int maxLen) const;

  private:
    template <typename>
    friend class ParseCache;
    template <typename>
    friend class BasicParsedRecord;
    friend class RecordBytesParseScope;
    // How much of the record a parse reads: the entries alone (every field shows no
    // markers: for lookups of entries), also the field terminators of the data area (the
    // layout fieldsEndToEnd() tells of), or also the subfield markers.
    enum class Reading { kEntries, kLayout, kMarkers };
    // fieldEnds: how many field terminators stand in the record before its last character,
    // when its reader counted them; -1 when not known (the parse counts them itself).
    void Parse(View record, Reading reading, long long fieldEnds = -1);
    // Finds the subfield markers of a record parsed for its layout, as Parse(record)
    // would have found them.
    void ReadMarkers();
    // Points the views at another record that begins with the same leader and directory
    // and has the same length (the markers are not carried over).
    void Rebase(View record);
    // Find for a tag that is not three digits: compared with each entry's first three
    // characters.
    const Entry* FindText(View tag, int n) const;
    // Clears the tag tables of the record read before.
    void ClearTags();
    // Fills the tag tables from entries_.
    void GroupByTag();
    // The same for entries whose tags are all three digits, in ascending order.
    void GroupInOrder();
    // The ways of Parse(record, learnt), each answering as Parse(record).
    //
    // A record decoded one character per byte from bytes whose parse is given (a code
    // page), or a copy of a text whose parse is given: that parse taken over with its
    // views moved to the record, without reading the record again. Parses the record
    // itself when the lengths differ or the parse given was made without the markers.
    template <typename From>
    void ParseAlike(View record, const BasicParsedRecord<From>& from);
    // A record whose writer laid it out itself: the leader, one entry of twelve characters
    // for each field of the layout's sizes (the tag, then the field's size + 1 in four
    // digits and its start in the data area in five, the fields in directory order, one
    // after the other), the directory's terminator, each field followed by U+001E, then
    // U+001D; found without reading the directory or looking for the fields, and where
    // the layout has the markers, without reading the data area. Parses the record itself
    // when it is not of that length, when a U+001E stands before the directory's end, or
    // when a number would not fit its digits. bytes, when given, is the parse of the bytes
    // the record was decoded from: when it has as many entries, its tag tables serve, and
    // when it found the bytes' directory, the record's leader and directory are known to
    // hold no U+001E.
    void ParseWritten(View record, const WrittenLayout& layout,
                      const BasicParsedRecord<char>* bytes);
    // A record laid out as RecordBytesParseScope's form for one tells, parsed as
    // Parse(record, Reading::kLayout) would parse it.
    void ParseLaidOut(View record, std::span<const int> fieldSizes);
    // ParseWritten, with the markers of the layout when markers is not nullptr.
    void ParseWrittenWith(View record, std::span<const int> fieldSizes, const int* markers,
                          int markerTotal, const int* fieldMarkers,
                          const BasicParsedRecord<char>* bytes);

    View record_;
    View directory_;
    View data_;
    bool valid_ = false;
    long long terminator_ = -1;
    KeptTable<Entry> entries_;
    size_t wholeCount_ = 0;
    // Every subfield marker of the data area, as data indexes: the first markerTotal_.
    std::vector<int> markers_;
    int markerTotal_ = 0;
    bool markersRead_ = false;
    bool controlFree_ = false;
    bool endToEnd_ = false;
    // The entries of each three-digit tag t: order_[tags_[t].begin ..
    // tags_[t].begin + tags_[t].count).
    KeptTable<int> order_;
    KeptTable<int> used_;  // the tag numbers with entries, to clear the tables
    std::array<TagSlot, 1000> tags_{};
    bool tagsInOrder_ = false;
};

using ParsedRecord = BasicParsedRecord<char16_t>;
using ParsedRecordBytes = BasicParsedRecord<char>;
using FieldView = BasicFieldView<char16_t>;
using FieldBytesView = BasicFieldView<char>;
using DirectoryEntry = BasicDirectoryEntry<char16_t>;
using DirectoryEntryBytes = BasicDirectoryEntry<char>;

// Makes a parse the one the field functions of record_text.h answer from for its record
// (the same characters at the same address) while the scope lives, so that they need
// not look at the record again: for the record being checked or shown, which nothing
// changes meanwhile. Scopes nest; the one made last is looked at first.
class ParsedRecordScope {
  public:
    explicit ParsedRecordScope(const ParsedRecord& parsed);
    ~ParsedRecordScope();
    ParsedRecordScope(const ParsedRecordScope&) = delete;
    ParsedRecordScope& operator=(const ParsedRecordScope&) = delete;

  private:
    const ParsedRecord* parsed_;
    const ParsedRecordScope* outer_;
    friend const ParsedRecord* ScopedParseOf(std::u16string_view record);
    friend const ParsedRecord* DirectoryParseOf(std::u16string_view record);
};

// Parses a record and puts the parse in scope while it lives: for a reader that holds a
// record while it works from it (the scan, the card of the record shown, which reads the
// records it links to in turn). What the record's decoding learnt of it, when it is
// given, is taken over (Parse(record, learnt)). The parses are kept by the run, one for
// each depth of nesting, so that once warm a record is parsed without allocating.
class RecordParseScope {
  public:
    explicit RecordParseScope(std::u16string_view record, const DecodingLearnt& learnt = {});
    ~RecordParseScope();
    RecordParseScope(const RecordParseScope&) = delete;
    RecordParseScope& operator=(const RecordParseScope&) = delete;

    const ParsedRecord& parsed() const { return parsed_; }

  private:
    const ParsedRecord& parsed_;
    ParsedRecordScope scope_;
};

// The same for the bytes of a record as stored, before they are decoded: the scan parses
// each record's bytes once for the structure check of the bytes, the field that tells
// the record's encoding, and (for a code page) the parse of the decoded record.
class RecordBytesParseScope {
  public:
    // controlFree: the reader found no byte but the last below 0x1D (RawRecord). Without
    // markers the parse reads the entries and the layout of the fields, not the subfield
    // markers, until ReadMarkers: for a record whose decoded text is parsed anew.
    // fieldEnds: the bytes 0x1E before the record's last, when its reader counted them
    // (RawRecord), else -1.
    explicit RecordBytesParseScope(std::string_view record, bool controlFree = false,
                                   bool markers = true, long long fieldEnds = -1);
    ~RecordBytesParseScope();
    RecordBytesParseScope(const RecordBytesParseScope&) = delete;
    RecordBytesParseScope& operator=(const RecordBytesParseScope&) = delete;

    const ParsedRecordBytes& parsed() const { return parsed_; }
    // Finds the subfield markers of a parse made without them.
    void ReadMarkers();
    // The same, without markers, for a record its writer laid out (the scan's part of a
    // record for the link index): the leader, an entry of twelve digits for each field of
    // the sizes (the tag, the field's size + 1 and its start in the data area), the
    // directory's terminator, each field after the one before and closed by its own
    // terminator, then the record terminator, and no terminator before the directory's
    // end or inside a field. The entries are taken from the sizes, not read; the record
    // is parsed itself when it is not of that length.
    RecordBytesParseScope(std::string_view record, std::span<const int> fieldSizes,
                          bool controlFree);

  private:
    ParsedRecordBytes& parsed_;
    const RecordBytesParseScope* outer_;
    friend const ParsedRecordBytes* ScopedParseOf(std::string_view record);
};

// The parse of a record with its subfield markers: the one in scope for it, else the
// record parsed into spare (the caller's, reused from call to call).
const ParsedRecord& ParseOf(std::u16string_view record, ParsedRecord& spare);

// The parse in scope for exactly this record (same address and length), else nullptr.
const ParsedRecord* ScopedParseOf(std::u16string_view record);
const ParsedRecordBytes* ScopedParseOf(std::string_view record);

// The parse the field functions answer from: the one in scope for the record, else one
// of the last few records' directories kept by the run (matched by their leader,
// directory and length, and without subfield markers). nullptr for a record without
// directory. Valid until the next call.
const ParsedRecord* DirectoryParseOf(std::u16string_view record);
const ParsedRecordBytes* DirectoryParseOf(std::string_view record);

// The index of the first U+001F of a text, npos when there is none.
size_t FindMarker(std::u16string_view text);

// The index of the n-th (1-based) U+001F followed by code in a text, -1 when there is
// none: FindNthSubstring of the two characters, found marker by marker.
int FindMarkedCode(std::u16string_view text, char16_t code, int n);

// The n-th entry of a tag found by walking the directory, for a reader that asks a
// record for one field or two, where a parse would cost more: whether the record has a
// directory, whether the entry is there with its length, and the field (empty when it
// lies outside the data area), as BasicParsedRecord answers.
template <typename Char>
struct DirectoryLookUp {
    bool valid = false;
    bool found = false;
    int length = 0;
    std::basic_string_view<Char> field;
};
DirectoryLookUp<char> LookUpEntry(std::string_view record, std::string_view tag, int n);

}  // namespace vorlane
