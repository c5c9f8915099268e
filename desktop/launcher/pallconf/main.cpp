/*
 * Starts the shared launcher under the program name Pallconf and returns its exit code.
 */
#include "DesktopLauncher.h"

int main(int argc, char *argv[])
{
    return DesktopLauncher::run(argc, argv, QStringLiteral("Pallconf"));
}
