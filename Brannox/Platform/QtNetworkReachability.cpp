#include "Brannox/Platform/QtNetworkReachability.h"

#include <QNetworkInformation>

namespace Brannox {

QtNetworkReachability::QtNetworkReachability(QObject* parent)
    : NetworkReachability(parent)
{}

QNetworkInformation* QtNetworkReachability::information() const
{
    // Loaded at the first question, not at start: Qt's backend brings GLib's worker thread into
    // the process, which nothing needs until a view downloads.
    if (!m_loaded) {
        m_loaded = true;
        if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            m_information = QNetworkInformation::instance();
        if (m_information) {
            connect(m_information, &QNetworkInformation::reachabilityChanged,
                    const_cast<QtNetworkReachability*>(this),
                    &NetworkReachability::reachabilityChanged);
        }
    }
    return m_information;
}

bool QtNetworkReachability::isReachable() const
{
    const QNetworkInformation* information = this->information();
    if (!information)
        return true;
    switch (information->reachability()) {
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
