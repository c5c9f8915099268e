#pragma once

#include "QmlListModel.h"

#include <QJSValue>
#include <QList>

#include <memory>

namespace QGVImpl {
class PopupFieldImpl;
class PopupManagerImpl;
} // namespace QGVImpl

class QmlError;
class QmlPopupField;

// The fields of a popup manager as rows ("PopupAttributeListModel"), in the order the manager gave them.
// Values are read and written through the core popup manager, which the model does not keep alive: once it
// is gone, its roles read as neutral values and value writes are dropped. The rows never change.
class QmlPopupAttributeListModel : public QmlListModel
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Roles {
        FieldNameRole = Qt::UserRole + 1,
        FieldValueRole,
        PopupDateFormatRole,
        DecimalPlacesRole,
        UseThousandsSeparatorRole,
        EditableRole,
        VisibleRole,
        NullableRole,
        LabelRole,
        PopupStringFieldOptionRole,
        TooltipRole,
        FormattedValueRole,
        FieldTypeRole,
        MaxLengthRole,
        FeatureTypeRole,
        ValidationErrorTextRole,
        RangeDomainValidationTextRole,
        AttributeVisibleRole,
    };

    QmlPopupAttributeListModel(const QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> &fields,
        const std::shared_ptr<QGVImpl::PopupManagerImpl> &manager, QObject *parent);
    ~QmlPopupAttributeListModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // True for every row, also when nothing was written.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // A new script-owned field over the row's field on every call; null out of range.
    Q_INVOKABLE QmlPopupField *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

protected:
    bool hasList() const override { return true; }
    int rows() const override { return m_fields.size(); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *, int) const override { return QVariant(); }
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
    void removeElements(int, int) override { }

private:
    void refreshAll();

    const QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> m_fields;
    std::weak_ptr<QGVImpl::PopupManagerImpl> m_manager;
};
