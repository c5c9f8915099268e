#pragma once

#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;

// One chart of a loaded exchange set, as its catalogue describes it: the cell's base name, the volume,
// the catalogue's bounds (else the cell's extent) and comment; authorized when GDAL opens the cell.
class EncDatasetImpl : public ObjectImpl
{
    Q_OBJECT

public:
    struct Description
    {
        QString name;
        QString volumeName;
        QString description;
        bool authorized = false;
        std::shared_ptr<EnvelopeImpl> extent;
        QString path;
    };

    explicit EncDatasetImpl(const Description &description);
    ~EncDatasetImpl() override;

    QString name() const { return m_description.name; }
    QString volumeName() const { return m_description.volumeName; }
    QString description() const { return m_description.description; }
    bool authorized() const { return m_description.authorized; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_description.extent; }
    // The cell file, absolute.
    QString path() const { return m_description.path; }

private:
    Description m_description;
};

} // namespace QGVImpl
