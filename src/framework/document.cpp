/*
 * Keeps the path, title and view list of one document, where setting the path also resets the
 * title and the views are linked to the document in both directions.
 */
#include "framework/document.h"

#include <algorithm>

#include <QFileInfo>

#include "framework/edit_view.h"
#include "framework/text_convert.h"
#include "resources/strings.h"

namespace vorlane::framework {

Document::Document() : title_(ToQString(LoadString(str::kUntitled))) {}

Document::~Document() {
    // A view may outlive the document; clearing its pointer keeps the view's destructor from
    // calling RemoveView() on a destroyed object.
    for (EditView* view : views_) {
        view->SetDocument(nullptr);
    }
}

bool Document::OnNewDocument() {
    SetPathName(QString());
    return true;
}

bool Document::OnOpenDocument(const QString& /*path*/) {
    return true;
}

bool Document::SaveModified() {
    return true;
}

void Document::SetPathName(const QString& path) {
    pathName_ = path;
    title_ = path.isEmpty() ? ToQString(LoadString(str::kUntitled)) : QFileInfo(path).fileName();
}

void Document::AddView(EditView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) {
        views_.push_back(view);
    }
}

void Document::RemoveView(EditView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

}  // namespace vorlane::framework
