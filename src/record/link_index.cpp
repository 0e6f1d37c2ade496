#include "record/link_index.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "record/shown_record.h"
#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane {

const std::vector<int> kOtherLinkTags = {421, 422, 430, 440, 431, 441, 432, 442, 433,
                                         443, 434, 444, 436, 446, 451, 452, 453, 454,
                                         455, 456, 462, 470, 488, 481, 482};

LinkIndex* g_linkIndex = nullptr;
RecordFetcher g_recordFetcher;
RecordOffsetEntry g_indexEntry;

namespace {

// What a work file's buffer holds before it is written: few writes for a large file,
// little memory for six of them.
constexpr size_t kPendingLimit = size_t{1} << 18;

const Text kMarkBoth = u"NULL";
const Text kMarkLinkOnly = u"NULL-1";
const Text kMarkRecordOnly = u"NULL-0";

Text Trimmed(TextView id) {
    Text out;
    TrimBlanks(id, out);
    return out;
}

Text CutId(TextView id) {
    return Text(id.substr(0, kLinkIdMax));
}

void PutInt32(std::string& bytes, size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

int32_t GetInt32(const char* bytes) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

void PutId(std::string& bytes, size_t at, TextView id) {
    const TextView cut = id.substr(0, kLinkIdMax);
    for (size_t i = 0; i < cut.size(); ++i) {
        bytes[at + 2 * i] = static_cast<char>(cut[i] & 0xFF);
        bytes[at + 2 * i + 1] = static_cast<char>(cut[i] >> 8);
    }
}

Text GetId(const char* bytes) {
    Text id;
    for (size_t i = 0; i < 200; ++i) {
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                             (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        if (c == 0) {
            break;
        }
        id.push_back(c);
    }
    return id;
}

bool IsBlanks(TextView text, Text& trimmed) {
    TrimBlanks(text, trimmed);
    return trimmed.size() != text.size();
}

}  // namespace

std::string EncodeLinkEntry(const LinkIndexEntry& entry) {
    std::string bytes(kLinkEntrySize, '\0');
    PutId(bytes, 0, entry.id1);
    PutId(bytes, 400, entry.id2);
    PutInt32(bytes, 800, entry.flag);
    PutInt32(bytes, 804, entry.tag);
    PutInt32(bytes, 808, entry.recordNumber);
    PutInt32(bytes, 812, entry.offset);
    PutInt32(bytes, 816, entry.length);
    return bytes;
}

LinkIndexEntry DecodeLinkEntry(const char* bytes) {
    LinkIndexEntry e;
    e.id1 = GetId(bytes);
    e.id2 = GetId(bytes + 400);
    e.flag = GetInt32(bytes + 800);
    e.tag = GetInt32(bytes + 804);
    e.recordNumber = GetInt32(bytes + 808);
    e.offset = GetInt32(bytes + 812);
    e.length = GetInt32(bytes + 816);
    return e;
}

std::unique_ptr<LinkIndex> LinkIndex::Create(const std::string& folder, std::string& error) {
    std::unique_ptr<LinkIndex> index(new LinkIndex());
    index->folder_ = folder;
    struct Named {
        FileSlot* slot;
        const char* name;
    };
    const Named files[] = {
        {&index->offsetFile_, "ISOCNV.SMH"},   {&index->setFile_, "ISOSPC.SMH"},
        {&index->hostFile_, "ISOOSH.SMH"},     {&index->file464_, "ISO464.SMH"},
        {&index->analyticFile_, "ISOANL.SMH"}, {&index->otherFile_, "ISODRG.SMH"}};
    for (const Named& f : files) {
        f.slot->name = folder + "/" + f.name;
        f.slot->stream = std::fopen(f.slot->name.c_str(), "w+b");
        if (f.slot->stream == nullptr) {
            error = "Не удалось создать рабочий файл " + f.slot->name + ": " +
                    sys::EncodeUtf8(sys::DescribeSystemError(errno));
            return nullptr;
        }
        f.slot->pending.reserve(kPendingLimit + kLinkEntrySize);
    }
    return index;
}

LinkIndex::~LinkIndex() {
    for (FileSlot* slot :
         {&offsetFile_, &setFile_, &hostFile_, &file464_, &analyticFile_, &otherFile_}) {
        if (slot->stream != nullptr) {
            WritePending(*slot);
            std::fclose(slot->stream);
        }
    }
}

void LinkIndex::WritePending(FileSlot& slot) {
    if (slot.pending.empty()) {
        return;
    }
    if (error_.empty() && (std::fseek(slot.stream, slot.pendingAt, SEEK_SET) != 0 ||
                           std::fwrite(slot.pending.data(), 1, slot.pending.size(), slot.stream) !=
                               slot.pending.size())) {
        error_ = "Ошибка записи рабочего файла " + slot.name + ": " +
                 sys::EncodeUtf8(sys::DescribeSystemError(errno));
    }
    slot.pendingAt += static_cast<long>(slot.pending.size());
    slot.pending.clear();
}

void LinkIndex::Write(FileSlot& slot, long position, const std::string& bytes) {
    if (!error_.empty()) {
        return;
    }
    const long pendingEnd = slot.pendingAt + static_cast<long>(slot.pending.size());
    if (position == pendingEnd) {
        slot.pending += bytes;
        if (slot.pending.size() >= kPendingLimit) {
            WritePending(slot);
        }
        return;
    }
    if (position >= slot.pendingAt && position + static_cast<long>(bytes.size()) <= pendingEnd) {
        // An entry rewritten before it has gone out.
        slot.pending.replace(static_cast<size_t>(position - slot.pendingAt), bytes.size(), bytes);
        return;
    }
    WritePending(slot);
    if (error_.empty() &&
        (std::fseek(slot.stream, position, SEEK_SET) != 0 ||
         std::fwrite(bytes.data(), 1, bytes.size(), slot.stream) != bytes.size())) {
        error_ = "Ошибка записи рабочего файла " + slot.name + ": " +
                 sys::EncodeUtf8(sys::DescribeSystemError(errno));
    }
    if (std::fseek(slot.stream, 0, SEEK_END) == 0) {
        const long end = std::ftell(slot.stream);
        slot.pendingAt = end >= 0 ? end : slot.pendingAt;
    }
}

void LinkIndex::Flush() {
    for (FileSlot* slot :
         {&offsetFile_, &setFile_, &hostFile_, &file464_, &analyticFile_, &otherFile_}) {
        if (slot->stream != nullptr) {
            WritePending(*slot);
        }
        if (slot->stream != nullptr && std::fflush(slot->stream) != 0 && error_.empty()) {
            error_ = "Ошибка записи рабочего файла " + slot->name + ": " +
                     sys::EncodeUtf8(sys::DescribeSystemError(errno));
        }
    }
}

LinkIndex::FileSlot& LinkIndex::SlotOf(LinkFile file) {
    switch (file) {
        case LinkFile::kSet:
            return setFile_;
        case LinkFile::kAnalytic:
            return analyticFile_;
        case LinkFile::kOther:
            return otherFile_;
        case LinkFile::kHost:
            break;
    }
    return hostFile_;
}

const LinkIndex::EntryFile& LinkIndex::FileOf(LinkFile file) const {
    switch (file) {
        case LinkFile::kSet:
            return set_;
        case LinkFile::kAnalytic:
            return analytic_;
        case LinkFile::kOther:
            return other_;
        case LinkFile::kHost:
            break;
    }
    return host_;
}

LinkIndex::EntryFile& LinkIndex::FileOf(LinkFile file) {
    return const_cast<EntryFile&>(std::as_const(*this).FileOf(file));
}

// ---- identifier texts

namespace {
// A hash of the code units, four at a time, with every bit of the input mixed into the
// low bits that choose the slot. It only ever lives in memory, so the host's byte order
// may shape it.
uint32_t HashText(TextView text) {
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ text.size();
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 32;
    }
    uint64_t tail = 0;
    for (; i < text.size(); ++i) {
        tail = tail << 16 | text[i];
    }
    hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return static_cast<uint32_t>(hash);
}
}  // namespace

LinkIndex::Texts::Stored LinkIndex::Texts::StoredOf(uint32_t number) const {
    // The length stands first, in the same place as the characters it counts.
    const uint32_t where = where_[number];
    const size_t at = where & ~kWide;
    Stored stored;
    if ((where & kWide) != 0) {
        const char16_t* units = &wide_[at / kChunk][at % kChunk];
        stored.length = units[0];
        stored.wide = units + 1;
    } else {
        const char* bytes = &narrow_[at / kChunk][at % kChunk];
        stored.length = static_cast<unsigned char>(bytes[0]);
        stored.narrow = bytes + 1;
    }
    return stored;
}

bool LinkIndex::Texts::Equals(uint32_t number, TextView text) const {
    const Stored stored = StoredOf(number);
    if (stored.length != text.size()) {
        return false;
    }
    if (stored.wide != nullptr) {
        return TextView(stored.wide, stored.length) == text;
    }
    // Asked only where the hashes agree, so almost always equal: every character is
    // compared, without a branch for each.
    unsigned differ = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        differ |= static_cast<unsigned char>(stored.narrow[i]) ^ text[i];
    }
    return differ == 0;
}

Text LinkIndex::Texts::Get(uint32_t number) const {
    const Stored stored = StoredOf(number);
    if (stored.wide != nullptr) {
        return Text(stored.wide, stored.length);
    }
    Text text(stored.length, u'\0');
    for (size_t i = 0; i < stored.length; ++i) {
        text[i] = static_cast<unsigned char>(stored.narrow[i]);
    }
    return text;
}

int64_t LinkIndex::Texts::Find(TextView text) const {
    return FindHashed(text, HashText(text));
}

int64_t LinkIndex::Texts::FindHashed(TextView text, uint32_t hash) const {
    if (slots_.empty()) {
        return -1;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.numberPlusOne == 0) {
            return -1;
        }
        if (slot.hash == hash && Equals(slot.numberPlusOne - 1, text)) {
            return slot.numberPlusOne - 1;
        }
    }
}

void LinkIndex::Texts::Grow() {
    std::vector<Slot> slots(slots_.empty() ? 1024 : slots_.size() * 2);
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.numberPlusOne != 0) {
            size_t at = slot.hash & mask;
            while (slots[at].numberPlusOne != 0) {
                at = (at + 1) & mask;
            }
            slots[at] = slot;
        }
    }
    slots_.swap(slots);
}

uint32_t LinkIndex::Texts::Add(TextView text) {
    text = text.substr(0, kLinkIdMax);
    const uint32_t hash = HashText(text);
    if (const int64_t found = FindHashed(text, hash); found >= 0) {
        return static_cast<uint32_t>(found);
    }
    const bool narrow = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
    uint32_t where = 0;
    const size_t units = text.size() + 1;  // the length first
    if (narrow) {
        if (narrowUsed_ + units > kChunk) {
            narrow_.push_back(std::make_unique_for_overwrite<char[]>(kChunk));
            narrowUsed_ = 0;
        }
        char* to = &narrow_.back()[narrowUsed_];
        to[0] = static_cast<char>(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            to[i + 1] = static_cast<char>(text[i]);
        }
        where = static_cast<uint32_t>((narrow_.size() - 1) * kChunk + narrowUsed_);
        narrowUsed_ += units;
    } else {
        if (wideUsed_ + units > kChunk) {
            wide_.push_back(std::make_unique_for_overwrite<char16_t[]>(kChunk));
            wideUsed_ = 0;
        }
        char16_t* to = &wide_.back()[wideUsed_];
        to[0] = static_cast<char16_t>(text.size());
        std::copy(text.begin(), text.end(), to + 1);
        where = static_cast<uint32_t>((wide_.size() - 1) * kChunk + wideUsed_) | kWide;
        wideUsed_ += units;
    }
    // At most seven tenths of the slots in use.
    if ((where_.size() + 1) * 10 > slots_.size() * 7) {
        Grow();
    }
    const auto number = static_cast<uint32_t>(where_.size());
    where_.push_back(where);
    untrimmed_.push_back(false);
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].numberPlusOne != 0) {
        at = (at + 1) & mask;
    }
    slots_[at] = {number + 1, hash};
    if (Text trimmed; IsBlanks(text, trimmed)) {
        const uint32_t trimmedNumber = Add(trimmed);
        untrimmed_[number] = true;
        trimmed_[number] = trimmedNumber;
    }
    return number;
}

// ---- entries

void LinkIndex::Keep(EntryFile& file, size_t k, const LinkIndexEntry& entry) {
    const uint32_t id1 = texts_.Add(entry.id1);
    const uint32_t id2 = texts_.Add(entry.id2);
    const Kind kindOf{entry.flag, entry.tag, file.id2ByKind ? id2 : 0};
    uint8_t kind = kUnusual;
    // A record's offset entry never changes once it is there; one not there yet may
    // come later, so its numbers are kept aside.
    const bool known =
        entry.recordNumber == 0 || (entry.recordNumber >= 1 && entry.recordNumber <= RecordCount());
    const RecordOffsetEntry own = OffsetOf(entry.recordNumber);
    if (known && own.offset == entry.offset && own.length == entry.length) {
        const auto found = std::find(file.kindTable.begin(), file.kindTable.end(), kindOf);
        if (found != file.kindTable.end()) {
            kind = static_cast<uint8_t>(found - file.kindTable.begin());
        } else if (file.kindTable.size() < kUnusual) {
            kind = static_cast<uint8_t>(file.kindTable.size());
            file.kindTable.push_back(kindOf);
        }
    }
    const auto key = static_cast<uint32_t>(k);
    if (kind == kUnusual) {
        file.unusual[key] = {kindOf, entry.offset, entry.length};
    } else {
        file.unusual.erase(key);
    }
    if (k < file.size()) {
        file.id1[k] = id1;
        file.recordNumber[k] = entry.recordNumber;
        file.kinds[k] = kind;
        if (!file.id2ByKind) {
            file.id2[k] = id2;
        }
        return;
    }
    file.id1.push_back(id1);
    file.recordNumber.push_back(entry.recordNumber);
    file.kinds.push_back(kind);
    if (!file.id2ByKind) {
        file.id2.push_back(id2);
    }
}

const LinkIndex::Kind& LinkIndex::KindOf(const EntryFile& file, size_t k) const {
    const uint8_t kind = file.kinds[k];
    return kind == kUnusual ? file.unusual.at(static_cast<uint32_t>(k)).kind : file.kindTable[kind];
}

uint32_t LinkIndex::Id2Of(const EntryFile& file, size_t k) const {
    return file.id2ByKind ? KindOf(file, k).id2 : file.id2[k];
}

LinkIndexEntry LinkIndex::Unpack(const EntryFile& file, size_t k) const {
    LinkIndexEntry entry;
    entry.id1 = texts_.Get(file.id1[k]);
    entry.id2 = texts_.Get(Id2Of(file, k));
    entry.recordNumber = file.recordNumber[k];
    const Kind& kind = KindOf(file, k);
    entry.flag = kind.flag;
    entry.tag = kind.tag;
    if (file.kinds[k] == kUnusual) {
        const Numbers& numbers = file.unusual.at(static_cast<uint32_t>(k));
        entry.offset = numbers.offset;
        entry.length = numbers.length;
        return entry;
    }
    const RecordOffsetEntry own = OffsetOf(entry.recordNumber);
    entry.offset = own.offset;
    entry.length = own.length;
    return entry;
}

size_t LinkIndex::EntryList::size() const {
    return index_->FileOf(file_).size();
}

LinkIndexEntry LinkIndex::EntryList::operator[](size_t k) const {
    return index_->Unpack(index_->FileOf(file_), k);
}

LinkIndexEntry LinkIndex::EntryList::at(size_t k) const {
    if (k >= size()) {
        throw std::out_of_range("link index entry");
    }
    return (*this)[k];
}

void LinkIndex::TextChains::Add(uint32_t text, size_t k) {
    if (last_.size() <= text) {
        last_.resize(static_cast<size_t>(text) + 1, -1);
    }
    const int32_t previous = last_[text];
    if (dense_) {
        previous_.push_back(previous);
    } else if (previous >= 0) {
        sparsePrevious_[static_cast<int32_t>(k)] = previous;
    }
    last_[text] = static_cast<int32_t>(k);
}

int32_t LinkIndex::TextChains::Previous(int32_t k) const {
    if (dense_) {
        return previous_[static_cast<size_t>(k)];
    }
    const auto found = sparsePrevious_.find(k);
    return found == sparsePrevious_.end() ? -1 : found->second;
}

LinkIndex::EntryNumbers LinkIndex::TextChains::Of(int64_t text) const {
    EntryNumbers numbers;
    if (text < 0 || static_cast<size_t>(text) >= last_.size()) {
        return numbers;
    }
    for (int32_t k = last_[static_cast<size_t>(text)]; k >= 0; k = Previous(k)) {
        numbers.push_back(static_cast<uint32_t>(k));
    }
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

int32_t LinkIndex::TextChains::First(int64_t text) const {
    if (text < 0 || static_cast<size_t>(text) >= last_.size()) {
        return -1;
    }
    int32_t first = last_[static_cast<size_t>(text)];
    for (int32_t k = first; k >= 0; k = Previous(k)) {
        first = k;
    }
    return first;
}

LinkIndex::EntryNumbers LinkIndex::Lookup(LinkFile which, TextView id, bool byId1) const {
    const EntryFile& file = FileOf(which);
    const int64_t text = texts_.Find(id);
    if (!byId1) {
        return which == LinkFile::kHost ? EntryNumbers() : file.byId2.Of(text);
    }
    return file.byId1.Of(text);
}

void LinkIndex::AppendRecordOffset(const RecordOffsetEntry& entry, uint8_t encoding) {
    std::string bytes(kOffsetEntrySize, '\0');
    PutInt32(bytes, 0, entry.offset);
    PutInt32(bytes, 4, entry.length);
    Write(offsetFile_, static_cast<long>(offsets_.size()) * kOffsetEntrySize, bytes);
    const auto k = static_cast<int32_t>(offsets_.size());
    offsets_.push_back(entry.offset);
    if (entry.length >= 0 && entry.length < kLongRecord) {
        lengths_.push_back(static_cast<uint16_t>(entry.length));
    } else {
        lengths_.push_back(kLongRecord);
        longLengths_[k] = entry.length;
    }
    encodings_.push_back(encoding);
}

RecordOffsetEntry LinkIndex::OffsetOf(int32_t recordNumber) const {
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return {};
    }
    const auto k = static_cast<size_t>(recordNumber - 1);
    const uint16_t length = lengths_[k];
    return {offsets_[k], length == kLongRecord ? longLengths_.at(static_cast<int32_t>(k))
                                               : static_cast<int32_t>(length)};
}

uint8_t LinkIndex::EncodingOf(int32_t recordNumber) const {
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return 0;
    }
    return encodings_[static_cast<size_t>(recordNumber - 1)];
}

void LinkIndex::SetEncodingOf(int32_t recordNumber, uint8_t encoding) {
    if (recordNumber >= 1 && recordNumber <= RecordCount()) {
        encodings_[static_cast<size_t>(recordNumber - 1)] = encoding;
    }
}

LinkIndex::EntryNumbers LinkIndex::EntriesLinkingTo(LinkFile file, TextView id) const {
    return Lookup(file, id, false);
}

LinkIndex::EntryNumbers LinkIndex::EntriesFrom(LinkFile file, TextView id) const {
    return Lookup(file, id, true);
}

void LinkIndex::AppendLink(LinkFile file, LinkIndexEntry entry) {
    if (file == LinkFile::kHost) {
        AppendHostEntry(std::move(entry));
        return;
    }
    entry.id1 = CutId(entry.id1);
    entry.id2 = CutId(entry.id2);
    EntryFile& entries = FileOf(file);
    const size_t k = entries.size();
    Write(SlotOf(file), static_cast<long>(k) * kLinkEntrySize, EncodeLinkEntry(entry));
    Keep(entries, k, entry);
    entries.byId1.Add(texts_.TrimmedOf(entries.id1[k]), k);
    entries.byId2.Add(texts_.TrimmedOf(entries.id2[k]), k);
}

long LinkIndex::FindHostEntry(TextView id) const {
    return host_.byId1.First(texts_.Find(id));
}

long LinkIndex::FindHostEntryOfType(TextView id, int32_t type) const {
    for (const uint32_t k : host_.byId1.Of(texts_.Find(id))) {
        if (KindOf(host_, k).tag == type) {
            return static_cast<long>(k);
        }
    }
    return -1;
}

void LinkIndex::AppendHostEntry(LinkIndexEntry entry) {
    entry.id1 = CutId(entry.id1);
    entry.id2 = CutId(entry.id2);
    const size_t k = host_.size();
    Write(hostFile_, static_cast<long>(k) * kLinkEntrySize, EncodeLinkEntry(entry));
    Keep(host_, k, entry);
    host_.byId1.Add(texts_.TrimmedOf(host_.id1[k]), k);
}

void LinkIndex::RewriteHostEntry(size_t k, const LinkIndexEntry& entry) {
    if (k >= host_.size()) {
        return;
    }
    LinkIndexEntry e = entry;
    e.id1 = CutId(e.id1);
    e.id2 = CutId(e.id2);
    Write(hostFile_, static_cast<long>(k) * kLinkEntrySize, EncodeLinkEntry(e));
    // The entry stays where its first id1 put it in the lookups.
    Keep(host_, k, e);
}

namespace {

// What the indexers read of a record, read once: its identifier, its leader codes and
// the link tags its directory names.
struct LinkFacts {
    Text ownUntrimmed;  // the first 001, at most 199 characters
    Text own;           // the same, trimmed of blanks
    char16_t level = 0;
    char16_t hierarchy = 0;
    // The tags 400-499 that some directory entry names (by their last two digits). A tag
    // that is not there has no field, so the walk for it is passed over.
    std::bitset<100> named;
};

std::bitset<100> NamedLinkTags(TextView record) {
    std::bitset<100> named;
    const size_t end = record.find(kFieldTerminator);
    if (end == TextView::npos || end < static_cast<size_t>(kLeaderLength)) {
        return named;
    }
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    for (size_t at = kLeaderLength; at + 3 <= end; at += kDirectoryEntryLength) {
        if (record[at] == u'4' && digit(record[at + 1]) && digit(record[at + 2])) {
            named.set(static_cast<size_t>((record[at + 1] - u'0') * 10 + (record[at + 2] - u'0')));
        }
    }
    return named;
}

LinkFacts FactsOf(TextView record) {
    LinkFacts facts;
    GetFieldMax(u"001", record, facts.ownUntrimmed, 1, 200);
    TrimBlanks(facts.ownUntrimmed, facts.own);
    facts.level = CharAt(record, 8);
    facts.hierarchy = CharAt(record, 9);
    facts.named = NamedLinkTags(record);
    return facts;
}

// Whether the walk for a tag can find a field; only the tags 400-499 are known.
bool Names(const LinkFacts& facts, int tag) {
    return tag < 400 || tag > 499 || facts.named.test(static_cast<size_t>(tag - 400));
}

// Calls f with each link identifier of a field: the value of every $1 that begins
// "001", untrimmed, cut to kLinkIdMax; the walk ends at a marker with no code after it.
template <typename F>
void ForEachFieldLinkId(TextView field, F&& f) {
    TextView rest = field;
    while (!rest.empty()) {
        const size_t mark = rest.find(kSubfieldMarker);
        if (mark == TextView::npos || mark + 1 >= rest.size()) {
            return;
        }
        const char16_t code = rest[mark + 1];
        const TextView after = rest.substr(mark + 2);
        const size_t next = after.find(kSubfieldMarker);
        const TextView value = next == TextView::npos ? after : after.substr(0, next);
        rest = next == TextView::npos ? TextView{} : after.substr(next);
        if (code == u'1' && StartsWith(value, u"001") == 1) {
            f(value.substr(3, kLinkIdMax));
        }
    }
}

// Calls f with each link identifier of the record's fields with one tag, in order; the
// walk ends at the first missing or empty occurrence.
template <typename F>
void ForEachLinkId(TextView record, TextView tag, F&& f) {
    Text field;
    for (int n = 1;; ++n) {
        if (GetFieldLength(tag, record, n) < 0) {
            return;
        }
        GetField(tag, record, field, n);
        if (field.empty()) {
            return;
        }
        ForEachFieldLinkId(field, f);
    }
}

}  // namespace

std::vector<Text> LinkIdentifiers(TextView record, TextView tag) {
    std::vector<Text> ids;
    ForEachLinkId(record, tag, [&ids](TextView id) { ids.emplace_back(id); });
    return ids;
}

TextView OwnIdentifierOf(TextView record) {
    const TextView id = FieldMaxOf(u"001", record, 1, 200);
    const size_t first = id.find_first_not_of(kBlank);
    if (first == TextView::npos) {
        return id;  // empty or blanks only: as it stands, as TrimBlanks leaves it
    }
    return id.substr(first, id.find_last_not_of(kBlank) - first + 1);
}

Text OwnIdentifier(TextView record) {
    return Text(OwnIdentifierOf(record));
}

namespace {

LinkIndexEntry RecordData(TextView id1, TextView id2, int32_t flag, int32_t tag, int recordNumber) {
    return LinkIndexEntry{Text(id1),           Text(id2),          flag, tag, recordNumber,
                          g_indexEntry.offset, g_indexEntry.length};
}

// A 461 link to identifier id.
void RegisterSetLink(LinkIndex& index, TextView id) {
    const long k = index.FindHostEntry(id);
    if (k < 0) {
        index.AppendHostEntry({Text(id), kMarkLinkOnly, 1, kHostEntryPlaceholder, 0, 0, 0});
        return;
    }
    LinkIndexEntry e = index.Entries(LinkFile::kHost)[static_cast<size_t>(k)];
    if (e.tag == kHostEntryHost) {
        e.tag = kHostEntrySet;
    } else if (e.tag == kHostEntryPlaceholder && e.id2 == kMarkRecordOnly) {
        e.tag = kHostEntrySet;
        e.flag = 1;
        e.id2 = kMarkBoth;
    } else {
        return;
    }
    index.RewriteHostEntry(static_cast<size_t>(k), e);
}

// A record with Leader/08 "1" met.
void RegisterSetRecord(LinkIndex& index, TextView id, int recordNumber) {
    const long k = index.FindHostEntry(id);
    if (k < 0) {
        index.AppendHostEntry(
            RecordData(id, kMarkRecordOnly, 0, kHostEntryPlaceholder, recordNumber));
        return;
    }
    const LinkIndexEntry& e = index.Entries(LinkFile::kHost)[static_cast<size_t>(k)];
    if (e.tag == kHostEntryPlaceholder && e.flag == 1) {
        index.RewriteHostEntry(static_cast<size_t>(k),
                               RecordData(id, kMarkBoth, e.flag, kHostEntrySet, recordNumber));
    }
}

// An analytic link (463 or 423) to identifier id.
void RegisterAnalyticLink(LinkIndex& index, TextView id) {
    const long k = index.FindHostEntry(id);
    if (k < 0) {
        index.AppendHostEntry({Text(id), kMarkLinkOnly, 0, kHostEntryPlaceholder, 0, 0, 0});
        return;
    }
    LinkIndexEntry e = index.Entries(LinkFile::kHost)[static_cast<size_t>(k)];
    if (e.tag == kHostEntrySet) {
        e.tag = kHostEntryHost;
    } else if (e.tag == kHostEntryPlaceholder && e.id2 == kMarkRecordOnly) {
        e.tag = kHostEntryHost;
        e.id2 = kMarkBoth;
    } else {
        return;
    }
    index.RewriteHostEntry(static_cast<size_t>(k), e);
}

// A record with Leader/08 "1" or "2" met.
void RegisterHostRecord(LinkIndex& index, TextView id, int recordNumber) {
    const long k = index.FindHostEntry(id);
    if (k < 0) {
        index.AppendHostEntry(
            RecordData(id, kMarkRecordOnly, 0, kHostEntryPlaceholder, recordNumber));
        return;
    }
    const LinkIndexEntry& e = index.Entries(LinkFile::kHost)[static_cast<size_t>(k)];
    if (e.tag == kHostEntryPlaceholder) {
        index.RewriteHostEntry(static_cast<size_t>(k),
                               RecordData(id, kMarkBoth, e.flag, kHostEntryHost, recordNumber));
    }
}

}  // namespace

namespace {

// The set links of a record with Leader/09 "2", and the set record a record with "1" is.
// Gives the status of IndexSetLinks.
int IndexSetLinksOf(TextView record, const LinkFacts& facts, int recordNumber) {
    int status = 0;
    if (facts.hierarchy == u'2') {
        if (facts.level != u'a' && Names(facts, 461)) {
            ForEachLinkId(record, u"461", [&](TextView set) {
                g_linkIndex->AppendLink(LinkFile::kSet,
                                        RecordData(facts.own, set, 0, 461, recordNumber));
                RegisterSetLink(*g_linkIndex, set);
            });
        }
        if (!Names(facts, 461) || GetFieldLength(u"461", record, 1) < 0) {
            status = 2;
        }
    }
    if (facts.hierarchy == u'1') {
        RegisterSetRecord(*g_linkIndex, facts.own, recordNumber);
    }
    return status;
}

void IndexAnalyticLinksOf(TextView record, const LinkFacts& facts, int recordNumber, TextView tag) {
    if (facts.level == u'a' && facts.hierarchy == u'2' && Names(facts, DigitTagNumber(tag))) {
        ForEachLinkId(record, tag, [&](TextView host) {
            g_linkIndex->AppendLink(LinkFile::kAnalytic,
                                    RecordData(facts.own, host, 0, 463, recordNumber));
            RegisterAnalyticLink(*g_linkIndex, host);
        });
    }
    if (facts.hierarchy == u'1' || facts.hierarchy == u'2') {
        RegisterHostRecord(*g_linkIndex, facts.own, recordNumber);
    }
}

void IndexOtherLinksOf(TextView record, const LinkFacts& facts, int recordNumber) {
    static const std::vector<Text> tagTexts = [] {
        std::vector<Text> texts;
        for (int tag : kOtherLinkTags) {
            texts.push_back(FromAscii(std::to_string(tag)));
        }
        return texts;
    }();
    for (size_t k = 0; k < kOtherLinkTags.size(); ++k) {
        if (!Names(facts, kOtherLinkTags[k])) {
            continue;
        }
        ForEachLinkId(record, tagTexts[k], [&](TextView linked) {
            g_linkIndex->AppendLink(LinkFile::kOther, RecordData(facts.ownUntrimmed, linked, 0,
                                                                 kOtherLinkTags[k], recordNumber));
        });
    }
}

}  // namespace

void IndexSetLinks(TextView record, int recordNumber, int& status) {
    status = 0;
    if (g_linkIndex != nullptr) {
        status = IndexSetLinksOf(record, FactsOf(record), recordNumber);
    }
}

void IndexAnalyticLinks(TextView record, int recordNumber, TextView tag, int& status) {
    status = 0;
    if (g_linkIndex != nullptr) {
        IndexAnalyticLinksOf(record, FactsOf(record), recordNumber, tag);
    }
}

void IndexOtherLinks(TextView record, int recordNumber, int& status) {
    status = 0;
    if (g_linkIndex != nullptr) {
        IndexOtherLinksOf(record, FactsOf(record), recordNumber);
    }
}

void IndexRecordLinks(TextView record, int recordNumber) {
    if (g_linkIndex == nullptr) {
        return;
    }
    const LinkFacts facts = FactsOf(record);
    IndexSetLinksOf(record, facts, recordNumber);
    IndexAnalyticLinksOf(record, facts, recordNumber, u"463");
    IndexAnalyticLinksOf(record, facts, recordNumber, u"423");
    IndexOtherLinksOf(record, facts, recordNumber);
}

namespace {
int FirstLinkId(TextView record, TextView tag, bool analytic, Text& out) {
    const bool isAnalytic = CharAt(record, 8) == u'a';
    if (CharAt(record, 9) == u'2' && isAnalytic == analytic) {
        const std::vector<Text> ids = LinkIdentifiers(record, tag);
        if (!ids.empty()) {
            out = ids.front();
            return 1;
        }
    }
    out.clear();
    return 0;
}
}  // namespace

int GetSetRecordId(TextView record, Text& out) {
    return FirstLinkId(record, u"461", false, out);
}

int GetHostRecordId(TextView record, Text& out) {
    return FirstLinkId(record, u"463", true, out);
}

bool FetchIndexedRecord(int32_t recordNumber, RecordText& out) {
    out.clear();
    if (g_linkIndex == nullptr || !g_recordFetcher) {
        return false;
    }
    const RecordOffsetEntry entry = g_linkIndex->OffsetOf(recordNumber);
    RecordLengthScope lengthOfFetched(entry.length);
    const bool ok = g_recordFetcher(recordNumber, entry, out);
    if (!ok) {
        out.clear();
    }
    return ok;
}

namespace {
void ReadHostEntryRecord(const LinkIndexEntry& host, Text& out) {
    if (!g_recordFetcher) {
        out.clear();
        return;
    }
    RecordLengthScope lengthOfFetched(host.length);
    if (!g_recordFetcher(host.recordNumber, {host.offset, host.length}, out)) {
        out.clear();
    }
}
}  // namespace

void LoadSetRecord(TextView ownId, Text& out) {
    out.clear();
    if (g_linkIndex == nullptr) {
        return;
    }
    const auto& links = g_linkIndex->Entries(LinkFile::kSet);
    for (size_t k : g_linkIndex->EntriesFrom(LinkFile::kSet, ownId)) {
        const LinkIndexEntry& link = links[k];
        const Text setId = Trimmed(link.id2);
        if (link.tag != 461 || setId == kMarkBoth) {
            continue;
        }
        const long h = g_linkIndex->FindHostEntryOfType(setId, kHostEntrySet);
        if (h < 0) {
            continue;
        }
        const LinkIndexEntry& host = g_linkIndex->Entries(LinkFile::kHost)[static_cast<size_t>(h)];
        if (g_multiVolumeLinks.empty()) {
            g_multiVolumeLinks.push_back(0);
        }
        g_multiVolumeLinks[0] = host.recordNumber;
        ReadHostEntryRecord(host, out);
        return;
    }
}

void LoadHostRecordById(TextView hostId, Text& out) {
    out.clear();
    if (g_linkIndex == nullptr) {
        return;
    }
    const long h = g_linkIndex->FindHostEntryOfType(hostId, kHostEntryHost);
    if (h >= 0) {
        ReadHostEntryRecord(g_linkIndex->Entries(LinkFile::kHost)[static_cast<size_t>(h)], out);
    }
}

}  // namespace vorlane
