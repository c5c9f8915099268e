/*
 * Holds a feature's geometry, identity and attributes, the attributes made only on first request.
 * setRowValues and setRowSource leave raw values or a row reference behind, and attributes turns
 * them into a list that it then keeps. Refreshing is passed to the table.
 */
#include "FeatureImpl.h"

#include "AttributeListImpl.h"
#include "FeatureTableImpl.h"

#include <algorithm>

namespace QGVImpl {

GeoElementImpl::~GeoElementImpl() = default;

RowValueSource::~RowValueSource() = default;

FeatureImpl::FeatureImpl(const std::shared_ptr<FeatureTableImpl> &table,
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry)
    : m_table(table)
    , m_attributes(attributes)
    , m_geometry(geometry)
{ }

FeatureImpl::~FeatureImpl() = default;

std::shared_ptr<AttributeListImpl> FeatureImpl::attributes() const
{
    // Held throughout, so that threads asking at once get the same list and the source is read
    // once.
    QMutexLocker locker(&m_attributesLock);
    if (!m_attributes) {
        if (m_rowSource) {
            m_rowValues = m_rowSource->rowValues(m_sourceRow);
            // Releasing the source lets the shared rows go once no feature needs them.
            m_rowSource.reset();
        }
        auto list = std::make_shared<AttributeListImpl>();
        // Unequal lengths are cut to the shorter: 5 names with 3 values give 3 entries.
        const int count = std::min(m_rowNames.size(), m_rowValues.size());
        if (count > 0) {
            QList<QPair<QString, QVariant>> entries;
            entries.reserve(count);
            for (int i = 0; i < count; ++i)
                entries.append({ m_rowNames.at(i), m_rowValues.at(i) });
            list->coreSet(entries);
        }
        // The list lives where the feature does, wherever it was first asked for.
        if (list->thread() != thread())
            list->moveToThread(thread());
        m_attributes = std::move(list);
        m_rowNames.clear();
        m_rowValues.clear();
    }
    return m_attributes;
}

void FeatureImpl::setRowValues(const QStringList &names, QVector<QVariant> values)
{
    QMutexLocker locker(&m_attributesLock);
    // Dropping the list makes the next attributes call build a new one; whoever holds the old list
    // keeps its old values.
    m_attributes.reset();
    m_rowNames = names;
    m_rowValues = std::move(values);
    m_rowSource.reset();
}

void FeatureImpl::setRowSource(
    const QStringList &names, std::shared_ptr<const RowValueSource> source, int row)
{
    QMutexLocker locker(&m_attributesLock);
    m_attributes.reset();
    m_rowNames = names;
    m_rowValues.clear();
    m_rowSource = std::move(source);
    m_sourceRow = row;
}

Qelvo::TerrikRuntime::FeatureObjectType FeatureImpl::featureObjectType() const
{
    return Qelvo::TerrikRuntime::FeatureObjectType::FeatureObjectTypeFeature;
}

bool FeatureImpl::refresh()
{
    auto table = featureTable();
    // Without a live table or a stored row the table is not asked.
    return table && m_stored && table->refreshFeature(this);
}

void FeatureImpl::setStored(qint64 objectId)
{
    m_stored = true;
    m_objectId = objectId;
}

} // namespace QGVImpl
