/*
 * Declares a tiling level that QML can create, fill in during creation and place in lists. Writes
 * pass through refuseWrite() before reaching m_impl, and componentComplete() is the point where
 * the values are announced. The list functions work on impl objects, so a read builds a wrapper
 * and an append takes the impl out of one.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class LevelOfDetailImpl;
} // namespace QGVImpl

// One level of a tiling scheme ("LevelOfDetail"): its values can be written only while QML creates it.
class QmlLevelOfDetail : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged REVISION 1)
    Q_PROPERTY(double resolution READ resolution WRITE setResolution NOTIFY resolutionChanged REVISION 1)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged REVISION 1)

public:
    Q_INVOKABLE explicit QmlLevelOfDetail(QObject *parent = nullptr);
    QmlLevelOfDetail(const std::shared_ptr<QGVImpl::LevelOfDetailImpl> &impl, QObject *parent);
    ~QmlLevelOfDetail() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::LevelOfDetailImpl *rtLevelOfDetailImpl() { return m_impl.get(); }
    const QGVImpl::LevelOfDetailImpl *rtLevelOfDetailImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LevelOfDetailImpl> rtLevelOfDetailImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::LevelOfDetailImpl> rtLevelOfDetailImplSP() const { return m_impl; }

    // Reads -1 without an impl; resolution() and scale() read NaN.
    int level() const;
    void setLevel(int level);
    double resolution() const;
    void setResolution(double resolution);
    double scale() const;
    void setScale(double scale);

    using List = QList<std::shared_ptr<QGVImpl::LevelOfDetailImpl>>;
    // For these four functions the list's data must point to a List that outlives the property.
    static int listCount(QQmlListProperty<QmlLevelOfDetail> *list);
    static QmlLevelOfDetail *listAt(QQmlListProperty<QmlLevelOfDetail> *list, int index);
    static void listAppend(QQmlListProperty<QmlLevelOfDetail> *list, QmlLevelOfDetail *item);
    static void listClear(QQmlListProperty<QmlLevelOfDetail> *list);

signals:
    // The signals have revision 4 and the properties revision 1, so a QML type registered in
    // between has the properties but not the signal handlers.
    Q_REVISION(4) void levelChanged();
    Q_REVISION(4) void resolutionChanged();
    Q_REVISION(4) void scaleChanged();

private:
    // Returns true when the write must be dropped, with the error already set.
    bool refuseWrite();

    std::shared_ptr<QGVImpl::LevelOfDetailImpl> m_impl;
};
