#pragma once

#include "ItemImpl.h"

namespace QGVImpl {

// An item inside a mobile map package; its data is the file at its path.
class LocalItemImpl : public ItemImpl
{
    Q_OBJECT

public:
    LocalItemImpl();
    ~LocalItemImpl() override;

    Qelvo::TerrikRuntime::ItemType itemType() const override;

    QString originalPortalItemId() const { return m_originalPortalItemId; }
    void setOriginalPortalItemId(const QString &id) { m_originalPortalItemId = id; }
    Qelvo::TerrikRuntime::LocalItemType localItemType() const { return m_localItemType; }
    void setLocalItemType(Qelvo::TerrikRuntime::LocalItemType type) { m_localItemType = type; }
    QString path() const { return m_path; }
    // Also the item's data URL.
    void setPath(const QString &path);

private:
    QString m_originalPortalItemId;
    Qelvo::TerrikRuntime::LocalItemType m_localItemType
        = Qelvo::TerrikRuntime::LocalItemType::LocalItemTypeUnknown;
    QString m_path;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::LocalItemImpl>)
