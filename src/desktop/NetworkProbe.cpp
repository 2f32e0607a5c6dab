/*
 * Tries two sources in turn, a reachability backend and then the interface flags, and turns a
 * probe's exception into an offline answer.
 */
#include "NetworkProbe.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace vt {
namespace {

QNetworkInformation* reachabilityBackend()
{
    // The instance is null until a backend has loaded, so a failed load is tried again on the next
    // call.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return QNetworkInformation::instance();
}

bool anyInterfaceUp()
{
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

} // namespace

bool systemIsOnline()
{
    if (const QNetworkInformation* info = reachabilityBackend()) {
        const auto reach = info->reachability();
        // A known answer is final: local or site reach counts as offline, and only Unknown falls
        // through to the interfaces.
        if (reach != QNetworkInformation::Reachability::Unknown)
            return reach == QNetworkInformation::Reachability::Online;
    }
    return anyInterfaceUp();
}

bool askOnline(const OnlineProbe& probe)
{
    // An empty probe throws bad_function_call and so reads as offline too.
    try {
        return probe();
    } catch (...) {
        return false;
    }
}

} // namespace vt
