#pragma once

#include "IdInfoImpl.h"

#include <QList>

#include <limits>

namespace QGVImpl {

// The id description of a map service layer: its place in the tree and its scale range.
//
// JSON: the id description's members and "parentId" (64-bit, -1 for the top), "defaultVisibility" (true
// when missing), "minScale", "maxScale" (0 when missing), "sublayerIds" (64-bit values). A list reader
// fills missing sublayerIds from the entries whose parentId names this one.
class MapServiceLayerIdInfoImpl : public IdInfoImpl
{
    Q_OBJECT

public:
    MapServiceLayerIdInfoImpl(qint64 infoId = -1, const QString &name = QString());
    ~MapServiceLayerIdInfoImpl() override;

    bool defaultVisible() const { return m_defaultVisible; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    qint64 parentLayerId() const { return m_parentLayerId; }
    QList<qint64> sublayerIds() const { return m_sublayerIds; }
    bool hasSublayerIds() const { return m_hasSublayerIds; }
    void setSublayerIds(const QList<qint64> &ids)
    {
        m_sublayerIds = ids;
        m_hasSublayerIds = true;
    }

    // The entries of a layer list (or a sublayer list) in order; sublayerIds filled where missing.
    static QList<std::shared_ptr<IdInfoImpl>> listFromJson(const QJsonValue &array, int listKind);
    static QJsonArray listJson(const QList<std::shared_ptr<IdInfoImpl>> &list, int listKind);

protected:
    void readJson(QJsonObject &object) override;
    void writeJson(QJsonObject &object) const override;

private:
    bool m_defaultVisible = true;
    double m_maxScale = 0.0;
    double m_minScale = 0.0;
    qint64 m_parentLayerId = -1;
    QList<qint64> m_sublayerIds;
    bool m_hasSublayerIds = false;
};

} // namespace QGVImpl
