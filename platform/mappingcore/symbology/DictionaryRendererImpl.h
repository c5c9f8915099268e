#pragma once

#include "RendererImpl.h"

#include <QMap>
#include <QString>

#include <memory>

namespace QGVImpl {

class DictionarySymbolStyleImpl;

// Draws features with the symbols of a dictionary style. The style's fields are read from the feature's
// attributes of the same name, unless an override names another attribute for them (an empty name leaves
// the field out). A feature gets the style's symbol for those values (DictionarySymbolStyleImpl::symbolFor),
// or none while the style has not loaded; a style that was never asked to load starts loading then. A
// feature layer draws the style's text fields (read the same way through the text overrides) beside each
// symbol while the text is visible and the view's scale is within its range.
// JSON: "type" "dictionary", "symbologyFieldOverrides" and "textFieldOverrides" (objects of text values),
// "textVisible", "textVisibilityMinScale", "textVisibilityMaxScale", and "dictionaryStyle" naming the style
// by its "specificationType" and "styleLocation", which a renderer read from JSON opens as a new style.
class DictionaryRendererImpl : public RendererImpl
{
    Q_OBJECT

public:
    DictionaryRendererImpl();
    ~DictionaryRendererImpl() override;

    static QString kindName();

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RendererType::RendererTypeDictionaryRenderer;
    }

    std::shared_ptr<SymbolImpl> symbol(const std::shared_ptr<FeatureImpl> &feature) const override;

    // Null for none; shared, not copied.
    std::shared_ptr<DictionarySymbolStyleImpl> dictionarySymbolStyle() const { return m_style; }
    void setDictionarySymbolStyle(const std::shared_ptr<DictionarySymbolStyleImpl> &style)
    {
        m_style = style;
    }
    QMap<QString, QString> symbologyFieldOverrides() const { return m_symbologyFieldOverrides; }
    void setSymbologyFieldOverrides(const QMap<QString, QString> &overrides)
    {
        m_symbologyFieldOverrides = overrides;
    }
    QMap<QString, QString> textFieldOverrides() const { return m_textFieldOverrides; }
    void setTextFieldOverrides(const QMap<QString, QString> &overrides) { m_textFieldOverrides = overrides; }
    bool textVisible() const { return m_textVisible; }
    void setTextVisible(bool visible) { m_textVisible = visible; }
    double textVisibilityMinScale() const { return m_textVisibilityMinScale; }
    void setTextVisibilityMinScale(double scale) { m_textVisibilityMinScale = scale; }
    double textVisibilityMaxScale() const { return m_textVisibilityMaxScale; }
    void setTextVisibilityMaxScale(double scale) { m_textVisibilityMaxScale = scale; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    std::shared_ptr<DictionarySymbolStyleImpl> m_style;
    QMap<QString, QString> m_symbologyFieldOverrides;
    QMap<QString, QString> m_textFieldOverrides;
    bool m_textVisible = true;
    double m_textVisibilityMinScale = 0.0;
    double m_textVisibilityMaxScale = 0.0;
};

} // namespace QGVImpl
