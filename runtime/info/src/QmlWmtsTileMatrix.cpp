/*
 * Wraps one tile matrix and supplies the functions through which QML reads and edits a list of
 * them. The list holds implementations, and a wrapper appears only when listAt is asked for an
 * element.
 */
#include "QmlWmtsTileMatrix.h"

#include "QmlJavaScriptOwned.h"
#include "WmtsTileMatrixImpl.h"

QmlWmtsTileMatrix::QmlWmtsTileMatrix(
    const std::shared_ptr<QGVImpl::WmtsTileMatrixImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlWmtsTileMatrix::~QmlWmtsTileMatrix() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmtsTileMatrix::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmtsTileMatrix::tileMatrixId() const
{
    return m_impl ? m_impl->id() : QString();
}

double QmlWmtsTileMatrix::scaleDenominator() const
{
    return m_impl ? m_impl->scaleDenominator() : 0.0;
}

int QmlWmtsTileMatrix::listCount(QQmlListProperty<QmlWmtsTileMatrix> *list)
{
    // data is an untyped pointer, so the cast holds only for a property that was built over an
    // ImplList.
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlWmtsTileMatrix *QmlWmtsTileMatrix::listAt(QQmlListProperty<QmlWmtsTileMatrix> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // With one matrix, index 0 gives it and index 1 gives null.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlWmtsTileMatrix>(impls->at(index));
}

void QmlWmtsTileMatrix::listAppend(QQmlListProperty<QmlWmtsTileMatrix> *list, QmlWmtsTileMatrix *object)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // Stores the implementation and not the wrapper, so object may be deleted afterwards.
    if (impls && object)
        impls->append(object->rtWmtsTileMatrixImplSP());
}

void QmlWmtsTileMatrix::listClear(QQmlListProperty<QmlWmtsTileMatrix> *list)
{
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
