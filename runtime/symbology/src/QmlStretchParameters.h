/*
 * Declares the QML side of raster stretch settings: a base that owns a share of one core object, a
 * subclass for each kind with its typed properties, and a factory that chooses the subclass.
 * Values live in the core object rather than in the wrappers, so two wrappers over one object read
 * the same values. A change signal, however, comes only from the wrapper that was written through.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class StretchParametersImpl;
class MinMaxStretchParametersImpl;
class PercentClipStretchParametersImpl;
class StandardDeviationStretchParametersImpl;
class HistogramEqualizationStretchParametersImpl;
} // namespace QGVImpl

// Base of the stretch parameter kinds ("StretchParameters", not creatable). Not one-to-one: wrappers of
// one core object share it.
class QmlStretchParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::StretchParametersType stretchParametersType READ stretchParametersType CONSTANT)

public:
    // The pointer may be null; the type then reads as unknown, and the properties of the kinds
    // read as defaults and ignore writes.
    QmlStretchParameters(const std::shared_ptr<QGVImpl::StretchParametersImpl> &impl, QObject *parent);
    ~QmlStretchParameters() override;

    // A borrowed pointer, valid as long as this wrapper or another holder keeps the core object.
    virtual const QGVImpl::StretchParametersImpl *rtStretchParametersImpl() const { return m_impl.get(); }
    virtual QGVImpl::StretchParametersImpl *rtStretchParametersImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // For callers that keep the core object beyond the wrapper's life, such as another core object
    // that stores it.
    std::shared_ptr<QGVImpl::StretchParametersImpl> rtStretchParametersImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::StretchParametersImpl> rtStretchParametersImplSP() { return m_impl; }

    QmlEnums::StretchParametersType stretchParametersType() const;

    // Same length and equal elements in order; a NaN anywhere is a difference.
    static bool sameValues(const QList<double> &a, const QList<double> &b);

private:
    // Set in the constructor and not replaced afterwards, which is why the type can be a CONSTANT
    // property.
    std::shared_ptr<QGVImpl::StretchParametersImpl> m_impl;
};

// Ranges given per band ("MinMaxStretchParameters").
class QmlMinMaxStretchParameters : public QmlStretchParameters
{
    Q_OBJECT

    Q_PROPERTY(QList<double> minValues READ minValues WRITE setMinValues NOTIFY minValuesChanged)
    Q_PROPERTY(QList<double> maxValues READ maxValues WRITE setMaxValues NOTIFY maxValuesChanged)

public:
    explicit QmlMinMaxStretchParameters(QObject *parent = nullptr);
    // Takes the exact kind, so a mismatched core object is refused at compile time.
    QmlMinMaxStretchParameters(
        const std::shared_ptr<QGVImpl::MinMaxStretchParametersImpl> &impl, QObject *parent);
    ~QmlMinMaxStretchParameters() override;

    // Returns a list by value; changing the returned list does not alter the parameters until it
    // is passed to the setter.
    QList<double> minValues() const;
    // Replaces the whole list, and signals only if sameValues finds a difference. The length is
    // not compared with that of the max values.
    void setMinValues(const QList<double> &values);
    QList<double> maxValues() const;
    void setMaxValues(const QList<double> &values);

signals:
    void minValuesChanged();
    void maxValuesChanged();

private:
    // The core object as this kind. It is not const even from a const method, so getters and
    // setters can share one helper.
    QGVImpl::MinMaxStretchParametersImpl *impl() const;
};

// Clip percentages of the histogram ("PercentClipStretchParameters").
class QmlPercentClipStretchParameters : public QmlStretchParameters
{
    Q_OBJECT

    Q_PROPERTY(double min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged)

public:
    explicit QmlPercentClipStretchParameters(QObject *parent = nullptr);
    QmlPercentClipStretchParameters(
        const std::shared_ptr<QGVImpl::PercentClipStretchParametersImpl> &impl, QObject *parent);
    ~QmlPercentClipStretchParameters() override;

    double min() const;
    // Signals minChanged only when the number differs from the stored one.
    void setMin(double min);
    double max() const;
    void setMax(double max);

signals:
    void minChanged();
    void maxChanged();

private:
    // Casts anew at each call; the base member stays the single place where the pointer is kept.
    QGVImpl::PercentClipStretchParametersImpl *impl() const;
};

// A range of standard deviations around the mean ("StandardDeviationStretchParameters").
class QmlStandardDeviationStretchParameters : public QmlStretchParameters
{
    Q_OBJECT

    Q_PROPERTY(double factor READ factor WRITE setFactor NOTIFY factorChanged)

public:
    explicit QmlStandardDeviationStretchParameters(QObject *parent = nullptr);
    QmlStandardDeviationStretchParameters(
        const std::shared_ptr<QGVImpl::StandardDeviationStretchParametersImpl> &impl, QObject *parent);
    ~QmlStandardDeviationStretchParameters() override;

    double factor() const;
    // A NaN never equals the stored factor, so writing one signals each time.
    void setFactor(double factor);

signals:
    void factorChanged();

private:
    QGVImpl::StandardDeviationStretchParametersImpl *impl() const;
};

// Histogram equalization ("HistogramEqualizationStretchParameters"); no settings.
class QmlHistogramEqualizationStretchParameters : public QmlStretchParameters
{
    Q_OBJECT

public:
    explicit QmlHistogramEqualizationStretchParameters(QObject *parent = nullptr);
    // With no properties of its own, this kind needs no cast helper; the wrapper just carries the
    // core object and its type.
    QmlHistogramEqualizationStretchParameters(
        const std::shared_ptr<QGVImpl::HistogramEqualizationStretchParametersImpl> &impl, QObject *parent);
    ~QmlHistogramEqualizationStretchParameters() override;
};

// A new wrapper of the parameters' kind at every call, owned by the script engine; null for null or a kind
// it does not know.
class QmlStretchParametersFactory
{
public:
    // Deleted because the class is only a scope for the static function.
    QmlStretchParametersFactory() = delete;
    static QmlStretchParameters *create(const std::shared_ptr<QGVImpl::StretchParametersImpl> &parameters);
};
