#include "shell/batch_mode.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "shell/shell_test_support.h"
#include "shell/start_up.h"
#include "support/file_size_limit_scope.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/file_io.h"
#include "sys/utf8.h"
#include "sys/work_folder.h"

namespace vorlane {
namespace {

using testing::FixtureEncoding;
using testing::RecordBuilder;

class BatchModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-batch-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void WriteInput(const std::string& bytes) {
        std::ofstream(Path("in.iso"), std::ios::binary) << bytes;
    }
    int Run(std::vector<std::string> args, const BatchRunOptions& options = BatchRunOptions{}) {
        errors_.str("");
        return RunBatch(ParseCommandLine(args), errors_, options);
    }
    // The protocol and output file that a run is to replace.
    void WriteEarlierFiles() const {
        std::ofstream(Path("p.txt"), std::ios::binary) << "earlier protocol";
        std::ofstream(Path("o.txt"), std::ios::binary) << "earlier output";
    }
    // Both files as WriteEarlierFiles left them: the run replaced neither.
    void ExpectEarlierFilesKept() const {
        std::ifstream protocol(Path("p.txt"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(protocol), {}), "earlier protocol");
        std::ifstream output(Path("o.txt"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(output), {}), "earlier output");
    }
    // A run's output pass in one process (1) or in workers, whatever the record count.
    static BatchRunOptions InWorkers(int workers) {
        BatchRunOptions options;
        options.workers = workers;
        options.fewestRecords = 0;
        return options;
    }
    // A file written by batch mode, as text without its byte-order mark.
    std::u16string ReadUtf16(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return text;
    }

    std::filesystem::path dir_;
    std::ostringstream errors_;
};

RecordBuilder Sound(TextView id) {
    return testing::SoundRecord(id);
}

// 300 sound records in code page 1251, R1 to R300: enough for a run of two workers.
std::string ThreeHundredRecords() {
    std::string input;
    for (int i = 1; i <= 300; ++i) {
        input +=
            Sound(u"R" + sys::DecodeUtf8(std::to_string(i))).BuildBytes(FixtureEncoding::kCp1251);
    }
    return input;
}

TEST_F(BatchModeTest, ARealFileWithoutFaultyRecordsGivesAProtocolOfItsMarkOnly) {
    ASSERT_EQ(Run({"-I" + testing::RealDataPath("nlr/TEST2.ISO"), "-E" + Path("p.txt")}), 0)
        << errors_.str();
    EXPECT_EQ(ReadUtf16("p.txt"), u"");
    EXPECT_EQ(std::filesystem::file_size(Path("p.txt")), 2u);
}

TEST_F(BatchModeTest, StructureStatesInTheProtocolAndTheOutputFile) {
    // Record 2: a field length that the directory contradicts (state 2). Record 3: a
    // field start one byte off (state 1), and an ISBN with a letter.
    const std::string sound = Sound(u"R1").BuildBytes(FixtureEncoding::kCp1251);
    // 100 (field 1, 41 bytes with its terminator) claims 40 and 101 starts one byte early:
    // the extent of 101 holds the terminator of 100, and the message names 101.
    const std::string lengthFault = Sound(u"R2")
                                        .OverrideLength(1, "0040")
                                        .OverrideStart(2, "00043")
                                        .OverrideStart(3, "00050")
                                        .BuildBytes(FixtureEncoding::kCp1251);
    RecordBuilder shifted = Sound(u"R3");
    shifted.Field("010", u"  ", {{'a', u"5-900x76-31-1"}});
    const std::string offsetFault =
        shifted.OverrideStart(4, "99999").BuildBytes(FixtureEncoding::kCp1251);
    WriteInput(sound + lengthFault + offsetFault);

    ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("k.txt"), "-Fproverf"}),
              0)
        << errors_.str();
    const std::u16string protocol = ReadUtf16("p.txt");
    EXPECT_EQ(protocol.find(u"2      Идентификатор R2"),
              std::u16string::npos);  // state 2: no entry
    const size_t entry3 = protocol.find(u"3      Идентификатор R3");
    ASSERT_NE(entry3, std::u16string::npos);
    EXPECT_NE(protocol.find(u"      ПЕРЕЧЕНЬ ОШИБОК\r\n", entry3), std::u16string::npos);
    EXPECT_EQ(protocol.substr(protocol.size() - 3), u"\n\n\n");

    const std::u16string output = ReadUtf16("k.txt");
    // Record 1 (sound) is in the output in the PROVERF form, followed by three line feeds.
    EXPECT_EQ(output.find(u"000: "), 0u);
    const size_t block2 = output.find(u"  ОШИБКА В СТРУКТУРЕ ЗАПИСИ!\r\n");
    ASSERT_NE(block2, std::u16string::npos);
    EXPECT_NE(output.find(u"длина поля 101", block2), std::u16string::npos);
    // Record 3: the structure message followed by its whole protocol entry.
    const size_t block3 = output.find(u"  ОШИБКА В СТРУКТУРЕ ЗАПИСИ!\r\n3      Идентификатор R3");
    EXPECT_NE(block3, std::u16string::npos);
    EXPECT_EQ(output.substr(output.size() - 6), u"\r\n\r\n\r\n");
}

// An entry's head names the record by its 001, blanks about it trimmed, a 001 of blanks
// alone as it stands, and no more than its first 199 characters.
TEST_F(BatchModeTest, AnEntrysHeadShowsTheIdentifierTrimmedAndCut) {
    const struct {
        Text id;
        Text shown;
    } cases[] = {
        {u"  R7  ", u"R7"},
        {u"   ", u"   "},
        {u"A B", u"A B"},
        {Text(250, u'x'), Text(199, u'x')},
    };
    std::string input;
    for (const auto& c : cases) {
        RecordBuilder record = Sound(c.id);
        record.Field("010", u"  ", {{'a', u"5-900x76-31-1"}});
        input += record.BuildBytes(FixtureEncoding::kCp1251);
    }
    WriteInput(input);
    ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt")}), 0) << errors_.str();
    const std::u16string protocol = ReadUtf16("p.txt");
    int number = 1;
    for (const auto& c : cases) {
        const std::u16string head =
            sys::DecodeUtf8(std::to_string(number++)) + u"      Идентификатор " + c.shown + u"\r\n";
        EXPECT_NE(protocol.find(head), std::u16string::npos) << sys::EncodeUtf8(head);
    }
}

// With the checks kept to records of full level, a record of another level after a faulty
// one has no entry: nothing of the report before is taken for its own.
TEST_F(BatchModeTest, ARecordTheChecksLeaveOutHasNoEntryAfterAFaultyOne) {
    std::string input;
    for (const TextView leader : {u"     nam0 22      i 450 ", u"     nam0 22     1i 450 "}) {
        RecordBuilder record = Sound(leader[17] == u' ' ? u"FULL" : u"PART");
        record.Leader(leader);
        record.Field("010", u"  ", {{'a', u"5-900x76-31-1"}});
        input += record.BuildBytes(FixtureEncoding::kCp1251);
    }
    WriteInput(input);
    PrepareRun();  // the run's settings at its start, which the run then keeps
    const std::int32_t scope = g_recordScope;
    g_recordScope = kScopeFullRecordsOnly;
    const int exitCode = Run({"-I" + Path("in.iso"), "-E" + Path("p.txt")});
    g_recordScope = scope;
    ASSERT_EQ(exitCode, 0) << errors_.str();
    const std::u16string protocol = ReadUtf16("p.txt");
    EXPECT_NE(protocol.find(u"1      Идентификатор FULL"), std::u16string::npos);
    EXPECT_EQ(protocol.find(u"Идентификатор PART"), std::u16string::npos);
}

TEST_F(BatchModeTest, ABrokenFieldStartIsInTheProtocolInEveryEncoding) {
    // The start of 101 one byte late: the byte before it is not a field terminator. A
    // UTF-8 record is decoded into a directory of its own, which no longer shows it, so
    // its entry carries the raw check's line; the later checks are skipped in both.
    struct Case {
        FixtureEncoding encoding;
        const char16_t* charset;
        const char16_t* line;
    };
    const Case cases[] = {
        {FixtureEncoding::kCp1251, u"89", u"1. Ошибка в длине или смещении"},
        {FixtureEncoding::kUtf8, u"50", u"1. Ошибка в длине или смещении - поле 101"},
    };
    for (const Case& c : cases) {
        const std::string bytes =
            RecordBuilder()
                .Control("001", u"R5")
                .Field("100", u"  ",
                       {{'a', Text(u"20050101d2005    k  y0rusy01") + c.charset + u"    ca"}})
                .Field("101", u"0 ", {{'a', u"rus"}})
                .Field("200", u"1 ", {{'a', u"Заглавие"}})
                .OverrideStart(2, "00045")
                .BuildBytes(c.encoding);
        WriteInput(bytes);
        ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("k.txt")}), 0)
            << errors_.str();
        const std::u16string protocol = ReadUtf16("p.txt");
        ASSERT_GE(protocol.size(), 3u);
        const std::u16string entry = protocol.substr(0, protocol.size() - 3);
        EXPECT_EQ(protocol.substr(entry.size()), u"\n\n\n");
        EXPECT_EQ(entry.find(u"1      Идентификатор R5\r\n"), 0u);
        const std::u16string section =
            std::u16string(
                u"      ПЕРЕЧЕНЬ ОШИБОК\r\nПРОВЕРКА КОРРЕКТНОСТИ СПРАВОЧНИКА ЗАПИСИ:\r\n     ") +
            c.line;
        ASSERT_GE(entry.size(), section.size());
        EXPECT_EQ(entry.substr(entry.size() - section.size()), section)
            << static_cast<int>(c.encoding);
        // The output file's block: the structure message and the same entry.
        EXPECT_EQ(ReadUtf16("k.txt"),
                  std::u16string(u"  ОШИБКА В СТРУКТУРЕ ЗАПИСИ!\r\n") + entry + u"\r\n\r\n\r\n")
            << static_cast<int>(c.encoding);
    }
}

// The entries of a run that writes the protocol alone, composed where the protocol
// gathers its bytes, are those of a run that also writes the layouts as it scans, which
// composes each apart: over several blocks of the protocol, whichever part of an entry a
// block ends in (heads and layouts of many sizes, lines broken in segments).
TEST_F(BatchModeTest, EntriesComposedInTheProtocolAreThoseComposedApart) {
    std::string input;
    for (int i = 1; i <= 2600; ++i) {
        RecordBuilder record = Sound(Text(static_cast<size_t>(1 + i % 190), u'я') +
                                     sys::DecodeUtf8(std::to_string(i)));
        record.Field("010", u"  ", {{'a', u"5-900x76-31-1"}});
        record.Field("300", u"  ", {{'a', Text(static_cast<size_t>(i * 37 % 1500 + 1), u'ж')}});
        input += record.BuildBytes(FixtureEncoding::kCp1251);
    }
    WriteInput(input);
    ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt")}, InWorkers(1)), 0) << errors_.str();
    ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("q.txt"), "-K" + Path("k.txt"), "-FPROVERF"},
                  InWorkers(1)),
              0)
        << errors_.str();
    const std::u16string protocol = ReadUtf16("p.txt");
    EXPECT_GT(protocol.size() * 2, size_t{4} << 20);  // more than two blocks of 2 MiB
    EXPECT_TRUE(protocol == ReadUtf16("q.txt"));
    EXPECT_NE(protocol.find(u"2600      Идентификатор "), std::u16string::npos);
}

TEST_F(BatchModeTest, ProblemsGoToStandardErrorWithExitCode2) {
    WriteInput(Sound(u"R1").BuildBytes(FixtureEncoding::kCp1251));
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"-E" + Path("p.txt")}, "-I"},
        {{"-I" + Path("missing.iso")}, "missing.iso»: нет такого файла или папки"},
        {{"-I" + Path("in.iso"), "-Fcards"}, "неизвестная форма"},
        {{"-I" + Path("in.iso"), "-E/nonexistent/dir/p.txt"},
         "Не удалось создать файл «/nonexistent/dir/p.txt»: нет такого файла"},
        {{"-I" + Path("in.iso"), "-N" + Path("in.iso")}, "in.iso"},  // not a settings file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.expected;
        EXPECT_NE(errors_.str().find(c.expected), std::string::npos) << errors_.str();
    }
}

TEST_F(BatchModeTest, AnUnterminatedTailIsAWarningNotAFailure) {
    const std::string sound = Sound(u"R1").BuildBytes(FixtureEncoding::kCp1251);
    WriteInput(sound + sound.substr(0, 30));
    EXPECT_EQ(Run({"-I" + Path("in.iso"), "-K" + Path("k.txt")}), 0);
    EXPECT_NE(errors_.str().find("В ЗАПИСИ 2 ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА"), std::string::npos);
}

// An input cut short by another program while the output pass reads it: the records it
// lost read as zeros instead of crashing the run, which then fails with a message and
// leaves the earlier files as they were, in one process and in workers alike.
TEST_F(BatchModeTest, AnInputCutShortDuringTheRunLeavesTheEarlierFiles) {
    const std::string input = ThreeHundredRecords();
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        WriteInput(input);
        WriteEarlierFiles();
        BatchRunOptions options = InWorkers(workers);
        options.beforeOutputPass = [this] { std::filesystem::resize_file(Path("in.iso"), 0); };
        EXPECT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("o.txt")}, options),
                  2);
        EXPECT_NE(errors_.str().find("vorlane: входной файл «" + Path("in.iso") +
                                     "» изменился во время чтения; результаты неполны\n"),
                  std::string::npos)
            << errors_.str();
        ExpectEarlierFilesKept();
    }
}

// A run that frees what it is done with behind it: the earlier files are replaced and no
// name of theirs, nor of the work files, is left; the process that frees them ends by
// itself. A run that fails keeps the earlier files as ever.
// A device takes no placed pieces, so the workers' parts go to both files by appends: the
// protocol, whose placed writes had begun, still starts with its mark and reads as when
// one process writes it.
TEST_F(BatchModeTest, AProtocolBesideAnOutputToADeviceKeepsItsMark) {
    WriteInput(ThreeHundredRecords());
    std::u16string alone;
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        ASSERT_EQ(
            Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K/dev/null"}, InWorkers(workers)),
            0)
            << errors_.str();
        const std::u16string protocol = ReadUtf16("p.txt");
        if (workers == 1) {
            alone = protocol;
            EXPECT_GT(alone.size(), 300u * 10);
        } else {
            EXPECT_EQ(protocol, alone);
        }
    }
}

TEST_F(BatchModeTest, FilesFreedBehindTheRunLeaveNoNameBehind) {
    const std::string input = ThreeHundredRecords();
    WriteInput(input);
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        WriteEarlierFiles();
        BatchRunOptions options = InWorkers(workers);
        options.freeBehind = true;
        pid_t freeing = 0;
        options.freeingBehind = &freeing;
        ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("o.txt")}, options),
                  0)
            << errors_.str();
        ASSERT_GT(freeing, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(freeing, &status, 0), freeing);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_GT(ReadUtf16("p.txt").size(), 300u * 10);
        EXPECT_GT(ReadUtf16("o.txt").size(), 300u * 10);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"in.iso", "o.txt", "p.txt"}));
        std::filesystem::path work;
        ASSERT_TRUE(sys::GetWorkFolder(work).ok());
        for (const auto& entry : std::filesystem::directory_iterator(work)) {
            EXPECT_EQ(entry.path().filename().string().rfind("load-", 0), std::string::npos)
                << entry.path();
        }
    }
    // Failed: nothing replaced, nothing freed behind.
    std::ofstream(Path("o.txt"), std::ios::binary) << "earlier output";
    BatchRunOptions options;
    options.freeBehind = true;
    pid_t freeing = 0;
    options.freeingBehind = &freeing;
    options.beforeOutputPass = [this] { std::filesystem::resize_file(Path("in.iso"), 0); };
    EXPECT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("o.txt")}, options), 2);
    EXPECT_EQ(freeing, 0);
    std::ifstream output(Path("o.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(output), {}), "earlier output");
}

// The files are synced by a thread of their own as they grow: a sync of theirs that fails
// on the way fails the run with its cause, as a write does, and the earlier files stay as
// they were, in one process and in workers alike.
TEST_F(BatchModeTest, ASyncThatFailsBehindTheWritesLeavesTheEarlierFiles) {
    WriteInput(ThreeHundredRecords());
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        WriteEarlierFiles();
        BatchRunOptions options = InWorkers(workers);
        std::atomic<bool> synced{false};
        options.syncBehind.everyBytes = 0;
        options.syncBehind.every = std::chrono::milliseconds(1);
        options.syncBehind.sync = [&synced](int) {
            synced = true;
            errno = EIO;
            return -1;
        };
        // The pass begins once the thread has met the failure.
        options.beforeOutputPass = [&synced] {
            for (int i = 0; i < 20000 && !synced; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        };
        EXPECT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("o.txt")}, options),
                  2);
        ASSERT_TRUE(synced);
        EXPECT_NE(errors_.str().find("vorlane: Ошибка записи в файл «" + Path("p.txt") +
                                     "»: " + sys::EncodeUtf8(sys::DescribeSystemError(EIO))),
                  std::string::npos)
            << errors_.str();
        ExpectEarlierFilesKept();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"in.iso", "o.txt", "p.txt"}));
    }
}

// A link index's work file that cannot be written fails the run with the scan's message,
// naming the file, and leaves the earlier files as they were: written in the scan (one
// processor), in a process of its own beside the output pass, or, when none can be had,
// here. The outputs of the same run are the same whoever writes the work files.
TEST_F(BatchModeTest, AWorkFileThatCannotBeWrittenFailsTheRunWhoeverWritesIt) {
    // 100 volumes of one set, each naming it 50 times: 4 MB of set links, outputs of a
    // few kilobytes a record.
    std::string input;
    for (int i = 1; i <= 100; ++i) {
        RecordBuilder volume = Sound(u"V" + sys::DecodeUtf8(std::to_string(i)));
        volume.Leader(testing::LeaderWith(u'm', u'2'));
        for (int k = 0; k < 50; ++k) {
            volume.Field("461", u" 0", {testing::Embedded("001", u"SET")});
        }
        input += volume.BuildBytes(FixtureEncoding::kCp1251);
    }
    WriteInput(input);
    struct Case {
        int workers;
        bool inProcess;
        bool aside;
    };
    const Case cases[] = {{1, false, false}, {2, false, true}, {2, true, false}};
    std::u16string protocol;
    std::u16string output;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.workers << " " << c.inProcess);
        BatchRunOptions options = InWorkers(c.workers);
        options.linkFilesInProcess = c.inProcess;
        bool aside = !c.aside;
        options.linkFilesAside = &aside;
        ASSERT_EQ(Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("o.txt")}, options),
                  0)
            << errors_.str();
        EXPECT_EQ(aside, c.aside && c.workers > 1);
        if (c.workers == 1) {
            protocol = ReadUtf16("p.txt");
            output = ReadUtf16("o.txt");
        } else {
            EXPECT_EQ(ReadUtf16("p.txt"), protocol);
            EXPECT_EQ(ReadUtf16("o.txt"), output);
        }
        ASSERT_LT(output.size() * 2, size_t{1} << 20);

        WriteEarlierFiles();
        int failed = 0;
        {
            const testing::FileSizeLimitScope limit(1 << 20);
            ASSERT_TRUE(limit.ok());
            failed =
                Run({"-I" + Path("in.iso"), "-E" + Path("p.txt"), "-K" + Path("o.txt")}, options);
        }
        EXPECT_EQ(failed, 2);
        const std::string said = errors_.str();
        EXPECT_EQ(said.rfind("vorlane: Ошибка записи рабочего файла ", 0), 0u) << said;
        EXPECT_NE(said.find("/ISOSPC.SMH: "), std::string::npos) << said;
        ExpectEarlierFilesKept();
    }
}

}  // namespace
}  // namespace vorlane
