/*
 * Lets QML read and change the core option that says what a generation takes of one layer. Values
 * live in the core object; setters for plain values skip an equal value, and otherwise store first
 * and signal afterwards. The layer id is one stored 64-bit number with two faces, text and double,
 * and both setters convert, store and emit the same signal. The static list functions let an owner
 * of core options show them to QML as wrappers.
 */
#include "QmlGenerateLayerOption.h"

#include "GeodatabaseSyncParametersImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayerIdValue.h"

QmlGenerateLayerOption::QmlGenerateLayerOption(QObject *parent)
    : QmlGenerateLayerOption(std::make_shared<QGVImpl::GenerateLayerOptionImpl>(), parent)
{ }

// A null core is replaced by a new one, so the other methods use m_impl without a check.
QmlGenerateLayerOption::QmlGenerateLayerOption(
    const std::shared_ptr<QGVImpl::GenerateLayerOptionImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::GenerateLayerOptionImpl>())
{
    // First of its listeners, so that both signals have gone out before anyone else hears of the change.
    connect(
        this, &QmlGenerateLayerOption::layerIdChanged, this, &QmlGenerateLayerOption::layerIdAsIntChanged);
    connectSignals();
}

QmlGenerateLayerOption::~QmlGenerateLayerOption() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGenerateLayerOption::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlGenerateLayerOption::includeRelated() const
{
    return m_impl->includeRelated();
}

void QmlGenerateLayerOption::setIncludeRelated(bool includeRelated)
{
    // Equal values return early, so a binding that writes the same value again causes no signal.
    if (includeRelated == m_impl->includeRelated())
        return;
    m_impl->setIncludeRelated(includeRelated);
    emit includeRelatedChanged();
}

bool QmlGenerateLayerOption::useGeometry() const
{
    return m_impl->useGeometry();
}

void QmlGenerateLayerOption::setUseGeometry(bool useGeometry)
{
    if (useGeometry == m_impl->useGeometry())
        return;
    m_impl->setUseGeometry(useGeometry);
    emit useGeometryChanged();
}

QString QmlGenerateLayerOption::whereClause() const
{
    return m_impl->whereClause();
}

void QmlGenerateLayerOption::setWhereClause(const QString &whereClause)
{
    if (whereClause == m_impl->whereClause())
        return;
    m_impl->setWhereClause(whereClause);
    emit whereClauseChanged();
}

QString QmlGenerateLayerOption::layerId() const
{
    // Text carries every digit of the id. A double is exact for all whole numbers only up to
    // 9007199254740992 (2^53); 9007199254740993 has no double of its own.
    return QString::number(m_impl->layerId());
}

void QmlGenerateLayerOption::setLayerId(const QString &layerId)
{
    qint64 id = 0;
    // Refused text leaves the stored id as it was and sends no signal.
    if (!QmlLayerIdValue::fromText(layerId, &id)) {
        QmlLayerIdValue::refuse(this, "void QmlGenerateLayerOption::setLayerId(const QString&)", layerId);
        return;
    }
    m_impl->setLayerId(id);
    // One emit serves both properties, as the constructor chains layerIdAsIntChanged to this
    // signal. The id isn't compared first, so storing 5 over 5 signals again.
    emit layerIdChanged();
}

double QmlGenerateLayerOption::layerIdAsInt()
{
    return QmlLayerIdValue::toDouble(this, "layerIdAsInt", m_impl->layerId());
}

void QmlGenerateLayerOption::setLayerIdAsInt(double layerId)
{
    qint64 id = 0;
    if (!QmlLayerIdValue::fromDouble(layerId, &id)) {
        // QString::number() writes six significant digits by default, so a refused 1234567.5 would
        // be reported as 1.23457e+06.
        QmlLayerIdValue::refuse(
            this, "void QmlGenerateLayerOption::setLayerIdAsInt(double)", QString::number(layerId));
        return;
    }
    m_impl->setLayerId(id);
    // Emits the text property's signal on purpose; emitting layerIdAsIntChanged here as well would
    // send that one twice.
    emit layerIdChanged();
}

QmlEnums::GenerateLayerQueryOption QmlGenerateLayerOption::queryOption() const
{
    return static_cast<QmlEnums::GenerateLayerQueryOption>(m_impl->queryOption());
}

void QmlGenerateLayerOption::setQueryOption(QmlEnums::GenerateLayerQueryOption queryOption)
{
    if (static_cast<int>(queryOption) == m_impl->queryOption())
        return;
    m_impl->setQueryOption(static_cast<int>(queryOption));
    emit queryOptionChanged();
}

int QmlGenerateLayerOption::listCount(QQmlListProperty<QmlGenerateLayerOption> *list)
{
    // The data pointer is untyped, so the list's owner must pass exactly this QList type.
    const auto *options
        = static_cast<const QList<std::shared_ptr<QGVImpl::GenerateLayerOptionImpl>> *>(list->data);
    return options ? options->size() : 0;
}

QmlGenerateLayerOption *QmlGenerateLayerOption::listAt(
    QQmlListProperty<QmlGenerateLayerOption> *list, int index)
{
    const auto *options
        = static_cast<const QList<std::shared_ptr<QGVImpl::GenerateLayerOptionImpl>> *>(list->data);
    // With three options, indexes 0 to 2 pass; -1 and 3 give null.
    if (!options || index < 0 || index >= options->size())
        return nullptr;
    return javaScriptOwned<QmlGenerateLayerOption>(options->at(index));
}
