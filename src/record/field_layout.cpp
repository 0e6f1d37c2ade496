#include "record/field_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "record/link_index.h"
#include "record/parsed_record.h"
#include "record/record_caches.h"
#include "record/shown_record.h"
#include "record/subfields.h"
#include "record/text_lines.h"
#include "record/text_room.h"
#include "sys/memory_shortage.h"
#include "sys/simd.h"

namespace vorlane {

namespace {

constexpr int kUtf8Encoding = 50;
constexpr int kSetLinkTag = 461;
constexpr int kAnalyticLinkTag = 463;
const Text kNoIdentifier = u"NULL";

// The link fields whose reciprocal links the view offers (462 is indexed but not
// offered), in the order the list is filled.
constexpr int kReciprocalLinkTags[] = {421, 422, 430, 440, 431, 441, 432, 442, 433, 443, 434, 444,
                                       436, 446, 451, 452, 453, 454, 455, 456, 470, 488, 481, 482};

Text Trimmed(TextView id) {
    Text out;
    TrimBlanks(id, out);
    return out;
}

// The value of a "$1" subfield that names a record by its 001, without the "001";
// false for any other subfield.
bool LinkedIdentifier(char16_t code, TextView value, TextView& id) {
    if (code != u'1' || StartsWith(value, u"001") != 1) {
        return false;
    }
    id = value.substr(3);
    return true;
}

LinkIndexEntry EntryAt(const LinkIndex& index, LinkFile file, size_t k) {
    return index.Entries(file)[k];
}

// The record's identifier is looked up once; the entries' parts are read where they
// are kept, with no entry built.
void CollectVolumes(const LinkIndex& index, int64_t own) {
    index.PutRecordsLinkingTo(LinkFile::kSet, own, kSetLinkTag, g_multiVolumeLinks);
}

void CollectSet(const LinkIndex& index, int64_t own) {
    long h = -1;
    index.ForEachEntryFrom(LinkFile::kSet, own, [&](size_t k) {
        if (index.TagOf(LinkFile::kSet, k) != kSetLinkTag) {
            return true;
        }
        const int64_t setId = index.TrimmedId2Of(LinkFile::kSet, k);
        if (!index.IdIs(setId, kNoIdentifier)) {
            h = index.FindHostEntryOfType(setId, kHostEntrySet);
        }
        return h < 0;  // the first set found
    });
    if (h >= 0) {
        SetLinkAt(g_multiVolumeLinks, 0,
                  index.RecordNumberOf(LinkFile::kHost, static_cast<size_t>(h)));
    }
}

// The analytics of a record that is not analytic: those indexed as linked to it, once
// for each host-table entry that registers it as a possible host.
void CollectAnalytics(const LinkIndex& index, int64_t own) {
    size_t j = 0;
    index.ForEachEntryFrom(LinkFile::kHost, own, [&](size_t h) {
        if (index.TagOf(LinkFile::kHost, h) != kHostEntryHost) {
            return;
        }
        j += index.PutRecordsLinkingTo(LinkFile::kAnalytic, own, kAnalyticLinkTag, g_analyticLinks,
                                       j);
    });
}

// The host of an analytic record: a 423 names it before a 463.
void CollectHost(const LinkIndex& index, TextView record) {
    const TextView tag = GetFieldLength(u"423", record, 1) >= 0 ? u"423" : u"463";
    for (const auto& [code, value] : SubfieldsOf(FieldOf(tag, record, 1))) {
        TextView id;
        if (!LinkedIdentifier(code, value, id)) {
            continue;
        }
        const long h = index.FindHostEntryOfType(index.IdOf(TrimmedBlanks(id)), kHostEntryHost);
        if (h >= 0) {
            SetLinkAt(g_analyticLinks, 0,
                      index.RecordNumberOf(LinkFile::kHost, static_cast<size_t>(h)));
        }
    }
}

// A line's head: the entry's tag, three characters at most, and ": ", its markers shown as
// "$". It is stored whole, its room always, of which size characters count.
constexpr size_t kHeadRoom = 5;
struct LineHead {
    std::array<char16_t, kHeadRoom> units{};
    size_t size = 0;

    // The head of a tag of three digits. Its first four units are stored at once, as
    // LayoutWriter::PutHead reads them: a load of units stored one by one a moment before
    // waits until those stores are done.
    void SetDigits(TextView tag) {
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint64_t four = std::uint64_t{tag[0]} | std::uint64_t{tag[1]} << 16 |
                                       std::uint64_t{tag[2]} << 32 | std::uint64_t{u':'} << 48;
            std::memcpy(units.data(), &four, sizeof four);
        } else {
            std::copy_n(tag.data(), 3, units.data());
            units[3] = u':';
        }
        units[4] = kBlank;
        size = 5;
    }
    // The head of any other tag: its characters as they stand, a marker as "$".
    void SetOther(TextView tag) {
        const size_t tagSize = std::min(tag.size(), size_t{3});
        for (size_t i = 0; i < tagSize; ++i) {
            units[i] = tag[i] == kSubfieldMarker ? u'$' : tag[i];
        }
        units[tagSize] = u':';
        units[tagSize + 1] = kBlank;
        size = tagSize + 2;
    }
    TextView Shown() const { return {units.data(), size}; }
};

// Writes the layout into a text sized beforehand, each piece copied with its subfield
// markers shown as "$". A layout holds a marker every few characters, so they are
// replaced as the characters are copied, by the blocks of sys/simd.h.
class LayoutWriter {
  public:
    // Writes from the end of text on; the text has the capacity for most layouts whole.
    // The pieces that lie in readable (the record) may be read up to its end.
    LayoutWriter(Text& text, TextView readable)
        : text_(text),
          data_(text.data()),
          size_(text.size()),
          at_(text.size()),
          readable_(readable) {}
    // Writes into room from at on, the characters before at kept: a layout composed where
    // its reader wants it, with no copy. A layout that does not fit goes on in spill, which
    // is given room's first at characters and what was written after them (InRoom false).
    LayoutWriter(std::span<char16_t> room, size_t at, Text& spill, TextView readable)
        : text_(spill),
          data_(room.data()),
          size_(room.size()),
          at_(at),
          readable_(readable),
          inRoom_(true) {}

    // Room for count more characters, made a kilo-character at least at a time: a line
    // of a layout is a few dozen, and the room of one line at a time cost more than its
    // characters. The room of a block more is always left (Put, PutHead).
    void Reserve(size_t count) {
        if (size_ - at_ < count + kSlack) {
            Grow(count);
        }
    }

    bool InRoom() const { return inRoom_; }

    void Put(TextView piece) {
        char16_t* const to = data_ + at_;
        at_ += piece.size();
        if constexpr (sys::simd::kBlocksBuilt) {
            if (piece.size() >= kLongPiece) {
                sys::simd::CopyReplacingLong(piece, to, kSubfieldMarker, u'$');
                return;
            }
            // Whole blocks over the piece's end, where the record goes on past it: what
            // they write past the piece lies in the room left and is written over by what
            // follows, or cut by Finish.
            const size_t blocks = (piece.size() + kBlock - 1) / kBlock * kBlock;
            if (blocks <= ReadableFrom(piece.data())) {
                sys::simd::CopyReplacing(TextView(piece.data(), blocks), to, kSubfieldMarker, u'$');
                return;
            }
            if (piece.size() >= kBlock) {
                // Whole blocks, then the last block's worth once more, over the end of the
                // whole ones: the characters between are written twice, the same each time.
                const size_t whole = piece.size() - piece.size() % kBlock;
                sys::simd::CopyReplacing(piece.substr(0, whole), to, kSubfieldMarker, u'$');
                const size_t last = piece.size() - kBlock;
                sys::simd::CopyReplacing(piece.substr(last), to + last, kSubfieldMarker, u'$');
                return;
            }
        }
        sys::simd::CopyReplacing(piece, to, kSubfieldMarker, u'$');
    }

    // A few characters whose markers are shown already: a line end, a piece of a head.
    void PutShown(TextView piece) {
        char16_t* const to = data_ + at_;
        if (piece.size() == 2) {  // CR LF
            to[0] = piece[0];
            to[1] = piece[1];
        } else {
            std::copy(piece.begin(), piece.end(), to);
        }
        at_ += piece.size();
    }

    // The head stored whole in the room Reserve leaves: what lies past its size is
    // written over by what follows, or cut by Finish.
    void PutHead(const LineHead& head) {
        std::memcpy(data_ + at_, head.units.data(), sizeof head.units);
        at_ += head.size;
    }

    // The head of a three-digit tag read where the directory holds it, its entry's length
    // right after it: the four units from the tag on loaded and stored at once, the fourth
    // replaced by ":", and the blank after them, in the room Reserve leaves.
    void PutDigitsHead(const char16_t* tag) {
        PutDigitsHeadAt(tag, data_ + at_);
        at_ += kHeadRoom;
    }

    // The line of most fields, in the room Reserve made: the head of a three-digit tag
    // (PutDigitsHead), the field and a line end of two units (PutPair). A long field's
    // blocks are a call (CopyReplacingLong) that could change the writer's place for all the
    // compiler knows: the place is taken once, before it, and the line end stored from it.
    [[gnu::always_inline]] void PutDigitsLine(const char16_t* tag, TextView field,
                                              std::uint32_t pair) {
        if (!sys::simd::kBlocksBuilt || field.size() < kLongPiece) {
            PutDigitsHead(tag);
            Put(field);
            PutPair(pair);
            return;
        }
        char16_t* const to = data_ + at_;
        const size_t size = field.size();
        at_ += kHeadRoom + size + 2;
        PutDigitsHeadAt(tag, to);
        sys::simd::CopyReplacingLong(field, to + kHeadRoom, kSubfieldMarker, u'$');
        std::memcpy(to + kHeadRoom + size, &pair, sizeof pair);
    }

    // A line end of two units (CR LF), stored at once; pair holds them as one 32-bit value
    // in memory order.
    void PutPair(std::uint32_t pair) {
        std::memcpy(data_ + at_, &pair, sizeof pair);
        at_ += 2;
    }

    void PutBlanks(size_t count) {
        std::fill_n(data_ + at_, count, kBlank);
        at_ += count;
    }

    // Where the next piece goes; a later Rewind(At()) drops what was written after it.
    size_t At() const { return at_; }
    void Rewind(size_t at) { at_ = at; }

    // Cuts the text to what was written; a layout in its room is left as it is.
    void Finish() {
        if (!inRoom_) {
            text_.resize(at_);
        }
    }

  private:
    void Grow(size_t count) {
        ResizeForOverwrite(text_, at_ + std::max(count + kSlack, kRoomStep));
        if (inRoom_) {
            std::copy_n(data_, at_, text_.data());
            inRoom_ = false;
        }
        data_ = text_.data();
        size_ = text_.size();
    }

    static void PutDigitsHeadAt(const char16_t* tag, char16_t* to) {
        static_assert(std::endian::native == std::endian::little);
        std::uint64_t four = 0;
        std::memcpy(&four, tag, sizeof four);
        four = (four & 0x0000FFFFFFFFFFFFu) | std::uint64_t{u':'} << 48;
        std::memcpy(to, &four, sizeof four);
        to[4] = kBlank;
    }

    static constexpr size_t kRoomStep = 1024;
    static constexpr size_t kBlock = 8;  // the characters of one block of sys/simd.h
    // A field at least this long goes in the blocks of sixteen (most fields of a record).
    static constexpr size_t kLongPiece = 16;
    static constexpr size_t kSlack = std::max(kBlock, kHeadRoom);

    // The characters that may be read from at on: to the end of the record when at lies
    // in it, else none.
    size_t ReadableFrom(const char16_t* at) const {
        const std::less_equal<const char16_t*> notAfter;
        const char16_t* const end = readable_.data() + readable_.size();
        return notAfter(readable_.data(), at) && notAfter(at, end) ? static_cast<size_t>(end - at)
                                                                   : 0;
    }

    Text& text_;
    // The text's characters and its size, kept here while it is written: read through the
    // text at every piece, they were loaded again after each call that writes.
    char16_t* data_;
    size_t size_;
    size_t at_;
    TextView readable_;
    bool inRoom_ = false;
};

// Writes one line of the layout, the entry's head and then its field, broken into
// segments when it is longer than limit. A segment never ends between the two halves of
// a surrogate pair. lineEnd has its markers shown.
void PutFieldLine(LayoutWriter& out, const LineHead& head, TextView field, size_t limit,
                  TextView lineEnd) {
    const size_t size = head.size + field.size();
    if (size <= limit) {
        out.Reserve(size + lineEnd.size());
        out.PutHead(head);
        out.Put(field);
        out.PutShown(lineEnd);
        return;
    }
    const size_t continuation = limit - kFieldLineContinuationIndent;
    // Each segment but the first holds at least one character less than continuation
    // (one fewer before a surrogate pair).
    const size_t segments = 2 + (size - limit) / (continuation > 1 ? continuation - 1 : 1);
    out.Reserve(size + segments * (kFieldLineContinuationIndent + lineEnd.size()));
    const TextView shownHead = head.Shown();
    // A head shows no surrogate, as the tag it shows holds none where it holds "$".
    const auto at = [&](size_t i) {
        return i < shownHead.size() ? shownHead[i] : field[i - shownHead.size()];
    };
    size_t from = 0;
    bool first = true;
    while (from < size) {
        const size_t room = first ? limit : continuation;
        size_t end = std::min(from + room, size);
        if (end < size && end - from > 1 && at(end - 1) >= 0xD800 && at(end - 1) <= 0xDBFF &&
            at(end) >= 0xDC00 && at(end) <= 0xDFFF) {
            --end;
        }
        if (!first) {
            out.PutBlanks(static_cast<size_t>(kFieldLineContinuationIndent));
        }
        size_t piece = from;
        if (piece < shownHead.size()) {
            const size_t headEnd = std::min(end, shownHead.size());
            out.PutShown(shownHead.substr(piece, headEnd - piece));
            piece = headEnd;
        }
        if (piece < end) {
            out.Put(field.substr(piece - shownHead.size(), end - piece));
        }
        out.PutShown(lineEnd);
        from = end;
        first = false;
    }
}

// The text with its markers shown as "$".
Text Shown(TextView text) {
    Text shown(text);
    std::replace(shown.begin(), shown.end(), kSubfieldMarker, u'$');
    return shown;
}

}  // namespace

int FieldLineLimit(int inputEncoding) {
    return inputEncoding == kUtf8Encoding ? kFieldLineLimitUtf8 : kFieldLineLimit;
}

void CollectVolumeAndAnalyticLinks(const LinkIndex* links, TextView record) {
    if (links == nullptr) {
        return;
    }
    const LinkIndex& index = *links;
    if (CharAt(record, 8) == u'a') {
        CollectHost(index, record);
        return;
    }
    const TextView ownText = OwnIdentifierOf(record);
    const int64_t own = index.IdOf(ownText);
    if (CharAt(record, 9) == u'1') {
        if (ownText != kNoIdentifier) {
            CollectVolumes(index, own);
        }
    } else {
        CollectSet(index, own);
    }
    CollectAnalytics(index, own);
}

void CollectAnalyticLinks(const LinkIndex* links, TextView record) {
    if (links != nullptr) {
        CollectAnalytics(*links, links->IdOf(OwnIdentifierOf(record)));
    }
}

void CollectReciprocalLinks(const LinkIndex* links, TextView record, int& status) {
    status = 0;
    if (links == nullptr) {
        return;
    }
    const LinkIndex& index = *links;
    const TextView own = OwnIdentifierOf(record);
    // The records that name this one in their link fields, with their own
    // identifiers as the index holds them.
    struct Back {
        Text id;
        int recordNumber;
    };
    std::vector<Back> back;
    for (size_t k : index.EntriesLinkingTo(LinkFile::kOther, own)) {
        const LinkIndexEntry& link = EntryAt(index, LinkFile::kOther, k);
        back.push_back({Trimmed(link.id1), link.recordNumber});
    }
    if (back.empty()) {
        return;
    }
    size_t i = 0;
    Text field;
    for (int tagNumber : kReciprocalLinkTags) {
        Text tag;
        FormatZeroPadded(tagNumber, 3, tag);
        for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
            GetField(tag, record, field, n);
            if (field.empty()) {
                break;
            }
            for (const auto& [code, value] : SubfieldsOf(field)) {
                TextView linked;  // compared as it stands, not trimmed
                if (!LinkedIdentifier(code, value, linked)) {
                    continue;
                }
                for (const Back& b : back) {
                    if (b.id == linked) {
                        SetLinkAt(g_otherLinks, i++, b.recordNumber);
                    }
                }
            }
        }
    }
}

namespace {

// The layout of AppendFieldLayout, written by writer from where it stands, before its
// cut to 10 x g_recordLength.
void WriteFieldLayout(TextView record, int inputEncoding, LayoutWriter& writer) {
    const Text lineEnd = Shown(g_lineEndCr + g_lineEndLf);
    const auto limit = static_cast<size_t>(FieldLineLimit(inputEncoding));
    const TextView leader = record.substr(0, std::min(record.size(), size_t{kLeaderLength}));
    writer.Reserve(5 + leader.size() + lineEnd.size());
    writer.PutShown(u"000: ");
    writer.Put(leader);
    writer.PutShown(lineEnd);

    // The entries in the order of their tags' numeric values (equal values in directory
    // order), each listed under its own tag, so that a tag that is not three digits
    // ("A01", " 03") shows its field too; the occurrence counts the same tag only.
    // Read once: a faulty record's "directory" may be a long line of junk. Within one tag
    // text the order keeps directory order, so the n-th line of a tag shows the n-th entry
    // of that tag, the entry itself.
    const ParsedRecord* parsed = DirectoryParseOf(record);
    const size_t whole = parsed == nullptr ? 0 : parsed->WholeEntryCount();
    const std::span<const DirectoryEntry> entries =
        whole == 0 ? std::span<const DirectoryEntry>{} : parsed->entries().first(whole);
    const auto valueOf = [](const DirectoryEntry& entry) {
        return entry.number >= 0 ? entry.number : ReadDecimal(entry.tag);
    };
    LineHead head;
    // The line end's size read once: the calls of each line could change it, for all the
    // compiler knows, and it was read again after each.
    const size_t lineEndSize = lineEnd.size();
    std::uint32_t lineEndPair = 0;  // the two units of a line end of two, in memory order
    if (lineEndSize == 2) {
        std::memcpy(&lineEndPair, lineEnd.data(), sizeof lineEndPair);
    }
    const auto putLine = [&](const DirectoryEntry& entry) {
        // The field as the parse's field view gives it, read from the entry: the parse
        // gives a field only where it lies wholly inside the data area, and the view's
        // checks of that cost each line more than the rest of its making.
        const TextView field = entry.fieldBegin < 0
                                   ? TextView{}
                                   : TextView(parsed->data().data() + entry.fieldBegin,
                                              static_cast<size_t>(entry.fieldSize));
        if constexpr (std::endian::native == std::endian::little) {
            // Most lines: a three-digit tag and a field that fits the line.
            if (entry.number >= 0 && entry.lengthText().data() == entry.tag.data() + 3 &&
                kHeadRoom + field.size() <= limit) {
                writer.Reserve(kHeadRoom + field.size() + lineEndSize);
                if (lineEndSize == 2) {
                    writer.PutDigitsLine(entry.tag.data(), field, lineEndPair);
                } else {
                    writer.PutDigitsHead(entry.tag.data());
                    writer.Put(field);
                    writer.PutShown(lineEnd);
                }
                return;
            }
        }
        if (entry.number >= 0) {  // three digits
            head.SetDigits(entry.tag);
        } else {
            head.SetOther(entry.tag);
        }
        PutFieldLine(writer, head, field, limit, lineEnd);
    };
    // Most directories are in tag order already: their entries are written as they stand
    // while their order is checked, with no order built. At the first entry out of order
    // the lines written are dropped, and each tag's value is read once; sorting by value,
    // then by place, keeps directory order among equal values.
    const size_t linesFrom = writer.At();
    bool sorted = true;
    int previous = INT_MIN;
    for (const DirectoryEntry& entry : entries) {
        const int value = valueOf(entry);
        if (value < previous) {
            sorted = false;
            break;
        }
        previous = value;
        putLine(entry);
    }
    if (!sorted) {
        writer.Rewind(linesFrom);
        std::vector<std::pair<int, size_t>>& order = g_recordCaches.layoutOrder;
        order.clear();
        order.reserve(entries.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            order.emplace_back(valueOf(entries[k]), k);
        }
        std::sort(order.begin(), order.end());
        for (const auto& [value, k] : order) {
            putLine(entries[k]);
        }
    }
    writer.Finish();
}

size_t KeptLayoutSize() {
    return static_cast<size_t>(std::max(0LL, 10LL * g_recordLength));
}

void CollectLinkLists(const LinkIndex* links, TextView record) {
    if (LinkListsRead()) {
        CollectVolumeAndAnalyticLinks(links, record);
        int linkStatus = 0;
        CollectReciprocalLinks(links, record, linkStatus);
    }
}

}  // namespace

void AppendFieldLayout(TextView record, int inputEncoding, Text& out) {
    const size_t start = out.size();
    // The layout drops the directory and adds less than it to each field: about as long
    // as the record, grown once at most.
    out.reserve(start + record.size() + record.size() / 8 + 64);
    LayoutWriter writer(out, record);
    WriteFieldLayout(record, inputEncoding, writer);
    if (out.size() - start > KeptLayoutSize()) {
        out.resize(start + KeptLayoutSize());
    }
}

Text FormatFieldLayout(TextView record, int inputEncoding) {
    Text text;
    AppendFieldLayout(record, inputEncoding, text);
    return text;
}

void AppendBuiltFieldLayout(const LinkIndex* links, TextView record, Text& out, int& status,
                            int inputEncoding) {
    const size_t start = out.size();
    try {
        CollectLinkLists(links, record);
        AppendFieldLayout(record, inputEncoding, out);
        status = kFieldLayoutDone;
    } catch (const std::bad_alloc&) {
        out.resize(std::min(out.size(), start));
        sys::NoteMemoryShortage();
        status = kFieldLayoutNoMemory;
    }
}

bool WriteBuiltFieldLayout(const LinkIndex* links, TextView record, std::span<char16_t> room,
                           size_t& at, Text& spill, int& status, int inputEncoding) {
    const size_t start = at;
    LayoutWriter writer(room, start, spill, record);
    try {
        CollectLinkLists(links, record);
        WriteFieldLayout(record, inputEncoding, writer);
        const size_t end = std::min(writer.At(), start + KeptLayoutSize());
        if (writer.InRoom()) {
            at = end;
        } else {
            spill.resize(end);
        }
        status = kFieldLayoutDone;
    } catch (const std::bad_alloc&) {
        // Only spill grows: it keeps the room's first characters, and no layout.
        if (!writer.InRoom()) {
            spill.resize(std::min(spill.size(), start));
        }
        sys::NoteMemoryShortage();
        status = kFieldLayoutNoMemory;
    }
    return writer.InRoom();
}

void BuildFieldLayout(const LinkIndex* links, TextView record, Text& out, int& status,
                      int inputEncoding) {
    Text text;
    AppendBuiltFieldLayout(links, record, text, status, inputEncoding);
    if (status == kFieldLayoutDone) {
        out.swap(text);
    }
}

}  // namespace vorlane
