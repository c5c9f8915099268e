/*
 * Declares two QML-facing wrappers around a symbol style search: one that the app fills with
 * criteria and one that presents a single match. Neither has value fields of its own; each holds
 * one shared pointer to a runtime object, which C++ code can take out through the rt accessors.
 * The criteria can be written and report changes through signals, while a result has only constant
 * properties and declares no signals.
 */
#pragma once

#include "QmlObject.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough for holding and returning these pointers. Turning one into a
// pointer to ObjectImpl needs the full class, so that cannot be done inline here.
class SymbolStyleSearchParametersImpl;
class SymbolStyleSearchResultImpl;
} // namespace QGVImpl

class QmlSymbol;

// The criteria of a symbol search ("SymbolStyleSearchParameters"). The five lists emit on every write (the
// app may set the same list to search again); emptyChanged follows when the lists turn all empty or not.
class QmlSymbolStyleSearchParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList categories READ categories WRITE setCategories NOTIFY categoriesChanged)
    Q_PROPERTY(QStringList keys READ keys WRITE setKeys NOTIFY keysChanged)
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY namesChanged)
    Q_PROPERTY(
        QStringList symbolClasses READ symbolClasses WRITE setSymbolClasses NOTIFY symbolClassesChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(bool categoriesStrictlyMatch READ categoriesStrictlyMatch WRITE setCategoriesStrictlyMatch
            NOTIFY categoriesStrictlyMatchChanged)
    Q_PROPERTY(bool keysStrictlyMatch READ keysStrictlyMatch WRITE setKeysStrictlyMatch NOTIFY
            keysStrictlyMatchChanged)
    Q_PROPERTY(bool namesStrictlyMatch READ namesStrictlyMatch WRITE setNamesStrictlyMatch NOTIFY
            namesStrictlyMatchChanged)
    Q_PROPERTY(bool symbolClassesStrictlyMatch READ symbolClassesStrictlyMatch WRITE
            setSymbolClassesStrictlyMatch NOTIFY symbolClassesStrictlyMatchChanged)
    Q_PROPERTY(bool tagsStrictlyMatch READ tagsStrictlyMatch WRITE setTagsStrictlyMatch NOTIFY
            tagsStrictlyMatchChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

public:
    // The parent is optional, so QML can build the object without arguments, as a creatable type
    // requires.
    explicit QmlSymbolStyleSearchParameters(QObject *parent = nullptr);
    // Wraps criteria that already exist. The parent has no default, so a C++ caller must decide
    // who owns the wrapper.
    QmlSymbolStyleSearchParameters(
        const std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl> &impl, QObject *parent);
    ~QmlSymbolStyleSearchParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is for use on the spot: it does not keep the object alive. A const wrapper
    // still gives write access to it.
    QGVImpl::SymbolStyleSearchParametersImpl *rtSymbolStyleSearchParametersImpl() const
    {
        return m_impl.get();
    }
    // Take this one when the criteria must outlive the wrapper, since the copy shares ownership.
    std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl> rtSymbolStyleSearchParametersImplSP() const
    {
        return m_impl;
    }

    QStringList categories() const;
    void setCategories(const QStringList &value);
    QStringList keys() const;
    void setKeys(const QStringList &value);
    QStringList names() const;
    void setNames(const QStringList &value);
    QStringList symbolClasses() const;
    void setSymbolClasses(const QStringList &value);
    QStringList tags() const;
    void setTags(const QStringList &value);
    bool categoriesStrictlyMatch() const;
    void setCategoriesStrictlyMatch(bool value);
    bool keysStrictlyMatch() const;
    void setKeysStrictlyMatch(bool value);
    bool namesStrictlyMatch() const;
    void setNamesStrictlyMatch(bool value);
    bool symbolClassesStrictlyMatch() const;
    void setSymbolClassesStrictlyMatch(bool value);
    bool tagsStrictlyMatch() const;
    void setTagsStrictlyMatch(bool value);
    // There is no WRITE accessor, so QML can read this but not assign it.
    bool empty() const;

signals:
    void categoriesChanged();
    void keysChanged();
    void namesChanged();
    void symbolClassesChanged();
    void tagsChanged();
    void categoriesStrictlyMatchChanged();
    void keysStrictlyMatchChanged();
    void namesStrictlyMatchChanged();
    void symbolClassesStrictlyMatchChanged();
    void tagsStrictlyMatchChanged();
    void emptyChanged();

private:
    // Takes no getter, unlike setFlag, so a list write is not handed the old value to compare
    // with. The signal comes as a member pointer, which lets one body serve properties that differ
    // only in setter and signal.
    template<typename Setter>
    void setList(Setter setter, const QStringList &value, void (QmlSymbolStyleSearchParameters::*signal)());
    // The additional getter gives the body the current flag to compare with the new one.
    template<typename Getter, typename Setter>
    void setFlag(Getter getter, Setter setter, bool value, void (QmlSymbolStyleSearchParameters::*signal)());

    std::shared_ptr<QGVImpl::SymbolStyleSearchParametersImpl> m_impl;
};

// One symbol a search found ("SymbolStyleSearchResult"); read-only. symbol is a new wrapper per read.
class QmlSymbolStyleSearchResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString symbolClass READ symbolClass CONSTANT)
    Q_PROPERTY(QStringList tags READ tags CONSTANT)
    Q_PROPERTY(QmlSymbol *symbol READ symbol CONSTANT)

public:
    // The only constructor declared needs a runtime result, so QML cannot create this type; it is
    // registered as uncreatable.
    QmlSymbolStyleSearchResult(
        const std::shared_ptr<QGVImpl::SymbolStyleSearchResultImpl> &impl, QObject *parent);
    ~QmlSymbolStyleSearchResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SymbolStyleSearchResultImpl *rtSymbolStyleSearchResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SymbolStyleSearchResultImpl> rtSymbolStyleSearchResultImplSP() const
    {
        return m_impl;
    }

    // These properties are CONSTANT, so QML bindings do not watch them. The values must stay the
    // same for the life of the wrapper.
    QString category() const;
    QString key() const;
    QString name() const;
    QString symbolClass() const;
    QStringList tags() const;
    QmlSymbol *symbol() const;

private:
    // Shared ownership lets a found result stay valid in C++ code after its QML wrapper has been
    // destroyed.
    std::shared_ptr<QGVImpl::SymbolStyleSearchResultImpl> m_impl;
};
