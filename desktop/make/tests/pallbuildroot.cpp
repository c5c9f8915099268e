// Starts the build tool's start-up with the QML file given first (the rest are its arguments).
#include "PallbuildStartup.h"

#include <QUrl>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const QUrl mainFile = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]));
    argv[1] = argv[0];
    return PallbuildStartup::run(argc - 1, argv + 1, mainFile);
}
