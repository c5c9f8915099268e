#pragma once

#include "QmlCoreListModel.h"
#include "SymbolStyleImpl.h"

#include <memory>

class QmlSymbolStyleSearchResult;

// The symbols a style search found ("SymbolStyleSearchResultListModel"): read-only rows with the found
// symbol's describing texts; get makes a new result wrapper owned by the script engine.
class QmlSymbolStyleSearchResultListModel : public QmlCoreListModel<QGVImpl::SymbolStyleSearchResultListImpl>
{
    Q_OBJECT

public:
    enum Role { CategoryRole = Qt::UserRole + 1, KeyRole, NameRole, SymbolClassRole, TagsRole };

    QmlSymbolStyleSearchResultListModel(
        const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &list, QObject *parent);
    ~QmlSymbolStyleSearchResultListModel() override;

    // Null outside the list.
    Q_INVOKABLE QmlSymbolStyleSearchResult *get(int index) const;

signals:
    void searchResultAdded(int index);
    void searchResultRemoved(int index);

protected:
    void emitAdded(int index) override { emit searchResultAdded(index); }
    void emitRemoved(int index) override { emit searchResultRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
