// Interim: the catalogue's settings window, empty, with an exit hot spot. The settings window's
// contents replace this.
#include "settings/settings_window.h"

#include "app/windows.h"

void LoadSettingsWindowModal() {
    auto* window = new platform::Window(kSettingsWindowDefinition);
    auto* exit = new platform::TransparentLabel(window, 176, 336, 115, 27);
    exit->setLeftReleasedHandler([window](int, int) { window->requestClose(); });
    window->load(platform::Modality::Modal);
}
