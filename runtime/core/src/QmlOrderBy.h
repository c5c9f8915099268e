#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class OrderByImpl;
} // namespace QGVImpl

// One field a query sorts by ("OrderBy").
class QmlOrderBy : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName NOTIFY fieldNameChanged)
    Q_PROPERTY(QmlEnums::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::OrderByImpl>>;

    Q_INVOKABLE explicit QmlOrderBy(QObject *parent = nullptr);
    QmlOrderBy(const std::shared_ptr<QGVImpl::OrderByImpl> &orderBy, QObject *parent);
    ~QmlOrderBy() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString fieldName() const;
    void setFieldName(const QString &fieldName);
    QmlEnums::SortOrder sortOrder() const;
    void setSortOrder(QmlEnums::SortOrder sortOrder);

    QGVImpl::OrderByImpl *rtOrderByImpl();
    const QGVImpl::OrderByImpl *rtOrderByImpl() const;
    std::shared_ptr<QGVImpl::OrderByImpl> rtOrderByImplSP();
    std::shared_ptr<QGVImpl::OrderByImpl> rtOrderByImplSP() const;

    // List functions for a list property whose data is an ImplList. At gives a new wrapper owned by
    // JavaScript on every call, null out of range; append ignores null.
    static int listCount(QQmlListProperty<QmlOrderBy> *list);
    static QmlOrderBy *listAt(QQmlListProperty<QmlOrderBy> *list, int index);
    static void listAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy);
    static void listClear(QQmlListProperty<QmlOrderBy> *list);

signals:
    void fieldNameChanged();
    void sortOrderChanged();

private:
    std::shared_ptr<QGVImpl::OrderByImpl> m_orderBy;
};
