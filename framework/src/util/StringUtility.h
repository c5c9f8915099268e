/*
 * Declares the text conversions together with the encoding numbers they accept, which are
 * registered with Qt's meta-object system.
 */
#pragma once

#include <QByteArray>
#include <QJSValue>
#include <QObject>
#include <QString>

// Text files and text in a chosen encoding.
class StringUtility
{
    Q_GADGET

public:
    enum TextEncoding {
        // The conversions have no case for this value: toString warns and reads Latin-1,
        // toStringData warns and returns nothing.
        TextEncodingUnknown = -1,
        TextEncodingUtf8 = 0,
        TextEncodingLatin1 = 1,
        TextEncodingLocal8Bit = 2,
        // Host byte order, no byte-order mark.
        TextEncodingUtf16 = 3
    };
    Q_ENUM(TextEncoding)

    StringUtility() = delete;

    static QString readFile(const QString &path);
    static bool writeFile(const QString &path, const QString &text);

    static QString toString(const QByteArray &bytes, int encoding);
    static QByteArray toStringData(const QString &text, int encoding);
    static QByteArray toValueData(const QJSValue &value, int encoding);
};
