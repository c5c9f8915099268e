/*
 * Registers the feature, attachment, table, related-query and edit-result types under the given
 * import URI. A type whose interface grew is registered again for the later version with a
 * matching revision, and types that mainly serve as property types follow at the end.
 */
#include "QmlTerrikDataRegistration.h"

#include "QmlAttachment.h"
#include "QmlAttachmentListModel.h"
#include "QmlEditResult.h"
#include "QmlFeatureEditResult.h"
#include "QmlFeatureSubtype.h"
#include "QmlFeatureTemplate.h"
#include "QmlFeatureType.h"
#include "QmlRegistration.h"
#include "QmlRelatedFeatureQueryResult.h"
#include "QmlRelatedQueryParameters.h"
#include "QmlRelationshipInfo.h"
#include "QmlServiceFeatureTable.h"
#include "QmlTerrikFeature.h"
#include "QmlTerrikFeatureLayerInfo.h"
#include "QmlTerrikFeatureTable.h"

void QmlTerrikDataRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    // Uncreatable, as the wrapper's constructor needs a core feature; QML receives instances from
    // C++ instead.
    R::uncreatable<QmlTerrikFeature>(uri, 0, "TerrikFeature");
    // The template argument is the revision exposed and equals the number after uri. Revision 1
    // brings in the members marked Q_REVISION(1), such as relateFeature(); without this line they
    // would stay hidden from QML.
    R::uncreatable<QmlTerrikFeature, 1>(uri, 1, "TerrikFeature");
    R::uncreatable<QmlAttachment>(uri, 0, "Attachment");
    R::uncreatable<QmlAttachment, 1>(uri, 1, "Attachment");
    R::uncreatable<QmlAttachment, 3>(uri, 3, "Attachment");
    R::uncreatable<QmlTerrikFeatureTable>(uri, 0, "TerrikFeatureTable");
    R::uncreatable<QmlTerrikFeatureTable, 1>(uri, 1, "TerrikFeatureTable");
    R::uncreatable<QmlTerrikFeatureTable, 3>(uri, 3, "TerrikFeatureTable");
    // First registered with 1, so nothing here offers this name at 0.
    R::creatable<QmlRelatedQueryParameters>(uri, 1, "RelatedQueryParameters");
    R::creatable<QmlRelatedQueryParameters, 3>(uri, 3, "RelatedQueryParameters");
    R::uncreatable<QmlRelatedFeatureQueryResult>(uri, 1, "RelatedFeatureQueryResult");
    R::creatable<QmlServiceFeatureTable>(uri, 0, "ServiceFeatureTable");
    R::creatable<QmlServiceFeatureTable, 1>(uri, 1, "ServiceFeatureTable");
    R::creatable<QmlServiceFeatureTable, 2>(uri, 2, "ServiceFeatureTable");
    R::creatable<QmlServiceFeatureTable, 3>(uri, 3, "ServiceFeatureTable");
    R::uncreatable<QmlEditResult>(uri, 0, "EditResult");
    R::uncreatable<QmlEditResult, 3>(uri, 3, "EditResult");
    R::uncreatable<QmlFeatureEditResult>(uri, 0, "FeatureEditResult");

    // Named by their own issues (service descriptions, list models); known here as property types.
    R::anonymous<QmlFeatureTemplate>(uri);
    R::anonymous<QmlFeatureType>(uri);
    R::anonymous<QmlFeatureSubtype>(uri);
    R::anonymous<QmlRelationshipInfo>(uri);
    R::anonymous<QmlTerrikFeatureLayerInfo>(uri);
    // Gets a name, unlike the anonymous types above, but still cannot be created in QML;
    // TerrikFeature hands it out through its attachments property.
    R::uncreatable<QmlAttachmentListModel>(uri, 0, "AttachmentListModel");
}
