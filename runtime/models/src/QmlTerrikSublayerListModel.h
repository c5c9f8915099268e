#pragma once

#include "QmlCoreListModel.h"
#include "TerrikSublayerImpl.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlTerrikSublayer;

// The sublayers of a map image layer or of a sublayer ("TerrikSublayerListModel"), made by their owner over
// its core list. Rows read and write the sublayers' one wrappers; the model watches sublayers added while not
// loaded and refreshes their definition expression when they load.
class QmlTerrikSublayerListModel : public QmlCoreListModel<QGVImpl::TerrikSublayerListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SublayerIdRole,
        MinScaleRole,
        MaxScaleRole,
        SublayerTypeRole,
        CanChangeVisibilityRole,
        SublayerVisibleRole,
        ShowInLegendRole,
        DefinitionExpressionRole,
        SublayerOpacityRole,
        ScaleSymbolsRole,
        LabelsEnabledRole
    };

    // An empty list gives an empty model that ignores every edit.
    QmlTerrikSublayerListModel(const std::shared_ptr<QGVImpl::TerrikSublayerListImpl> &list, QObject *parent);
    ~QmlTerrikSublayerListModel() override;

    Q_INVOKABLE void append(QmlTerrikSublayer *sublayer);
    Q_INVOKABLE void clear();
    Q_INVOKABLE QmlTerrikSublayer *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlTerrikSublayer *sublayer);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlTerrikSublayer *sublayer) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void sublayerAdded(int index);
    void sublayerRemoved(int index);

protected:
    void emitAdded(int index) override { emit sublayerAdded(index); }
    void emitRemoved(int index) override { emit sublayerRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
