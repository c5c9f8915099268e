// Answers of "qmake -query QT_INSTALL_BINS" and "qtpaths --binaries-dir" through
// QmakeLocator::binariesFolder: a folder only for a clean absolute first line, never with control
// characters or a line break in it.
#include "FuzzSupport.h"
#include "QmakeLocator.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), int(size));
    const QString folder = QmakeLocator::binariesFolder(answer);
    if (folder.isEmpty())
        return 0;
    FUZZ_CHECK(QDir::isAbsolutePath(folder), answer);
    FUZZ_CHECK(folder == QDir::cleanPath(folder), answer);
    for (const QChar c : folder)
        FUZZ_CHECK(c.category() != QChar::Other_Control, answer);
    return 0;
}
