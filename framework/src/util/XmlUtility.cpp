/*
 * Parses XML into a DOM tree and folds it recursively into nested variants. toVariant handles one
 * element: it puts the attributes into the map, collects the child nodes in a Children record in
 * document order, and lets addElement move that record into the map. Text is held back as pending
 * until it is clear whether it is the element's sole content or one entry among several. Text that
 * is refused by the entity check or fails to parse gives an empty map.
 */
#include "XmlUtility.h"

#include "FrameworkLogging.h"
#include "XmlEntityBound.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>

QVariantMap XmlUtility::toVariantMap(const QString &xml, const QVariantMap &options)
{
    Options settings;
    // Options that are not given keep the defaults from the struct, while an option given as empty
    // text does override its default.
    const auto readText = [&options](const char *key, QString &value) {
        const auto found = options.constFind(QLatin1String(key));
        if (found != options.constEnd())
            value = found->toString();
    };
    readText("attributePrefix", settings.attributePrefix);
    readText("nodesProperty", settings.nodesProperty);
    readText("textProperty", settings.textProperty);
    readText("commentProperty", settings.commentProperty);
    readText("cdataProperty", settings.cdataProperty);
    readText("indexFormat", settings.indexFormat);
    settings.rootProperty = options.value(QStringLiteral("rootProperty"), false).toBool();
    settings.preserveNamespaces = options.value(QStringLiteral("preserveNamespaces"), false).toBool();

    // The check has to come before setContent, since entities are expanded while the DOM is being
    // built.
    const QString refusal = XmlEntityBound::check(xml);
    if (!refusal.isEmpty()) {
        qCWarning(FRAMEWORK_UTILITY) << Q_FUNC_INFO << refusal;
        return QVariantMap();
    }
    QDomDocument document;
    QString errorText;
    int line = 0;
    int column = 0;
    // Namespace processing is off, so tag names keep their prefix and propertyName can decide
    // whether to strip it.
    if (!document.setContent(xml, false, &errorText, &line, &column)) {
        qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << errorText << "Line:" << line << "Column:" << column;
        return QVariantMap();
    }

    const QDomElement root = document.documentElement();
    const QVariant value = toVariant(root, settings);
    if (settings.rootProperty)
        return QVariantMap { { propertyName(root, settings), value } };
    // A root with nothing but text folds to a string, which does not fit the return type:
    // "<a>hi</a>" gives an empty map, or { a: "hi" } with rootProperty set.
    return value.userType() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QString XmlUtility::propertyName(const QDomElement &element, const Options &options)
{
    const QString name = element.tagName();
    const int colon = name.indexOf(QLatin1Char(':'));
    // "svg:path" becomes "path", so children that differ only in their prefix are gathered under
    // one name.
    if (!options.preserveNamespaces && colon >= 0)
        return name.mid(colon + 1);
    return name;
}

// The shape of the result depends on the content: "<a/>" gives null, "<a>hi</a>" gives "hi", and
// "<a x="1">hi</a>" gives { "@x": "1", "#text": "hi" }.
QVariant XmlUtility::toVariant(const QDomElement &element, const Options &options)
{
    QVariantMap map;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        map.insert(options.attributePrefix + attribute.name(), attribute.value());
    }

    Children children;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // CDATA sections are text nodes too, so they are told apart first.
        if (child.isElement()) {
            const QDomElement childElement = child.toElement();
            // Earlier text has to be recorded before the child element, or the node list would
            // lose the document order.
            flushPendingText(children, options);
            appendElement(
                children, propertyName(childElement, options), toVariant(childElement, options), options);
        } else if (child.isCDATASection()) {
            appendCDATA(children, child.toCDATASection().data(), options);
        } else if (child.isText()) {
            appendText(children, child.toText().data(), options);
        } else if (child.isComment()) {
            appendComment(children, child.toComment().data(), options);
        } else {
            qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Unhandled node" << child.nodeName();
        }
    }

    addElement(map, children, options);

    if (map.isEmpty())
        return children.pendingText.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(children.pendingText);
    // Text is still pending here only if no child entry was recorded, so this cannot overwrite a
    // text entry made by addElement.
    if (!children.pendingText.isEmpty())
        map.insert(options.textProperty, children.pendingText);
    return map;
}

void XmlUtility::addElement(QVariantMap &map, Children &children, const Options &options)
{
    for (auto it = children.values.constBegin(); it != children.values.constEnd(); ++it) {
        // A name that occurs once is stored as a plain value and its node entry loses the index.
        // One <b> gives b: "1" and the node "b"; two give b: ["1", "2"] and the nodes "b[0]" and
        // "b[1]".
        if (it.value().size() == 1) {
            map.insert(it.key(), it.value().first());
            const int index = children.nodes.indexOf(it.key() + options.indexFormat.arg(0));
            if (index >= 0)
                children.nodes[index] = it.key();
        } else {
            map.insert(it.key(), it.value());
        }
    }

    if (!children.nodes.isEmpty() && !options.nodesProperty.isEmpty())
        map.insert(options.nodesProperty, children.nodes);
}

void XmlUtility::appendElement(
    Children &children, const QString &name, const QVariant &value, const Options &options)
{
    QVariantList &values = children.values[name];
    values.append(value);
    // The value is already in the list, so its index is the size less one. Indexes count per name,
    // not per element.
    children.nodes.append(name + options.indexFormat.arg(values.size() - 1));
}

void XmlUtility::appendText(Children &children, const QString &text, const Options &options)
{
    // Leading text waits here. In "<p>x<b>y</b>z</p>", x is recorded when <b> arrives and z at
    // once, giving "#text": ["x", "z"] and the nodes "#text[0]", "b", "#text[1]".
    children.pendingText = text;
    // Text between recorded entries keeps its place in the order.
    if (!children.values.isEmpty())
        flushPendingText(children, options);
}

void XmlUtility::appendComment(Children &children, const QString &comment, const Options &options)
{
    flushPendingText(children, options);
    appendElement(children, options.commentProperty, comment, options);
}

void XmlUtility::appendCDATA(Children &children, const QString &data, const Options &options)
{
    flushPendingText(children, options);
    appendElement(children, options.cdataProperty, data, options);
}

void XmlUtility::flushPendingText(Children &children, const Options &options)
{
    if (children.pendingText.isEmpty())
        return;
    appendElement(children, options.textProperty, children.pendingText, options);
    // Without clearing, the next flush would record the same text a second time.
    children.pendingText.clear();
}
