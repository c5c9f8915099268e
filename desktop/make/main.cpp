/*
 * Hands the command line to PallbuildStartup::run and returns its exit code.
 */
#include "PallbuildStartup.h"

int main(int argc, char *argv[])
{
    return PallbuildStartup::run(argc, argv);
}
