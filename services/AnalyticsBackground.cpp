// The analytics start-up.
#include "services/AnalyticsBackground.h"

#include "engine/sdk/AnalyticsSdk.h"

// Brings up the shared analytics SDK when this component starts.
void AnalyticsBackground::Start() {
    engine::AnalyticsSdk::Shared().Initialize();
}
