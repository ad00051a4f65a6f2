// Whether the panel can be shown in a window at all. Under Wine a window
// needs an X display; without one, creating a window fails in a way that
// leaves a program waiting for messages that never come. The host asks
// first and refuses at once.
#pragma once

namespace host {

// Throws HostError saying that no display could be opened (and what to
// do) when no window can be created.
void check_display();

}  // namespace host
