#pragma once

#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"

#include <QObject>

// Trusts the test server's certificate, as a user would, and answers every other challenge with a cancel:
// for the mapping core's tests that reach the portal of tests/servers/httpserver.py over TLS.
class TrustTestServer : public QObject
{
public:
    TrustTestServer()
    {
        connect(QGVImpl::AuthenticationManagerImpl::instance(),
            &QGVImpl::AuthenticationManagerImpl::authenticationChallenge, this,
            [](const std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> &challenge) {
                if (challenge->authenticationChallengeType()
                    == Qelvo::TerrikRuntime::AuthenticationChallengeType::
                        AuthenticationChallengeTypeSslHandshake)
                    challenge->continueWithSslHandshake(true, false);
                else
                    challenge->cancel();
            });
    }
};
