/*
 * Declares the XML conversion along with the two records its recursive helpers pass around: the
 * options, fixed for a whole call, and the children collected for a single element.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QDomElement;
class QDomNode;

// XML text to a nested map: attributes, child elements, text, comments and CDATA as entries.
class XmlUtility
{
public:
    XmlUtility() = delete;

    static QVariantMap toVariantMap(const QString &xml, const QVariantMap &options = QVariantMap());

private:
    struct Options
    {
        QString attributePrefix = QStringLiteral("@");
        // An empty name leaves the list of nodes out of the result.
        QString nodesProperty = QStringLiteral("#nodes");
        QString textProperty = QStringLiteral("#text");
        QString commentProperty = QStringLiteral("#comment");
        QString cdataProperty = QStringLiteral("#cdata");
        // %1 takes the zero-based position among children of the same name.
        QString indexFormat = QStringLiteral("[%1]");
        bool rootProperty = false;
        bool preserveNamespaces = false;
    };

    // What has been recorded so far for the children of one element.
    struct Children
    {
        // Text seen but not yet recorded as an entry; empty when nothing is waiting.
        QString pendingText;
        // Values by property name, each list in document order.
        QMap<QString, QVariantList> values;
        // One entry per recorded child across all names, which keeps the order that the map of
        // values loses.
        QStringList nodes;
    };

    static QString propertyName(const QDomElement &element, const Options &options);
    static QVariant toVariant(const QDomElement &element, const Options &options);
    static void addElement(QVariantMap &map, Children &children, const Options &options);
    static void appendElement(
        Children &children, const QString &name, const QVariant &value, const Options &options);
    static void appendText(Children &children, const QString &text, const Options &options);
    static void appendComment(Children &children, const QString &comment, const Options &options);
    static void appendCDATA(Children &children, const QString &data, const Options &options);
    static void flushPendingText(Children &children, const Options &options);
};
