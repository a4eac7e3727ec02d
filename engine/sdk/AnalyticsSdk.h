// The analytics SDK: the game only starts it and sends no events. The built-in one records its
// start-up in the log at info level; a vendor's SDK would be installed in its place.
#pragma once

#include <memory>

namespace engine {

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    virtual void Initialize() = 0;

    static AnalyticsSdk& Shared();
    static void Install(std::unique_ptr<AnalyticsSdk> sdk);
};

}  // namespace engine
