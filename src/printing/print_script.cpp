/*
 * Puts together a VBScript program that opens the card document in Word, and writes it into the
 * print folder. The text is two fixed blocks of lines with one variable line between them, the one
 * that names the document. WritePrintScript drives the work: it makes the folder, derives the full
 * document path, checks that the path survives conversion to text, has BuildPrintScript assemble
 * the lines, then writes the file and narrows its permissions. VbsStringLiteral turns the path
 * into a string expression, with NeedsChrW picking out the characters that cannot be written
 * literally.
 */
#include "printing/print_script.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "sys/work_folder.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

// The lines of the script up to the one that opens the card document.
constexpr TextView kScriptHead[] = {
    u"' Скрипт для печати биб. карточек",
    u"'",
    u"' Запуск: printbib.vbs typ [name]",
    u"' typ  - тип документа (см. ниже), обязателен;",
    u"' name - заголовок окна Word, может быть опущен.",
    u"' Программа запускает скрипт с параметром 1 сразу после того, как запишет",
    u"' карточки в файл карточек; скрипт открывает в Word новый документ на основе",
    u"' этого файла, задает размер страницы и поля, шрифт Courier New 10",
    u"' и показывает документ для печати.",
    u"' Файл карточек и скрипт лежат в рабочей папке программы",
    u"' и удаляются при завершении ее работы.",
    u"",
    u"Dim oWD, oNewDoc, oMainDoc, num_pages, oRng, cnt_pages, oSf, oSel",
    u"",
    u"' Сантиметров в дюйме: все размеры страницы заданы в сантиметрах",
    u"' и переводятся в пункты как размер / Inch * 72.",
    u"Const Inch = 2.538",
    u"",
    u"' Размер страницы, поля, ориентация и расстояние до нижнего колонтитула",
    u"Dim PHeight, PWidth, TMargin, BMargin, LMargin, RMargin, Orient, FooterDist",
    u"' Ориентация страницы (Orient):",
    u"' 0 - книжная (wdOrientPortrait)",
    u"' 1 - альбомная (wdOrientLandscape)",
    u"",
    u"'Первый параметр - тип документа",
    u"' 0 - A4",
    u"' 1 - карточка",
    u"' 2 - хвост",
    u"' 3 - A4 для двух сторон",
    u"' 4 - A4 наклейки",
    u"' 5 - карточка сразу на печаь",
    u"typ = 0",
    u"typ = WScript.Arguments(0)",
    u"",
    u"'Второй параметр - заголовок окна Word",
    u"name = \"\"",
    u"If WScript.Arguments.Count > 1 Then",
    u"name = WScript.Arguments(1)",
    u"End If",
    u"",
    u"' Новый экземпляр Word; его события получают процедуры,",
    u"' имена которых начинаются с oWD_",
    u"Set oWD = WScript.GetObject(\"\", \"Word.Application\", \"oWD_\")",
    u"oWD.Caption = name",
    u"",
    u"' Размеры страницы и поля, см",
    u"FooterDist = 0.5",
    u"Orient = 0",
    u"",
    u"' Карточка (1 - показать, 5 - сразу на печать):",
    u"' размер страницы зависит от версии Word",
    u"If typ = 1 Or typ = 5 Then",
    u"If oWD.Version = \"11.0\" Or oWD.Version = \"12.0\" Then",
    u"PWidth = 20.5",
    u"PHeight = 9.0",
    u"End If",
    u"If oWD.Version = \"14.0\" Or oWD.Version = \"15.0\" Or oWD.Version = \"16.0\" Then",
    u"PWidth = 20.5",
    u"PHeight = 20.5",
    u"End If",
    u"' Для других версий Word размер страницы не задается",
    u"TMargin = 1.6",
    u"BMargin = 1.0",
    u"LMargin = 0.6",
    u"RMargin = 0.3",
    u"End If",
    u"",
    u"' Хвост",
    u"If typ = 2 Then",
    u"PWidth = 7.5",
    u"PHeight = 12.5",
    u"TMargin = 1",
    u"BMargin = 1",
    u"LMargin = 0.5",
    u"RMargin = 0.75",
    u"Orient = 0",
    u"End If",
    u"",
    u"' A4",
    u"If typ = 0 Then",
    u"PWidth = 21",
    u"PHeight = 29.7",
    u"TMargin = 0",
    u"BMargin = 0",
    u"LMargin = 3",
    u"RMargin = 1.5",
    u"Orient = 0",
    u"End If",
    u"",
    u"' A4 для печати на двух сторонах листа",
    u"If typ = 3 Then",
    u"PWidth = 21",
    u"PHeight = 29.7",
    u"TMargin = 2",
    u"BMargin = 2",
    u"LMargin = 3",
    u"RMargin = 1.5",
    u"Orient = 0",
    u"End If",
    u"",
    u"' A4, лист наклеек",
    u"If typ = 4 Then",
    u"PWidth = 21",
    u"PHeight = 29.7",
    u"TMargin = 0.9",
    u"BMargin = 0.9",
    u"LMargin = 0.9",
    u"RMargin = 0.9",
    u"Orient = 0",
    u"End If",
    u"",
    u"' Признак того, что Word показан пользователю: пока он истинен,",
    u"' скрипт ждет закрытия документа или Word",
    u"Dim blnWordVisible",
    u"blnWordVisible = False",
    u"",
    u"' Новый документ на основе файла карточек; его события получают процедуры,",
    u"' имена которых начинаются с Document_",
};

// The opening of the card document; the path goes between the two parts.
constexpr TextView kAddDocumentStart = u"Set oMainDoc = oWD.Documents.Add(";
// The parentheses may hold a joined expression as well as a single literal, for example Add("a" &
// ChrW(10) & "b").
constexpr TextView kAddDocumentEnd = u")";

// The lines of the script after the one that opens the card document.
constexpr TextView kScriptTail[] = {
    u"WScript.ConnectObject oMainDoc, \"Document_\"",
    u"",
    u"' Параметры страницы документа, в пунктах",
    u"oMainDoc.Select",
    u"Set oSel = oWD.Selection",
    u"If Not IsEmpty(PWidth) Then",
    u"oMainDoc.PageSetup.PageWidth = PWidth / Inch * 72",
    u"oMainDoc.PageSetup.PageHeight = PHeight / Inch * 72",
    u"End If",
    u"oMainDoc.PageSetup.Orientation = Orient",
    u"oMainDoc.PageSetup.LeftMargin = LMargin / Inch * 72",
    u"oMainDoc.PageSetup.RightMargin = RMargin / Inch * 72",
    u"oMainDoc.PageSetup.TopMargin = TMargin / Inch * 72",
    u"oMainDoc.PageSetup.BottomMargin = BMargin / Inch * 72",
    u"oMainDoc.PageSetup.FooterDistance = FooterDist / Inch * 72",
    u"oMainDoc.ActiveWindow.ActivePane.View.Zoom.Percentage = 100",
    u"If typ = 3 Then",
    u"' Первая страница - из лотка принтера по умолчанию (0),",
    u"' остальные - ручная подача (4)",
    u"oMainDoc.PageSetup.FirstPageTray = 0",
    u"oMainDoc.PageSetup.OtherPagesTray = 4",
    u"End If",
    u"",
    u"' Предварительный просмотр; весь текст - Courier New 10",
    u"oMainDoc.PrintPreview",
    u"oSel.Font.Name = \"Courier New\"",
    u"oSel.Font.Size = 10",
    u"",
    u"' Число страниц документа",
    u"num_pages=oMainDoc.ComputeStatistics(2) 'wdStatisticPages = 2",
    u"",
    u"' Надпись \"См. след карточку\" внизу каждой карточки, кроме последней,",
    u"' отключена: карточки продолжения формирует сама программа.",
    u"'If num_pages > 1 And typ = 1 Then",
    u"'cnt_pages = num_pages - 1",
    u"'Set oSf = oMainDoc.Sections(1).Footers(1)",
    u"'Set oRng = oSf.Range",
    u"'oRng.Text = \"См. след карточку\"",
    u"'oRng.Font.Name = \"Courier New\"",
    u"'oRng.Font.Size = 8",
    u"'oRng.ParagraphFormat.Alignment = 2",
    u"'End If",
    u"",
    u"' A4 для двух сторон: не больше двух страниц",
    u"If num_pages > 2 And typ = 3 Then",
    u"MsgBox \"В документе больше двух страниц! Отредактируйте его вручную.\"",
    u"End If",
    u"' A4 для двух сторон: первая строка второй таблицы повторяется",
    u"' в начале каждой страницы",
    u"If typ = 3 Then",
    u"oMainDoc.Tables(2).Rows(1).HeadingFormat = True",
    u"End If",
    u"",
    u"' Документ не изменен: при закрытии Word ни о чем не спрашивает",
    u"oMainDoc.Saved = true",
    u"",
    u"If typ <> 5 Then",
    u"' Показать документ в режиме разметки страницы (wdPrintView = 3)",
    u"oWD.Visible = True",
    u"oWD.ActiveWindow.View.Type = 3",
    u"oWD.Activate",
    u"blnWordVisible = True",
    u"Else",
    u"' Карточка сразу на печать: без показа и без вопросов",
    u"oWD.DisplayAlerts = 0",
    u"oMainDoc.PrintOut",
    u"blnWordVisible = False",
    u"oWD.Quit",
    u"End If",
    u"",
    u"oSel.Collapse",
    u"",
    u"' Ждать, пока пользователь не закроет документ или Word",
    u"Do While blnWordVisible",
    u"WScript.Sleep 100",
    u"Loop",
    u"",
    u"' Пользователь закрыл Word",
    u"Sub oWD_Quit",
    u"blnWordVisible = False",
    u"End Sub",
    u"",
    u"' Пользователь закрыл документ",
    u"Sub Document_Close",
    u"blnWordVisible = False",
    u"oWD.Visible = False",
    u"WScript.DisconnectObject oMainDoc",
    u"Set oMainDoc = Nothing",
    u"oWD.Quit",
    u"End Sub",
};

// Characters that may not stand inside a VBScript string literal as they are: the
// line ends and other control characters, the Unicode line and paragraph separators,
// and a surrogate without its partner, which a UTF-16 file cannot hold.
bool NeedsChrW(TextView text, std::size_t i) {
    // The index is passed rather than the character because a surrogate can only be judged by its
    // neighbour; i must lie inside text. The double quote is not caught here, since
    // VbsStringLiteral doubles it.
    const char16_t c = text[i];
    // The ranges take in the tab and both line ends, the delete character and the control block
    // from 0x80 to 0x9F.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
        return true;
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
        // A leading surrogate may stay only when a trailing one comes right after it. The length
        // is tested first, so a text ending in a leading surrogate is not read past its end.
        return i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        // The mirror case: a trailing surrogate needs a leading one right before it. The pair D83D
        // DE00 passes both tests and stays literal, while DE00 alone becomes ChrW(56832).
        return i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF;
    }
    return false;
}

// The line feed is added after the last line as well, so the script ends with one.
void AppendLine(Text& script, TextView line) {
    script += line;
    script += u'\n';
}

}  // namespace

sys::IoResult GetPrintFolder(std::filesystem::path& folder) {
    return sys::GetWorkSubfolder(kPrintFolderName, folder);
}

// This and PrintScriptPath only join names; nothing is looked up or created on disk.
std::filesystem::path CardDocumentPath(const std::filesystem::path& printFolder) {
    return printFolder / kCardDocumentName;
}

std::filesystem::path PrintScriptPath(const std::filesystem::path& printFolder) {
    return printFolder / kPrintScriptName;
}

// Ordinary characters gather in run, which closeRun turns into one quoted piece; each character
// that NeedsChrW reports becomes a piece of its own. The pieces are joined with " & " in the order
// of the text. For example a"b, a line feed and c give "a""b" & ChrW(10) & "c".
Text VbsStringLiteral(TextView text) {
    Text expression;
    Text run;
    bool inRun = false;
    auto join = [&expression](TextView part) {
        // No piece is ever empty, so an empty expression means that this is the first one, which
        // takes no separator.
        if (!expression.empty()) {
            expression += u" & ";
        }
        expression += part;
    };
    auto closeRun = [&]() {
        if (inRun) {
            join(u"\"" + run + u"\"");
            run.clear();
            inRun = false;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (NeedsChrW(text, i)) {
            // The run has to be closed first, or the ChrW piece would land ahead of the characters
            // that come before it in the text.
            closeRun();
            join(u"ChrW(" + FromAscii(std::to_string(static_cast<unsigned>(text[i]))) + u")");
            continue;
        }
        inRun = true;
        if (text[i] == u'"') {
            // VBScript reads two double quotes inside a literal as one. A single one would end the
            // literal there, and the rest of the path would be read as code.
            run += u"\"\"";
        } else {
            run += text[i];
        }
    }
    // Characters after the last ChrW piece, or the whole text when there is none, are still
    // waiting in run and would be lost without this call.
    closeRun();
    // An empty text still has to give a valid expression, so it becomes a pair of quotes rather
    // than nothing.
    return expression.empty() ? Text(u"\"\"") : expression;
}

// The order of the three parts matters to the script: the head creates oWD and chooses the page
// measures by typ, the middle line sets oMainDoc, and the tail uses all of these from its first
// line on. Only the middle line depends on the argument.
Text BuildPrintScript(TextView cardDocument) {
    Text script;
    for (const TextView line : kScriptHead) {
        AppendLine(script, line);
    }
    // The path enters the script only through VbsStringLiteral, so a line end in a folder name
    // cannot start a new script line.
    AppendLine(script,
               Text(kAddDocumentStart) + VbsStringLiteral(cardDocument) + Text(kAddDocumentEnd));
    // The tail connects the document's events before Word is shown, because its waiting loop ends
    // only when oWD_Quit or Document_Close clears blnWordVisible. When the head has set no PWidth,
    // as for a Word version it does not list, the tail leaves the page size alone.
    for (const TextView line : kScriptTail) {
        AppendLine(script, line);
    }
    return script;
}

// The steps stop at the first failure and return it. The folder is made one level deep only, so
// its parent must exist already.
sys::IoResult WritePrintScript(const std::filesystem::path& printFolder) {
    // An existing folder is the normal case; a folder that cannot be made shows in the
    // failure of the write below.
    ::mkdir(printFolder.c_str(), 0700);
    const fs::path script = PrintScriptPath(printFolder);
    // The script would run in a process of its own, so it names the document in full.
    std::error_code ec;
    // The path is completed from the current directory, and the document need not exist yet. With
    // ec passed in, a failure is reported there instead of being thrown.
    fs::path document = fs::absolute(CardDocumentPath(printFolder), ec);
    if (ec) {
        // After a failure the path is used as it was given, relative or not.
        document = CardDocumentPath(printFolder);
    }
    const Text documentText = sys::TextFromPath(document);
    // A file name on disk is a row of bytes that need not be valid text. Converting to text and
    // back shows whether anything was lost; if so, the script would name a different document. The
    // test comes before the write, so a refused folder keeps its earlier script.
    if (sys::PathFromText(documentText) != document) {
        return sys::IoResult::Failure(u"Не удалось записать скрипт печати карточек «" +
                                      sys::TextFromPath(script) +
                                      u"»: имя папки нельзя записать в скрипт без искажений.");
    }
    // The script is a work file of this run, removed with the run's folder: it is written
    // plainly, without the flush to disk that a file the user keeps is given.
    if (sys::IoResult result =
            sys::WriteWholeFile(script, sys::EncodeUtf16LeWithBom(BuildPrintScript(documentText)));
        !result) {
        return result;
    }
    // The program never runs the script; nor shall anyone run it as a program by mistake.
    if (::chmod(script.c_str(), 0600) != 0) {
        return sys::IoResult::Failure(u"Не удалось изменить права доступа к файлу «" +
                                      sys::TextFromPath(script) + u"»: " +
                                      sys::DescribeSystemError(errno) + u".");
    }
    return sys::IoResult::Ok();
}

}  // namespace vorlane
