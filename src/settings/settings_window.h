#pragma once

// Loads the frame picture settings window modally and returns when it has been closed.
void LoadSettingsWindowModal();
