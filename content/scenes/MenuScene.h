#pragma once

namespace content {

// Build index 0: the menu scene, the application's first scene.
void BuildMenuScene();

}  // namespace content
