#pragma once

class QAccessibleStateChangeEvent;

// Tells screen readers of a change of an object's states, as the toolkit does, and of its
// expanded and collapsed states too. The toolkit's bridge to the desktop's accessibility
// bus (Qt 6.4) passes on a change of a few states only, and not of these: a screen reader
// would hear that a fold opened or closed only once the keyboard came back to it.
void tellStateChange(QAccessibleStateChangeEvent &event);
