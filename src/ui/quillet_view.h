// The view: one word-wrapped, multi-line edit that shows the rendering of the record
// on screen. It loads the file the document names at each initial update, and takes
// the commands of the records, the renderings, the font and the help, and the
// notifications of the go-to edit and the three link selectors.
#pragma once

#include "framework/edit_view.h"
#include "shell/navigation.h"

namespace vorlane {

class CQuilletView : public framework::EditView {
  public:
    CQuilletView();
    ~CQuilletView() override;

    // The first call prepares the run; every later one loads the document's file
    // (nothing after a New) and shows its record 1 as a card.
    void OnInitialUpdate() override;

    // The number of the record that Go to shows; below 1 there is none.
    int GotoTarget() const { return session_.gotoTarget(); }

    void OnShowCard();
    void OnShowRusmarcFields();
    void OnShowMode3();
    void OnShowErrors();
    void OnNextRecord();
    void OnPrevRecord();
    void OnGotoRecord();
    void OnChooseFont();
    void OnHelp();

    void OnSelchangeMultiVolumeLinks();
    void OnSelchangeAnalyticLinks();
    void OnSelchangeOtherLinks();
    void OnChangeGotoNumber();

  private:
    void LoadDocumentFile();
    // The end of a load: record 1 of the file it replaced the loaded one with, or, when
    // the file loaded before stays, its name in the title again.
    void ShowLoadedFile(bool replaced);
    // The bars and the view as the session left them after a command. The program's
    // own writes of the edits and combo boxes are not passed back to the session,
    // which has played their rules itself.
    void ShowSession();
    // The index of the entry the user picked in a link selector.
    static int PickedLink(int comboId);

    // The record shown, the go-to target and the texts of the bars.
    RecordViewSession session_;
    bool showingSession_ = false;
};

}  // namespace vorlane
