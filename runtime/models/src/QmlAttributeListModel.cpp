/*
 * Presents a shared attribute list as rows with a name and a value, and lets QML read and edit it
 * by row, by name or as one JSON object. The model stores no rows: each read asks the list, and
 * each write goes to the list. The list's change signal then makes onAttributesChanged() reset the
 * model, which is how views learn of edits made here as well as elsewhere. Without a list the
 * reads give empty results and the writes do nothing.
 */
#include "QmlAttributeListModel.h"

#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"

#include <QJsonObject>

QmlAttributeListModel::QmlAttributeListModel(QObject *parent)
    : QmlAttributeListModel(nullptr, parent)
{ }

QmlAttributeListModel::QmlAttributeListModel(
    const std::shared_ptr<QGVImpl::AttributeListImpl> &attributes, QObject *parent)
    : QAbstractListModel(parent)
    , m_attributes(attributes)
{
    m_roles.insert(AttributeNameRole, "attributeName");
    m_roles.insert(AttributeValueRole, "attributeValue");
    if (m_attributes) {
        connect(
            m_attributes.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlAttributeListModel::setError);
        connect(m_attributes.get(), &QGVImpl::AttributeListImpl::attributesChanged, this,
            &QmlAttributeListModel::onAttributesChanged);
    }
    // Tied to the reset and not to the row count, so a changed value announces the JSON too.
    connect(this, &QAbstractItemModel::modelReset, this, &QmlAttributeListModel::attributesJsonChanged);
}

QmlAttributeListModel::~QmlAttributeListModel() = default;

void QmlAttributeListModel::onAttributesChanged()
{
    // Nothing needs to happen between the two calls: the rows are read from the list on demand,
    // and the reset only tells views to read them again.
    beginResetModel();
    endResetModel();
    const int rows = rowCount();
    // Compared with the count last announced. The reset comes first, so handlers of countChanged
    // find a model whose views are already reset.
    if (rows != m_lastCount) {
        m_lastCount = rows;
        emit countChanged();
        emit attributeNamesChanged();
    }
}

QJsonValue QmlAttributeListModel::attributesJson() const
{
    // Without a list this is an empty object, not null, so scripts can read properties from it.
    return m_attributes ? QJsonValue::fromVariant(m_attributes->attributesMap()) : QJsonValue(QJsonObject());
}

void QmlAttributeListModel::setAttributesJson(const QJsonValue &json)
{
    // Anything but a JSON object converts to an empty map, and the list is then given that empty
    // map.
    if (m_attributes)
        m_attributes->setAttributesMap(json.toVariant().toMap());
}

QStringList QmlAttributeListModel::attributeNames() const
{
    return m_attributes ? m_attributes->attributeNames() : QStringList();
}

QmlError *QmlAttributeListModel::error() const
{
    // Without a parent: a script-owned object with a parent is never collected, and one left to the model
    // would pile up for as long as the model lives.
    return m_error ? javaScriptOwned(new QmlError(m_error, nullptr)) : nullptr;
}

void QmlAttributeListModel::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    m_error = error;
    emit errorChanged();
}

bool QmlAttributeListModel::equals(QmlAttributeListModel *other) const
{
    // Compares the contents of the two lists, not the pointers. A model without a list equals
    // nothing, not even itself.
    return other && m_attributes && other->m_attributes && *m_attributes == *other->m_attributes;
}

QVariant QmlAttributeListModel::attributeValue(const QString &attributeName) const
{
    const QVariant value = m_attributes ? m_attributes->attributeValue(attributeName) : QVariant();
    // An invalid QVariant stands for no value here and is turned into undefined for the script.
    return value.isValid() ? value : QVariant::fromValue(QJsonValue(QJsonValue::Undefined));
}

bool QmlAttributeListModel::containsAttribute(const QString &attributeName) const
{
    return m_attributes && m_attributes->containsAttribute(attributeName);
}

void QmlAttributeListModel::insertAttribute(const QString &attributeName, const QVariant &attributeValue)
{
    if (m_attributes)
        m_attributes->insertAttribute(attributeName, attributeValue);
}

void QmlAttributeListModel::removeAttribute(const QString &attributeName)
{
    // containsAttribute() is also false without a list, so it covers the null check for the call
    // below.
    if (containsAttribute(attributeName))
        m_attributes->removeAttribute(attributeName);
}

void QmlAttributeListModel::removeAllAttributes()
{
    if (m_attributes)
        m_attributes->removeAllAttributes();
}

void QmlAttributeListModel::replaceAttribute(const QString &attributeName, const QVariant &attributeValue)
{
    // The name is matched without regard to case, so "NAME" passes when the list has "Name", and
    // it is handed on as the caller wrote it. An unknown name is ignored and not inserted.
    if (!m_attributes || !m_attributes->attributeNames().contains(attributeName, Qt::CaseInsensitive))
        return;
    m_attributes->replaceAttribute(attributeName, attributeValue);
}

int QmlAttributeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_attributes ? 0 : m_attributes->size();
}

QVariant QmlAttributeListModel::data(const QModelIndex &index, int role) const
{
    if (!m_attributes)
        return {};
    const QStringList names = m_attributes->attributeNames();
    const int row = index.row();
    // Names and row count come from two separate calls, so the row is checked against both. An
    // invalid index has row -1 and stops here.
    if (row < 0 || row >= rowCount() || row >= names.size())
        return {};
    if (role == AttributeNameRole)
        return names.at(row);
    if (role == AttributeValueRole)
        return m_attributes->attributeValue(names.at(row));
    return {};
}

bool QmlAttributeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_attributes || !index.isValid())
        return false;
    const QStringList names = m_attributes->attributeNames();
    if (index.row() >= names.size())
        return false;
    const QString name = names.at(index.row());
    // An equal value is not written, which spares the list a needless change.
    if (role == AttributeValueRole && value != m_attributes->attributeValue(name))
        m_attributes->replaceAttribute(name, value);
    return true;
}

bool QmlAttributeListModel::removeRows(int row, int count, const QModelIndex &)
{
    if (!m_attributes || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    // The names are copied before the first removal, because each removal moves the rows behind it
    // up. With A, B, C, D, row 1 and count 2 this removes B and C; going by row number would take
    // B and then D.
    const QStringList names = m_attributes->attributeNames().mid(row, count);
    for (const QString &name : names)
        m_attributes->removeAttribute(name);
    return true;
}

Qt::ItemFlags QmlAttributeListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> QmlAttributeListModel::roleNames() const
{
    return m_roles;
}
