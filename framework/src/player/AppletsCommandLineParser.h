#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QVariantList>

class AppletsCommandLineParser : public QCommandLineParser
{
public:
    AppletsCommandLineParser();

    QString appletPath() const;
    Qt::WindowState showState() const;
    bool showSplash() const;
    bool frameless() const;
    QStringList importPaths() const;
    QString homePath() const;

    // Adds one flag option per named entry; stops at the first refused name.
    bool addAppOptions(const QVariantList &options);
};
