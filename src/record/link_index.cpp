#include "record/link_index.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "record/parsed_record.h"
#include "record/record_caches.h"
#include "record/shown_record.h"
#include "sys/file_io.h"
#include "sys/simd.h"
#include "sys/utf8.h"
#include "sys/worker_processes.h"

namespace vorlane {

namespace {
constexpr std::array<int, 25> kOtherLinkTagList = {421, 422, 430, 440, 431, 441, 432, 442, 433,
                                                   443, 434, 444, 436, 446, 451, 452, 453, 454,
                                                   455, 456, 462, 470, 488, 481, 482};
}  // namespace

const std::vector<int> kOtherLinkTags(kOtherLinkTagList.begin(), kOtherLinkTagList.end());

namespace {

// The work files are sought with the stream's long positions: a link file of a large
// input passes 2 GiB.
static_assert(sizeof(long) >= sizeof(int64_t), "work file positions past 2 GiB");

// A work file's bytes go out in blocks of this size, each beginning and ending on the
// file's block boundaries (the tail of a block's last entry waits for the next): few
// writes for a large file, little memory for six of them, and whole pages of the
// system's file cache filled at once (large ones where it takes them), which costs the
// system less to fill, and to free when the file is deleted, than writes that begin and
// end inside a page. A power of two.
constexpr size_t kWriteBlock = size_t{1} << 18;
// A file's bytes that wait to go out: less than a block, and what one append adds.
constexpr size_t kPendingRoom = kWriteBlock + kLinkEntrySize;

constexpr TextView kMarkBoth = u"NULL";
constexpr TextView kMarkLinkOnly = u"NULL-1";
constexpr TextView kMarkRecordOnly = u"NULL-0";

// A signed number of the work files' layouts, little-endian whatever the host's order.
template <typename Signed>
void PutLittleEndian(char* bytes, Signed value) {
    using Unsigned = std::make_unsigned_t<Signed>;
    const auto v = static_cast<Unsigned>(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &v, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof v; ++i) {
            bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
}

template <typename Signed>
Signed GetLittleEndian(const char* bytes) {
    using Unsigned = std::make_unsigned_t<Signed>;
    Unsigned v = 0;
    for (size_t i = 0; i < sizeof v; ++i) {
        v |= static_cast<Unsigned>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return static_cast<Signed>(v);
}

void PutId(char* bytes, TextView id) {
    const TextView cut = id.substr(0, kLinkIdMax);
    for (size_t i = 0; i < cut.size(); ++i) {
        bytes[2 * i] = static_cast<char>(cut[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(cut[i] >> 8);
    }
}

// The numbers of an entry's layout after its two identifiers: three 32-bit ones, then
// the record's offset and length, 64-bit each.
void PutNumbers(char* bytes, int32_t flag, int32_t tag, int32_t recordNumber, int64_t offset,
                int64_t length) {
    PutLittleEndian<int32_t>(bytes + 800, flag);
    PutLittleEndian<int32_t>(bytes + 804, tag);
    PutLittleEndian<int32_t>(bytes + 808, recordNumber);
    PutLittleEndian<int64_t>(bytes + 812, offset);
    PutLittleEndian<int64_t>(bytes + 820, length);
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

}  // namespace

std::string EncodeLinkEntry(const LinkIndexEntry& entry) {
    std::string bytes(kLinkEntrySize, '\0');
    PutId(bytes.data(), entry.id1);
    PutId(bytes.data() + 400, entry.id2);
    PutNumbers(bytes.data(), entry.flag, entry.tag, entry.recordNumber, entry.offset, entry.length);
    return bytes;
}

LinkIndexEntry DecodeLinkEntry(const char* bytes) {
    LinkIndexEntry e;
    e.id1 = GetId(bytes);
    e.id2 = GetId(bytes + 400);
    e.flag = GetLittleEndian<int32_t>(bytes + 800);
    e.tag = GetLittleEndian<int32_t>(bytes + 804);
    e.recordNumber = GetLittleEndian<int32_t>(bytes + 808);
    e.offset = GetLittleEndian<int64_t>(bytes + 812);
    e.length = GetLittleEndian<int64_t>(bytes + 820);
    return e;
}

std::unique_ptr<LinkIndex> LinkIndex::Create(const std::string& folder, std::string& error) {
    std::unique_ptr<LinkIndex> index(new LinkIndex());
    index->folder_ = folder;
    index->writer_ = std::make_unique<sys::BlockWriter>(kPendingRoom);
    // On one processor a thread of the writer's could only take turns with the scan:
    // the blocks are written in place, from the one room each file keeps.
    index->writesBehind_ = sys::UsableProcessorCount() > 1;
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
        std::setvbuf(f.slot->stream, nullptr, _IONBF, 0);
        f.slot->pending = index->writer_->TakeBlock();
        if (f.slot->pending == nullptr) {
            throw std::bad_alloc();
        }
    }
    const auto slots = index->Slots();
    for (size_t k = 0; k < slots.size(); ++k) {
        slots[k]->tag = static_cast<int>(k);
    }
    index->AddMarks();
    return index;
}

std::unique_ptr<LinkIndex> LinkIndex::CreateInMemory() {
    std::unique_ptr<LinkIndex> index(new LinkIndex());
    index->AddMarks();
    return index;
}

void LinkIndex::AddMarks() {
    markBoth_ = texts_.Add(kMarkBoth);
    markLinkOnly_ = texts_.Add(kMarkLinkOnly);
    markRecordOnly_ = texts_.Add(kMarkRecordOnly);
}

LinkIndex::~LinkIndex() {
    for (FileSlot* slot : Slots()) {
        if (slot->stream != nullptr) {
            WritePending(*slot);
        }
    }
    if (writer_ != nullptr) {
        writer_->Drain();
    }
    for (FileSlot* slot : Slots()) {
        if (slot->stream != nullptr) {
            std::fclose(slot->stream);
        }
        if (writer_ != nullptr) {
            writer_->GiveBack(slot->pending);
        }
    }
}

std::array<LinkIndex::FileSlot*, 6> LinkIndex::Slots() {
    return {&offsetFile_, &setFile_, &hostFile_, &file464_, &analyticFile_, &otherFile_};
}

void LinkIndex::WaitForWriter() {
    if (!writesBehind_) {
        return;
    }
    writer_->Wait();
    if (const sys::BlockWriter::Failure failure = writer_->failure(); failure.error != 0) {
        NoteWriteFailure(*Slots()[static_cast<size_t>(failure.tag)], failure.error);
    }
}

void LinkIndex::NoteWriteFailure(const FileSlot& slot, int error) {
    if (error_.empty()) {
        error_ = "Ошибка записи рабочего файла " + slot.name + ": " +
                 sys::EncodeUtf8(sys::DescribeSystemError(error));
    }
}

void LinkIndex::WritePending(FileSlot& slot) {
    if (slot.pendingSize == 0) {
        return;
    }
    WritePendingPart(slot, slot.pendingSize);
}

void LinkIndex::WritePendingPart(FileSlot& slot, size_t count) {
    if (char* next = error_.empty() && writesBehind_ ? writer_->TakeBlock() : nullptr;
        next != nullptr) {
        // The part goes to the writer in its block; what follows it waits at the start of
        // a fresh one.
        std::memcpy(next, slot.pending + count, slot.pendingSize - count);
        writer_->Queue(::fileno(slot.stream), static_cast<uint64_t>(slot.pendingAt), slot.pending,
                       count, &slot.room, slot.tag);
        slot.pending = next;
        if (const sys::BlockWriter::Failure failure = writer_->failure(); failure.error != 0) {
            WaitForWriter();
        }
    } else {
        WaitForWriter();
        if (error_.empty()) {
            slot.room.Before(::fileno(slot.stream), static_cast<uint64_t>(slot.pendingAt) + count);
        }
        if (error_.empty() && (std::fseek(slot.stream, slot.pendingAt, SEEK_SET) != 0 ||
                               std::fwrite(slot.pending, 1, count, slot.stream) != count)) {
            NoteWriteFailure(slot, errno);
        }
        std::memmove(slot.pending, slot.pending + count, slot.pendingSize - count);
    }
    slot.pendingSize -= count;
    slot.pendingAt += static_cast<long>(count);
}

char* LinkIndex::AppendRoom(FileSlot& slot, size_t count) {
    // Less than a block waits after each append (WriteWholeBlock), so the room is there;
    // were it not, what waits goes out first.
    if (slot.pendingSize + count > kPendingRoom) {
        WritePending(slot);
    }
    return slot.pending + slot.pendingSize;
}

void LinkIndex::WriteWholeBlock(FileSlot& slot) {
    // The bytes from pendingAt to the end of the file's block it lies in.
    const size_t blockLeft = kWriteBlock - static_cast<size_t>(slot.pendingAt) % kWriteBlock;
    if (slot.pendingSize >= blockLeft) {
        WritePendingPart(slot, blockLeft);
    }
}

bool LinkIndex::PutAt(FileSlot& slot, long position, std::string_view bytes) {
    // The stream is unbuffered and never read: a write at a place leaves nothing of it
    // to mend, and its own position is set before each of its writes.
    const int fd = ::fileno(slot.stream);
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(position));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        position += static_cast<long>(n);
    }
    return true;
}

void LinkIndex::Write(FileSlot& slot, long position, std::string_view bytes) {
    if (!error_.empty() || slot.stream == nullptr || filesLater_) {
        return;
    }
    const long pendingEnd = slot.PendingEnd();
    if (position == pendingEnd && bytes.size() <= kLinkEntrySize) {
        std::memcpy(AppendRoom(slot, bytes.size()), bytes.data(), bytes.size());
        slot.pendingSize += bytes.size();
        WriteWholeBlock(slot);
        return;
    }
    if (position >= slot.pendingAt && position + static_cast<long>(bytes.size()) <= pendingEnd) {
        // An entry rewritten before it has gone out.
        std::memcpy(slot.pending + (position - slot.pendingAt), bytes.data(), bytes.size());
        return;
    }
    if (position >= 0 && position + static_cast<long>(bytes.size()) <= slot.pendingAt) {
        // An entry rewritten after it has gone out (a host entry named again later): put
        // where it stands once its block is written, and what waits goes on waiting for
        // its whole block, instead of going out in part before it.
        WaitForWriter();
        if (error_.empty() && !PutAt(slot, position, bytes)) {
            NoteWriteFailure(slot, errno);
        }
        return;
    }
    WritePending(slot);
    WaitForWriter();
    if (error_.empty() &&
        (std::fseek(slot.stream, position, SEEK_SET) != 0 ||
         std::fwrite(bytes.data(), 1, bytes.size(), slot.stream) != bytes.size())) {
        NoteWriteFailure(slot, errno);
    }
    if (std::fseek(slot.stream, 0, SEEK_END) == 0) {
        const long end = std::ftell(slot.stream);
        slot.pendingAt = end >= 0 ? end : slot.pendingAt;
    }
}

void LinkIndex::WriteEntry(FileSlot& slot, size_t k, const Packed& entry) {
    if (!error_.empty() || slot.stream == nullptr || filesLater_) {
        return;
    }
    const long position = static_cast<long>(k) * kLinkEntrySize;
    const long pendingEnd = slot.PendingEnd();
    if (position == pendingEnd) {
        // Encoded where it waits, every byte written once.
        Encode(entry, AppendRoom(slot, kLinkEntrySize));
        slot.pendingSize += kLinkEntrySize;
        WriteWholeBlock(slot);
        return;
    }
    if (position >= slot.pendingAt && position + kLinkEntrySize <= pendingEnd) {
        Encode(entry, slot.pending + (position - slot.pendingAt));
        return;
    }
    char bytes[kLinkEntrySize];
    Encode(entry, bytes);
    Write(slot, position, std::string_view(bytes, kLinkEntrySize));
}

namespace {
// Zero, read where the compiler cannot see it: the stores of ClearFrom stay stores of
// words, never turned into a string store (which a profile-guided build chooses for a
// clear of a few hundred bytes).
volatile uint64_t g_zeroWord = 0;

// Clears from from up to end, and up to fifteen bytes past end: thirty-two bytes a step,
// then sixteen.
void ClearFrom(char* from, const char* end) {
    const uint64_t zero = g_zeroWord;
    for (; from + 32 <= end; from += 32) {
        for (size_t word = 0; word < 4; ++word) {
            std::memcpy(from + 8 * word, &zero, sizeof zero);
        }
    }
    for (; from < end; from += 16) {
        std::memcpy(from, &zero, sizeof zero);
        std::memcpy(from + 8, &zero, sizeof zero);
    }
}
}  // namespace

void LinkIndex::Encode(const Packed& entry, char* out) const {
    // Each identifier's 400 bytes: its units (at most kLinkIdMax, as every text is kept:
    // 398 bytes), then zeros. Only the zeros after the units are stored, each clear going
    // past its end into what is written after it (the second identifier, the numbers),
    // by stores of words: a string store of the same bytes takes several times as long on
    // some processors (AMD EPYC).
    constexpr size_t kIdBytes = 400;
    static_assert(2 * kLinkIdMax <= kIdBytes && 2 * kIdBytes + 16 <= kLinkEntrySize);
    ClearFrom(out + texts_.PutUtf16(entry.id1, out), out + kIdBytes);
    char* second = out + kIdBytes;
    ClearFrom(second + texts_.PutUtf16(entry.id2, second), second + kIdBytes);
    PutNumbers(out, entry.flag, entry.tag, entry.recordNumber, entry.offset, entry.length);
}

void LinkIndex::Flush() {
    for (FileSlot* slot : Slots()) {
        if (slot->stream != nullptr) {
            WritePending(*slot);
        }
    }
    WaitForWriter();
    if (writer_ != nullptr) {
        // No thread of the writer's outlives the scan: the processes forked after it copy
        // none.
        writer_->Drain();
    }
    for (FileSlot* slot : Slots()) {
        if (slot->stream != nullptr && std::fflush(slot->stream) != 0) {
            NoteWriteFailure(*slot, errno);
        }
    }
}

template <typename Encoder>
bool LinkIndex::WriteWhole(FileSlot& slot, size_t count, size_t size, char* block,
                           Encoder&& encode) {
    // In the blocks of the scan's writes, each beginning and ending on the file's block
    // boundaries: the tail of a block's last entry begins the next.
    const int fd = ::fileno(slot.stream);
    long at = 0;
    size_t held = 0;
    const auto put = [&](size_t bytes) {
        slot.room.Before(fd, static_cast<uint64_t>(at) + bytes);
        if (!PutAt(slot, at, std::string_view(block, bytes))) {
            NoteWriteFailure(slot, errno);
            return false;
        }
        std::memmove(block, block + bytes, held - bytes);
        held -= bytes;
        at += static_cast<long>(bytes);
        return true;
    };
    for (size_t k = 0; k < count; ++k) {
        encode(k, block + held);
        held += size;
        if (held >= kWriteBlock && !put(kWriteBlock)) {
            return false;
        }
    }
    return held == 0 || put(held);
}

void LinkIndex::WriteHeldFiles() {
    if (!error_.empty() || offsetFile_.stream == nullptr) {
        return;
    }
    const auto block = std::make_unique_for_overwrite<char[]>(kPendingRoom);
    const auto records = static_cast<size_t>(RecordCount());
    const bool offsets =
        WriteWhole(offsetFile_, records, kOffsetEntrySize, block.get(), [&](size_t k, char* out) {
            const RecordOffsetEntry entry = OffsetOf(static_cast<int32_t>(k + 1));
            PutLittleEndian<int64_t>(out, entry.offset);
            PutLittleEndian<int64_t>(out + 8, entry.length);
        });
    if (!offsets) {
        return;
    }
    // In the order of the slots; ISO464.SMH stays empty.
    for (const LinkFile which :
         {LinkFile::kSet, LinkFile::kHost, LinkFile::kAnalytic, LinkFile::kOther}) {
        const EntryFile& file = FileOf(which);
        if (!WriteWhole(SlotOf(which), file.size(), kLinkEntrySize, block.get(),
                        [&](size_t k, char* out) { Encode(PackedAt(file, k), out); })) {
            return;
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

inline LinkIndex::Texts::Stored LinkIndex::Texts::StoredOf(uint32_t number) const {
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

size_t LinkIndex::Texts::PutUtf16(uint32_t number, char* out) const {
    const Stored stored = StoredOf(number);
    if (stored.wide != nullptr && std::endian::native == std::endian::little) {
        std::memcpy(out, stored.wide, 2 * size_t{stored.length});
    } else if (stored.wide != nullptr) {
        for (size_t i = 0; i < stored.length; ++i) {
            out[2 * i] = static_cast<char>(stored.wide[i] & 0xFF);
            out[2 * i + 1] = static_cast<char>(stored.wide[i] >> 8);
        }
    } else {
        sys::simd::WidenToUtf16Le(std::string_view(stored.narrow, stored.length), out);
    }
    return 2 * stored.length;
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

uint32_t LinkIndex::Texts::HashOf(TextView text) {
    return HashText(text);
}

void LinkIndex::Texts::Prefetch(uint32_t hash) const {
    if (!slots_.empty()) {
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
}

int64_t LinkIndex::Texts::Find(TextView text) const {
    return FindHashed(text, HashText(text));
}

size_t LinkIndex::Texts::SlotOf(TextView text, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.numberPlusOne == 0 ||
            (slot.hash == hash && Equals(slot.numberPlusOne - 1, text))) {
            return at;
        }
    }
}

int64_t LinkIndex::Texts::FindHashed(TextView text, uint32_t hash) const {
    if (slots_.empty()) {
        return -1;
    }
    const Slot& slot = slots_[SlotOf(text, hash)];
    return static_cast<int64_t>(slot.numberPlusOne) - 1;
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

uint32_t LinkIndex::HashOfId(TextView id) {
    return HashText(id);
}

uint32_t LinkIndex::Texts::Add(TextView text) {
    text = text.substr(0, kLinkIdMax);
    return AddHashed(text, HashText(text));
}

uint32_t LinkIndex::Texts::AddHashed(TextView text, uint32_t hash) {
    // Room for one more first (at most seven tenths of the slots in use), so that the
    // walk that finds the text, or misses it, ends where it goes.
    if ((where_.size() + 1) * 10 > slots_.size() * 7) {
        Grow();
    }
    const size_t at = SlotOf(text, hash);
    if (slots_[at].numberPlusOne != 0) {
        return slots_[at].numberPlusOne - 1;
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
    const auto number = static_cast<uint32_t>(where_.size());
    where_.push_back(where);
    untrimmed_.push_back(false);
    slots_[at] = {number + 1, hash};
    if (const TextView trimmed = TrimmedBlanks(text); trimmed.size() != text.size()) {
        const uint32_t trimmedNumber = Add(trimmed);
        untrimmed_[number] = true;
        trimmed_[number] = trimmedNumber;
    }
    return number;
}

// ---- entries

void LinkIndex::Keep(EntryFile& file, size_t k, const Packed& entry) {
    const uint32_t id1 = entry.id1;
    const uint32_t id2 = entry.id2;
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
    } else if (k < file.size() && file.kinds[k] == kUnusual) {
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
    const RecordOffsetEntry place = PlaceIn(file, k);
    entry.offset = place.offset;
    entry.length = place.length;
    return entry;
}

RecordOffsetEntry LinkIndex::PlaceIn(const EntryFile& file, size_t k) const {
    if (file.kinds[k] == kUnusual) {
        const Numbers& numbers = file.unusual.at(static_cast<uint32_t>(k));
        return {numbers.offset, numbers.length};
    }
    return OffsetOf(file.recordNumber[k]);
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
    // Texts are numbered as they come, so the tables grow a few places at a time: one
    // by one is cheaper than a resize.
    while (last_.size() <= text) {
        last_.push_back(-1);
        if (!dense_) {
            first_.push_back(-1);
        }
    }
    const int32_t previous = last_[text];
    if (dense_) {
        previous_.push_back(previous);
    } else {
        while (next_.size() <= k) {
            next_.push_back(-1);
        }
        if (previous >= 0) {
            next_[static_cast<size_t>(previous)] = static_cast<int32_t>(k);
        } else {
            first_[text] = static_cast<int32_t>(k);
        }
    }
    last_[text] = static_cast<int32_t>(k);
}

LinkIndex::EntryNumbers LinkIndex::TextChains::Of(int64_t text) const {
    EntryNumbers numbers;
    auto add = [&numbers](size_t k) { numbers.push_back(static_cast<uint32_t>(k)); };
    ForEach(text, add);
    return numbers;
}

int32_t LinkIndex::TextChains::First(int64_t text) const {
    if (text < 0 || static_cast<size_t>(text) >= last_.size()) {
        return -1;
    }
    const auto t = static_cast<size_t>(text);
    if (!dense_) {
        return first_[t];
    }
    int32_t first = last_[t];
    for (int32_t k = first; k >= 0; k = previous_[static_cast<size_t>(k)]) {
        first = k;
    }
    return first;
}

LinkIndex::EntryNumbers LinkIndex::Lookup(LinkFile which, TextView id, bool byId1) const {
    const EntryFile& file = FileOf(which);
    const int64_t text = IdOf(id);
    if (!byId1) {
        return which == LinkFile::kHost ? EntryNumbers() : file.byId2.Of(text);
    }
    return file.byId1.Of(text);
}

void LinkIndex::AppendRecordOffset(const RecordOffsetEntry& entry, uint8_t encoding) {
    if (!filesLater_) {
        char bytes[kOffsetEntrySize];
        PutLittleEndian<int64_t>(bytes, entry.offset);
        PutLittleEndian<int64_t>(bytes + 8, entry.length);
        Write(offsetFile_, static_cast<long>(offsetLows_.size()) * kOffsetEntrySize,
              std::string_view(bytes, kOffsetEntrySize));
    }
    const auto k = static_cast<int32_t>(offsetLows_.size());
    const auto offset = static_cast<uint64_t>(entry.offset);
    offsetLows_.push_back(static_cast<uint32_t>(offset));
    const auto high = static_cast<uint32_t>(offset >> 32);
    if (high != (offsetHighs_.empty() ? 0 : offsetHighs_.back().high)) {
        offsetHighs_.push_back({k, high});
    }
    if (entry.length >= 0 && entry.length < kLongRecord) {
        lengths_.push_back(static_cast<uint16_t>(entry.length));
    } else {
        lengths_.push_back(kLongRecord);
        longLengths_[k] = entry.length;
    }
    encodings_.push_back(encoding);
    ownHashes_.push_back(0);
    lastOffset_ = entry;
}

void LinkIndex::PrefetchOwnIdOf(int32_t recordNumber) const {
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return;
    }
    if (const uint32_t hash = ownHashes_[static_cast<size_t>(recordNumber - 1)]; hash != 0) {
        texts_.Prefetch(hash);
    }
}

RecordOffsetEntry LinkIndex::OffsetOf(int32_t recordNumber) const {
    if (recordNumber < 1 || recordNumber > RecordCount()) {
        return {};
    }
    const auto k = static_cast<size_t>(recordNumber - 1);
    const uint16_t length = lengths_[k];
    uint64_t offset = offsetLows_[k];
    // The last change of the high bits at or before the record.
    const auto after = std::upper_bound(
        offsetHighs_.begin(), offsetHighs_.end(), static_cast<int32_t>(k),
        [](int32_t index, const OffsetHigh& change) { return index < change.from; });
    if (after != offsetHighs_.begin()) {
        offset |= static_cast<uint64_t>(std::prev(after)->high) << 32;
    }
    return {static_cast<int64_t>(offset), length == kLongRecord
                                              ? longLengths_.at(static_cast<int32_t>(k))
                                              : static_cast<int64_t>(length)};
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

LinkIndex::Packed LinkIndex::PackedOf(const LinkIndexEntry& entry) {
    return {texts_.Add(entry.id1), texts_.Add(entry.id2), entry.flag,  entry.tag,
            entry.recordNumber,    entry.offset,          entry.length};
}

void LinkIndex::AppendLink(LinkFile file, LinkIndexEntry entry) {
    AppendPacked(file, PackedOf(entry));
}

void LinkIndex::AppendPacked(LinkFile file, const Packed& entry) {
    EntryFile& entries = FileOf(file);
    const size_t k = entries.size();
    if (!filesLater_) {
        WriteEntry(SlotOf(file), k, entry);
    }
    Keep(entries, k, entry);
    entries.byId1.Add(texts_.TrimmedOf(entry.id1), k);
    if (file != LinkFile::kHost) {
        entries.byId2.Add(texts_.TrimmedOf(entry.id2), k);
    }
}

size_t LinkIndex::PutRecordsLinkingTo(LinkFile which, int64_t id, int32_t tag,
                                      std::vector<int>& list, size_t at) const {
    if (which == LinkFile::kHost) {
        return 0;
    }
    const EntryFile& file = FileOf(which);
    std::array<bool, 256> wanted{};
    for (size_t kind = 0; kind < file.kindTable.size(); ++kind) {
        wanted[kind] = file.kindTable[kind].tag == tag;
    }
    const auto matches = [&](size_t k) {
        const uint8_t kind = file.kinds[k];
        return kind == kUnusual ? file.unusual.at(static_cast<uint32_t>(k)).kind.tag == tag
                                : wanted[kind];
    };
    // Met last first: gathered, then put in order.
    std::vector<int>& found = g_recordCaches.linksFound;
    found.clear();
    file.byId2.ForEachBack(id, [&](size_t k) {
        if (matches(k)) {
            found.push_back(file.recordNumber[k]);
        }
    });
    if (list.size() < at + found.size()) {
        list.resize(at + found.size(), 0);
    }
    std::reverse_copy(found.begin(), found.end(), list.begin() + static_cast<std::ptrdiff_t>(at));
    return found.size();
}

int64_t LinkIndex::IdOf(TextView id) const {
    // Compared as bytes: the character comparison of the library goes one by one. An
    // empty view may have no data at all, which memcmp must not be given.
    if (recentKind_ != Recent::kNone && id.size() == recentId_.size() &&
        (id.empty() ||
         std::memcmp(id.data(), recentId_.data(), id.size() * sizeof(char16_t)) == 0)) {
        return recentKind_ == Recent::kNumber ? recentNumber_ : texts_.FindHashed(id, recentHash_);
    }
    return texts_.Find(id);
}

void LinkIndex::RememberLookup(TextView id, uint32_t hash) {
    recentId_.assign(id);
    recentKind_ = Recent::kHash;
    recentHash_ = hash;
}

long LinkIndex::FindHostEntry(TextView id) const {
    return host_.byId1.First(IdOf(id));
}

long LinkIndex::FindHostEntryOfType(TextView id, int32_t type) const {
    return FindHostEntryOfType(IdOf(id), type);
}

long LinkIndex::FindHostEntryOfType(int64_t id, int32_t type) const {
    long found = -1;
    auto first = [&](size_t k) {
        if (KindOf(host_, k).tag != type) {
            return true;
        }
        found = static_cast<long>(k);
        return false;
    };
    host_.byId1.ForEach(id, first);
    return found;
}

void LinkIndex::AppendHostEntry(LinkIndexEntry entry) {
    AppendPacked(LinkFile::kHost, PackedOf(entry));
}

void LinkIndex::RewriteHostEntry(size_t k, const LinkIndexEntry& entry) {
    if (k < host_.size()) {
        RewriteHostPacked(k, PackedOf(entry));
    }
}

void LinkIndex::RewriteHostPacked(size_t k, const Packed& entry) {
    if (!filesLater_) {
        WriteEntry(hostFile_, k, entry);
    }
    // The entry stays where its first id1 put it in the lookups.
    Keep(host_, k, entry);
}

LinkIndex::Packed LinkIndex::PackedAt(const EntryFile& file, size_t k) const {
    const Kind& kind = KindOf(file, k);
    const RecordOffsetEntry place = PlaceIn(file, k);
    return {file.id1[k],          Id2Of(file, k), kind.flag,   kind.tag,
            file.recordNumber[k], place.offset,   place.length};
}

namespace {

// What the indexers read of a record, read once: its identifier and its leader codes,
// with the record's parse to find the link fields by tag, or, for facts taken out of the
// record where it was decoded (ExtractRecordLinks), the link identifiers taken with them.
struct LinkFacts {
    const ParsedRecord* parsed = nullptr;
    std::u16string_view extractedIds;  // when parsed is null: the items of ExtractRecordLinks
    TextView ownUntrimmed;             // the first 001, at most 199 characters
    TextView own;                      // the same, trimmed of blanks
    uint32_t ownHash = 0;              // its hash in the index's lookup
    char16_t level = 0;
    char16_t hierarchy = 0;
    // The other link tags that some directory entry names, a bit each in the order of
    // kOtherLinkTags, and whether one names 423: a tag that is not there has no field,
    // so its walk is passed over.
    std::uint32_t otherLinks = 0;
    bool names423 = false;
};

constexpr std::uint32_t kBitOf423 = std::uint32_t{1} << kOtherLinkTagList.size();

// By the last two digits of a tag 400-499: its bit among the other link tags, kBitOf423
// for 423, 0 for the rest.
constexpr std::array<std::uint32_t, 100> kLinkTagBits = [] {
    std::array<std::uint32_t, 100> bits{};
    for (size_t k = 0; k < kOtherLinkTagList.size(); ++k) {
        bits[static_cast<size_t>(kOtherLinkTagList[k] - 400)] = std::uint32_t{1} << k;
    }
    bits[23] = kBitOf423;
    return bits;
}();

// The parse of a record for the indexers: the one in scope during a scan, else one made
// here (in the run's record caches, so that a caller without a scope allocates little).
const ParsedRecord& IndexParseOf(TextView record) {
    std::optional<ParsedRecord>& spare = g_recordCaches.indexParse;
    if (!spare) {
        spare.emplace();
    }
    return ParseOf(record, *spare);
}

LinkFacts FactsOf(TextView record, const LinkIndex* index) {
    LinkFacts facts;
    facts.parsed = &IndexParseOf(record);
    facts.ownUntrimmed = facts.parsed->FieldMax(u"001", 1, 200);
    facts.own = TrimmedBlanks(facts.ownUntrimmed);
    // The record's identifier is added or looked up once its links are indexed: its slot
    // is asked for now, while the directory is walked.
    facts.ownHash = LinkIndex::HashOfId(facts.own);
    if (index != nullptr) {
        index->PrefetchId(facts.ownHash);
    }
    facts.level = CharAt(record, 8);
    facts.hierarchy = CharAt(record, 9);
    std::uint32_t bits = 0;
    // Each tag that has entries once, not each entry: the bits say which tags are there.
    for (const int number : facts.parsed->UsedTags()) {
        const auto fromBlock4 = static_cast<unsigned>(number - 400);
        if (fromBlock4 < kLinkTagBits.size()) {
            bits |= kLinkTagBits[fromBlock4];
        }
    }
    facts.otherLinks = bits & (kBitOf423 - 1);
    facts.names423 = (bits & kBitOf423) != 0;
    return facts;
}

// Calls f with each link identifier of a field: the value of every $1 that begins
// "001", untrimmed, cut to kLinkIdMax; the walk ends at a marker with no code after it.
// A marker right after another's code is that code, not a subfield of its own.
template <typename F>
void ForEachFieldLinkId(const FieldView& field, F&& f) {
    const TextView text = field.text();
    const int count = field.MarkerCount();
    int k = 0;
    while (k < count) {
        const auto mark = static_cast<size_t>(field.Marker(k));
        if (mark + 1 >= text.size()) {
            return;
        }
        const char16_t code = text[mark + 1];
        const size_t from = mark + 2;
        int next = k + 1;
        while (next < count && static_cast<size_t>(field.Marker(next)) < from) {
            ++next;
        }
        const size_t end = next < count ? static_cast<size_t>(field.Marker(next)) : text.size();
        const TextView value = text.substr(from, end - from);
        if (code == u'1' && StartsWith(value, u"001") == 1) {
            f(value.substr(3, kLinkIdMax));
        }
        k = next;
    }
}

// Calls f with each link identifier of the record's fields with one tag, in order; the
// walk ends at the first missing or empty occurrence.
template <typename F>
void ForEachLinkId(const ParsedRecord& parsed, int tag, F&& f) {
    for (int n = 1;; ++n) {
        const DirectoryEntry* entry = parsed.Find(tag, n);
        if (entry == nullptr || !entry->hasLength) {
            return;
        }
        const FieldView field = parsed.Field(*entry);
        if (field.empty()) {
            return;
        }
        ForEachFieldLinkId(field, f);
    }
}

// Facts taken out of a record (ExtractRecordLinks), as units: its Leader/07 and Leader/08,
// the other link tags' bits (two units, low first) and whether it names 423; the length of
// its untrimmed identifier (at kExtractHead) and its units; then, for each link
// identifier, the tag of its field, its length and its units, the identifiers of each tag
// in the order ForEachLinkId gives them.
constexpr size_t kExtractHead = 5;

// The extracted facts' link identifiers of one tag, as ForEachLinkId gives them.
template <typename F>
void ForEachExtractedId(std::u16string_view items, int tag, F&& f) {
    while (items.size() >= 2) {
        const size_t length = items[1];
        if (items[0] == tag) {
            f(items.substr(2, length));
        }
        items.remove_prefix(2 + length);
    }
}

// ForEachLinkId of the record the facts are of.
template <typename F>
void ForEachLinkIdOf(const LinkFacts& facts, int tag, F&& f) {
    if (facts.parsed != nullptr) {
        ForEachLinkId(*facts.parsed, tag, f);
    } else {
        ForEachExtractedId(facts.extractedIds, tag, f);
    }
}

std::uint32_t TwoUnits(std::u16string_view units, size_t at) {
    return static_cast<std::uint32_t>(units[at]) | static_cast<std::uint32_t>(units[at + 1]) << 16;
}

}  // namespace

std::vector<Text> LinkIdentifiers(TextView record, TextView tag) {
    std::vector<Text> ids;
    const ParsedRecord& parsed = IndexParseOf(record);
    const auto add = [&ids](TextView id) { ids.emplace_back(id); };
    if (const int number = DigitTagNumber(tag); number >= 0) {
        ForEachLinkId(parsed, number, add);
        return ids;
    }
    // A tag that is not three digits is compared as text.
    for (int n = 1; parsed.FieldLength(tag, n) >= 0; ++n) {
        const FieldView field = parsed.Field(tag, n);
        if (field.empty()) {
            break;
        }
        ForEachFieldLinkId(field, add);
    }
    return ids;
}

TextView OwnIdentifierOf(TextView record) {
    return TrimmedBlanks(FieldMaxOf(u"001", record, 1, 200));
}

Text OwnIdentifier(TextView record) {
    return Text(OwnIdentifierOf(record));
}

// The indexers of the scan. An entry is written straight from the record's views and
// the index's own texts: nothing is built or copied per entry.
class LinkIndexer {
  public:
    LinkIndexer(LinkIndex& index, const LinkFacts& facts, int recordNumber)
        : index_(index), facts_(facts), recordNumber_(recordNumber) {}

    // The set links of a record with Leader/09 "2", and the set record a record with
    // "1" is.
    void SetLinks() {
        if (facts_.hierarchy == u'2' && facts_.level != u'a') {
            ForEachLinkIdOf(facts_, 461, [&](TextView set) {
                const uint32_t id = index_.texts_.Add(set);
                index_.AppendPacked(LinkFile::kSet, Own(id, 461));
                RegisterSetLink(id);
            });
        }
        if (facts_.hierarchy == u'1') {
            RegisterSetRecord();
        }
    }

    // With repeated, the record's registration as a host is made again right after with
    // nothing between that reaches its entry: a new entry is made as the second would
    // leave it.
    void AnalyticLinks(int tag, bool repeated = false) {
        if (facts_.level == u'a' && facts_.hierarchy == u'2') {
            ForEachLinkIdOf(facts_, tag, [&](TextView host) {
                const uint32_t id = index_.texts_.Add(host);
                index_.AppendPacked(LinkFile::kAnalytic, Own(id, 463));
                RegisterAnalyticLink(id);
            });
        }
        if (facts_.hierarchy == u'1' || facts_.hierarchy == u'2') {
            RegisterRecord(kHostEntryHost, false, repeated);
        }
    }

    void OtherLinks() {
        // The tags named, in the order of kOtherLinkTags.
        for (std::uint32_t bits = facts_.otherLinks; bits != 0; bits &= bits - 1) {
            const int tag = kOtherLinkTagList[static_cast<size_t>(std::countr_zero(bits))];
            ForEachLinkIdOf(facts_, tag, [&](TextView linked) {
                LinkIndex::Packed entry = Own(index_.texts_.Add(linked), tag);
                entry.id1 = OwnUntrimmedNumber();
                index_.AppendPacked(LinkFile::kOther, entry);
            });
        }
    }

    // The record's identifier is looked up next by the checks of the record: where the
    // links did not add it, its hash is kept for them, and its slot was asked for when
    // the record's facts were read, so that their search need not wait for the memory.
    void RememberOwn() {
        if (!ownKnown_) {
            index_.RememberLookup(facts_.own, facts_.ownHash);
        }
        if (recordNumber_ >= 1 && recordNumber_ <= index_.RecordCount()) {
            index_.ownHashes_[static_cast<size_t>(recordNumber_ - 1)] = facts_.ownHash;
        }
    }

  private:
    uint32_t OwnNumber() {
        if (!ownKnown_) {
            own_ = facts_.own.size() <= kLinkIdMax
                       ? index_.texts_.AddHashed(facts_.own, facts_.ownHash)
                       : index_.texts_.Add(facts_.own);
            ownKnown_ = true;
            index_.recentId_.assign(facts_.own);
            index_.recentKind_ = LinkIndex::Recent::kNumber;
            index_.recentNumber_ = own_;
        }
        return own_;
    }
    uint32_t OwnUntrimmedNumber() {
        if (!ownUntrimmedKnown_) {
            ownUntrimmed_ = index_.texts_.Add(facts_.ownUntrimmed);
            ownUntrimmedKnown_ = true;
        }
        return ownUntrimmed_;
    }
    // The offset entry of the record being indexed, as the index holds it (the scan has
    // just appended it): read once, at the record's first entry (most records write none).
    const RecordOffsetEntry& OwnOffset() {
        if (!ownOffsetKnown_) {
            ownOffset_ = recordNumber_ == index_.RecordCount() ? index_.lastOffset_
                                                               : index_.OffsetOf(recordNumber_);
            ownOffsetKnown_ = true;
        }
        return ownOffset_;
    }
    // An entry of the record being indexed, with its offset entry.
    LinkIndex::Packed Own(uint32_t id2, int32_t tag, int32_t flag = 0) {
        const RecordOffsetEntry& at = OwnOffset();
        return {OwnNumber(), id2, flag, tag, recordNumber_, at.offset, at.length};
    }

    // A 461 link to identifier id (a text number).
    void RegisterSetLink(uint32_t id) { RegisterLink(id, 1, kHostEntryHost, kHostEntrySet); }
    // An analytic link (463 or 423) to identifier id (a text number).
    void RegisterAnalyticLink(uint32_t id) { RegisterLink(id, 0, kHostEntrySet, kHostEntryHost); }
    // A record with Leader/08 "1" met.
    void RegisterSetRecord() { RegisterRecord(kHostEntrySet, true); }

    // A link of one type to identifier id: the host entry of the identifier, made with the
    // link's flag when there is none, takes the type when it has the other type or stands
    // for the record alone (then with the link's flag when that is set).
    void RegisterLink(uint32_t id, int32_t flag, int32_t otherType, int32_t type) {
        // The entry whose trimmed id1 is the link's text as it stands.
        const long k = index_.host_.byId1.First(id);
        if (k < 0) {
            index_.AppendPacked(LinkFile::kHost,
                                {id, index_.markLinkOnly_, flag, kHostEntryPlaceholder, 0, 0, 0});
            return;
        }
        LinkIndex::Packed e = index_.HostPackedOf(static_cast<size_t>(k));
        if (e.tag == otherType) {
            e.tag = type;
        } else if (e.tag == kHostEntryPlaceholder && e.id2 == index_.markRecordOnly_) {
            e.tag = type;
            e.flag = flag != 0 ? flag : e.flag;
            e.id2 = index_.markBoth_;
        } else {
            return;
        }
        index_.RewriteHostPacked(static_cast<size_t>(k), e);
    }

    // The record as one of a type (a record with Leader/08 "1" as a set, with "1" or "2"
    // as a host): its host entry, made when there is none, takes the type while it stands
    // for links alone (only links with the flag set, for a set). Made twice in a row, a
    // new entry takes the type at once.
    void RegisterRecord(int32_t type, bool flaggedOnly, bool twice = false) {
        const long k = index_.host_.byId1.First(OwnNumber());
        if (k < 0) {
            index_.AppendPacked(LinkFile::kHost,
                                twice ? Own(index_.markBoth_, type)
                                      : Own(index_.markRecordOnly_, kHostEntryPlaceholder));
            return;
        }
        const LinkIndex::Kind kind = index_.KindOf(index_.host_, static_cast<size_t>(k));
        if (kind.tag == kHostEntryPlaceholder && (!flaggedOnly || kind.flag == 1)) {
            index_.RewriteHostPacked(static_cast<size_t>(k),
                                     Own(index_.markBoth_, type, kind.flag));
        }
    }

    LinkIndex& index_;
    const LinkFacts& facts_;
    int recordNumber_;
    uint32_t own_ = 0;
    uint32_t ownUntrimmed_ = 0;
    RecordOffsetEntry ownOffset_;
    bool ownKnown_ = false;
    bool ownUntrimmedKnown_ = false;
    bool ownOffsetKnown_ = false;
};

void IndexSetLinks(LinkIndex& index, TextView record, int recordNumber, int& status) {
    const LinkFacts facts = FactsOf(record, &index);
    LinkIndexer(index, facts, recordNumber).SetLinks();
    status = facts.hierarchy == u'2' && facts.parsed->FieldLength(u"461", 1) < 0 ? 2 : 0;
}

void IndexAnalyticLinks(LinkIndex& index, TextView record, int recordNumber, TextView tag,
                        int& status) {
    status = 0;
    LinkIndexer(index, FactsOf(record, &index), recordNumber).AnalyticLinks(DigitTagNumber(tag));
}

void IndexOtherLinks(LinkIndex& index, TextView record, int recordNumber, int& status) {
    status = 0;
    LinkIndexer(index, FactsOf(record, &index), recordNumber).OtherLinks();
}

namespace {
void IndexLinksOf(LinkIndex& index, const LinkFacts& facts, int recordNumber) {
    LinkIndexer indexer(index, facts, recordNumber);
    indexer.SetLinks();
    // The analytic links of 423 are all that could reach the record's host entry between
    // its two registrations.
    const bool links423 = facts.level == u'a' && facts.hierarchy == u'2' && facts.names423;
    indexer.AnalyticLinks(463, !links423);
    indexer.AnalyticLinks(423);
    indexer.OtherLinks();
    indexer.RememberOwn();
}
}  // namespace

void IndexRecordLinks(LinkIndex& index, TextView record, int recordNumber) {
    IndexLinksOf(index, FactsOf(record, &index), recordNumber);
}

void ExtractRecordLinks(TextView record, std::u16string& out) {
    const LinkFacts facts = FactsOf(record, nullptr);
    out.clear();
    out.push_back(facts.level);
    out.push_back(facts.hierarchy);
    out.push_back(static_cast<char16_t>(facts.otherLinks & 0xFFFF));
    out.push_back(static_cast<char16_t>(facts.otherLinks >> 16));
    out.push_back(facts.names423 ? u'1' : u'0');
    out.push_back(static_cast<char16_t>(facts.ownUntrimmed.size()));
    out.append(facts.ownUntrimmed);
    // Every tag an indexer may walk, whatever the leader says: the indexers choose.
    const auto keep = [&out](int tag) {
        return [&out, tag](TextView id) {
            out.push_back(static_cast<char16_t>(tag));
            out.push_back(static_cast<char16_t>(id.size()));
            out.append(id);
        };
    };
    for (const int tag : {461, 463, 423}) {
        ForEachLinkId(*facts.parsed, tag, keep(tag));
    }
    for (std::uint32_t bits = facts.otherLinks; bits != 0; bits &= bits - 1) {
        const int tag = kOtherLinkTagList[static_cast<size_t>(std::countr_zero(bits))];
        ForEachLinkId(*facts.parsed, tag, keep(tag));
    }
}

bool ExtractedLinksWhole(std::u16string_view extracted) {
    if (extracted.size() < kExtractHead + 1 || extracted[kExtractHead] > 200) {
        return false;
    }
    std::u16string_view items = extracted.substr(kExtractHead + 1);
    if (items.size() < extracted[kExtractHead]) {
        return false;
    }
    items.remove_prefix(extracted[kExtractHead]);
    while (!items.empty()) {
        if (items.size() < 2 || items[1] > kLinkIdMax || items.size() - 2 < items[1]) {
            return false;
        }
        items.remove_prefix(2 + size_t{items[1]});
    }
    return true;
}

void IndexExtractedLinks(LinkIndex& index, std::u16string_view extracted, int recordNumber) {
    LinkFacts facts;
    facts.level = extracted[0];
    facts.hierarchy = extracted[1];
    facts.otherLinks = TwoUnits(extracted, 2);
    facts.names423 = extracted[4] == u'1';
    const size_t ownLength = extracted[kExtractHead];
    facts.ownUntrimmed = extracted.substr(kExtractHead + 1, ownLength);
    facts.own = TrimmedBlanks(facts.ownUntrimmed);
    facts.ownHash = LinkIndex::HashOfId(facts.own);
    index.PrefetchId(facts.ownHash);
    facts.extractedIds = extracted.substr(kExtractHead + 1 + ownLength);
    IndexLinksOf(index, facts, recordNumber);
}

bool MayHaveLinksToIndex(std::string_view bytes, const ParsedRecordBytes& parsed) {
    // Leader/08 as the decoded text holds it: a byte above 0x7F before it may move it in a
    // record read as UTF-8.
    constexpr size_t kHierarchyAt = 8;
    if (bytes.size() <= kHierarchyAt) {
        return true;
    }
    for (size_t i = 0; i <= kHierarchyAt; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return true;
        }
    }
    if (bytes[kHierarchyAt] == '1' || bytes[kHierarchyAt] == '2') {
        return true;
    }
    // The entries' tag numbers are the decoded text's (FactsOf reads those).
    for (const DirectoryEntryBytes& entry : parsed.entries()) {
        if (entry.number >= 400 && entry.number <= 499) {
            return true;
        }
    }
    return false;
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

bool FetchIndexedRecord(const LinkIndex* index, int32_t recordNumber, RecordText& out) {
    out.clear();
    if (index == nullptr) {
        return false;
    }
    const RecordOffsetEntry entry = index->OffsetOf(recordNumber);
    RecordLengthScope lengthOfFetched(entry.length);
    const bool ok = index->ReadRecord(recordNumber, entry, out);
    if (!ok) {
        out.clear();
    }
    return ok;
}

namespace {
void ReadHostEntryRecord(const LinkIndex& index, const LinkIndexEntry& host, Text& out) {
    RecordLengthScope lengthOfFetched(host.length);
    if (!index.ReadRecord(host.recordNumber, {host.offset, host.length}, out)) {
        out.clear();
    }
}
}  // namespace

void LoadSetRecord(const LinkIndex* links, TextView ownId, Text& out) {
    out.clear();
    if (links == nullptr) {
        return;
    }
    const LinkIndex& index = *links;
    long h = -1;
    index.ForEachEntryFrom(LinkFile::kSet, index.IdOf(ownId), [&](size_t k) {
        if (index.TagOf(LinkFile::kSet, k) != 461) {
            return true;
        }
        const int64_t setId = index.TrimmedId2Of(LinkFile::kSet, k);
        if (!index.IdIs(setId, kMarkBoth)) {
            h = index.FindHostEntryOfType(setId, kHostEntrySet);
        }
        return h < 0;
    });
    if (h < 0) {
        return;
    }
    const LinkIndexEntry host = index.Entries(LinkFile::kHost)[static_cast<size_t>(h)];
    if (g_multiVolumeLinks.empty()) {
        g_multiVolumeLinks.push_back(0);
    }
    g_multiVolumeLinks[0] = host.recordNumber;
    ReadHostEntryRecord(index, host, out);
}

void LoadHostRecordById(const LinkIndex* links, TextView hostId, Text& out) {
    out.clear();
    if (links == nullptr) {
        return;
    }
    const long h = links->FindHostEntryOfType(hostId, kHostEntryHost);
    if (h >= 0) {
        ReadHostEntryRecord(*links, links->Entries(LinkFile::kHost)[static_cast<size_t>(h)], out);
    }
}

}  // namespace vorlane
