#pragma once

#include "LoadableImpl.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace QGVImpl {

class LocalItemImpl;

// A local folder of an item's resources. A readable folder loads; its item is the local item that its
// "iteminfo.json" describes (none without that file). Anything else (no path, no folder, an unreadable
// one, an iteminfo.json that is no JSON object) fails with FileIOError naming the path.
class ItemResourceCacheImpl : public LoadableImpl
{
    Q_OBJECT

public:
    ItemResourceCacheImpl();
    explicit ItemResourceCacheImpl(const QString &path);
    ~ItemResourceCacheImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    std::shared_ptr<LocalItemImpl> item() const { return m_item; }

    // The local item an iteminfo.json gives, for the folder at path; null for text that is no JSON object.
    static std::shared_ptr<LocalItemImpl> itemFromInfo(const QByteArray &json, const QString &path);

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    std::shared_ptr<LocalItemImpl> m_item;
};

} // namespace QGVImpl
