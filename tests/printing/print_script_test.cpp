/*
 * Checks the VBScript that opens the card document in Word, sets up its pages and shows or prints
 * it: its encoding, its statements, the document path in it and what a failed write leaves.
 * WritePrintScript makes the folder and writes the file; the helpers read the bytes back, decode
 * them from UTF-16LE, split them into lines and evaluate the argument of Documents.Add as the
 * script host would. Comparing scripts written for different folders shows whether a folder name
 * has reached any other statement. The last fixture does the same inside the work folder of the
 * run.
 */
#include "printing/print_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sys/file_io.h"
#include "sys/utf8.h"
#include "sys/work_folder.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

// The statement in front of the document path. The line is found by this text alone, so a change
// of its wording in the script has to be repeated here.
constexpr TextView kAddDocument = u"Set oMainDoc = oWD.Documents.Add(";

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, which DecodeScriptFile reports as too short.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Failure messages go to a narrow stream, which does not take char16_t text as characters.
std::string Utf8(TextView text) {
    return sys::EncodeUtf8(text);
}

// The UTF-16LE text after the byte-order mark; fails the test on a malformed file.
Text DecodeScriptFile(const std::string& bytes) {
    // EXPECT is used because ASSERT needs a function returning void. Decoding therefore goes on
    // after a failure and has to cope with any length.
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.size() % 2, 0u);
    Text text;
    // Starts behind the byte-order mark and stops at an incomplete pair, so a single last byte is
    // not read as half a character.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 1F 04 gives 0x041F. The casts are needed because a plain char
        // may be signed, and a byte from 0x80 up would then fill the higher bits with ones.
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

// The lines of a script whose every line ends with a line feed.
std::vector<Text> Lines(const Text& script) {
    std::vector<Text> lines;
    std::size_t start = 0;
    // Empty lines are kept as empty texts. After the loop start stands behind the last line feed:
    // for a, line feed, b it is 2 while the size is 3, so the check below fails.
    for (std::size_t end; (end = script.find(u'\n', start)) != Text::npos; start = end + 1) {
        lines.push_back(script.substr(start, end - start));
    }
    EXPECT_EQ(start, script.size()) << "text after the last line feed";
    return lines;
}

// The value of a VBScript expression made only of string literals and ChrW(n) joined
// by " & ", as the script host would compute it; nullopt for anything else.
std::optional<Text> EvaluateVbsString(TextView expression) {
    Text value;
    std::size_t i = 0;
    // Each round reads one operand and then needs either the end or the joiner. An empty
    // expression, or one that stops after a joiner, thus finds no operand and gives nullopt.
    for (;;) {
        // At the end of the expression substr gives an empty view, where indexing would be out of
        // range.
        if (expression.substr(i, 1) == u"\"") {
            ++i;
            for (;;) {
                if (i >= expression.size()) {
                    return std::nullopt;
                }
                const char16_t c = expression[i++];
                if (c == u'"') {
                    // Here i is already behind the quote. A second quote means one quote inside
                    // the text, so "a""b" gives a"b; anything else means the literal has ended.
                    if (expression.substr(i, 1) != u"\"") {
                        break;
                    }
                    ++i;
                }
                // A VBScript literal cannot run over a line end, so a raw one inside it would
                // break the statement.
                if (c == u'\n' || c == u'\r') {
                    return std::nullopt;
                }
                value += c;
            }
        } else if (expression.substr(i, 5) == u"ChrW(") {
            i += 5;
            unsigned code = 0;
            // Remembered so that ChrW() without a digit can be told from ChrW(0).
            const std::size_t digits = i;
            while (i < expression.size() && expression[i] >= u'0' && expression[i] <= u'9') {
                code = code * 10 + (expression[i++] - u'0');
            }
            // Also refuses a value above 65535, which does not fit into one UTF-16 unit. ChrW(10)
            // passes and gives a line feed.
            if (i == digits || expression.substr(i, 1) != u")" || code > 0xFFFF) {
                return std::nullopt;
            }
            ++i;
            value += static_cast<char16_t>(code);
        } else {
            return std::nullopt;
        }
        if (i == expression.size()) {
            return value;
        }
        if (expression.substr(i, 3) != u" & ") {
            return std::nullopt;
        }
        i += 3;
    }
}

// The path the script hands to Documents.Add, as the script host would read it.
std::optional<Text> DocumentNamedBy(const std::vector<Text>& lines) {
    // Stays empty if no line opens a document, which callers check before using the value.
    std::optional<Text> found;
    for (const Text& line : lines) {
        // The prefix is tested first, so back() is not called on an empty line.
        if (line.rfind(kAddDocument, 0) == 0 && line.back() == u')') {
            EXPECT_FALSE(found) << "the card document is opened twice";
            // Everything between the two parentheses must be one string expression. If a folder
            // name closed the literal early and added a statement, the rest would not evaluate.
            const TextView argument =
                TextView(line).substr(kAddDocument.size(), line.size() - kAddDocument.size() - 1);
            found = EvaluateVbsString(argument);
            EXPECT_TRUE(found) << "not a plain string: " << Utf8(argument);
        }
    }
    return found;
}

// Gives each test a new, empty folder of its own, removed with its contents afterwards.
class PrintScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place and needs a writable buffer, so the pattern itself
        // becomes the path of the new folder.
        std::string pattern = fs::path(::testing::TempDir()) / "vorlane-print-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // With an error code a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Writes the script into folder and gives its lines.
    std::vector<Text> WriteAndRead(const fs::path& folder) {
        const sys::IoResult result = WritePrintScript(folder);
        EXPECT_TRUE(result.ok()) << Utf8(result.message());
        const Text script = DecodeScriptFile(Slurp(PrintScriptPath(folder)));
        EXPECT_EQ(script.find(u'\r'), Text::npos);
        return Lines(script);
    }

    fs::path root_;
};

TEST_F(PrintScriptTest, FileIsUtf16WithByteOrderMarkAndLinesEndedByALineFeedOnly) {
    const fs::path folder = root_ / "TMP_CARD";
    ASSERT_TRUE(WritePrintScript(folder).ok());
    // Only root_ existed before, so the writer has to make the folder itself.
    EXPECT_TRUE(fs::is_directory(folder));
    const std::string bytes = Slurp(folder / "printbib.vbs");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.find("\r\0"), std::string::npos);
    // The length is given because the second byte of the line feed is zero, where a C string would
    // end.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\n\0", 2));

    const Text script = DecodeScriptFile(bytes);
    EXPECT_EQ(script.find(u'\r'), Text::npos);
    // Two line feeds in a row are one empty line, which is allowed.
    EXPECT_EQ(script.find(u"\n\n\n"), Text::npos) << "no run of empty lines";
    // The ordered comparison in the next test allows other lines in between, so the exact count is
    // what catches an added or a lost line.
    EXPECT_EQ(Lines(script).size(), 209u);
    EXPECT_EQ(Lines(script).front(), u"' Скрипт для печати биб. карточек");
}

TEST_F(PrintScriptTest, StatementsStandWordForWordAndInTheirOrder) {
    // Lines that must appear whole, in this order, with others between them.
    const TextView expected[] = {
        u"' Скрипт для печати биб. карточек",
        u"Dim oWD, oNewDoc, oMainDoc, num_pages, oRng, cnt_pages, oSf, oSel",
        u"Const Inch = 2.538",
        u"Dim PHeight, PWidth, TMargin, BMargin, LMargin, RMargin, Orient, FooterDist",
        u"'Первый параметр - тип документа",
        u"' 0 - A4",
        u"' 1 - карточка",
        u"' 2 - хвост",
        u"' 3 - A4 для двух сторон",
        u"' 4 - A4 наклейки",
        u"' 5 - карточка сразу на печаь",
        u"typ = 0",
        u"typ = WScript.Arguments(0)",
        u"name = \"\"",
        u"If WScript.Arguments.Count > 1 Then",
        u"name = WScript.Arguments(1)",
        u"Set oWD = WScript.GetObject(\"\", \"Word.Application\", \"oWD_\")",
        u"oWD.Caption = name",
        u"FooterDist = 0.5",
        u"Orient = 0",
        u"If typ = 1 Or typ = 5 Then",
        u"If oWD.Version = \"11.0\" Or oWD.Version = \"12.0\" Then",
        u"PWidth = 20.5",
        u"PHeight = 9.0",
        u"If oWD.Version = \"14.0\" Or oWD.Version = \"15.0\" Or oWD.Version = \"16.0\" Then",
        u"PWidth = 20.5",
        u"PHeight = 20.5",
        u"TMargin = 1.6",
        u"BMargin = 1.0",
        u"LMargin = 0.6",
        u"RMargin = 0.3",
        u"If typ = 2 Then",
        u"If typ = 0 Then",
        u"If typ = 3 Then",
        u"If typ = 4 Then",
        u"blnWordVisible = False",
        u"WScript.ConnectObject oMainDoc, \"Document_\"",
        u"oMainDoc.Select",
        u"oMainDoc.PageSetup.PageWidth = PWidth / Inch * 72",
        u"oMainDoc.PageSetup.PageHeight = PHeight / Inch * 72",
        u"oMainDoc.PageSetup.Orientation = Orient",
        u"oMainDoc.PageSetup.LeftMargin = LMargin / Inch * 72",
        u"oMainDoc.PageSetup.RightMargin = RMargin / Inch * 72",
        u"oMainDoc.PageSetup.TopMargin = TMargin / Inch * 72",
        u"oMainDoc.PageSetup.BottomMargin = BMargin / Inch * 72",
        u"oMainDoc.PageSetup.FooterDistance = FooterDist / Inch * 72",
        u"oMainDoc.ActiveWindow.ActivePane.View.Zoom.Percentage = 100",
        u"oMainDoc.PageSetup.FirstPageTray = 0",
        u"oMainDoc.PageSetup.OtherPagesTray = 4",
        u"oMainDoc.PrintPreview",
        u"oSel.Font.Name = \"Courier New\"",
        u"oSel.Font.Size = 10",
        u"num_pages=oMainDoc.ComputeStatistics(2) 'wdStatisticPages = 2",
        u"'oRng.Text = \"См. след карточку\"",
        u"MsgBox \"В документе больше двух страниц! Отредактируйте его вручную.\"",
        u"oMainDoc.Tables(2).Rows(1).HeadingFormat = True",
        u"oMainDoc.Saved = true",
        u"If typ <> 5 Then",
        u"oWD.Visible = True",
        u"oWD.ActiveWindow.View.Type = 3",
        u"oWD.Activate",
        u"blnWordVisible = True",
        u"Else",
        u"oWD.DisplayAlerts = 0",
        u"oMainDoc.PrintOut",
        u"blnWordVisible = False",
        u"oWD.Quit",
        u"oSel.Collapse",
        u"Do While blnWordVisible",
        u"WScript.Sleep 100",
        u"Loop",
        u"Sub oWD_Quit",
        u"blnWordVisible = False",
        u"End Sub",
        u"Sub Document_Close",
        u"blnWordVisible = False",
        u"oWD.Visible = False",
        u"WScript.DisconnectObject oMainDoc",
        u"Set oMainDoc = Nothing",
        u"oWD.Quit",
        u"End Sub",
    };
    const std::vector<Text> lines = WriteAndRead(root_ / "TMP_CARD");
    // Only moves forward. Since a matched line is used up, a statement listed twice, such as
    // PWidth = 20.5, has to stand in the script twice.
    std::size_t at = 0;
    for (const TextView line : expected) {
        while (at < lines.size() && lines[at] != line) {
            ++at;
        }
        // Stops the test at the first missing line. The index is then at the end, and all later
        // lines would be reported as missing too.
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << Utf8(line);
        ++at;
    }
    // The footer of continuation cards stays switched off: every line that names it is a
    // comment.
    for (const Text& line : lines) {
        if (line.find(u"Footers") != Text::npos || line.find(u"oRng") != Text::npos) {
            // The Dim line is let through because oRng is declared in it.
            EXPECT_TRUE(line.rfind(u"'", 0) == 0 || line.rfind(u"Dim ", 0) == 0) << Utf8(line);
        }
    }
}

TEST_F(PrintScriptTest, OpensTheCardDocumentOfItsOwnFolderByItsFullPath) {
    const fs::path folder = root_ / "TMP_CARD";
    const std::vector<Text> lines = WriteAndRead(folder);
    const std::optional<Text> document = DocumentNamedBy(lines);
    ASSERT_TRUE(document);
    // native() gives the bytes of the path, so the comparison also shows that nothing was lost
    // between path, script text and UTF-8.
    EXPECT_EQ(Utf8(*document), (folder / "GUVA.DOC").native());
    EXPECT_EQ(CardDocumentPath(folder), folder / "GUVA.DOC");
    // No name from the old fixed folder on drive C: is left in the script.
    for (const Text& line : lines) {
        // The search is case-sensitive, so TMP_CARD in the path of this test does not match.
        EXPECT_EQ(line.find(u"tmp_card"), Text::npos) << Utf8(line);
        EXPECT_EQ(line.find(u"c:\\"), Text::npos) << Utf8(line);
        EXPECT_EQ(line.find(u"C:\\"), Text::npos) << Utf8(line);
    }
}

TEST_F(PrintScriptTest, EveryLoadRewritesTheSameText) {
    const fs::path folder = root_ / "TMP_CARD";
    ASSERT_TRUE(WritePrintScript(folder).ok());
    const std::string first = Slurp(PrintScriptPath(folder));
    // Spoils the file so that a writer which kept an existing file would be found out.
    ASSERT_TRUE(sys::WriteWholeFile(PrintScriptPath(folder), "spoilt").ok());
    ASSERT_TRUE(WritePrintScript(folder).ok());
    EXPECT_EQ(Slurp(PrintScriptPath(folder)), first);
    // Builds the same text without a file. The absolute document path is all BuildPrintScript
    // needs, and encoding its result must give the very bytes on disk.
    EXPECT_EQ(sys::EncodeUtf16LeWithBom(
                  BuildPrintScript(sys::TextFromPath(fs::absolute(CardDocumentPath(folder))))),
              first);
}

TEST_F(PrintScriptTest, IsNeverLeftRunnableAsAProgram) {
    const fs::path folder = root_ / "TMP_CARD";
    ASSERT_TRUE(WritePrintScript(folder).ok());
    // Writing into an existing file does not reset its rights, so the execute bits are added first
    // to show that the second write takes them away.
    fs::permissions(PrintScriptPath(folder), fs::perms::owner_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    ASSERT_TRUE(WritePrintScript(folder).ok());
    // The mask leaves the read, write and execute bits of owner, group and others.
    const fs::perms rights = fs::status(PrintScriptPath(folder)).permissions() & fs::perms::all;
    EXPECT_EQ(rights, fs::perms::owner_read | fs::perms::owner_write);
}

// Whatever the folder is called, its name only ever becomes the text of the one string
// the script opens: quotes, apostrophes and line ends in it add no statement.
TEST_F(PrintScriptTest, AFolderNameCannotChangeWhatTheScriptDoes) {
    // The script for a plain name is the reference for all others.
    const std::vector<Text> plain = WriteAndRead(root_ / "TMP_CARD");
    const char* const names[] = {
        "a\"b",
        "\") : CreateObject(\"WScript.Shell\").Run(\"x",
        "it's ' rem",
        "line\nWScript.Quit\n",
        "cr\rlf\r\n",
        "tab\there & ChrW(65)",
        "\"\"",
        "\x7F\xC2\x85\xE2\x80\xA8",  // DEL, NEL and LINE SEPARATOR
        "\xF0\x9F\x93\x9A книги",    // a character outside the BMP and Cyrillic
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path folder = root_ / name;
        const std::vector<Text> lines = WriteAndRead(folder);
        // Has to hold before plain is indexed with i. A line end from the folder name that got
        // into the script would show up here as an extra line.
        ASSERT_EQ(lines.size(), plain.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The Documents.Add line is the one that may differ; it is evaluated below instead of
            // compared.
            if (lines[i].rfind(kAddDocument, 0) != 0) {
                EXPECT_EQ(lines[i], plain[i]) << "line " << i + 1;
            }
        }
        const std::optional<Text> document = DocumentNamedBy(lines);
        ASSERT_TRUE(document);
        EXPECT_EQ(Utf8(*document), (folder / "GUVA.DOC").native());
    }
}

// A line end closes the literal and is joined on as ChrW, so a, CR, LF, b becomes "a" & ChrW(13) &
// ChrW(10) & "b". Nothing empty is put around it: a line feed alone is just ChrW(10), and only the
// empty text gives an empty literal. A lone half of a surrogate pair is treated alike, 0xD800
// being 55296.
TEST_F(PrintScriptTest, StringLiteralsOfAwkwardTexts) {
    struct Case {
        TextView text;
        TextView literal;
    };
    const Case cases[] = {
        {u"", u"\"\""},
        {u"/tmp/x", u"\"/tmp/x\""},
        {u"a\"b", u"\"a\"\"b\""},
        {u"\n", u"ChrW(10)"},
        {u"a\r\nb", u"\"a\" & ChrW(13) & ChrW(10) & \"b\""},
        {u"\u2029x", u"ChrW(8233) & \"x\""},
        {TextView(u"\xD800z", 2), u"ChrW(55296) & \"z\""},  // a lone high surrogate
        {TextView(u"z\xDC00", 2), u"\"z\" & ChrW(56320)"},  // a lone low surrogate
        {u"\U0001F4DA", u"\"\U0001F4DA\""},                 // a pair stays as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(VbsStringLiteral(c.text)), Utf8(c.literal));
        // The way back: whatever form the literal takes, the script host must get the original
        // text.
        EXPECT_EQ(EvaluateVbsString(VbsStringLiteral(c.text)), Text(c.text));
    }
}

TEST_F(PrintScriptTest, FailuresLeaveNoScriptAndSayWhy) {
    // The print folder cannot be made where a file stands.
    const fs::path blocker = root_ / "file";
    ASSERT_TRUE(sys::WriteWholeFile(blocker, "x").ok());
    // The parent of this folder is an ordinary file, so making the folder fails before there is
    // anything to write.
    const sys::IoResult underFile = WritePrintScript(blocker / "TMP_CARD");
    EXPECT_FALSE(underFile.ok());
    EXPECT_FALSE(underFile.message().empty());

    // A folder name that is not UTF-8 cannot be written into the script faithfully.
    const fs::path undecodable = root_ / "bad\xFF";
    // The byte FF does not occur in UTF-8. The message has to name the script, and no file may be
    // left under the undecodable name.
    const sys::IoResult refused = WritePrintScript(undecodable);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find(u"printbib.vbs"), Text::npos);
    EXPECT_FALSE(fs::exists(PrintScriptPath(undecodable)));
}

// Points TMPDIR at a folder of the test's own so that the run's work folder is made
// there, and puts everything back afterwards.
class PrintFolderTest : public PrintScriptTest {
  protected:
    void SetUp() override {
        // Has to come first, because root_ is the value TMPDIR gets.
        PrintScriptTest::SetUp();
        if (const char* old = std::getenv("TMPDIR")) {
            // Copied at once, since setenv may change the memory getenv points to. If TMPDIR was
            // not set, the optional stays empty and TearDown unsets the variable again.
            oldTmpdir_ = old;
        }
        // Drops a work folder made earlier in this process, so that the next request makes one
        // under the new TMPDIR.
        sys::RemoveWorkFolder();
        ::setenv("TMPDIR", root_.c_str(), 1);
    }
    void TearDown() override {
        // Comes before TMPDIR is put back and root_ is deleted, because the work folder lies
        // inside root_.
        sys::RemoveWorkFolder();
        if (oldTmpdir_) {
            ::setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        // Comes last, as it deletes the folder TMPDIR pointed to.
        PrintScriptTest::TearDown();
    }

    std::optional<std::string> oldTmpdir_;
};

TEST_F(PrintFolderTest, LivesInTheWorkFolderAndGoesWithIt) {
    fs::path folder;
    ASSERT_TRUE(GetPrintFolder(folder).ok());
    fs::path work;
    ASSERT_TRUE(sys::GetWorkFolder(work).ok());
    // Asking for the print folder has already made the work folder, and asking for that one must
    // give the same path again.
    EXPECT_EQ(folder, work / "TMP_CARD");
    // Only the owner may enter, list or change the folder.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    const std::vector<Text> lines = WriteAndRead(folder);
    EXPECT_EQ(DocumentNamedBy(lines), sys::TextFromPath(work / "TMP_CARD" / "GUVA.DOC"));

    // The print folder holds the script by now, so the removal has to take a folder with contents
    // and not just an empty one.
    sys::RemoveWorkFolder();
    EXPECT_FALSE(fs::exists(PrintScriptPath(folder)));
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace vorlane
