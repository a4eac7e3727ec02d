// Binds a component's click handler (menus, HUD panels) to a button through a Ref, so that a button that
// outlives its component does nothing instead of calling into a destroyed one. A missing
// button is bad scene content: one error line, and the handler stays unbound.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

template <typename Owner>
void BindClick(const engine::Ref<engine::Button>& button, Owner& owner, void (Owner::*handler)(), const char* what) {
    if (!button) {
        engine::Log::Error("'{}' has no {} button to bind", owner.gameObject().name, what);
        return;
    }
    button->onClick.AddListener([self = engine::Ref<Owner>(&owner), handler] {
        if (self)
            (self.Get()->*handler)();
    });
}
