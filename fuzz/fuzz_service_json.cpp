// Service, layer and schema descriptions from JSON: the first byte chooses the description, the rest is
// the text. A text that reads must write a text that reads again, and from the second round trip on the
// text must stay the same.
#include "DomainImpl.h"
#include "FeatureServiceCapabilitiesImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "IdInfoImpl.h"
#include "LayerTimeInfoImpl.h"
#include "MapServiceCapabilitiesImpl.h"
#include "RelationshipInfoImpl.h"
#include "ServiceDocumentInfoImpl.h"
#include "ServiceTimeInfoImpl.h"
#include "SyncCapabilitiesImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"
#include "TerrikFeatureServiceInfoImpl.h"
#include "TerrikImageServiceInfoImpl.h"
#include "TerrikMapServiceInfoImpl.h"
#include "TerrikMapServiceSublayerInfoImpl.h"
#include "TileInfoImpl.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace QGVImpl;

namespace {

using Form = std::function<bool(const QString &json, QString *text)>;

// T needs a static fromJson whose result tests false when the text can't be read and otherwise
// points to an object with toJson. On false, *text is left as it was.
template<typename T>
Form serviceJsonForm()
{
    return [](const QString &json, QString *text) {
        const auto description = T::fromJson(json);
        if (!description)
            return false;
        *text = description->toJson();
        return true;
    };
}

const std::vector<Form> &serviceJsonForms()
{
    // The order is part of the input format: the first byte modulo the 18 entries is the index, so
    // byte 20 picks entry 2, TerrikImageServiceInfoImpl. Inserting, removing or reordering entries
    // changes what saved inputs test.
    static const std::vector<Form> forms { serviceJsonForm<TerrikMapServiceInfoImpl>(),
        serviceJsonForm<TerrikFeatureServiceInfoImpl>(), serviceJsonForm<TerrikImageServiceInfoImpl>(),
        serviceJsonForm<TerrikFeatureLayerInfoImpl>(), serviceJsonForm<TerrikMapServiceSublayerInfoImpl>(),
        serviceJsonForm<DomainImpl>(), serviceJsonForm<FeatureTypeImpl>(),
        serviceJsonForm<FeatureSubtypeImpl>(), serviceJsonForm<FeatureTemplateImpl>(),
        serviceJsonForm<RelationshipInfoImpl>(), serviceJsonForm<LayerTimeInfoImpl>(),
        serviceJsonForm<ServiceTimeInfoImpl>(), serviceJsonForm<TileInfoImpl>(),
        serviceJsonForm<ServiceDocumentInfoImpl>(), serviceJsonForm<SyncCapabilitiesImpl>(),
        serviceJsonForm<FeatureServiceCapabilitiesImpl>(), serviceJsonForm<MapServiceCapabilitiesImpl>(),
        serviceJsonForm<IdInfoImpl>() };
    return forms;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so that the application object outlives this call and is there for every later
    // input.
    static QCoreApplication app(*argc, *argv);
    // Members that hold no 64-bit integer are reported; the fuzzer makes many.
    QLoggingCategory::setFilterRules(QStringLiteral("Qelvo.TerrikRuntime.Core.Descriptions.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a first byte there is no form to choose, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    const auto &forms = serviceJsonForms();
    const Form &form = forms.at(data[0] % forms.size());
    // A one-byte input gives an empty text. Bytes that aren't valid UTF-8 become replacement
    // characters, so they still reach the parser.
    const QString json = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QString first;
    // Refusing outside text is a normal result; only text written by toJson must be readable.
    if (!form(json, &first))
        return 0;
    QString second;
    QString third;
    // The || order matters: second is filled before it is read. first may differ from second,
    // since the first reading may normalize the input; only second and third must match. The abort
    // makes the fuzzer report the input as a crash.
    if (!form(first, &second) || !form(second, &third) || second != third)
        std::abort();
    return 0;
}
