#pragma once
// The toolkit's in-window drag: a control begins it (Control::Drag or DragMode automatic),
// the mouse carries the drag icon, and the button's release drops it on the control under
// the pointer (its DragDrop) or on the form (Form_DragDrop). Esc or a release outside the
// program's windows cancels it without a drop. Only one drag runs at a time.
namespace ui {

class Control;

// The source of the running drag; nullptr when none runs.
Control* dragSource();

} // namespace ui
