/*
 * Runs the record view: a command changes the current record number or the display mode and then
 * calls Show, which positions the input, renders the record, refills the link selectors, picks the
 * next go-to target and updates the bars. The session keeps the bars, the view text and the target
 * itself, while the record number, the display mode and the link lists are globals shared with the
 * loading and rendering code. OnFileLoaded must follow each load, because it resets the number and
 * the bars and shows the first record as a card. The move and display commands do nothing while no
 * index is loaded.
 */
#include "shell/navigation.h"

#include <string>
#include <utility>

#include "display/record_card.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/file_scan.h"
#include "shell/load.h"
#include "shell/text_exports.h"

namespace vorlane {

namespace {

Text Decimal(int n) {
    return FromAscii(std::to_string(n));
}

// A link list reads up to its first entry that is not a record number.
std::vector<int> ListedNumbers(const std::vector<int>& list) {
    std::vector<int> numbers;
    for (int n : list) {
        // The list 12, 7, 0, 9 gives 12 and 7; the 9 after the terminator is never offered.
        if (n <= 0) {
            break;
        }
        numbers.push_back(n);
    }
    return numbers;
}

// numbers and items are built in step, so one index serves both: Pick looks up in numbers the
// position chosen among items. An empty list has -1 as its selection.
void Fill(LinkSelector& selector, const std::vector<int>& list) {
    selector.numbers = ListedNumbers(list);
    selector.items.clear();
    for (int n : selector.numbers) {
        selector.items.push_back(Decimal(n));
    }
    selector.selected = selector.numbers.empty() ? -1 : 0;
}

// An index outside the list, such as -1, changes neither the selection nor the target. A valid one
// only sets the target; the record is shown when OnGotoRecord runs. The negative test must precede
// the cast to size_t, which would turn -1 into a huge value.
void Pick(LinkSelector& selector, int index, int& target) {
    if (index < 0 || static_cast<size_t>(index) >= selector.numbers.size()) {
        return;
    }
    selector.selected = index;
    target = selector.numbers[static_cast<size_t>(index)];
}

bool HasLoadedIndex() {
    return g_loadedFile && g_loadedFile->index;
}

}  // namespace

// Uses g_loadedFile without testing it, so the caller must have checked HasLoadedIndex, as the
// commands that lead to Show do. The link lists and the volume order are emptied first so that
// nothing of the record shown before stays in them.
void PositionAtRecord(int recordNumber) {
    ClearLinkLists();
    g_setVolumeOrder.clear();
    const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(recordNumber);
    g_inputFile.Seek(entry.offset);
    g_recordLength = RecordLengthOf(entry.length);
}

void RenderShownRecord(Text& out, sys::InputFile& file, DisplayMode mode, int recordNumber) {
    int hierarchicalLevel = 0;
    RenderRecord(out, file, mode, 0, 0, 0, 0, recordNumber, hierarchicalLevel);
}

RecordViewSession::RecordViewSession() : RecordViewSession(RenderShownRecord) {}

// The given renderer takes the place of RenderShownRecord. Show calls it after PositionAtRecord,
// so the file already stands at the record's offset.
RecordViewSession::RecordViewSession(ShowRenderer renderer) : renderer_(std::move(renderer)) {}

// A write to any edit discards a target picked from a selector, so code that wants another target
// must set gotoTarget_ after its last WriteEdit, as Show does.
void RecordViewSession::WriteEdit(BarEdit edit, Text text) {
    switch (edit) {
        case BarEdit::CurrentRecord:
            bars_.currentRecord = std::move(text);
            break;
        case BarEdit::RecordCount:
            bars_.recordCount = std::move(text);
            break;
        case BarEdit::GotoNumber:
            bars_.gotoNumber = std::move(text);
            break;
    }
    // Whichever of the three changed, the target is read from the go-to edit.
    gotoTarget_ = ReadDecimal(bars_.gotoNumber);
}

void RecordViewSession::OnChangeEdit(BarEdit edit, TextView text) {
    WriteEdit(edit, Text(text));
}

void RecordViewSession::ClearSelectors() {
    bars_.multiVolumeLinks = {};
    bars_.analyticLinks = {};
    bars_.otherLinks = {};
}

void RecordViewSession::FillSelectors() {
    Fill(bars_.multiVolumeLinks, g_multiVolumeLinks);
    Fill(bars_.analyticLinks, g_analyticLinks);
    Fill(bars_.otherLinks, g_otherLinks);
}

void RecordViewSession::OnFileLoaded() {
    // After a load the Add command needs a new Save As.
    ForgetSaveAsFile();
    g_cardViewShown = 0;
    viewText_.clear();
    ClearSelectors();
    // With nothing loaded the edits are left empty, whereas a loaded file without records shows 0
    // in both the current number and the count.
    if (!HasLoadedIndex()) {
        g_currentRecordNumber = 0;
        WriteEdit(BarEdit::CurrentRecord, {});
        WriteEdit(BarEdit::RecordCount, {});
        WriteEdit(BarEdit::GotoNumber, {});
        bars_.errorFlag.clear();
        bars_.endOfFileWarning.clear();
        OnSettingsStateChanged();
        return;
    }
    g_currentRecordNumber = g_recordCount > 0 ? 1 : 0;
    WriteEdit(BarEdit::CurrentRecord, Decimal(g_currentRecordNumber));
    WriteEdit(BarEdit::RecordCount, Decimal(g_recordCount));
    WriteEdit(BarEdit::GotoNumber, {});
    bars_.errorFlag.clear();
    OnSettingsStateChanged();
    bars_.endOfFileWarning = EndOfFileWarning(g_loadedFile->scan);
    OnShowCard();
}

void RecordViewSession::OnSettingsStateChanged() {
    ShowSettingsState();
    bars_.settingsStatus = g_settingsStatusText;
}

void RecordViewSession::OnNextRecord() {
    // Stops at the last record without wrapping round; in a file without records both numbers are
    // 0, so this returns too.
    if (!HasLoadedIndex() || g_currentRecordNumber >= g_recordCount) {
        return;
    }
    ++g_currentRecordNumber;
    Show(Step::kMove);
}

void RecordViewSession::OnPrevRecord() {
    if (!HasLoadedIndex() || g_currentRecordNumber <= 1) {
        return;
    }
    --g_currentRecordNumber;
    Show(Step::kMove);
}

void RecordViewSession::OnGotoRecord() {
    // The target may come from the edit, a selector or Show and is not range-checked before this
    // point. As Show may leave a linked record as the target, repeated calls can follow links from
    // record to record.
    if (!HasLoadedIndex() || gotoTarget_ < 1 || gotoTarget_ > g_recordCount) {
        return;
    }
    g_currentRecordNumber = gotoTarget_;
    Show(Step::kMove);
}

void RecordViewSession::OnShowCard() {
    if (!HasLoadedIndex()) {
        return;
    }
    g_displayMode = DisplayMode::Card;
    Show(Step::kDisplay);
    // Stays set when another display mode is chosen afterwards; OnFileLoaded clears it.
    g_cardViewShown = 1;
}

void RecordViewSession::OnShowRusmarcFields() {
    if (!HasLoadedIndex()) {
        return;
    }
    g_displayMode = DisplayMode::RusmarcFields;
    Show(Step::kDisplay);
}

void RecordViewSession::OnShowMode3() {
    if (!HasLoadedIndex()) {
        return;
    }
    g_displayMode = DisplayMode::Blank;
    Show(Step::kDisplay);
}

void RecordViewSession::OnShowErrors() {
    if (!HasLoadedIndex()) {
        return;
    }
    g_displayMode = DisplayMode::ErrorList;
    Show(Step::kDisplay);
}

void RecordViewSession::OnSelchangeMultiVolumeLinks(int index) {
    Pick(bars_.multiVolumeLinks, index, gotoTarget_);
}

void RecordViewSession::OnSelchangeAnalyticLinks(int index) {
    Pick(bars_.analyticLinks, index, gotoTarget_);
}

void RecordViewSession::OnSelchangeOtherLinks(int index) {
    Pick(bars_.otherLinks, index, gotoTarget_);
}

// Both steps render alike; they differ in how the next target is chosen, and only kMove rewrites
// the current number. The text is built in a local and swapped in last, so viewText_ keeps the old
// view until the bars are up to date.
void RecordViewSession::Show(Step step) {
    Text out;
    if (g_currentRecordNumber >= 1 && g_currentRecordNumber <= g_recordCount) {
        PositionAtRecord(g_currentRecordNumber);
        renderer_(out, g_inputFile, g_displayMode, g_currentRecordNumber);
    } else {
        // A file without records: there is no record to read, and none is shown.
        ClearLinkLists();
        g_setVolumeOrder.clear();
        g_currentRecord.clear();
        g_recordHasErrors = 0;
    }

    // Must come after the rendering: the selectors copy the global link lists, which
    // PositionAtRecord has just emptied.
    FillSelectors();
    if (step == Step::kMove) {
        // The write of the current record's number reads the go-to edit again; a record
        // with other block-4 links then offers the first of them as the next target.
        WriteEdit(BarEdit::CurrentRecord, Decimal(g_currentRecordNumber));
        // With 12 in the go-to edit and other links 30 and 31 the target becomes 30; without other
        // links it stays 12.
        if (!bars_.otherLinks.numbers.empty()) {
            gotoTarget_ = bars_.otherLinks.numbers.front();
        }
    } else {
        // The first number of the last selector that has any.
        gotoTarget_ = 0;
        // The loop has no break, so a later selector overrides an earlier one: multi-volume 5 and
        // other links 9, 7 give 9. With no links the target stays 0, which OnGotoRecord ignores.
        for (const LinkSelector* selector :
             {&bars_.multiVolumeLinks, &bars_.analyticLinks, &bars_.otherLinks}) {
            if (!selector->numbers.empty()) {
                gotoTarget_ = selector->numbers.front();
            }
        }
    }
    bars_.errorFlag = g_recordHasErrors == 1 ? Text(kRecordHasErrorsText) : Text();
    bars_.endOfFileWarning = EndOfFileWarning(g_loadedFile->scan);
    OnSettingsStateChanged();
    viewText_.swap(out);
}

}  // namespace vorlane
