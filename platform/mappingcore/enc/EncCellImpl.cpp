/*
 * Loads one chart cell by choosing its file, having GdalAccess read it and keeping the result for
 * content(). Each way out of the load calls done once, with an error or with null.
 */
#include "EncCellImpl.h"

#include "EncDatasetImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"

namespace QGVImpl {

EncCellImpl::EncCellImpl() = default;

EncCellImpl::~EncCellImpl() = default;

void EncCellImpl::loadContent(const LoadDone &done)
{
    using Qelvo::TerrikRuntime::ExtendedErrorType;
    const QString file = !m_path.isEmpty() ? m_path : m_dataset ? m_dataset->path() : QString();
    if (file.isEmpty()) {
        done(std::make_shared<ErrorImpl>(
            QStringLiteral("The ENC cell has no path"), ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    // The cell is read into a local object and kept only on success, so a failed read leaves
    // m_content as it was.
    auto content = std::make_shared<ChartContent>();
    QString error;
    if (!GdalAccess::readChartCell(file, content.get(), &error)) {
        done(std::make_shared<ErrorImpl>(error, ExtendedErrorType::ExtendedErrorTypeFileIOError, file));
        return;
    }
    // Set before done(), so that whoever it notifies already finds content() filled.
    m_content = content;
    done(nullptr);
}

} // namespace QGVImpl
