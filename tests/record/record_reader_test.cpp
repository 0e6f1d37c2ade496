#include "record/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "settings/settings.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::FixtureEncoding;
using testing::RecordBuilder;

std::string Record(TextView id, FixtureEncoding encoding = FixtureEncoding::kCp1251) {
    return RecordBuilder()
        .Control("001", id)
        .Field("200", u"1 ", {{'a', u"Заглавие " + Text(id)}})
        .BuildBytes(encoding);
}

struct Read {
    RecordRead result;
    RawRecord raw;
    std::int64_t tellAfter = 0;  // where the file stands after the read
};

// Every read of the file from where it stands, up to the first that ends the data.
std::vector<Read> ReadAll(sys::InputFile& file) {
    std::vector<Read> out;
    while (true) {
        Read read;
        read.result = ReadRecordBytes(file, read.raw);
        read.tellAfter = file.Tell();
        out.push_back(read);
        if (read.result != RecordRead::kComplete && read.result != RecordRead::kTooLong) {
            return out;
        }
    }
}

std::vector<Read> ReadAll(const std::string& bytes) {
    sys::InputFile file;
    file.OpenBytes(bytes);
    return ReadAll(file);
}

std::vector<RecordRead> ResultsOf(const std::vector<Read>& reads) {
    std::vector<RecordRead> results;
    for (const Read& read : reads) {
        results.push_back(read.result);
    }
    return results;
}

TEST(ReadRecordBytes, RecordsOneAfterAnother) {
    const std::string a = Record(u"a");
    const std::string b = Record(u"b");
    const std::vector<Read> reads = ReadAll(a + b);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].result, RecordRead::kComplete);
    EXPECT_EQ(reads[0].raw.bytes, a);
    EXPECT_EQ(reads[0].raw.offset, 0);
    EXPECT_EQ(reads[0].raw.length, static_cast<std::int64_t>(a.size()));
    EXPECT_FALSE(reads[0].raw.endWithoutFieldEnd);
    EXPECT_EQ(reads[1].raw.bytes, b);
    EXPECT_EQ(reads[1].raw.offset, static_cast<std::int64_t>(a.size()));
    EXPECT_EQ(reads[2].result, RecordRead::kEndOfData);
}

TEST(ReadRecordBytes, LineEndsBetweenRecordsBelongToNone) {
    const std::string a = Record(u"a");
    const std::string b = Record(u"b");
    const std::string c = Record(u"c");
    const std::string file = a + "\r\n" + b + "\n\n" + c + "\r\n";
    const std::vector<Read> reads = ReadAll(file);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[1].raw.bytes, b);
    EXPECT_EQ(reads[1].raw.offset, static_cast<std::int64_t>(a.size() + 2));
    EXPECT_EQ(reads[2].raw.bytes, c);
    // Real offsets: bare LF line ends count one byte each.
    EXPECT_EQ(reads[2].raw.offset, static_cast<std::int64_t>(a.size() + 2 + b.size() + 2));
    EXPECT_EQ(file.substr(static_cast<size_t>(reads[2].raw.offset), c.size()), c);
    // A line end after the last record makes no unterminated record.
    EXPECT_EQ(reads[3].result, RecordRead::kEndOfData);
}

TEST(ReadRecordBytes, NulBecomesABlankAndTheRecordKeepsItsLength) {
    std::string bytes = Record(u"abc");
    const size_t at = bytes.find("abc");
    bytes[at + 1] = '\0';
    const std::vector<Read> reads = ReadAll(bytes);
    ASSERT_EQ(reads[0].result, RecordRead::kComplete);
    EXPECT_EQ(reads[0].raw.bytes.size(), bytes.size());
    EXPECT_EQ(reads[0].raw.bytes.substr(at, 3), "a c");
    g_inputEncoding = kEncodingCp1251;
    Text decoded;
    DecodeRecord(reads[0].raw.bytes, decoded);
    EXPECT_EQ(FieldText(u"001", decoded), u"a c");
    EXPECT_EQ(FieldText(u"200", decoded).size(), 2 + 2 + std::u16string(u"Заглавие abc").size());
}

TEST(ReadRecordBytes, TheFirstByteIsStoredAsItIs) {
    // A terminator right after a terminator begins the next record.
    const std::string a = Record(u"a");
    const std::vector<Read> reads = ReadAll(a +
                                            "\x1D"
                                            "0001\x1E\x1D");
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[1].raw.bytes,
              "\x1D"
              "0001\x1E\x1D");
    std::string nul = Record(u"b");
    nul[0] = '\0';
    EXPECT_EQ(ReadAll(nul)[0].raw.bytes[0], '\0');
}

TEST(ReadRecordBytes, TerminatorWithoutFieldEndEndsTheRecord) {
    // The second record's data hold a 0x1D that no 0x1E precedes: the record ends
    // there, and the third record is read from its own leader.
    const std::string a = Record(u"a");
    const std::string broken = RecordBuilder()
                                   .Control("001", u"b")
                                   .Field("200", u"1 ", {{'a', u"Заглавие"}})
                                   .DropFieldEnd(1)
                                   .BuildBytes(FixtureEncoding::kCp1251);
    ASSERT_NE(broken[broken.size() - 2], '\x1E');
    const std::string c = Record(u"c");
    const std::vector<Read> reads = ReadAll(a + broken + c);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[1].result, RecordRead::kComplete);
    EXPECT_EQ(reads[1].raw.bytes, broken);
    EXPECT_TRUE(reads[1].raw.endWithoutFieldEnd);
    EXPECT_EQ(reads[2].raw.bytes, c);
    EXPECT_EQ(reads[2].raw.offset, static_cast<std::int64_t>(a.size() + broken.size()));
    EXPECT_FALSE(reads[2].raw.endWithoutFieldEnd);
}

TEST(ReadRecordBytes, CrLfInsideARecordArrivesAsLf) {
    // The pair stands in field 001 and in 200 $a.
    const std::string bytes = Record(u"a\r\nb");
    const std::vector<Read> reads = ReadAll(bytes);
    ASSERT_EQ(reads[0].result, RecordRead::kComplete);
    EXPECT_EQ(reads[0].raw.bytes.size(), bytes.size() - 2);
    EXPECT_NE(reads[0].raw.bytes.find("a\nb"), std::string::npos);
    EXPECT_EQ(reads[0].raw.length, static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(reads[0].raw.lineFeedSeen);
}

TEST(ReadRecordBytes, DataEndingInsideARecord) {
    const std::string a = Record(u"a");
    const std::string b = Record(u"b");
    struct Case {
        const char* name;
        std::string bytes;
        size_t complete;
    };
    const Case cases[] = {
        {"no terminator", a + b.substr(0, b.size() - 1), 1},
        {"0x1A inside the second record", a + b.substr(0, 30) + "\x1A" + b, 1},
        {"0x1A before the first", "\x1A" + a, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Read> reads = ReadAll(c.bytes);
        ASSERT_EQ(reads.size(), c.complete + 1) << c.name;
        EXPECT_EQ(reads.back().result,
                  c.complete == 0 ? RecordRead::kEndOfData : RecordRead::kUnterminated)
            << c.name;
    }
    // A 0x1A right after a record ends the data without an unterminated record.
    EXPECT_EQ(ReadAll(a + "\x1A" + b).back().result, RecordRead::kEndOfData);
    EXPECT_EQ(ReadAll("").back().result, RecordRead::kEndOfData);
    EXPECT_EQ(ReadAll("\r\n").back().result, RecordRead::kEndOfData);
}

TEST(ReadRecordBytes, ARecordTooLongToHoldIsPassedOverToItsTerminator) {
    const std::string sound = Record(u"A");
    const std::string junk(static_cast<size_t>(kLongestRecordBytes) + 10, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<RecordRead> results;
        std::int64_t longLength;  // of the record passed over, or the tail left
        std::int64_t tellAfter;   // where the file stands after the long record
    };
    const Case cases[] = {
        {"long record between two",
         sound + junk + "\x1D" + sound,
         {RecordRead::kComplete, RecordRead::kTooLong, RecordRead::kComplete,
          RecordRead::kEndOfData},
         static_cast<std::int64_t>(junk.size() + 1),
         static_cast<std::int64_t>(sound.size() + junk.size() + 1)},
        {"NUL bytes and CR LF in it",
         sound + std::string(junk.size(), '\0') + "\r\n\x1D" + sound,
         {RecordRead::kComplete, RecordRead::kTooLong, RecordRead::kComplete,
          RecordRead::kEndOfData},
         static_cast<std::int64_t>(junk.size() + 3),
         static_cast<std::int64_t>(sound.size() + junk.size() + 3)},
        {"unterminated tail",
         sound + junk,
         {RecordRead::kComplete, RecordRead::kUnterminated},
         static_cast<std::int64_t>(junk.size()),
         static_cast<std::int64_t>(sound.size() + junk.size())},
        {"ended by 0x1A",
         sound + junk + "\x1A" + sound,
         {RecordRead::kComplete, RecordRead::kUnterminated},
         static_cast<std::int64_t>(junk.size()),
         static_cast<std::int64_t>(sound.size() + junk.size())},
    };
    for (const Case& c : cases) {
        const std::vector<Read> reads = ReadAll(c.bytes);
        ASSERT_EQ(ResultsOf(reads), c.results) << c.what;
        const Read& passed = reads[1];
        EXPECT_EQ(passed.raw.offset, static_cast<std::int64_t>(sound.size())) << c.what;
        EXPECT_EQ(passed.raw.length, c.longLength) << c.what;
        EXPECT_EQ(passed.tellAfter, c.tellAfter) << c.what;
        EXPECT_TRUE(passed.raw.bytes.empty()) << c.what;  // never held whole
        EXPECT_EQ(IsTooLong(passed.raw), passed.result == RecordRead::kTooLong) << c.what;
        for (const Read& read : reads) {
            if (read.result == RecordRead::kComplete) {
                EXPECT_EQ(read.raw.bytes, sound) << c.what;
            }
        }
    }
    // The display reads it from its offset entry the same way.
    sys::InputFile file;
    file.OpenBytes(sound + junk + "\x1D" + sound);
    RawRecord raw;
    EXPECT_EQ(ReadRecordBytesAt(file, static_cast<std::int64_t>(sound.size()),
                                static_cast<std::int64_t>(junk.size() + 1), raw),
              RecordRead::kTooLong);
}

// What the process may still allocate, as the system counts its data: the heap and every
// private writable mapping.
std::uint64_t DataBytesInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmData:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;  // in kB
        }
    }
    return 0;
}

// A long run of ordinary bytes (junk, or a file that is no ISO 2709 at all) is passed
// over without being copied, whether a terminator ends it or the data do: read in a
// process that may allocate far less than the run's size, where a copy would fail.
struct PassedOverCase {
    const char* what;
    std::string tail;  // after the sound record and the run
    std::vector<RecordRead> results;
};

constexpr size_t kPassedOverRun = size_t{64} << 20;

// The exit code of the child that reads the case: 0 when it read as expected.
int ReadUnderADataLimit(const std::string& sound, const PassedOverCase& c) {
    sys::InputFile file;
    file.OpenBytes(sound + std::string(kPassedOverRun, 'A') + c.tail);
    const rlimit limit{DataBytesInUse() + (16 << 20), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_DATA, &limit) != 0) {
        return 0;  // nothing to show where the limit cannot be set
    }
    const std::vector<RecordRead> results = ResultsOf(ReadAll(file));
    // The display reads it from its offset entry the same way.
    RawRecord raw;
    const RecordRead fromEntry =
        ReadRecordBytesAt(file, static_cast<std::int64_t>(sound.size()),
                          static_cast<std::int64_t>(kPassedOverRun + c.tail.size()), raw);
    return results == c.results && fromEntry == c.results[1] ? 0 : 1;
}

TEST(ReadRecordBytesDeathTest, ARecordPassedOverIsNotCopied) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own allocations are counted against the limit";
#endif
    const std::string sound = Record(u"A");
    const PassedOverCase cases[] = {
        {"unterminated", "", {RecordRead::kComplete, RecordRead::kUnterminated}},
        {"terminated",
         "\x1D" + sound,
         {RecordRead::kComplete, RecordRead::kTooLong, RecordRead::kComplete,
          RecordRead::kEndOfData}},
    };
    for (const PassedOverCase& c : cases) {
        EXPECT_EXIT(std::_Exit(ReadUnderADataLimit(sound, c)), ::testing::ExitedWithCode(0), "")
            << c.what;
    }
}

TEST(ReadRecordBytesAt, ReadsTheEntryOfTheOffsetIndex) {
    const std::string a = Record(u"a");
    const std::string b = Record(u"b");
    sys::InputFile file;
    file.OpenBytes(a + "\r\n" + b);
    RawRecord raw;
    const std::int64_t offset = static_cast<std::int64_t>(a.size() + 2);
    ASSERT_EQ(ReadRecordBytesAt(file, offset, static_cast<std::int64_t>(b.size()), raw),
              RecordRead::kComplete);
    EXPECT_EQ(raw.bytes, b);
    ASSERT_EQ(ReadRecordBytesAt(file, 0, static_cast<std::int64_t>(a.size()), raw),
              RecordRead::kComplete);
    EXPECT_EQ(raw.bytes, a);
    // A length shorter than the record stops the read inside it.
    EXPECT_EQ(ReadRecordBytesAt(file, 0, 10, raw), RecordRead::kUnterminated);
    EXPECT_EQ(raw.bytes.size(), 10u);
    EXPECT_EQ(ReadRecordBytesAt(file, 1 << 20, 10, raw), RecordRead::kEndOfData);
}

// A record as stored is a view of the input held in memory, one that reading changed is
// a copy of its own; either stays whole when it is copied and when the file is closed.
TEST(ReadRecordBytes, StoredRecordsAreViewsOfTheInputAndOutliveIt) {
    const std::string sound = Record(u"a");
    std::string withNul = Record(u"b");
    withNul[withNul.size() - 3] = '\0';
    std::string withCrLf = Record(u"c");
    withCrLf.insert(withCrLf.size() - 3, "\r\n");
    sys::InputFile file;
    file.OpenBytes(sound + withNul + withCrLf);
    const std::string_view input = file.Bytes();
    const auto inInput = [&input](const RawRecord& raw) {
        return raw.bytes.data() >= input.data() &&
               raw.bytes.data() + raw.bytes.size() <= input.data() + input.size();
    };
    RawRecord first, second, third;
    ASSERT_EQ(ReadRecordBytes(file, first), RecordRead::kComplete);
    ASSERT_EQ(ReadRecordBytes(file, second), RecordRead::kComplete);
    ASSERT_EQ(ReadRecordBytes(file, third), RecordRead::kComplete);
    EXPECT_TRUE(inInput(first));
    EXPECT_FALSE(inInput(second));
    EXPECT_FALSE(inInput(third));
    EXPECT_EQ(second.bytes[withNul.size() - 3], ' ');
    EXPECT_EQ(third.bytes.size(), withCrLf.size() - 1);
    EXPECT_EQ(third.length, static_cast<std::int64_t>(withCrLf.size()));

    const RawRecord copies[] = {first, second, third};
    file.OpenBytes("other");
    file.Close();
    EXPECT_EQ(copies[0].bytes, sound);
    EXPECT_EQ(copies[1].bytes.size(), withNul.size());
    EXPECT_EQ(copies[1].bytes, second.bytes);
    EXPECT_NE(copies[1].bytes.data(), second.bytes.data());
    EXPECT_EQ(copies[2].bytes, third.bytes);
}

// A record read for a rendering borrows the input: it views the content as a kept one
// does and takes no hold on it, and a copy of it, kept or borrowing, outlives the file.
TEST(ReadRecordBytes, ABorrowingRecordTakesNoHoldAndItsCopiesOutliveTheFile) {
    const std::string sound = Record(u"a");
    std::string withNul = Record(u"b");
    withNul[withNul.size() - 3] = '\0';
    sys::InputFile file;
    file.OpenBytes(sound + withNul + sound);
    const std::string_view input = file.Bytes();
    const long holds = file.Content().use_count();
    RawRecord borrowing(RawRecord::ContentHold::kBorrowed);
    ASSERT_EQ(ReadRecordBytes(file, borrowing), RecordRead::kComplete);
    EXPECT_EQ(borrowing.bytes.data(), input.data());
    EXPECT_EQ(borrowing.bytes, sound);
    EXPECT_EQ(file.Content().use_count(), holds);

    RawRecord other(RawRecord::ContentHold::kBorrowed);
    RawRecord assigned;
    assigned = borrowing;
    other = borrowing;
    const RawRecord copies[] = {borrowing, assigned, other};
    EXPECT_EQ(file.Content().use_count(), holds);
    // A copy of a record that reading changed views its own copy, as for a kept record.
    ASSERT_EQ(ReadRecordBytes(file, borrowing), RecordRead::kComplete);
    const RawRecord changed = borrowing;
    EXPECT_NE(changed.bytes.data(), borrowing.bytes.data());
    // The same record object kept for a later read takes its hold then.
    RawRecord kept;
    ASSERT_EQ(ReadRecordBytes(file, kept), RecordRead::kComplete);
    EXPECT_EQ(file.Content().use_count(), holds + 1);

    file.OpenBytes("other");
    file.Close();
    for (const RawRecord& copy : copies) {
        EXPECT_EQ(copy.bytes, sound);
        EXPECT_EQ(copy.length, static_cast<std::int64_t>(sound.size()));
    }
    EXPECT_EQ(changed.bytes.size(), withNul.size());
    EXPECT_EQ(changed.bytes[withNul.size() - 3], ' ');
    EXPECT_EQ(kept.bytes, sound);
}

// The field terminators of a record's bytes but the last, as the reader counts them.
std::int64_t FieldEndsOf(std::string_view bytes) {
    return std::count(bytes.begin(), bytes.end() - 1, '\x1E');
}

// Every byte that reading looks at, at every place in a record: a record is taken as
// it is stored only when none of them is inside it, and then its field terminators are
// counted wherever they stand (a copy made by reading has no count).
// A long record too, whose bytes are searched many at a time.
TEST(ReadRecordBytes, EachSpecialByteIsSeenWhereverItStands) {
    for (const std::string& sound : {Record(u"0123456789abcdefghij"), Record(Text(300, u'x'))}) {
        const size_t end = sound.size() - 1;  // the terminator
        const std::vector<Read> plain = ReadAll(sound);
        ASSERT_EQ(plain[0].result, RecordRead::kComplete);
        EXPECT_TRUE(plain[0].raw.controlFree);
        EXPECT_EQ(plain[0].raw.fieldEnds, FieldEndsOf(sound));
        for (size_t at = 0; at < end; ++at) {
            std::string withFieldEnd = sound;
            withFieldEnd[at] = '\x1E';
            const std::vector<Read> ends = ReadAll(withFieldEnd);
            ASSERT_EQ(ends[0].result, RecordRead::kComplete) << at;
            EXPECT_EQ(ends[0].raw.fieldEnds, FieldEndsOf(withFieldEnd)) << at;
        }
        for (size_t at = 1; at + 1 < end; ++at) {
            SCOPED_TRACE(at);
            std::string withControl = sound;
            withControl[at] = '\x01';
            const std::vector<Read> control = ReadAll(withControl);
            ASSERT_EQ(control[0].result, RecordRead::kComplete);
            EXPECT_EQ(control[0].raw.bytes, withControl);
            EXPECT_FALSE(control[0].raw.controlFree);
            EXPECT_FALSE(control[0].raw.lineFeedSeen);
            EXPECT_EQ(control[0].raw.fieldEnds, FieldEndsOf(withControl));

            std::string withNul = sound;
            withNul[at] = '\0';
            const std::vector<Read> nul = ReadAll(withNul);
            ASSERT_EQ(nul[0].result, RecordRead::kComplete);
            EXPECT_EQ(nul[0].raw.bytes[at], ' ');
            EXPECT_EQ(nul[0].raw.bytes.size(), sound.size());
            EXPECT_EQ(nul[0].raw.fieldEnds, -1);

            std::string withCrLf = sound;
            withCrLf.insert(at, "\r\n");
            const std::vector<Read> crLf = ReadAll(withCrLf);
            ASSERT_EQ(crLf[0].result, RecordRead::kComplete);
            EXPECT_EQ(crLf[0].raw.bytes.size(), sound.size() + 1);
            EXPECT_EQ(crLf[0].raw.bytes.substr(at, 1), "\n");
            EXPECT_EQ(crLf[0].raw.length, static_cast<std::int64_t>(withCrLf.size()));
            EXPECT_TRUE(crLf[0].raw.lineFeedSeen);

            std::string withLf = sound;
            withLf.insert(at, "\n");
            const std::vector<Read> lf = ReadAll(withLf);
            ASSERT_EQ(lf[0].result, RecordRead::kComplete);
            EXPECT_EQ(lf[0].raw.bytes, withLf);
            EXPECT_TRUE(lf[0].raw.lineFeedSeen);
            EXPECT_EQ(lf[0].raw.fieldEnds, FieldEndsOf(withLf));

            std::string withEnd = sound;
            withEnd[at] = '\x1A';
            const std::vector<Read> dosEnd = ReadAll(withEnd);
            EXPECT_EQ(dosEnd[0].result, RecordRead::kUnterminated);
            EXPECT_EQ(dosEnd[0].raw.length, static_cast<std::int64_t>(at));

            std::string early = sound;
            early[at] = '\x1D';
            const std::vector<Read> split = ReadAll(early);
            ASSERT_EQ(split[0].result, RecordRead::kComplete);
            EXPECT_EQ(split[0].raw.bytes, early.substr(0, at + 1));
            EXPECT_EQ(split[0].raw.fieldEnds, FieldEndsOf(split[0].raw.bytes));
        }
    }
}

TEST(ReadIsoRecord, DecodesByTheInputEncoding) {
    const std::string a = Record(u"первая", FixtureEncoding::kUtf8);
    const std::string b = Record(u"вторая", FixtureEncoding::kCp866);
    sys::InputFile file;
    file.OpenBytes(a + b + "0012");
    Text out;
    g_inputEncoding = kEncodingUtf8;
    ReadIsoRecord(out, file);
    EXPECT_EQ(FieldText(u"001", out), u"первая");
    g_inputEncoding = kEncodingCp866;
    ReadIsoRecord(out, file);
    EXPECT_EQ(FieldText(u"001", out), u"вторая");
    // The data end before a complete record: out stays as it was.
    ReadIsoRecord(out, file);
    EXPECT_EQ(FieldText(u"001", out), u"вторая");
    g_inputEncoding = kEncodingCp1251;
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

// A file of records in two code pages is decoded record by record: each read takes
// the encoding that the scan kept for its record.
TEST(MixedFile, EachRecordIsReadByTheEncodingKeptForIt) {
    const auto record = [](TextView codes, FixtureEncoding encoding) {
        RecordBuilder builder;
        builder.Control("001", u"id");
        if (!codes.empty()) {
            builder.Field("100", u"  ", {{'a', u"20240101d2024    u  y0rusy" + Text(codes)}});
        }
        builder.Field("200", u"1 ", {{'a', u"Щедрость"}});
        return builder.BuildBytes(encoding);
    };
    const std::string file = record(u"0179", FixtureEncoding::kCp866) + "\r\n" +
                             record(u"", FixtureEncoding::kCp866) + "\r\n" +
                             record(u"0189", FixtureEncoding::kCp1251) + "\r\n" +
                             record(u"50  ", FixtureEncoding::kUtf8) + "\r\n";
    sys::InputFile input;
    input.OpenBytes(file);
    ResetEncodingsForLoad();
    struct Kept {
        std::int64_t offset;
        std::int64_t length;
        RecordEncoding encoding;
    };
    std::vector<Kept> index;
    RawRecord raw;
    while (ReadRecordBytes(input, raw) == RecordRead::kComplete) {
        index.push_back({raw.offset, raw.length,
                         ScanRecordEncoding(raw.bytes, static_cast<int>(index.size()) + 1)});
    }
    ASSERT_EQ(index.size(), 4u);
    EXPECT_EQ(index[1].encoding, kEncodingCp866);  // no field 100: the record before decides
    EXPECT_EQ(index[2].encoding, kEncodingCp1251);
    EXPECT_EQ(index[3].encoding, kEncodingUtf8);

    // Shown in any order, each record reads the same.
    for (const size_t k : {3u, 0u, 2u, 1u}) {
        ASSERT_EQ(ReadRecordBytesAt(input, index[k].offset, index[k].length, raw),
                  RecordRead::kComplete);
        SelectRecordEncoding(index[k].encoding);
        Text decoded;
        DecodeRecord(raw.bytes, decoded);
        Text title;
        GetSubfield(u"a", FieldText(u"200", decoded), title);
        EXPECT_EQ(title, u"Щедрость") << k;
    }

    // A linked record read in the middle of the current one's work: by its own
    // encoding, and the current record's position and encoding are given back.
    ASSERT_TRUE(input.Seek(index[2].offset + 5));
    SelectRecordEncoding(index[2].encoding);
    Text linked;
    ASSERT_TRUE(ReadLinkedRecord(input, index[3].offset, index[3].length,
                                 EncodingForReading(index[3].encoding), linked));
    EXPECT_EQ(FieldText(u"200", linked).substr(4), u"Щедрость");
    EXPECT_EQ(input.Tell(), index[2].offset + 5);
    EXPECT_EQ(g_inputEncoding, kEncodingCp1251);
    EXPECT_FALSE(ReadLinkedRecord(input, index[3].offset, 10, kEncodingUtf8, linked));
    EXPECT_EQ(FieldText(u"200", linked).substr(4), u"Щедрость");
    ResetEncodingsForLoad();
    g_displayEncoding = DisplayEncoding::Win1251;
}

}  // namespace
}  // namespace vorlane
