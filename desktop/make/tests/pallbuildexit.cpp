// Calls Pallbuild::exitApp with the status given, between two lines of buffered output.
#include "Pallbuild.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Pallbuild build;
    std::printf("before\n");
    build.exitApp(argc > 1 ? QByteArray(argv[1]).toInt() : 0);
    std::printf("after\n");
    return 0;
}
