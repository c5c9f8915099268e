#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

class ModelUtility
{
public:
    ModelUtility() = delete;

    // The names of the roles from 256 upward, in role (and so column) order.
    static QStringList toStringList(const QHash<int, QByteArray> &roleNames);
};
