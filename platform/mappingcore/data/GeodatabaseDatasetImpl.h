#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class GeodatabaseImpl;

// A dataset stored in a geodatabase beside its feature tables. Its geodatabase is held weakly: the
// geodatabase lists its datasets, and a dataset outliving it reads a null geodatabase.
class GeodatabaseDatasetImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeodatabaseDatasetImpl(const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name)
        : m_geodatabase(geodatabase)
        , m_name(name)
    { }

    std::shared_ptr<GeodatabaseImpl> geodatabase() const { return m_geodatabase.lock(); }
    QString name() const { return m_name; }
    virtual Qelvo::TerrikRuntime::GeodatabaseDatasetType geodatabaseDatasetType() const
    {
        return Qelvo::TerrikRuntime::GeodatabaseDatasetType::GeodatabaseDatasetTypeUnknown;
    }

private:
    std::weak_ptr<GeodatabaseImpl> m_geodatabase;
    QString m_name;
};

} // namespace QGVImpl
