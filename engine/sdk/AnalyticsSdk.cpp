// The installed analytics SDK; by default one that only notes its start in the log.
#include "engine/sdk/AnalyticsSdk.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

class LoggedAnalytics : public AnalyticsSdk {
public:
    void Initialize() override { Log::Info("analytics: started (no events are sent)"); }
};

std::unique_ptr<AnalyticsSdk>& Installed() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}

}  // namespace

AnalyticsSdk& AnalyticsSdk::Shared() {
    if (!Installed())
        Installed() = std::make_unique<LoggedAnalytics>();
    return *Installed();
}

void AnalyticsSdk::Install(std::unique_ptr<AnalyticsSdk> sdk) {
    Installed() = std::move(sdk);
}

}  // namespace engine
