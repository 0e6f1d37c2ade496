// What the main window's classes share: the phase of the run, the dialog bars through
// which the view, the settings commands and the exports write, and the view's font.
#pragma once

#include <QFont>

namespace vorlane::framework {
class DialogBar;
}

namespace vorlane {

// 1 once the main window exists and the view's start-up preparation is due; 2 after
// it, while no file has been loaded; 3 and more once a file has been loaded. Every
// initial update of the view adds one as its last step.
extern int g_initialUpdateCount;

// The ten dialog bars of the main window, for the whole life of the window (null
// before it and after it).
extern framework::DialogBar* g_barCurrentRecord;     // 130: "Тек."
extern framework::DialogBar* g_barRecordCount;       // 131: "Всего"
extern framework::DialogBar* g_barGotoNumber;        // 132: "Номер"
extern framework::DialogBar* g_barMultiVolumeLinks;  // 133: "Связи многотома"
extern framework::DialogBar* g_barAnalyticLinks;     // 142: "Связи-аналит."
extern framework::DialogBar* g_barOtherLinks;  // 144: "Другие связи 4-го блока"
extern framework::DialogBar* g_barErrorFlag;   // 148
extern framework::DialogBar* g_barEndOfFileWarning;  // 155
extern framework::DialogBar* g_barSettingsStatus;    // 172
extern framework::DialogBar* g_barProgress;          // 135

// The font of the view: "Courier New", 12 points at start-up, then what the user
// chose in the font dialog. Not saved; every load applies it again.
extern QFont g_viewFont;

// Sets the progress bar (0 to 100) and lets the window repaint, without handling the
// user's input, so that a long pass shows its progress. The passes run under the wait
// cursor, which drops that input rather than keeping it for after the pass.
void ShowProgress(int percent);

// Marks a load or a pass over the file while it runs. The window repaints meanwhile
// (ShowProgress), so a request to close it can arrive in the middle of the work: it
// waits, and the window closes when the work is over.
class BusyScope {
  public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    static bool Busy();
    // Remembers a close request that came while busy.
    static void DeferClose();
};

}  // namespace vorlane
