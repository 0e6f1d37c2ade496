/*
 * Keeps the recent paths in memory and mirrors them in the settings: Add and Remove rewrite the
 * whole stored group, Load replaces the list with what is stored. MenuText makes the label of one
 * entry, shortening a path from another folder through AbbreviatePath.
 */
#include "framework/recent_file_list.h"

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vorlane::framework {

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString EntryKey(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

}  // namespace

RecentFileList::RecentFileList(QString organisation, QString application, int size)
    : organisation_(std::move(organisation)), application_(std::move(application)), size_(size) {}

void RecentFileList::Add(const QString& path) {
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > size_) {
        paths_.removeLast();
    }
    Save();
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < Count()) {
        paths_.removeAt(index);
        Save();
    }
}

void RecentFileList::Load() {
    QSettings settings(organisation_, application_);
    settings.beginGroup(kGroup);
    paths_.clear();
    for (int i = 0; i < size_; ++i) {
        QString path = settings.value(EntryKey(i)).toString();
        // Missing keys are skipped, so with only File1 and File3 stored the list has two entries,
        // without a gap.
        if (!path.isEmpty()) {
            paths_.append(path);
        }
    }
}

void RecentFileList::Save() const {
    QSettings settings(organisation_, application_);
    // Without this, a list gone from three entries to two would leave File3 behind for the next
    // Load.
    settings.remove(kGroup);
    settings.beginGroup(kGroup);
    for (int i = 0; i < Count(); ++i) {
        settings.setValue(EntryKey(i), paths_[i]);
    }
    settings.endGroup();
    settings.sync();
}

QString RecentFileList::MenuText(int index, const QString& currentDir) const {
    const QString& path = paths_[index];
    QFileInfo info(path);
    QString name = QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(currentDir)
                       ? info.fileName()
                       : AbbreviatePath(path, 30);
    name.replace(QStringLiteral("&"), QStringLiteral("&&"));
    // The name goes in last, so that a "%1" within it is not taken for a place marker.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

QString RecentFileList::AbbreviatePath(const QString& path, int maxLength) {
    if (path.size() <= maxLength) {
        return path;
    }
    qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    QString name = path.mid(nameStart);
    // The volume: the root and the first folder ("/home"), or the first folder of a
    // relative path.
    qsizetype volumeEnd = path.indexOf(u'/', path.startsWith(u'/') ? 1 : 0);
    // Past this check the file name with its slash fits after "/...", so the loop below stops at
    // the last slash at the latest.
    if (volumeEnd < 0 || volumeEnd + 1 >= nameStart || volumeEnd + 5 + name.size() > maxLength) {
        return name;
    }
    // Drop folders after the volume until "volume/.../rest" fits.
    qsizetype restStart = volumeEnd;
    // For "/home/work/cards/old/list.txt" and 25 the lengths tried are 33, 28 and 22, which gives
    // "/home/.../old/list.txt".
    while (volumeEnd + 4 + (path.size() - restStart) > maxLength) {
        restStart = path.indexOf(u'/', restStart + 1);
    }
    return path.left(volumeEnd) + QStringLiteral("/...") + path.mid(restStart);
}

}  // namespace vorlane::framework
