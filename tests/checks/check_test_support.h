// Shared helpers of the check tests: a fixture that makes every numbered line one line and
// fixes the globals the checks read, and readers that turn a report into its messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "checks/check_report.h"
#include "checks/coded_rules.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane::testing {

inline constexpr int kTestCurrentYear = 2024;

inline int FixedTestYear() {
    return kTestCurrentYear;
}

// A card width no message reaches, so that a line is "     N. message" and nothing else;
// an ordinary record; the current year fixed at kTestCurrentYear.
class CheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWidth_ = g_cardWidth;
        savedOwn_ = g_ownHoldingsRecord;
        savedYear_ = g_currentYearSource;
        g_cardWidth = 2000;
        g_ownHoldingsRecord = 0;
        g_currentYearSource = &FixedTestYear;
    }
    void TearDown() override {
        g_cardWidth = savedWidth_;
        g_ownHoldingsRecord = savedOwn_;
        g_currentYearSource = savedYear_;
    }

  private:
    int savedWidth_ = 0;
    int savedOwn_ = 0;
    CurrentYearSource savedYear_ = nullptr;
};

inline std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

// The messages of a report, in order, without their numbers. Every line must carry the
// indent and the number firstNumber, firstNumber + 1, ...; a line that does not is kept
// whole and fails the test.
inline std::vector<std::string> Messages(TextView report, int firstNumber = 1) {
    std::vector<std::string> messages;
    if (report.empty()) {
        return messages;
    }
    size_t start = 0;
    int number = firstNumber;
    while (true) {
        const size_t end = report.find(u"\r\n", start);
        const TextView line = report.substr(start, end == TextView::npos ? end : end - start);
        const Text prefix = u"     " + FromAscii(std::to_string(number)) + u". ";
        if (line.substr(0, prefix.size()) == prefix) {
            messages.push_back(U8(line.substr(prefix.size())));
        } else {
            ADD_FAILURE() << "line " << number << " not numbered as expected: " << U8(line);
            messages.push_back(U8(line));
        }
        ++number;
        if (end == TextView::npos) {
            break;
        }
        start = end + 2;
    }
    return messages;
}

inline std::vector<std::string> U8All(const std::vector<Text>& texts) {
    std::vector<std::string> out;
    for (const Text& t : texts) {
        out.push_back(U8(t));
    }
    return out;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line;
        all += '\n';
    }
    return all;
}

// Field data: blank indicators, then the subfields.
inline Text Field(std::initializer_list<Sub> subs, TextView indicators = u"  ") {
    return Text(indicators) + Subfields(subs);
}

// base with piece written over it from the 0-based position pos.
inline Text Put(TextView base, size_t pos, TextView piece) {
    Text out(base);
    out.replace(pos, piece.size(), piece);
    return out;
}

// One case of a field check's table: the field data, whether the record is of the own
// holdings, and the messages expected, in order.
struct FieldCase {
    std::string name;
    Text fieldData;
    std::vector<Text> expected;
    int own = 0;
};

using FieldCheck = std::function<void(TextView fieldData, int errNo, int& errNoOut, Text& out)>;

// Runs every case twice: numbered from 1 (errNo 0) and from 8 (errNo 7); errNoOut must be
// the number of the last line, errNo itself for an empty report.
inline void RunFieldCases(const FieldCheck& check, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_ownHoldingsRecord = c.own;
        for (int errNo : {0, 7}) {
            int errNoOut = -1;
            Text out = u"left over";
            check(c.fieldData, errNo, errNoOut, out);
            const std::vector<std::string> actual = Messages(out, errNo + 1);
            EXPECT_EQ(actual, U8All(c.expected)) << "errNo " << errNo << ", got:\n"
                                                 << JoinLines(actual);
            EXPECT_EQ(errNoOut, errNo + static_cast<int>(c.expected.size()));
        }
        g_ownHoldingsRecord = 0;
    }
}

// "Значение кода '" + shown + tail: the usual message of a refused value.
inline Text Refused(TextView shown, TextView tail) {
    return Text(u"Значение кода '") + Text(shown) + Text(tail);
}

}  // namespace vorlane::testing
