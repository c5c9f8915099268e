/*
 * Declares the QML view of the clipboard. The class has no data members, so each read goes to the
 * clipboard itself. The five properties that depend on its content share dataChanged, so one
 * change re-evaluates the bindings to all of them.
 */
#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>

class BinaryData;
class ClipboardInterface;
class QClipboard;

// The system clipboard for QML: text, HTML, colours, data of any MIME type, item images, and sharing.
class Clipboard : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool dataAvailable READ dataAvailable NOTIFY dataChanged)
    Q_PROPERTY(QStringList dataTypes READ dataTypes NOTIFY dataChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY dataChanged)
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY dataChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY dataChanged)
    Q_PROPERTY(bool supportsShare READ supportsShare CONSTANT)

public:
    explicit Clipboard(QObject *parent = nullptr);

    bool dataAvailable() const;
    QStringList dataTypes() const;

    QString text() const;
    void setText(const QString &text);

    QString html() const;
    void setHtml(const QString &html);

    QColor color() const;
    void setColor(const QColor &color);

    // Fixed for the life of the object, as the CONSTANT property without a change signal requires.
    bool supportsShare() const { return true; }

    Q_INVOKABLE void clear();
    Q_INVOKABLE bool copy(const QJSValue &data);
    Q_INVOKABLE BinaryData *data(const QString &mimeType) const;
    Q_INVOKABLE bool setData(const QString &mimeType, BinaryData *binaryData);
    // Shares what is on the clipboard now; the overload below shares its argument and leaves the
    // clipboard alone.
    Q_INVOKABLE void share();
    Q_INVOKABLE void share(const QJSValue &payload);

signals:
    void dataChanged();

private:
    // Returns before the image exists; the result only tells whether a grab was started.
    bool copyItem(QObject *object);
    static ClipboardInterface *shareBackend();
};
