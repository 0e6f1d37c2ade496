// The output-forms dialog as the user reaches it: the print menu opened after a load
// and the dialog opened from its item; the print state of the test is given back.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QPushButton>

#include "cardtext/form_marks.h"
#include "resources/command_ids.h"
#include "ui/print_forms_commands.h"
#include "ui/window_fixture.h"

namespace vorlane::testing {

class PrintFormsWindowTest : public WindowTest {
  protected:
    void TearDown() override {
        g_printState = saved_;
        WindowTest::TearDown();
    }

    void OpenPrintMenu() {
        emit frame()->PrintMenu()->aboutToShow();
        QApplication::processEvents();
    }

    // Runs the command while step acts on the output-forms dialog it opens.
    void RunDialog(const std::function<void(CPrintFormsDlg&)>& step) {
        RunModalOf(cmd::kPrintForms, step);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

  private:
    PrintState saved_ = g_printState;
};

}  // namespace vorlane::testing
