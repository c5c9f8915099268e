#pragma once

#include "QmlEnums.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadable.h"
#include "QmlLoadableHelper.h"

#include <QList>
#include <QMetaObject>

// The load of a wrapper whose core object (Core, which loads) can be missing or be replaced, as a symbol's
// is after JSON of another kind: without one the load invokables do nothing, the status reads unknown and
// there is no load error. Wrapper, the QML class, declares the load properties and signals, makes
// cancelLoad(), load() and retryLoad() invokable by overriding them with calls to these, gives its core
// object through loadingCore() and calls followLoad() whenever that object may have been replaced.
template<typename Wrapper, typename Core>
class QmlLoadForwarding : public QmlLoadable
{
public:
    void cancelLoad() override
    {
        if (Core *core = loadingCore())
            core->cancelLoad();
    }
    void load() override
    {
        if (Core *core = loadingCore())
            core->load();
    }
    void retryLoad() override
    {
        if (Core *core = loadingCore())
            core->retryLoad();
    }
    QmlEnums::LoadStatus loadStatus() const override
    {
        const Core *core = loadingCore();
        return core ? QmlEnums::LoadStatus(core->loadStatus()) : QmlEnums::LoadStatus::LoadStatusUnknown;
    }
    // A new error on every read; null without one.
    QmlError *loadError() const
    {
        const Core *core = loadingCore();
        return core ? javaScriptOwned<QmlError>(core->loadError()) : nullptr;
    }

protected:
    virtual Core *loadingCore() const = 0;
    void followLoad()
    {
        QmlLoadableHelper::reconnectLoadableSignals(
            m_loadConnections, static_cast<Wrapper *>(this), loadingCore());
    }

private:
    QList<QMetaObject::Connection> m_loadConnections;
};
