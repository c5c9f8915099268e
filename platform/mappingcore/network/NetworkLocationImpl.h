#pragma once

#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

// Where on a network source object a location lies: the source's index, the object's id and the relative
// position along it (0 at its start, 1 at its end).
class SourceObjectPositionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SourceObjectPositionImpl() = default;
    ~SourceObjectPositionImpl() override = default;

    QGV_NETWORK_VALUE(int, sourceIndex, setSourceIndex, 0)
    QGV_NETWORK_VALUE(double, position, setPosition, 0)
    QGV_NETWORK_VALUE(qint64, sourceObjectId, setSourceObjectId, 0)
};

// A position on the network: the source (an edge source name), the side and the source object position.
class NetworkLocationImpl : public ObjectImpl
{
    Q_OBJECT

public:
    NetworkLocationImpl() = default;
    ~NetworkLocationImpl() override = default;

    QGV_NETWORK_VALUE(bool, onRightSideOfSource, setOnRightSideOfSource, false)
    QGV_NETWORK_VALUE(QString, sourceName, setSourceName, {})
    QGV_NETWORK_VALUE(
        std::shared_ptr<SourceObjectPositionImpl>, sourceObjectPosition, setSourceObjectPosition, nullptr)
};

} // namespace QGVImpl
