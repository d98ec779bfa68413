// SPDX-License-Identifier: GPL-3.0-or-later
// The application state's create/release order and the fatal box's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/fatal.h"

namespace {

std::vector<std::string> g_events;
void record(const char* event) { g_events.emplace_back(event); }

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        AppStateTraceHook = record;
    }
    void TearDown() override { AppStateTraceHook = nullptr; }
};

TEST_F(AppStateTest, CreatesInTableOrderWithZeroValues) {
    App = AppState{};
    InitAppState();
    std::vector<std::string> expected(kItemRectCount, "alloc ItemRect");
    for (const char* e : {"alloc HoverFlags", "alloc TrayRecord", "alloc TrayRecord tip",
                          "alloc TrayRecord balloon text", "alloc TrayRecord balloon title"})
        expected.emplace_back(e);
    EXPECT_EQ(g_events, expected);

    for (int i = 1; i <= kItemRectCount; ++i) {
        const ItemRect& r = ItemRectAt(i);
        EXPECT_EQ(r.left | r.top | r.width | r.height | r.right | r.bottom, 0) << "record " << i;
    }
    for (int i = 1; i <= kHoverFlagCount; ++i) EXPECT_EQ(HoverFlag(i), 0) << "flag " << i;
    for (int i = 0; i < kTrayTipBytes; ++i) ASSERT_EQ(App.trayRecord->tip[i], 0);
    for (int i = 0; i < kTrayBalloonTextBytes; ++i) ASSERT_EQ(App.trayRecord->balloonText[i], 0);
    for (int i = 0; i < kTrayBalloonTitleBytes; ++i) ASSERT_EQ(App.trayRecord->balloonTitle[i], 0);
    EXPECT_EQ(App.mutedMarker, nullptr);
    EXPECT_EQ(App.trayRecord->size, 0u);
    ReleaseAppState();
}

TEST_F(AppStateTest, ReleasesInOrderAndTheMarkerOnlyWhenStored) {
    struct Case {
        bool markerStored;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.markerStored ? "marker stored" : "marker never stored");
        App = AppState{};
        InitAppState();
        if (c.markerStored) App.mutedMarker = new char[4]{'x', 0, 0, 0};
        g_events.clear();
        ReleaseAppState();
        std::vector<std::string> expected;
        if (c.markerStored) expected.emplace_back("free MutedMarker");
        for (int i = 0; i < kItemRectCount; ++i) expected.emplace_back("free ItemRect");
        for (const char* e : {"free HoverFlags", "free TrayRecord tip", "free TrayRecord balloon text",
                              "free TrayRecord balloon title", "free TrayRecord", "ReleaseAppState"})
            expected.emplace_back(e);
        EXPECT_EQ(g_events, expected);
        EXPECT_EQ(App.mutedMarker, nullptr);
        EXPECT_EQ(App.trayRecord, nullptr);
    }
}

TEST(FatalText, AssemblesLinesByCodeAndMessage) {
    struct Case {
        int code;
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {0, "", "运行时出错!\r\n\r\n"},
        {0, "载入启动窗口失败", "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
        {6, "调用DLL命令后发现堆栈错误",
         "运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n"},
        {-3, "", "运行时出错!\r\n\r\n错误代码：-3\r\n\r\n"},
        {0, "分配 44 字节内存失败!", "运行时出错!\r\n\r\n错误信息：分配 44 字节内存失败!\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " / " + c.message);
        EXPECT_EQ(FormatFatalText(c.code, c.message), c.text);
    }
}

}  // namespace
