// The application object's services that code below the windows needs: letting
// pending messages run during long work, and the busy cursor.
#pragma once

namespace qz {

// Processes the pending window messages (and, natively, due timers) and returns.
void ProcessMessages();

// Shows the hourglass (busy) or the normal cursor.
void SetBusyCursor(bool busy);

}  // namespace qz
