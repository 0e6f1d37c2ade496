#include "record/link_index.h"

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <gtest/gtest.h>

#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "support/file_size_limit_scope.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;

// A record with a leader whose Leader/07 and Leader/08 are given.
RecordBuilder Rec(char16_t level, char16_t hierarchy, TextView id) {
    RecordBuilder b;
    b.Leader(testing::LeaderWith(level, hierarchy))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', Text(u"Title ") + Text(id)}});
    return b;
}

Text LinkTo(std::string_view tag, TextView id, RecordBuilder b) {
    b.Field(tag, u" 0", {Embedded("001", id)});
    return b.BuildText();
}

class LinkIndexTest : public ::testing::Test {
  protected:
    void SetUp() override { g_multiVolumeLinks.clear(); }

    void Scan(const Text& record) { lastSetStatus_ = files_.Add(record); }

    LinkIndexEntry Host(TextView id) {
        const long k = index_->FindHostEntry(id);
        EXPECT_GE(k, 0) << "no host entry";
        return index_->Entries(LinkFile::kHost)[static_cast<size_t>(k < 0 ? 0 : k)];
    }

    testing::IndexedRecords files_;
    LinkIndex* index_ = &files_.index();
    const std::vector<RecordText>& records_ = files_.records();
    const std::string& folder_ = files_.folder();
    int lastSetStatus_ = -1;
};

TEST_F(LinkIndexTest, VolumeBeforeItsSet) {
    Scan(LinkTo("461", u"SET", Rec(u'm', u'2', u"VOL1")));
    EXPECT_EQ(Host(u"SET").tag, kHostEntryPlaceholder);
    EXPECT_EQ(Host(u"SET").id2, u"NULL-1");
    EXPECT_EQ(Host(u"SET").flag, 1);
    Scan(Rec(u'm', u'1', u"SET").BuildText());
    EXPECT_EQ(Host(u"SET").tag, kHostEntrySet);
    EXPECT_EQ(Host(u"SET").id2, u"NULL");
    EXPECT_EQ(Host(u"SET").recordNumber, 2);
    EXPECT_EQ(Host(u"SET").offset, index_->OffsetOf(2).offset);
    Text set;
    LoadSetRecord(&files_.index(), u"VOL1", set);
    EXPECT_EQ(set, records_[1]);
    EXPECT_EQ(g_multiVolumeLinks.at(0), 2);
}

// An empty identifier asked as a view with no data (as a field that is not there gives)
// is found as the empty text is, also when the record just indexed has an empty one.
TEST_F(LinkIndexTest, AnEmptyIdentifierWithoutDataIsFoundAsTheEmptyText) {
    Scan(LinkTo("461", u"SET", Rec(u'm', u'2', u"")));
    EXPECT_EQ(index_->IdOf(TextView()), index_->IdOf(TextView(u"")));
    EXPECT_EQ(index_->FindHostEntry(TextView()), index_->FindHostEntry(TextView(u"")));
}

TEST_F(LinkIndexTest, SetBeforeItsVolume) {
    Scan(Rec(u'm', u'1', u"SET").BuildText());
    // Table D runs twice in the set's own scan: placeholder, then a host entry.
    EXPECT_EQ(Host(u"SET").tag, kHostEntryHost);
    Scan(LinkTo("461", u"SET", Rec(u'm', u'2', u"VOL1")));
    EXPECT_EQ(Host(u"SET").tag, kHostEntrySet);
    Text set;
    LoadSetRecord(&files_.index(), u"VOL1", set);
    EXPECT_EQ(set, records_[0]);
}

TEST_F(LinkIndexTest, AnalyticBeforeItsHostAnd423Only) {
    Scan(LinkTo("463", u"HOST", Rec(u'a', u'2', u"ART1")));
    EXPECT_EQ(Host(u"HOST").tag, kHostEntryPlaceholder);
    EXPECT_EQ(Host(u"HOST").flag, 0);
    Scan(LinkTo("423", u"HOST", Rec(u'a', u'2', u"ART2")));
    Scan(Rec(u'm', u'1', u"HOST").BuildText());
    EXPECT_EQ(Host(u"HOST").tag, kHostEntryHost);
    Text host;
    LoadHostRecordById(&files_.index(), u"HOST", host);
    EXPECT_EQ(host, records_[2]);
    const auto& analytics = index_->EntriesLinkingTo(LinkFile::kAnalytic, u"HOST");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(index_->Entries(LinkFile::kAnalytic)[analytics[1]].tag, 463);  // 423 stored as 463
    Text id;
    EXPECT_EQ(GetHostRecordId(records_[1], id), 0);  // the 423 link is not seen
    EXPECT_EQ(GetHostRecordId(records_[0], id), 1);
    EXPECT_EQ(id, u"HOST");
}

TEST_F(LinkIndexTest, SetAndHostTakesTheTypeOfTheLastLink) {
    Scan(Rec(u'm', u'1', u"BOTH").BuildText());
    Scan(LinkTo("461", u"BOTH", Rec(u'm', u'2', u"VOL")));
    EXPECT_EQ(Host(u"BOTH").tag, kHostEntrySet);
    Scan(LinkTo("463", u"BOTH", Rec(u'a', u'2', u"ART")));
    EXPECT_EQ(Host(u"BOTH").tag, kHostEntryHost);
}

TEST_F(LinkIndexTest, TrailingBlankInALinkAndStatusTwo) {
    Scan(LinkTo("461", u"SET ", Rec(u'm', u'2', u"VOL")));
    Scan(Rec(u'm', u'1', u"SET").BuildText());
    EXPECT_EQ(index_->Entries(LinkFile::kSet).at(0).id2, u"SET ");  // stored untrimmed
    Text set;
    LoadSetRecord(&files_.index(), u"VOL", set);  // id2 is trimmed before the host-table search
    EXPECT_EQ(set, records_[1]);
    Scan(Rec(u'm', u'2', u"LONELY").BuildText());
    EXPECT_EQ(lastSetStatus_, 2);
}

TEST_F(LinkIndexTest, OtherLinksKeepTheUntrimmedOwnIdentifier) {
    RecordBuilder b = Rec(u'm', u'0', u" ID ");
    b.Field("452", u" 0", {Embedded("001", u"X1")}).Field("421", u" 0", {Embedded("001", u"X2")});
    Scan(b.BuildText());
    const auto& other = index_->Entries(LinkFile::kOther);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0].tag, 421);  // in the order of the tag list, not of the record
    EXPECT_EQ(other[0].id1, u" ID ");
    EXPECT_EQ(other[1].id2, u"X1");
}

TEST(OwnIdentifierTest, TheFirst001TrimmedAsAViewIntoTheRecord) {
    const Text longId(250, u'7');
    const struct {
        const char* what;
        Text id;  // empty: no 001
        Text expected;
    } cases[] = {
        {"blanks around", u"  RU ID  ", u"RU ID"},
        {"as it stands", u"ID1", u"ID1"},
        {"blanks only stay", u"   ", u"   "},
        {"no 001", u"", u""},
        {"cut to the longest kept", longId, Text(199, u'7')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBuilder b;
        b.Leader(testing::LeaderWith(u'm', u'0'));
        if (!c.id.empty()) {
            b.Control("001", c.id);
        }
        b.Control("005", u"20240101");
        const Text record = b.BuildText();
        const TextView view = OwnIdentifierOf(record);
        EXPECT_EQ(view, c.expected);
        EXPECT_EQ(OwnIdentifier(record), c.expected);
        if (!view.empty()) {
            EXPECT_GE(view.data(), record.data());
            EXPECT_LE(view.data() + view.size(), record.data() + record.size());
        }
    }
}

// The files on disk, walked from their start as the original readers did, must give the
// same answers as the in-memory index.
std::vector<LinkIndexEntry> ReadEntries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<LinkIndexEntry> entries;
    for (size_t at = 0; at + kLinkEntrySize <= bytes.size(); at += kLinkEntrySize) {
        entries.push_back(DecodeLinkEntry(bytes.data() + at));
    }
    return entries;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each work file, once flushed, holds exactly its entries as the index gives them back,
// each in its layout of kLinkEntrySize bytes, in order.
void ExpectFilesHoldTheEntries(LinkIndex& index, const std::string& folder) {
    index.Flush();
    ASSERT_TRUE(index.ok()) << index.error();
    const struct {
        LinkFile file;
        const char* name;
    } files[] = {{LinkFile::kSet, "ISOSPC.SMH"},
                 {LinkFile::kAnalytic, "ISOANL.SMH"},
                 {LinkFile::kOther, "ISODRG.SMH"},
                 {LinkFile::kHost, "ISOOSH.SMH"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        std::string expected;
        const auto entries = index.Entries(f.file);
        for (size_t k = 0; k < entries.size(); ++k) {
            expected += EncodeLinkEntry(entries[k]);
        }
        const std::string written = FileBytes(folder + "/" + f.name);
        ASSERT_EQ(written.size(), expected.size());
        for (size_t at = 0; at < expected.size(); at += kLinkEntrySize) {
            ASSERT_EQ(written.substr(at, kLinkEntrySize), expected.substr(at, kLinkEntrySize))
                << "entry " << at / kLinkEntrySize;
        }
    }
    std::string offsets;
    for (int32_t k = 1; k <= index.RecordCount(); ++k) {
        const RecordOffsetEntry entry = index.OffsetOf(k);
        for (const int64_t v : {entry.offset, entry.length}) {
            for (int i = 0; i < 8; ++i) {
                offsets.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
            }
        }
    }
    EXPECT_EQ(FileBytes(folder + "/ISOCNV.SMH"), offsets);
}

Text Trim(const Text& t) {
    Text out;
    TrimBlanks(t, out);
    return out;
}

long SlowSetRecordNumber(const std::string& folder, const Text& ownId) {
    const auto hosts = ReadEntries(folder + "/ISOOSH.SMH");
    for (const LinkIndexEntry& link : ReadEntries(folder + "/ISOSPC.SMH")) {
        if (Trim(link.id1) != ownId || link.tag != 461 || Trim(link.id2) == u"NULL")
            continue;
        for (const LinkIndexEntry& h : hosts) {
            if (Trim(h.id1) == Trim(link.id2) && h.tag == 463)
                return h.recordNumber;
        }
    }
    return -1;
}

long SlowHostRecordNumber(const std::string& folder, const Text& hostId) {
    for (const LinkIndexEntry& h : ReadEntries(folder + "/ISOOSH.SMH")) {
        if (Trim(h.id1) == hostId && h.tag == 464)
            return h.recordNumber;
    }
    return -1;
}

TEST_F(LinkIndexTest, AnswersAsAWalkOfTheFilesAtEveryPoint) {
    std::mt19937 rng(1234);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto id = [](int k) {
        return FromAscii("R" + std::to_string(k) + (k % 7 == 0 ? " " : ""));
    };
    for (int k = 0; k < 300; ++k) {
        const int kind = pick(5);
        Text record;
        if (kind == 0) {
            record = Rec(u'm', u'1', id(k)).BuildText();
        } else if (kind == 1) {
            record = LinkTo("461", id(pick(300)), Rec(u'm', u'2', id(k)));
        } else if (kind == 2) {
            record = LinkTo(pick(2) ? "463" : "423", id(pick(300)), Rec(u'a', u'2', id(k)));
        } else if (kind == 3) {
            record = LinkTo("461", id(pick(300)), Rec(u'm', u'1', id(k)));
        } else {
            record = Rec(u'm', u'0', id(k)).BuildText();
        }
        Scan(record);
        index_->Flush();  // the work files are whole once the index is flushed
        if (k % 50 == 0 || k == 299) {
            ExpectFilesHoldTheEntries(*index_, folder_);
        }
        if (k % 10 == 0 || k == 299) {
            for (int probe = 0; probe <= k; probe += 3) {
                const Text own = Trim(id(probe));
                g_multiVolumeLinks.clear();
                Text set;
                LoadSetRecord(&files_.index(), own, set);
                const long slowSet = SlowSetRecordNumber(folder_, own);
                EXPECT_EQ(set.empty() ? -1 : g_multiVolumeLinks.at(0), slowSet)
                    << "set of " << probe;
                Text host;
                LoadHostRecordById(&files_.index(), own, host);
                const long slowHost = SlowHostRecordNumber(folder_, own);
                EXPECT_EQ(host.empty() ? -1
                                       : std::find(records_.begin(), records_.end(), host) -
                                             records_.begin() + 1,
                          slowHost)
                    << "host " << probe;
            }
        }
    }
    EXPECT_TRUE(index_->ok()) << index_->error();
}

// The records of every real file decoded, and records whose links stand where a walk
// could go wrong: tags out of order, repeated, lettered, an entry cut short by the end of
// the directory, a link field with a marker and no code.
std::vector<RecordText> LinkingRecords() {
    std::vector<RecordText> records;
    const std::filesystem::path root = testing::RealDataPath("");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || extension == ".md" || extension == ".txt") {
            continue;
        }
        sys::InputFile file;
        EXPECT_TRUE(file.Open(entry.path().string()));
        ResetEncodingsForLoad();
        RawRecord raw;
        for (int number = 1; ReadRecordBytes(file, raw) == RecordRead::kComplete; ++number) {
            const InputEncodingScope scope(ScanRecordEncoding(raw.bytes, number));
            records.emplace_back();
            DecodeRecord(raw.bytes, records.back());
        }
        ResetEncodingsForLoad();
    }
    RecordBuilder analytic = Rec(u'a', u'2', u"ANA");
    analytic.Field("488", u" 0", {Embedded("001", u"OTHER1")})
        .Field("423", u" 0", {Embedded("001", u"HOST2")})
        .Field("463", u" 0", {Embedded("001", u"HOST1 ")})
        .Field("421", u" 0", {Embedded("001", u"OTHER2")})
        .Field("488", u" 0", {Embedded("001", u"OTHER3")});
    records.push_back(analytic.BuildText());
    records.push_back(LinkTo("461", u"SET", Rec(u'm', u'2', u" VOL ")));
    Text cut = LinkTo("451", u"NEXT", Rec(u'm', u'0', u"CUT"));
    const size_t end = cut.find(kFieldTerminator);
    cut.insert(end, u"4614");  // a 461 entry without its length
    records.push_back(cut);
    Text noCode = LinkTo("452", u"X", Rec(u'm', u'0', u"NOCODE"));
    noCode.insert(noCode.rfind(kFieldTerminator), 1, kSubfieldMarker);
    records.push_back(noCode);
    records.push_back(Rec(u'm', u'1', u"SET").BuildText());
    return records;
}

// The links of a record with one tag found field by field and subfield by subfield
// through the record's own field and subfield operations, as "tag id1 id2".
void ExpectedLinks(const RecordText& record, TextView tag, TextView own, int entryTag,
                   std::vector<std::string>& out) {
    for (int n = 1; GetFieldLength(tag, record, n) >= 0; ++n) {
        Text rest = FieldText(tag, record, n);
        if (rest.empty()) {
            break;
        }
        Text code, value;
        while (!rest.empty()) {
            TakeFirstSubfield(rest, rest, code, value);
            if (code.empty()) {
                break;
            }
            if (code == u"1" && value.substr(0, 3) == u"001") {
                out.push_back(std::to_string(entryTag) + " " + sys::EncodeUtf8(own) + " " +
                              sys::EncodeUtf8(TextView(value).substr(3, kLinkIdMax)));
            }
        }
    }
}

std::vector<std::string> Written(const LinkIndex& index, LinkFile file) {
    std::vector<std::string> out;
    const auto& entries = index.Entries(file);
    for (size_t k = 0; k < entries.size(); ++k) {
        out.push_back(std::to_string(entries[k].tag) + " " + sys::EncodeUtf8(entries[k].id1) + " " +
                      sys::EncodeUtf8(entries[k].id2));
    }
    return out;
}

// Records past 2 GiB and past 4 GiB of a file are linked and read at their own offsets.
TEST_F(LinkIndexTest, RecordsPastFourGiBAreLinkedAtTheirOffsets) {
    files_.PassOver((int64_t{1} << 31) + 1);
    Scan(LinkTo("461", u"SET", Rec(u'm', u'2', u"VOL1")));
    files_.PassOver(int64_t{3} << 30);
    Scan(Rec(u'm', u'1', u"SET").BuildText());
    const int64_t setAt = index_->OffsetOf(2).offset;
    ASSERT_GT(setAt, int64_t{1} << 32);
    EXPECT_EQ(Host(u"SET").offset, setAt);
    EXPECT_EQ(Host(u"SET").length, index_->OffsetOf(2).length);
    EXPECT_EQ(index_->Entries(LinkFile::kSet)[0].offset, (int64_t{1} << 31) + 1);
    Text set;
    LoadSetRecord(&files_.index(), u"VOL1", set);
    EXPECT_EQ(set, records_[1]);
    ExpectFilesHoldTheEntries(*index_, folder_);
}

// The work files go out a block at a time: entries appended across the blocks' ends,
// and host entries rewritten in place both after their block has gone out and while it
// waits, reach the files as the index gives them back, at every flush.
TEST_F(LinkIndexTest, EntriesReachTheirFilesAcrossTheBlocksTheyGoOutIn) {
    // Each volume registers a set not met yet: the host table grows as the set file does,
    // past several blocks of a MiB. Every fifth record is a set met long after the
    // volume that named it, so its host entry is rewritten where it stands.
    const auto set = [](int k) { return FromAscii("S" + std::to_string(k)); };
    constexpr int kRecords = 4000;
    for (int k = 0; k < kRecords; ++k) {
        if (k % 5 == 4) {
            const int met = k % 2 == 0 ? k - 4 : k / 2;  // near, or far behind
            Scan(Rec(u'm', u'1', set(met)).BuildText());
        } else {
            Scan(LinkTo("461", set(k), Rec(u'm', u'2', FromAscii("V" + std::to_string(k)))));
        }
        if (k == 1500 || k == 2731) {
            ExpectFilesHoldTheEntries(*index_, folder_);
        }
    }
    ASSERT_GT(index_->Entries(LinkFile::kHost).size() * kLinkEntrySize, size_t{3} << 20);
    ExpectFilesHoldTheEntries(*index_, folder_);
    EXPECT_EQ(Host(set(10)).tag, kHostEntrySet);
    EXPECT_EQ(Host(set(1000)).tag, kHostEntrySet);
}

// The records of the blocks test indexed twice: by a run with several processors, whose
// blocks go out through the writer's thread, and by one restricted to a single
// processor, which writes them in place. The six files are the same byte for byte, at a
// flush halfway and at the end, and host entries rewritten just after their block went
// to the writer are found in both.
TEST(LinkIndexWriter, TheFilesAreTheSameWrittenBehindOrInPlace) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) {
        GTEST_SKIP() << "one processor: every index writes in place";
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    auto inPlace = std::make_unique<testing::IndexedRecords>();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    testing::IndexedRecords behind;
    const auto set = [](int k) { return FromAscii("S" + std::to_string(k)); };
    const auto expectSameFiles = [&] {
        inPlace->index().Flush();
        behind.index().Flush();
        ASSERT_TRUE(inPlace->index().ok()) << inPlace->index().error();
        ASSERT_TRUE(behind.index().ok()) << behind.index().error();
        for (const char* name :
             {"ISOCNV.SMH", "ISOSPC.SMH", "ISOOSH.SMH", "ISO464.SMH", "ISOANL.SMH", "ISODRG.SMH"}) {
            SCOPED_TRACE(name);
            const std::string a = FileBytes(inPlace->folder() + "/" + name);
            const std::string b = FileBytes(behind.folder() + "/" + name);
            ASSERT_EQ(a.size(), b.size());
            EXPECT_TRUE(a == b);
        }
    };
    constexpr int kRecords = 4000;
    for (int k = 0; k < kRecords; ++k) {
        Text record;
        if (k % 5 == 4) {
            const int met = k % 2 == 0 ? k - 4 : k - 300 - k % 40;  // near, or blocks behind
            record = Rec(u'm', u'1', set(met)).BuildText();
        } else {
            record = LinkTo("461", set(k), Rec(u'm', u'2', FromAscii("V" + std::to_string(k))));
        }
        inPlace->Add(record);
        behind.Add(record);
        if (k == 2001) {
            expectSameFiles();
        }
    }
    ASSERT_GT(behind.index().Entries(LinkFile::kHost).size() * kLinkEntrySize, size_t{3} << 20);
    expectSameFiles();
    ExpectFilesHoldTheEntries(behind.index(), behind.folder());
}

// The records of the blocks test, and of every kind of link, indexed twice: by an index
// that writes its files as the entries come, and by one that writes them whole after the
// scan. The later one has written nothing before it is asked to; then its six files are
// those of the other byte for byte: host entries rewritten near and far behind, offsets
// past 4 GiB, entries with an offset and length of their own, identifiers with blanks.
TEST(LinkIndexWriter, TheFilesWrittenAfterTheScanAreThoseWrittenAsItGoes) {
    testing::IndexedRecords asItGoes;
    testing::IndexedRecords later;
    later.index().WriteFilesLater();
    EXPECT_TRUE(later.index().filesLater());
    EXPECT_FALSE(asItGoes.index().filesLater());
    const char* const names[] = {"ISOCNV.SMH", "ISOSPC.SMH", "ISOOSH.SMH",
                                 "ISO464.SMH", "ISOANL.SMH", "ISODRG.SMH"};
    const auto id = [](int k) {
        return FromAscii("R" + std::to_string(k) + (k % 7 == 0 ? " " : ""));
    };
    std::mt19937 rng(38);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    constexpr int kRecords = 4000;
    for (int k = 0; k < kRecords; ++k) {
        Text record;
        switch (k % 10) {
            case 4:
            case 9:
                record = Rec(u'm', u'1', id(k % 2 == 0 ? k - 4 : k - 300 - k % 40)).BuildText();
                break;
            case 2:
                record =
                    LinkTo(pick(2) ? "463" : "423", id(pick(kRecords)), Rec(u'a', u'2', id(k)));
                break;
            case 6:
                record = LinkTo("452", id(pick(kRecords)), Rec(u'm', u'0', id(k)));
                break;
            default:
                record = LinkTo("461", id(k), Rec(u'm', u'2', id(k + kRecords)));
        }
        for (testing::IndexedRecords* files : {&asItGoes, &later}) {
            files->Add(record);
            if (k == kRecords / 2) {
                files->PassOver(std::int64_t{5} << 30);
                LinkIndexEntry own;
                own.id1 = u"OWN";
                own.id2 = u"SET ";
                own.tag = 461;
                own.recordNumber = k;
                own.offset = 12345;
                own.length = 678;
                files->index().AppendLink(LinkFile::kSet, own);
                files->index().AppendHostEntry(own);
                own.length = 9;
                files->index().RewriteHostEntry(files->index().Entries(LinkFile::kHost).size() - 1,
                                                own);
            }
        }
    }
    ASSERT_GT(later.index().Entries(LinkFile::kHost).size() * kLinkEntrySize, size_t{3} << 20);
    asItGoes.index().Flush();
    later.index().Flush();
    ASSERT_TRUE(asItGoes.index().ok()) << asItGoes.index().error();
    for (const char* name : names) {
        EXPECT_EQ(FileBytes(later.folder() + "/" + name), "") << name;
    }
    later.index().WriteHeldFiles();
    ASSERT_TRUE(later.index().ok()) << later.index().error();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string a = FileBytes(asItGoes.folder() + "/" + name);
        const std::string b = FileBytes(later.folder() + "/" + name);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
    ExpectFilesHoldTheEntries(later.index(), later.folder());
}

// A work file that cannot take its bytes is reported, naming the file, by the time the
// index is flushed (at the end of a scan).
TEST_F(LinkIndexTest, AWorkFileThatCannotBeWrittenIsReported) {
    {
        const testing::FileSizeLimitScope limit(256 * 1024);
        ASSERT_TRUE(limit.ok());
        for (int k = 0; k < 800; ++k) {
            Scan(LinkTo("461", u"SET", Rec(u'm', u'2', FromAscii("V" + std::to_string(k)))));
        }
        index_->Flush();
    }
    EXPECT_FALSE(index_->ok());
    // The set file and the host table (each volume is registered too) pass the limit.
    const std::string& error = index_->error();
    EXPECT_EQ(error.rfind("Ошибка записи рабочего файла " + folder_ + "/ISO", 0), 0u) << error;
    EXPECT_TRUE(error.find("ISOSPC.SMH: ") != std::string::npos ||
                error.find("ISOOSH.SMH: ") != std::string::npos)
        << error;
}

// The same of the files written whole after the scan: the first file that cannot take
// its bytes is named, and what follows it is not written.
TEST(LinkIndexWriter, AFileWrittenAfterTheScanThatCannotBeWrittenIsReported) {
    testing::IndexedRecords later;
    later.index().WriteFilesLater();
    for (int k = 0; k < 800; ++k) {
        later.Add(LinkTo("461", u"SET", Rec(u'm', u'2', FromAscii("V" + std::to_string(k)))));
    }
    {
        const testing::FileSizeLimitScope limit(256 * 1024);
        ASSERT_TRUE(limit.ok());
        later.index().WriteHeldFiles();
    }
    ASSERT_FALSE(later.index().ok());
    EXPECT_EQ(later.index().error().rfind(
                  "Ошибка записи рабочего файла " + later.folder() + "/ISOSPC.SMH: ", 0),
              0u)
        << later.index().error();
    EXPECT_EQ(FileBytes(later.folder() + "/ISOOSH.SMH"), "");
}

// The scan reads each record once for all its links: what it indexes is what a walk of
// every link tag, field by field, finds.
TEST(LinkIndexOnePass, TheScanFindsEveryLinkOfEveryTagInOrder) {
    const std::vector<RecordText> records = LinkingRecords();
    std::vector<std::string> set, analytic, other;
    testing::IndexedRecords files;
    // A request ahead for a record's own identifier reads nothing outside the index, for
    // any number, before the index holds a text and after.
    const auto askForEveryRecord = [&files] {
        for (int32_t n = -1; n <= files.index().RecordCount() + 1; ++n) {
            files.index().PrefetchOwnIdOf(n);
        }
    };
    askForEveryRecord();
    int32_t offset = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        const RecordText& record = records[k];
        files.index().AppendRecordOffset({offset, static_cast<int32_t>(record.size())}, 89);
        offset += static_cast<int32_t>(record.size());
        askForEveryRecord();
        IndexRecordLinks(files.index(), record, static_cast<int>(k) + 1);

        Text untrimmed = FieldText(u"001", record).substr(0, 199);
        Text own;
        TrimBlanks(untrimmed, own);
        const char16_t level = CharAt(record, 8);
        if (CharAt(record, 9) == u'2') {
            if (level != u'a') {
                ExpectedLinks(record, u"461", own, 461, set);
            } else {
                ExpectedLinks(record, u"463", own, 463, analytic);
                ExpectedLinks(record, u"423", own, 463, analytic);
            }
        }
        for (const int tag : kOtherLinkTags) {
            ExpectedLinks(record, FromAscii(std::to_string(tag)), untrimmed, tag, other);
        }
    }
    askForEveryRecord();
    EXPECT_GT(set.size(), 30u);
    EXPECT_EQ(analytic.size(), 2u);
    EXPECT_GE(other.size(), 5u);
    EXPECT_EQ(Written(files.index(), LinkFile::kSet), set);
    EXPECT_EQ(Written(files.index(), LinkFile::kAnalytic), analytic);
    EXPECT_EQ(Written(files.index(), LinkFile::kOther), other);
    ExpectFilesHoldTheEntries(files.index(), files.folder());
}

// The entries as appended, looked up by walking them all: what the packed index must
// answer, whatever it is given.
struct PlainIndex {
    std::vector<LinkIndexEntry> files[4];

    static Text Cut(TextView id) { return Text(id.substr(0, kLinkIdMax)); }
    static Text Trim(TextView id) {
        Text out;
        TrimBlanks(id, out);
        return out;
    }
    std::vector<uint32_t> Matching(LinkFile file, TextView id, bool byId1) const {
        std::vector<uint32_t> out;
        const auto& entries = files[static_cast<int>(file)];
        for (size_t k = 0; k < entries.size(); ++k) {
            if (Trim(byId1 ? entries[k].id1 : entries[k].id2) == id) {
                out.push_back(static_cast<uint32_t>(k));
            }
        }
        return out;
    }
};

std::string Describe(const LinkIndexEntry& e) {
    return sys::EncodeUtf8(e.id1) + "|" + sys::EncodeUtf8(e.id2) + "|" + std::to_string(e.flag) +
           "|" + std::to_string(e.tag) + "|" + std::to_string(e.recordNumber) + "|" +
           std::to_string(e.offset) + "|" + std::to_string(e.length);
}

// Appends a record's offset entry to index and runs the scan's indexers on it there.
void IndexInto(LinkIndex& index, const RecordText& record, int number, int32_t offset) {
    index.AppendRecordOffset({offset, static_cast<int32_t>(record.size())},
                             static_cast<uint8_t>(number % 3 == 0 ? 50 : 89));
    IndexRecordLinks(index, record, number);
}

// Runs in a fresh empty folder made the current one, and gives the current one back.
class EmptyCurrentFolder {
  public:
    EmptyCurrentFolder() : saved_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/vorlane-test-cwd-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    ~EmptyCurrentFolder() {
        std::filesystem::current_path(saved_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool Empty() const { return std::filesystem::is_empty(folder_); }

  private:
    std::filesystem::path saved_;
    std::filesystem::path folder_;
};

// An index in memory is the index of the work files without the files: every entry,
// offset entry, encoding and lookup the same, after records of every real file and
// identifiers long enough to fill the texts' storage several times over, a byte a
// character and wide; and no file is made, in the current folder (where the work files
// once lay) or anywhere it could be seen from.
TEST(LinkIndexInMemory, AnswersAsTheIndexOfTheWorkFilesAndMakesNoFile) {
    std::vector<RecordText> records = LinkingRecords();
    for (int n = 0; n < 900; ++n) {
        const Text wide = n % 2 == 0 ? Text(u"\u0416") : Text(u"Z");
        const Text own =
            wide + Text(180, static_cast<char16_t>(u'a' + n % 26)) + FromAscii(std::to_string(n));
        const Text set = wide + Text(180, u's') + FromAscii(std::to_string(n / 10));
        if (n % 10 == 0) {
            records.push_back(Rec(u'm', u'1', set).BuildText());
        }
        records.push_back(n % 3 == 0
                              ? LinkTo("463", set, Rec(u'a', u'2', own))
                              : LinkTo(n % 3 == 1 ? "461" : "451", set, Rec(u'm', u'2', own)));
    }
    const EmptyCurrentFolder cwd;
    testing::IndexedRecords files;
    std::unique_ptr<LinkIndex> memory = LinkIndex::CreateInMemory();
    ASSERT_NE(memory, nullptr);
    int32_t offset = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        IndexInto(files.index(), records[k], static_cast<int>(k) + 1, offset);
        IndexInto(*memory, records[k], static_cast<int>(k) + 1, offset);
        offset += static_cast<int32_t>(records[k].size());
    }
    memory->Flush();
    EXPECT_TRUE(memory->ok()) << memory->error();
    EXPECT_TRUE(memory->folder().empty());

    const LinkIndex& disk = files.index();
    ASSERT_EQ(memory->RecordCount(), disk.RecordCount());
    for (int32_t k = 1; k <= disk.RecordCount(); ++k) {
        EXPECT_EQ(memory->OffsetOf(k).offset, disk.OffsetOf(k).offset) << k;
        EXPECT_EQ(memory->OffsetOf(k).length, disk.OffsetOf(k).length) << k;
        EXPECT_EQ(memory->EncodingOf(k), disk.EncodingOf(k)) << k;
    }
    for (const LinkFile file :
         {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther, LinkFile::kHost}) {
        const auto expected = disk.Entries(file);
        const auto got = memory->Entries(file);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(Describe(got[k]), Describe(expected[k])) << "entry " << k;
        }
    }
    size_t found = 0;
    for (const RecordText& record : records) {
        const Text own = OwnIdentifier(record);
        EXPECT_EQ(memory->FindHostEntry(own), disk.FindHostEntry(own));
        found += disk.FindHostEntry(own) >= 0 ? 1 : 0;
        for (const LinkFile file : {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther}) {
            EXPECT_EQ(memory->EntriesLinkingTo(file, own), disk.EntriesLinkingTo(file, own));
            EXPECT_EQ(memory->EntriesFrom(file, own), disk.EntriesFrom(file, own));
        }
    }
    EXPECT_GT(found, 100u);
    memory.reset();
    EXPECT_TRUE(cwd.Empty());
}

// Records of every leader and link shape: each pair of Leader/07 and Leader/08, a link of
// every kind and repeated (461, 463, 423 twice, other tags in and out of their order, one
// with two identifiers and one with none, an empty occurrence before a later one), own
// identifiers and link identifiers with blanks, beyond U+00FF and longer than kept.
std::vector<RecordText> LinkShapes() {
    std::vector<RecordText> records;
    const Text ids[] = {u"ID1", u" ID 2 ", u"\u0418\u0414-3", Text(230, u'L') + u"4", u"   "};
    int n = 0;
    for (const char16_t level : {u'a', u'm', u'c'}) {
        for (const char16_t hierarchy : {u'0', u'1', u'2', u' '}) {
            for (const Text& own : ids) {
                const Text link = ids[static_cast<size_t>(++n) % std::size(ids)];
                RecordBuilder b = Rec(level, hierarchy, own);
                b.Field("488", u" 0", {Embedded("001", link + u"-488")});
                b.Field("461", u" 0", {Embedded("001", link)});
                b.Field("461", u" 0", {Embedded("001", u"S2"), {'1', u"001S3"}, {'1', u"200x"}});
                b.Field("463", u" 0", {Embedded("001", link + u"-463")});
                b.Field("423", u" 0", {Embedded("001", u"W1")});
                b.Field("423", u" 0", {Embedded("001", link + u"-423")});
                b.Field("451", u" 0", {{'a', u"no link"}});
                b.Field("451", u" 0", {Embedded("001", Text(250, u'O'))});
                b.Field("470", u" 0", {});
                b.Field("470", u" 0", {Embedded("001", u"after an empty one")});
                b.Field("421", u" 0", {Embedded("001", u"")});
                records.push_back(b.BuildText());
                records.push_back(LinkTo("461", link, Rec(level, hierarchy, own)));
                records.push_back(Rec(level, hierarchy, own).BuildText());
            }
        }
    }
    return records;
}

// A record's links indexed in two steps, taken out of the record and then applied where
// the index is, write what the record indexed at once writes: the same entries, lookups and
// work files, after every record of every real file and of every link shape. Facts cut
// short are not whole.
TEST(LinkIndexExtracted, IndexAsTheRecordIndexedAtOnce) {
    std::vector<RecordText> records = LinkingRecords();
    for (RecordText& shape : LinkShapes()) {
        records.push_back(std::move(shape));
    }
    testing::IndexedRecords atOnce;
    testing::IndexedRecords inTwoSteps;
    std::u16string facts;
    size_t withLinks = 0;
    int32_t offset = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        IndexInto(atOnce.index(), records[k], number, offset);
        inTwoSteps.index().AppendRecordOffset({offset, static_cast<int32_t>(records[k].size())},
                                              static_cast<uint8_t>(number % 3 == 0 ? 50 : 89));
        offset += static_cast<int32_t>(records[k].size());
        ExtractRecordLinks(records[k], facts);
        ASSERT_TRUE(ExtractedLinksWhole(facts)) << "record " << number;
        // Cut inside its head or own identifier, or inside its last link identifier.
        ASSERT_GE(facts.size(), 6u);
        const size_t head = 6 + size_t{facts[5]};
        for (size_t cut = 0; cut < std::min(head, facts.size()); ++cut) {
            ASSERT_FALSE(ExtractedLinksWhole(std::u16string_view(facts).substr(0, cut))) << cut;
        }
        if (facts.size() > head) {
            ++withLinks;
            EXPECT_FALSE(
                ExtractedLinksWhole(std::u16string_view(facts).substr(0, facts.size() - 1)));
        }
        IndexExtractedLinks(inTwoSteps.index(), facts, number);
    }
    EXPECT_GT(withLinks, 100u);
    const LinkIndex& expected = atOnce.index();
    const LinkIndex& got = inTwoSteps.index();
    for (const LinkFile file :
         {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther, LinkFile::kHost}) {
        const auto want = expected.Entries(file);
        const auto have = got.Entries(file);
        ASSERT_EQ(have.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(Describe(have[k]), Describe(want[k])) << "entry " << k;
        }
    }
    for (const RecordText& record : records) {
        const Text own = OwnIdentifier(record);
        EXPECT_EQ(got.FindHostEntry(own), expected.FindHostEntry(own));
        for (const LinkFile file : {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther}) {
            EXPECT_EQ(got.EntriesLinkingTo(file, own), expected.EntriesLinkingTo(file, own));
            EXPECT_EQ(got.EntriesFrom(file, own), expected.EntriesFrom(file, own));
        }
    }
    atOnce.index().Flush();
    inTwoSteps.index().Flush();
    for (const char* name :
         {"ISOCNV.SMH", "ISOSPC.SMH", "ISOOSH.SMH", "ISO464.SMH", "ISOANL.SMH", "ISODRG.SMH"}) {
        EXPECT_EQ(FileBytes(inTwoSteps.folder() + "/" + name),
                  FileBytes(atOnce.folder() + "/" + name))
            << name;
    }
}

// Entries of every shape (identifiers with blanks, beyond U+00FF, longer than kept, shared
// by many entries; flags and tags of every size; offsets that are and are not those of the
// record) go in at random, with lookups between them.
TEST(LinkIndexPacking, EveryLookupAnswersAsAWalkOfTheEntries) {
    const std::vector<Text> ids = {u"A", u" A", u"A ", u"B", u"идентификатор", u"ид ", u"", u"  ",
                                   u"NULL", u"NULL-1", Text(250, u'x'), Text(199, u'x') + u"y",
                                   Text(u"\u4E2D") + Text(198, u'z'), Text(1, u'\0') + u"N",
                                   // Kept a byte a character, and written out 16 at a time.
                                   Text(u"\u00e9\u00ff") + Text(29, u'\u00a0') + u"\u0080end",
                                   Text(16, u'q'), Text(15, u'r') + u" ",
                                   // Written in steps that overlap: 3, 9 and 11 units.
                                   u"abc", u"\u00e9t\u00e9 2024", Text(11, u'k')};
    const std::vector<int32_t> numbers = {0, 1, -1, 461, 999, 65536, 70000, -70000};
    std::mt19937 rng(20261227);
    const auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    testing::IndexedRecords files;
    LinkIndex& index = files.index();
    PlainIndex plain;
    std::vector<RecordOffsetEntry> offsets;
    const LinkFile kinds[] = {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther,
                              LinkFile::kHost};
    for (int step = 0; step < 3000; ++step) {
        const size_t what = pick(10);
        if (what == 0) {
            // Offsets and lengths of a file past 2 GiB and past 4 GiB among them.
            const int64_t lengths[] = {
                static_cast<int64_t>(pick(99)), 65534, 65535, 99999, -1, (int64_t{1} << 31) + 1,
                (int64_t{1} << 32) + 7};
            const int64_t bases[] = {0, int64_t{1} << 31, (int64_t{1} << 32) - 50000,
                                     int64_t{5} << 30};
            offsets.push_back(
                {bases[pick(4)] + static_cast<int64_t>(pick(100000)), lengths[pick(7)]});
            index.AppendRecordOffset(offsets.back(), 89);
            continue;
        }
        LinkIndexEntry e;
        e.id1 = ids[pick(ids.size())];
        e.id2 = ids[pick(ids.size())];
        e.recordNumber = static_cast<int32_t>(pick(offsets.size() + 3));
        const RecordOffsetEntry own =
            e.recordNumber >= 1 && e.recordNumber <= static_cast<int32_t>(offsets.size())
                ? offsets[static_cast<size_t>(e.recordNumber - 1)]
                : RecordOffsetEntry{};
        // Mostly as the indexers write them; at times anything.
        const bool odd = pick(8) == 0;
        e.flag = odd ? numbers[pick(numbers.size())] : static_cast<int32_t>(pick(2));
        e.tag = odd ? numbers[pick(numbers.size())] : 400 + static_cast<int32_t>(pick(100));
        e.offset = odd ? (int64_t{1} << 32) * static_cast<int64_t>(pick(2)) +
                             static_cast<int64_t>(pick(1000))
                       : own.offset;
        e.length = odd ? static_cast<int64_t>(pick(1000)) : own.length;
        auto& host = plain.files[3];
        if (what == 1 && !host.empty()) {
            // A rewrite keeps the trimmed id1.
            const size_t k = pick(host.size());
            e.id1 = host[k].id1;
            index.RewriteHostEntry(k, e);
            host[k] = e;
            host[k].id1 = PlainIndex::Cut(e.id1);
            host[k].id2 = PlainIndex::Cut(e.id2);
        } else {
            const LinkFile file = kinds[pick(4)];
            index.AppendLink(file, e);
            e.id1 = PlainIndex::Cut(e.id1);
            e.id2 = PlainIndex::Cut(e.id2);
            plain.files[static_cast<int>(file)].push_back(e);
        }
        if (step % 97 != 0 && step != 2999) {
            continue;
        }
        for (const LinkFile file : kinds) {
            const auto& expected = plain.files[static_cast<int>(file)];
            const auto entries = index.Entries(file);
            ASSERT_EQ(entries.size(), expected.size());
            for (size_t k = 0; k < expected.size(); ++k) {
                ASSERT_EQ(Describe(entries[k]), Describe(expected[k])) << "entry " << k;
                // Read alone, with no entry built.
                const RecordOffsetEntry place = index.PlaceOf(file, k);
                EXPECT_EQ(place.offset, expected[k].offset) << "entry " << k;
                EXPECT_EQ(place.length, expected[k].length) << "entry " << k;
            }
            for (const Text& id : ids) {
                for (const Text& asked : {id, PlainIndex::Cut(id)}) {
                    const auto from = plain.Matching(file, asked, true);
                    EXPECT_EQ(index.EntriesFrom(file, asked), from);
                    // The same through the identifier's number, entry by entry.
                    const int64_t number = index.IdOf(asked);
                    std::vector<uint32_t> walked;
                    index.ForEachEntryFrom(file, number, [&](size_t k) {
                        walked.push_back(static_cast<uint32_t>(k));
                        EXPECT_EQ(index.TagOf(file, k), expected[k].tag);
                        EXPECT_EQ(index.RecordNumberOf(file, k), expected[k].recordNumber);
                    });
                    EXPECT_EQ(walked, from);
                    // A walk ended by its visitor stops at the first entry it wants.
                    for (const int32_t wanted : {461, 999}) {
                        long first = -1;
                        size_t visits = 0;
                        index.ForEachEntryFrom(file, number, [&](size_t k) {
                            ++visits;
                            if (index.TagOf(file, k) != wanted) {
                                return true;
                            }
                            first = static_cast<long>(k);
                            return false;
                        });
                        const auto hit = std::find_if(from.begin(), from.end(), [&](uint32_t k) {
                            return expected[k].tag == wanted;
                        });
                        EXPECT_EQ(first, hit == from.end() ? -1 : static_cast<long>(*hit));
                        EXPECT_EQ(visits, hit == from.end()
                                              ? from.size()
                                              : static_cast<size_t>(hit - from.begin()) + 1);
                    }
                    walked.clear();
                    index.ForEachEntryLinkingTo(file, number, [&](size_t k) {
                        walked.push_back(static_cast<uint32_t>(k));
                        EXPECT_TRUE(index.IdIs(index.TrimmedId2Of(file, k),
                                               PlainIndex::Trim(expected[k].id2)));
                    });
                    EXPECT_EQ(walked, index.EntriesLinkingTo(file, asked));
                    // The record numbers of one tag put into a list as SetLinkAt puts
                    // them one by one, after what stands before `at` and before what
                    // stands after them.
                    for (const size_t at : {size_t{0}, size_t{3}}) {
                        std::vector<int> put(5, -7);
                        std::vector<int> oneByOne = put;
                        size_t i = at;
                        for (const uint32_t k : walked) {
                            if (expected[k].tag == 461) {
                                SetLinkAt(oneByOne, i++, expected[k].recordNumber);
                            }
                        }
                        EXPECT_EQ(index.PutRecordsLinkingTo(file, number, 461, put, at), i - at);
                        EXPECT_EQ(put, oneByOne);
                    }
                    if (file == LinkFile::kHost) {
                        EXPECT_TRUE(index.EntriesLinkingTo(file, asked).empty());
                        EXPECT_EQ(index.FindHostEntry(asked),
                                  from.empty() ? -1 : static_cast<long>(from.front()));
                        for (const int32_t type : {463, 464, 999}) {
                            long first = -1;
                            for (const uint32_t k : from) {
                                if (expected[k].tag == type) {
                                    first = static_cast<long>(k);
                                    break;
                                }
                            }
                            EXPECT_EQ(index.FindHostEntryOfType(asked, type), first);
                            EXPECT_EQ(index.FindHostEntryOfType(number, type), first);
                        }
                    } else {
                        EXPECT_EQ(index.EntriesLinkingTo(file, asked),
                                  plain.Matching(file, asked, false));
                    }
                }
            }
        }
    }
    ExpectFilesHoldTheEntries(index, files.folder());
    for (size_t k = 0; k < offsets.size(); ++k) {
        const RecordOffsetEntry entry = index.OffsetOf(static_cast<int32_t>(k) + 1);
        EXPECT_EQ(entry.offset, offsets[k].offset);
        EXPECT_EQ(entry.length, offsets[k].length);
    }
    EXPECT_TRUE(index.ok());
}

TEST(LinkIndexPacking, ManyIdentifiersAlikeAreEachFoundThroughEveryGrowth) {
    // Thousands of identifiers, enough to grow the lookup several times over: of every
    // length around the four units hashed at once, differing in a single unit at any
    // place, some beyond one byte a character.
    std::vector<Text> ids;
    for (int n = 0; n < 6000; ++n) {
        Text id = u"RU\\NLR\\" + Text(static_cast<size_t>(n % 11), u'0');
        id.push_back(static_cast<char16_t>(u'A' + n / 11 % 26));
        id.push_back(n % 7 == 0 ? u'\u0416' : static_cast<char16_t>(u'a' + n / 286 % 26));
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ASSERT_GT(ids.size(), 4000u);
    testing::IndexedRecords files;
    LinkIndex& index = files.index();
    for (size_t k = 0; k < ids.size(); ++k) {
        LinkIndexEntry e;
        e.id1 = ids[k];
        e.id2 = u"1";
        e.recordNumber = static_cast<int32_t>(k + 1);
        index.AppendLink(LinkFile::kHost, e);
    }
    for (size_t k = 0; k < ids.size(); ++k) {
        ASSERT_EQ(index.FindHostEntry(ids[k]), static_cast<long>(k)) << "identifier " << k;
    }
    for (const Text& absent : {Text(u"RU\\NLR\\"), ids.front() + u"0", ids.back().substr(1),
                               Text(u"RU\\NLR\\0000000000Zz")}) {
        EXPECT_EQ(index.FindHostEntry(absent), -1);
    }
}

// Every text the index holds: those of every entry written so far, each trimmed too,
// and the marks. Entries are only appended or rewritten, so what one step holds, the
// next one holds as well.
void GatherTexts(const LinkIndex& index, std::set<Text>& texts) {
    for (const TextView mark : {u"NULL", u"NULL-1", u"NULL-0"}) {
        texts.emplace(mark);
    }
    for (const LinkFile file :
         {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther, LinkFile::kHost}) {
        const auto entries = index.Entries(file);
        for (size_t k = 0; k < entries.size(); ++k) {
            for (const Text& id : {entries[k].id1, entries[k].id2}) {
                texts.insert(id);
                texts.insert(Trim(id));
            }
        }
    }
}

// The scan keeps what it learnt of each record's own identifier, found or missing, for the
// lookups of that record's checks: every lookup, made at any point, answers as a search of
// the texts held then, whether the identifier was added by the record, by a later record
// or entry, or never; empty, cut at 199, with blanks, beyond one byte a character.
TEST(LinkIndexLookups, EveryIdentifierIsFoundAsTheTextsHeldAtThatPoint) {
    std::mt19937 rng(2026);
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::vector<Text> pool = {u"",
                              u"A",
                              u"A ",
                              u" A",
                              u"   ",
                              Text(199, u'7'),
                              Text(198, u'7') + u"8",
                              Text(230, u'7'),
                              u"RU\\NLR\\\u0416\u0416",
                              u"RU\\NLR\\\u0416\u0417"};
    for (int k = 0; k < 40; ++k) {
        pool.push_back(FromAscii("ID" + std::to_string(k) + (k % 5 == 0 ? " " : "")));
    }
    testing::IndexedRecords files;
    LinkIndex& index = files.index();
    std::set<Text> held;
    int32_t offset = 0;
    const auto expectFound = [&](TextView id, const char* when) {
        const int64_t number = index.IdOf(id);
        if (held.count(Text(id)) != 0) {
            EXPECT_GE(number, 0) << when << ": " << sys::EncodeUtf8(id);
            EXPECT_TRUE(index.IdIs(number, id)) << when << ": " << sys::EncodeUtf8(id);
        } else {
            EXPECT_EQ(number, -1) << when << ": " << sys::EncodeUtf8(id);
        }
    };
    for (int number = 1; number <= 400; ++number) {
        const Text& own = pool[pick(pool.size())];
        const Text& linked = pool[pick(pool.size())];
        RecordBuilder b;
        const size_t shape = pick(6);
        const char16_t levels[] = {u'm', u'm', u'a', u'm', u'm', u'm'};
        const char16_t hierarchies[] = {u'0', u'2', u'2', u'1', u'0', u'0'};
        b.Leader(testing::LeaderWith(levels[shape], hierarchies[shape]));
        if (!own.empty() || pick(2) == 0) {
            b.Control("001", own);
        }
        if (shape == 1) {
            b.Field("461", u" 0", {Embedded("001", linked)});
        } else if (shape == 2) {
            b.Field(pick(2) ? "463" : "423", u" 0", {Embedded("001", linked)});
        } else if (shape == 4) {
            b.Field("488", u" 0", {Embedded("001", linked)});
        }
        const RecordText record = b.BuildText();
        index.AppendRecordOffset({offset, static_cast<int32_t>(record.size())}, 89);
        offset += static_cast<int32_t>(record.size());
        IndexRecordLinks(index, record, number);
        GatherTexts(index, held);
        // As the checks of the record ask, twice, then the rest.
        const TextView asked = OwnIdentifierOf(record);
        expectFound(asked, "own");
        expectFound(asked, "own again");
        expectFound(Text(asked), "own as a copy");
        expectFound(linked, "linked");
        if (pick(3) == 0) {
            // An entry added between the record and its checks: the identifier the scan
            // found missing may be held now.
            LinkIndexEntry entry;
            entry.id1 = pool[pick(pool.size())];
            entry.id2 = Text(asked);
            entry.tag = 488;
            entry.recordNumber = number;
            index.AppendLink(LinkFile::kOther, entry);
            GatherTexts(index, held);
            expectFound(asked, "own after an entry");
            EXPECT_EQ(index.EntriesLinkingTo(LinkFile::kOther, asked).empty(), false);
        }
        if (number % 50 == 0) {
            // Enough new identifiers between the record and its checks that the lookup
            // grows and every text moves.
            for (int k = 0; k < 400; ++k) {
                LinkIndexEntry entry;
                entry.id1 = FromAscii("FRESH" + std::to_string(number) + "-" + std::to_string(k));
                entry.id2 = u"X";
                index.AppendLink(LinkFile::kHost, entry);
            }
            GatherTexts(index, held);
            expectFound(asked, "own after growth");
        }
        if (number % 25 == 0) {
            for (const Text& id : pool) {
                expectFound(id, "pool");
                expectFound(Trim(id), "pool trimmed");
            }
        }
    }
    EXPECT_TRUE(index.ok()) << index.error();
}

// Two identifiers of one hash: each is told from the other by its characters, whether one,
// the other or both are held, and as the identifier of the record just indexed.
TEST(LinkIndexLookups, IdentifiersOfOneHashAreToldApart) {
    std::unordered_map<uint32_t, int> seen;
    Text first, second;
    for (int n = 0; n < 2000000 && first.empty(); ++n) {
        const Text id = FromAscii("C" + std::to_string(n));
        const auto [at, added] = seen.emplace(LinkIndex::HashOfId(id), n);
        if (!added) {
            first = FromAscii("C" + std::to_string(at->second));
            second = id;
        }
    }
    ASSERT_FALSE(first.empty()) << "no two identifiers of one hash";
    ASSERT_EQ(LinkIndex::HashOfId(first), LinkIndex::HashOfId(second));
    testing::IndexedRecords files;
    LinkIndex& index = files.index();
    const auto scan = [&](TextView own, int number) {
        const RecordText record = Rec(u'm', u'0', own).BuildText();
        index.AppendRecordOffset({0, static_cast<int32_t>(record.size())}, 89);
        IndexRecordLinks(index, record, number);
    };
    scan(second, 1);
    EXPECT_EQ(index.IdOf(first), -1);
    EXPECT_EQ(index.IdOf(second), -1);
    LinkIndexEntry entry;
    entry.id1 = first;
    entry.id2 = u"X";
    index.AppendLink(LinkFile::kHost, entry);
    EXPECT_TRUE(index.IdIs(index.IdOf(first), first));
    EXPECT_EQ(index.IdOf(second), -1);
    scan(second, 2);
    EXPECT_EQ(index.IdOf(second), -1);
    EXPECT_EQ(index.FindHostEntry(second), -1);
    entry.id1 = second;
    index.AppendLink(LinkFile::kHost, entry);
    EXPECT_TRUE(index.IdIs(index.IdOf(second), second));
    EXPECT_NE(index.IdOf(first), index.IdOf(second));
    EXPECT_EQ(index.FindHostEntry(first), 0);
    EXPECT_EQ(index.FindHostEntry(second), 1);
    scan(first, 3);
    EXPECT_EQ(index.FindHostEntry(first), 0);
    EXPECT_EQ(index.FindHostEntry(second), 1);
}

TEST(LinkIndexFiles, CreateFailsWithAMessageNamingTheFile) {
    std::string error;
    EXPECT_EQ(LinkIndex::Create("/nonexistent/dir", error), nullptr);
    EXPECT_NE(error.find("ISOCNV.SMH"), std::string::npos);
}

// The offset and the length of the record are 64-bit, after the three 32-bit numbers.
TEST(LinkIndexFiles, EntryLayoutRoundTrips) {
    const int64_t offset = (int64_t{5} << 30) + 0x123;  // past 2^32
    const int64_t length = (int64_t{1} << 31) + 333;    // past 2^31
    const LinkIndexEntry e{u"ид", u"NULL-1", 1, 999, 7, offset, length};
    const std::string bytes = EncodeLinkEntry(e);
    ASSERT_EQ(bytes.size(), 828u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x38);  // 'и' U+0438 little-endian
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(bytes[804]), 0xE7);  // 999
    EXPECT_EQ(bytes.substr(812, 8), std::string("\x23\x01\x00\x40\x01\x00\x00\x00", 8));
    EXPECT_EQ(bytes.substr(820, 8), std::string("\x4D\x01\x00\x80\x00\x00\x00\x00", 8));
    const LinkIndexEntry back = DecodeLinkEntry(bytes.data());
    EXPECT_EQ(back.id1, e.id1);
    EXPECT_EQ(back.id2, e.id2);
    EXPECT_EQ(back.recordNumber, 7);
    EXPECT_EQ(back.offset, offset);
    EXPECT_EQ(back.length, length);
}

}  // namespace
}  // namespace vorlane
