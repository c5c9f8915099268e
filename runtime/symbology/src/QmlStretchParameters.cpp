/*
 * Wraps the core stretch parameter kinds for QML and picks the right wrapper for a given core
 * object. The base class holds the shared core pointer, and each kind casts it back to its own
 * class whenever a property is read or written. Setters skip equal values, then store and signal.
 * The factory goes the other way: it asks the core object for its kind, casts to it and returns a
 * fresh wrapper over the same object.
 */
#include "QmlStretchParameters.h"

#include "QmlJavaScriptOwned.h"
#include "StretchParametersImpl.h"

using namespace QGVImpl;

QmlStretchParameters::QmlStretchParameters(
    const std::shared_ptr<StretchParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlStretchParameters::~QmlStretchParameters() = default;

const ObjectImpl *QmlStretchParameters::rtObject() const
{
    // The conversion to ObjectImpl needs the full class definition, which the header only forward
    // declares, so this body belongs here.
    return rtStretchParametersImpl();
}

ObjectImpl *QmlStretchParameters::rtObject()
{
    return rtStretchParametersImpl();
}

std::shared_ptr<ObjectImpl> QmlStretchParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::StretchParametersType QmlStretchParameters::stretchParametersType() const
{
    // The cast carries the core number over unchanged, so the QML enum must number the kinds as
    // the core does.
    return m_impl ? QmlEnums::StretchParametersType(m_impl->stretchParametersType())
                  : QmlEnums::StretchParametersType::StretchParametersTypeUnknown;
}

// Decides for the list setters whether a write is a change. Order matters: [0, 10] against [10, 0]
// already differs at index 0, while two empty lists skip the loop and are the same.
bool QmlStretchParameters::sameValues(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // Plain equality: a NaN on either side differs.
        if (!(a.at(i) == b.at(i)))
            return false;
    }
    return true;
}

// Starts from a fresh core object, so parameters created in QML share nothing until they are
// handed on.
QmlMinMaxStretchParameters::QmlMinMaxStretchParameters(QObject *parent)
    : QmlMinMaxStretchParameters(std::make_shared<MinMaxStretchParametersImpl>(), parent)
{ }

QmlMinMaxStretchParameters::QmlMinMaxStretchParameters(
    const std::shared_ptr<MinMaxStretchParametersImpl> &impl, QObject *parent)
    : QmlStretchParameters(impl, parent)
{ }

QmlMinMaxStretchParameters::~QmlMinMaxStretchParameters() = default;

MinMaxStretchParametersImpl *QmlMinMaxStretchParameters::impl() const
{
    // The temporary shared pointer ends with this statement, but the raw pointer stays valid
    // because the base member still holds the object.
    return dynamic_cast<MinMaxStretchParametersImpl *>(rtStretchParametersImplSP().get());
}

QList<double> QmlMinMaxStretchParameters::minValues() const
{
    return impl() ? impl()->minValues() : QList<double>();
}

void QmlMinMaxStretchParameters::setMinValues(const QList<double> &values)
{
    // Writing [0, 5] over [0, 5] stops here, while [0, 6] is stored and signalled. A list holding
    // a NaN is stored and signalled even when written twice.
    if (!impl() || sameValues(impl()->minValues(), values))
        return;
    impl()->setMinValues(values);
    emit minValuesChanged();
}

QList<double> QmlMinMaxStretchParameters::maxValues() const
{
    return impl() ? impl()->maxValues() : QList<double>();
}

void QmlMinMaxStretchParameters::setMaxValues(const QList<double> &values)
{
    if (!impl() || sameValues(impl()->maxValues(), values))
        return;
    impl()->setMaxValues(values);
    emit maxValuesChanged();
}

QmlPercentClipStretchParameters::QmlPercentClipStretchParameters(QObject *parent)
    : QmlPercentClipStretchParameters(std::make_shared<PercentClipStretchParametersImpl>(), parent)
{ }

QmlPercentClipStretchParameters::QmlPercentClipStretchParameters(
    const std::shared_ptr<PercentClipStretchParametersImpl> &impl, QObject *parent)
    : QmlStretchParameters(impl, parent)
{ }

QmlPercentClipStretchParameters::~QmlPercentClipStretchParameters() = default;

PercentClipStretchParametersImpl *QmlPercentClipStretchParameters::impl() const
{
    // Null only when the wrapper was built over a null pointer, as the constructors accept no
    // other kind.
    return dynamic_cast<PercentClipStretchParametersImpl *>(rtStretchParametersImplSP().get());
}

double QmlPercentClipStretchParameters::min() const
{
    return impl() ? impl()->min() : 0.0;
}

void QmlPercentClipStretchParameters::setMin(double min)
{
    // Exact comparison without a tolerance: 2.0 over 2.0 is dropped, 2.0001 over 2.0 is a change,
    // and so is a NaN over a NaN.
    if (!impl() || impl()->min() == min)
        return;
    impl()->setMin(min);
    emit minChanged();
}

double QmlPercentClipStretchParameters::max() const
{
    return impl() ? impl()->max() : 0.0;
}

void QmlPercentClipStretchParameters::setMax(double max)
{
    // Tested against the stored max alone; writing max neither touches min nor emits its signal.
    if (!impl() || impl()->max() == max)
        return;
    impl()->setMax(max);
    emit maxChanged();
}

QmlStandardDeviationStretchParameters::QmlStandardDeviationStretchParameters(QObject *parent)
    : QmlStandardDeviationStretchParameters(
        std::make_shared<StandardDeviationStretchParametersImpl>(), parent)
{ }

QmlStandardDeviationStretchParameters::QmlStandardDeviationStretchParameters(
    const std::shared_ptr<StandardDeviationStretchParametersImpl> &impl, QObject *parent)
    : QmlStretchParameters(impl, parent)
{ }

QmlStandardDeviationStretchParameters::~QmlStandardDeviationStretchParameters() = default;

StandardDeviationStretchParametersImpl *QmlStandardDeviationStretchParameters::impl() const
{
    return dynamic_cast<StandardDeviationStretchParametersImpl *>(rtStretchParametersImplSP().get());
}

double QmlStandardDeviationStretchParameters::factor() const
{
    // A factor of 0.0 is also what a wrapper without a core object reads as.
    return impl() ? impl()->factor() : 0.0;
}

void QmlStandardDeviationStretchParameters::setFactor(double factor)
{
    // The null test has to come first, as the comparison reads through the pointer.
    if (!impl() || impl()->factor() == factor)
        return;
    impl()->setFactor(factor);
    emit factorChanged();
}

QmlHistogramEqualizationStretchParameters::QmlHistogramEqualizationStretchParameters(QObject *parent)
    : QmlHistogramEqualizationStretchParameters(
        std::make_shared<HistogramEqualizationStretchParametersImpl>(), parent)
{ }

QmlHistogramEqualizationStretchParameters::QmlHistogramEqualizationStretchParameters(
    const std::shared_ptr<HistogramEqualizationStretchParametersImpl> &impl, QObject *parent)
    : QmlStretchParameters(impl, parent)
{ }

QmlHistogramEqualizationStretchParameters::~QmlHistogramEqualizationStretchParameters() = default;

namespace {

// Casts to the concrete kind before wrapping, because the wrapper constructors take that kind's
// pointer. The wrapper gets no parent, so its lifetime is left to the script engine. If the
// reported kind and the actual class disagree, the cast gives null and no wrapper is made.
template<typename Wrapper, typename Impl>
QmlStretchParameters *stretchAdopt(const std::shared_ptr<StretchParametersImpl> &parameters)
{
    auto kind = std::dynamic_pointer_cast<Impl>(parameters);
    return kind ? javaScriptOwned(new Wrapper(kind, nullptr)) : nullptr;
}

} // namespace

QmlStretchParameters *QmlStretchParametersFactory::create(
    const std::shared_ptr<StretchParametersImpl> &parameters)
{
    if (!parameters)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::StretchParametersType;
    // A new kind needs a case here as well as its wrapper class; until then it falls to the
    // default and QML gets null.
    switch (parameters->stretchParametersType()) {
    case Type::StretchParametersTypeMinMaxStretchParameters:
        return stretchAdopt<QmlMinMaxStretchParameters, MinMaxStretchParametersImpl>(parameters);
    case Type::StretchParametersTypeStandardDeviationStretchParameters:
        return stretchAdopt<QmlStandardDeviationStretchParameters, StandardDeviationStretchParametersImpl>(
            parameters);
    case Type::StretchParametersTypeHistogramEqualizationStretchParameters:
        return stretchAdopt<QmlHistogramEqualizationStretchParameters,
            HistogramEqualizationStretchParametersImpl>(parameters);
    case Type::StretchParametersTypePercentClipStretchParameters:
        return stretchAdopt<QmlPercentClipStretchParameters, PercentClipStretchParametersImpl>(parameters);
    default:
        return nullptr;
    }
}
