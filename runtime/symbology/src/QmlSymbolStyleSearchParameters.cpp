/*
 * Gives QML the search parameters of a symbol style and the single results a search finds. The
 * parameters class writes through two helpers: setList() for the string lists, which also watches
 * whether the whole set turns empty or not, and setFlag() for the strict-match switches, which
 * stays silent when nothing changes. Both classes keep their values in the core object, so
 * wrappers over one core object see the same state. Parameters always have a core object, whereas
 * a result may have none and then answers with empty values.
 */
#include "QmlSymbolStyleSearchParameters.h"

#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"
#include "SymbolStyleImpl.h"

#include <QQmlEngine>

using QGVImpl::SymbolStyleSearchParametersImpl;

QmlSymbolStyleSearchParameters::QmlSymbolStyleSearchParameters(QObject *parent)
    : QmlSymbolStyleSearchParameters(std::make_shared<SymbolStyleSearchParametersImpl>(), parent)
{ }

// A null core is replaced by a fresh one, so m_impl is never null and the accessors below use it
// without a check.
QmlSymbolStyleSearchParameters::QmlSymbolStyleSearchParameters(
    const std::shared_ptr<SymbolStyleSearchParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<SymbolStyleSearchParametersImpl>())
{ }

QmlSymbolStyleSearchParameters::~QmlSymbolStyleSearchParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSymbolStyleSearchParameters::rtObjectImplSP() const
{
    return m_impl;
}

// Takes the core setter and the matching change signal as member pointers, so that the list
// properties share one notification rule. The list's own signal is emitted even for an equal
// value; emptyChanged only when emptiness flips. If a first name makes empty() go from true to
// false, both signals are emitted; replacing that name with another emits namesChanged alone.
template<typename Setter>
void QmlSymbolStyleSearchParameters::setList(
    Setter setter, const QStringList &value, void (QmlSymbolStyleSearchParameters::*signal)())
{
    // Read before the setter runs, as the old state cannot be recovered afterwards.
    const bool wasEmpty = m_impl->empty();
    ((*m_impl).*setter)(value);
    emit(this->*signal)();
    if (wasEmpty != m_impl->empty())
        emit emptyChanged();
}

// Setting the current value again returns before the setter and the signal, which stops binding
// loops from echoing. It does not emit emptyChanged, so it relies on the flags having no part in
// empty().
template<typename Getter, typename Setter>
void QmlSymbolStyleSearchParameters::setFlag(
    Getter getter, Setter setter, bool value, void (QmlSymbolStyleSearchParameters::*signal)())
{
    if (((*m_impl).*getter)() == value)
        return;
    ((*m_impl).*setter)(value);
    emit(this->*signal)();
}

QStringList QmlSymbolStyleSearchParameters::categories() const
{
    return m_impl->categories();
}

void QmlSymbolStyleSearchParameters::setCategories(const QStringList &value)
{
    setList(&SymbolStyleSearchParametersImpl::setCategories, value,
        &QmlSymbolStyleSearchParameters::categoriesChanged);
}

QStringList QmlSymbolStyleSearchParameters::keys() const
{
    return m_impl->keys();
}

void QmlSymbolStyleSearchParameters::setKeys(const QStringList &value)
{
    setList(&SymbolStyleSearchParametersImpl::setKeys, value, &QmlSymbolStyleSearchParameters::keysChanged);
}

QStringList QmlSymbolStyleSearchParameters::names() const
{
    return m_impl->names();
}

void QmlSymbolStyleSearchParameters::setNames(const QStringList &value)
{
    setList(&SymbolStyleSearchParametersImpl::setNames, value, &QmlSymbolStyleSearchParameters::namesChanged);
}

QStringList QmlSymbolStyleSearchParameters::symbolClasses() const
{
    return m_impl->symbolClasses();
}

void QmlSymbolStyleSearchParameters::setSymbolClasses(const QStringList &value)
{
    setList(&SymbolStyleSearchParametersImpl::setSymbolClasses, value,
        &QmlSymbolStyleSearchParameters::symbolClassesChanged);
}

QStringList QmlSymbolStyleSearchParameters::tags() const
{
    return m_impl->tags();
}

void QmlSymbolStyleSearchParameters::setTags(const QStringList &value)
{
    setList(&SymbolStyleSearchParametersImpl::setTags, value, &QmlSymbolStyleSearchParameters::tagsChanged);
}

bool QmlSymbolStyleSearchParameters::categoriesStrictlyMatch() const
{
    return m_impl->isCategoriesStrictlyMatch();
}

void QmlSymbolStyleSearchParameters::setCategoriesStrictlyMatch(bool value)
{
    // Getter, setter and signal must belong to the same flag: the value is compared through the
    // first and written through the second, so a mix-up would drop real changes or announce the
    // wrong property.
    setFlag(&SymbolStyleSearchParametersImpl::isCategoriesStrictlyMatch,
        &SymbolStyleSearchParametersImpl::setCategoriesStrictlyMatch, value,
        &QmlSymbolStyleSearchParameters::categoriesStrictlyMatchChanged);
}

bool QmlSymbolStyleSearchParameters::keysStrictlyMatch() const
{
    return m_impl->isKeysStrictlyMatch();
}

void QmlSymbolStyleSearchParameters::setKeysStrictlyMatch(bool value)
{
    setFlag(&SymbolStyleSearchParametersImpl::isKeysStrictlyMatch,
        &SymbolStyleSearchParametersImpl::setKeysStrictlyMatch, value,
        &QmlSymbolStyleSearchParameters::keysStrictlyMatchChanged);
}

bool QmlSymbolStyleSearchParameters::namesStrictlyMatch() const
{
    return m_impl->isNamesStrictlyMatch();
}

void QmlSymbolStyleSearchParameters::setNamesStrictlyMatch(bool value)
{
    setFlag(&SymbolStyleSearchParametersImpl::isNamesStrictlyMatch,
        &SymbolStyleSearchParametersImpl::setNamesStrictlyMatch, value,
        &QmlSymbolStyleSearchParameters::namesStrictlyMatchChanged);
}

bool QmlSymbolStyleSearchParameters::symbolClassesStrictlyMatch() const
{
    return m_impl->isSymbolClassesStrictlyMatch();
}

void QmlSymbolStyleSearchParameters::setSymbolClassesStrictlyMatch(bool value)
{
    setFlag(&SymbolStyleSearchParametersImpl::isSymbolClassesStrictlyMatch,
        &SymbolStyleSearchParametersImpl::setSymbolClassesStrictlyMatch, value,
        &QmlSymbolStyleSearchParameters::symbolClassesStrictlyMatchChanged);
}

bool QmlSymbolStyleSearchParameters::tagsStrictlyMatch() const
{
    return m_impl->isTagsStrictlyMatch();
}

void QmlSymbolStyleSearchParameters::setTagsStrictlyMatch(bool value)
{
    setFlag(&SymbolStyleSearchParametersImpl::isTagsStrictlyMatch,
        &SymbolStyleSearchParametersImpl::setTagsStrictlyMatch, value,
        &QmlSymbolStyleSearchParameters::tagsStrictlyMatchChanged);
}

bool QmlSymbolStyleSearchParameters::empty() const
{
    // Asked of the core at each read and not cached here; setList() does the announcing.
    return m_impl->empty();
}

// The core result is kept as given, null included, so the getters below check it before use.
QmlSymbolStyleSearchResult::QmlSymbolStyleSearchResult(
    const std::shared_ptr<QGVImpl::SymbolStyleSearchResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlSymbolStyleSearchResult::~QmlSymbolStyleSearchResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSymbolStyleSearchResult::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlSymbolStyleSearchResult::category() const
{
    return m_impl ? m_impl->category() : QString();
}

QString QmlSymbolStyleSearchResult::key() const
{
    return m_impl ? m_impl->key() : QString();
}

QString QmlSymbolStyleSearchResult::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlSymbolStyleSearchResult::symbolClass() const
{
    return m_impl ? m_impl->symbolClass() : QString();
}

QStringList QmlSymbolStyleSearchResult::tags() const
{
    return m_impl ? m_impl->tags() : QStringList();
}

QmlSymbol *QmlSymbolStyleSearchResult::symbol() const
{
    // Each read builds a new wrapper owned by JavaScript, so two reads do not compare equal in a
    // script; keep the returned object instead of reading again. Null comes back without a core
    // result and whenever the factory gives no wrapper.
    return m_impl ? QmlSymbolFactory::create(m_impl->symbol()) : nullptr;
}
