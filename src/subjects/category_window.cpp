// SPDX-License-Identifier: GPL-3.0-or-later
#include "subjects/category_window.h"

#include <cstring>

#include "app/windows.h"
#include "media/catalogue.h"
#include "modules/module_table.h"
#include "settings/frame_photo.h"

platform::Window* CategoryWindow = nullptr;
const CategoryWindowValues* CategoryValues = nullptr;
platform::AnimationBox* CategoryScene = nullptr;
std::int32_t CategoryPhotoId = 0;
std::int32_t CategoryOverlayId = 0;
platform::TransparentLabel* CategoryExitLabel = nullptr;
std::vector<platform::SuperButton*> ContentButtons;

const CategoryWindowValues* FindCategoryWindow(const char* title) {
    if (!title) return nullptr;
    for (const CategoryWindowValues& window : CategoryWindows) {
        if (std::strcmp(window.title, title) == 0) return &window;
    }
    return nullptr;
}

platform::SuperButtonStyle ContentButtonStyle() {
    platform::SuperButtonStyle style;
    style.fontFamily = "宋体";
    style.fontPixelHeight = 14;
    style.fontWeight = 700;
    style.captionOutside = QColor(128, 0, 0);
    style.captionOver = QColor(236, 236, 236);
    style.captionFocused = QColor(0, 0, 0);
    style.faceOutside = QColor(236, 233, 216);
    style.faceOver = QColor(255, 252, 235);
    style.faceFocused = QColor(236, 233, 216);
    return style;
}

platform::Window* CreateCategoryWindow(const char* title) {
    const CategoryWindowValues* values = FindCategoryWindow(title);
    if (!values) return nullptr;
    CategoryValues = values;
    CategoryWindow = new platform::Window(CategoryWindowDefinition(values->title));

    // Children from the bottom of the stacking order up: the surface, the buttons, the exit label.
    CategoryScene = new platform::AnimationBox(CategoryWindow, values->sceneLeft, values->sceneTop,
                                               CategoryWindowWidth, CategoryWindowHeight);
    if (std::strcmp(values->title, "看图识物") == 0)
        CategoryScene->setBackgroundPicture(media::bg_objects_initial);
    // A surface raised above the window's top edge leaves a strip at the bottom that no picture
    // covers: give it the colour of the ground the backgrounds end in, not a grey bar.
    if (values->sceneTop < 0) CategoryWindow->setBackgroundColour(QColor(101, 172, 78));

    const platform::SuperButtonStyle style = ContentButtonStyle();
    ContentButtons.clear();
    for (std::size_t i = 0; i < values->buttonCount; ++i) {
        auto* button = new platform::SuperButton(CategoryWindow, ContentButtonLeft(i),
                                                 ContentButtonTop(*values, i), ContentButtonWidth,
                                                 ContentButtonHeight, values->buttons[i].caption, style);
        button->setClickedHandler([i] { OnContentButtonClicked(i); });
        ContentButtons.push_back(button);
    }

    CategoryExitLabel = new platform::TransparentLabel(CategoryWindow, values->exitLeft, values->exitTop,
                                                       CategoryExitLabelSize, CategoryExitLabelSize);
    CategoryExitLabel->setPointerMovedHandler([](int, int) { OnCategoryExitLabelPointerMoved(); });
    CategoryExitLabel->setLeftReleasedHandler(OnCategoryExitLabelReleased);

    CategoryWindow->setCreatedHandler(OnCategoryWindowCreated);
    CategoryWindow->setDestroyedHandler(OnCategoryWindowDestroyed);
    CategoryWindow->setEscapeHandler(OnCategoryExit);
    return CategoryWindow;
}

void LoadCategoryWindowModal(const char* title) {
    platform::Window* window = CreateCategoryWindow(title);
    if (window) window->load(platform::Modality::Modal);
}

void OnCategoryWindowCreated() {
    // 1. The subject's background, copied out of the resource library on every opening.
    if (ModuleRow* resource = ResourceRowFor(CategoryValues->title)) {
        const platform::ByteVector background = FetchResourceBlock(*resource);
        CategoryScene->setBackgroundPicture(background);
    }

    // 2-3. The photo, under the overlay because it is created first.
    CategoryPhotoId = CategoryScene->createSprite(CategoryPhotoLeft, CategoryPhotoTop);
    SetFramePhotoFromFile(*CategoryScene, CategoryPhotoId);

    // 4. The frame's border over the photo.
    CategoryOverlayId = CategoryScene->createSprite(CategoryOverlayLeft, CategoryOverlayTop);
    CategoryScene->setSpritePicture(CategoryOverlayId, media::frame_overlay);

    // 5. Faces and cue, every button alike, in button order.
    for (platform::SuperButton* button : ContentButtons) {
        button->setNormalPicture(media::button_normal);
        button->setHotPicture(media::button_hot);
        button->setHoverCue(media::sound_hover);
    }
}

void OnCategoryWindowDestroyed() {
    CategoryWindow = nullptr;
    CategoryValues = nullptr;
    CategoryScene = nullptr;
    CategoryPhotoId = 0;
    CategoryOverlayId = 0;
    CategoryExitLabel = nullptr;
    ContentButtons.clear();
}

void OnContentButtonClicked(std::size_t index) {
    if (!CategoryValues || index >= CategoryValues->buttonCount) return;
    // The activity runs inside this call; the window waits until it returns.
    if (ModuleRow* row = ContentRowFor(CategoryValues->buttons[index].libraryFile)) InvokeContent(*row);
}

void OnCategoryExitLabelPointerMoved() {
    if (!CategoryExitLabel) return;
    platform::attachTooltip(CategoryExitLabel->nativeHandle(), "退出", platform::TooltipStyle::Plain, true);
}

void OnCategoryExitLabelReleased(int x, int y) {
    // The label sees the release of a press that began on it wherever the pointer is; only a release
    // over the label closes.
    const bool over = x >= 0 && y >= 0 && x < CategoryExitLabelSize && y < CategoryExitLabelSize;
    if (over) OnCategoryExit();
}

void OnCategoryExit() {
    if (CategoryWindow) CategoryWindow->requestClose();
}
