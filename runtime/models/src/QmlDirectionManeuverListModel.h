#pragma once

#include "QmlListModel.h"

#include <QJSValue>
#include <QList>

#include <memory>

namespace QGVImpl {
class DirectionManeuverImpl;
} // namespace QGVImpl

class QmlDirectionManeuver;

// The turn-by-turn directions of a solved route ("DirectionManeuverListModel"): a read-only snapshot of the
// maneuvers it was made with, read straight from the core maneuvers.
class QmlDirectionManeuverListModel : public QmlListModel
{
    Q_OBJECT

    // The rows never change.
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role {
        DirectionManeuverTypeRole = Qt::UserRole + 1,
        DirectionTextRole,
        DurationRole,
        EstimatedArrivalTimeRole,
        EstimatedArrivalTimeShiftRole,
        GeometryRole,
        LengthRole,
    };

    QmlDirectionManeuverListModel(
        const QList<std::shared_ptr<QGVImpl::DirectionManeuverImpl>> &maneuvers, QObject *parent);
    ~QmlDirectionManeuverListModel() override;

    // A new wrapper on every call, owned by the script engine; null outside the list or for an empty element.
    Q_INVOKABLE QmlDirectionManeuver *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

protected:
    bool hasList() const override { return true; }
    int rows() const override { return m_maneuvers.size(); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
    void removeElements(int index, int count) override;

private:
    const QList<std::shared_ptr<QGVImpl::DirectionManeuverImpl>> m_maneuvers;
};
