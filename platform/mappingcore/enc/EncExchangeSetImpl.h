#pragma once

#include "LoadableImpl.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class EncDatasetImpl;

// An exchange set named by the paths of its CATALOG.031 files. Loading reads every catalogue (all must
// read); each ".000" entry is a dataset, a README.TXT entry the readme. Entries naming files outside the
// catalogue's folder are left out, and a cell GDAL cannot open is a dataset that is not authorized; both
// are reported through errorOccurred and do not fail the load.
class EncExchangeSetImpl : public LoadableImpl
{
    Q_OBJECT

public:
    EncExchangeSetImpl();
    ~EncExchangeSetImpl() override;

    QStringList paths() const { return m_paths; }
    void setPaths(const QStringList &paths) { m_paths = paths; }
    // Empty before loading.
    QList<std::shared_ptr<EncDatasetImpl>> datasets() const { return m_datasets; }
    // The README.TXT path of the last catalogue naming one; empty when none does.
    QString readme() const { return m_readme; }

    // The datasets of one catalogue's bytes, whose entries resolve inside folder; for the loader and fuzzing.
    static bool readCatalogue(const QByteArray &bytes, const QString &folder,
        QList<std::shared_ptr<EncDatasetImpl>> *datasets, QString *readme, QStringList *warnings,
        QString *error);

protected:
    void loadContent(const LoadDone &done) override;

private:
    QStringList m_paths;
    QList<std::shared_ptr<EncDatasetImpl>> m_datasets;
    QString m_readme;
};

} // namespace QGVImpl
