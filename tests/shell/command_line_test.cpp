/*
 * Checks how ParseCommandLine tells a window start, with or without a file to open, from a batch
 * run, and that a faulty line comes back as a batch with an error text.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(CommandLine, WindowOrBatch) {
    EXPECT_FALSE(ParseCommandLine({}).batch);
    const CommandLine open = ParseCommandLine({"/home/u/Файлы/Test.ISO"});
    EXPECT_FALSE(open.batch);
    EXPECT_EQ(open.openFile, "/home/u/Файлы/Test.ISO");  // the path keeps its case

    // A value may be joined to its option, as in -KOut.txt, or follow as the next argument, as
    // after -e. The option letter counts in either case.
    const CommandLine batch =
        ParseCommandLine({"-I/data/In-E.iso", "-e", "out/Prot.txt", "-KOut.txt", "-fproverf"});
    EXPECT_TRUE(batch.batch);
    EXPECT_EQ(batch.error, "");
    EXPECT_EQ(batch.input, "/data/In-E.iso");  // a "-E" inside a path is no option
    EXPECT_EQ(batch.errorProtocol, "out/Prot.txt");
    EXPECT_TRUE(batch.hasErrorProtocol);
    EXPECT_EQ(batch.outputFile, "Out.txt");
    EXPECT_EQ(batch.form, "proverf");
    EXPECT_FALSE(batch.hasSettingsFile);
}

TEST(CommandLine, Errors) {
    struct Case {
        std::vector<std::string> args;
        const char* what;
    };
    const Case cases[] = {
        {{"-Ein.txt"}, "no -I"},
        {{"-Iin.iso", "-X1"}, "unknown option"},
        {{"-Iin.iso", "-E"}, "option without a value"},
        {{"-Iin.iso", "stray"}, "stray argument"},
        {{"a.iso", "b.iso"}, "two files"},
    };
    // Batch is expected even for two plain file names, where no option asks for it.
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_TRUE(line.batch) << c.what;
        EXPECT_NE(line.error, "") << c.what;
    }
}

}  // namespace
}  // namespace vorlane
