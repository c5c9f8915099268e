#pragma once

#include "CreateModeOneToOne.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace QGVImpl {
class DictionarySymbolStyleImpl;
class SymbolImpl;
class SymbolStyleImpl;
class SymbolStyleSearchParametersImpl;
class SymbolStyleSearchResultListImpl;
class TaskWatcherImpl;
} // namespace QGVImpl

class QmlError;
class QmlSymbol;
class QmlSymbolStyleSearchParameters;
class QmlSymbolStyleSearchResultListModel;

// A style file of symbols ("SymbolStyle"): loads from its local path, then searches its symbols, gives its
// default search parameters and fetches a symbol built from keys. Each operation runs once at a time; only
// the running task's completion ends it (a late one of a cancelled task changes nothing), and a completion
// that brings nothing (the core reported an error) ends Errored, keeping the previous result.
class QmlSymbolStyle : public QmlObject, public QmlLoadable, public QmlCancelable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QUrl styleLocation READ styleLocation WRITE setStyleLocation NOTIFY styleLocationChanged)
    Q_PROPERTY(QmlEnums::SymbolStyleType symbolStyleType READ symbolStyleType CONSTANT)
    Q_PROPERTY(bool autoLoad READ autoLoad WRITE setAutoLoad NOTIFY autoLoadChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::TaskStatus defaultSearchParametersStatus READ defaultSearchParametersStatus NOTIFY
            defaultSearchParametersStatusChanged)
    Q_PROPERTY(QmlSymbolStyleSearchParameters *defaultSearchParametersResult READ
            defaultSearchParametersResult NOTIFY defaultSearchParametersStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus searchSymbolsStatus READ searchSymbolsStatus NOTIFY searchSymbolsStatusChanged)
    Q_PROPERTY(QmlSymbolStyleSearchResultListModel *searchSymbolsResult READ searchSymbolsResult NOTIFY
            searchSymbolsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchSymbolStatus READ fetchSymbolStatus NOTIFY fetchSymbolStatusChanged)
    Q_PROPERTY(QmlSymbol *fetchSymbolResult READ fetchSymbolResult NOTIFY fetchSymbolStatusChanged)

public:
    explicit QmlSymbolStyle(QObject *parent = nullptr);
    QmlSymbolStyle(const std::shared_ptr<QGVImpl::SymbolStyleImpl> &impl, QObject *parent);
    ~QmlSymbolStyle() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QGVImpl::SymbolStyleImpl *rtSymbolStyleImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SymbolStyleImpl> rtSymbolStyleImplSP() const { return m_impl; }
    virtual bool readyToAutoLoad() const;
    void emitLoadablePropertiesChanged() override;
    QObject *qobject() override { return this; }
    QmlEnums::LoadStatus loadStatus() const override;

    Q_INVOKABLE QString fetchSymbolWithKeyList(const QStringList &keys);
    Q_INVOKABLE QString defaultSearchParameters();
    Q_INVOKABLE QString searchSymbols(QmlSymbolStyleSearchParameters *searchParameters);

    QUrl styleLocation() const;
    void setStyleLocation(const QUrl &location);
    QmlEnums::SymbolStyleType symbolStyleType() const;
    bool autoLoad() const { return m_autoLoad; }
    void setAutoLoad(bool autoLoad);
    QmlError *loadError() const;
    QmlEnums::TaskStatus defaultSearchParametersStatus() const { return m_defaults.status; }
    QmlSymbolStyleSearchParameters *defaultSearchParametersResult() const;
    QmlEnums::TaskStatus searchSymbolsStatus() const { return m_search.status; }
    QmlSymbolStyleSearchResultListModel *searchSymbolsResult() const { return m_searchResult; }
    QmlEnums::TaskStatus fetchSymbolStatus() const { return m_fetch.status; }
    QmlSymbol *fetchSymbolResult() const;

signals:
    void styleLocationChanged();
    void autoLoadChanged();
    void loadStatusChanged();
    void loadErrorChanged();
    void defaultSearchParametersStatusChanged();
    void searchSymbolsStatusChanged();
    void fetchSymbolStatusChanged();

protected:
    // One operation: its status and the task its running call started.
    struct Operation
    {
        QmlEnums::TaskStatus status = QmlEnums::TaskStatus::TaskStatusReady;
        QUuid running;
    };

    QString startOperation(Operation &operation, const char *signature, const QString &message,
        const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin,
        void (QmlSymbolStyle::*statusSignal)());
    // True when the completion is the running task's; the status is then Completed, or Errored when it
    // brought nothing.
    static bool finishOperation(Operation &operation, const QUuid &taskId, bool brought);
    static QString fetchInProgressText();

    Operation m_fetch;

private:
    void connectStyleSignals();

    std::shared_ptr<QGVImpl::SymbolStyleImpl> m_impl;
    bool m_autoLoad = true;
    Operation m_defaults;
    Operation m_search;
    std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl> m_defaultsResult;
    QmlSymbolStyleSearchResultListModel *m_searchResult = nullptr;
    std::shared_ptr<QGVImpl::SymbolImpl> m_fetched;
};

// A dictionary style ("DictionarySymbolStyle"): chosen by its specification type, it loads once that is set
// and then lists its symbology and text fields and fetches symbols for maps of field values.
class QmlDictionarySymbolStyle : public QmlSymbolStyle
{
    Q_OBJECT

    Q_PROPERTY(QString specificationType READ specificationType WRITE setSpecificationType NOTIFY
            specificationTypeChanged)
    Q_PROPERTY(QVariantMap configurationProperties READ configurationProperties WRITE
            setConfigurationProperties NOTIFY configurationPropertiesChanged)
    Q_PROPERTY(QStringList symbologyFieldNames READ symbologyFieldNames NOTIFY symbologyFieldNamesChanged)
    Q_PROPERTY(QStringList textFieldNames READ textFieldNames NOTIFY textFieldNamesChanged)

public:
    explicit QmlDictionarySymbolStyle(QObject *parent = nullptr);
    QmlDictionarySymbolStyle(
        const std::shared_ptr<QGVImpl::DictionarySymbolStyleImpl> &impl, QObject *parent);
    ~QmlDictionarySymbolStyle() override;

    QGVImpl::DictionarySymbolStyleImpl *rtDictionarySymbolStyleImpl() const;
    std::shared_ptr<QGVImpl::DictionarySymbolStyleImpl> rtDictionarySymbolStyleImplSP() const;
    bool readyToAutoLoad() const override;
    void emitLoadablePropertiesChanged() override;

    Q_INVOKABLE QString fetchSymbolWithKeyMap(const QVariantMap &keys);

    QString specificationType() const;
    void setSpecificationType(const QString &type);
    QVariantMap configurationProperties() const;
    void setConfigurationProperties(const QVariantMap &properties);
    QStringList symbologyFieldNames() const;
    QStringList textFieldNames() const;

signals:
    void specificationTypeChanged();
    void configurationPropertiesChanged();
    void symbologyFieldNamesChanged();
    void textFieldNamesChanged();
};
