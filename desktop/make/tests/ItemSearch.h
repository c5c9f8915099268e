#pragma once

// Finds an object by name below a QML object: through QObject children, visual children (delegates of
// views and repeaters have no QObject parent) and a popup's or window's content.
#include <QQuickItem>
#include <QSet>

inline QObject *findNamedObject(QObject *root, const QString &name, QSet<QObject *> &seen)
{
    if (!root || seen.contains(root))
        return nullptr;
    seen.insert(root);
    if (root->objectName() == name)
        return root;
    QList<QObject *> next = root->children();
    if (auto item = qobject_cast<QQuickItem *>(root)) {
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            next << child;
    }
    for (const char *property : { "contentItem", "header", "footer", "background" }) {
        const QVariant value = root->property(property);
        if (value.canConvert<QObject *>())
            next << value.value<QObject *>();
    }
    for (QObject *child : qAsConst(next)) {
        if (QObject *found = findNamedObject(child, name, seen))
            return found;
    }
    return nullptr;
}

template<typename T = QQuickItem>
T *findNamed(QObject *root, const QString &name)
{
    QSet<QObject *> seen;
    return qobject_cast<T *>(findNamedObject(root, name, seen));
}
