// The long passes of the window on a file big enough for each to take many steps of
// the progress bar (the load, the lists of all records, the list of the faulty
// records): what the user clicks and types while one runs is dropped, not run once it
// is over, and the progress bar and the wait cursor stay until the window takes input
// again, the bar following the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "window_fixture.h"

namespace vorlane::testing {
namespace {

constexpr int kGeneratedRecords = 2000;

class LongPasses : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        std::ofstream out(bigFile_, std::ios::binary);
        for (int k = 1; k <= kGeneratedRecords; ++k) {
            const Text number = FromAscii(std::to_string(k));
            out << RecordBuilder()
                       .Control("001", u"RU\\TEST\\" + number)
                       .Field("200", u"1 ", {{'a', u"Запись " + number}, {'f', u"Иванов И."}})
                       .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
                       .Field("215", u"  ", {{'a', u"123 с."}})
                       .BuildBytes(FixtureEncoding::kCp1251);
        }
        ASSERT_TRUE(out.good());
    }

    static QProgressBar* Progress() { return g_barProgress->Progress(ctrl::kProgress); }
    static QLineEdit* GotoEdit() { return g_barGotoNumber->Edit(ctrl::kRecordNumber); }

    // What the user does while the window is busy: a click on "След." and a number typed
    // into the go-to edit.
    void PostInput() {
        PostClick(next_);
        PostDigits(GotoEdit(), QStringLiteral("7"));
        ++rounds_;
    }

    // Posts the user's input at a few steps of every pass.
    void PostInputDuringPasses() {
        QObject::connect(Progress(), &QProgressBar::valueChanged, [this](int value) {
            if (value == 10 || value == 50 || value == 90) {
                PostInput();
            }
        });
    }

    static bool WaitCursorShown() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    // The window takes input again: a click steps on, and the edit takes what is typed.
    void ExpectInputTaken() {
        PostClick(next_);
        PostDigits(GotoEdit(), QStringLiteral("5"));
        QApplication::processEvents();
        EXPECT_EQ(Current(), QStringLiteral("2"));
        EXPECT_EQ(GotoEdit()->text(), QStringLiteral("5"));
    }

    QTemporaryDir folder_;
    const std::string bigFile_ = folder_.filePath(QStringLiteral("big.iso")).toStdString();
    QWidget* next_ = nullptr;
    int rounds_ = 0;
};

// Three clicks on "След." during the load of a big file left "Тек." at 4 once it
// ended. The load runs to the first display of its record 1, and what the user does
// until then (also while record 1 is being shown) goes.
TEST_F(LongPasses, InputDuringALoadIsDropped) {
    Load(RealDataPath("nlr/TEST1.ISO"));
    next_ = ToolButton(cmd::kNextRecord);
    ASSERT_NE(next_, nullptr);
    ASSERT_TRUE(next_->isEnabled());
    PostInputDuringPasses();
    const QString count = QString::number(kGeneratedRecords);
    QObject::connect(g_barRecordCount->Edit(ctrl::kRecordNumber), &QLineEdit::textChanged,
                     [&](const QString& text) {
                         if (text == count) {
                             PostInput();
                         }
                     });
    Load(bigFile_);
    QApplication::processEvents();
    EXPECT_EQ(rounds_, 4);
    EXPECT_EQ(Count(), count);
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_TRUE(GotoEdit()->text().isEmpty());
    EXPECT_TRUE(view()->toPlainText().contains(QStringLiteral("Запись 1 ")))
        << view()->toPlainText().toStdString();
    ExpectInputTaken();
}

// The bar moved in the first part of the load only, and went while the window was
// still busy showing record 1.
TEST_F(LongPasses, TheProgressOfALoadStaysUntilRecordOneIsShown) {
    Load(RealDataPath("nlr/TEST2.ISO"));
    std::vector<int> steps;
    QObject::connect(Progress(), &QProgressBar::valueChanged,
                     [&](int value) { steps.push_back(value); });
    bool shown = false;
    bool waitCursorAtRecordOne = false;
    int barAtRecordOne = -1;
    QObject::connect(view(), &QPlainTextEdit::textChanged, [&] {
        if (!shown && view()->toPlainText().contains(QStringLiteral("Запись 1 "))) {
            shown = true;
            waitCursorAtRecordOne = WaitCursorShown();
            barAtRecordOne = Progress()->value();
        }
    });
    Load(bigFile_);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(waitCursorAtRecordOne);
    EXPECT_EQ(barAtRecordOne, 100);
    // Step by step with the file read, then empty, and the normal cursor back.
    ASSERT_GE(steps.size(), 50u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end() - 1));
    EXPECT_EQ(steps[steps.size() - 2], 100);
    EXPECT_EQ(steps.back(), 0);
    EXPECT_EQ(Progress()->value(), 0);
    EXPECT_FALSE(WaitCursorShown());
}

struct PassCase {
    const char* name;
    CommandId command;
};

class PassesOverAllRecords : public LongPasses, public ::testing::WithParamInterface<PassCase> {};

// The bar emptied when the last record had been read, while the file was still being
// written. Input posted during the pass is dropped as during the load.
TEST_P(PassesOverAllRecords, DropInputAndShowProgressUntilTheFileIsWritten) {
    Load(bigFile_);
    next_ = ToolButton(cmd::kNextRecord);
    ASSERT_NE(next_, nullptr);
    PostInputDuringPasses();
    const std::filesystem::path saved = std::filesystem::path(folder_.path().toStdString()) /
                                        (std::string(GetParam().name) + ".txt");
    prompts_.savePath = QString::fromStdString(saved.string());
    int highest = 0;
    bool writtenWhenEmptied = false;
    bool emptied = false;
    QObject::connect(Progress(), &QProgressBar::valueChanged, [&](int value) {
        highest = std::max(highest, value);
        if (value == 0 && !emptied) {
            emptied = true;
            writtenWhenEmptied = std::filesystem::exists(saved);
        }
    });
    ASSERT_TRUE(frame()->ExecuteCommand(GetParam().command));
    QApplication::processEvents();
    EXPECT_TRUE(prompts_.messages.isEmpty()) << prompts_.messages.join(u'\n').toStdString();
    EXPECT_EQ(highest, 100);
    ASSERT_TRUE(emptied);
    EXPECT_TRUE(writtenWhenEmptied);
    EXPECT_FALSE(WaitCursorShown());
    EXPECT_EQ(rounds_, 3);
    EXPECT_EQ(Current(), QStringLiteral("1"));
    EXPECT_TRUE(GotoEdit()->text().isEmpty());
    ExpectInputTaken();
}

INSTANTIATE_TEST_SUITE_P(
    Window, PassesOverAllRecords,
    ::testing::Values(PassCase{"SaveAsList", cmd::kFileSaveAsList},
                      PassCase{"SaveAsListMode5", cmd::kFileSaveAsListMode5},
                      PassCase{"FaultyRecords", cmd::kFileSaveErrorRecordNumbers}),
    [](const ::testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorlane::testing
