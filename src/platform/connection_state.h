#pragma once

namespace myravia {

// Whether the machine is on line, as the desktop's network service reports it.
// Without such a service the answer is "connected", and no dialling exists here.
class ConnectionState {
public:
    static bool isConnected();
};

}  // namespace myravia
