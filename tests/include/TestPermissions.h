#pragma once

#include <QList>
#include <QString>
#include <QTest>

// The rows of an Android storage-permission table, the same for every component that asks.
namespace TestPermissions {

template<typename Access>
struct Ask
{
    Access what;
    const char *name;
    QString permission;
    // The signature of the function whose refused ask is reported.
    const char *function;
};

// Columns android, what, permission, refuses and function; for every access three rows: Android with the
// user granting, Android with the user refusing, and the desktop, which never asks.
template<typename Access>
void addRows(const QList<Ask<Access>> &accesses)
{
    QTest::addColumn<bool>("android");
    QTest::addColumn<Access>("what");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("function");
    for (const Ask<Access> &access : accesses) {
        const QString function = QString::fromLatin1(access.function);
        QTest::addRow("android, %s, user grants", access.name)
            << true << access.what << access.permission << false << function;
        QTest::addRow("android, %s, user refuses", access.name)
            << true << access.what << access.permission << true << function;
        QTest::addRow("desktop, %s", access.name)
            << false << access.what << access.permission << true << function;
    }
}

// What a refused ask reports after the function's signature.
inline QString refusal(const QString &permission)
{
    return QStringLiteral("PermissionUtility::%1 false")
        .arg(permission.contains(QLatin1String("READ")) ? QStringLiteral("READ_EXTERNAL_STORAGE")
                                                        : QStringLiteral("WRITE_EXTERNAL_STORAGE"));
}

} // namespace TestPermissions
