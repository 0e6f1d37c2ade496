// The document of the single-document window: the path the user opened and the
// views that show it. The program's document keeps no data of its own, so nothing
// here reads or writes the file.
#pragma once

#include <vector>

#include <QString>

#include "framework/command_target.h"

namespace vorlane::framework {

class EditView;

class Document : public CommandTarget {
  public:
    Document();
    ~Document() override;

    // The step of New: forgets the path. False refuses the new document.
    virtual bool OnNewDocument();
    // The step of Open, before the path becomes the document's. The base reads
    // nothing and accepts. False refuses the file.
    virtual bool OnOpenDocument(const QString& path);
    // Asked before the document is replaced or its window closes; false keeps both.
    virtual bool SaveModified();

    const QString& PathName() const { return pathName_; }
    // Also sets the title: the file name without its folder; "Untitled" for no path.
    void SetPathName(const QString& path);
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    EditView* FirstView() const { return views_.empty() ? nullptr : views_.front(); }
    void AddView(EditView* view);
    void RemoveView(EditView* view);

  private:
    QString pathName_;
    QString title_;
    std::vector<EditView*> views_;
};

}  // namespace vorlane::framework
