/*
 * Decides whether two host lists could lead to the same machine by resolving each host to a set of
 * addresses and looking for a common one. Addresses of this machine are all folded into the single
 * word "local", so that different ways of naming it meet. Doubt counts as yes: a false answer
 * means that every pair resolved and shared nothing.
 */
#include "engines/HostMachines.h"

#include <QSet>
#include <QStringList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vess::hosts {

namespace {

// An address as text; loopback addresses are all this machine's.
QString addressText(const sockaddr *address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const in_addr &a = reinterpret_cast<const sockaddr_in *>(address)->sin_addr;
        if ((ntohl(a.s_addr) >> 24) == 127)
            return QStringLiteral("loopback");
        inet_ntop(AF_INET, &a, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const in6_addr &a = reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&a))
            return QStringLiteral("loopback");
        inet_ntop(AF_INET6, &a, text, sizeof text);
    } else {
        // Other address families give an empty text, which both callers take out of their sets.
        return {};
    }
    return QString::fromLatin1(text);
}

QSet<QString> ownAddresses()
{
    // Loopback is there from the start, so it still counts as this machine when the interfaces
    // cannot be listed.
    QSet<QString> own{QStringLiteral("loopback")};
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs *i = list; i; i = i->ifa_next)
            if (i->ifa_addr)
                own.insert(addressText(i->ifa_addr));
        freeifaddrs(list);
    }
    own.remove(QString());
    return own;
}

// The machines a host stands for: its addresses, "local" for this one (a
// socket directory, no name, a loopback or own address); nothing when the
// name does not resolve.
QSet<QString> machinesOf(const QString &host)
{
    const QString h = host.trimmed();
    if (h.isEmpty() || h.startsWith(QLatin1Char('/')) || h.startsWith(QLatin1Char('@')))
        return {QStringLiteral("local")};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // One socket type is asked for, or each address could come back once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(h.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return {};
    const QSet<QString> own = ownAddresses();
    QSet<QString> machines;
    for (const addrinfo *a = found; a; a = a->ai_next) {
        const QString address = addressText(a->ai_addr);
        machines.insert(own.contains(address) ? QStringLiteral("local") : address);
    }
    freeaddrinfo(found);
    machines.remove(QString());
    return machines;
}

} // namespace

bool mayBeOneMachine(const QString &hostsA, const QString &hostsB)
{
    // An empty list splits into one empty host, which machinesOf() takes as this machine.
    const QStringList a = hostsA.split(QLatin1Char(','));
    const QStringList b = hostsB.split(QLatin1Char(','));
    for (const QString &x : a)
        for (const QString &y : b) {
            // Equal names are settled before any lookup, which may have to wait for a name server.
            if (x.trimmed().compare(y.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
            const QSet<QString> mx = machinesOf(x);
            const QSet<QString> my = machinesOf(y);
            // An empty set intersects nothing, so names that did not resolve need their own test
            // to count as a possible match.
            if (mx.isEmpty() || my.isEmpty() || mx.intersects(my))
                return true;
        }
    return false;
}

} // namespace vess::hosts
