// The output file rendered in worker processes is the one a single process writes, byte
// for byte: whatever the worker count and however the records are cut into chunks, and
// when a worker fails on the way. A record's rendering depends on nothing that earlier
// records of the same process left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/batch_mode.h"
#include "shell/command_line.h"
#include "shell/shell_test_support.h"
#include "support/indexed_records.h"
#include "sys/utf8.h"
#include "sys/worker_processes.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FixtureEncoding;
using testing::LeaderWith;
using testing::RecordBuilder;

class BatchWorkersTest : public testing::LoadedFileTest {
  protected:
    // The protocol and output file of a run over input, with the output pass as options
    // tell.
    std::string Outputs(const std::string& input, const char* form, BatchRunOptions options,
                        bool withProtocol = true) {
        const std::filesystem::path protocol = scratch_ / "protocol.txt";
        const std::filesystem::path output = scratch_ / "output.txt";
        const std::vector<std::string> files = OpenFiles();
        std::ostringstream errors;
        options.outputPass = &report_;
        report_ = sys::WorkerRunReport{};
        std::vector<std::string> arguments = {"-I" + input, "-K" + output.string(), form};
        if (withProtocol) {
            arguments.push_back("-E" + protocol.string());
        }
        const int exitCode = RunBatch(ParseCommandLine(arguments), errors, options);
        // A run that fails writes neither file.
        std::string protocolBytes;
        std::string outputBytes;
        (void)sys::ReadWholeFile(protocol, protocolBytes);
        (void)sys::ReadWholeFile(output, outputBytes);
        std::filesystem::remove(protocol);
        std::filesystem::remove(output);
        ResetSettings();
        EXPECT_EQ(OpenFiles(), files) << "nothing of the run is left open";
        protocol_ = protocolBytes;
        return std::to_string(exitCode) + "|" + errors.str() + "|" + protocolBytes + "|" +
               outputBytes;
    }

    // The protocol of a run without output file, whose scan checks each record as it reads
    // and decodes it (empty when the run fails).
    std::string ProtocolOfTheScan(const std::string& input) {
        const std::filesystem::path protocol = scratch_ / "protocol.txt";
        std::ostringstream errors;
        (void)RunBatch(ParseCommandLine({"-I" + input, "-E" + protocol.string()}), errors);
        std::string bytes;
        (void)sys::ReadWholeFile(protocol, bytes);
        std::filesystem::remove(protocol);
        ResetSettings();
        return bytes;
    }

    std::string InWorkers(const std::string& input, const char* form, int workers,
                          int chunkRecords) {
        BatchRunOptions options;
        options.workers = workers;
        options.chunkRecords = chunkRecords;
        options.fewestRecords = 0;
        return Outputs(input, form, options);
    }

    // The process's open descriptors.
    static std::vector<std::string> OpenFiles() {
        std::vector<std::string> open;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            open.push_back(entry.path().filename().native());
        }
        std::sort(open.begin(), open.end());
        return open;
    }

    std::string WriteInput(const std::string& bytes) {
        const std::filesystem::path input = scratch_ / "input.iso";
        EXPECT_TRUE(sys::WriteWholeFile(input, bytes).ok());
        return input.string();
    }

    sys::WorkerRunReport report_;
    std::string protocol_;  // of the last run of Outputs
};

constexpr const char* kForms[] = {"-FFRMDUL", "-FPROVERF"};

std::string Volume(TextView id, TextView setId, TextView designation, TextView title) {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'2'))
        .Control("001", id)
        .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}})
        .Field("461", u" 1",
               {Embedded("001", Text(setId)), Embedded("200", u"1 ", {{'v', Text(designation)}})})
        .Field("700", u" 1", {{'a', u"Пушкин"}, {'g', u"Александр Сергеевич"}})
        .BuildBytes(FixtureEncoding::kCp1251);
}

std::string Set(TextView id) {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", id)
        .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', u"Собрание сочинений"}})
        .Field("606", u"  ", {{'a', u"Поэзия"}})
        .BuildBytes(FixtureEncoding::kCp1251);
}

std::string Host(TextView id) {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", id)
        .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', u"Вопросы истории"}, {'v', u"№ 5"}})
        .Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж1"}})
        .BuildBytes(FixtureEncoding::kCp1251);
}

std::string Analytic(TextView id, TextView hostId, TextView title) {
    return RecordBuilder()
        .Leader(LeaderWith(u'a', u'2'))
        .Control("001", id)
        .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}, {'f', u"Иванов И. И."}})
        .Field("463", u" 1", {Embedded("001", Text(hostId))})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван Иванович"}})
        .Field("701", u" 1", {{'a', u"Петров"}, {'g', u"Пётр Петрович"}})
        .BuildBytes(FixtureEncoding::kCp1251);
}

// Sets with their volumes and hosts with their analytics, mixed, each group cut by any
// chunk size above 1, with a record of broken structure among them, twice over (the
// second copy repeats the identifiers: each set then shows the volumes of both).
std::string MixedFile() {
    const std::string broken = RecordBuilder()
                                   .Control("001", u"B1")
                                   .Field("200", u"1 ", {{'a', u"Сломанная"}})
                                   .OverrideLength(1, "0090")
                                   .BuildBytes(FixtureEncoding::kCp1251);
    std::string group = Volume(u"V2", u"S1", u"Т. 2", u"Поэмы") + Set(u"S1") +
                        Analytic(u"A1", u"J5", u"Статья первая") +
                        Volume(u"V1", u"S1", u"Т. 1", u"Стихотворения") + Host(u"J5") + broken +
                        Analytic(u"A2", u"J5", u"Статья вторая") +
                        Volume(u"V3", u"S1", u"Т. 3", u"Проза") + Set(u"S2") +
                        Volume(u"W1", u"S2", u"Ч. 1", u"Письма");
    return group + group;
}

TEST_F(BatchWorkersTest, LinkedRecordsCutAcrossChunksGiveTheOneProcessOutput) {
    const std::string input = WriteInput(MixedFile());
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        BatchRunOptions one;
        one.workers = 1;
        one.fewestRecords = 0;
        const std::string expected = Outputs(input, form, one);
        ASSERT_GT(expected.size(), 10000u);
        EXPECT_EQ(report_.started, 0) << "one process renders alone";
        for (const int workers : {2, 3}) {
            for (const int chunkRecords : {1, 2, 3, 7, 1000}) {
                SCOPED_TRACE(::testing::Message()
                             << workers << " workers, chunks of " << chunkRecords);
                EXPECT_EQ(InWorkers(input, form, workers, chunkRecords), expected);
                EXPECT_EQ(report_.failed, 0);
                EXPECT_EQ(report_.started, chunkRecords >= 20 ? 0 : workers);
            }
        }
    }
}

// A record whose protocol entry is many times its card: the checks find fault with each
// of its many fields.
std::string Faulty(TextView id) {
    RecordBuilder record;
    record.Leader(LeaderWith(u'm', u'0'))
        .Control("001", id)
        .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', u"Т"}});
    for (int k = 0; k < 40; ++k) {
        record.Field("200", u"9Z", {{'a', u"Т"}, {'a', u"Т"}});
    }
    return record.BuildBytes(FixtureEncoding::kCp1251);
}

// A record the checks find no fault in, whose card is long.
std::string Clean(TextView id) {
    Text title;
    for (int k = 0; k < 60; ++k) {
        title += u"Длинное заглавие ";
    }
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'0'))
        .Control("001", id)
        .Field("100", u"  ", {{'a', u"20200101d2020    k  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', title}})
        .BuildBytes(FixtureEncoding::kCp1251);
}

TEST_F(BatchWorkersTest, RunsWhoseLargerPartChangesGiveTheOneProcessOutput) {
    // Each run's result holds the part larger in the run before first: with records whose
    // protocol entry outweighs their card and records the other way round, the order
    // changes from run to run, and each worker's runs come in both orders.
    std::string bytes;
    for (const TextView id : {u"F1", u"C1", u"C2", u"F2", u"F3", u"C3", u"F4", u"C4", u"C5"}) {
        bytes += id[0] == u'F' ? Faulty(id) : Clean(id);
    }
    const std::string input = WriteInput(bytes);
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        BatchRunOptions one;
        one.workers = 1;
        one.fewestRecords = 0;
        const std::string expected = Outputs(input, form, one);
        ASSERT_GT(protocol_.size(), 20000u) << "the faulty records fill the protocol";
        for (const int chunkRecords : {1, 2, 3}) {
            SCOPED_TRACE(chunkRecords);
            EXPECT_EQ(InWorkers(input, form, 2, chunkRecords), expected);
            EXPECT_EQ(report_.failed, 0);
            EXPECT_EQ(report_.chunksByCaller, 0);
        }
    }
}

TEST_F(BatchWorkersTest, EveryRealFileGivesTheOneProcessOutput) {
    // And three copies of TEST1 one after the other: the identifiers repeat, so each set
    // shows the volumes of all three copies, and a volume's card is kept for its later
    // showings by the linked-card cache of whichever process renders it.
    std::string copies;
    ASSERT_TRUE(sys::ReadWholeFile(testing::RealDataPath("nlr/TEST1.ISO"), copies).ok());
    const std::string threeCopies = WriteInput(copies + copies + copies);
    std::vector<std::string> paths = {threeCopies};
    for (const std::string& file : testing::RealRecordFiles()) {
        paths.push_back(testing::RealDataPath(file));
    }
    for (const std::string& path : paths) {
        const std::string scanned = ProtocolOfTheScan(path);
        for (const char* form : kForms) {
            SCOPED_TRACE(path + " " + form);
            BatchRunOptions one;
            one.workers = 1;
            const std::string expected = Outputs(path, form, one);
            // The cards' pass checks each record from the decoding its rendering reads, a
            // copy kept for another card among them.
            EXPECT_EQ(protocol_, scanned);
            for (const int chunkRecords : {1, 7, 1000}) {
                EXPECT_EQ(InWorkers(path, form, 4, chunkRecords), expected)
                    << "chunks of " << chunkRecords;
            }
        }
    }
}

// Records of every raw structure state, with and without findings, in each encoding, a
// record that ends without a field terminator among them, three times over.
std::string RecordsOfEveryState() {
    const auto sound = testing::SoundRecord;
    RecordBuilder shifted = sound(u"R3");
    shifted.Field("010", u"  ", {{'a', u"5-900x76-31-1"}});
    RecordBuilder shortField = sound(u"R4");
    shortField.Field("300", u"  ", {});
    // UTF-8, as its 100 declares: its field layout keeps lines up to 1000 characters, and
    // a rendering leaves out the control marks U+0088 and U+0089 that the protocol shows.
    RecordBuilder utf8;
    utf8.Control("001", u"R5")
        .Field("100", u"  ", {{'a', u"20050101d2005    k  y0rusy50      ca"}})
        .Field("101", u"0 ", {{'a', u"tat"}, {'c', u"|||"}})
        .Field("102", u"  ", {{'a', u"ЖЖ"}})
        .Field("200", u"1 ", {{'a', u"Заглавие"}})
        .Field("300", u"  ", {{'a', Text(120, u'ж')}})
        .Field("330", u"  ", {{'a', u"\u0088Аннотация\u0089"}});
    std::string noFieldEnd = sound(u"R6").BuildBytes(FixtureEncoding::kCp1251);
    noFieldEnd.erase(noFieldEnd.size() - 2, 1);
    const std::string once = sound(u"R1").BuildBytes(FixtureEncoding::kCp1251) +
                             sound(u"R2")
                                 .OverrideLength(1, "0040")
                                 .OverrideStart(2, "00043")
                                 .OverrideStart(3, "00050")
                                 .BuildBytes(FixtureEncoding::kCp1251) +
                             shifted.OverrideStart(4, "99999").BuildBytes(FixtureEncoding::kCp866) +
                             shortField.BuildBytes(FixtureEncoding::kCp1251) +
                             utf8.BuildBytes(FixtureEncoding::kUtf8) + noFieldEnd + Set(u"S1") +
                             Volume(u"V1", u"S1", u"Т. 1", u"Стихотворения");
    return once + once + once;
}

// The scan checks each record of a run without output file, and of a run of one processor
// that writes its field layouts in the scan; any other run leaves the checks to the output
// pass, which makes them from the record it reads and decodes for the rendering, in its
// workers or in this process: the protocol is the same, and so is the output file.
TEST_F(BatchWorkersTest, ChecksLeftToTheOutputPassGiveTheProtocolOfTheScan) {
    const std::string input = WriteInput(RecordsOfEveryState());
    const std::string scanned = ProtocolOfTheScan(input);
    // Each record but the one whose structure cannot be read has its protocol entry.
    for (const TextView part :
         {u"1      Идентификатор R1", u"3      Идентификатор R3", u"4      Идентификатор R4",
          u"5      Идентификатор R5", u"6      Идентификатор R6"}) {
        std::string bytes;
        sys::AppendUtf16Le(part, bytes);
        EXPECT_NE(scanned.find(bytes), std::string::npos) << sys::EncodeUtf8(part);
    }
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        BatchRunOptions oneProcessor;
        oneProcessor.workers = 1;
        oneProcessor.fewestRecords = 0;
        const std::string expected = Outputs(input, form, oneProcessor);
        EXPECT_EQ(protocol_, scanned);
        BatchRunOptions oneProcess;
        oneProcess.workers = 2;
        oneProcess.fewestRecords = 1000;
        EXPECT_EQ(Outputs(input, form, oneProcess), expected) << "checked after the scan";
        EXPECT_EQ(report_.started, 0);
        for (const int chunkRecords : {1, 2, 5}) {
            SCOPED_TRACE(chunkRecords);
            EXPECT_EQ(InWorkers(input, form, 3, chunkRecords), expected);
            EXPECT_EQ(report_.started, 3);
            EXPECT_EQ(report_.failed, 0);
        }
    }
}

// On one processor the scan writes the field layouts of the output file as it holds each
// record, also where no protocol is asked for: the output pass writes the same.
TEST_F(BatchWorkersTest, FieldLayoutsWrittenInTheScanAreThoseOfTheOutputPass) {
    const std::string input = WriteInput(RecordsOfEveryState() + MixedFile());
    for (const bool withProtocol : {true, false}) {
        SCOPED_TRACE(withProtocol ? "with a protocol" : "without a protocol");
        BatchRunOptions inScan;
        inScan.workers = 1;
        inScan.fewestRecords = 0;
        const std::string expected = Outputs(input, "-FPROVERF", inScan, withProtocol);
        EXPECT_EQ(report_.started, 0);
        BatchRunOptions outputPass;
        outputPass.workers = 2;
        outputPass.fewestRecords = 1000;
        EXPECT_EQ(Outputs(input, "-FPROVERF", outputPass, withProtocol), expected);
        EXPECT_EQ(report_.started, 0);
    }
}

// With more than one processor the scan that only indexes is read in ranges by reader
// processes: the protocol and the output file are those of one process, whatever the
// ranges cut, on every raw structure state, linked records and the real files; on one
// processor no reader is started.
TEST_F(BatchWorkersTest, AScanReadInRangesGivesTheOneProcessOutput) {
    std::vector<std::string> paths = {WriteInput(RecordsOfEveryState() + MixedFile())};
    for (const std::string& file : testing::RealRecordFiles()) {
        paths.push_back(testing::RealDataPath(file));
    }
    sys::WorkerRunReport scan;
    // Any file is read in ranges, the output pass in chunks of 5 records.
    const auto options = [&](int workers, std::int64_t rangeBytes) {
        BatchRunOptions run;
        run.workers = workers;
        run.chunkRecords = 5;
        run.fewestRecords = 0;
        run.splitScanFewestBytes = 0;
        run.splitScanRangeBytes = rangeBytes;
        run.scan = &scan;
        scan = {};
        return run;
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        for (const bool withProtocol : {true, false}) {
            const std::string expected = Outputs(path, "-FFRMDUL", options(1, 0), withProtocol);
            EXPECT_EQ(scan.started, 0) << "one processor reads alone";
            for (const std::int64_t range : {101, 5000}) {
                SCOPED_TRACE(::testing::Message() << withProtocol << " ranges of " << range);
                EXPECT_EQ(Outputs(path, "-FFRMDUL", options(3, range), withProtocol), expected);
                EXPECT_EQ(scan.failed, 0);
                if (path == paths.front() && range == 101) {
                    EXPECT_EQ(scan.started, 3);
                }
            }
        }
    }
}

TEST_F(BatchWorkersTest, AWorkerThatFailsLeavesTheOutputWhole) {
    const std::string input = WriteInput(MixedFile());
    BatchRunOptions one;
    one.workers = 1;
    const std::string expected = Outputs(input, "-FFRMDUL", one);
    // Ten chunks of two records, given to the workers as they ask; the one given chunk 4
    // (records 9 and 10) fails at it, and the others take the chunks after it. The chunks
    // it was given and had not written are made here: at least chunk 4, at most it and
    // the results it had waiting (the lead of 4). A worker that cannot be started leaves
    // every chunk to the others.
    struct Case {
        sys::WorkerFault fault;
        int started;
        int leastByCaller;
        int mostByCaller;
    };
    const Case cases[] = {{sys::WorkerFault::kExitNonZero, 3, 1, 5},
                          {sys::WorkerFault::kKilled, 3, 1, 5},
                          {sys::WorkerFault::kShortResult, 3, 1, 5},
                          {sys::WorkerFault::kWrongChunk, 3, 1, 5},
                          {sys::WorkerFault::kNotStarted, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        BatchRunOptions options;
        options.workers = 3;
        options.chunkRecords = 2;
        options.fewestRecords = 0;
        options.fault = c.fault;
        options.faultChunk = 4;
        EXPECT_EQ(Outputs(input, "-FFRMDUL", options), expected);
        EXPECT_EQ(report_.started, c.started);
        EXPECT_EQ(report_.failed, 1);
        const int byCaller = report_.chunksByCaller + report_.chunksRemade;
        EXPECT_GE(byCaller, c.leastByCaller);
        EXPECT_LE(byCaller, c.mostByCaller);
    }
}

TEST_F(BatchWorkersTest, AnOutputIntoAPipeTakesTheWorkersPartsInTurn) {
    // A pipe cannot be written at places: this process writes the parts as they come, and
    // the reader gets what a single process writes into a file, failing workers or not.
    const std::string input = WriteInput(MixedFile());
    const std::filesystem::path file = scratch_ / "cards.txt";
    BatchRunOptions one;
    one.workers = 1;
    std::ostringstream oneErrors;
    ASSERT_EQ(RunBatch(ParseCommandLine({"-I" + input, "-K" + file.string(), "-FFRMDUL"}),
                       oneErrors, one),
              0);
    ResetSettings();
    std::string expectedOutput;
    ASSERT_TRUE(sys::ReadWholeFile(file, expectedOutput).ok());
    const std::filesystem::path fifo = scratch_ / "cards";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const sys::WorkerFault fault : {sys::WorkerFault::kNone, sys::WorkerFault::kKilled}) {
        SCOPED_TRACE(static_cast<int>(fault));
        std::string read;
        std::thread reader([&] {
            std::ifstream cards(fifo, std::ios::binary);
            read.assign(std::istreambuf_iterator<char>(cards), std::istreambuf_iterator<char>());
        });
        BatchRunOptions options;
        options.workers = 3;
        options.chunkRecords = 2;
        options.fewestRecords = 0;
        options.fault = fault;
        options.faultChunk = 4;
        options.outputPass = &report_;
        std::ostringstream errors;
        const int exitCode = RunBatch(
            ParseCommandLine({"-I" + input, "-K" + fifo.string(), "-FFRMDUL"}), errors, options);
        reader.join();
        EXPECT_EQ(exitCode, 0) << errors.str();
        EXPECT_EQ(read, expectedOutput);
        EXPECT_EQ(report_.started, 3);
        EXPECT_EQ(report_.chunksRemade, 0);
        EXPECT_EQ(report_.chunksByCaller, fault == sys::WorkerFault::kNone ? 0 : 2);
        ResetSettings();
    }
}

TEST_F(BatchWorkersTest, AFileOfFewRecordsIsRenderedInOneProcess) {
    const std::string input = WriteInput(MixedFile());
    BatchRunOptions options;
    options.workers = 4;
    options.fewestRecords = 21;
    Outputs(input, "-FFRMDUL", options);
    EXPECT_EQ(report_.started, 0);
    EXPECT_EQ(report_.chunksByCaller, 0);
}

}  // namespace
}  // namespace vorlane
