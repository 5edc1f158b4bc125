#include "Brannox/Platform/QtNetworkReachability.h"

#include <QNetworkInformation>

namespace Brannox {

QtNetworkReachability::QtNetworkReachability(QObject* parent)
    : NetworkReachability(parent)
{
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        m_information = QNetworkInformation::instance();
    if (m_information) {
        connect(m_information, &QNetworkInformation::reachabilityChanged, this,
                &NetworkReachability::reachabilityChanged);
    }
}

bool QtNetworkReachability::isReachable() const
{
    if (!m_information)
        return true;
    switch (m_information->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return false;
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    return true;
}

} // namespace Brannox
