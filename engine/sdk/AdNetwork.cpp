// The installed ad network.
#include "engine/sdk/AdNetwork.h"

#include "engine/sdk/SimulatedAdNetwork.h"

namespace engine {
namespace {

// One function-local slot owns the network: Install() replaces its content, and Shared() fills it
// with the ads-off network whenever it is empty, so also after a null Install().
std::unique_ptr<AdNetwork>& Installed() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}

}  // namespace

AdNetwork& AdNetwork::Shared() {
    if (!Installed())
        Installed() = std::make_unique<SimulatedAdNetwork>(SimulatedAdSettings::Off());
    return *Installed();
}

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
    Installed() = std::move(network);
}

}  // namespace engine
