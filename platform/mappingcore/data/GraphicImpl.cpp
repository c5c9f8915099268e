#include "GraphicImpl.h"

#include "AttributeListImpl.h"
#include "GeometryImpl.h"
#include "SymbolImpl.h"

namespace QGVImpl {

GraphicImpl::GraphicImpl()
    : m_attributes(std::make_shared<AttributeListImpl>())
{ }

GraphicImpl::~GraphicImpl() = default;

void GraphicImpl::setGeometry(const std::shared_ptr<GeometryImpl> &geometry)
{
    m_geometry = geometry;
    emit drawingChanged();
}

void GraphicImpl::setSymbol(const std::shared_ptr<SymbolImpl> &symbol)
{
    m_symbol = symbol;
    emit drawingChanged();
}

void GraphicImpl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit drawingChanged();
}

void GraphicImpl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit drawingChanged();
}

void GraphicImpl::setZIndex(int zIndex)
{
    if (zIndex == m_zIndex)
        return;
    m_zIndex = zIndex;
    emit drawingChanged();
}

} // namespace QGVImpl
