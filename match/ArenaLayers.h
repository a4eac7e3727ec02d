// Physics layers of the arenas. A prop of level L sits on layer kPropLayerBase + L, so that a
// tornado's mover can be blocked by exactly the props it cannot absorb yet.
#pragma once

namespace arena {

inline constexpr int kGroundLayer = 8;
inline constexpr int kWallLayer = 9;
inline constexpr int kPropLayerBase = 10;  // + prop level 1..8
inline constexpr int kTornadoLayer = 20;
inline constexpr int kFirstBlockingPropLevel = 5;  // buses, kiosks and buildings; smaller props never block

}  // namespace arena
