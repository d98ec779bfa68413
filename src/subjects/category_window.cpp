// Interim: the catalogue's subject window, empty, with an exit hot spot. The subject windows'
// contents replace this.
#include "subjects/category_window.h"

#include "app/windows.h"

void LoadCategoryWindowModal(const char* title) {
    auto* window = new platform::Window(CategoryWindowDefinition(title));
    auto* exit = new platform::TransparentLabel(window, 824, 170, 48, 48);
    exit->setLeftReleasedHandler([window](int, int) { window->requestClose(); });
    window->load(platform::Modality::Modal);
}
