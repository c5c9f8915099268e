#pragma once

#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class ErrorImpl;

// How one layer fares in one view, a value. Flags: Error 16 (with the layer's load error), Loading 8,
// NotVisible 2, OutOfScale 4, else Active 1; status is the first of Error, Loading, NotVisible, OutOfScale
// that is set, else Active.
class LayerViewStateImpl : public ObjectImpl
{
    Q_OBJECT

public:
    enum Flag { Active = 1, NotVisible = 2, OutOfScale = 4, Loading = 8, Error = 16 };

    LayerViewStateImpl(int flags, const std::shared_ptr<ErrorImpl> &error);
    ~LayerViewStateImpl() override;

    int statusFlags() const { return m_flags; }
    int status() const;
    std::shared_ptr<ErrorImpl> error() const { return m_error; }

private:
    int m_flags;
    std::shared_ptr<ErrorImpl> m_error;
};

} // namespace QGVImpl
