// Batch mode through the program itself, as a user runs it: its command line, its exit
// code, its standard error and the files it leaves, under signals and with files that
// are not what they claim.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "settings/settings_fixture.h"
#include "shell/start_up.h"
#include "support/record_builder.h"
#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::FixtureEncoding;
using testing::RecordBuilder;

// Builds one record that tests expect the program to accept, with id in field 001 and the text in
// code page 1251. The title in field 200 is the marker: tests look for its UTF-16LE bytes in the
// -K file to tell that a card was rendered. Tests that need a faulty record damage a copy of this
// one, for example by changing byte 5 or inserting a byte at offset 30.
std::string SoundRecord(TextView id) {
    RecordBuilder b;
    b.Control("001", id)
        .Field("100", u"  ", {{'a', u"20050101d2005    k  y0rusy0189    ca"}})
        .Field("101", u"0 ", {{'a', u"rus"}})
        .Field("200", u"1 ", {{'a', u"Заглавие"}});
    return b.BuildBytes(FixtureEncoding::kCp1251);
}

std::string Bytes(const fs::path& path) {
    return testing::ReadFileBytes(path.string());
}

// Opening the stream truncates an existing file, so tests also use this to put a file back between
// cases. The stream is a temporary that closes at the end of the statement, so the bytes have left
// its buffer before a program is started on them. A failed write is not reported.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Outcome {
    // Stays -1 when waitpid does not return the child, a value no real run can give.
    int exitCode = -1;  // 128 + the signal for a program stopped by one
    std::string errors;
};

// A run of the program, started in its own folder; ignored lists the signals it
// inherits as ignored (as from nohup), during runs while it goes on.
class Program {
  public:
    // Forks, prepares the child and replaces it with the program under test; the parent goes on at
    // once, so a test can send signals or open pipes before it calls Wait or WaitOrKill. The
    // folder has to be an absolute path, because stderr.txt inside it is opened after the chdir.
    Program(const fs::path& folder, std::vector<std::string> args, std::vector<int> ignored = {},
            std::vector<std::string> environment = {},
            const std::function<void()>& beforeStart = {})
        : errorsPath_(folder / "stderr.txt") {
        std::vector<std::string> argv = {VORLANE_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = fork();
        // The child leaves by execv or by _exit. A plain exit would run the exit handlers of the
        // copied test process and write out its copied output buffers a second time.
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) {
                _exit(127);
            }
            // An ignored signal stays ignored across execv, while a handler would be reset to the
            // default, so this is what the program finds at its start.
            for (int signal : ignored) {
                ::signal(signal, SIG_IGN);
            }
            // putenv keeps the pointer and not a copy of the text. The strings belong to the
            // by-value parameter, which lives until execv has copied the environment.
            for (const std::string& setting : environment) {
                putenv(const_cast<char*>(setting.c_str()));
            }
            const int err = open(errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            // If descriptor 2 was closed in the parent, open may itself return 2; dup2 then
            // changes nothing, and closing err would take standard error away again.
            if (err != 2) {
                close(err);
            }
            // Comes after standard error is in place, so a descriptor limit or a change of user
            // made here cannot hinder the opening of stderr.txt. It runs in the child, so the test
            // process keeps its own limits and user.
            if (beforeStart) {
                beforeStart();
            }
            // execv takes an array of char pointers that ends with a null one. The pointers lead
            // into argv, which must not change between here and the call.
            std::vector<char*> pointers;
            for (std::string& a : argv) {
                pointers.push_back(a.data());
            }
            pointers.push_back(nullptr);
            execv(pointers[0], pointers.data());
            // Reached only when execv fails. The code 127 is the one a shell gives for a command
            // it cannot start.
            _exit(127);
        }
    }
    pid_t pid() const { return pid_; }
    // Blocks with no time limit and reaps the child, so it can give a result only once. Standard
    // error is read after the program has ended, when the file is complete. A program stopped by
    // SIGTERM, number 15, gives 128 + 15 = 143, the same as one that exits with 143.
    Outcome Wait() {
        Outcome outcome;
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) {
            outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        outcome.errors = Bytes(errorsPath_);
        return outcome;
    }
    // Wait, for a run that might hang: one still running after a minute is killed, and
    // its exit code is kHung.
    static constexpr int kHung = -2;
    // Polls 6000 times with 10 ms between, about 60 seconds. WNOHANG makes waitpid return 0 while
    // the program runs, so only a return of pid_ means it has ended and been reaped.
    Outcome WaitOrKill() {
        for (int i = 0; i < 6000; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                Outcome outcome;
                outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                outcome.errors = Bytes(errorsPath_);
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The child has not been reaped yet, so its number cannot have passed to another process.
        // Wait then reaps it, and its code of 128 + 9 is overwritten, so that a hang can be told
        // from a kill that came from elsewhere.
        kill(pid_, SIGKILL);
        Outcome outcome = Wait();
        outcome.exitCode = kHung;
        return outcome;
    }

  private:
    fs::path errorsPath_;
    pid_t pid_ = -1;
};

class BatchProgramTest : public ::testing::Test {
  protected:
    // Has no time limit, so it suits runs that cannot wait on a pipe or another process; tests
    // where a fault would show as a hang use WaitOrKill instead.
    Outcome Run(std::vector<std::string> args) { return Program(dir(), std::move(args)).Wait(); }
    const fs::path& dir() const { return scratch_.path(); }
    fs::path operator/(const std::string& name) const { return scratch_ / name; }
    // The names in the folder, the program's standard error aside.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir())) {
            if (entry.path().filename() != "stderr.txt") {
                names.push_back(entry.path().filename().string());
            }
        }
        // A directory iterator gives names in no fixed order, so they are sorted by their bytes,
        // and the lists tests compare with must be in that order too. Names that begin with a dot
        // are included, which is how a leftover temporary file shows up.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Waits until a file whose name begins with prefix exists in the folder.
    bool AppearsSoon(const std::string& prefix) const {
        // Looks up to 5000 times, 2 ms apart, so it gives up after some ten seconds and returns
        // false, leaving the caller to assert. rfind with position 0 can match only at the start
        // of the name.
        for (int i = 0; i < 5000; ++i) {
            for (const auto& entry : fs::directory_iterator(dir())) {
                if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // GoogleTest makes a new fixture object for each test, so no files pass from one test to
    // another.
    testing::ScratchFolder scratch_;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Whether the program runs with the address and undefined-behaviour checkers, whose own
// runtime needs descriptors and a process of its own to work.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_F(BatchProgramTest, AnOutputThatIsAnotherFileOfTheRunIsRefusedBeforeAnythingIsWritten) {
    const std::string input = SoundRecord(u"R1") + SoundRecord(u"R2");
    Write(*this / "in.iso", input);
    Write(*this / "s.frm", "settings");
    // The links name their targets without a folder, and the system resolves them from the folder
    // the link is in. The hard link has no target to follow: only the identity of the file shows
    // that it is in.iso.
    ASSERT_EQ(symlink("in.iso", (*this / "link.iso").c_str()), 0);
    ASSERT_EQ(link((*this / "in.iso").c_str(), (*this / "hard.iso").c_str()), 0);
    // Its target does not exist yet. With -Enew.txt and -Kdangling.txt both outputs would end up
    // as new.txt, though neither file is there to compare at the start.
    ASSERT_EQ(symlink("new.txt", (*this / "dangling.txt").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        const char* first;  // the two names the message gives
        const char* second;
    };
    // Covers the same name twice, another spelling, an absolute path, a symbolic link on either
    // side, a hard link, and a clash with the settings file or between the two outputs. The
    // absolute path is also passed as an argument of its own after -K; its folder varies, so only
    // the end of the name is expected.
    const Case cases[] = {
        {{"-Iin.iso", "-Kin.iso"}, "«in.iso»", "«in.iso»"},
        {{"-Iin.iso", "-Ein.iso"}, "(-E) «in.iso»", "(-I) «in.iso»"},
        {{"-Iin.iso", "-K./in.iso"}, "«./in.iso»", "«in.iso»"},
        {{"-Iin.iso", "-K", dir().string() + "/in.iso"}, "in.iso»", "«in.iso»"},
        {{"-Iin.iso", "-Klink.iso"}, "«link.iso»", "«in.iso»"},
        {{"-Ilink.iso", "-Ein.iso"}, "«in.iso»", "«link.iso»"},
        {{"-Iin.iso", "-Ehard.iso"}, "«hard.iso»", "«in.iso»"},
        {{"-Iin.iso", "-Ns.frm", "-K./s.frm"}, "«./s.frm»", "(-N) «s.frm»"},
        {{"-Iin.iso", "-Ep.txt", "-K./p.txt"}, "(-K) «./p.txt»", "(-E) «p.txt»"},
        {{"-Iin.iso", "-Enew.txt", "-Kdangling.txt"}, "«dangling.txt»", "«new.txt»"},
    };
    // Taken once before the loop, because a refused run must leave no new name behind, a temporary
    // one included.
    const std::vector<std::string> before = Names();
    for (const Case& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.back();
        EXPECT_TRUE(Has(run.errors, "один и тот же файл")) << run.errors;
        EXPECT_TRUE(Has(run.errors, c.first) && Has(run.errors, c.second)) << run.errors;
        EXPECT_EQ(Bytes(*this / "in.iso"), input) << c.args.back();
        EXPECT_EQ(Bytes(*this / "s.frm"), "settings");
        EXPECT_EQ(Names(), before) << "something was created by " << c.args.back();
    }
    // Distinct files are written.
    EXPECT_EQ(Run({"-Ilink.iso", "-Ep.txt", "-Kk.txt"}).exitCode, 0);
    // The input was named through link.iso, so this also shows that writing two outputs did not
    // touch the file behind the link.
    EXPECT_EQ(Bytes(*this / "in.iso"), input);
}

TEST_F(BatchProgramTest, ARunThatFailsLeavesTheEarlierFilesAsTheyWere) {
    Write(*this / "in.iso", SoundRecord(u"R1"));
    Write(*this / "empty.iso", "");
    Write(*this / "p.txt", "earlier protocol");
    Write(*this / "k.txt", "earlier output");
    Write(*this / "bad.frm", "not a settings file");
    fs::create_directory(*this / "folder");
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // The failures come at different stages: input, settings, form name, opening of the output,
    // and writing it. /dev/full opens normally and fails only on writing with "no space left", and
    // even then the protocol, which had no fault of its own, must not have been replaced.
    const Case cases[] = {
        {{"-Ifolder", "-Ep.txt", "-Kk.txt"}, "это папка"},
        {{"-Imissing.iso", "-Ep.txt", "-Kk.txt"}, "нет такого файла"},
        {{"-Iempty.iso", "-Ep.txt", "-Kk.txt"}, "не найдено ни одной записи"},
        {{"-Iin.iso", "-Ep.txt", "-Kk.txt", "-Nbad.frm"}, "bad.frm"},
        {{"-Iin.iso", "-Ep.txt", "-Kno/such/folder/k.txt"}, "нет такого файла или папки"},
        {{"-Iin.iso", "-Ep.txt", "-Kfolder"}, "это папка"},
        {{"-Iin.iso", "-Ep.txt", "-Kk.txt", "-Fcards"}, "неизвестная форма"},
        {{"-Iin.iso", "-Ep.txt", "-K/dev/full"}, "«/dev/full»: нет места на диске"},
    };
    for (const Case& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.expected;
        EXPECT_TRUE(Has(run.errors, c.expected)) << run.errors;
        EXPECT_EQ(Bytes(*this / "p.txt"), "earlier protocol") << c.expected;
        EXPECT_EQ(Bytes(*this / "k.txt"), "earlier output") << c.expected;
    }
    // The same six names as before the runs: no temporary file is left, and the folder given as -K
    // has not been replaced.
    EXPECT_EQ(Names(), (std::vector<std::string>{"bad.frm", "empty.iso", "folder", "in.iso",
                                                 "k.txt", "p.txt"}));
    // A name as long as the system allows has a temporary name too.
    const std::string longName(250, 'k');
    EXPECT_EQ(Run({"-Iin.iso", "-K" + longName}).exitCode, 0);
    EXPECT_TRUE(Has(Bytes(*this / longName), sys::EncodeUtf16Le(u"Заглавие")));
    fs::remove(*this / longName);
    // A successful run replaces both, keeping the rights of the earlier file.
    fs::permissions(*this / "p.txt", fs::perms(0640));
    EXPECT_EQ(Run({"-Iin.iso", "-Ep.txt", "-Kk.txt"}).exitCode, 0);
    // FF FE is the byte-order mark of UTF-16LE, so the protocol is a new one and not the earlier
    // text.
    EXPECT_EQ(Bytes(*this / "p.txt").substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(Has(Bytes(*this / "k.txt"), sys::EncodeUtf16Le(u"Заглавие")));
    // Putting a new file in place of the old would otherwise give it the new file's rights; 0640
    // differs from the 0644 that a common umask yields, so a loss would show.
    EXPECT_EQ(fs::status(*this / "p.txt").permissions(), fs::perms(0640));
}

TEST_F(BatchProgramTest, ANonWritableOutputIsRefusedWithItsCause) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write anything";
    }
    Write(*this / "in.iso", SoundRecord(u"R1"));
    Write(*this / "p.txt", "earlier");
    // Only the file loses its write right; the folder stays writable. Renaming another file over
    // p.txt would therefore succeed, so the refusal has to come from a look at the rights of the
    // file itself.
    fs::permissions(*this / "p.txt", fs::perms(0444));
    const Outcome run = Run({"-Iin.iso", "-Ep.txt"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Has(run.errors, "нет прав доступа")) << run.errors;
    EXPECT_EQ(Bytes(*this / "p.txt"), "earlier");
}

// The input of the signal tests: enough cards that the output file cannot pass through
// a pipe that nobody reads.
std::string ManyRecords() {
    const std::string real = testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));
    return real + real + real + real;
}

TEST_F(BatchProgramTest, ARunStoppedBySigtermLeavesTheEarlierProtocolAndNoTemporaryFile) {
    Write(*this / "in.iso", ManyRecords());
    Write(*this / "p.txt", "earlier protocol");
    ASSERT_EQ(mkfifo((*this / "cards").c_str(), 0600), 0);
    Program program(dir(), {"-Iin.iso", "-Ep.txt", "-Kcards"});
    // The run now waits for a reader of the cards, then for the reader to read: the
    // protocol is being written, or done, under its temporary name.
    ASSERT_TRUE(AppearsSoon(".p.txt."));
    // Opening the reading end lets the program's own open of the pipe return. Nothing is read from
    // it, so the program fills the pipe and then waits in a write.
    const int reader = open((*this / "cards").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    // Gives the program time to get from the open to the blocked write, so that the signal reaches
    // it in the middle of its output.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(program.pid(), SIGTERM);
    const Outcome run = program.Wait();
    // Closed only after the run has ended. Closed earlier, it would make the write fail with a
    // broken pipe, and the run could end for that reason instead of the signal.
    close(reader);
    EXPECT_EQ(run.exitCode, 128 + SIGTERM);
    EXPECT_EQ(Bytes(*this / "p.txt"), "earlier protocol");
    EXPECT_EQ(Names(), (std::vector<std::string>{"cards", "in.iso", "p.txt"}));
}

TEST_F(BatchProgramTest, SignalsIgnoredAtStartStayIgnoredAndAClosedPipeStopsNothing) {
    Write(*this / "in.iso", ManyRecords());
    ASSERT_EQ(mkfifo((*this / "cards").c_str(), 0600), 0);
    for (const int signal : {SIGHUP, SIGINT}) {
        // Without this the second round would find the protocol of the first, and the check of its
        // first two bytes would prove nothing.
        fs::remove(*this / "p.txt");
        Program program(dir(), {"-Iin.iso", "-Ep.txt", "-Kcards"}, {signal});
        ASSERT_TRUE(AppearsSoon(".p.txt."));
        kill(program.pid(), signal);
        // The run goes on: every card reaches the reader, and the protocol is in place.
        std::ifstream cards(*this / "cards", std::ios::binary);
        // Reads until the program closes its end of the pipe. This has to come before Wait: with
        // the pipe full and nobody reading, the program would never end, and Wait has no time
        // limit.
        const std::string read((std::istreambuf_iterator<char>(cards)),
                               std::istreambuf_iterator<char>());
        const Outcome run = program.Wait();
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << ": " << run.errors;
        // More than a default pipe holds, so the program must have gone on writing while the test
        // read, after the signal had been sent.
        EXPECT_GT(read.size(), 100000u);
        EXPECT_EQ(Bytes(*this / "p.txt").substr(0, 2), "\xFF\xFE");
    }

    // A reader that goes away: the write fails and says so; the program is not killed.
    Program program(dir(), {"-Iin.iso", "-Ep.txt", "-Kcards"});
    {
        // The open returns once the program has the pipe open for writing, and the close then
        // leaves it without a reader. Left at its default, SIGPIPE would end the program with 128
        // + 13 = 141, where a reported failure gives 2.
        const int reader = open((*this / "cards").c_str(), O_RDONLY);
        ASSERT_GE(reader, 0);
        close(reader);
    }
    const Outcome run = program.Wait();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Has(run.errors, "канал закрыт")) << run.errors;
}

TEST_F(BatchProgramTest, AStandardErrorNobodyReadsNeverStopsTheRun) {
    // An unterminated tail: a warning goes to standard error, which is a closed pipe.
    const std::string record = SoundRecord(u"R1");
    // The last 30 bytes are the beginning of a record with no end. Record 1 before them is sound,
    // so the run has a card to write and should succeed.
    Write(*this / "in.iso", record + record.substr(0, 30));
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // Forked by hand because Program sends standard error to a file, and here it has to be a pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        dup2(pipe_ends[1], 2);
        if (chdir(dir().c_str()) != 0) {
            _exit(127);
        }
        execl(VORLANE_BINARY, VORLANE_BINARY, "-Iin.iso", "-Kk.txt", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Both processes close the reading end, since a copy left open in either would keep the pipe
    // alive and the warning would simply be buffered.
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // GoogleTest evaluates the streamed text only when the check fails, which is just when
    // WTERMSIG has a meaning.
    EXPECT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Has(Bytes(*this / "k.txt"), sys::EncodeUtf16Le(u"Заглавие")));
}

TEST_F(BatchProgramTest, ADeviceOrStandardOutputAsAnOutputIsWrittenInPlace) {
    Write(*this / "in.iso", SoundRecord(u"R1"));
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard output becomes a regular file, and /dev/stdout leads to it through descriptor
        // 1. The program has to write through that name; a file renamed over it would leave
        // stdout.txt empty.
        const int out = open((dir() / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        if (chdir(dir().c_str()) != 0) {
            _exit(127);
        }
        execl(VORLANE_BINARY, VORLANE_BINARY, "-Iin.iso", "-K/dev/stdout", "-E/dev/null",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Has(Bytes(*this / "stdout.txt"), sys::EncodeUtf16Le(u"Заглавие")));
    // Putting a finished file in place by renaming would turn the device into a regular file when
    // the tests run as the superuser.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Two devices are never one file of the run.
    EXPECT_EQ(Run({"-Iin.iso", "-E/dev/null", "-K/dev/null"}).exitCode, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(BatchProgramTest, AFileWithoutRecordsSaysSoAndEndsWithExitCode2) {
    const std::string marcxml =
        testing::ReadFileBytes(testing::RealDataPath("neb/not-iso2709-marcxml.mrc"));
    struct Case {
        const char* what;
        std::string bytes;
        bool dosEndOfFile;  // whether the 0x1A warning is due
    };
    // The last case has a sound record behind the byte 0x1A. Reading ends at that byte, so the
    // file still counts as having no records, and this is the one case where the warning must
    // appear too.
    const Case cases[] = {
        {"empty", "", false},
        {"line ends", "\r\n\n\r\n\n", false},
        {"NUL bytes", std::string(4096, '\0'), false},
        {"MARCXML", marcxml, false},
        {"a junk line", "this is no record at all\n", false},
        {"a byte 0x1A first", "\x1A" + SoundRecord(u"R1"), true},
    };
    for (const Case& c : cases) {
        Write(*this / "in.iso", c.bytes);
        Write(*this / "p.txt", "earlier");
        const Outcome run = Run({"-Iin.iso", "-Ep.txt", "-Kk.txt"});
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_TRUE(Has(run.errors, "В файле «in.iso» не найдено ни одной записи ISO 2709"))
            << c.what << ": " << run.errors;
        // Compares two truth values, so a missing warning and an unwanted one both fail.
        EXPECT_EQ(Has(run.errors, "0x1A"), c.dosEndOfFile) << c.what << ": " << run.errors;
        EXPECT_EQ(Bytes(*this / "p.txt"), "earlier") << c.what;
        EXPECT_FALSE(fs::exists(*this / "k.txt")) << c.what;
    }
}

TEST_F(BatchProgramTest, WarningsOfTheDosEndOfFileAndTheByteOrderMark) {
    const std::string r1 = SoundRecord(u"R1");
    const std::string r2 = SoundRecord(u"R2");
    std::string inside = r2;
    // Offset 30 lies past the 24-byte leader, in the first directory entry, so the byte falls
    // inside record 2 and not between records. In the file r1 + inside + r1 its offset is
    // r1.size() + 30, the number the message must give.
    inside.insert(30, 1, '\x1A');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;  // in standard error
        std::vector<std::string> absent;
    };
    // Between records the byte ends the reading, and all of r2 is counted as unread; inside a
    // record it is reported with the record's number. As the very last byte it hides nothing, so
    // no warning is due.
    const Case cases[] = {
        {"0x1A between records",
         r1 + "\x1A" + r2,
         {"по смещению " + std::to_string(r1.size()),
          "не прочитано байт после него: " + std::to_string(r2.size())},
         {"ОБНАРУЖЕН"}},
        {"0x1A inside a record",
         r1 + inside + r1,
         {"В ЗАПИСИ 2 ОБНАРУЖЕН СИМВОЛ КОНЦА ФАЙЛА - Ox1A",
          "по смещению " + std::to_string(r1.size() + 30)},
         {}},
        {"0x1A as the last byte", r1 + r2 + "\x1A", {}, {"0x1A"}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + r1 + r2, {}, {"0x1A", "ОШИБКА"}},
    };
    for (const Case& c : cases) {
        Write(*this / "in.iso", c.bytes);
        const Outcome run = Run({"-Iin.iso", "-Ep.txt", "-Kk.txt"});
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.errors;
        for (const std::string& part : c.expected) {
            EXPECT_TRUE(Has(run.errors, part)) << c.what << ": " << run.errors;
        }
        for (const std::string& part : c.absent) {
            EXPECT_FALSE(Has(run.errors, part)) << c.what << ": " << run.errors;
        }
    }
    // The mark is passed over: record 1 is sound, and its card is in the output.
    const std::string output = Bytes(*this / "k.txt");
    const std::string structureError = sys::EncodeUtf16Le(u"ОШИБКА В СТРУКТУРЕ");
    EXPECT_EQ(output.find(structureError), std::string::npos);
    EXPECT_TRUE(Has(output, sys::EncodeUtf16Le(u"Заглавие")));
}

TEST_F(BatchProgramTest, ARecordTooLongToHoldIsReportedAsBrokenAndTheRestIsChecked) {
    // 1048576 + 100 = 1048676 zero bytes. The 0x1D that follows them in the file is the ISO 2709
    // record terminator and belongs to the record, so the length reported must be 1048677.
    const std::string junk(static_cast<size_t>(1 << 20) + 100, '\0');
    Write(*this / "in.iso", SoundRecord(u"R1") + junk + "\x1D" + SoundRecord(u"R3"));
    const Outcome run = Run({"-Iin.iso", "-Ep.txt", "-Kk.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(Has(run.errors, "запись 2 (смещение ")) << run.errors;
    EXPECT_TRUE(Has(run.errors, "длиной " + std::to_string(junk.size() + 1) + " байт"))
        << run.errors;
    const std::string output = Bytes(*this / "k.txt");
    // The later searches start from this position, which proves the order: the title found after
    // the error block must be that of record 3, as record 1 is rendered before it.
    const size_t block = output.find(sys::EncodeUtf16Le(u"  ОШИБКА В СТРУКТУРЕ ЗАПИСИ!\r\n"));
    EXPECT_NE(block, std::string::npos);
    EXPECT_NE(output.find(sys::EncodeUtf16Le(u"запись пропущена"), block), std::string::npos);
    EXPECT_NE(output.find(sys::EncodeUtf16Le(u"Заглавие"), block), std::string::npos);  // record 3
}

TEST_F(BatchProgramTest, StaleWorkFoldersOfRunsThatAreGoneAreRemovedAtStart) {
    Write(*this / "in.iso", SoundRecord(u"R1"));
    const fs::path tmp = *this / "tmp";
    fs::create_directory(tmp);
    // A process that has ended: its number names no process any more.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    // Makes what a run leaves behind: a folder only its owner may enter, a work file in it, and a
    // "pid" file with the process number unless pid is empty.
    const auto folder = [&](const std::string& name, const std::string& pid) {
        fs::create_directory(tmp / name);
        fs::permissions(tmp / name, fs::perms::owner_all);
        Write(tmp / name / "load-1", "work file");
        if (!pid.empty()) {
            Write(tmp / name / "pid", pid + "\n");
        }
    };
    folder("vorlane-dead01", std::to_string(gone));
    // The number of the test process itself, which is certainly running during the check.
    folder("vorlane-live01", std::to_string(getpid()));
    folder("vorlane-nopid1", "");
    // Its process is gone, yet the folder must stay: the other names have six characters after
    // "vorlane-", and this one has more.
    folder("vorlane-dead-but-not-ours", std::to_string(gone));
    // A "pid" that is no regular file is never opened: a named pipe nobody writes to
    // would hold every start for ever.
    folder("vorlane-fifo01", "");
    ASSERT_EQ(mkfifo((tmp / "vorlane-fifo01" / "pid").c_str(), 0600), 0);
    // The link leads to a regular file with the number of an ended process. Were it followed, the
    // folder would be removed; the expected list keeps both the folder and the file "elsewhere".
    folder("vorlane-link01", "");
    Write(tmp / "elsewhere", std::to_string(gone) + "\n");
    ASSERT_EQ(symlink((tmp / "elsewhere").c_str(), (tmp / "vorlane-link01" / "pid").c_str()), 0);
    const Outcome run =
        Program(dir(), {"-Iin.iso", "-Ep.txt"}, {}, {"TMPDIR=" + tmp.string()}).WaitOrKill();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    // Of the seven entries made above only vorlane-dead01 is gone. The list is exact, so a work
    // folder left in TMPDIR by this run itself would fail it as well.
    EXPECT_EQ(left,
              (std::vector<std::string>{"elsewhere", "vorlane-dead-but-not-ours", "vorlane-fifo01",
                                        "vorlane-link01", "vorlane-live01", "vorlane-nopid1"}));
}

TEST_F(BatchProgramTest, WhatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    Write(*this / "in.iso", SoundRecord(u"R1"));
    Write(*this / "p.txt", "earlier protocol");
    // A named pipe that nobody ever writes to: a plain open of it waits for ever.
    ASSERT_EQ(mkfifo((*this / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("fifo", (*this / "link").c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // For the link the message gives the name the user typed and the kind of file it leads to.
    // /dev/null is refused here as an input, though another test accepts it as an output.
    const Case cases[] = {
        {{"-Ififo", "-Ep.txt"},
         "Не удалось открыть входной файл «fifo»: это не обычный файл, а именованный канал "
         "(FIFO)."},
        {{"-Ilink", "-Ep.txt"}, "«link»: это не обычный файл, а именованный канал (FIFO)."},
        {{"-I/dev/null", "-Ep.txt"}, "«/dev/null»: это не обычный файл, а символьное устройство."},
        {{"-Iin.iso", "-Nfifo", "-Ep.txt"},
         "«fifo»: это не обычный файл, а именованный канал (FIFO). Настройки не изменены."},
    };
    for (const Case& c : cases) {
        // A program that waits on the pipe is killed after a minute and gives kHung, so the fault
        // shows as a failed check and does not stall the whole test run.
        const Outcome run = Program(dir(), c.args).WaitOrKill();
        EXPECT_EQ(run.exitCode, 2) << c.expected;
        EXPECT_TRUE(Has(run.errors, c.expected)) << run.errors;
        EXPECT_EQ(Bytes(*this / "p.txt"), "earlier protocol") << c.expected;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "in.iso", "link", "p.txt"}));
}

TEST_F(BatchProgramTest, PathsThatAreNotUtf8AreTheBytesTheSystemGave) {
    // Bytes FF FE: no UTF-8 text has them, as a name in code page 1251 or 866 has bytes
    // that are not UTF-8.
    const std::string name = "\xFF\xFE";
    // Byte 5 of the leader is the record status. Replacing one character keeps all lengths and
    // offsets right, so the record can still be read and only gives the protocol an error to list.
    const std::string faulty = SoundRecord(u"R1").replace(5, 1, "x");  // a bad record status
    Write(*this / (name + ".iso"), SoundRecord(u"R1") + faulty);
    PrepareRun();
    Write(*this / (name + ".frm"), WriteSettingsFile({}));
    const Outcome run = Run({"-I" + name + ".iso", "-E" + name + "-p.txt", "-K" + name + "-k.txt",
                             "-N" + name + ".frm"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(Has(Bytes(*this / (name + "-p.txt")), sys::EncodeUtf16Le(u"ПЕРЕЧЕНЬ ОШИБОК")));
    EXPECT_TRUE(Has(Bytes(*this / (name + "-k.txt")), sys::EncodeUtf16Le(u"Заглавие")));
    // The outputs must bear exactly the bytes given on the command line; a name converted on the
    // way would appear here as a different entry. The names with "-" come first, as that byte
    // sorts before ".".
    EXPECT_EQ(Names(), (std::vector<std::string>{name + "-k.txt", name + "-p.txt", name + ".frm",
                                                 name + ".iso"}));

    // The messages show each such byte as U+FFFD: standard error holds UTF-8 only.
    const std::string shown = "\uFFFD\uFFFD";
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"-I" + name + "-missing.iso", "-Ep.txt"},
         "входной файл «" + shown + "-missing.iso»: нет такого файла или папки"},
        {{"-I" + name + ".iso", "-K./" + name + ".iso"},
         "выходной файл (-K) «./" + shown + ".iso» и входной файл (-I) «" + shown + ".iso»"},
        {{"-I" + name + ".iso", "-N" + name + ".iso"}, "«" + shown + ".iso» не является файлом"},
        {{"-I" + name + ".iso", "-K" + name + "/k.txt"}, "«" + shown + "/k.txt»: нет такого"},
        {{"-I" + name + ".iso", "-F" + name}, "форма вывода \"" + shown + "\""},
        {{"-I" + name + ".iso", "-Q" + name}, "неизвестный ключ -Q" + shown},
    };
    for (const Case& c : cases) {
        const Outcome bad = Run(c.args);
        EXPECT_EQ(bad.exitCode, 2) << c.expected;
        EXPECT_TRUE(Has(bad.errors, c.expected)) << bad.errors;
        // Decoding and encoding again gives back the same bytes only if they were valid UTF-8 to
        // begin with; a raw FF would come back as the three bytes of U+FFFD.
        EXPECT_EQ(sys::EncodeUtf8(sys::DecodeUtf8(bad.errors)), bad.errors) << "not UTF-8";
    }
}

TEST_F(BatchProgramTest, AFileThatCannotBeOpenedForWantOfDescriptorsSaysSo) {
    Write(*this / "in.iso", ManyRecords());
    Write(*this / "p.txt", "earlier protocol");
    // Each limit lets the run go a little further before an open fails: the input, the
    // work files, the outputs. Every failure names its file and its cause.
    int refused = 0;
    // Set once some limit has made the opening of the input itself fail, and kept from then on;
    // which limit does so depends on the system.
    bool inputNamed = false;
    // The limit is one above the highest descriptor number allowed. With 0, 1 and 2 in use, a
    // limit of 4 leaves the program number 3 alone.
    for (rlim_t files = 4; files <= 24; ++files) {
        const Outcome run = Program(dir(), {"-Iin.iso", "-Ep.txt", "-Kk.txt"}, {}, {}, [files] {
                                rlimit limit{files, files};
                                setrlimit(RLIMIT_NOFILE, &limit);
                            }).WaitOrKill();
        // 127: the system's loader could not open the program's libraries; the program
        // did not start. The checkers' runtime, short of descriptors itself, reports
        // faults it cannot look into.
        if (run.exitCode == 0 || run.exitCode == 127 ||
            (kSanitized && Has(run.errors, "runtime error:"))) {
            continue;
        }
        ++refused;
        EXPECT_EQ(run.exitCode, 2) << files << ": " << run.errors;
        EXPECT_TRUE(Has(run.errors, ": открыто слишком много файлов"))
            << files << ": " << run.errors;
        inputNamed =
            inputNamed || Has(run.errors, "входной файл «in.iso»: открыто слишком много файлов.");
        // The first run that succeeds replaces p.txt and creates k.txt, so these checks also
        // require that no higher limit is refused after a lower one was enough.
        EXPECT_EQ(Bytes(*this / "p.txt"), "earlier protocol") << files;
        EXPECT_EQ(Names(), (std::vector<std::string>{"in.iso", "p.txt"})) << files;
    }
    // Without this the test would pass when every run was skipped above, having checked nothing.
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(inputNamed);
}

TEST_F(BatchProgramTest, RunsOnTheSameOutputsAtOnceLeaveThePairOfOneOfThem) {
    // Two inputs whose protocols and outputs tell them apart.
    const std::string bad = SoundRecord(u"R1").replace(5, 1, "x");
    Write(*this / "a.iso", testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    Write(*this / "b.iso", SoundRecord(u"B1") + bad);
    // Which run finishes last is left to chance, so the race is repeated; both programs are
    // started before either is waited for.
    for (int round = 0; round < 10; ++round) {
        Program a(dir(), {"-Ia.iso", "-Ep.txt", "-Kk.txt"});
        Program b(dir(), {"-Ib.iso", "-Ep.txt", "-Kk.txt"});
        EXPECT_EQ(a.WaitOrKill().exitCode, 0);
        EXPECT_EQ(b.WaitOrKill().exitCode, 0);
        const bool protocolOfB = Has(Bytes(*this / "p.txt"), sys::EncodeUtf16Le(u"B1"));
        // b.iso holds two short records, while the cards of a.iso are far larger, so the size
        // alone tells whose output it is.
        const bool outputOfB = Bytes(*this / "k.txt").size() < 20000;
        // Both true or both false means the two files come from one run. Either run may win; a
        // protocol of one beside the output of the other may not happen.
        EXPECT_EQ(protocolOfB, outputOfB) << "round " << round << ": a mixed pair";
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.iso", "b.iso", "k.txt", "p.txt"}));
}

TEST_F(BatchProgramTest, ATemporaryFileLeftByAKilledRunIsRemovedByTheNextRunOfItsName) {
    Write(*this / "in.iso", SoundRecord(u"R1"));
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    // The form of a temporary name: a dot, the name of the output, ".vorlane-", the process number
    // and a counter. The number is what tells the next run that the owner is gone.
    const std::string stale = ".k.txt.vorlane-" + std::to_string(gone) + "-0";
    Write(*this / stale, std::string(100000, 'x'));
    // Process 1 is always running, so this file has a live owner. It also belongs to another
    // output than the k.txt this run writes.
    Write(*this / ".p.txt.vorlane-1-0", "a live run's");
    EXPECT_EQ(Run({"-Iin.iso", "-Kk.txt"}).exitCode, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{".p.txt.vorlane-1-0", "in.iso", "k.txt"}));
}

TEST_F(BatchProgramTest, WhenTheSystemGivesNoProcessTheRunSaysSoOrRendersInOneProcess) {
    if (kSanitized) {
        GTEST_SKIP() << "the leak checker needs a process of its own at the end of every run";
    }
    // Enough records for the output file to be rendered in worker processes.
    const std::string real = testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));
    std::string input;
    for (int i = 0; i < 25; ++i) {
        input += real;
    }
    Write(*this / "in.iso", input);
    Write(*this / "p.txt", "earlier protocol");
    // Made with no limit on processes; the run that may start no worker must give the same bytes
    // at the end of the test.
    ASSERT_EQ(Run({"-Iin.iso", "-Kone.txt"}).exitCode, 0);
    // The limit on processes binds a user by all the processes it runs: the superuser's
    // runs take a user of their own, which has no other, and the superuser is bound by
    // no limit.
    const bool superuser = geteuid() == 0;
    // Adding the process number keeps tests running at the same time from sharing a user and so
    // each other's limit: process 1234 gives 2000001234. The highest result, 2099999999, fits a
    // 32-bit number.
    const uid_t user = static_cast<uid_t>(2000000000 + getpid() % 100000000);
    if (superuser) {
        // The program will run as another user and has to create its files in this folder.
        fs::permissions(dir(), fs::perms::all);
        const std::string folder = dir().string();
        // Tried in a child because a superuser who has given up that user cannot take it back, and
        // the test still needs its rights. The group is changed first, since after setuid the
        // right to change it is gone.
        const pid_t probe = fork();
        if (probe == 0) {
            const bool reachable = setgid(user) == 0 && setuid(user) == 0 &&
                                   access(VORLANE_BINARY, X_OK) == 0 &&
                                   access(folder.c_str(), W_OK | X_OK) == 0;
            _exit(reachable ? 0 : 1);
        }
        // Starts as a failure, so a waitpid that gives no status leads to the skip.
        int status = 1;
        waitpid(probe, &status, 0);
        if (status != 0) {
            GTEST_SKIP() << "the program or the test's folder is out of another user's reach "
                            "(a private clone)";
        }
    }
    const auto limited = [&](rlim_t processes) {
        // Captures by copy: the returned function is called after limited has returned, when a
        // reference to processes would lead nowhere.
        return [=] {
            if (superuser && (setgid(user) != 0 || setuid(user) != 0)) {
                // A code the program's checks do not expect, so a failed change of user is not
                // taken for a refusal by the program.
                _exit(126);
            }
            // On Linux this limit counts threads as well as processes of the user. With 1 the
            // program fills it alone; with 2 there is room for one thread more.
            rlimit limit{processes, processes};
            setrlimit(RLIMIT_NPROC, &limit);
        };
    };
    // No process at all beside the program's own: not even the thread that clears up
    // after a stop, without which the run cannot keep its word.
    Outcome run =
        Program(dir(), {"-Iin.iso", "-Ep.txt", "-Kk.txt"}, {}, {}, limited(1)).WaitOrKill();
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_TRUE(Has(run.errors,
                    "система не дала ей потока для уборки при остановке (не хватает "
                    "ресурсов или достигнут предел числа процессов пользователя)"))
        << run.errors;
    EXPECT_EQ(Bytes(*this / "p.txt"), "earlier protocol");
    EXPECT_FALSE(fs::exists(*this / "k.txt"));
    if (!superuser) {
        GTEST_SKIP() << "a user with other processes running has no room for exactly one more";
    }
    // That thread, and no worker: the run renders in one process, the same file.
    run = Program(dir(), {"-Iin.iso", "-Kk.txt"}, {}, {}, limited(2)).WaitOrKill();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both large files when they differ.
    EXPECT_TRUE(Bytes(*this / "k.txt") == Bytes(*this / "one.txt"));
}

}  // namespace
}  // namespace vorlane
