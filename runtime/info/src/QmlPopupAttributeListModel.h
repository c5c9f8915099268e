#pragma once

#include <QAbstractListModel>
#include <QList>

#include <memory>

namespace QGVImpl {
class PopupFieldImpl;
class PopupManagerImpl;
} // namespace QGVImpl

class QmlPopupField;

// The fields of a popup manager as rows, in the order the manager gave them. Values are read and written
// through the manager's implementation object, so a row shows the edit while the manager edits. Roles:
// fieldName, label, fieldType, fieldValue (writable: the manager's updateValue), formattedValue and
// validationError (the message, "" without one).
class QmlPopupAttributeListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        FieldNameRole = Qt::UserRole + 1,
        LabelRole,
        FieldTypeRole,
        FieldValueRole,
        FormattedValueRole,
        ValidationErrorRole
    };

    QmlPopupAttributeListModel(const QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> &fields,
        const std::shared_ptr<QGVImpl::PopupManagerImpl> &manager, QObject *parent);
    ~QmlPopupAttributeListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_fields.size(); }
    // A new script-owned field over the row's field; null out of range.
    Q_INVOKABLE QmlPopupField *get(int index) const;

signals:
    void countChanged();

private:
    void refreshAll();

    QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> m_fields;
    std::shared_ptr<QGVImpl::PopupManagerImpl> m_manager;
};
