/*
 * Carries out New and Open for the document: New empties the view, while Open checks the file and
 * leaves its path in g_documentPath, which the view's next initial update takes and clears.
 */
#include "ui/quillet_doc.h"

#include <filesystem>

#include "framework/edit_view.h"
#include "framework/prompts.h"
#include "framework/text_convert.h"
#include "shell/load.h"

namespace vorlane {

QString g_documentPath;

CQuilletDoc::CQuilletDoc() = default;
CQuilletDoc::~CQuilletDoc() = default;

bool CQuilletDoc::OnNewDocument() {
    if (!Document::OnNewDocument()) {
        return false;
    }
    if (framework::EditView* view = FirstView()) {
        view->SetText(u"");
    }
    return true;
}

bool CQuilletDoc::OnOpenDocument(const QString& path) {
    // The load's own words for an input it cannot open, with their cause.
    std::filesystem::path file;
    sys::IoResult usable = framework::ToPath(path, file);
    if (usable) {
        usable = CheckInputFile(file.native());
    }
    if (!usable) {
        framework::MessageBox(framework::ToQString(usable.message()));
        return false;
    }
    // Set only after the check, so that a refused path is never left behind for a later initial
    // update to load.
    g_documentPath = path;
    return Document::OnOpenDocument(path);
}

}  // namespace vorlane
