// What assistive technology sees of our own controls: a clickable picture is a
// button with a Press action, a panel is a named pane (not a window), the
// preview is an image, the drive list is a combo box that keeps its own name.
// The interfaces come from one factory, installed by the first control that
// needs it.
#pragma once

namespace controls {

void installAccessibleControls();

}  // namespace controls
