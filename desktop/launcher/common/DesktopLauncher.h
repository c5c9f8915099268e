#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QVariantMap>

class QCommandLineParser;
class QObject;
class QQmlEngine;
class QTranslator;
class QWindow;

// The start-up steps the desktop programs share. Everything the user sees is QML; the launcher only
// prepares the process and hands the command line over as a map, never ending the program on its own.
class DesktopLauncher
{
public:
    // The rows of a program's option table, in the order they are added to the parser (Qt's help and
    // version options are not among them). An unknown program has none.
    static QList<QCommandLineOption> options(const QString &programName);

    // Description, the program's options and Qt's help and version options, in the program's order.
    static void setUpParser(QCommandLineParser &parser, const QString &programName);

    static QVariantMap commandLineMap(const QCommandLineParser &parser, bool parsed);
    static void setVersionProperties(QQmlEngine *engine);
    static void setCommandLineProperty(QQmlEngine *engine, const QCommandLineParser &parser, bool parsed);

    // Local time follows the system's zone as read at start-up. glibc reads /etc/localtime again (a
    // file status call) at every local time conversion while TZ is unset, which made each received
    // log line's date cost more than parsing the line; naming the file keeps the first reading. A TZ
    // the user set stays as it is. Call before any thread starts.
    static void keepLocalTimeZone();

    // No access token or password reaches the program's output: every message of the process, Qt's own
    // included (a picture that fails to load, such as the signed-in user's, names its whole URL), is
    // masked before the handler installed before it receives it. Once per process, at start-up.
    static void maskSecretsInMessages();

    // Application identity: the one settings store all desktop tools share.
    static void setApplicationIdentity();

    // The UI locale: the first system UI language, or "--locale" lower-cased, which is then also kept
    // in the application object's "Terrik.Pallora.locale" property.
    static QString chooseLocale(const QCommandLineParser &parser);

    // Installs the program's catalogue and Qt's two for the locale, each only when it loads. The
    // translators are children of parent.
    static QList<QTranslator *> installTranslators(
        const QString &prefix, const QString &locale, QObject *parent);

    // Shows the window by the lower-cased "--show" value; anything unknown is a plain show.
    static void showWindow(QWindow *window, const QString &showValue);

    // True when an argument is "-nosplash" in any case (the main GUI then shows no splash screen).
    static bool splashSuppressed(const QStringList &arguments);

    // Why no window can show, as one line beginning "No display: ", or an empty text when one can: the
    // X11 or Wayland platform (Qt's choice when QT_QPA_PLATFORM names none) needs DISPLAY or
    // WAYLAND_DISPLAY, and Qt aborts the process without it. Read before the application object exists.
    static QString missingDisplay(const QString &programName);

    // The whole start-up and run of Pallora, Pallconf, Pallship or Pallterm, so that a program's main()
    // is one call; the process exit status (-1 when the root object is not a window).
    static int run(int &argc, char **argv, const QString &programName);

    static QString organizationName();
    static QString organizationDomain();
};
