// The record commands of the view: which record is shown and how. Next, previous and go
// to move through the loaded file; the three link selectors and the go-to edit choose
// the go-to target; the display commands choose the rendering. Every command that shows
// a record finds it through the record offset index, has it read, checked and rendered,
// and leaves the view's text and the texts of the dialog bars in the session, which the
// window then copies into its controls.
//
// The window owns one RecordViewSession and calls its handlers; it copies bars() and
// viewText() into its controls after every handler, without raising the handlers again:
// the session itself plays the text-change notification of the three edits on its own
// writes, so the window passes on only what the user types (OnChangeGotoNumber) and
// picks (OnSelchange...).
#pragma once

#include <functional>
#include <vector>

#include "display/render_record.h"
#include "record/wide_string.h"
#include "shell/text_exports.h"
#include "sys/input_file.h"

namespace vorlane {

// 1 once the card has been shown since the last load began: the text exports are
// enabled from then on. 0 at the start of every load.
inline int& g_cardViewShown = g_exportState.cardViewShown;

// The three edits of the bars of the current record, the record count and the go-to
// number (they share one control id, so a change of any of them raises the same rule).
enum class BarEdit { CurrentRecord, RecordCount, GotoNumber };

// A link selector (a drop-down combo box): its record numbers as decimal texts, in list
// order, and the entry shown selected (-1 for none).
struct LinkSelector {
    std::vector<int> numbers;
    std::vector<Text> items;
    int selected = -1;
    bool operator==(const LinkSelector&) const = default;
};

// What the dialog bars show.
struct RecordBars {
    Text currentRecord;             // bar 130 "Тек." (disabled)
    Text recordCount;               // bar 131 "Всего" (disabled)
    Text gotoNumber;                // bar 132 "Номер": typed by the user
    LinkSelector multiVolumeLinks;  // bar 133 "Связи многотома", combo 1001
    LinkSelector analyticLinks;     // bar 142 "Связи-аналит.", combo 1004
    LinkSelector otherLinks;  // bar 144 "Другие связи 4-го блока", combo 1005
    Text errorFlag;           // bar 148: "В записи есть ошибки!" or empty
    Text endOfFileWarning;    // bar 155: the end-of-file warning of the load, or empty
    Text settingsStatus;      // bar 172: which settings are in force
    bool operator==(const RecordBars&) const = default;
};

// The error flag's text for a record with findings.
inline constexpr TextView kRecordHasErrorsText = u"В записи есть ошибки!";

// Makes record recordNumber of the loaded file ready to be read and rendered, as every
// command that shows a record does: the link lists and the volume order emptied, the
// input positioned at the record, g_recordLength its indexed length. Batch mode reads
// its records for the output file the same way, so that it writes the window's cards.
void PositionAtRecord(int recordNumber);

// Reads the record at the position of file and renders it in mode into out, as the view
// does: RenderRecord with error header 0, no statistics, not as a volume, for the record
// recordNumber. The view session renders through it unless it is given another renderer.
using ShowRenderer =
    std::function<void(Text& out, sys::InputFile& file, DisplayMode mode, int recordNumber)>;
void RenderShownRecord(Text& out, sys::InputFile& file, DisplayMode mode, int recordNumber);

class RecordViewSession {
  public:
    RecordViewSession();
    explicit RecordViewSession(ShowRenderer renderer);

    const RecordBars& bars() const { return bars_; }
    // The text of the view: the rendering of the record shown.
    const Text& viewText() const { return viewText_; }
    // The number of the record that go to shows; below 1: no target.
    int gotoTarget() const { return gotoTarget_; }

    // The end of a load (LoadInputFile): record 1 becomes the record shown, the bars
    // are set for the new file (the record count, an empty go-to number, the end-of-file
    // warning of the scan), the Add command needs a new Save As, and record 1 is shown as
    // its card. With no file loaded the view and the bars are emptied.
    void OnFileLoaded();

    // Moves: nothing at all happens (no message either) when the move leaves the file.
    void OnNextRecord();
    void OnPrevRecord();
    // Shows the record of the go-to target when it lies within the file.
    void OnGotoRecord();

    // The display commands: the rendering changes, the record stays.
    void OnShowCard();           // "Биб. карточка"
    void OnShowRusmarcFields();  // "Поля RUSMARC"
    void OnShowMode3();          // the item without text: nothing but a structure error
    void OnShowErrors();         // "Ошибки записи"

    // A pick in a link selector: the go-to target becomes the number picked (index into
    // its items); nothing is shown.
    void OnSelchangeMultiVolumeLinks(int index);
    void OnSelchangeAnalyticLinks(int index);
    void OnSelchangeOtherLinks(int index);

    // The text of one of the three edits changed (the user's typing reaches only the
    // go-to edit): the target becomes the go-to edit's text read as a decimal number
    // (leading blanks and a sign allowed, the digits that follow count, 0 without).
    void OnChangeEdit(BarEdit edit, TextView text);
    void OnChangeGotoNumber(TextView text) { OnChangeEdit(BarEdit::GotoNumber, text); }

    // The settings status after a settings command changed the state in force.
    void OnSettingsStateChanged();

  private:
    enum class Step { kMove, kDisplay };
    void Show(Step step);
    // The program's own write of an edit, which raises the text-change rule.
    void WriteEdit(BarEdit edit, Text text);
    void FillSelectors();
    void ClearSelectors();

    ShowRenderer renderer_;
    RecordBars bars_;
    Text viewText_;
    int gotoTarget_ = 0;
};

}  // namespace vorlane
