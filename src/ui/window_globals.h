// What the main window's classes share: the phase of the run, the dialog bars through
// which the view, the settings commands and the exports write, and the view's font.
#pragma once

#include <optional>

#include <QFont>

#include "framework/prompts.h"

namespace vorlane::framework {
class DialogBar;
}

namespace vorlane {

// The window's state, whole. The names below are the program's names of its members.
struct WindowState {
    int initialUpdateCount = 0;
    framework::DialogBar* barCurrentRecord = nullptr;
    framework::DialogBar* barRecordCount = nullptr;
    framework::DialogBar* barGotoNumber = nullptr;
    framework::DialogBar* barMultiVolumeLinks = nullptr;
    framework::DialogBar* barAnalyticLinks = nullptr;
    framework::DialogBar* barOtherLinks = nullptr;
    framework::DialogBar* barErrorFlag = nullptr;
    framework::DialogBar* barEndOfFileWarning = nullptr;
    framework::DialogBar* barSettingsStatus = nullptr;
    framework::DialogBar* barProgress = nullptr;
    QFont viewFont;
    // The loads and passes running (BusyScope), and whether a close request waits for
    // them.
    int busyDepth = 0;
    bool closeDeferred = false;
};
extern WindowState g_window;

// 1 once the main window exists and the view's start-up preparation is due; 2 after
// it, while no file has been loaded; 3 and more once a file has been loaded. Every
// initial update of the view adds one as its last step.
inline int& g_initialUpdateCount = g_window.initialUpdateCount;

// The ten dialog bars of the main window, for the whole life of the window (null
// before it and after it).
inline framework::DialogBar*& g_barCurrentRecord = g_window.barCurrentRecord;  // 130: "Тек."
inline framework::DialogBar*& g_barRecordCount = g_window.barRecordCount;      // 131: "Всего"
inline framework::DialogBar*& g_barGotoNumber = g_window.barGotoNumber;        // 132: "Номер"
// 133: "Связи многотома"
inline framework::DialogBar*& g_barMultiVolumeLinks = g_window.barMultiVolumeLinks;
// 142: "Связи-аналит."
inline framework::DialogBar*& g_barAnalyticLinks = g_window.barAnalyticLinks;
// 144: "Другие связи 4-го блока"
inline framework::DialogBar*& g_barOtherLinks = g_window.barOtherLinks;
inline framework::DialogBar*& g_barErrorFlag = g_window.barErrorFlag;                // 148
inline framework::DialogBar*& g_barEndOfFileWarning = g_window.barEndOfFileWarning;  // 155
inline framework::DialogBar*& g_barSettingsStatus = g_window.barSettingsStatus;      // 172
inline framework::DialogBar*& g_barProgress = g_window.barProgress;                  // 135

// The font of the view: "Courier New", 12 points at start-up, then what the user
// chose in the font dialog. Not saved; every load applies it again.
inline QFont& g_viewFont = g_window.viewFont;

// The step of a pass (0 to 100) on the progress bar, and the window repainted. A pass
// only moves its bar forward: what the pass reports after its last step (0, "done")
// leaves the bar where it stands, and the bar empties when the pass is over
// (BusyScope). Each step also lets what the user clicked or typed meanwhile reach the
// wait cursor, which drops it there and then: input held back for later would all run
// once the pass ended.
void ShowProgress(int percent);

// A load or a pass over the file, from its first step until the window takes input
// again (for a load, until record 1 is shown): the window is busy, with the wait
// cursor, and the progress bar shows how far the work has come. What the user clicks
// or types meanwhile is dropped, also what has not reached the window yet when the
// pass ends; then the bar empties. The window repaints during the pass (ShowProgress),
// so a request to close it can arrive in the middle of the work: it waits, and the
// window closes when the work is over. Messages about the pass come after it.
class BusyScope {
  public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    static bool Busy();
    // Remembers a close request that came while busy.
    static void DeferClose();

  private:
    std::optional<framework::WaitCursor> wait_;
};

}  // namespace vorlane
