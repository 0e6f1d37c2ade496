// Names for the numbers by which the window knows its commands, dialog bars, bar
// controls and strings. The numbers are those of the program's menu, accelerator,
// toolbar and string resources; the window code uses the names only.
#pragma once

namespace vorlane {

using CommandId = int;

// Commands: menu items, accelerators and toolbar buttons.
namespace cmd {

// The framework's own commands.
constexpr CommandId kFileNew = 57600;
constexpr CommandId kFileOpen = 57601;
constexpr CommandId kFilePrintSetup = 57606;
constexpr CommandId kFilePrint = 57607;
constexpr CommandId kFilePrintDirect = 57608;
constexpr CommandId kFilePrintPreview = 57609;
constexpr CommandId kFileMruFile1 = 57616;  // the recent files are 57616 to 57619
constexpr int kRecentFileCount = 4;
constexpr CommandId kEditCopy = 57634;
constexpr CommandId kEditCut = 57635;
constexpr CommandId kEditPaste = 57637;
constexpr CommandId kEditUndo = 57643;
constexpr CommandId kAppAbout = 57664;
constexpr CommandId kAppExit = 57665;
constexpr CommandId kHelp = 57670;
constexpr CommandId kNextPane = 57680;
constexpr CommandId kPrevPane = 57681;
constexpr CommandId kViewToolbar = 59392;
constexpr CommandId kViewStatusBar = 59393;

// The program's commands.
constexpr CommandId kShowCard = 32771;
constexpr CommandId kShowRusmarcFields = 32772;
constexpr CommandId kNextRecord = 32773;
constexpr CommandId kPrevRecord = 32774;
constexpr CommandId kFileSaveAsList = 32775;
constexpr CommandId kGotoRecord = 32776;
constexpr CommandId kFileSaveAs = 32778;
constexpr CommandId kFileAdd = 32779;
constexpr CommandId kPrintCards = 32780;
constexpr CommandId kChooseFont = 32782;
constexpr CommandId kShowErrors = 32783;
constexpr CommandId kShowMode3 = 32784;
constexpr CommandId kFileSaveAsMode5 = 32785;
constexpr CommandId kFileSaveAsListMode5 = 32786;
constexpr CommandId kFileSaveErrorRecordNumbers = 32787;
constexpr CommandId kCheckKinds = 32788;
constexpr CommandId kCheckedTags = 32789;
constexpr CommandId kUnhandledToolbarButton = 32794;  // a toolbar button no handler serves
constexpr CommandId kProtocolForm = 32795;
constexpr CommandId kListForm = 32796;
constexpr CommandId kMandatoryFields = 32797;
constexpr CommandId kNonRepeatableFields = 32798;
constexpr CommandId kBlock0Fields = 32799;
constexpr CommandId kBlock1Fields = 32800;
constexpr CommandId kBlock2Fields = 32801;
constexpr CommandId kBlock3Fields = 32802;
constexpr CommandId kBlock5Fields = 32803;
constexpr CommandId kBlock6Fields = 32804;
constexpr CommandId kBlock7Fields = 32805;
constexpr CommandId kBlock8Fields = 32806;
constexpr CommandId kSaveSettingsFile = 32808;
constexpr CommandId kLoadSettingsFile = 32809;
constexpr CommandId kRestoreInitialSettings = 32810;
constexpr CommandId kDisplayEncoding = 32811;
constexpr CommandId kPrintMenuBlankItem = 32814;  // the item without text of "Печать карточек"
constexpr CommandId kPrintForms = 32816;
constexpr CommandId kAnalyticDisplay = 32818;  // reached by no menu item, button or key

// The panes of the status bar: the message pane, then the lock-key indicators.
constexpr CommandId kStatusMessagePane = 0;
constexpr CommandId kIndicatorExt = 59136;
constexpr CommandId kIndicatorCaps = 59137;
constexpr CommandId kIndicatorNum = 59138;
constexpr CommandId kIndicatorScroll = 59139;
constexpr CommandId kIndicatorOvr = 59140;
constexpr CommandId kIndicatorRec = 59141;

}  // namespace cmd

// The dialog bars of the main window, by template.
namespace bar {

constexpr int kCurrentRecord = 130;
constexpr int kRecordCount = 131;
constexpr int kGotoNumber = 132;
constexpr int kMultiVolumeLinks = 133;
constexpr int kProgress = 135;
constexpr int kAnalyticLinks = 142;
constexpr int kOtherLinks = 144;
constexpr int kErrorFlag = 148;
constexpr int kEndOfFileWarning = 155;
constexpr int kSettingsStatus = 172;

}  // namespace bar

// The controls of the dialog bars.
namespace ctrl {

constexpr int kStatic = -1;          // labels, which nothing addresses
constexpr int kRecordNumber = 1000;  // the edits of bars 130, 131 and 132 share it
constexpr int kMultiVolumeLinks = 1001;
constexpr int kProgress = 1002;
constexpr int kAnalyticLinks = 1004;
constexpr int kOtherLinks = 1005;
constexpr int kErrorFlag = 1007;
constexpr int kEndOfFileWarning = 1210;
constexpr int kSettingsStatus = 2039;

}  // namespace ctrl

// Strings of the string table that are not command prompts.
namespace str {

constexpr int kMainFrame = 128;      // the document string of the single-document template
constexpr int kAppTitle = 57344;     // the application's title, also the caption of messages
constexpr int kIdleMessage = 57345;  // the message pane while no prompt is shown
constexpr int kUntitled = 61443;     // the title of a document that has no path

}  // namespace str

}  // namespace vorlane
