#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// One field a query sorts by; a new one names no field and sorts ascending.
class OrderByImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OrderByImpl();
    OrderByImpl(const QString &fieldName, Qelvo::TerrikRuntime::SortOrder sortOrder);
    ~OrderByImpl() override;

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName);
    Qelvo::TerrikRuntime::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(Qelvo::TerrikRuntime::SortOrder sortOrder);

signals:
    void fieldNameChanged();
    void sortOrderChanged();

private:
    QString m_fieldName;
    Qelvo::TerrikRuntime::SortOrder m_sortOrder = Qelvo::TerrikRuntime::SortOrder::SortOrderAscending;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OrderByImpl>)
