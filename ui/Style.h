#pragma once
// The controls' look that the original toolkit gave for free: disabled captions engraved (dark
// grey text over a white shadow one pixel down and right), readable on grey and on white.

namespace ui {

// Sets the application's style and the disabled colours of its palette; both programs call it
// once after creating the application object (through installPlatformHandlers), tests too.
void installControlStyle();

} // namespace ui
