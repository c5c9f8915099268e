/*
 * Wraps one implementation object of a legend entry for QML, and serves lists of them through
 * static functions. The lists hold shared implementation pointers; listAt() makes a new wrapper
 * around the entry at each call, and listAppend() takes the pointer out of the wrapper it is
 * given.
 */
#include "QmlLegendInfo.h"

#include "LegendInfoImpl.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"

#include <QQmlEngine>

using InfoList = QList<std::shared_ptr<QGVImpl::LegendInfoImpl>>;

QmlLegendInfo::QmlLegendInfo(const std::shared_ptr<QGVImpl::LegendInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlLegendInfo::~QmlLegendInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLegendInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlLegendInfo::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QmlSymbol *QmlLegendInfo::symbol() const
{
    return m_impl ? QmlSymbolFactory::create(m_impl->symbol()) : nullptr;
}

int QmlLegendInfo::listCount(QQmlListProperty<QmlLegendInfo> *list)
{
    return static_cast<InfoList *>(list->data)->size();
}

QmlLegendInfo *QmlLegendInfo::listAt(QQmlListProperty<QmlLegendInfo> *list, int index)
{
    const auto *infos = static_cast<InfoList *>(list->data);
    // A null entry is answered like an index outside the list, without a wrapper.
    if (index < 0 || index >= infos->size() || !infos->at(index))
        return nullptr;
    auto *info = new QmlLegendInfo(infos->at(index), nullptr);
    // The wrapper has no parent, so nothing would delete it unless the JavaScript engine owns it.
    QQmlEngine::setObjectOwnership(info, QQmlEngine::JavaScriptOwnership);
    return info;
}

void QmlLegendInfo::listAppend(QQmlListProperty<QmlLegendInfo> *list, QmlLegendInfo *info)
{
    if (info)
        static_cast<InfoList *>(list->data)->append(info->rtLegendInfoImplSP());
}

void QmlLegendInfo::listClear(QQmlListProperty<QmlLegendInfo> *list)
{
    static_cast<InfoList *>(list->data)->clear();
}
