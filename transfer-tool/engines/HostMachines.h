#pragma once

#include <QString>

namespace vess::hosts {

// Whether two host lists (libpq takes several, comma-separated) may name one
// machine: the same name, a shared address, both this machine (a socket
// directory, no name, a loopback or own address), or a name that does not
// resolve.
bool mayBeOneMachine(const QString &hostsA, const QString &hostsB);

} // namespace vess::hosts
