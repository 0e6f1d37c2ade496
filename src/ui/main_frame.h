// The main window: the menu, the toolbar, the rebar with the ten dialog bars, the
// status bar; which command is enabled when; the export and settings-file commands;
// and, when it closes, the removal of the work files and of the run's work folder.
#pragma once

#include <filesystem>
#include <functional>

#include "framework/frame_window.h"
#include "shell/text_exports.h"

class QMenu;

namespace vorlane {

class CMainFrame : public framework::FrameWindow {
  public:
    CMainFrame();
    ~CMainFrame() override;

    // The popup "Печать карточек".
    QMenu* PrintMenu() const { return printMenu_; }

  protected:
    int OnCreate() override;
    void OnClose() override;

  private:
    void MapCommandEnabling();
    // Save As, Add, the lists of all records and the list of the faulty records.
    void MapExportCommands();
    // Asks for the file to write (the text-file filter; an existing file is replaced
    // only when the user agrees) and writes it under the wait cursor; cancel writes
    // nothing. A file that could not be written is reported.
    void SaveToChosenFile(const std::function<ExportOutcome(const std::filesystem::path&)>& save);
    void ReportExport(const ExportOutcome& outcome);
    void ShowMenuTextsOnly();
    // Where the window opens, before it is fitted to the screen: wide enough for the
    // view to show the longest lines of a record whole and for the menu bar to show
    // every menu, as tall as the screen allows.
    QRect NormalPlacement() const;
    // The print menu opened: with a loaded file, the print state of the record shown is
    // worked out afresh, once for this opening; without one the user is told, once for
    // this opening, to load one first.
    void OnPrintMenuOpened();

    QMenu* printMenu_ = nullptr;
    bool noFileMessagePending_ = false;
};

}  // namespace vorlane
