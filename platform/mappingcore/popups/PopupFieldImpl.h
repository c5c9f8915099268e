#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

// How a popup shows a number or a date. The date format is a PopupDateFormat value (0-15); -1 shows the
// locale's short date and time.
class PopupFieldFormatImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupFieldFormatImpl();
    ~PopupFieldFormatImpl() override;

    int popupDateFormat() const { return m_popupDateFormat; }
    void setPopupDateFormat(int format) { m_popupDateFormat = format; }
    int decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    bool useThousandsSeparator() const { return m_useThousandsSeparator; }
    void setUseThousandsSeparator(bool use) { m_useThousandsSeparator = use; }

private:
    int m_popupDateFormat = -1;
    int m_decimalPlaces = 0;
    bool m_useThousandsSeparator = true;
};

// One field a popup shows: the attribute (or "expression:<name>") by name, its label and format.
class PopupFieldImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupFieldImpl();
    ~PopupFieldImpl() override;

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    std::shared_ptr<PopupFieldFormatImpl> format() const { return m_format; }
    void setFormat(const std::shared_ptr<PopupFieldFormatImpl> &format) { m_format = format; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // A PopupStringFieldOption value.
    int stringFieldOption() const { return m_stringFieldOption; }
    void setStringFieldOption(int option) { m_stringFieldOption = option; }
    QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString &tooltip) { m_tooltip = tooltip; }

    // The expression's name for a field named "expression:<name>", else empty.
    QString expressionName() const;

private:
    QString m_fieldName;
    std::shared_ptr<PopupFieldFormatImpl> m_format;
    bool m_editable = true;
    bool m_visible = true;
    QString m_label;
    int m_stringFieldOption = 0;
    QString m_tooltip;
};

// A script whose result a popup can show as the field "expression:<name>". The return type is a
// PopupExpressionReturnType value: 0 text, 1 number.
class PopupExpressionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupExpressionImpl();
    ~PopupExpressionImpl() override;

    QString expression() const { return m_expression; }
    void setExpression(const QString &expression) { m_expression = expression; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int returnType() const { return m_returnType; }
    void setReturnType(int returnType) { m_returnType = returnType; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

private:
    QString m_expression;
    QString m_name;
    int m_returnType = 0;
    QString m_title;
};

// What a medium shows: the fields behind a chart, or the URLs of an image.
class PopupMediaValueImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupMediaValueImpl();
    ~PopupMediaValueImpl() override;

    QStringList fieldNames() const { return m_fieldNames; }
    void setFieldNames(const QStringList &names) { m_fieldNames = names; }
    QUrl linkUrl() const { return m_linkUrl; }
    void setLinkUrl(const QUrl &url) { m_linkUrl = url; }
    QUrl sourceUrl() const { return m_sourceUrl; }
    void setSourceUrl(const QUrl &url) { m_sourceUrl = url; }
    QString normalizeFieldName() const { return m_normalizeFieldName; }
    void setNormalizeFieldName(const QString &name) { m_normalizeFieldName = name; }
    QString tooltipFieldName() const { return m_tooltipFieldName; }
    void setTooltipFieldName(const QString &name) { m_tooltipFieldName = name; }

private:
    QStringList m_fieldNames;
    QUrl m_linkUrl;
    QUrl m_sourceUrl;
    QString m_normalizeFieldName;
    QString m_tooltipFieldName;
};

// An image or chart of a popup. The type is a PopupMediaType value.
class PopupMediaImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupMediaImpl();
    ~PopupMediaImpl() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    int popupMediaType() const { return m_popupMediaType; }
    void setPopupMediaType(int type) { m_popupMediaType = type; }
    std::shared_ptr<PopupMediaValueImpl> value() const { return m_value; }
    void setValue(const std::shared_ptr<PopupMediaValueImpl> &value) { m_value = value; }

private:
    QString m_caption;
    QString m_title;
    int m_popupMediaType = 0;
    std::shared_ptr<PopupMediaValueImpl> m_value;
};

} // namespace QGVImpl

namespace QGVImpl {

class OrderByImpl;

// How the related features of one relationship are sorted in a popup.
class PopupRelatedFeaturesSortOrderImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupRelatedFeaturesSortOrderImpl();
    ~PopupRelatedFeaturesSortOrderImpl() override;

    qint64 relationshipId() const { return m_relationshipId; }
    void setRelationshipId(qint64 id) { m_relationshipId = id; }
    std::shared_ptr<OrderByImpl> orderByField() const { return m_orderByField; }
    void setOrderByField(const std::shared_ptr<OrderByImpl> &orderBy) { m_orderByField = orderBy; }

private:
    qint64 m_relationshipId = 0;
    std::shared_ptr<OrderByImpl> m_orderByField;
};

// Whether a popup lists related features, and their order per relationship.
class PopupRelatedFeaturesDefinitionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupRelatedFeaturesDefinitionImpl();
    ~PopupRelatedFeaturesDefinitionImpl() override;

    bool showRelatedFeatures() const { return m_showRelatedFeatures; }
    void setShowRelatedFeatures(bool show) { m_showRelatedFeatures = show; }
    QList<std::shared_ptr<PopupRelatedFeaturesSortOrderImpl>> sortOrder() const { return m_sortOrder; }
    void setSortOrder(const QList<std::shared_ptr<PopupRelatedFeaturesSortOrderImpl>> &order)
    {
        m_sortOrder = order;
    }
    void appendSortOrder(const std::shared_ptr<PopupRelatedFeaturesSortOrderImpl> &order)
    {
        m_sortOrder.append(order);
    }

private:
    bool m_showRelatedFeatures = false;
    QList<std::shared_ptr<PopupRelatedFeaturesSortOrderImpl>> m_sortOrder;
};

} // namespace QGVImpl
