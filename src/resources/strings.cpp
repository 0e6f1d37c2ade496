/*
 * Keeps the program's strings in one constant table keyed by number and takes them apart on
 * request. A command's entry holds its status prompt, then a line feed and its tool tip;
 * LoadString finds the entry and StringPart picks the piece. The views returned point into string
 * literals, so they stay valid for the whole run.
 */
#include "resources/strings.h"

#include <algorithm>

namespace vorlane {

namespace {

// An entry that starts with a line feed has a tool tip but an empty prompt. The recent files take
// four consecutive ids from kFileMruFile1, matching kRecentFileCount.
constexpr StringEntry kStringTable[] = {
    {str::kMainFrame, u"quillet\n\nQuillet\n\n\nQuillet.Document\nQuillet Document"},
    {cmd::kNextRecord, u"\nNext"},
    {cmd::kPrevRecord, u"\nPrevious"},
    {cmd::kGotoRecord, u"\nGoto"},
    {str::kAppTitle, u"quillet"},
    {str::kIdleMessage, u"Ready"},
    {cmd::kFileNew, u"Create a new document\nNew"},
    {cmd::kFileOpen, u"Open an existing document\nOpen"},
    {cmd::kFilePrintSetup, u"Change the printer and printing options\nPrint Setup"},
    {cmd::kFilePrint, u"Print the active document\nPrint"},
    {cmd::kFilePrintPreview, u"Display full pages\nPrint Preview"},
    {cmd::kFileMruFile1, u"Open this document"},
    {cmd::kFileMruFile1 + 1, u"Open this document"},
    {cmd::kFileMruFile1 + 2, u"Open this document"},
    {cmd::kFileMruFile1 + 3, u"Open this document"},
    {cmd::kEditCopy, u"Copy the selection and put it on the Clipboard\nCopy"},
    {cmd::kEditCut, u"Cut the selection and put it on the Clipboard\nCut"},
    {cmd::kEditPaste, u"Insert Clipboard contents\nPaste"},
    {cmd::kEditUndo, u"Undo the last action\nUndo"},
    {cmd::kAppAbout, u"Display program information, version number and copyright\nAbout"},
    {cmd::kAppExit, u"Quit the application; prompts to save documents\nExit"},
    {cmd::kNextPane, u"Switch to the next window pane\nNext Pane"},
    {cmd::kPrevPane, u"Switch back to the previous window pane\nPrevious Pane"},
    {cmd::kIndicatorExt, u"EXT"},
    {cmd::kIndicatorCaps, u"CAP"},
    {cmd::kIndicatorNum, u"NUM"},
    {cmd::kIndicatorScroll, u"SCRL"},
    {cmd::kIndicatorOvr, u"OVR"},
    {cmd::kIndicatorRec, u"REC"},
    {cmd::kViewToolbar, u"Show or hide the toolbar\nToggle ToolBar"},
    {cmd::kViewStatusBar, u"Show or hide the status bar\nToggle StatusBar"},
    {str::kUntitled, u"Untitled"},
};

}  // namespace

std::span<const StringEntry> StringTable() {
    return kStringTable;
}

std::u16string_view LoadString(int id) {
    // The scan is linear, so entries need no particular order; with a repeated id the first would
    // win. An unknown id gives an empty view, not an error.
    auto it = std::find_if(std::begin(kStringTable), std::end(kStringTable),
                           [id](const StringEntry& entry) { return entry.id == id; });
    return it == std::end(kStringTable) ? std::u16string_view() : it->text;
}

std::u16string_view StringPart(std::u16string_view text, int n) {
    // Parts count from 0, and each pass drops one part with its line feed. For "Create a new
    // document\nNew", n = 1 gives "New" and n = 2 finds no further line feed and gives an empty
    // view. An n of 0 or less gives the first part.
    for (int part = 0; part < n; ++part) {
        std::size_t lineFeed = text.find(u'\n');
        if (lineFeed == std::u16string_view::npos) {
            return {};
        }
        text.remove_prefix(lineFeed + 1);
    }
    return text.substr(0, text.find(u'\n'));
}

std::u16string_view CommandStatusPrompt(CommandId command) {
    return StringPart(LoadString(command), 0);
}

std::u16string_view CommandToolTip(CommandId command) {
    // A string without a line feed, such as that of the recent files, has no part 1, so its tool
    // tip is empty.
    return StringPart(LoadString(command), 1);
}

}  // namespace vorlane
