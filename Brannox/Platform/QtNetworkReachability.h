#pragma once

#include "Brannox/Platform/NetworkReachability.h"

class QNetworkInformation;

namespace Brannox {

/// Reachability from Qt's network information (NetworkManager on Linux). Without a backend, or
/// while the backend does not know, the network counts as reachable: a download then fails
/// rather than waiting for ever.
class QtNetworkReachability : public NetworkReachability
{
    Q_OBJECT

public:
    explicit QtNetworkReachability(QObject* parent = nullptr);

    bool isReachable() const override;

private:
    QNetworkInformation* information() const;

    mutable bool m_loaded = false;
    mutable QNetworkInformation* m_information = nullptr;
};

} // namespace Brannox
