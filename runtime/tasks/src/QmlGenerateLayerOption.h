/*
 * Declares the QML face of one layer's option for a geodatabase generation. The wrapper shares its
 * core option with whatever else holds it, so an edit made through a wrapper taken from a list
 * reaches the option in that list. The revision numbers on a property and on its signal go
 * together: QML offers those members only to imports that cover the revision.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class GenerateLayerOptionImpl;
} // namespace QGVImpl

// What a generation takes of one layer ("GenerateLayerOption"); a live view of its core option.
class QmlGenerateLayerOption : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool includeRelated READ includeRelated WRITE setIncludeRelated NOTIFY includeRelatedChanged)
    Q_PROPERTY(bool useGeometry READ useGeometry WRITE setUseGeometry NOTIFY useGeometryChanged)
    Q_PROPERTY(QString whereClause READ whereClause WRITE setWhereClause NOTIFY whereClauseChanged)
    Q_PROPERTY(QString layerId READ layerId WRITE setLayerId NOTIFY layerIdChanged)
    Q_PROPERTY(
        double layerIdAsInt READ layerIdAsInt WRITE setLayerIdAsInt NOTIFY layerIdAsIntChanged REVISION 3)
    Q_PROPERTY(QmlEnums::GenerateLayerQueryOption queryOption READ queryOption WRITE setQueryOption NOTIFY
            queryOptionChanged REVISION 1)

public:
    Q_INVOKABLE explicit QmlGenerateLayerOption(QObject *parent = nullptr);
    QmlGenerateLayerOption(const std::shared_ptr<QGVImpl::GenerateLayerOptionImpl> &impl, QObject *parent);
    ~QmlGenerateLayerOption() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::GenerateLayerOptionImpl *rtGenerateLayerOptionImpl() const { return m_impl.get(); }
    // Parameters store this shared core in their list, so the option outlives the wrapper it was
    // declared with.
    std::shared_ptr<QGVImpl::GenerateLayerOptionImpl> rtGenerateLayerOptionImplSP() const { return m_impl; }

    bool includeRelated() const;
    void setIncludeRelated(bool includeRelated);
    bool useGeometry() const;
    void setUseGeometry(bool useGeometry);
    QString whereClause() const;
    void setWhereClause(const QString &whereClause);
    // The text form of the id, safe for the full 64-bit range in JavaScript, whose numbers are
    // doubles.
    QString layerId() const;
    void setLayerId(const QString &layerId);
    // Not const, since the conversion is handed this object as well as the number.
    double layerIdAsInt();
    void setLayerIdAsInt(double layerId);
    QmlEnums::GenerateLayerQueryOption queryOption() const;
    void setQueryOption(QmlEnums::GenerateLayerQueryOption queryOption);

    // These two fit the function types of QQmlListProperty and touch only list->data, so any owner
    // of such a list can use them.
    static int listCount(QQmlListProperty<QmlGenerateLayerOption> *list);
    static QmlGenerateLayerOption *listAt(QQmlListProperty<QmlGenerateLayerOption> *list, int index);

signals:
    void includeRelatedChanged();
    void useGeometryChanged();
    void whereClauseChanged();
    void layerIdChanged();
    // Sent after every layerIdChanged, by a connection made in the constructor; setters don't emit
    // it themselves.
    Q_REVISION(3) void layerIdAsIntChanged();
    Q_REVISION(1) void queryOptionChanged();

private:
    // Never null after construction, and not exchanged later.
    std::shared_ptr<QGVImpl::GenerateLayerOptionImpl> m_impl;
};
