/*
 * Exposes a core symbol style to QML, with loading and three asynchronous operations: default
 * search parameters, search and fetch. An operation begins in startOperation(), which refuses a
 * second run and records the task id; the core's completion reaches a lambda from
 * connectStyleSignals(), where finishOperation() matches the id and sets the status before the
 * result is stored and the status signal emitted. Default parameters and fetched symbols are kept
 * as core objects and wrapped anew at each read, while the search model is kept as one QML object.
 * The dictionary style reuses this machinery and adds its specification type, configuration and
 * field names.
 */
#include "QmlSymbolStyle.h"

#include "QmlError.h"
#include "QmlLoadableHelper.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "QmlSymbolStyleSearchParameters.h"
#include "QmlSymbolStyleSearchResultListModel.h"
#include "QmlUtility.h"
#include "SymbolImpl.h"
#include "SymbolStyleImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QQmlEngine>

QmlSymbolStyle::QmlSymbolStyle(QObject *parent)
    : QmlSymbolStyle(std::make_shared<QGVImpl::SymbolStyleImpl>(), parent)
{ }

QmlSymbolStyle::QmlSymbolStyle(const std::shared_ptr<QGVImpl::SymbolStyleImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // A null core is accepted: nothing is connected, the getters below give defaults and the
    // setters and load calls do nothing.
    if (m_impl) {
        m_impl->setOuter(this);
        connectStyleSignals();
    }
}

QmlSymbolStyle::~QmlSymbolStyle() = default;

// Passing this as the context object ends the connections with the wrapper, so the lambdas cannot
// run on a destroyed one.
void QmlSymbolStyle::connectStyleSignals()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    using QGVImpl::SymbolStyleImpl;
    connect(m_impl.get(), &SymbolStyleImpl::defaultSearchParametersCompleted, this,
        [this](const QUuid &taskId,
            const std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl> &parameters) {
            // Must come first: it rejects completions of other tasks before they can touch the
            // result, and it sets the status that listeners read on the signal.
            if (!finishOperation(m_defaults, taskId, parameters != nullptr))
                return;
            if (parameters)
                m_defaultsResult = parameters;
            emit defaultSearchParametersStatusChanged();
        });
    connect(m_impl.get(), &SymbolStyleImpl::searchSymbolsCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &list) {
            if (!finishOperation(m_search, taskId, list != nullptr))
                return;
            if (list) {
                // The previous model lives on while a script holds it, and no longer than that.
                if (m_searchResult) {
                    // Both steps matter. The QML engine does not collect an object that has a
                    // parent, and a parentless model under C++ ownership would not be collected
                    // either.
                    m_searchResult->setParent(nullptr);
                    QQmlEngine::setObjectOwnership(m_searchResult, QQmlEngine::JavaScriptOwnership);
                }
                // The style is the parent, so the model stays valid between reads of
                // searchSymbolsResult until the next successful search replaces it.
                m_searchResult = new QmlSymbolStyleSearchResultListModel(list, this);
            }
            emit searchSymbolsStatusChanged();
        });
    connect(m_impl.get(), &SymbolStyleImpl::fetchSymbolCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::SymbolImpl> &symbol) {
            if (!finishOperation(m_fetch, taskId, symbol != nullptr))
                return;
            if (symbol)
                m_fetched = symbol;
            emit fetchSymbolStatusChanged();
        });
    QmlObject::connectSignals();
}

// Common start of the operations. It returns the task id, or the invalid id when the operation is
// still in progress. The operation is held by reference in the tracking callback, so it must be a
// member of this object and not a local.
QString QmlSymbolStyle::startOperation(Operation &operation, const char *signature, const QString &message,
    const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin,
    void (QmlSymbolStyle::*statusSignal)())
{
    if (QmlCancelable::refuseWhileInProgress(this, operation.status, message, QML_SYMBOLOGY(), signature))
        return invalidTaskId();
    // begin() runs only with a core present, which is why the callers' lambdas use the core
    // without a null check.
    const auto watcher = m_impl ? begin() : nullptr;
    const QString taskId = trackTask(watcher, &operation.status, [this, &operation, statusSignal]() {
        operation.running = QUuid();
        emit(this->*statusSignal)();
    });
    // finishOperation() accepts only the id stored here, so a completion has to arrive after this
    // line. Without a valid watcher the id stays null and no completion can match.
    operation.running = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit(this->*statusSignal)();
    return taskId;
}

// If task A is cancelled and B started, running holds B's id; A's late completion does not match,
// returns false and leaves B in progress.
bool QmlSymbolStyle::finishOperation(Operation &operation, const QUuid &taskId, bool brought)
{
    // The null check keeps a completion with a null id from matching an operation that has no
    // task.
    if (operation.status != QmlEnums::TaskStatus::TaskStatusInProgress || operation.running.isNull()
        || operation.running != taskId)
        return false;
    // Clearing the id makes a repeated completion of the same task fall through.
    operation.running = QUuid();
    operation.status
        = brought ? QmlEnums::TaskStatus::TaskStatusCompleted : QmlEnums::TaskStatus::TaskStatusErrored;
    return true;
}

// Shared by the list and the map fetch, which both run on m_fetch.
QString QmlSymbolStyle::fetchInProgressText()
{
    return QmlCancelable::operationInProgressText(QStringLiteral("fetchSymbol"));
}

void QmlSymbolStyle::componentComplete()
{
    // The location and autoLoad given in QML are set by now, which a load from the constructor
    // would miss. With autoLoad on but no location, nothing is loaded here.
    if (m_autoLoad && readyToAutoLoad())
        load();
    QmlObject::componentComplete();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlSymbolStyle::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlSymbolStyle::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

void QmlSymbolStyle::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlSymbolStyle::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlSymbolStyle::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

// Virtual because the dictionary style depends on its specification type instead of a location.
bool QmlSymbolStyle::readyToAutoLoad() const
{
    return m_impl && !m_impl->styleLocation().isEmpty();
}

void QmlSymbolStyle::emitLoadablePropertiesChanged() { }

QmlEnums::LoadStatus QmlSymbolStyle::loadStatus() const
{
    // The cast goes by number, so the two LoadStatus enums must keep the same values. The same
    // holds for SymbolStyleType below.
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

// Uses the same Operation as fetchSymbolWithKeyMap(), so on a dictionary style a list fetch and a
// map fetch exclude each other and share one status and result.
QString QmlSymbolStyle::fetchSymbolWithKeyList(const QStringList &keys)
{
    return startOperation(
        m_fetch, Q_FUNC_INFO, fetchInProgressText(), [this, keys]() { return m_impl->fetchSymbol(keys); },
        &QmlSymbolStyle::fetchSymbolStatusChanged);
}

QString QmlSymbolStyle::defaultSearchParameters()
{
    return startOperation(
        m_defaults, Q_FUNC_INFO,
        QStringLiteral("There is an defaultSearchParameters operation currently in progress.Please try again "
                       "after the current "
                       "operation completes."),
        [this]() { return m_impl->defaultSearchParameters(); },
        &QmlSymbolStyle::defaultSearchParametersStatusChanged);
}

QString QmlSymbolStyle::searchSymbols(QmlSymbolStyleSearchParameters *searchParameters)
{
    // Null is allowed and passed on as a null core pointer. The lambda holds the core parameters,
    // not the QML object.
    const auto parameters
        = searchParameters ? searchParameters->rtSymbolStyleSearchParametersImplSP() : nullptr;
    return startOperation(
        m_search, Q_FUNC_INFO,
        QStringLiteral(
            "There is an searchSymbols operation currently in progress.Please try again after the current "
            "operation completes."),
        [this, parameters]() { return m_impl->searchSymbols(parameters); },
        &QmlSymbolStyle::searchSymbolsStatusChanged);
}

QUrl QmlSymbolStyle::styleLocation() const
{
    return m_impl ? QUrl::fromLocalFile(m_impl->styleLocation()) : QUrl();
}

void QmlSymbolStyle::setStyleLocation(const QUrl &location)
{
    if (!m_impl)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(), Q_FUNC_INFO,
            QStringLiteral("Cannot set styleLocation on a SymbolStyle after it's loaded")))
        return;
    // A URL that is not a local file converts to an empty path, which readyToAutoLoad() counts as
    // not set.
    m_impl->setStyleLocation(location.toLocalFile());
    emit styleLocationChanged();
}

QmlEnums::SymbolStyleType QmlSymbolStyle::symbolStyleType() const
{
    return m_impl ? static_cast<QmlEnums::SymbolStyleType>(m_impl->symbolStyleType())
                  : QmlEnums::SymbolStyleType::SymbolStyleTypeUnknown;
}

void QmlSymbolStyle::setAutoLoad(bool autoLoad)
{
    // The flag is read once, in componentComplete(); a later change would have no effect, so it is
    // refused instead of silently accepted.
    if (!isInstantiating()) {
        setRefusal(QML_SYMBOLOGY(), Q_FUNC_INFO,
            QStringLiteral("Cannot set autoLoad on a SymbolStyle after it is instantiated"));
        return;
    }
    if (m_autoLoad == autoLoad)
        return;
    m_autoLoad = autoLoad;
    emit autoLoadChanged();
}

QmlError *QmlSymbolStyle::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    // A new parentless object at each read; JavaScript ownership lets the engine collect it.
    auto *error = new QmlError(m_impl->loadError(), nullptr);
    QQmlEngine::setObjectOwnership(error, QQmlEngine::JavaScriptOwnership);
    return error;
}

QmlSymbolStyleSearchParameters *QmlSymbolStyle::defaultSearchParametersResult() const
{
    if (!m_defaultsResult)
        return nullptr;
    // The new wrapper shares the stored core parameters, so an edit made through one wrapper shows
    // in the next one read.
    auto *parameters = new QmlSymbolStyleSearchParameters(m_defaultsResult, nullptr);
    QQmlEngine::setObjectOwnership(parameters, QQmlEngine::JavaScriptOwnership);
    return parameters;
}

QmlSymbol *QmlSymbolStyle::fetchSymbolResult() const
{
    // Null until a fetch has brought a symbol, and also when the factory has no wrapper for its
    // kind.
    return QmlSymbolFactory::create(m_fetched);
}

QmlDictionarySymbolStyle::QmlDictionarySymbolStyle(QObject *parent)
    : QmlDictionarySymbolStyle(std::make_shared<QGVImpl::DictionarySymbolStyleImpl>(), parent)
{ }

QmlDictionarySymbolStyle::QmlDictionarySymbolStyle(
    const std::shared_ptr<QGVImpl::DictionarySymbolStyleImpl> &impl, QObject *parent)
    : QmlSymbolStyle(impl, parent)
{ }

QmlDictionarySymbolStyle::~QmlDictionarySymbolStyle() = default;

QGVImpl::DictionarySymbolStyleImpl *QmlDictionarySymbolStyle::rtDictionarySymbolStyleImpl() const
{
    // Valid without a run-time check because both constructors pass a DictionarySymbolStyleImpl to
    // the base, whose private pointer is set nowhere else. Null stays null.
    return static_cast<QGVImpl::DictionarySymbolStyleImpl *>(rtSymbolStyleImpl());
}

std::shared_ptr<QGVImpl::DictionarySymbolStyleImpl>
QmlDictionarySymbolStyle::rtDictionarySymbolStyleImplSP() const
{
    return std::static_pointer_cast<QGVImpl::DictionarySymbolStyleImpl>(rtSymbolStyleImplSP());
}

bool QmlDictionarySymbolStyle::readyToAutoLoad() const
{
    return rtDictionarySymbolStyleImpl() && !rtDictionarySymbolStyleImpl()->specificationType().isEmpty();
}

// The two field name signals are emitted nowhere else, so bindings to those lists refresh through
// this call.
void QmlDictionarySymbolStyle::emitLoadablePropertiesChanged()
{
    QmlSymbolStyle::emitLoadablePropertiesChanged();
    emit configurationPropertiesChanged();
    emit symbologyFieldNamesChanged();
    emit textFieldNamesChanged();
}

QString QmlDictionarySymbolStyle::fetchSymbolWithKeyMap(const QVariantMap &keys)
{
    // The base's fetchSymbolCompleted handler finishes this fetch too, so the result is read from
    // fetchSymbolResult.
    return startOperation(
        m_fetch, Q_FUNC_INFO, fetchInProgressText(),
        [this, keys]() { return rtDictionarySymbolStyleImpl()->fetchSymbol(QMap<QString, QVariant>(keys)); },
        &QmlSymbolStyle::fetchSymbolStatusChanged);
}

QString QmlDictionarySymbolStyle::specificationType() const
{
    return rtDictionarySymbolStyleImpl() ? rtDictionarySymbolStyleImpl()->specificationType() : QString();
}

void QmlDictionarySymbolStyle::setSpecificationType(const QString &type)
{
    if (!rtDictionarySymbolStyleImpl())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(), Q_FUNC_INFO,
            QStringLiteral("Cannot set specificationType on a DictionarySymbolStyle after it's loaded")))
        return;
    rtDictionarySymbolStyleImpl()->setSpecificationType(type);
    emit specificationTypeChanged();
}

QVariantMap QmlDictionarySymbolStyle::configurationProperties() const
{
    return rtDictionarySymbolStyleImpl()
        ? QmlUtility::stringMapToVariantMap(rtDictionarySymbolStyleImpl()->configurationProperties())
        : QVariantMap();
}

// Unlike the specification type, this may be set after loading. The signal is emitted even when
// the map is unchanged.
void QmlDictionarySymbolStyle::setConfigurationProperties(const QVariantMap &properties)
{
    if (!rtDictionarySymbolStyleImpl())
        return;
    rtDictionarySymbolStyleImpl()->setConfigurationProperties(QmlUtility::variantMapToStringMap(properties));
    emit configurationPropertiesChanged();
}

QStringList QmlDictionarySymbolStyle::symbologyFieldNames() const
{
    return rtDictionarySymbolStyleImpl() ? rtDictionarySymbolStyleImpl()->symbologyFieldNames()
                                         : QStringList();
}

QStringList QmlDictionarySymbolStyle::textFieldNames() const
{
    return rtDictionarySymbolStyleImpl() ? rtDictionarySymbolStyleImpl()->textFieldNames() : QStringList();
}
