// An object that switches itself off.
#include "control/FuncAnim.h"

#include "engine/core/GameObject.h"

void FuncAnim::SetActiveFalse() {
    gameObject().SetActive(false);
}
