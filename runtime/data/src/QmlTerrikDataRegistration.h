#pragma once

// The QML types of Terrik features and tables: features and attachments, the Terrik and service feature
// tables, related-feature queries and edit results.
class QmlTerrikDataRegistration
{
public:
    QmlTerrikDataRegistration() = delete;
    static void registerTypes(const char *uri);
};
