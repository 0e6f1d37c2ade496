// Helpers of the tests of the record check, its field dispatch and the block-0 checks:
// a fixture that keeps every numbered line on one line of its own and gives back the
// globals the checks read, and a reader that turns a report into its numbered lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "checks/check_report.h"
#include "checks/field_dispatch.h"
#include "record/code_tables.h"
#include "record/lists.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "record/wide_string.h"
#include "settings/default_format_profile.h"
#include "settings/settings.h"
#include "sys/utf8.h"

namespace vorlane::testing::driver {

inline std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

// The lines of a report as they stand, split at CR LF.
inline std::vector<std::string> ReportLines(TextView report) {
    std::vector<std::string> lines;
    if (report.empty()) {
        return lines;
    }
    size_t start = 0;
    while (true) {
        const size_t end = report.find(u"\r\n", start);
        lines.push_back(
            U8(report.substr(start, end == TextView::npos ? TextView::npos : end - start)));
        if (end == TextView::npos) {
            break;
        }
        start = end + 2;
    }
    return lines;
}

// A numbered line as the checks write it while no line is wrapped.
inline std::string Numbered(int n, const std::string& message) {
    return "     " + std::to_string(n) + ". " + message;
}

// A card width no message reaches, so that a numbered line is "     N. message".
class WideLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWidth_ = g_cardWidth;
        g_cardWidth = 5000;
    }
    void TearDown() override { g_cardWidth = savedWidth_; }

  private:
    int savedWidth_ = 0;
};

// The settings and format profile of the start-up, the code tables, an ordinary record
// read as code page 1251 with its terminators in place, empty link lists and an empty
// list of faulty records; all given back to that state after the test.
class CheckSettingsTest : public WideLinesTest {
  protected:
    void SetUp() override {
        WideLinesTest::SetUp();
        savedLength_ = g_recordLength;
        Reset();
    }
    void TearDown() override {
        Reset();
        g_recordLength = savedLength_;
        WideLinesTest::TearDown();
    }

    // Only the given kinds of check switched on.
    static void OnlyKinds(std::initializer_list<CheckKind> kinds) {
        g_checkKinds.fill(0);
        for (CheckKind kind : kinds) {
            g_checkKinds[kind] = 1;
        }
    }

    // The lines of the list of faulty records written so far.
    static std::vector<std::string> ListedLines() {
        return ReportLinesOf(g_errorRecordListFile.Lines());
    }

  private:
    static std::vector<std::string> ReportLinesOf(TextView text) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find(u'\n', start);
            lines.push_back(U8(text.substr(start, end - start)));
            if (end == TextView::npos) {
                break;
            }
            start = end + 1;
        }
        return lines;
    }

    static void Reset() {
        SetDefaultSettings();
        SetDefaultFormatProfile();
        ClearCheckCounters();
        g_inputEncoding = kRecordEncodingCp1251;
        g_recordEndWithoutFieldEnd = 0;
        g_ownHoldingsRecord = 0;
        ClearLinkLists();
        g_errorRecordListFile.Clear();
        g_errorRecordListCount = 0;
        g_lastErrorRecordListed = 0;
    }

    int savedLength_ = 0;
};

}  // namespace vorlane::testing::driver
