#pragma once

#include <memory>

namespace QGVImpl {
class ItemImpl;
} // namespace QGVImpl

class QmlTerrikItem;

// The road from a core item to its one wrapper, by item type.
class QmlTerrikItemFactory
{
public:
    QmlTerrikItemFactory() = delete;
    static QmlTerrikItem *create(const std::shared_ptr<QGVImpl::ItemImpl> &impl);
};
