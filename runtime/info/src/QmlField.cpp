/*
 * Presents one field description to QML and guards when it may be written. A setter first asks
 * writable(), then stores into the shared FieldImpl and emits its change signal; a refused write
 * leaves an error on this object. Without a FieldImpl the getters fall back to empty, zero, false,
 * null or unknown. The two static list functions let a list of FieldImpl objects be read as QML
 * wrappers.
 */
#include "QmlField.h"

#include "DomainImpl.h"
#include "FieldImpl.h"
#include "QmlDomain.h"
#include "QmlDomainFactory.h"

#include <QQmlEngine>

QmlField::QmlField(QObject *parent)
    : QmlField(std::make_shared<QGVImpl::FieldImpl>(), parent)
{ }

QmlField::QmlField(const std::shared_ptr<QGVImpl::FieldImpl> &field, QObject *parent)
    : QmlObject(parent)
    , m_field(field)
{
    // Runs in the body, once m_field is set. The default constructor delegates here, so it must
    // not call this again.
    connectSignals();
}

QmlField::~QmlField() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlField::rtObjectImplSP() const
{
    return m_field;
}

QmlDomain *QmlField::domain() const
{
    return m_field ? QmlDomainFactory::create(m_field->domain()) : nullptr;
}

bool QmlField::writable(const char *property)
{
    // Both conditions matter: a null m_field is refused too, which is why the setters can
    // dereference it after this check.
    if (isInstantiating() && m_field)
        return true;
    setError(errorWithMessage(QStringLiteral("Error:  Cannot change the %1 of Field after it is instantiated")
                                  .arg(QLatin1String(property))));
    return false;
}

QString QmlField::alias() const
{
    return m_field ? m_field->alias() : QString();
}

void QmlField::setAlias(const QString &alias)
{
    if (!writable("alias"))
        return;
    m_field->setAlias(alias);
    // Emitted for each accepted write, even if the new text equals the old.
    emit aliasChanged();
}

QmlEnums::FieldType QmlField::fieldType() const
{
    return m_field ? static_cast<QmlEnums::FieldType>(m_field->fieldType())
                   : QmlEnums::FieldType::FieldTypeUnknown;
}

void QmlField::setFieldType(QmlEnums::FieldType fieldType)
{
    if (!writable("fieldType"))
        return;
    m_field->setFieldType(static_cast<Qelvo::TerrikRuntime::FieldType>(fieldType));
    emit fieldTypeChanged();
}

bool QmlField::editable() const
{
    return m_field && m_field->editable();
}

bool QmlField::nullable() const
{
    return m_field && m_field->nullable();
}

int QmlField::length() const
{
    return m_field ? m_field->length() : 0;
}

void QmlField::setLength(int length)
{
    if (!writable("length"))
        return;
    m_field->setLength(length);
    emit lengthChanged();
}

QString QmlField::name() const
{
    return m_field ? m_field->name() : QString();
}

void QmlField::setName(const QString &name)
{
    if (!writable("name"))
        return;
    m_field->setName(name);
    emit nameChanged();
}

int QmlField::listCount(QQmlListProperty<QmlField> *list)
{
    const auto *fields = static_cast<const QList<std::shared_ptr<QGVImpl::FieldImpl>> *>(list->data);
    return fields ? fields->size() : 0;
}

QmlField *QmlField::listAt(QQmlListProperty<QmlField> *list, int index)
{
    const auto *fields = static_cast<const QList<std::shared_ptr<QGVImpl::FieldImpl>> *>(list->data);
    // A bad index gives null: with 3 fields, 0 to 2 are valid and 3 is refused.
    if (!fields || index < 0 || index >= fields->size())
        return nullptr;
    // The wrapper has no parent to delete it, so the JavaScript engine is made responsible for
    // that.
    auto *field = new QmlField(fields->at(index), nullptr);
    QQmlEngine::setObjectOwnership(field, QQmlEngine::JavaScriptOwnership);
    return field;
}
