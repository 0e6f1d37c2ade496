/*
 * Checks how a card's text is written to disk, read back and split into pages and lines, and the
 * page measures of the print types. On disk the text is UTF-16, low byte first, after a byte-order
 * mark. The file tests share one real path in the print folder, so they must not run at the same
 * time in several processes.
 */
#include "printing/card_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "printing/print_script.h"
#include "printing/print_types.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    // Binary mode keeps CR LF and zero bytes as they are on disk. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CardDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GetPrintFolder(folder_).ok());
        path_ = CardDocumentPath(folder_);
        // Removing a file that does not exist is no error, so this also works on a clean folder.
        fs::remove(path_);
    }
    void TearDown() override { fs::remove(path_); }
    fs::path folder_;
    fs::path path_;
};

TEST_F(CardDocumentTest, OneCardIsTheByteOrderMarkAndItsTextOnly) {
    ASSERT_TRUE(WriteCardDocument(path_, u"Иванов\r\n  Т\r\n").ok());
    // The length is given because the bytes contain zeros, at which a plain C string would end. It
    // is 2 bytes for the mark and 13 characters of 2 bytes, 28 in all.
    const std::string expected(
        "\xFF\xFE\x18\x04\x32\x04\x30\x04\x3D\x04\x3E\x04\x32\x04"
        "\r\0\n\0 \0 \0\x22\x04\r\0\n\0",
        28);
    EXPECT_EQ(Slurp(path_), expected);
    Text back;
    ASSERT_TRUE(ReadCardDocument(path_, back).ok());
    EXPECT_EQ(back, u"Иванов\r\n  Т\r\n");
}

TEST_F(CardDocumentTest, AFailedWriteIsReportedWithTheFileName) {
    // A plain file where the print folder should be: nothing can be written below it.
    const fs::path notAFolder = folder_ / "not-a-folder";
    ASSERT_TRUE(sys::WriteWholeFile(notAFolder, "x").ok());
    const sys::IoResult result = WriteCardDocument(notAFolder / "GUVA.DOC", u"new");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find(u"GUVA.DOC"), Text::npos) << "the message names the file";
    fs::remove(notAFolder);
}

TEST_F(CardDocumentTest, ReadingRefusesWhatIsNoCardDocument) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The lengths are explicit because of the zero bytes. In the odd case the last character has
    // one byte of its two. Its literal is split after \xFE because "a" is a hexadecimal digit and
    // would be read as part of the escape.
    const Case cases[] = {
        {"no byte-order mark", std::string("a\0b\0", 4)},
        {"odd length", std::string("\xFF\xFE"
                                   "a\0b",
                                   5)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sys::WriteWholeFile(path_, c.bytes).ok());
        Text text = u"kept";
        const sys::IoResult result = ReadCardDocument(path_, text);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_FALSE(result.message().empty()) << c.what;
        // The text is filled beforehand to show that a refused read leaves the caller's value
        // alone.
        EXPECT_EQ(text, u"kept") << c.what;
    }
    Text text = u"kept";
    EXPECT_FALSE(ReadCardDocument(folder_ / "missing.doc", text).ok());
    EXPECT_EQ(text, u"kept");
}

TEST(CardDocumentPagesTest, FormFeedsMakePagesAndLineEndsLines) {
    using Pages = std::vector<std::vector<Text>>;
    EXPECT_EQ(CardDocumentPages(u""), (Pages{{u""}}));
    EXPECT_EQ(CardDocumentPages(u"a\r\n  b"), (Pages{{u"a", u"  b"}}));
    // CR LF counts as one line end, and so does a lone CR or a lone LF. The line end just before
    // the form feed leaves an empty last line on the first page.
    EXPECT_EQ(CardDocumentPages(u"a\r\n\r\nb\r\n\fc\rd\ne"),
              (Pages{{u"a", u"", u"b", u""}, {u"c", u"d", u"e"}}));
    // Two form feeds separate three pages, and an empty page still has one empty line.
    EXPECT_EQ(CardDocumentPages(u"\f\f"), (Pages{{u""}, {u""}, {u""}}));
}

TEST(PrintTypesTest, TheCatalogueCardPage) {
    const std::optional<PageSetup> card = PageSetupOf(1);
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->type, PrintType::kCatalogueCard);
    EXPECT_EQ(card->widthMm, 205);
    EXPECT_EQ(card->heightMm, 205);
    EXPECT_EQ(card->topMm, 16);
    EXPECT_EQ(card->bottomMm, 10);
    EXPECT_EQ(card->leftMm, 6);
    EXPECT_EQ(card->rightMm, 3);
    EXPECT_TRUE(card->shown);
    EXPECT_FALSE(PageSetupOf(5)->shown);
    EXPECT_TRUE(PageSetupOf(3)->bothSides);
    // Numbers outside the table, above or below, give an empty optional.
    EXPECT_FALSE(PageSetupOf(6).has_value());
    EXPECT_FALSE(PageSetupOf(-1).has_value());
}

}  // namespace
}  // namespace vorlane
