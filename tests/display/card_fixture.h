// What the tests of the volume and analytic cards share: card text as the view makes
// it, with no list option on, no department siglum, an empty index of the file and
// empty link lists for every test, and the pieces of expected cards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "cardtext/card_text.h"
#include "record/input_session.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "support/indexed_records.h"

namespace vorlane::testing {

inline const Text kCrLf = u"\r\n";

class CardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* value = std::getenv("VORLANE_DEPARTMENT")) {
            savedDepartment_ = value;
        }
        unsetenv("VORLANE_DEPARTMENT");
        g_inputFilePath.clear();
        ResetCardTextGlobals();
        ClearOptions();
        ClearLinkLists();
        savedHeadingTag_ = g_collectiveHeadingTag;
        g_collectiveHeadingTag = u"710";
        savedLength_ = g_recordLength;
        g_recordLength = 777;
    }
    void TearDown() override {
        if (savedDepartment_) {
            setenv("VORLANE_DEPARTMENT", savedDepartment_->c_str(), 1);
        }
        ClearOptions();
        ClearLinkLists();
        g_collectiveHeadingTag = savedHeadingTag_;
        g_recordLength = savedLength_;
    }
    static void ClearOptions() {
        for (int& option : g_listOptions) {
            option = 0;
        }
    }
    static void SetOption(ListOption option) { g_listOptions[option] = 1; }

    LoadedIndexedRecords file_;

  private:
    std::optional<std::string> savedDepartment_;
    Text savedHeadingTag_;
    int savedLength_ = 0;
};

// A paragraph as the cards wrap it.
inline Text Wrapped(TextView text, int firstIndent, int nextIndent) {
    Text copy(text);
    Text out;
    WrapParagraph(copy, out, firstIndent, nextIndent);
    return out;
}

}  // namespace vorlane::testing
