#pragma once

class QUrl;

// The build tool's start-up, so its main is one call: environment, application object, options,
// translators, web engine (not for silent builds), engine and the QML, then the event loop.
class PallbuildStartup
{
public:
    static int run(int argc, char *argv[]);
    // The same with another main QML file (tests give roots of other kinds).
    static int run(int argc, char *argv[], const QUrl &mainFile);
};
