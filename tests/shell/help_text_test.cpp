/*
 * Pins the help text to its exact shape and, in chosen places, its exact wording. The fixture
 * takes the text from GetHelpText once per test and cuts it at CR LF, and the tests then address
 * the resulting lines by number. One test fixes the total size, the line count and the match with
 * kHelpLines, another the pattern of empty and indented lines, and the last two the wording.
 * Adding or removing a line therefore shifts the numbers in the tables of the later tests as well.
 */
#include "shell/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "sys/utf8.h"

namespace vorlane {
namespace {

// Splits at CR LF; a bare CR or LF is left inside its line, where the tests see it.
std::vector<Text> SplitAtCrLf(const Text& text) {
    std::vector<Text> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u"\r\n", start);
        // The rest of the text becomes the last line, so n line ends give n + 1 lines: "a", CR LF,
        // "b" gives two, a text that ends in CR LF gives an empty last line, and an empty text
        // gives one empty line.
        if (end == Text::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both characters of the line end. When CR LF closes the text, start equals its
        // length, which substr accepts and answers with an empty string.
        start = end + 2;
    }
}

// The literals and the help text are UTF-16, so comparisons and messages go through UTF-8 to keep
// a failure readable.
std::string Utf8(TextView text) {
    return sys::EncodeUtf8(text);
}

class HelpTextTest : public ::testing::Test {
  protected:
    void SetUp() override { lines_ = SplitAtCrLf(text_); }
    // Line number counts from 1, as the user reads the text.
    const Text& Line(int number) const { return lines_.at(static_cast<std::size_t>(number - 1)); }

    const Text text_ = GetHelpText();
    std::vector<Text> lines_;
};

TEST_F(HelpTextTest, IsFiftyFiveLinesOfCrLfWithNoLineEndAfterTheLast) {
    // The 4598 counts UTF-16 units, not bytes, and includes the two units of each of the 54 line
    // ends between the 55 lines.
    EXPECT_EQ(text_.size(), 4598u);
    ASSERT_EQ(lines_.size(), 55u);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        EXPECT_EQ(lines_[i].find_first_of(u"\r\n"), Text::npos)
            << "bare line end in line " << i + 1;
    }
    // Must stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(text_.empty());
    EXPECT_NE(text_.back(), u'\n');
    EXPECT_NE(text_.back(), u'\r');
    EXPECT_EQ(text_.substr(text_.size() - 11), u"интерфейса.");
    // The lines the dialog shows are those the text is built from.
    EXPECT_TRUE(std::equal(lines_.begin(), lines_.end(), kHelpLines.begin(), kHelpLines.end()));
}

TEST_F(HelpTextTest, TopicsAreSeparatedByEmptyLinesAndContinuationsIndentedByABlank) {
    // These 21 numbers and the 6 below are the whole layout; the remaining 28 lines must start
    // with a tab that no blank follows.
    const std::set<int> empty = {2,  5,  7,  9,  11, 13, 15, 18, 20, 22, 24,
                                 26, 29, 32, 36, 38, 40, 42, 50, 52, 54};
    const std::set<int> continuation = {4, 17, 28, 31, 34, 35};
    for (int number = 1; number <= 55; ++number) {
        const Text& line = Line(number);
        if (empty.count(number) != 0) {
            EXPECT_TRUE(line.empty()) << "line " << number;
            continue;
        }
        // Fatal, since the next check reads line[0].
        ASSERT_FALSE(line.empty()) << "line " << number;
        EXPECT_EQ(line[0], u'\t') << "line " << number;
        const bool continues = line.size() > 1 && line[1] == u' ';
        EXPECT_EQ(continues, continuation.count(number) != 0) << "line " << number;
    }
}

TEST_F(HelpTextTest, FirstLineAndCommandLineUsageAreWordForWord) {
    struct Case {
        int number;
        TextView line;
    };
    // Each entry must equal its whole line, leading tabs and doubled blanks included, so any edit
    // to these lines of the help text needs the same edit here.
    const Case cases[] = {
        {1,
         u"\tПрограмма VORLANE (версия 1.7) формирует отображение библиографических записей "
         u"(одночастные и многочастные документы, аналитические описания) в соответствии с ГОСТ "
         u"7.51-98 из записей в формате RUSMARC, позволяет контролировать качество записей с "
         u"учетом изменений формата, внесенных во 2-й редакции."},
        {37,
         u"\tВ программ предусмотрена возможностью запуска из командной строки. В общем виде "
         u"командная строка выглядит следующим образом:"},
        {39, u"\tVORLANE.exe -I<name1> -F<name2> -E<name3> -N<name4> -K<name5>"},
        {41, u"\tгде:"},
        {43, u"\tname1 - имя входного iso-файла,"},
        {44, u"\tname2 - форма отображения записи:"},
        {45, u"\t\t<FRMDUL>  - карточка алфавитного каталога,"},
        {46, u"\t\t<PROVERF> - раскладка по полям RUSMARC,"},
        {47, u"\tname3 - имя файла-протокола ошибок,"},
        {48, u"\tname4 - имя файла настроек,"},
        {49, u"\tname5 - имя файла выходной формы."},
        {51, u"\tОпции -I и -K являются обязательными, остальные опции могут быть опущены."},
        {53,
         u"\tЕсли опущена опция -F, вывод в файл осуществляется в форме биб. карточки,  "
         u"отображаемой на экране в режиме пользовательского интерфейса."},
        {55,
         u"\tЕсли указана опция -N, то файл с сохраненными настройками должен быть создан "
         u"предварительно в режиме пользовательского интерфейса."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(Line(c.number)), Utf8(c.line)) << "line " << c.number;
    }
}

TEST_F(HelpTextTest, CommandsAreNamedAsTheMenuShowsThemOnTheirLines) {
    struct Case {
        int number;
        TextView words;
    };
    const Case cases[] = {
        {3, u"плоских"},
        {8, u"<Файл-Загрузить>"},
        {10, u"<Показать-Биб.карточка>"},
        {10, u"<Показать-Поля RUSMARC>"},
        {12, u"<След.>"},
        {12, u"<Пред.>"},
        {14, u"<Номер>"},
        {14, u"<Перейти>"},
        {16, u"<Связи многотома>"},
        {16, u"<Связи аналит.>"},
        {16, u"<Другие связи 4-го блока>"},
        {17, u"<Перейти>"},
        {19, u"<Сохранить Как>"},
        {19, u"<Показать>"},
        {21, u"<Добавить>"},
        {23, u"<Сохранить Как (список)>"},
        {25, u"<Настройки - Виды проверки качества>"},
        {25, u"<Настройки - Проверяемые поля>"},
        {27, u"<Настройки - Настройки формата...>"},
        {30, u"<Сохранить настройки формата в файле>"},
        {30, u"<Загрузить настройки из файла>"},
        {31, u"<Восстановить исходные настройки>"},
        {33, u"'В записи есть ошибки!'"},
        {34, u"<Показать - Ошибки записи>"},
        {35, u"<Сохранить Как>"},
        // The closing bracket has always been missing here.
        {35, u"<Сохранить Как (список) "},
        {35, u"<Сохранить Как (перечень номеров записей с ошибками)>"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Line(c.number).find(c.words), Text::npos)
            << Utf8(c.words) << " not on line " << c.number;
    }
}

}  // namespace
}  // namespace vorlane
