/*
 * Turns a model's role names into a list by looking up Qt::UserRole + i for each position i.
 */
#include "ModelUtility.h"

#include <Qt>

QStringList ModelUtility::toStringList(const QHash<int, QByteArray> &roleNames)
{
    QStringList names;
    for (int i = 0; i < roleNames.size(); ++i) {
        const auto it = roleNames.constFind(Qt::UserRole + i);
        if (it == roleNames.constEnd()) {
            // The empty entry keeps the names after it at their own column index.
            names.append(QString());
            continue;
        }
        const QByteArray &name = it.value();
        // Stops at the first NUL byte or at the array's size, whichever comes first, so bytes
        // after a NUL stay out of the name.
        names.append(QString::fromUtf8(name.constData(), int(qstrnlen(name.constData(), uint(name.size())))));
    }
    return names;
}
