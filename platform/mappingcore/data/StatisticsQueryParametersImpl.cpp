/*
 * Defines the constructor and destructor here, where the classes that the header only declares are
 * complete.
 */
#include "StatisticsQueryParametersImpl.h"

#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "StatisticDefinitionImpl.h"
#include "TimeExtentImpl.h"

namespace QGVImpl {

StatisticsQueryParametersImpl::StatisticsQueryParametersImpl() = default;

StatisticsQueryParametersImpl::~StatisticsQueryParametersImpl() = default;

} // namespace QGVImpl
