// The application object of the window: the recent-file list under the program's
// settings key, the view's font, the single-document window (document, main frame,
// view), and the about box.
#pragma once

#include <QString>

#include "framework/application.h"

namespace vorlane {

// Where the settings of the window (its recent-file list) are kept: below this key, in
// the application's title "quillet".
inline constexpr char kRegistryKey[] = "Local AppWizard-Generated Applications";

class CQuilletApp : public framework::Application {
  public:
    // openFile: the file that the command line names, or empty.
    explicit CQuilletApp(QString openFile = QString());
    ~CQuilletApp() override;

    // Makes and shows the main window with the file of the command line loaded, or
    // empty. False when the window cannot be made.
    bool InitInstance() override;

    void OnAppAbout();

  private:
    QString openFile_;
};

}  // namespace vorlane
