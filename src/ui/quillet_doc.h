// The document: it keeps no data of its own, only the path the user opened, which the
// view's next initial update loads.
#pragma once

#include <QString>

#include "framework/document.h"

namespace vorlane {

// The path given to the last Open; the load takes it and leaves it empty, so that a
// New after a load loads nothing.
extern QString g_documentPath;

class CQuilletDoc : public framework::Document {
  public:
    CQuilletDoc();
    ~CQuilletDoc() override;

    // The framework's new-document step, then an empty view.
    bool OnNewDocument() override;
    // Records path for the load. A path that names no readable file is refused with
    // a message, so that the file loaded before stays in force, and a recent-file
    // entry whose file is gone leaves the list.
    bool OnOpenDocument(const QString& path) override;
};

}  // namespace vorlane
