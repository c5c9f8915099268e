#pragma once

#include "LoadableImpl.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>

class QTemporaryDir;

namespace QGVImpl {

class ItemImpl;
class LocatorTaskImpl;
class MapImpl;
class TaskWatcherImpl;

// A mobile map package in this core's own form: a zip archive, or the folder it unpacks to, holding
// "package.json" ({"version", "item": {"title", "description", "snippet", "tags"}, "maps": [paths]}), the
// map documents it names (MapImpl's document form, paths relative to the package root) and their
// GeoPackage files.
//
// Every entry name and map path must stay below the package root: an absolute name, a ".." part, a
// backslash or a drive letter refuses the package. An archive is read with the shared zip reader; its map
// documents and GeoPackage files are extracted to a private temporary folder, removed with the package (or
// on the next load), and the maps read them from there. Packages of this core carry no locator.
//
// Loading fails with a FileIOError naming the reason when the package is missing, is no archive or folder,
// or its description or a map document is damaged or missing. The maps are handed out not loaded.
//
// The checks run on the process-wide instance(), which emits their completions and errorOccurred:
// isDirectReadSupported is true for a package that loads (a missing file also reports an error); unpack
// checks every entry name first and refuses the whole package (nothing written) when one is unsafe,
// refuses an output folder that exists and is not empty, then writes every entry below the folder. A
// failure while writing removes what was written.
class MobileMapPackageImpl : public LoadableImpl
{
    Q_OBJECT

public:
    MobileMapPackageImpl();
    explicit MobileMapPackageImpl(const QString &path);
    ~MobileMapPackageImpl() override;

    // Larger package descriptions are refused.
    static constexpr qint64 maxDescriptionBytes = 1024 * 1024;
    // What a load unpacks to its temporary folder (the package's GeoPackages and map documents) in all: a
    // package of mobile data may hold GeoPackages of several gigabytes, but one whose entries claim more is
    // refused before anything is written rather than filling the disk. An entry is also cut at the size its
    // header declares, so a damaged or hostile header cannot make it grow past it.
    static constexpr qint64 maxUnpackedBytes = 64LL * 1024 * 1024 * 1024;

    static MobileMapPackageImpl *instance();

    QString path() const { return m_path; }
    QString version() const { return m_version; }
    std::shared_ptr<ItemImpl> item() const { return m_item; }
    std::shared_ptr<LocatorTaskImpl> locatorTask() const { return nullptr; }
    QList<std::shared_ptr<MapImpl>> maps() const { return m_maps; }

    static std::shared_ptr<TaskWatcherImpl> isDirectReadSupported(const QString &path);
    static std::shared_ptr<TaskWatcherImpl> unpack(const QString &packagePath, const QString &outputPath);

    // Why an entry name may not be used below a package root; empty when it may.
    static QString entryNameRefusal(const QString &name);

signals:
    void isDirectReadSupportedCompleted(const QUuid &taskId, bool result);
    void unpackCompleted(const QUuid &taskId, bool success);

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    QString m_version;
    std::shared_ptr<ItemImpl> m_item;
    QList<std::shared_ptr<MapImpl>> m_maps;
    std::unique_ptr<QTemporaryDir> m_extracted;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MobileMapPackageImpl>)
