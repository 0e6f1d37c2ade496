#include "ui/quillet_doc.h"

#include <QFile>
#include <QFileInfo>

#include "framework/edit_view.h"
#include "framework/prompts.h"
#include "framework/text_convert.h"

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
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        // The load's own words for an input it cannot open.
        framework::MessageBox(QStringLiteral("Не удалось открыть входной файл ") + path);
        return false;
    }
    g_documentPath = path;
    return Document::OnOpenDocument(path);
}

}  // namespace vorlane
