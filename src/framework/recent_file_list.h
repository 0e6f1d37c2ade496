// The list of the files opened last, newest first, kept between runs in the user's
// settings (QSettings of the organisation and application given, group
// "Recent File List", keys "File1", "File2", ...).
#pragma once

#include <QString>
#include <QStringList>

namespace vorlane::framework {

class RecentFileList {
  public:
    RecentFileList(QString organisation, QString application, int size);

    int Size() const { return size_; }
    int Count() const { return static_cast<int>(paths_.size()); }
    const QString& Path(int index) const { return paths_[index]; }

    // Puts path first; a path already in the list moves up; the oldest entry falls
    // off a full list. Saved at once.
    void Add(const QString& path);
    void Remove(int index);

    void Load();
    void Save() const;

    // The text of entry index in the file menu: "&1 " and the display name, which is
    // the file name alone for a file of currentDir and otherwise the path shortened
    // to 30 characters (see AbbreviatePath). "&" in a name stays a plain "&".
    QString MenuText(int index, const QString& currentDir) const;

    // The path unchanged when it has at most maxLength characters; otherwise its
    // first folder and "/..." in place of as many of the following folders as must
    // go, or the file name alone when even that does not fit.
    static QString AbbreviatePath(const QString& path, int maxLength);

  private:
    QString organisation_;
    QString application_;
    int size_;
    QStringList paths_;
};

}  // namespace vorlane::framework
