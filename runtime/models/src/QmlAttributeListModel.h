/*
 * Declares a list model that is a view onto a shared attribute list, with the same data reachable
 * by row for views and by name for scripts. The model's own state is small: the role names, the
 * last error and the last announced row count. Edits are not applied to the model itself but
 * passed to the list.
 */
#pragma once

#include <QAbstractListModel>
#include <QJsonValue>
#include <QStringList>

#include <memory>

namespace QGVImpl {
class AttributeListImpl;
class ErrorImpl;
} // namespace QGVImpl

class QmlError;

// The attributes of one geo element as a list model ("AttributeListModel"): one row per attribute name,
// in the core's order. Every change the core reports resets the model.
class QmlAttributeListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(
        QJsonValue attributesJson READ attributesJson WRITE setAttributesJson NOTIFY attributesJsonChanged)
    Q_PROPERTY(QStringList attributeNames READ attributeNames NOTIFY attributeNamesChanged)
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    // Qt::UserRole is 256, so names answer to role 257 and values to 258.
    enum Roles { AttributeNameRole = Qt::UserRole + 1, AttributeValueRole };
    Q_ENUM(Roles)

    // For registration only; a model without a list shows nothing.
    explicit QmlAttributeListModel(QObject *parent = nullptr);
    QmlAttributeListModel(const std::shared_ptr<QGVImpl::AttributeListImpl> &attributes, QObject *parent);
    ~QmlAttributeListModel() override;

    // Shares ownership with the caller; null when the model was made without a list.
    std::shared_ptr<QGVImpl::AttributeListImpl> rtAttributeListImplSP() const { return m_attributes; }

    int count() const { return rowCount(); }
    QJsonValue attributesJson() const;
    void setAttributesJson(const QJsonValue &json);
    QStringList attributeNames() const;
    // While an error is set, each read creates a new object owned by the script engine, so a
    // caller should keep the result and not read it repeatedly.
    QmlError *error() const;
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

    Q_INVOKABLE bool equals(QmlAttributeListModel *other) const;
    Q_INVOKABLE QVariant attributeValue(const QString &attributeName) const;
    Q_INVOKABLE bool containsAttribute(const QString &attributeName) const;
    Q_INVOKABLE void insertAttribute(const QString &attributeName, const QVariant &attributeValue);
    Q_INVOKABLE void removeAttribute(const QString &attributeName);
    Q_INVOKABLE void removeAllAttributes();
    Q_INVOKABLE void replaceAttribute(const QString &attributeName, const QVariant &attributeValue);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Writes through AttributeValueRole only; names cannot be changed this way.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void attributesJsonChanged();
    void attributeNamesChanged();
    void errorChanged();

private:
    void onAttributesChanged();

    QHash<int, QByteArray> m_roles;
    // Keeps the list alive as long as the model. It may be null, and each method that uses it
    // allows for that.
    std::shared_ptr<QGVImpl::AttributeListImpl> m_attributes;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
    // The count last announced by countChanged, updated in onAttributesChanged().
    int m_lastCount = 0;
};
