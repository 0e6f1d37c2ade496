// Batch mode of the program itself, from its real start-up to the files it writes, on the
// sample file: the error protocol and the output file of each output form are compared
// byte for byte with golden files, read once by hand and kept. A piece of the start-up
// that goes missing (the link-field check, the code tables, the format profile) changes
// these files although every unit test around it stays green.
//
// To regenerate the golden files after an intended change of batch output, run the test
// with VORLANE_UPDATE_GOLDEN=1 and review the diff of tests/data/golden by eye.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings_fixture.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

extern char** environ;

namespace vorlane {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenFolder = fs::path(VORLANE_TEST_DATA) / "golden";

// Runs the program in folder with args, in an environment that holds nothing that
// changes batch output (no department, no code-table folder); returns its exit code.
int RunProgram(const fs::path& folder, const std::vector<std::string>& args) {
    std::vector<std::string> argStore = {VORLANE_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStore) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStore = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
    if (const char* tmp = std::getenv("TMPDIR")) {
        envStore.push_back(std::string("TMPDIR=") + tmp);
    }
    for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(passed)) {
            envStore.push_back(std::string(passed) + "=" + value);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : envStore) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const fs::path here = fs::current_path();
    fs::current_path(folder);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, VORLANE_BINARY, nullptr, nullptr, argv.data(), envp.data());
    fs::current_path(here);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The text of a UTF-16LE file with byte-order mark, as UTF-8; fails the test otherwise.
std::string Utf16FileAsUtf8(const fs::path& path) {
    const std::string bytes = testing::ReadFileBytes(path.string());
    EXPECT_GE(bytes.size(), 2u) << path;
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2)) << path;
    EXPECT_EQ(bytes.size() % 2, 0u) << path;
    Text text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return sys::EncodeUtf8(text);
}

void CompareWithGolden(const std::string& actual, const std::string& goldenName) {
    const fs::path golden = kGoldenFolder / goldenName;
    if (std::getenv("VORLANE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    const std::string expected = testing::ReadFileBytes(golden.string());
    if (actual == expected) {
        return;
    }
    // The first line that differs, so that a failure says where.
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    ADD_FAILURE() << goldenName << " differs at byte " << at << " (golden " << expected.size()
                  << " bytes, run " << actual.size()
                  << " bytes)\n  golden: " << expected.substr(from, expected.find('\n', at) - from)
                  << "\n  run:    " << actual.substr(from, actual.find('\n', at) - from);
}

struct GoldenCase {
    const char* form;
    const char* protocolGolden;
    const char* outputGolden;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.form;
}

class BatchGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(BatchGoldenTest, TheSampleFileGivesTheKeptProtocolAndOutput) {
    const GoldenCase& c = GetParam();
    testing::ScratchFolder scratch;
    const std::string input = testing::RealDataPath("nlr/TEST1.ISO");
    ASSERT_EQ(RunProgram(scratch.path(), {"-I" + input, "-Eprotocol.txt", "-Koutput.txt",
                                          std::string("-F") + c.form}),
              0);
    CompareWithGolden(Utf16FileAsUtf8(scratch / "protocol.txt"), c.protocolGolden);
    CompareWithGolden(Utf16FileAsUtf8(scratch / "output.txt"), c.outputGolden);
}

INSTANTIATE_TEST_SUITE_P(Forms, BatchGoldenTest,
                         ::testing::Values(GoldenCase{"FRMDUL", "TEST1.FRMDUL.protocol.txt",
                                                      "TEST1.FRMDUL.output.txt"},
                                           GoldenCase{"PROVERF", "TEST1.PROVERF.protocol.txt",
                                                      "TEST1.PROVERF.output.txt"}),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                             return std::string(param.param.form);
                         });

}  // namespace
}  // namespace vorlane
