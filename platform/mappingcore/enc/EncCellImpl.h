#pragma once

#include "LoadableImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

struct ChartContent;
class EncDatasetImpl;

// One S-57 chart cell, by its ".000" path or by a dataset of a loaded exchange set (the path wins when
// both are set). Loading reads the cell through GDAL's S57 driver; a cell GDAL cannot open fails the load
// with GDAL's message.
class EncCellImpl : public LoadableImpl
{
    Q_OBJECT

public:
    EncCellImpl();
    ~EncCellImpl() override;

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    std::shared_ptr<EncDatasetImpl> dataset() const { return m_dataset; }
    void setDataset(const std::shared_ptr<EncDatasetImpl> &dataset) { m_dataset = dataset; }

    // The cell's objects and extent once loaded; null before.
    std::shared_ptr<const ChartContent> content() const { return m_content; }

protected:
    void loadContent(const LoadDone &done) override;

private:
    QString m_path;
    std::shared_ptr<EncDatasetImpl> m_dataset;
    std::shared_ptr<const ChartContent> m_content;
};

} // namespace QGVImpl
