// The files a run writes for the user: put in place together or not at all, whatever
// stops or fails on the way, one run at a time in a folder; and the temporary files of
// runs killed outright cleared away by the next run that writes the same name.
#include "sys/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings_fixture.h"
#include "sys/signal_cleanup.h"
#include "sys/utf8.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The two files of a run, made and written, ready to be committed.
    void Prepare(OutputFile& protocol, OutputFile& output) const {
        ASSERT_TRUE(protocol.Create(Path("p.txt")).ok());
        ASSERT_TRUE(output.Create(Path("k.txt")).ok());
        ASSERT_TRUE(protocol.Write("new protocol").ok());
        ASSERT_TRUE(output.Write("new output").ok());
    }

    testing::ScratchFolder scratch_;
    const fs::path& dir_ = scratch_.path();
};

// Bytes of no short period, so that a piece written out of place or twice shows: a byte of
// 251 values that also moves on every 4093 bytes.
std::string PatternedBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t at = 0; at < size; ++at) {
        bytes[at] = static_cast<char>((at * 131 + at / 4093) % 251);
    }
    return bytes;
}

// A process number that names no process: one that has ended and been waited for.
pid_t GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(OutputFileTest, BothFilesTakeTheirPlacesTogetherOrNeither) {
    struct Case {
        const char* what;
        bool earlierProtocol;  // whether p.txt exists before the run
        // Done to the output's target after the protocol's rename, before the output's.
        std::function<void(const fs::path&)> meanwhile;
        const char16_t* message;  // empty: the commit succeeds
    };
    const Case cases[] = {
        {"both replaced", true, nullptr, u""},
        {"both made", false, nullptr, u""},
        {"the output became a folder", true,
         [](const fs::path& k) {
             fs::remove(k);
             fs::create_directory(k);
         },
         u"k.txt»: это папка, а не файл. Прежние файлы оставлены как были."},
        {"the output became a folder, no earlier protocol", false,
         [](const fs::path& k) {
             fs::remove(k);
             fs::create_directory(k);
         },
         u"Прежние файлы оставлены как были."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        if (c.earlierProtocol) {
            Put("p.txt", "earlier protocol");
            fs::permissions(dir_ / "p.txt", fs::perms(0640));
        }
        Put("k.txt", "earlier output");
        OutputFile protocol;
        OutputFile output;
        Prepare(protocol, output);
        CommitHooks hooks;
        if (c.meanwhile) {
            hooks.betweenRenames = [&] {
                // The first rename is done: the new protocol is in place.
                EXPECT_EQ(Read("p.txt"), "new protocol");
                c.meanwhile(dir_ / "k.txt");
            };
        }
        OutputFile* const files[] = {&protocol, &output};
        const IoResult result = CommitOutputs(files, hooks);
        const std::u16string expected = c.message;
        if (expected.empty()) {
            ASSERT_TRUE(result.ok()) << EncodeUtf8(result.message());
            EXPECT_EQ(Read("p.txt"), "new protocol");
            EXPECT_EQ(Read("k.txt"), "new output");
            EXPECT_EQ(Names(), (std::vector<std::string>{"k.txt", "p.txt"}));
            if (c.earlierProtocol) {
                EXPECT_EQ(fs::status(dir_ / "p.txt").permissions() & fs::perms::all,
                          fs::perms(0640));
            }
            continue;
        }
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.message().find(expected), std::u16string::npos)
            << EncodeUtf8(result.message());
        EXPECT_EQ(fs::exists(dir_ / "p.txt"), c.earlierProtocol);
        if (c.earlierProtocol) {
            EXPECT_EQ(Read("p.txt"), "earlier protocol");
        }
        protocol.Discard();
        output.Discard();
        // Nothing of the commit is left: no temporary file, no kept earlier file.
        std::vector<std::string> names = {"k.txt"};
        if (c.earlierProtocol) {
            names.push_back("p.txt");
        }
        EXPECT_EQ(Names(), names);
    }
}

TEST_F(OutputFileTest, ATargetThatIsAFolderByTheCommitStopsItBeforeAnyRename) {
    Put("p.txt", "earlier protocol");
    OutputFile protocol;
    OutputFile output;
    Prepare(protocol, output);
    fs::create_directory(dir_ / "k.txt");
    OutputFile* const files[] = {&protocol, &output};
    const IoResult result = CommitOutputs(files);
    EXPECT_NE(result.message().find(u"k.txt»: это папка, а не файл"), std::u16string::npos)
        << EncodeUtf8(result.message());
    EXPECT_EQ(Read("p.txt"), "earlier protocol");
}

TEST_F(OutputFileTest, ADeviceAmongTheFilesIsWrittenInPlaceAndTheOthersCommitted) {
    OutputFile device;
    OutputFile output;
    ASSERT_TRUE(device.Create("/dev/null").ok());
    ASSERT_TRUE(output.Create(Path("k.txt")).ok());
    ASSERT_TRUE(device.Write("cards").ok());
    ASSERT_TRUE(output.Write("new output").ok());
    OutputFile* const files[] = {&device, &output};
    ASSERT_TRUE(CommitOutputs(files).ok());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(Read("k.txt"), "new output");
    EXPECT_EQ(Names(), (std::vector<std::string>{"k.txt"}));
}

// A file of several times what is written behind, in pieces that end anywhere in a
// page, a block or a window, holds every byte in its place, written past the page cache
// or through it: the bytes on disk, those on their way and the last ones, still in the
// program's memory.
TEST_F(OutputFileTest, AFileOfManyWindowsHoldsEveryByteWritten) {
    const size_t whole = static_cast<size_t>(OutputFile::kWrittenBehindBytes) * 3 + 4099;
    const std::string written = PatternedBytes(whole);
    for (const OutputFile::Writing writing :
         {OutputFile::Writing::kDirect, OutputFile::Writing::kBehind}) {
        SCOPED_TRACE(writing == OutputFile::Writing::kDirect ? "direct" : "behind");
        OutputFile file(writing);
        ASSERT_TRUE(file.Create(Path("p.txt")).ok());
        // Pieces of one byte, of about half a block, of none and of exactly what the block
        // has room for, by Write and by Add in turn.
        std::string_view rest = written;
        for (size_t n = 0; !rest.empty(); ++n) {
            const size_t done = whole - rest.size();
            const size_t room = OutputFile::kBlockBytes - done % OutputFile::kBlockBytes;
            const size_t sizes[] = {1, 1048573 + n, 0, room, 17};
            const size_t piece = std::min(rest.size(), sizes[n % 5]);
            if (n % 2 == 0) {
                ASSERT_TRUE(file.Write(rest.substr(0, piece)).ok());
            } else {
                ASSERT_TRUE(file.Add(rest.substr(0, piece)));
            }
            rest.remove_prefix(piece);
        }
        ASSERT_TRUE(file.Commit().ok());
        EXPECT_TRUE(Read("p.txt") == written);
        EXPECT_EQ(Names(), (std::vector<std::string>{"p.txt"}));
    }
}

// Text composed in the block's room (RoomUtf16Le, AddedUtf16Le) between pieces written
// and added, ending anywhere in a block, at its very end too, holds its place among them;
// a block that holds an odd byte count, or none more, gives no room.
TEST_F(OutputFileTest, TextComposedInTheBlockHoldsItsPlaceAmongThePieces) {
    const size_t whole = OutputFile::kBlockBytes * 3 + 4099;
    const std::string written = PatternedBytes(whole);
    for (const OutputFile::Writing writing :
         {OutputFile::Writing::kDirect, OutputFile::Writing::kBehind}) {
        SCOPED_TRACE(writing == OutputFile::Writing::kDirect ? "direct" : "behind");
        OutputFile file(writing);
        ASSERT_TRUE(file.Create(Path("p.txt")).ok());
        std::string_view rest = written;
        // Pieces composed in the middle of a block and up to its very end, none for the
        // bytes after an odd count or in a block that was filled.
        int composedInside = 0;
        int composedToTheEnd = 0;
        bool full = false;
        for (size_t n = 0; !rest.empty(); ++n) {
            const size_t inBlock = (whole - rest.size()) % OutputFile::kBlockBytes;
            const size_t left = OutputFile::kBlockBytes - inBlock;
            const size_t sizes[] = {1, 17, 1048576 + 2 * n, left, 4098, 6, 0};
            const size_t piece = std::min(rest.size(), sizes[n % 7]);
            const std::span<char16_t> room = file.RoomUtf16Le();
            EXPECT_EQ(room.size(), inBlock % 2 != 0 || full ? 0 : left / 2);
            full = false;
            if (n % 7 >= 2 && n % 7 <= 4 && piece > 0 && piece % 2 == 0 &&
                piece <= room.size() * 2) {
                std::memcpy(room.data(), rest.data(), piece);
                file.AddedUtf16Le(piece / 2);
                full = piece == room.size() * 2;
                ++(full ? composedToTheEnd : composedInside);
            } else if (n % 2 == 0) {
                ASSERT_TRUE(file.Write(rest.substr(0, piece)).ok());
            } else {
                ASSERT_TRUE(file.Add(rest.substr(0, piece)));
            }
            rest.remove_prefix(piece);
        }
        EXPECT_GT(composedInside, 1);
        EXPECT_GT(composedToTheEnd, 1);
        ASSERT_TRUE(file.Commit().ok());
        EXPECT_TRUE(Read("p.txt") == written);
    }
}

// A write that fails (a device without room) is told by Add as by Write, and every
// later one does nothing and tells the same.
TEST_F(OutputFileTest, AddTellsAFailedWriteAsWriteDoes) {
    OutputFile file;
    ASSERT_TRUE(file.Create("/dev/full").ok());
    const std::string piece(4093, 'x');
    bool added = true;
    for (size_t done = 0; added && done < 3 * OutputFile::kBlockBytes; done += piece.size()) {
        added = file.Add(piece);
    }
    ASSERT_FALSE(added);
    ASSERT_FALSE(file.failure().ok());
    EXPECT_NE(file.failure().message().find(u"нет места на диске"), std::u16string::npos);
    EXPECT_FALSE(file.Add("y"));
    EXPECT_EQ(file.Write("y").message(), file.failure().message());
    EXPECT_FALSE(file.AddUtf16Le(u"z"));
}

// Pieces placed by several processes at once, each its own in no order, between appends
// before and after: every byte is in its place, each process's pieces put on disk and out
// of memory once more than kWrittenBehindBytes of its own came after them, and the appends
// go on after the last piece.
TEST_F(OutputFileTest, PiecesPlacedByManyProcessesHoldEveryByteAndTheAppendsFollow) {
    const size_t piece = 1048573;
    // Each writer places three pieces more than its kWrittenBehindBytes hold.
    const int pieces = 3 * static_cast<int>(OutputFile::kWrittenBehindBytes / piece + 3);
    const std::string placed = PatternedBytes(piece * pieces);
    OutputFile file;
    ASSERT_TRUE(file.Create(Path("p.txt")).ok());
    ASSERT_TRUE(file.Write("head").ok());
    std::uint64_t end = 0;
    ASSERT_TRUE(file.BeginPlacedWrites(end));
    EXPECT_EQ(end, 4u);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 3; ++writer) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Writer w places pieces w, w + 3, ..., the last first.
            bool whole = true;
            for (int k = pieces - 3 + writer; k >= 0; k -= 3) {
                const size_t at = piece * static_cast<size_t>(k);
                whole = whole &&
                        file.WriteAt(end + at, std::string_view(placed).substr(at, piece)).ok();
            }
            ::_exit(whole ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(file.EndPlacedWrites(end + placed.size()).ok());
    ASSERT_TRUE(file.Write("tail").ok());
    ASSERT_TRUE(file.Commit().ok());
    EXPECT_TRUE(Read("p.txt") == "head" + placed + "tail");
    // A device is written in sequence only.
    OutputFile device;
    ASSERT_TRUE(device.Create("/dev/null").ok());
    EXPECT_FALSE(device.BeginPlacedWrites(end));
    ASSERT_TRUE(device.Commit().ok());
}

// The program's own clean-up of a stop signal, in a process of its own: a stop that
// arrives between the two renames waits for the commit, which puts the earlier pair back.
TEST_F(OutputFileTest, AStopBetweenTheRenamesLeavesTheEarlierPair) {
    Put("p.txt", "earlier protocol");
    Put("k.txt", "earlier output");
    const pid_t child = ::fork();
    if (child == 0) {
        if (!InstallSignalCleanup()) {
            ::_exit(5);
        }
        OutputFile protocol;
        OutputFile output;
        if (!protocol.Create(Path("p.txt")) || !output.Create(Path("k.txt")) ||
            !protocol.Write("new protocol") || !output.Write("new output")) {
            ::_exit(3);
        }
        CommitHooks hooks;
        hooks.betweenRenames = [] {
            ::kill(::getpid(), SIGTERM);
            // Until the clean-up has the signal and waits for the commit.
            for (int i = 0; i < 10000 && !StopRequested(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        OutputFile* const files[] = {&protocol, &output};
        (void)CommitOutputs(files, hooks);
        ::_exit(4);  // not reached: the stop ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(Read("p.txt"), "earlier protocol");
    EXPECT_EQ(Read("k.txt"), "earlier output");
    EXPECT_EQ(Names(), (std::vector<std::string>{"k.txt", "p.txt"}));
}

TEST_F(OutputFileTest, RunsPuttingFilesInOneFolderTakeTurns) {
    Put("p.txt", "earlier protocol");
    Put("k.txt", "earlier output");
    // Another run holds the folder.
    const int other = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    {
        OutputFile protocol;
        OutputFile output;
        Prepare(protocol, output);
        CommitHooks hooks;
        hooks.lockWait = std::chrono::milliseconds(100);
        OutputFile* const files[] = {&protocol, &output};
        const IoResult result = CommitOutputs(files, hooks);
        EXPECT_NE(result.message().find(u"другой запуск программы заменяет файлы"),
                  std::u16string::npos)
            << EncodeUtf8(result.message());
        EXPECT_EQ(Read("p.txt"), "earlier protocol");
        EXPECT_EQ(Read("k.txt"), "earlier output");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"k.txt", "p.txt"}));

    // A run that waits goes on once the other is done.
    OutputFile protocol;
    OutputFile output;
    Prepare(protocol, output);
    std::thread done([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(other);
    });
    OutputFile* const files[] = {&protocol, &output};
    const IoResult result = CommitOutputs(files);
    done.join();
    EXPECT_TRUE(result.ok()) << EncodeUtf8(result.message());
    EXPECT_EQ(Read("p.txt"), "new protocol");
    EXPECT_EQ(Read("k.txt"), "new output");
}

TEST_F(OutputFileTest, TemporaryFilesOfKilledRunsAreRemovedByTheNextRunOfTheirName) {
    const std::string gone = std::to_string(GonePid());
    const std::string stale = ".k.txt.vorlane-" + gone + "-";
    Put("k.txt", "earlier output");
    Put(stale + "0", "left by a run killed outright");
    Put(stale + "17", "left by a run killed outright");
    // Kept: a live run's (the first process is always there), another name's, names
    // not of the form, a link (and what it names), a pipe, a folder.
    Put(".k.txt.vorlane-1-0", "a live run's");
    Put(".other.txt.vorlane-" + gone + "-0", "another name's");
    Put(".k.txt.vorlane-" + gone + "-x", "not of the form");
    Put(".k.txt.vorlane-" + gone, "not of the form");
    Put("elsewhere", "what the link names");
    ASSERT_EQ(::symlink("elsewhere", Path(stale + "1").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path(stale + "2").c_str(), 0600), 0);
    fs::create_directory(dir_ / (stale + "3"));
    std::vector<std::string> kept = {".k.txt.vorlane-1-0",
                                     ".k.txt.vorlane-" + gone,
                                     ".k.txt.vorlane-" + gone + "-x",
                                     ".other.txt.vorlane-" + gone + "-0",
                                     "elsewhere",
                                     "k.txt",
                                     stale + "1",
                                     stale + "2",
                                     stale + "3"};
    // Another user's file is theirs to remove (the superuser can give one away).
    if (::geteuid() == 0) {
        Put(stale + "4", "another user's");
        ASSERT_EQ(::chown(Path(stale + "4").c_str(), 65534, 65534), 0);
        kept.push_back(stale + "4");
    }
    std::sort(kept.begin(), kept.end());

    OutputFile output;
    ASSERT_TRUE(output.Create(Path("k.txt")).ok());
    output.Discard();
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(Read("elsewhere"), "what the link names");
}

TEST_F(OutputFileTest, ATemporaryNameThatCannotBeHadSaysSoNotThatTheTargetExists) {
    // Every name this process would try is taken: as by files planted there, or left by
    // a run whose number this one has now.
    const std::string stem = ".k3.txt.vorlane-" + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 100; ++n) {
        Put(stem + std::to_string(n), "taken");
    }
    OutputFile output;
    const IoResult result = output.Create(Path("k3.txt"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(),
              u"Не удалось создать временный файл для «" + DecodeUtf8(Path("k3.txt")) +
                  u"»: все имена от «" + DecodeUtf8(stem) + u"0» до «" + DecodeUtf8(stem) +
                  u"99» в папке «" + DecodeUtf8(dir_.string()) + u"» заняты другими файлами.");
    EXPECT_EQ(result.message().find(u"файл уже существует"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "k3.txt"));
}

}  // namespace
}  // namespace vorlane::sys
