// The state every check reads, put in order around each test: the check-kind switches
// all on, the card width and line ends of the view, no own-holdings record, cleared
// counters, and a list of faulty records that remembers what was marked.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "cardtext/card_text.h"
#include "checks/check_marks.h"
#include "checks/check_report.h"
#include "record/error_line.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "settings/settings.h"

namespace vorlane::testing {

struct MarkedRecord {
    Text record;
    Text tag;
    int recordNumber = 0;
};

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
        g_logErrorRecord = [this](TextView record, TextView tag, int recordNumber) {
            marked_.push_back({Text(record), Text(tag), recordNumber});
        };
    }
    void TearDown() override {
        g_settings = savedSettings_;
        g_errorRecordsByCheckKind = savedCounters_;
        g_recordLength = savedRecordLength_;
        g_inputEncoding = savedEncoding_;
        g_ownHoldingsRecord = 0;
        g_logErrorRecord = nullptr;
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

    std::vector<MarkedRecord> marked_;

  private:
    Settings savedSettings_;
    CheckKindArray<std::int32_t> savedCounters_{};
    int savedRecordLength_ = 0;
    RecordEncoding savedEncoding_ = kEncodingCp1251;
};

}  // namespace vorlane::testing
