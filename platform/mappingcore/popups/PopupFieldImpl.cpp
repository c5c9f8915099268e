/*
 * Gives the popup description classes their default constructors and destructors and works out
 * which fields name an expression; the state itself is plain members read and set inline in the
 * header.
 */
#include "PopupFieldImpl.h"

namespace QGVImpl {

PopupFieldFormatImpl::PopupFieldFormatImpl() = default;
PopupFieldFormatImpl::~PopupFieldFormatImpl() = default;

PopupFieldImpl::PopupFieldImpl() = default;
PopupFieldImpl::~PopupFieldImpl() = default;

QString PopupFieldImpl::expressionName() const
{
    static const QString prefix = QStringLiteral("expression:");
    // The prefix matches in any case and the rest keeps its own: "Expression:Total" gives "Total",
    // while "POP" gives "", which PopupManagerImpl::editableFields() takes as an ordinary
    // attribute.
    return m_fieldName.startsWith(prefix, Qt::CaseInsensitive) ? m_fieldName.mid(prefix.size()) : QString();
}

PopupExpressionImpl::PopupExpressionImpl() = default;
PopupExpressionImpl::~PopupExpressionImpl() = default;

PopupMediaValueImpl::PopupMediaValueImpl() = default;
PopupMediaValueImpl::~PopupMediaValueImpl() = default;

PopupMediaImpl::PopupMediaImpl() = default;
PopupMediaImpl::~PopupMediaImpl() = default;

} // namespace QGVImpl

namespace QGVImpl {

PopupRelatedFeaturesSortOrderImpl::PopupRelatedFeaturesSortOrderImpl() = default;
PopupRelatedFeaturesSortOrderImpl::~PopupRelatedFeaturesSortOrderImpl() = default;

PopupRelatedFeaturesDefinitionImpl::PopupRelatedFeaturesDefinitionImpl() = default;
PopupRelatedFeaturesDefinitionImpl::~PopupRelatedFeaturesDefinitionImpl() = default;

} // namespace QGVImpl
