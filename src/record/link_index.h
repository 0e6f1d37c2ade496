// The work files of one load that tie records to one another, and the lookups on
// them. While a file is scanned every record's offset entry is appended to
// "ISOCNV.SMH" and its set, analytic and other links to "ISOSPC.SMH", "ISOANL.SMH",
// "ISODRG.SMH", with the set and host identifiers registered in "ISOOSH.SMH"
// ("ISO464.SMH" is created with them and stays empty). The files keep their entry
// layouts; every lookup is answered from an in-memory index kept in step with them,
// so it costs the same whatever the file's size and answers exactly as a walk of the
// files from their start would, at every point of the scan.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "record/record_text.h"

namespace vorlane {

struct RecordOffsetEntry {
    int32_t offset = 0;
    int32_t length = 0;
};

// Identifiers are stored in 200 UTF-16 units with a NUL, so at most 199 characters;
// a longer linked identifier is cut to 199 before it is indexed or compared.
constexpr size_t kLinkIdMax = 199;
constexpr int kOffsetEntrySize = 8;
constexpr int kLinkEntrySize = 820;

struct LinkIndexEntry {
    Text id1;
    Text id2;
    int32_t flag = 0;
    int32_t tag = 0;
    int32_t recordNumber = 0;
    int32_t offset = 0;
    int32_t length = 0;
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

// Reads one record of the loaded input (decoded by that record's own encoding) into
// out; gives back false when it cannot. Set by the load; the readers below use it.
using RecordFetcher =
    std::function<bool(int32_t recordNumber, const RecordOffsetEntry& entry, RecordText& out)>;

class LinkIndex {
  public:
    // Creates (truncating) the six work files in folder. On failure gives back null
    // and a message naming the file.
    static std::unique_ptr<LinkIndex> Create(const std::string& folder, std::string& error);
    ~LinkIndex();
    LinkIndex(const LinkIndex&) = delete;
    LinkIndex& operator=(const LinkIndex&) = delete;

    // The first write error met, empty while every write succeeded.
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }
    const std::string& folder() const { return folder_; }
    // Writes what is buffered to the files (the end of a scan); a failure goes to error().
    void Flush();

    // The record offset index, with the encoding the scan decided for each record.
    void AppendRecordOffset(const RecordOffsetEntry& entry, uint8_t encoding);
    int32_t RecordCount() const { return static_cast<int32_t>(offsets_.size()); }
    // Record k counted from 1; an entry of zeros outside 1..RecordCount().
    RecordOffsetEntry OffsetOf(int32_t recordNumber) const;
    uint8_t EncodingOf(int32_t recordNumber) const;
    void SetEncodingOf(int32_t recordNumber, uint8_t encoding);

    // The entries of a link file, in the order written (the host table as it stands).
    const std::vector<LinkIndexEntry>& Entries(LinkFile file) const;
    // Indexes into Entries(file) of the entries whose trimmed id2 equals id, in order
    // (set, analytic and other link files).
    const std::vector<size_t>& EntriesLinkingTo(LinkFile file, TextView id) const;
    // Indexes of the entries whose trimmed id1 equals id, in order.
    const std::vector<size_t>& EntriesFrom(LinkFile file, TextView id) const;

    // Appends to the set, analytic or other link file.
    void AppendLink(LinkFile file, LinkIndexEntry entry);
    // The first host-table entry whose trimmed id1 equals id, or -1.
    long FindHostEntry(TextView id) const;
    // The first host-table entry whose trimmed id1 equals id and whose type is type.
    long FindHostEntryOfType(TextView id, int32_t type) const;
    void AppendHostEntry(LinkIndexEntry entry);
    // Rewrites host entry k in place (its trimmed id1 must stay the same).
    void RewriteHostEntry(size_t k, const LinkIndexEntry& entry);

  private:
    // A work file and the bytes written at its end that have not reached it yet: the
    // entries go out in large sequential writes, not a seek and a write each.
    struct FileSlot {
        std::string name;
        std::FILE* stream = nullptr;
        std::string pending;
        long pendingAt = 0;  // where pending begins in the file
    };
    using KeyMap = std::unordered_map<Text, std::vector<size_t>>;

    LinkIndex() = default;
    void Write(FileSlot& slot, long position, const std::string& bytes);
    // Writes the slot's pending bytes to its file.
    void WritePending(FileSlot& slot);
    FileSlot& SlotOf(LinkFile file);

    std::string folder_;
    std::string error_;
    FileSlot offsetFile_, setFile_, hostFile_, file464_, analyticFile_, otherFile_;
    std::vector<RecordOffsetEntry> offsets_;
    std::vector<uint8_t> encodings_;
    std::vector<LinkIndexEntry> set_, analytic_, other_, host_;
    KeyMap setById2_, analyticById2_, otherById2_;
    KeyMap setById1_, analyticById1_, otherById1_, hostById1_;
};

// The index of the file loaded, its record fetcher, and the offset entry of the record
// being indexed (the scan sets it before it calls the indexers).
extern LinkIndex* g_linkIndex;
extern RecordFetcher g_recordFetcher;
extern RecordOffsetEntry g_indexEntry;

// The 820-byte layout of a link entry (for the files and their tests).
std::string EncodeLinkEntry(const LinkIndexEntry& entry);
LinkIndexEntry DecodeLinkEntry(const char* bytes);

// The link identifiers of a record's fields with one tag: every $1 beginning "001",
// untrimmed, cut to 199; the walk ends at the first missing or empty occurrence.
std::vector<Text> LinkIdentifiers(TextView record, TextView tag);
// The record's first 001, at most 199 characters, trimmed of blanks.
Text OwnIdentifier(TextView record);

// The indexers of a decoded record, one kind of link each.
void IndexSetLinks(TextView record, int recordNumber, int& status);
void IndexAnalyticLinks(TextView record, int recordNumber, TextView tag, int& status);
void IndexOtherLinks(TextView record, int recordNumber, int& status);
// What the scan calls for each decoded record: the three indexers above, in that order
// (the analytic links of 463, then of 423), with the record read once for all of them.
void IndexRecordLinks(TextView record, int recordNumber);

int GetSetRecordId(TextView record, Text& out);
int GetHostRecordId(TextView record, Text& out);
void LoadSetRecord(TextView ownId, Text& out);
void LoadHostRecordById(TextView hostId, Text& out);

// Reads record k of the index through the fetcher, keeping g_recordLength as it was.
bool FetchIndexedRecord(int32_t recordNumber, RecordText& out);

}  // namespace vorlane
