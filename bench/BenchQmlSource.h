#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// A QML document for a benchmark's own engine: QtQuick, the given imports and the source tree's QML
// folder (the files are measured as they stand, without a build step), then body.
inline QByteArray benchQmlSource(const QString &folder, const QByteArray &imports, const QByteArray &body)
{
    return "import QtQuick 2.12\n" + imports + "import \"" + QUrl::fromLocalFile(folder).toString().toUtf8()
        + "\"\n" + body;
}
