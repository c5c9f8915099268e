#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QJSValue>

#include <memory>
#include <type_traits>

namespace QGVImpl {
class ErrorImpl;
} // namespace QGVImpl

class QmlError;

// Hands value to the wrapper's setter when it differs from what the getter gives (by !=, so a NaN is always
// written, and lists differ by length or in a pair); true when it did. For the models' role writes.
template<typename Wrapper, typename Getter, typename Setter, typename Value>
bool writeWhenChanged(Wrapper *wrapper, Getter get, Setter set, const Value &value)
{
    if (!(value != (wrapper->*get)()))
        return false;
    (wrapper->*set)(value);
    return true;
}

// writeWhenChanged with the value converted to the getter's type first. A value that does not convert (a text
// that is no number, a number for a colour) writes nothing, rather than the conversion's empty result.
template<typename Wrapper, typename Getter, typename Setter>
bool writeConvertedWhenChanged(Wrapper *wrapper, Getter get, Setter set, const QVariant &value)
{
    using Value = std::decay_t<decltype((wrapper->*get)())>;
    QVariant converted = value;
    if (converted.userType() != qMetaTypeId<Value>() && !converted.convert(qMetaTypeId<Value>()))
        return false;
    return writeWhenChanged(wrapper, get, set, converted.value<Value>());
}

// The frame every list model of the mapping module shares: the Qt model interface, `count`, and the script
// operations that read and write rows through element wrappers. A model supplies its roles, the wrapper of a
// row and the reading and writing of its roles, and publishes the script operations it offers under its own
// element types (the edits live in QmlCoreListModel). Models that keep the last error of their collection
// derive from QmlListModel; those that keep none (and so have no errorChanged) from this frame alone.
class QmlListModelBase : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    ~QmlListModelBase() override;

    // A child row has no rows: the model is a flat list.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // True whenever the row has an element, also when nothing changed.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Removes the whole range or nothing.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    explicit QmlListModelBase(QObject *parent);

    void addRole(int role, const QByteArray &name) { m_roles.insert(role, name); }

    virtual bool hasList() const = 0;
    virtual int rows() const = 0;
    // The element's wrapper as get() hands it to scripts; null when there is none.
    virtual QObject *element(int row) const = 0;
    // The wrapper that reads and writes a row's roles and properties. `created` tells a wrapper made for the
    // call, which the frame deletes afterwards, from the element's own wrapper, which it never deletes.
    virtual QObject *wrapperForRow(int row, bool &created) const = 0;
    // A role of the table, read from the wrapper.
    virtual QVariant roleValue(QObject *wrapper, int role) const = 0;
    // Writes a role when the value differs and then emits roleChanged(); any other role changes nothing.
    virtual void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) = 0;
    // Removes a range that the frame checked to lie inside the list.
    virtual void removeElements(int index, int count) = 0;

    void roleChanged(const QModelIndex &index, int role);
    // The same row range check for remove() and removeRows(), free of overflow.
    bool isRange(int index, int count) const;

    // Script operations the models publish as forEach and setProperty.
    QJSValue forEachElement(const QJSValue &function, const QJSValue &instance);
    void setElementProperty(int index, const QString &property, const QVariant &value);

private:
    QHash<int, QByteArray> m_roles;
};

// The frame of the models that keep the last error of their collection.
class QmlListModel : public QmlListModelBase
{
    Q_OBJECT

public:
    ~QmlListModel() override;

    // A new parentless error owned by the script engine on every read; null without an error.
    QmlError *error() const;
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

signals:
    void errorChanged();

protected:
    enum class ErrorSignal {
        // Every stored error emits errorChanged, an empty one and the same one again too.
        Always,
        // An empty error clears the error silently.
        OnlyForError
    };

    explicit QmlListModel(QObject *parent);

    void setErrorSignal(ErrorSignal errorSignal) { m_errorSignal = errorSignal; }

private:
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
    ErrorSignal m_errorSignal = ErrorSignal::Always;
};
