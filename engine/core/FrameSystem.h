// An engine service that takes part in the frame (window and events, input, UI pointer events,
// navigation, rendering). The application calls the hooks of every system in the order the
// systems were added, at the points of the frame that Component.h lists.
#pragma once

namespace engine {

class FrameSystem {
public:
    virtual ~FrameSystem() = default;

    virtual void ProcessEvents() {}          // platform events; may ask the application to quit
    virtual void UpdateInput() {}            // key, mouse and axis state for this frame
    virtual void DispatchPointerEvents() {}  // pointer events to UI elements
    virtual void AfterUpdate() {}            // engine simulation that follows the game's Update
    virtual void Render() {}                 // 3D, then UI
    virtual void EndFrame() {}               // after the end-of-frame routines: present, capture
    // The scenes go after this frame (a scene load or the application's end): the last moment
    // at which every object of them is still alive.
    virtual void BeforeScenesUnload() {}
};

}  // namespace engine
