// The shop's read-out of the level-up boosters the player owns, so a video watched for one shows
// its result at once. It follows the live shop's count and rewrites its text only when that
// count changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

class BoosterCount : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // The line in each language; the count follows it.
    std::string rusText = "Твои бустеры: ";
    std::string engText = "Your boosters: ";

protected:
    void Update() override;

private:
    std::int32_t shown = -1;
};
