// A scan read in ranges by reader processes is the scan read alone: the same records at
// the same offsets, the same encodings, the same link index (its work files byte for
// byte and its lookups), the same calls of the hooks, the same end of the data; over
// sound, broken and oddly read records, records cut by the ranges' edges anywhere,
// identifiers repeated, the three encodings, and readers that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "checks/record_structure.h"
#include "record/link_index.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/file_scan.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::CharacterSetCodeOf;
using testing::Embedded;
using testing::Field100For;
using testing::FixtureEncoding;
using testing::LeaderWith;
using testing::RecordBuilder;

// A record with its own 100 (none when code is null), linked by tag to the identifiers.
std::string Linked(FixtureEncoding encoding, const char* code, char16_t level, char16_t hierarchy,
                   TextView id, const char* tag = nullptr, std::vector<Text> links = {}) {
    RecordBuilder b;
    b.Leader(LeaderWith(level, hierarchy)).Control("001", id);
    if (code != nullptr) {
        b.Field("100", u"  ", {{'a', Field100For(code)}});
    }
    b.Field("200", u"1 ", {{'a', u"Заглавие " + Text(id)}, {'f', u"Автор"}});
    for (const Text& link : links) {
        b.Field(tag, u" 1", {Embedded("001", link), Embedded("200", u"1 ", {{'a', u"Связь"}})});
    }
    b.Field("606", u"  ", {{'a', u"Предмет"}});
    return b.BuildBytes(encoding);
}

// Sets and their volumes, hosts and their analytics, other links, in the three encodings,
// with records that reading changes or whose structure is broken among them, the
// identifiers of each group repeated by the next.
std::string MixedFile() {
    std::string file;
    for (const FixtureEncoding enc :
         {FixtureEncoding::kCp1251, FixtureEncoding::kCp866, FixtureEncoding::kUtf8}) {
        const char* code = CharacterSetCodeOf(enc);
        for (int copy = 0; copy < 3; ++copy) {
            file += Linked(enc, code, u'm', u'1', u"SET1");
            file += Linked(enc, code, u'm', u'2', u"VOL1", "461", {u"SET1"});
            file += "\r\n";
            file += Linked(enc, code, u'm', u'2', u"VOL2", "461", {u"SET1", u"SET2"});
            file += Linked(enc, code, u'm', u'1', u"HOST", "463", {});
            file += Linked(enc, code, u'a', u'2', u"ART1", "463", {u"HOST"});
            file += Linked(enc, code, u'a', u'2', u"ART2", "423", {u"HOST", u"ART1"});
            file += "\n";
            file += Linked(enc, code, u'm', u'0', u"OTH1", "488", {u"VOL1"});
            file += Linked(enc, code, u'm', u'0', u"OTH2", "451", {u"  padded  "});
            // No 100: the encoding of the record before; 100 with no known code: the
            // file's default, which its first record decided.
            file += Linked(enc, nullptr, u'm', u'2', u"NO100", "461", {u"SET1"});
            file += Linked(enc, "99", u'm', u'2', u"ODD100", "461", {u"SET1"});
            // Broken structures: a length that runs over a terminator, a terminator
            // missing, a field too short.
            file += RecordBuilder()
                        .Leader(LeaderWith(u'm', u'2'))
                        .Control("001", u"BROKEN")
                        .Field("100", u"  ", {{'a', Field100For(code)}})
                        .Field("461", u" 1", {Embedded("001", u"SET1")})
                        .OverrideLength(2, "0090")
                        .BuildBytes(enc);
            file += RecordBuilder()
                        .Leader(LeaderWith(u'm', u'2'))
                        .Control("001", u"NOEND")
                        .Field("100", u"  ", {{'a', Field100For(code)}})
                        .Field("461", u" 1", {Embedded("001", u"SET1")})
                        .DropFieldEnd(1)
                        .BuildBytes(enc);
            file += RecordBuilder()
                        .Leader(LeaderWith(u'm', u'2'))
                        .Control("001", u"SHORT")
                        .Field("100", u"  ", {{'a', Field100For(code)}})
                        .Raw("300", u"ab")
                        .Field("461", u" 1", {Embedded("001", u"SET2")})
                        .BuildBytes(enc);
            // Reading changes these: a NUL stored as a blank, a CR LF pair inside.
            std::string nul = Linked(enc, code, u'm', u'2', u"NUL", "461", {u"SET2"});
            nul[nul.size() - 12] = '\0';
            file += nul;
            std::string crlf = Linked(enc, code, u'm', u'2', u"CRLF", "461", {u"SET1"});
            crlf.insert(crlf.size() - 10, "\r\n");
            file += crlf;
            // A record with no terminator before the next one's, and a lone terminator.
            file += Linked(enc, code, u'm', u'0', u"PLAIN");
            file += "\x1D";
            file += Linked(enc, code, u'm', u'1', u"SET2");
        }
    }
    return file;
}

// What the hooks were told, in order.
struct HookLog {
    std::ostringstream text;
    void Log(char what, const RawRecord& raw, int number, int state) {
        text << what << number << ' ' << raw.offset << ' ' << raw.length << ' ' << state << ' '
             << raw.endWithoutFieldEnd << raw.lineFeedSeen << raw.controlFree << raw.tooLong << ' '
             << raw.bytes.size() << ' ' << std::hash<std::string_view>{}(raw.bytes) << '\n';
    }
};

// All that a scan leaves: its result, the index (work files, offsets, encodings, entries),
// the globals it sets, the hooks' calls.
struct Scanned {
    std::string text;
    int records = 0;
    sys::WorkerRunReport report;
};

// The first line where two scans differ, with its number; empty when they are the same.
std::string FirstDifference(const std::string& got, const std::string& expected) {
    std::istringstream a(got);
    std::istringstream b(expected);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) {
            return {};
        }
        if (moreA != moreB || lineA != lineB) {
            return "line " + std::to_string(line) + ": \"" + (moreA ? lineA : "(none)") +
                   "\" where the scan alone has \"" + (moreB ? lineB : "(none)") + "\"";
        }
    }
}

class SplitScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-split-scan-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // readers 1: the scan alone.
    Scanned Scan(const std::string& bytes, int readers, std::int64_t rangeBytes,
                 sys::WorkerFault fault = sys::WorkerFault::kNone, int faultRange = -1,
                 std::int64_t firstRangeBytes = 0) {
        ResetEncodingsForLoad();
        PrepareSettingsForFileLoad();
        g_multiVolumeLinks.clear();
        std::string error;
        const std::string folder = folder_ + "/" + std::to_string(++scans_);
        std::filesystem::create_directories(folder);
        std::unique_ptr<LinkIndex> index = LinkIndex::Create(folder, error);
        EXPECT_TRUE(index) << error;
        sys::InputFile file;
        file.OpenBytes(bytes);
        InstallRecordFetcher(file, *index);
        HookLog log;
        ScanHooks hooks;
        hooks.rawStructureState = [&](const RawRecord& raw, int number) {
            const int state = RawStructureStateOf(raw.bytes, number);
            log.Log('S', raw, number, state);
            return state;
        };
        hooks.rawStructureSound = [&](const RawRecord& raw, int number) {
            log.Log('S', raw, number, kRawStructureSound);
        };
        hooks.afterRecord = [&](const RawRecord& raw, const TextView*, int number, int state) {
            log.Log('A', raw, number, state);
        };
        hooks.afterRecordReadsText = false;
        Scanned scanned;
        hooks.split.readers = readers;
        hooks.split.fewestBytes = 0;
        hooks.split.rangeBytes = rangeBytes;
        hooks.split.firstRangeBytes = firstRangeBytes;
        hooks.split.fault = fault;
        hooks.split.faultRange = faultRange;
        hooks.split.report = &scanned.report;
        hooks.linkFilesLater = filesLater_;
        const ScanResult result = ScanInputFile(file, *index, hooks);
        scanned.records = result.recordCount;
        std::ostringstream out;
        out << result.ok << ' ' << sys::EncodeUtf8(result.message) << ' ' << result.recordCount
            << ' ' << result.recordEndSeen << result.endedAtDosEof << ' '
            << result.dosEndOfFileOffset << ' ' << result.bytesAfterDosEndOfFile << '\n'
            << "encodings " << g_inputEncoding << ' ' << g_defaultEncoding << ' '
            << static_cast<int>(g_displayEncoding) << " length " << g_recordLength << '\n'
            << log.text.str();
        for (int number = 1; number <= index->RecordCount(); ++number) {
            const RecordOffsetEntry at = index->OffsetOf(number);
            out << "R" << number << ' ' << at.offset << ' ' << at.length << ' '
                << static_cast<int>(index->EncodingOf(number)) << '\n';
        }
        for (const LinkFile kind :
             {LinkFile::kSet, LinkFile::kAnalytic, LinkFile::kOther, LinkFile::kHost}) {
            const LinkIndex::EntryList entries = index->Entries(kind);
            for (size_t k = 0; k < entries.size(); ++k) {
                const LinkIndexEntry entry = entries[k];
                out << "E" << static_cast<int>(kind) << ' ' << sys::EncodeUtf8(entry.id1) << '|'
                    << sys::EncodeUtf8(entry.id2) << ' ' << entry.flag << ' ' << entry.tag << ' '
                    << entry.recordNumber << ' ' << entry.offset << ' ' << entry.length << '\n';
            }
        }
        for (const char* id : {"SET1", "SET2", "HOST", "ART1", "VOL1", "  padded  ", "padded"}) {
            out << id << ' ' << index->FindHostEntry(FromAscii(id)) << ' '
                << index->EntriesLinkingTo(LinkFile::kSet, FromAscii(id)).size() << ' '
                << index->EntriesLinkingTo(LinkFile::kAnalytic, FromAscii(id)).size() << '\n';
        }
        out << "multi-volume";
        for (const int link : g_multiVolumeLinks) {
            out << ' ' << link;
        }
        out << '\n';
        if (filesLater_) {
            EXPECT_TRUE(index->filesLater());
            index->WriteHeldFiles();
            EXPECT_TRUE(index->ok()) << index->error();
        }
        index.reset();  // the work files closed, whole
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string content;
            EXPECT_TRUE(sys::ReadWholeFile(entry.path(), content).ok());
            out << entry.path().filename().string() << ' ' << content.size() << ' '
                << std::hash<std::string>{}(content) << '\n';
        }
        scanned.text = out.str();
        return scanned;
    }

    std::string folder_;
    int scans_ = 0;
    // The scans leave the work files to be written after them (ScanHooks::linkFilesLater).
    bool filesLater_ = false;
};

TEST_F(SplitScanTest, RangesCutAnywhereGiveTheScanReadAlone) {
    std::string copies;
    ASSERT_TRUE(sys::ReadWholeFile(testing::RealDataPath("nlr/TEST1.ISO"), copies).ok());
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string mixed = MixedFile();
    std::vector<Case> cases = {
        {"mixed", mixed},
        {"byte-order mark, line ends after the last record", "\xEF\xBB\xBF" + mixed + "\r\n\n"},
        {"TEST1 three times, identifiers repeated", copies + copies + copies},
        {"unterminated tail", mixed + mixed.substr(0, 300)},
        {"0x1A in the middle", mixed.substr(0, mixed.size() / 2) + "\x1A" + mixed},
        {"0x1A between records", copies + "\x1A" + copies},
    };
    for (const std::string& name : testing::RealRecordFiles()) {
        std::string bytes;
        ASSERT_TRUE(sys::ReadWholeFile(testing::RealDataPath(name), bytes).ok());
        cases.push_back({name.c_str(), bytes + bytes});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scanned alone = Scan(c.bytes, 1, 0);
        EXPECT_EQ(alone.report.started, 0) << "a scan of one reader reads alone";
        // Each reader's first range as large as the later ones, or smaller.
        const struct {
            std::int64_t first;
            std::int64_t later;
        } plans[] = {{0, 61}, {0, 397}, {0, 4096}, {0, 1 << 20}, {61, 397}, {397, 4096}};
        for (const auto& plan : plans) {
            SCOPED_TRACE(std::to_string(plan.first) + " then " + std::to_string(plan.later));
            const Scanned split =
                Scan(c.bytes, 3, plan.later, sys::WorkerFault::kNone, -1, plan.first);
            EXPECT_EQ(FirstDifference(split.text, alone.text), "");
            EXPECT_EQ(split.report.failed, 0);
            if (static_cast<std::int64_t>(c.bytes.size()) > 4 * plan.later && alone.records > 1) {
                EXPECT_EQ(split.report.started, 3);
            }
        }
    }
}

// A split scan that leaves the work files to be written after it leaves the same index,
// and its files written then are those of the scan read alone, which writes them as it
// goes.
TEST_F(SplitScanTest, TheWorkFilesWrittenAfterASplitScanAreThoseOfTheScanReadAlone) {
    std::string copies;
    ASSERT_TRUE(sys::ReadWholeFile(testing::RealDataPath("nlr/TEST1.ISO"), copies).ok());
    std::vector<std::string> files = {MixedFile(), copies + copies + copies};
    for (const std::string& name : testing::RealRecordFiles()) {
        std::string bytes;
        ASSERT_TRUE(sys::ReadWholeFile(testing::RealDataPath(name), bytes).ok());
        files.push_back(bytes);
    }
    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(k);
        filesLater_ = false;
        const Scanned alone = Scan(files[k], 1, 0);
        filesLater_ = true;
        for (const int readers : {1, 3}) {
            const Scanned later = Scan(files[k], readers, 397);
            EXPECT_EQ(FirstDifference(later.text, alone.text), "") << readers;
        }
    }
}

// The ranges as a run lays them out when nothing is asked: a MiB for each reader's first
// range, then ranges of 4 MiB, the last one short.
TEST_F(SplitScanTest, TheRangesOfARunGiveTheScanReadAlone) {
    std::string copy;
    ASSERT_TRUE(sys::ReadWholeFile(testing::RealDataPath("nlr/TEST1.ISO"), copy).ok());
    std::string bytes;
    while (bytes.size() < (std::size_t{6} << 20)) {
        bytes += copy;
    }
    const Scanned alone = Scan(bytes, 1, 0);
    const Scanned split = Scan(bytes, 3, 0);
    EXPECT_EQ(FirstDifference(split.text, alone.text), "");
    EXPECT_EQ(split.report.failed, 0);
    EXPECT_EQ(split.report.started, 3);
    EXPECT_EQ(split.report.chunksByCaller, 0);
}

TEST_F(SplitScanTest, ARecordTooLongToHoldIsLeftToTheScan) {
    const std::string mixed = MixedFile();
    const std::string file = mixed + std::string(kLongestRecordBytes + 100, 'x') + "\x1D" + mixed;
    const Scanned alone = Scan(file, 1, 0);
    for (const std::int64_t range : {std::int64_t{50000}, kLongestRecordBytes / 2}) {
        EXPECT_EQ(FirstDifference(Scan(file, 3, range).text, alone.text), "") << range;
    }
}

TEST_F(SplitScanTest, AReaderThatFailsLeavesTheScanWhole) {
    const std::string mixed = MixedFile();
    const Scanned alone = Scan(mixed, 1, 0);
    for (const sys::WorkerFault fault :
         {sys::WorkerFault::kExitNonZero, sys::WorkerFault::kKilled, sys::WorkerFault::kShortResult,
          sys::WorkerFault::kWrongChunk, sys::WorkerFault::kNotStarted}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const Scanned split = Scan(mixed, 3, 397, fault, 4);
        EXPECT_EQ(FirstDifference(split.text, alone.text), "");
        EXPECT_EQ(split.report.failed, 1);
        EXPECT_GT(split.report.chunksByCaller, 0);
    }
}

}  // namespace
}  // namespace vorlane
