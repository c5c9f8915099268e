#pragma once

#include "QmlTerrikFeatureTable.h"

#include <QDateTime>
#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GeodatabaseFeatureTableImpl;
} // namespace QGVImpl

class QmlGeodatabase;
class QmlRelationshipInfo;

// A feature table of a geodatabase ("GeodatabaseFeatureTable"). The geodatabase makes one per table when it
// loads; one declared in an app belongs to no geodatabase and names, before it loads, the related table
// (initRelatedTable) and relationship it stands for.
class QmlGeodatabaseFeatureTable : public QmlTerrikFeatureTable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlGeodatabase *geodatabase READ geodatabase CONSTANT)
    Q_PROPERTY(QmlGeodatabaseFeatureTable *initRelatedTable READ initRelatedTable WRITE setInitRelatedTable
            NOTIFY initRelatedTableChanged REVISION 1)
    Q_PROPERTY(QmlRelationshipInfo *relationshipInfo READ relationshipInfo WRITE setRelationshipInfo NOTIFY
            relationshipInfoChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlGeodatabaseFeatureTable(QObject *parent = nullptr);
    QmlGeodatabaseFeatureTable(
        const std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl> &table, QObject *parent);
    ~QmlGeodatabaseFeatureTable() override;

    QGVImpl::GeodatabaseFeatureTableImpl *rtGeodatabaseFeatureTableImpl();
    const QGVImpl::GeodatabaseFeatureTableImpl *rtGeodatabaseFeatureTableImpl() const;
    std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl> rtGeodatabaseFeatureTableImplSP();
    std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl> rtGeodatabaseFeatureTableImplSP() const;

    QmlGeodatabase *geodatabase() const;
    QmlGeodatabaseFeatureTable *initRelatedTable() const;
    void setInitRelatedTable(QmlGeodatabaseFeatureTable *table);
    QmlRelationshipInfo *relationshipInfo() const;
    void setRelationshipInfo(QmlRelationshipInfo *info);
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE bool hasLocalEditsSince(const QDateTime &date) const;

    // A QML list over a list of table implementations that the list's owner holds.
    using ImplList = QList<std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl>>;
    static int listCount(QQmlListProperty<QmlGeodatabaseFeatureTable> *list);
    static QmlGeodatabaseFeatureTable *listAt(QQmlListProperty<QmlGeodatabaseFeatureTable> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlGeodatabaseFeatureTable> *list, QmlGeodatabaseFeatureTable *table);
    static void listClear(QQmlListProperty<QmlGeodatabaseFeatureTable> *list);

signals:
    Q_REVISION(1) void initRelatedTableChanged();
    Q_REVISION(1) void relationshipInfoChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
};
