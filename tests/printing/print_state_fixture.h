// Tests of the print marks, the queue and the output-forms dialog start from the print
// state of the start of the run and give the state they found back.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/form_marks.h"
#include "cardtext/tracing.h"
#include "display/render_record.h"
#include "record/code_tables.h"
#include "record/shown_record.h"

namespace vorlane::testing {

class PrintStateTest : public ::testing::Test {
  protected:
    void SetUp() override { SetPrintStartUpState(); }
    void TearDown() override {
        g_printState = savedState_;
        g_cardHeaderLines = savedHeaderLines_;
        g_currentRecord = savedRecord_;
        g_manyAuthorsMode = 0;
        ResetTracingGlobals();
    }

    // The forms of the queue's entries 0 to g_printQueueLast.
    static std::vector<FormNumber> QueuedForms() {
        std::vector<FormNumber> forms;
        for (int entry = 0; entry <= g_printQueueLast && entry < kFormSlotCount; ++entry) {
            forms.push_back(g_printQueue[static_cast<std::size_t>(entry)] - 1);
        }
        return forms;
    }
    // The forms whose mark is mark.
    static std::set<FormNumber> FormsMarked(TextView mark) {
        std::set<FormNumber> forms;
        for (FormNumber form = 0; form < kFormSlotCount; ++form) {
            if (g_formMarks[static_cast<std::size_t>(form)] == mark) {
                forms.insert(form);
            }
        }
        return forms;
    }
    static std::set<FormNumber> TickedForms() {
        std::set<FormNumber> forms;
        for (FormNumber form = 0; form < kFormSlotCount; ++form) {
            if (g_formFlags[static_cast<std::size_t>(form)] != 0) {
                forms.insert(form);
            }
        }
        return forms;
    }

  private:
    PrintState savedState_ = g_printState;
    std::vector<Text> savedHeaderLines_ = g_cardHeaderLines;
    RecordText savedRecord_ = g_currentRecord;
};

}  // namespace vorlane::testing
