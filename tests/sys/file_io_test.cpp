/*
 * Checks reading, plain writing and safe replacing of files, the UTF-16 and path conversions, and
 * the Russian wording of failures, against real files in a temporary folder made anew for each
 * test. Contents are mostly written by the functions under test and read back either through them
 * or through a plain stream, so a fault in one side is not hidden by the other. Failing calls are
 * given outputs preset to a marker such as "kept" or 7, which must survive the failure. The last
 * test also relies on paths remembered between calls, so the order of its steps matters.
 */
#include "sys/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "support/file_size_limit_scope.h"
#include "sys/utf8.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class FileIoTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX in the caller's own buffer, hence a writable string and data().
    // A fatal failure here makes gtest skip the test body but still run TearDown, with dir_ left
    // empty.
    void SetUp() override {
        std::string pattern = fs::path(::testing::TempDir()) / "vorlane-io-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Gives the owner's rights back before removing, since entries cannot be deleted from a folder
    // without write permission. Errors go into ec, so a cleanup that fails does not throw over the
    // result of the test.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Reads through a stream and not through ReadWholeFile, so that the writers are judged
    // independently of the readers. A file that cannot be opened comes back as an empty string.
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder: a safe write must leave no temporary file behind.
    int EntryCount() const {
        // Counts direct entries of any type, folders included; the {} is the end iterator.
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

// Bytes that a text-mode or C-string reader would spoil: NUL, CR LF, 0x1A, high bytes.
const std::string kAwkwardBytes = "a\0b\r\n\x1A\xFF\xFE"s;

TEST_F(FileIoTest, WholeFileAndRangeReadBackWhatWasWritten) {
    const fs::path file = dir_ / "data.bin";
    ASSERT_TRUE(WriteWholeFile(file, kAwkwardBytes).ok());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes).ok());
    EXPECT_EQ(bytes, kAwkwardBytes);
    std::uint64_t size = 0;
    ASSERT_TRUE(GetFileSize(file, size).ok());
    EXPECT_EQ(size, kAwkwardBytes.size());

    // Offset 1 and count 4 skip the "a" and take NUL, b, CR, LF, so a reader that stops at NUL or
    // folds line ends fails here.
    ASSERT_TRUE(ReadFileRange(file, 1, 4, bytes).ok());
    EXPECT_EQ(bytes, "\0b\r\n"s);
    // An empty range starting exactly at the end (offset 8 of 8 bytes) is valid, and it must clear
    // the four bytes left in the buffer by the read before.
    ASSERT_TRUE(ReadFileRange(file, kAwkwardBytes.size(), 0, bytes).ok());
    EXPECT_EQ(bytes, "");
}

TEST_F(FileIoTest, ARangePastTheEndFailsAndLeavesTheOutputAlone) {
    const fs::path file = dir_ / "short.bin";
    ASSERT_TRUE(WriteWholeFile(file, "12345").ok());
    std::string bytes = "kept";
    // Bytes 3 to 5 are asked of a file whose last byte is 4. The two bytes that do exist must not
    // be handed out as a short read.
    const IoResult result = ReadFileRange(file, 3, 3, bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find(u"short.bin"), std::u16string::npos);
    EXPECT_EQ(bytes, "kept");
}

TEST_F(FileIoTest, FailuresNameTheFileAndTheirCause) {
    // Markers for the outputs: each failing call below must leave them as they are.
    std::string bytes = "kept";
    std::uint64_t size = 7;
    const fs::path missing = dir_ / "нет-файла.frm";

    IoResult result = ReadWholeFile(missing, bytes);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"нет-файла.frm"), std::u16string::npos) << "names the file";
    EXPECT_NE(result.message().find(u"нет такого файла"), std::u16string::npos);
    EXPECT_FALSE(ReadFileRange(missing, 0, 1, bytes));
    EXPECT_FALSE(GetFileSize(missing, size));
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(size, 7u);

    result = ReadWholeFile(dir_, bytes);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"это папка"), std::u16string::npos);
    EXPECT_FALSE(GetFileSize(dir_, size));

    // The plain writer does not make missing parent folders; it fails and names the file.
    result = WriteWholeFile(dir_ / "no-such-folder" / "x.bin", "x");
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"x.bin"), std::u16string::npos);
}

TEST_F(FileIoTest, SafeWriteCreatesAndReplacesWholeAndLeavesNoTemporaryFile) {
    const fs::path file = dir_ / "settings.frm";
    // The long content goes first, so that the 8 bytes written next would show any tail of the old
    // 10000 if the file were overwritten without being cut.
    ASSERT_TRUE(WriteFileAtomically(file, std::string(10000, 'x')).ok());
    EXPECT_EQ(Slurp(file), std::string(10000, 'x'));
    ASSERT_TRUE(WriteFileAtomically(file, kAwkwardBytes).ok());
    EXPECT_EQ(Slurp(file), kAwkwardBytes);
    EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FileIoTest, SafeWriteKeepsTheRightsOfTheFileItReplaces) {
    const fs::path file = dir_ / "shared.frm";
    ASSERT_TRUE(WriteWholeFile(file, "old").ok());
    // Sets the mode to 0640 outright, so the expected bits do not depend on the umask of whoever
    // runs the tests.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(file, "new").ok());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileIoTest, SafeWriteThroughASymbolicLinkReplacesTheFileItNames) {
    const fs::path real = dir_ / "real.frm";
    const fs::path link = dir_ / "link.frm";
    ASSERT_TRUE(WriteWholeFile(real, "old").ok());
    fs::create_symlink(real, link);
    ASSERT_TRUE(WriteFileAtomically(link, "new").ok());
    // Both checks are needed: renaming a new file over the link itself would turn link.frm into a
    // regular file and leave "old" in real.frm.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(real), "new");
}

TEST_F(FileIoTest, AFailedSafeWriteLeavesTheTargetAsItWas) {
    // A folder in place of the file.
    const fs::path folder = dir_ / "folder.frm";
    fs::create_directory(folder);
    IoResult result = WriteFileAtomically(folder, "x");
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"folder.frm"), std::u16string::npos);
    EXPECT_TRUE(fs::is_directory(folder));

    // A folder that does not exist.
    result = WriteFileAtomically(dir_ / "missing" / "a.frm", "x");
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"a.frm"), std::u16string::npos);
    // The one entry is folder.frm, so neither failed write left a temporary file beside it.
    EXPECT_EQ(EntryCount(), 1);

    // An empty path has to come back as a failed result, not as an exception.
    EXPECT_FALSE(WriteFileAtomically(fs::path(), "x"));
}

TEST_F(FileIoTest, AFailedSafeWriteInAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the super-user writes into read-only folders";
    }
    const fs::path file = dir_ / "kept.frm";
    ASSERT_TRUE(WriteWholeFile(file, "old").ok());
    // Without write permission on the folder no entry can be created or renamed in it, while
    // kept.frm itself stays writable. A writer that overwrote the file in place would therefore
    // succeed and fail this test.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const IoResult result = WriteFileAtomically(file, "new");
    // Restored straight after the write, so that the checks and the cleanup work on a folder with
    // its usual rights.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"kept.frm"), std::u16string::npos);
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FileIoTest, AWriteCutShortMidwayLeavesTheOldFileWhole) {
    const fs::path file = dir_ / "kept.frm";
    ASSERT_TRUE(WriteWholeFile(file, "old contents").ok());
    // A file-size limit makes the write fail after its first bytes, as a full disk would.
    const IoResult result = [&] {
        // The limit object lives inside the lambda and is gone before the checks run. With 4096
        // bytes allowed out of 100000, the failure comes in the middle of the data and not at the
        // opening of the file.
        const testing::FileSizeLimitScope limit(4096);
        EXPECT_TRUE(limit.ok());
        return WriteFileAtomically(file, std::string(100000, 'n'));
    }();

    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(u"kept.frm"), std::u16string::npos);
    EXPECT_EQ(Slurp(file), "old contents");
    EXPECT_EQ(EntryCount(), 1) << "the temporary file is removed";

    // The unsafe writer, by contrast, leaves what it managed to write.
    const IoResult plain = [&] {
        const testing::FileSizeLimitScope limit(4096);
        EXPECT_TRUE(limit.ok());
        return WriteWholeFile(file, std::string(100000, 'n'));
    }();
    EXPECT_FALSE(plain);
    // Asks only that the old contents are lost, without fixing how many bytes got through before
    // the limit.
    EXPECT_NE(Slurp(file), "old contents");
}

TEST_F(FileIoTest, TextFilesAreUtf16LittleEndianWithByteOrderMark) {
    // U+0041 becomes 41 00 and U+0436 becomes 36 04. The s suffix keeps the NUL, at which a plain
    // literal would end.
    EXPECT_EQ(EncodeUtf16Le(u"A\u0436"), "A\0\x36\x04"s);
    EXPECT_EQ(EncodeUtf16LeWithBom(u""), "\xFF\xFE");
    // Appended after what the buffer holds, low byte first whatever the host's order.
    std::string bytes = "x";
    // U+FEFF is encoded like any other character and gives FF FE, U+0410 gives 10 04; the empty
    // text after it must add nothing, not even a mark.
    AppendUtf16Le(u"\uFEFF\u0410", bytes);
    AppendUtf16Le(u"", bytes);
    EXPECT_EQ(bytes, "x\xFF\xFE\x10\x04"s);
    const fs::path file = dir_ / "list.txt";
    // U+0416 becomes 16 04, and CR LF passes through unchanged as two units of two bytes.
    ASSERT_TRUE(WriteUtf16TextFile(file, u"Ж\r\n").ok());
    EXPECT_EQ(Slurp(file), "\xFF\xFE\x16\x04\r\0\n\0"s);
}

TEST_F(FileIoTest, PathsAndTextsConvertBothWays) {
    const std::u16string name = u"/tmp/Настройки отдела.frm";
    // Compares the native bytes, so the path must be UTF-8 whatever the locale; the capital
    // U+041D, for one, is D0 9D.
    EXPECT_EQ(PathFromText(name).native(),
              "/tmp/\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE"
              "\xD0\xB9\xD0\xBA\xD0\xB8 \xD0\xBE\xD1\x82\xD0\xB4\xD0\xB5"
              "\xD0\xBB\xD0\xB0.frm");
    EXPECT_EQ(TextFromPath(PathFromText(name)), name);
}

TEST_F(FileIoTest, EveryCauseAFileOrAProcessFailsWithIsToldInWords) {
    // The causes the runs meet: the words of each, never a bare number.
    struct Case {
        int error;
        const char16_t* words;
    };
    const Case cases[] = {
        {ENOENT, u"нет такого файла или папки"},
        {EACCES, u"нет прав доступа"},
        {ENOSPC, u"нет места на диске"},
        {EMFILE, u"открыто слишком много файлов"},
        {ENOMEM, u"недостаточно памяти"},
        {EXDEV, u"файл назначения на другой файловой системе (например, точка монтирования)"},
        {ESPIPE, u"это канал или устройство, а не обычный файл"},
        {ENOTEMPTY, u"папка не пуста"},
        {EAGAIN, u"ресурс временно недоступен"},
        {ESTALE, u"файл на сетевом диске больше недоступен"},
        {ENOLCK, u"файловая система не даёт заблокировать файл"},
        {EOPNOTSUPP, u"операция не поддерживается этой файловой системой"},
    };
    // These texts are compared whole, so rewording one of them in the program means changing it
    // here too.
    for (const Case& c : cases) {
        EXPECT_EQ(DescribeSystemError(c.error), c.words) << c.error;
    }
    // For these causes the wording is left free; they only must not fall back to the general
    // "системная ошибка" with a number.
    for (const int error :
         {EPERM,     EROFS,  EISDIR,    ENOTDIR,  ENAMETOOLONG, EIO,    ENFILE, ELOOP,
          EFBIG,     EEXIST, EBUSY,     ENXIO,    EPIPE,        EINTR,  EINVAL, EILSEQ,
          EOVERFLOW, EMLINK, ETIMEDOUT, ENOTCONN, EBADF,        ENOSYS, EDQUOT}) {
        EXPECT_EQ(DescribeSystemError(error).find(u"системная ошибка"), std::u16string::npos)
            << error;
    }
    // A number without words of its own still gives a message, and the number is kept in it.
    EXPECT_EQ(DescribeSystemError(4095), u"системная ошибка 4095");
}

TEST_F(FileIoTest, WhatIsNotARegularFileIsRefusedAndNeverWaitedOn) {
    // Nobody writes to the pipe: a plain open of it would wait for ever.
    const fs::path fifo = dir_ / "settings.frm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes = "kept";
    std::uint64_t size = 7;
    // The expected text holds the full path in guillemets and the kind of file, and all three
    // readers must give the same words.
    const std::u16string pipe =
        u"«" + TextFromPath(fifo) + u"»: это не обычный файл, а именованный канал (FIFO).";
    IoResult result = ReadWholeFile(fifo, bytes);
    EXPECT_NE(result.message().find(pipe), std::u16string::npos) << EncodeUtf8(result.message());
    EXPECT_NE(ReadFileRange(fifo, 0, 1, bytes).message().find(pipe), std::u16string::npos);
    EXPECT_NE(GetFileSize(fifo, size).message().find(pipe), std::u16string::npos);
    // /dev/zero never comes to an end, so it has to be refused by its type before any attempt to
    // read it whole.
    result = ReadWholeFile("/dev/zero", bytes);
    EXPECT_NE(result.message().find(u"«/dev/zero»: это не обычный файл, а символьное устройство"),
              std::u16string::npos);
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(size, 7u);

    // OpenRegularFile reports through this pair, and DescribeOpenFailure turns the pair into
    // words. The variables are reused from call to call, so the missing file must not be described
    // by what the folder left in them.
    int error = -1;
    unsigned mode = 0;
    EXPECT_EQ(OpenRegularFile(fifo, error, mode), -1);
    EXPECT_EQ(DescribeOpenFailure(error, mode), u"это не обычный файл, а именованный канал (FIFO)");
    EXPECT_EQ(OpenRegularFile(dir_, error, mode), -1);
    EXPECT_EQ(DescribeOpenFailure(error, mode), u"это папка, а не файл");
    EXPECT_EQ(OpenRegularFile(dir_ / "missing", error, mode), -1);
    EXPECT_EQ(DescribeOpenFailure(error, mode), u"нет такого файла или папки");
}

TEST_F(FileIoTest, APathShownWithReplacementCharactersIsFoundByItsBytes) {
    // Names in code page 1251 ("Отчёт", "Книги", "Карты"): no byte of them is UTF-8, so
    // each shows as U+FFFD, and names of one length show alike.
    const std::string report = "\xCE\xF2\xF7\xB8\xF2";
    const std::string books = "\xCA\xED\xE8\xE3\xE8";
    const std::string maps = "\xCA\xE0\xF0\xF2\xFB";
    fs::create_directory(dir_ / report);
    ASSERT_TRUE(WriteWholeFile(dir_ / report / (books + ".iso"), "b").ok());
    ASSERT_TRUE(WriteWholeFile(dir_ / report / (maps + ".iso"), "m").ok());
    ASSERT_TRUE(WriteWholeFile(dir_ / report / "plain.iso", "p").ok());
    // All three names are five bytes long and each byte shows as one U+FFFD, so the two .iso files
    // inside the folder look the same, while the folder is the only match for its own shown name.
    const std::u16string five(5, u'\uFFFD');
    const std::u16string folder = TextFromPath(dir_) + u"/" + five;
    EXPECT_EQ(folder, TextFromPath(dir_ / report));

    struct Case {
        std::u16string shown;
        fs::path expected;  // empty: cannot be told
    };
    // In the first two cases only the folder part needs looking up on disk. In the third the
    // folder is found, but its last part fits both books and maps, which must be an error and not
    // a choice of one.
    const Case cases[] = {
        {folder + u"/plain.iso", dir_ / report / "plain.iso"},
        // A file still to be made in that folder is taken as it is written.
        {folder + u"/новый.txt", dir_ / report / PathFromText(u"новый.txt")},
        {folder + u"/" + five + u".iso", fs::path()},
        // Text that holds no U+FFFD is the path written in UTF-8.
        {u"/tmp/Настройки.frm", PathFromText(u"/tmp/Настройки.frm")},
    };
    for (const Case& c : cases) {
        // A marker again: an ambiguous name must leave the output path alone.
        fs::path found = "untouched";
        const IoResult result = FindPathShownAs(c.shown, found);
        if (c.expected.empty()) {
            EXPECT_NE(result.message().find(u"несколько файлов показаны как «" + five + u".iso»"),
                      std::u16string::npos)
                << EncodeUtf8(result.message());
            EXPECT_EQ(found, "untouched");
        } else {
            EXPECT_TRUE(result.ok()) << EncodeUtf8(result.message());
            EXPECT_EQ(found, c.expected) << EncodeUtf8(c.shown);
        }
    }
    // One of those the system gave as bytes is those bytes.
    RememberGivenPath(dir_ / report / (maps + ".iso"));
    // The same shown name that was ambiguous in the loop now resolves to the remembered path.
    // RememberGivenPath affects later lookups, so it has to come after the loop, or the ambiguous
    // case there would no longer fail.
    fs::path found;
    ASSERT_TRUE(FindPathShownAs(folder + u"/" + five + u".iso", found).ok());
    EXPECT_EQ(found, dir_ / report / (maps + ".iso"));
}

}  // namespace
}  // namespace vorlane::sys
