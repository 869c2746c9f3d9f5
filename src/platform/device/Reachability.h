#pragma once

namespace engine {

// True when a network interface other than the loopback is up and running with an IPv4 or IPv6 address.
bool networkInterfaceUp();

}  // namespace engine
