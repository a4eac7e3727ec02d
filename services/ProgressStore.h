// Direct writes of the game's stored values under the project key prefix. Unlike
// SaveManager::SetKey they do not look at isBanSave: only the privacy consent goes through that.
// Reads use SaveManager::GetKey, but for the tornado colour, which several scenes read alike.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace progress {

void Write(std::string_view name, int value);
void Write(std::string_view name, float value);
void Write(std::string_view name, const std::string& value);
// Adds `delta` to a stored count in one step that another game sharing the data folder cannot
// split, kept within the 32-bit range; a missing count starts from `defaultValue`. Returns the
// count now stored.
int Add(std::string_view name, int delta, int defaultValue);

// The tornado colour the shop stored ("RColor", "GColor", "BColor"), opaque; the orange every
// player starts with until a colour is chosen.
engine::Vec4 TornadoColour();

}  // namespace progress
