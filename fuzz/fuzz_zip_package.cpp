// Outside bytes as a zip archive through the provider's zip reader: every entry listed, read whole and
// cut, opened, sought and read in steps that the input chooses, its date and name taken, and entries
// searched by name and by pattern.
#include "FuzzSupport.h"
#include "ZipPackage.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString archivePath;

// The steps come from the input's bytes, so that each input reads its own way.
class Steps
{
public:
    explicit Steps(const QByteArray &bytes)
        : m_state(quint64(qHash(bytes)) * 0x9E3779B97F4A7C15ull + quint64(bytes.size()))
    { }
    quint32 next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(m_state >> 33);
    }

private:
    quint64 m_state;
};

void readEntry(ZipPackage &zip, const QString &name, Steps &steps)
{
    const QByteArray whole = zip.readFile(name, -1);
    const int cut = int(steps.next() % 9000);
    const QByteArray part = zip.readFile(name, cut);
    // A sized read is the size asked for, or nothing when the entry is damaged.
    check(part.isEmpty() || part.size() == cut);
    if (!whole.isEmpty() && !part.isEmpty())
        check(part.left(whole.size()) == whole.left(cut));
    zip.locateFile(name);
    zip.currentFileName();
    zip.currentFileDateTime();

    if (!zip.openFile(name))
        return;
    char buffer[8192];
    for (int i = 0; i < 6; ++i) {
        const quint32 step = steps.next();
        switch (step % 4) {
        case 0: {
            const quint64 position
                = whole.isEmpty() ? (step >> 2) % 20000 : (step >> 2) % (whole.size() + 16);
            if (!zip.seekCurrentFile(position))
                break;
            const int read = zip.readCurrentFile(buffer, int(sizeof buffer));
            // What a healthy entry holds at that place (a name that UTF-8 cannot carry may lead the
            // restart of a backward seek to another entry).
            if (read > 0 && !whole.isEmpty() && position < quint64(whole.size())
                && !name.contains(QChar(0xfffd)))
                check(QByteArray(buffer, read) == whole.mid(int(position), read));
            break;
        }
        case 1:
            zip.readCurrentFile(buffer, int((step >> 2) % sizeof buffer));
            break;
        case 2:
            zip.readCurrentFile(int((step >> 2) % 20000));
            break;
        default:
            zip.seekCurrentFile(0);
            break;
        }
    }
    zip.closeCurrentFile();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(FuzzSupport::dropMessage);
    archivePath = FuzzSupport::scratchPath(QStringLiteral("fuzz_zip_package"), QStringLiteral(".zip"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        QFile file(archivePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    Steps steps(bytes);
    ZipPackage zip(steps.next() % 2 == 0);
    if (zip.open(archivePath)) {
        const QStringList names = zip.entryList();
        for (int i = 0; i < names.size() && i < 16; ++i)
            readEntry(zip, names.at(i), steps);
        if (!names.isEmpty()) {
            const QString name = names.at(int(steps.next() % quint32(names.size())));
            zip.locateFile(name);
            zip.findFirstFile(name.toUpper());
            zip.findFirstFile(QStringLiteral("*") + name.right(3) + QStringLiteral(" *.BIN;?"));
        }
        for (bool more = zip.gotoFirstFile(); more; more = zip.gotoNextFile())
            zip.currentFileDateTime();
        zip.close();
        check(zip.entryList().isEmpty());
    }
    QFile::remove(archivePath);
    return 0;
}
