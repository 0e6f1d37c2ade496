// The work files of one load that tie records to one another, and the lookups on
// them. While a file is scanned every record's offset entry is appended to
// "ISOCNV.SMH" and its set, analytic and other links to "ISOSPC.SMH", "ISOANL.SMH",
// "ISODRG.SMH", with the set and host identifiers registered in "ISOOSH.SMH"
// ("ISO464.SMH" is created with them and stays empty). The files keep their entry
// layouts; every lookup is answered from an in-memory index kept in step with them,
// so it costs the same whatever the file's size and answers exactly as a walk of the
// files from their start would, at every point of the scan.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "record/chunked_array.h"
#include "record/parsed_record.h"
#include "record/record_text.h"
#include "sys/block_writer.h"
#include "sys/room_ahead.h"

namespace vorlane {

// Offsets and lengths are 64-bit: an input may be larger than 2 GiB (a library's whole
// export), and a record passed over for its length may be longer than that too.
struct RecordOffsetEntry {
    int64_t offset = 0;
    int64_t length = 0;
};

// Identifiers are stored in 200 UTF-16 units with a NUL, so at most 199 characters;
// a longer linked identifier is cut to 199 before it is indexed or compared.
constexpr size_t kLinkIdMax = 199;
constexpr int kOffsetEntrySize = 16;
constexpr int kLinkEntrySize = 828;

struct LinkIndexEntry {
    Text id1;
    Text id2;
    int32_t flag = 0;
    int32_t tag = 0;
    int32_t recordNumber = 0;
    int64_t offset = 0;
    int64_t length = 0;
};

// The tag field of a host-table entry.
enum HostEntryType : int32_t {
    kHostEntrySet = 463,          // a 461 link reaches the record
    kHostEntryHost = 464,         // the record can be a host of analytics
    kHostEntryPlaceholder = 999,  // met on one side only
};

enum class LinkFile { kSet, kAnalytic, kOther, kHost };

// The 25 other link tags, in the order they are indexed.
extern const std::vector<int> kOtherLinkTags;

// Reads one record of an index's input (decoded by that record's own encoding) into out;
// gives back false when it cannot. The load gives one to the index of the file it
// scans; the readers below read the records of an index through its own.
using RecordFetcher =
    std::function<bool(int32_t recordNumber, const RecordOffsetEntry& entry, RecordText& out)>;
// The same, parsing what it read into parsed from what its decoding learnt of it: parsed
// answers as parsed.Parse(out) would.
using ParsingRecordFetcher = std::function<bool(
    int32_t recordNumber, const RecordOffsetEntry& entry, RecordText& out, ParsedRecord& parsed)>;

class LinkIndex {
  public:
    // The entries of a link file in the order written, each given as a LinkIndexEntry
    // built when it is asked for (the index keeps them packed).
    class EntryList {
      public:
        size_t size() const;
        bool empty() const { return size() == 0; }
        LinkIndexEntry operator[](size_t k) const;
        // As operator[], throwing std::out_of_range outside 0..size() - 1.
        LinkIndexEntry at(size_t k) const;

      private:
        friend class LinkIndex;
        EntryList(const LinkIndex& index, LinkFile file) : index_(&index), file_(file) {}
        const LinkIndex* index_;
        LinkFile file_;
    };
    // Numbers of entries of a link file, ascending.
    using EntryNumbers = std::vector<uint32_t>;

    // Creates (truncating) the six work files in folder. On failure gives back null
    // and a message naming the file.
    static std::unique_ptr<LinkIndex> Create(const std::string& folder, std::string& error);
    // An index with no work files: its lookups answer as those of Create's, and nothing
    // is written anywhere (for records that no load put on disk, read from memory).
    static std::unique_ptr<LinkIndex> CreateInMemory();
    ~LinkIndex();
    LinkIndex(const LinkIndex&) = delete;
    LinkIndex& operator=(const LinkIndex&) = delete;

    // The first write error met, empty while every write succeeded.
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }
    const std::string& folder() const { return folder_; }
    // Writes what is buffered to the files (the end of a scan); a failure goes to error().
    void Flush();
    // From here on the work files are not written as the entries come: WriteHeldFiles
    // writes them whole once the scan is over (a run on many processors writes them
    // beside its output pass, in a process of their own). Asked before the first entry.
    void WriteFilesLater() { filesLater_ = true; }
    bool filesLater() const { return filesLater_; }
    // Writes each work file whole from the entries the index holds, the bytes the scan
    // would have left in it, from its start; the first failure goes to error(). Reads the
    // index and changes nothing of it but error().
    void WriteHeldFiles();

    // The record offset index, with the encoding the scan decided for each record.
    void AppendRecordOffset(const RecordOffsetEntry& entry, uint8_t encoding);
    int32_t RecordCount() const { return static_cast<int32_t>(offsetLows_.size()); }
    // Record k counted from 1; an entry of zeros outside 1..RecordCount().
    RecordOffsetEntry OffsetOf(int32_t recordNumber) const;
    uint8_t EncodingOf(int32_t recordNumber) const;
    void SetEncodingOf(int32_t recordNumber, uint8_t encoding);

    // How the records of the index are read from their input (null: none is read).
    void SetRecordFetcher(RecordFetcher fetcher, ParsingRecordFetcher parsing = {}) {
        fetcher_ = std::move(fetcher);
        parsingFetcher_ = std::move(parsing);
    }
    // Reads record recordNumber, which lies at entry (its offset entry, or the offset and
    // length a link entry carries), through the index's fetcher into out; false when the
    // index has no fetcher or the fetcher cannot read it.
    // The record's own identifier is asked for first: its cards look it up once it is read.
    bool ReadRecord(int32_t recordNumber, const RecordOffsetEntry& entry, RecordText& out) const {
        if (!fetcher_) {
            return false;
        }
        PrefetchOwnIdOf(recordNumber);
        return fetcher_(recordNumber, entry, out);
    }
    // The same, with the record's parse into parsed (as parsed.Parse(out) makes it): made
    // by the parsing fetcher from what it learnt as it decoded, else made anew.
    bool ReadRecord(int32_t recordNumber, const RecordOffsetEntry& entry, RecordText& out,
                    ParsedRecord& parsed) const {
        if (!parsingFetcher_) {
            if (!ReadRecord(recordNumber, entry, out)) {
                return false;
            }
            parsed.Parse(out);
            return true;
        }
        PrefetchOwnIdOf(recordNumber);
        return parsingFetcher_(recordNumber, entry, out, parsed);
    }

    // The entries of a link file, in the order written (the host table as it stands).
    EntryList Entries(LinkFile file) const { return EntryList(*this, file); }
    // The entries of a link file whose trimmed id2 equals id, in order (set, analytic
    // and other link files).
    EntryNumbers EntriesLinkingTo(LinkFile file, TextView id) const;
    // The entries whose trimmed id1 equals id, in order.
    EntryNumbers EntriesFrom(LinkFile file, TextView id) const;

    // Appends to the set, analytic or other link file.
    void AppendLink(LinkFile file, LinkIndexEntry entry);
    // The first host-table entry whose trimmed id1 equals id, or -1.
    long FindHostEntry(TextView id) const;
    // The first host-table entry whose trimmed id1 equals id and whose type is type.
    long FindHostEntryOfType(TextView id, int32_t type) const;
    void AppendHostEntry(LinkIndexEntry entry);
    // Rewrites host entry k in place (its trimmed id1 must stay the same).
    void RewriteHostEntry(size_t k, const LinkIndexEntry& entry);

    // Lookups that build no entry, for readers that ask one record's links of a large
    // index: an identifier is found once and known by its number (-1 for one the index
    // has never met), and an entry's parts are read one at a time.
    int64_t IdOf(TextView id) const;
    // For the indexers of the scan: the hash an identifier is looked up by, and a request
    // for the memory where that lookup begins, made a little before it.
    static uint32_t HashOfId(TextView id);
    void PrefetchId(uint32_t hash) const { texts_.Prefetch(hash); }
    // For a reader about to look up record recordNumber's own identifier: asks for the
    // memory where that lookup begins, by the hash the scan took of it, so that the
    // search made once the record is read and decoded need not wait for it. Only a
    // request: it answers nothing, and a record whose identifier the scan did not read
    // asks for nothing.
    void PrefetchOwnIdOf(int32_t recordNumber) const;
    // The number of entry k's id2 trimmed of blanks (set, analytic and other link files).
    int64_t TrimmedId2Of(LinkFile file, size_t k) const {
        return texts_.TrimmedOf(Id2Of(FileOf(file), k));
    }
    // Whether an identifier number is that of text.
    bool IdIs(int64_t id, TextView text) const {
        return id >= 0 && texts_.Equals(static_cast<uint32_t>(id), text);
    }
    int32_t TagOf(LinkFile file, size_t k) const { return KindOf(FileOf(file), k).tag; }
    int32_t RecordNumberOf(LinkFile file, size_t k) const { return FileOf(file).recordNumber[k]; }
    // The offset and length entry k carries (those of its record unless it has its own).
    RecordOffsetEntry PlaceOf(LinkFile file, size_t k) const { return PlaceIn(FileOf(file), k); }
    long FindHostEntryOfType(int64_t id, int32_t type) const;
    // Calls f(k) for each entry whose trimmed id1 (EntriesFrom) or id2 (EntriesLinkingTo)
    // is the identifier, in order; an f that gives back a bool ends the walk with false.
    template <typename F>
    void ForEachEntryFrom(LinkFile file, int64_t id, F&& f) const {
        FileOf(file).byId1.ForEach(id, f);
    }
    template <typename F>
    void ForEachEntryLinkingTo(LinkFile file, int64_t id, F&& f) const {
        if (file != LinkFile::kHost) {
            FileOf(file).byId2.ForEach(id, f);
        }
    }
    // Writes the record numbers of the entries whose trimmed id2 is the identifier and
    // whose tag is tag into list from element at on, in order, as SetLinkAt would one by
    // one (a longer list keeps the elements after them); gives back how many (set,
    // analytic and other link files). A set shared by many records is read in one walk,
    // with no entry built.
    size_t PutRecordsLinkingTo(LinkFile file, int64_t id, int32_t tag, std::vector<int>& list,
                               size_t at = 0) const;

  private:
    friend class LinkIndexer;

    // A work file and the bytes written at its end that have not reached it yet: the
    // entries go out in large sequential writes, not a seek and a write each.
    struct FileSlot {
        std::string name;
        std::FILE* stream = nullptr;
        // Room for the bytes not written yet, a block of the writer's: a block and an
        // entry (a block goes out as soon as its last byte is there, and what follows it
        // waits in a fresh one). pendingSize of them hold bytes, which begin at pendingAt
        // in the file.
        char* pending = nullptr;
        size_t pendingSize = 0;
        long pendingAt = 0;
        // The writer's while a block of the file is on its way (see BlockWriter::Queue).
        sys::RoomAhead room;
        int tag = 0;  // the slot's place in Slots()
        long PendingEnd() const { return pendingAt + static_cast<long>(pendingSize); }
    };

    // The identifiers of the entries, each distinct text kept once and known by its
    // number: a file of a million records names about as many identifiers.
    class Texts {
      public:
        // The number of a text, which is added when new.
        uint32_t Add(TextView text);
        // Add of a text of at most kLinkIdMax units whose HashOf is given.
        uint32_t AddHashed(TextView text, uint32_t hash);
        // The number of a text, or -1 when it has not been added.
        int64_t Find(TextView text) const;
        // Find with the text's hash (HashOf) computed beforehand.
        int64_t FindHashed(TextView text, uint32_t hash) const;
        static uint32_t HashOf(TextView text);
        // Asks for the memory of the slot where a text of this hash is looked for first,
        // so that a search made a little later need not wait for it.
        void Prefetch(uint32_t hash) const;
        Text Get(uint32_t number) const;
        // The number of the text trimmed of blanks: every text added has its trimmed
        // form added too.
        uint32_t TrimmedOf(uint32_t number) const {
            return untrimmed_[number] ? trimmed_.at(number) : number;
        }
        int64_t TrimmedOf(int64_t number) const {
            return number < 0 ? number : TrimmedOf(static_cast<uint32_t>(number));
        }
        size_t size() const { return where_.size(); }
        bool Equals(uint32_t number, TextView text) const;
        // Writes the text's characters as UTF-16LE at out (two bytes each); gives back
        // how many bytes.
        size_t PutUtf16(uint32_t number, char* out) const;

      private:
        static constexpr uint32_t kWide = 0x80000000U;
        // The units of a chunk of storage. Every index takes its first chunk with its
        // first text, so a chunk is kept small for a small file (a few records, a fuzz
        // input): 32 K units, 32 or 64 KB.
        static constexpr size_t kChunk = size_t{1} << 15;
        // A text as kept: its length and its characters, one way or the other.
        struct Stored {
            size_t length = 0;
            const char* narrow = nullptr;
            const char16_t* wide = nullptr;
            char16_t At(size_t i) const {
                return wide != nullptr ? wide[i] : static_cast<unsigned char>(narrow[i]);
            }
        };
        Stored StoredOf(uint32_t number) const;
        // The slot that holds the text, or the empty one that ends its probe (where the
        // text goes when it is added): one walk answers both.
        size_t SlotOf(TextView text, uint32_t hash) const;
        void Grow();
        // A text whose characters are all below U+0100 is kept a byte a character; the
        // others in UTF-16. Storage comes in chunks that never move.
        std::vector<std::unique_ptr<char[]>> narrow_;
        std::vector<std::unique_ptr<char16_t[]>> wide_;
        size_t narrowUsed_ = kChunk;
        size_t wideUsed_ = kChunk;
        // Where each text's length stands, its characters after it: the chunk offset,
        // with kWide for a wide text.
        ChunkedArray<uint32_t> where_;
        std::vector<bool> untrimmed_;                     // the text has blanks at an end
        std::unordered_map<uint32_t, uint32_t> trimmed_;  // of the untrimmed texts
        // Open addressing: a text's number + 1 (0 for an empty slot) and its hash, which
        // places it and spares the comparison of the characters where the hashes differ.
        struct Slot {
            uint32_t numberPlusOne = 0;
            uint32_t hash = 0;
        };
        std::vector<Slot> slots_;
    };

    // An entry as kept: its id1 and id2 text numbers, its record number and a byte of
    // kind. The kind numbers the entry's flag and tag in a table of the file (the
    // indexers write a handful of pairs) and, in the host table, its id2 as well (one of
    // the few marks); the offset and length are those of the record's offset entry,
    // there when the entry is kept (zeros for record 0). An entry that is otherwise, or
    // one kind too many, is of kind kUnusual and keeps its numbers aside.
    static constexpr uint8_t kUnusual = 255;
    struct Kind {
        int32_t flag = 0;
        int32_t tag = 0;
        uint32_t id2 = 0;  // in the host table only
        bool operator==(const Kind&) const = default;
    };
    struct Numbers {
        Kind kind;
        int64_t offset = 0;
        int64_t length = 0;
    };
    // An entry with its identifiers as text numbers (cut to kLinkIdMax, untrimmed).
    struct Packed {
        uint32_t id1 = 0;
        uint32_t id2 = 0;
        int32_t flag = 0;
        int32_t tag = 0;
        int32_t recordNumber = 0;
        int64_t offset = 0;
        int64_t length = 0;
    };
    // The entries that name each trimmed text, by text number. Dense (many entries name
    // one text: the volumes of a set): the last entry of each text and the one before
    // each entry, walked back. Sparse (few entries name one text, and the lookups want
    // the first): the first entry of each text and the next after each entry. Every
    // table is an array by number: an entry added touches a few places of them, and no
    // node is allocated for it.
    class TextChains {
      public:
        explicit TextChains(bool dense) : dense_(dense) {}
        // Entry k, the next after every entry added before it, names the text.
        void Add(uint32_t text, size_t k);
        // The entries that name the text, ascending.
        EntryNumbers Of(int64_t text) const;
        // The first entry that names the text, or -1.
        int32_t First(int64_t text) const;
        // Calls f(k) for each entry that names the text, ascending; an f that gives back
        // a bool ends the walk with false.
        template <typename F>
        void ForEach(int64_t text, F& f) const {
            if (text < 0 || static_cast<size_t>(text) >= last_.size()) {
                return;
            }
            if (!dense_) {
                for (int32_t k = First(text); k >= 0; k = Next(k)) {
                    if (!Visit(f, static_cast<size_t>(k))) {
                        return;
                    }
                }
                return;
            }
            // The chain runs from the last entry back: a short one is turned round on
            // the stack.
            constexpr size_t kNear = 16;
            uint32_t near[kNear];
            size_t count = 0;
            EntryNumbers far;
            for (int32_t k = last_[static_cast<size_t>(text)]; k >= 0;
                 k = previous_[static_cast<size_t>(k)]) {
                if (count < kNear) {
                    near[count++] = static_cast<uint32_t>(k);
                } else {
                    far.push_back(static_cast<uint32_t>(k));
                }
            }
            for (size_t i = far.size(); i > 0; --i) {
                if (!Visit(f, static_cast<size_t>(far[i - 1]))) {
                    return;
                }
            }
            for (size_t i = count; i > 0; --i) {
                if (!Visit(f, static_cast<size_t>(near[i - 1]))) {
                    return;
                }
            }
        }

        // Dense: calls f(k) for each entry that names the text, descending.
        template <typename F>
        void ForEachBack(int64_t text, F&& f) const {
            if (!dense_ || text < 0 || static_cast<size_t>(text) >= last_.size()) {
                return;
            }
            for (int32_t k = last_[static_cast<size_t>(text)]; k >= 0;
                 k = previous_[static_cast<size_t>(k)]) {
                f(static_cast<size_t>(k));
            }
        }

      private:
        template <typename F>
        static bool Visit(F& f, size_t k) {
            if constexpr (std::is_same_v<decltype(f(k)), bool>) {
                return f(k);
            } else {
                f(k);
                return true;
            }
        }
        int32_t Next(int32_t k) const { return next_[static_cast<size_t>(k)]; }
        bool dense_;
        ChunkedArray<int32_t> last_;      // by text, -1 for none
        ChunkedArray<int32_t> previous_;  // dense: by entry, -1 for the first
        ChunkedArray<int32_t> first_;     // sparse: by text, -1 for none
        ChunkedArray<int32_t> next_;      // sparse: by entry, -1 for the last
    };
    // The entries of one link file, looked up by their trimmed id1 and id2. Many
    // entries name one id2 (the volumes of a set), few one id1.
    struct EntryFile {
        explicit EntryFile(bool id2ByKind) : id2ByKind(id2ByKind) {}
        size_t size() const { return kinds.size(); }
        bool id2ByKind;
        ChunkedArray<uint32_t> id1;
        ChunkedArray<uint32_t> id2;  // unless id2ByKind
        ChunkedArray<int32_t> recordNumber;
        ChunkedArray<uint8_t> kinds;
        std::vector<Kind> kindTable;
        std::unordered_map<uint32_t, Numbers> unusual;
        TextChains byId1{false};
        TextChains byId2{true};
    };

    LinkIndex() = default;
    // Adds the marks of the host table's id2, the first texts of every index.
    void AddMarks();
    void Write(FileSlot& slot, long position, std::string_view bytes);
    // Writes bytes at position of the slot's file (before what waits); false with errno
    // set when it cannot.
    static bool PutAt(FileSlot& slot, long position, std::string_view bytes);
    // Writes entry k of a link file's layout, encoded where it goes when it falls in the
    // buffered bytes.
    void WriteEntry(FileSlot& slot, size_t k, const Packed& entry);
    // Writes every one of the kLinkEntrySize bytes at out.
    void Encode(const Packed& entry, char* out) const;
    Packed PackedOf(const LinkIndexEntry& entry);
    void AppendPacked(LinkFile file, const Packed& entry);
    void RewriteHostPacked(size_t k, const Packed& entry);
    // Entry k of a file as it stands.
    Packed PackedAt(const EntryFile& file, size_t k) const;
    Packed HostPackedOf(size_t k) const { return PackedAt(host_, k); }
    // Writes count entries of size bytes, entry k encoded by encode(k, out), to the slot's
    // file from its start; false (the failure noted) when it cannot.
    template <typename Encoder>
    bool WriteWhole(FileSlot& slot, size_t count, size_t size, char* block, Encoder&& encode);
    // Writes the slot's pending bytes to its file.
    void WritePending(FileSlot& slot);
    // Writes the first count pending bytes, and keeps the rest.
    void WritePendingPart(FileSlot& slot, size_t count);
    // Waits until the writer has written every block given to it (what is written at a
    // place of a file afterwards is not written over), and takes its failure.
    void WaitForWriter();
    // Keeps the failure of a write to slot's file (its errno) as the index's error, unless
    // one is kept already: the first failure is the one reported.
    void NoteWriteFailure(const FileSlot& slot, int error);
    // The six slots, in the order of their tags.
    std::array<FileSlot*, 6> Slots();
    // Where count bytes appended at the file's end go in pending (count at most
    // kLinkEntrySize); they are its bytes once pendingSize counts them.
    char* AppendRoom(FileSlot& slot, size_t count);
    // Writes pending up to the end of the file's block pendingAt lies in, once it holds
    // that much; the rest waits for the next block.
    void WriteWholeBlock(FileSlot& slot);
    FileSlot& SlotOf(LinkFile file);
    EntryFile& FileOf(LinkFile file);
    const EntryFile& FileOf(LinkFile file) const;
    // Keeps entry k of a file (added or rewritten).
    void Keep(EntryFile& file, size_t k, const Packed& entry);
    LinkIndexEntry Unpack(const EntryFile& file, size_t k) const;
    RecordOffsetEntry PlaceIn(const EntryFile& file, size_t k) const;
    const Kind& KindOf(const EntryFile& file, size_t k) const;
    uint32_t Id2Of(const EntryFile& file, size_t k) const;
    EntryNumbers Lookup(LinkFile file, TextView id, bool byId1) const;

    std::string folder_;
    std::string error_;
    // Writes the work files' blocks while the scan goes on (null in memory), where the
    // run has more than one processor (writesBehind_); it keeps the files' rooms either way.
    std::unique_ptr<sys::BlockWriter> writer_;
    bool writesBehind_ = false;
    bool filesLater_ = false;  // WriteFilesLater
    RecordFetcher fetcher_;
    ParsingRecordFetcher parsingFetcher_;
    FileSlot offsetFile_, setFile_, hostFile_, file464_, analyticFile_, otherFile_;
    // The offset entries: the offset's low 32 bits, and the length when it fits 16 bits
    // (a record is at most 99,999 bytes by the format, rarely more than a few thousand);
    // a longer one is kept aside, its length here kLongRecord. The high 32 bits of the
    // offsets change only every 4 GiB of the file: each change is kept, with the first
    // record from which it holds (none below 4 GiB).
    static constexpr uint16_t kLongRecord = 0xFFFF;
    ChunkedArray<uint32_t> offsetLows_;
    struct OffsetHigh {
        int32_t from;  // record index, counted from 0
        uint32_t high;
    };
    std::vector<OffsetHigh> offsetHighs_;
    ChunkedArray<uint16_t> lengths_;
    std::unordered_map<int32_t, int64_t> longLengths_;
    ChunkedArray<uint8_t> encodings_;
    // By record, the hash of its own identifier where the indexers read it, else 0.
    ChunkedArray<uint32_t> ownHashes_;
    RecordOffsetEntry lastOffset_;  // the entry appended last
    Texts texts_;
    // The identifier of the record last indexed, with its number when the record added
    // it, else with its hash: the checks and the layout of that record look it up next,
    // which then costs no search, or a search with no hash to compute in memory asked
    // for beforehand.
    enum class Recent : uint8_t { kNone, kNumber, kHash };
    Text recentId_;
    Recent recentKind_ = Recent::kNone;
    int64_t recentNumber_ = -1;
    uint32_t recentHash_ = 0;
    // Keeps the record's identifier with its hash (from HashOf).
    void RememberLookup(TextView id, uint32_t hash);
    // The marks of the host table's id2, added first.
    uint32_t markBoth_ = 0, markLinkOnly_ = 0, markRecordOnly_ = 0;
    EntryFile set_{false}, analytic_{false}, other_{false}, host_{true};
};

// The layout of a link entry, kLinkEntrySize bytes (for the files and their tests).
std::string EncodeLinkEntry(const LinkIndexEntry& entry);
LinkIndexEntry DecodeLinkEntry(const char* bytes);

// The link identifiers of a record's fields with one tag: every $1 beginning "001",
// untrimmed, cut to 199; the walk ends at the first missing or empty occurrence.
std::vector<Text> LinkIdentifiers(TextView record, TextView tag);
// The record's first 001, at most 199 characters, trimmed of blanks.
Text OwnIdentifier(TextView record);
// OwnIdentifier as a view into the record, for a caller that only looks it up while the
// record stands.
TextView OwnIdentifierOf(TextView record);

// The indexers of a decoded record, one kind of link each. They write into the index
// they are given, and no other: its entries of record recordNumber carry the offset and
// length of that record's offset entry in the same index, which the scan appends first.
void IndexSetLinks(LinkIndex& index, TextView record, int recordNumber, int& status);
void IndexAnalyticLinks(LinkIndex& index, TextView record, int recordNumber, TextView tag,
                        int& status);
void IndexOtherLinks(LinkIndex& index, TextView record, int recordNumber, int& status);
// What the scan calls for each decoded record: the three indexers above, in that order
// (the analytic links of 463, then of 423), with the record read once for all of them.
void IndexRecordLinks(LinkIndex& index, TextView record, int recordNumber);
// IndexRecordLinks in two steps, for a record decoded in one process and indexed in
// another: out := what the indexers read of the record (its identifier, its leader codes,
// which link tags it names and its link identifiers), made of the record alone; and the
// index, given that and the record's number, is written as IndexRecordLinks writes it.
// ExtractedLinksWhole tells whether units are such facts whole, as IndexExtractedLinks
// must be given them.
void ExtractRecordLinks(TextView record, std::u16string& out);
bool ExtractedLinksWhole(std::u16string_view extracted);
void IndexExtractedLinks(LinkIndex& index, std::u16string_view extracted, int recordNumber);
// Whether IndexRecordLinks may write anything for a record, told from its bytes and their
// parse before it is decoded: a record whose Leader/08 is neither "1" nor "2" and whose
// directory names no field of block 4 adds no entry and registers nothing.
bool MayHaveLinksToIndex(std::string_view bytes, const ParsedRecordBytes& parsed);

int GetSetRecordId(TextView record, Text& out);
int GetHostRecordId(TextView record, Text& out);
// The readers of the linked records of an index: each reads from the index it is given
// and finds nothing in none (null: no file is indexed).
void LoadSetRecord(const LinkIndex* index, TextView ownId, Text& out);
void LoadHostRecordById(const LinkIndex* index, TextView hostId, Text& out);

// Reads record k of the index through its fetcher, keeping g_recordLength as it was;
// false (out empty) when index is null or the record cannot be read.
bool FetchIndexedRecord(const LinkIndex* index, int32_t recordNumber, RecordText& out);

}  // namespace vorlane
