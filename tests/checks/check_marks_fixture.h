// The state every check reads, put in order around each test: the check-kind switches
// all on, the card width and line ends of the view, no own-holdings record, cleared
// counters, and an empty list of faulty records that keeps what the checks list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "checks/check_marks.h"
#include "checks/check_report.h"
#include "record/error_line.h"
#include "record/lists.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "settings/settings.h"

namespace vorlane::testing {

class FlagsCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedSettings_ = g_settings;
        savedCounters_ = g_errorRecordsByCheckKind;
        savedRecordLength_ = g_recordLength;
        savedEncoding_ = g_inputEncoding;
        g_inputEncoding = kEncodingCp1251;  // whatever the test before read
        ResetCardTextGlobals();
        SetAllKinds(1);
        g_ownHoldingsRecord = 0;
        g_errorRecordsByCheckKind.fill(0);
        ClearList();
    }
    void TearDown() override {
        g_settings = savedSettings_;
        g_errorRecordsByCheckKind = savedCounters_;
        g_recordLength = savedRecordLength_;
        g_inputEncoding = savedEncoding_;
        g_ownHoldingsRecord = 0;
        ClearList();
    }

    static void SetAllKinds(int value) { g_checkKinds.fill(value); }
    static void SetKind(CheckKind kind, int value) { g_checkKinds[kind] = value; }

    // One numbered line of a report as every check composes it.
    static Text Line(int n, TextView message) {
        Text out;
        ComposeNumberedLine(n, 0, message, {}, {}, {}, {}, {}, {}, kErrorLineFirstIndent,
                            kErrorLineNextIndent, out);
        return out;
    }
    static Text Lines(std::initializer_list<Text> lines) {
        Text out;
        for (const Text& line : lines) {
            if (!out.empty()) {
                out += u"\r\n";
            }
            out += line;
        }
        return out;
    }

    // The list of faulty records emptied, no record listed yet.
    static void ClearList() {
        g_errorRecordListFile.Clear();
        g_errorRecordListCount = 0;
        g_lastErrorRecordListed = 0;
    }
    // The lines of the list of faulty records so far, without their line feeds.
    static std::vector<Text> Listed() {
        std::vector<Text> lines;
        const Text& text = g_errorRecordListFile.Lines();
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find(u'\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end == Text::npos ? text.size() : end + 1;
        }
        return lines;
    }
    // The line of a record in the list: its number in 10 columns and its identifier.
    static Text ListLine(int recordNumber, TextView identifier) {
        Text line = FromAscii(std::to_string(recordNumber));
        line.resize(10, u' ');
        return line + Text(identifier);
    }

  private:
    Settings savedSettings_;
    CheckKindArray<std::int32_t> savedCounters_{};
    int savedRecordLength_ = 0;
    RecordEncoding savedEncoding_ = kEncodingCp1251;
};

}  // namespace vorlane::testing
