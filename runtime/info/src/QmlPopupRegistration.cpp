/*
 * Registers the popup classes under the given module URI so that QML can name them. Several
 * classes appear more than once under one name, at increasing revisions, so that members marked
 * with a revision show only to QML that asks for that version.
 */
#include "QmlPopupRegistration.h"

#include "QmlPopup.h"
#include "QmlPopupAttachment.h"
#include "QmlPopupAttachmentListModel.h"
#include "QmlPopupAttachmentManager.h"
#include "QmlPopupAttributeListModel.h"
#include "QmlPopupDefinition.h"
#include "QmlPopupExpression.h"
#include "QmlPopupField.h"
#include "QmlPopupFieldFormat.h"
#include "QmlPopupManager.h"
#include "QmlPopupMedia.h"
#include "QmlPopupMediaValue.h"
#include "QmlPopupRelatedFeaturesSortOrder.h"
#include "QmlRegistration.h"

void QmlPopupRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;

    R::creatable<QmlPopup>(uri, 0, "Popup");
    R::creatable<QmlPopupDefinition>(uri, 0, "PopupDefinition");
    // Where a revision is given as a template argument, it equals the number passed after the URI;
    // the two belong together.
    R::creatable<QmlPopupDefinition, 1>(uri, 1, "PopupDefinition");
    R::creatable<QmlPopupDefinition, 3>(uri, 3, "PopupDefinition");
    R::creatable<QmlPopupField>(uri, 0, "PopupField");
    R::creatable<QmlPopupFieldFormat>(uri, 0, "PopupFieldFormat");
    R::uncreatable<QmlPopupExpression>(uri, 3, "PopupExpression");
    R::creatable<QmlPopupMedia>(uri, 0, "PopupMedia");
    R::creatable<QmlPopupMediaValue>(uri, 0, "PopupMediaValue");
    R::creatable<QmlPopupRelatedFeaturesDefinition>(uri, 1, "PopupRelatedFeaturesDefinition");
    R::creatable<QmlPopupRelatedFeaturesSortOrder>(uri, 1, "PopupRelatedFeaturesSortOrder");
    // Revision 3 is what exposes relationshipIdAsInt and its change signal.
    R::creatable<QmlPopupRelatedFeaturesSortOrder, 3>(uri, 3, "PopupRelatedFeaturesSortOrder");
    R::creatable<QmlPopupManager>(uri, 0, "PopupManager");
    // Revision 1 brings the attachmentManager property, and revision 3 on the next line brings
    // fieldLabel.
    R::creatable<QmlPopupManager, 1>(uri, 1, "PopupManager");
    R::creatable<QmlPopupManager, 3>(uri, 3, "PopupManager");
    // Uncreatable types can be named in QML but not declared there; objects of them come from C++.
    R::uncreatable<QmlPopupAttributeListModel>(uri, 0, "PopupAttributeListModel");
    R::uncreatable<QmlPopupAttachment>(uri, 0, "PopupAttachment");
    R::uncreatable<QmlPopupAttachment, 3>(uri, 3, "PopupAttachment");
    R::creatable<QmlPopupAttachmentManager>(uri, 0, "PopupAttachmentManager");
    R::creatable<QmlPopupAttachmentManager, 1>(uri, 1, "PopupAttachmentManager");
    R::uncreatable<QmlPopupAttachmentListModel>(uri, 1, "PopupAttachmentListModel");
}
