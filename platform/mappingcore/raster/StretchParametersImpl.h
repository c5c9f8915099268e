#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>

#include <cmath>

namespace QGVImpl {

// How a stretch renderer finds each band's range; the kinds below. Values are stored as given.
class StretchParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~StretchParametersImpl() override;
    virtual Qelvo::TerrikRuntime::StretchParametersType stretchParametersType() const = 0;

protected:
    StretchParametersImpl();
};

// The range of band i is [minValues[i], maxValues[i]]; a band beyond either list, or a value that is no
// number, takes the band's own minimum and maximum.
class MinMaxStretchParametersImpl : public StretchParametersImpl
{
    Q_OBJECT

public:
    MinMaxStretchParametersImpl();
    ~MinMaxStretchParametersImpl() override;
    Qelvo::TerrikRuntime::StretchParametersType stretchParametersType() const override
    {
        return Qelvo::TerrikRuntime::StretchParametersType::StretchParametersTypeMinMaxStretchParameters;
    }
    QList<double> minValues() const { return m_minValues; }
    void setMinValues(const QList<double> &values) { m_minValues = values; }
    QList<double> maxValues() const { return m_maxValues; }
    void setMaxValues(const QList<double> &values) { m_maxValues = values; }

private:
    QList<double> m_minValues;
    QList<double> m_maxValues;
};

// The range cuts min percent of the cells off the low end and max percent off the high end of the band's
// histogram (values outside 0-100 count as 0).
class PercentClipStretchParametersImpl : public StretchParametersImpl
{
    Q_OBJECT

public:
    PercentClipStretchParametersImpl();
    ~PercentClipStretchParametersImpl() override;
    Qelvo::TerrikRuntime::StretchParametersType stretchParametersType() const override
    {
        return Qelvo::TerrikRuntime::StretchParametersType::StretchParametersTypePercentClipStretchParameters;
    }
    double min() const { return m_min; }
    void setMin(double min) { m_min = min; }
    double max() const { return m_max; }
    void setMax(double max) { m_max = max; }

private:
    double m_min = 0.0;
    double m_max = 0.0;
};

// The range is mean -/+ factor times the band's population standard deviation.
class StandardDeviationStretchParametersImpl : public StretchParametersImpl
{
    Q_OBJECT

public:
    StandardDeviationStretchParametersImpl();
    ~StandardDeviationStretchParametersImpl() override;
    Qelvo::TerrikRuntime::StretchParametersType stretchParametersType() const override
    {
        return Qelvo::TerrikRuntime::StretchParametersType::
            StretchParametersTypeStandardDeviationStretchParameters;
    }
    double factor() const { return m_factor; }
    void setFactor(double factor) { m_factor = factor; }

private:
    double m_factor = 2.0;
};

// Each band's values go through its cumulative histogram, so every output level holds about as many cells.
class HistogramEqualizationStretchParametersImpl : public StretchParametersImpl
{
    Q_OBJECT

public:
    HistogramEqualizationStretchParametersImpl();
    ~HistogramEqualizationStretchParametersImpl() override;
    Qelvo::TerrikRuntime::StretchParametersType stretchParametersType() const override
    {
        return Qelvo::TerrikRuntime::StretchParametersType::
            StretchParametersTypeHistogramEqualizationStretchParameters;
    }
};

} // namespace QGVImpl
