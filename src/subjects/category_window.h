// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture/animation_box.h"
#include "platform/window/controls.h"
#include "platform/window/super_button.h"
#include "platform/window/window.h"

// The seven subject windows are one template filled from the table below: a 900x675 surface with the
// subject's background and the photo frame, a two-column grid of content buttons, and an exit hot spot.

// One content button: its caption and the library file of the content row it runs.
struct ContentButtonCell {
    const char* caption;
    const char* libraryFile;
};

inline constexpr std::size_t MaxContentButtons = 10;

// The values in which the seven windows differ.
struct CategoryWindowValues {
    const char* title;          // the window text and the key of the main menu's action
    const char* resourceEntry;  // the resource library's word for this subject (UTF-8), e.g. "语文"
    int exitLeft, exitTop;      // CategoryExitLabel
    int sceneLeft, sceneTop;    // CategoryScene
    int firstRowTop;
    std::size_t buttonCount;
    std::array<ContentButtonCell, MaxContentButtons> buttons;  // reading order
};

// Common to every window of the template.
inline constexpr int CategoryWindowWidth = 900;
inline constexpr int CategoryWindowHeight = 675;
inline constexpr std::array<int, 2> ContentButtonColumns = {173, 334};
inline constexpr int ContentButtonWidth = 120;
inline constexpr int ContentButtonHeight = 28;
inline constexpr int ContentButtonRowPitch = 56;
inline constexpr int CategoryExitLabelSize = 48;
inline constexpr int CategoryPhotoLeft = 591, CategoryPhotoTop = 286;
inline constexpr int CategoryOverlayLeft = 586, CategoryOverlayTop = 200;

// clang-format off
inline constexpr std::array<CategoryWindowValues, 7> CategoryWindows = {{
    {"看图识物", "识物", 824, 168, 0, 0, 272, 8,
     {{{"认识形状", "rsxz.dll"}, {"认识颜色", "rsys.dll"},
       {"认识动物", "rsdw.dll"}, {"认识鸟虫", "rsnc.dll"},
       {"认识水果", "rssg.dll"}, {"认识蔬菜", "rssc.dll"},
       {"交通工具", "jtgj.dll"}, {"认识人物", "rsrw.dll"}}}},
    {"语文学习", "语文", 824, 170, 0, 0, 272, 8,
     {{{"初学声母", "cxsm.dll"}, {"初学韵母", "cxym.dll"},
       {"认识笔画", "rsbh.dll"}, {"成语词典", "cyzd.dll"},
       {"快乐拼音", "klpy.dll"}, {"学汉字上", "xhzs.dll"},
       {"学汉字下", "xhzx.dll"}, {"趣味语文", "qwyw.dll"}}}},
    {"数学学习", "数学", 824, 170, 0, 0, 272, 8,
     {{{"认识数字", "rssz.dll"}, {"识别数字", "sbsz.dll"},
       {"加法口诀", "jfkj.dll"}, {"乘法口诀", "cfkj.dll"},
       {"初级算数", "cjss.dll"}, {"高级算数", "gjss.dll"},
       {"数学乐园", "sxly.dll"}, {"趣味数学", "qwsx.dll"}}}},
    {"英语学习", "英语", 823, 163, 0, -8, 304, 4,
     {{{"英文字母", "ywzm.dll"}, {"学习音标", "xxyb.dll"},
       {"英语乐园", "yyly.dll"}, {"趣味英语", "qwyy.dll"}}}},
    {"智力开发", "智力", 824, 171, 0, 0, 232, 10,
     {{{"初级拼图", "cjpt.dll"}, {"高级拼图", "gjpt.dll"},
       {"打地鼠", "dds.dll"},    {"连连看", "llk.dll"},
       {"少儿涂色", "sets.dll"}, {"少儿绘画", "sehh.dll"},
       {"找出不同", "zcbt.dll"}, {"超级方块", "cjfk.dll"},
       {"趣味九宫", "qwjg.dll"}, {"益智游戏", "yzyx.dll"}}}},
    {"经典诵读", "诵读", 824, 170, 0, 0, 304, 4,
     {{{"学唐诗", "xts.dll"}, {"百家姓", "bjx.dll"},
       {"三字经", "szj.dll"}, {"弟子规", "dzg.dll"}}}},
    {"娱乐综合", "娱乐", 824, 170, 0, 0, 232, 10,
     {{{"中文儿歌", "zweg.dll"}, {"英文儿歌", "yweg.dll"},
       {"幼儿谜语", "yemy.dll"}, {"学绕口令", "xrkl.dll"},
       {"儿童折纸", "etzz.dll"}, {"百科故事", "bkgs.dll"},
       {"成语故事", "cygs.dll"}, {"经典故事", "jdgs.dll"},
       {"童话故事", "thgs.dll"}, {"寓言故事", "yygs.dll"}}}},
}};
// clang-format on

// Top-left corner of button `index` (reading order: left to right, then top to bottom).
constexpr int ContentButtonLeft(std::size_t index) { return ContentButtonColumns[index % 2]; }
constexpr int ContentButtonTop(const CategoryWindowValues& window, std::size_t index) {
    return window.firstRowTop + static_cast<int>(index / 2) * ContentButtonRowPitch;
}

// The table row of the window titled `title`; null for a title that is not a subject.
const CategoryWindowValues* FindCategoryWindow(const char* title);

// The look every content button shares: caption font, caption and face colours, border.
platform::SuperButtonStyle ContentButtonStyle();

// The open subject window and its controls; set while one exists, null (0) otherwise. Subject windows
// are modal over the main menu, so at most one exists at a time.
extern platform::Window* CategoryWindow;
extern const CategoryWindowValues* CategoryValues;
extern platform::AnimationBox* CategoryScene;
extern std::int32_t CategoryPhotoId;
extern std::int32_t CategoryOverlayId;
extern platform::TransparentLabel* CategoryExitLabel;
extern std::vector<platform::SuperButton*> ContentButtons;

// Makes the window of that title with its controls from the template and binds its handlers, without
// loading it. Null for an unknown title.
platform::Window* CreateCategoryWindow(const char* title);

// Loads the subject window with this title ("看图识物", "语文学习", ...) modally and returns when it has
// been closed.
void LoadCategoryWindowModal(const char* title);

// Handlers of the subject window.
void OnCategoryWindowCreated();
void OnCategoryWindowDestroyed();
void OnContentButtonClicked(std::size_t index);
void OnCategoryExitLabelPointerMoved();
void OnCategoryExitLabelReleased(int x, int y);
// Closes the subject window: the exit hot spot and Escape both end here.
void OnCategoryExit();
