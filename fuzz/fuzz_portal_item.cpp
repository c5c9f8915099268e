// A portal's JSON as the framework reads it: an item description driving a package download (data file,
// thumbnail, "iteminfo.json") and a search page filling the app list. Whatever the portal says, every
// file stays inside the standard folders, and every download and search comes to an end.
#include "FileUtility.h"
#include "FuzzNetwork.h"
#include "FuzzSupport.h"

#include "AppFilter.h"
#include "AppInfoList.h"
#include "ItemPackage.h"
#include "ZipWriter.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <memory>

// Recognised as a portal by its class name, as the component of a "Portal.qml" would be.
class Portal_Fuzz : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString token MEMBER token CONSTANT)
    Q_PROPERTY(bool signedIn MEMBER signedIn NOTIFY signedInChanged)

public:
    QString url = QStringLiteral("http://portal.fuzz");
    QString token = QStringLiteral("FUZZ-TOKEN");
    bool signedIn = true;

signals:
    void signedInChanged();
};

namespace {

std::unique_ptr<QTemporaryDir> base;
QByteArray packageZip;

QString home()
{
    return base->filePath(QStringLiteral("home"));
}

void checkConfined()
{
    const QDir root(home());
    QDirIterator it(home(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (relative == QLatin1String("Terrik") || relative.startsWith(QLatin1String("Terrik/Pallora")))
            continue;
        std::fprintf(stderr, "written outside the standard folders: %s\n", qPrintable(relative));
        std::abort();
    }
}

// Runs the event loop until `done` holds; a run that never ends is a finding.
template<typename Done>
void runUntil(Done done)
{
    QEventLoop loop;
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(20000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(0);
    loop.exec();
    if (timedOut) {
        std::fprintf(stderr, "no end within 20 s\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Kept for the whole run and never destroyed: Qt's own statics go first at exit.
    static int arguments = *argc;
    new QCoreApplication(arguments, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PalloraFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("fuzz_portal_item"));
    // PALLORA_FUZZ_VERBOSE=1 keeps the log, for looking into one input.
    if (qEnvironmentVariableIsEmpty("PALLORA_FUZZ_VERBOSE"))
        qInstallMessageHandler(FuzzSupport::dropMessage);
    base = std::make_unique<QTemporaryDir>();
    QSettings::setPath(
        QSettings::NativeFormat, QSettings::UserScope, base->filePath(QStringLiteral("settings")));
    QSettings::setPath(
        QSettings::IniFormat, QSettings::UserScope, base->filePath(QStringLiteral("settings")));
    FileUtility::setPathVariable(QStringLiteral("HOME"), home());

    // The data file every item gets: a small app package.
    const QString source = base->filePath(QStringLiteral("appinfo.json"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write("{\"title\": \"Fuzzed\"}");
    file.close();
    ZipWriter writer;
    writer.setPath(base->filePath(QStringLiteral("package.zip")));
    writer.addFile(source);
    QFile zip(base->filePath(QStringLiteral("package.zip")));
    zip.open(QIODevice::ReadOnly);
    packageZip = zip.readAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<int>(size));
    FuzzManager manager;
    manager.route = [&input](const QUrl &url) {
        const QString path = url.path();
        if (path.endsWith(QLatin1String("/data")))
            return packageZip;
        if (path.contains(QLatin1String("/info/")))
            return QByteArray("\x89PNG\r\n\x1a\n not really");
        return input;
    };
    Portal_Fuzz portal;

    {
        ItemPackage package;
        package.setNetworkAccessManager(&manager);
        package._setPortal(&portal);
        package.download(QStringLiteral("ID"));
        runUntil(
            [&] { return package.status() == ItemPackage::Ready || package.status() == ItemPackage::Error; });
    }
    {
        AppInfoList list;
        list.setNetworkAccessManager(&manager);
        list.setPortal(&portal);
        bool complete = false;
        QObject::connect(&list, &AppInfoList::refreshComplete, [&] { complete = true; });
        list.refresh(true);
        runUntil([&] { return complete; });
        list.appList();
        list.filter()->setText(QStringLiteral("#maps @owner m"));
        list.filteredAppList();
        list.findById(QStringLiteral("ID"));
    }

    checkConfined();
    QDir(home()).removeRecursively();
    return 0;
}

#include "fuzz_portal_item.moc"
