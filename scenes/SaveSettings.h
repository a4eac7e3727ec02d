// The progress store's object, made by every scene the game can start in; the first one made
// stays for the whole run.
#pragma once

namespace scenes {

void CreateSaveManager();

}  // namespace scenes
