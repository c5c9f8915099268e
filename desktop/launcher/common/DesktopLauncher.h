#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QVariantMap>

class QCommandLineParser;
class QQmlEngine;

// The start-up that Pallora, Pallconf, Pallship and Pallterm share: environment, identity, command
// line, translations, web engine, one QML engine with the root-context properties, and the window.
// The command line never ends the program: help, version and errors reach QML through commandLine.
class DesktopLauncher
{
public:
    // The program's options in table order ("Pallora", "Pallconf", "Pallship" or "Pallterm"); an
    // unknown name has none.
    static QList<QCommandLineOption> options(const QString &programName);

    static QVariantMap commandLineMap(const QCommandLineParser &parser, bool parsed);
    static void setVersionProperties(QQmlEngine *engine);
    static void setCommandLineProperty(QQmlEngine *engine, const QCommandLineParser &parser, bool parsed);

    // Adds the program's options, then help and version, and parses without ever ending the process.
    static bool parse(QCommandLineParser &parser, const QString &programName, const QStringList &arguments);

    // The UI locale: the first system UI language, or --locale lower-cased (the last one given).
    static QString uiLocale(const QCommandLineParser &parser);

    // True when an argument is "-nosplash" in any case.
    static bool splashSuppressed(const QStringList &arguments);

    // The whole start-up and run of a program; the process exit status.
    static int run(int &argc, char **argv, const QString &programName);
};
