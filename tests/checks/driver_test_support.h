// Helpers of the tests of the record check, its field dispatch and the block-0 checks:
// a fixture that keeps every numbered line on one line of its own and gives back the
// globals the checks read, and a reader that turns a report into its numbered lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "record/wide_string.h"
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

}  // namespace vorlane::testing::driver
