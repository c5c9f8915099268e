#pragma once

#include "CorvalaObject.h"

#include <QDir>
#include <QString>
#include <QVariantMap>

// One dependency of an app and where its data lives in the data folder.
class AppDependency : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(DependencyType type READ type CONSTANT)
    Q_PROPERTY(QString typeString READ typeString CONSTANT)
    // The dependency's folder inside the data folder, looked up on first read.
    Q_PROPERTY(QString folderPath READ folderPath CONSTANT)
    // The data file that the dependency's "iteminfo.json" names inside its folder.
    Q_PROPERTY(QString dataPath READ dataPath CONSTANT)
    Q_PROPERTY(QString itemId READ itemId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    enum DependencyType {
        Undefined = 0,
        App = 1,
        Template = 2,
        Tool = 3,
        Data = 4,
        Module = 5,
    };
    Q_ENUM(DependencyType)

    explicit AppDependency(const QVariantMap &dependency, QObject *parent = nullptr);
    explicit AppDependency(const QString &folder, QObject *parent = nullptr);

    bool isValid() const { return m_valid; }
    DependencyType type() const { return m_type; }
    QString typeString() const;
    QString folderPath() const;
    QString dataPath() const;
    QString itemId() const { return m_itemId; }
    QString name() const { return m_name; }
    QVariantMap dependency() const { return m_dependency; }
    QVariantMap itemInfo() const { return m_itemInfo; }

private:
    void readItemInfo() const;

    bool m_valid = false;
    DependencyType m_type = Undefined;
    QVariantMap m_dependency;
    QString m_itemId;
    QString m_name;
    // Looked up lazily by folderPath(), which QML reads as a property.
    mutable QDir m_folder { QString() };
    mutable QVariantMap m_itemInfo;
};
