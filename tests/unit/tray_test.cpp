// SPDX-License-Identifier: GPL-3.0-or-later
// The tray module: the record's 488-byte block, texts cut into their buffers, and the icon's states
// driven through the real window procedure chain and timers, with the shell replaced by a model that
// keeps the icons the way the notification area does (an add of an existing icon fails, a modify of a
// missing one fails, a taskbar restart forgets every icon).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include "app/app_state.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "platform/tray/notify_icon.h"
#include "platform/window/program.h"
#include "platform/window/window.h"
#include "support/test_support.h"
#include "tray/tray.h"

namespace {

using Block = std::array<std::uint8_t, TrayRecordSize>;

// Builds the value from its lowest byte up, so it depends on neither alignment nor host byte
// order: bytes 04 03 02 01 give 0x01020304. The cast comes before the shift because a high byte
// moved up by 24 would not fit a signed int.
std::uint32_t U32At(const Block& block, int offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(block[offset + i]) << (8 * i);
    return value;
}

// The length is bounded by the field width, so a field without a NUL yields exactly `width` bytes
// instead of running on into the next field.
std::string TextAt(const Block& block, int offset, int width) {
    const char* start = reinterpret_cast<const char*>(block.data() + offset);
    return std::string(start, strnlen(start, width));
}

// ----- the shell model -----

struct ShellModel {
    // Each entry holds a copy of the block as it was at the time of the call, so later changes to
    // the record do not alter what the tests inspect.
    std::vector<std::pair<std::uint32_t, Block>> calls;
    // An icon is identified by its window and icon id together, the values at offsets 4 and 8 of
    // the block.
    std::set<std::pair<std::uint32_t, std::uint32_t>> icons;
    std::vector<bool> results;
};
// Global because the shell hook is a plain function that gets only the command and the block, with
// no place for a context pointer.
ShellModel Shell;

bool ModelShell(std::uint32_t command, std::uint8_t* data) {
    Block block;
    // Copies the full 488 bytes, so the caller must pass a whole block and not just the fields
    // that its flags name.
    std::memcpy(block.data(), data, block.size());
    Shell.calls.emplace_back(command, block);
    const std::pair key{U32At(block, 4), U32At(block, 8)};
    bool result = false;
    switch (command) {
        case platform::kNotifyAdd:
            // `second` is false when the pair was already in the set, which is how an add of an
            // existing icon fails. Modify and delete fail when the pair is absent.
            result = Shell.icons.insert(key).second;
            break;
        case platform::kNotifyModify:
            result = Shell.icons.count(key) == 1;
            break;
        case platform::kNotifyDelete:
            result = Shell.icons.erase(key) == 1;
            break;
    }
    Shell.results.push_back(result);
    return result;
}

// One line per call: "add 7", "modify 16 <title>", "modify 16 blank", "delete".
std::string Describe(const std::pair<std::uint32_t, Block>& call) {
    const auto& [command, block] = call;
    std::string line = command == platform::kNotifyAdd      ? "add"
                       : command == platform::kNotifyModify ? "modify"
                       : command == platform::kNotifyDelete ? "delete"
                                                            : "?";
    // The flags are left out for a delete, so the expected lists do not depend on what the record
    // holds at that moment.
    if (command == platform::kNotifyDelete) return line;
    const std::uint32_t flags = U32At(block, 12);
    line += " " + std::to_string(flags);
    if (flags & platform::kNotifyFlagInfo) {
        const std::string title = TextAt(block, TrayOffsetBalloonTitle, kTrayBalloonTitleBytes);
        const std::string text = TextAt(block, TrayOffsetBalloonText, kTrayBalloonTextBytes);
        // A balloon counts as blank only if both title and text are empty. Otherwise they are
        // converted from the ANSI code page to UTF-8 and joined as title/text, to compare with the
        // literals in this file.
        line += title.empty() && text.empty()
                    ? " blank"
                    : " " + platform::utf8FromAnsi(title) + "/" + platform::utf8FromAnsi(text);
    }
    return line;
}

std::vector<std::string> Described() {
    std::vector<std::string> lines;
    for (const auto& call : Shell.calls) lines.push_back(Describe(call));
    return lines;
}

// Returns the module's process-wide state to "No icon" between tests. The order matters: the old
// icon is removed first, then the record is cleared, and the model is replaced last, so that a
// delete made by the removal does not appear in the next test's calls.
void ResetTrayModule() {
    if (!App.trayRecord) InitAppState();
    if (App.taskbarCreatedMessage == 0)
        App.taskbarCreatedMessage = platform::registerWindowMessage("TaskbarCreated");
    TrayRemove();
    TrayWindow = 0;
    TrayHandler = nullptr;
    TrayRecord& r = *App.trayRecord;
    // The three buffers outlive the reset. Their addresses are saved because assigning a fresh
    // TrayRecord overwrites the pointers, and they are put back straight afterwards.
    char* tip = r.tip;
    char* text = r.balloonText;
    char* title = r.balloonTitle;
    // Cleared over the full widths, so no tail of a longer text from an earlier test remains
    // behind a shorter one.
    std::memset(tip, 0, kTrayTipBytes);
    std::memset(text, 0, kTrayBalloonTextBytes);
    std::memset(title, 0, kTrayBalloonTitleBytes);
    r = TrayRecord{};
    r.tip = tip;
    r.balloonText = text;
    r.balloonTitle = title;
    Shell = ShellModel{};
    TrayShellCall = ModelShell;
}

// A visible main window of the catalogue's size, as the program has it when the label can be pressed.
class TrayTest : public ::testing::Test {
protected:
    // The module is reset before the new window exists, so the removal inside the reset acts on
    // what the previous test left. The native handle is read after load.
    void SetUp() override {
        ResetTrayModule();
        MainWindow = new platform::Window(kMainWindowDefinition);
        m_window = MainWindow;
        platform::Window::setMainWindow(MainWindow);
        MainWindow->load(platform::Modality::NotModal);
        handle = MainWindow->nativeHandle();
    }
    void TearDown() override {
        // Unhooked first: the destroy notification of a hooked window ends the program.
        TrayRemove();
        // Put back after the removal, so the delete for a test icon goes to the test's shell
        // function and not to the real shell.
        TrayShellCall = platform::shellNotifyIcon;
        if (m_window) m_window->requestClose();
        // Lets the requested close run its course before the main window pointers are cleared.
        testsupport::processEventsFor(20);
        MainWindow = nullptr;
        platform::Window::setMainWindow(nullptr);
    }
    platform::NativeHandle handle = 0;
    // A QPointer becomes null when the window object is destroyed, so TearDown can tell whether
    // there is still a window to close.
    QPointer<platform::Window> m_window;
};

// ----- the block -----

TEST(TrayRecordBlock, FieldsLandAtTheirOffsetsWithTheirWidths) {
    if (!App.trayRecord) InitAppState();
    char tip[kTrayTipBytes] = {};
    char text[kTrayBalloonTextBytes] = {};
    char title[kTrayBalloonTitleBytes] = {};
    // The four bytes within each of the large values differ, so a swapped byte order or two
    // exchanged fields would show up in the comparison.
    TrayRecord record{488,        0x01020304, 1,    7,          123456, 0x40000001, tip,
                      0x0A0B0C0D, 0x11121314, text, 0x21222324, title,  0x31323334};
    CopyTrayText(tip, sizeof tip, "Kalindo");
    CopyTrayText(text, sizeof text, "Kalindo");
    CopyTrayText(title, sizeof title, "我到这里来了！");
    Block block;
    // The block starts out as 0xEE rather than zero, so a byte that marshalling leaves unwritten
    // fails the value or padding checks below.
    block.fill(0xEE);
    MarshalTrayRecord(record, block.data());

    struct Field {
        const char* name;
        int offset;
        std::uint32_t value;
    };
    constexpr Field fields[] = {
        {"size", 0, 488},
        {"window", 4, 0x01020304},
        {"icon id", 8, 1},
        {"flags", 12, 7},
        {"callback", 16, 123456},
        {"icon", 20, 0x40000001},
        {"state", 152, 0x0A0B0C0D},
        {"state mask", 156, 0x11121314},
        {"time-out", 416, 0x21222324},
        {"balloon icon flags", 484, 0x31323334},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(U32At(block, f.offset), f.value);
    }
    // The text buffers fill the gaps exactly, NUL-padded to their widths.
    struct Text {
        const char* name;
        int offset;
        int width;
        std::string gbk;
    };
    // Offsets and widths join up without holes: 24 + 128 = 152, 160 + 256 = 416, 420 + 64 = 484,
    // and the last four-byte field ends at 488. The title is 7 characters of 2 bytes each, so its
    // padding runs from byte 434 to 483.
    const Text texts[] = {
        {"tip", 24, 128, "Kalindo"},
        {"balloon text", 160, 256, "Kalindo"},
        {"balloon title", 420, 64, "\xCE\xD2\xB5\xBD\xD5\xE2\xC0\xEF\xC0\xB4\xC1\xCB\xA3\xA1"}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(TextAt(block, t.offset, t.width), t.gbk);
        for (int i = t.offset + static_cast<int>(t.gbk.size()); i < t.offset + t.width; ++i) {
            ASSERT_EQ(block[i], 0) << "byte " << i;
        }
    }

    // And back: every field and every buffer byte returns.
    char tip2[kTrayTipBytes], text2[kTrayBalloonTextBytes], title2[kTrayBalloonTitleBytes];
    TrayRecord back{};
    // Unmarshalling writes the texts through these pointers, so they must be set before the call.
    // Separate buffers make sure that the comparison is not of a buffer with itself.
    back.tip = tip2;
    back.balloonText = text2;
    back.balloonTitle = title2;
    UnmarshalTrayRecord(block.data(), back);
    EXPECT_EQ(back.size, 488u);
    EXPECT_EQ(back.window, 0x01020304u);
    EXPECT_EQ(back.state, 0x0A0B0C0Du);
    EXPECT_EQ(back.stateMask, 0x11121314u);
    EXPECT_EQ(back.balloonTimeout, 0x21222324u);
    EXPECT_EQ(back.balloonIconFlags, 0x31323334u);
    // Compares whole buffers rather than strings, so the padding after each NUL must return as
    // well.
    EXPECT_EQ(std::memcmp(tip, tip2, sizeof tip), 0);
    EXPECT_EQ(std::memcmp(text, text2, sizeof text), 0);
    EXPECT_EQ(std::memcmp(title, title2, sizeof title), 0);
}

TEST(TrayRecordBlock, TextsAreCutToFitWithTheirNulWithoutSplittingACharacter) {
    const std::string zhong = "\xD6\xD0";  // 中 in GBK
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* name;
        std::string utf8;
        std::size_t size;
        std::string gbk;
    };
    // The room for text is the size less one byte for the NUL: 200 letters in 128 are cut to 127.
    // With "a" in front, 31 Chinese characters make 1 + 62 = 63 bytes and fill a 64-byte buffer.
    // In 128 bytes, 63 characters take 126 and leave two NULs.
    const Case cases[] = {
        {"short ASCII tip", "Kalindo", 128, "Kalindo"},
        {"ASCII longer than the tip", std::string(200, 'a'), 128, std::string(127, 'a')},
        {"ASCII exactly filling the text", std::string(255, 'b'), 256, std::string(255, 'b')},
        {"ASCII one over the title", std::string(64, 'c'), 64, std::string(63, 'c')},
        {"Chinese title fits", "我到这里来了！", 64,
         "\xCE\xD2\xB5\xBD\xD5\xE2\xC0\xEF\xC0\xB4\xC1\xCB\xA3\xA1"},
        // 63 bytes of room: 31 two-byte characters fit, the 32nd would need bytes 63 and 64.
        {"Chinese cut at a character boundary", repeat("中", 40), 64, repeat(zhong, 31)},
        {"odd start, Chinese filling exactly", "a" + repeat("中", 40), 64, "a" + repeat(zhong, 31)},
        {"Chinese in the tip", repeat("中", 100), 128, repeat(zhong, 63)},
        {"a character GBK lacks", "A\xF0\x9F\x98\x80Z", 16, "A?Z"},
        {"empty", "", 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is pre-filled with a non-zero byte so that the loop below notices a tail that
        // was not cleared.
        std::vector<char> buffer(c.size, '\x7F');
        CopyTrayText(buffer.data(), buffer.size(), c.utf8);
        EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), c.gbk);
        // Guards the table itself: an expected text as long as its buffer would leave no room for
        // the NUL.
        ASSERT_LT(c.gbk.size(), c.size);
        for (std::size_t i = c.gbk.size(); i < c.size; ++i) ASSERT_EQ(buffer[i], 0) << "byte " << i;
    }
}

TEST(TrayRecordBlock, TheIconIsMadeFromDirectoryEntryZero) {
    EXPECT_NE(TrayIconFromFile(media::tray_icon), 0u);
    std::vector<std::uint8_t> bytes(media::tray_icon.begin(), media::tray_icon.end());
    // The image of entry 0 is 1128 bytes at 70; anything that points outside the file is no icon.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 70 + 1127);
    // The cut file has 1197 bytes while the image would end at 70 + 1128 = 1198, so one missing
    // byte is enough for the result 0.
    EXPECT_EQ(TrayIconFromFile(cut), 0u);
    std::vector<std::uint8_t> farOffset = bytes;
    // The first directory entry begins after the 6-byte header and keeps its image offset in its
    // bytes 12 to 15, low byte first. Setting the lower two to 0xFF turns the offset 70 into
    // 65535.
    farOffset[6 + 12] = 0xFF;
    farOffset[6 + 13] = 0xFF;
    EXPECT_EQ(TrayIconFromFile(farOffset), 0u);
    EXPECT_EQ(TrayIconFromFile({}), 0u);
}

// ----- the module against the shell model -----

TEST_F(TrayTest, PressingTheLabelMinimizesAddsOneIconAndShowsTheBalloon) {
    OnMinimizeLabelPressed();
    // Placement 2 is the minimized state. The tests that restore the window expect 0.
    EXPECT_EQ(MainWindow->windowPlacement(), 2);
    ASSERT_EQ(Described(), (std::vector<std::string>{"add 7", "modify 16 我到这里来了！/Kalindo"}));
    const Block& add = Shell.calls[0].second;
    EXPECT_EQ(U32At(add, 0), 488u);
    EXPECT_EQ(U32At(add, 4), handle);
    EXPECT_EQ(U32At(add, 8), 1u);
    EXPECT_EQ(U32At(add, 16), 123456u);
    EXPECT_NE(U32At(add, 20), 0u) << "the icon from tray_icon";
    EXPECT_EQ(TextAt(add, TrayOffsetTip, kTrayTipBytes), "Kalindo");
    const Block& balloon = Shell.calls[1].second;
    EXPECT_EQ(U32At(balloon, 484), 0u) << "no icon in the balloon";
    EXPECT_EQ(U32At(balloon, 416), 0u) << "the time-out is never set";
    // The balloon call has only the flag 16, yet the block is made from the whole record, so
    // fields that its flags do not name still carry their values.
    EXPECT_EQ(U32At(balloon, 20), U32At(add, 20)) << "the icon handle stays in the record";
    EXPECT_EQ(Shell.icons.size(), 1u);
    // A non-null TraySavedProc is the tests' sign that the window procedure is hooked. The state
    // table's `hooked` column is checked in the same way.
    EXPECT_NE(TraySavedProc, nullptr);
    EXPECT_EQ(TrayHandler, &OnTrayMouse);
}

// The state table: each row a path of events from "No icon", the shell calls it makes, and where it ends.
enum class Event {
    Press,
    Click,
    RightClick,
    DoubleClick,
    TaskbarRestart,
    RestoreByWindowSystem,
    Wait3s,
    BalloonTimer
};

// `calls` is the full expected list in order, while `icons`, `hooked` and `placement` describe the
// state after the last event.
struct Row {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> calls;
    std::size_t icons;
    bool hooked;
    int placement;
};

TEST_F(TrayTest, StateTable) {
    const std::string shown = "modify 16 我到这里来了！/Kalindo";
    const Row rows[] = {
        {"the balloon is blanked when its time is up; the icon stays",
         {Event::Press, Event::BalloonTimer},
         {"add 7", shown, "modify 16 blank"},
         1,
         true,
         2},
        {"single and right clicks do nothing",
         {Event::Press, Event::Click, Event::RightClick},
         {"add 7", shown},
         1,
         true,
         2},
        {"a double-click restores the window and removes the icon",
         {Event::Press, Event::DoubleClick},
         {"add 7", shown, "delete"},
         0,
         false,
         0},
        {"a double-click within the five seconds, then the timer fires harmlessly",
         {Event::Press, Event::DoubleClick, Event::BalloonTimer},
         {"add 7", shown, "delete", "modify 16 blank"},
         0,
         false,
         0},
        {"pressing again while the icon shows modifies it and restarts the timer",
         {Event::Press, Event::RestoreByWindowSystem, Event::Wait3s, Event::Press, Event::BalloonTimer},
         {"add 7", shown, "modify 7", "modify 7", shown, "modify 16 blank"},
         1,
         true,
         2},
        {"a taskbar restart adds the icon again with flags 7",
         {Event::Press, Event::BalloonTimer, Event::TaskbarRestart},
         {"add 7", shown, "modify 16 blank", "add 7"},
         1,
         true,
         2},
        {"after a double-click restore a taskbar restart adds nothing",
         {Event::Press, Event::DoubleClick, Event::TaskbarRestart},
         {"add 7", shown, "delete"},
         0,
         false,
         0},
        {"without an icon, icon and taskbar messages go to the window's own procedure",
         {Event::DoubleClick, Event::TaskbarRestart},
         {},
         0,
         false,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // gtest has already run SetUp once and will run TearDown after the last row, so tearing
        // down first and then setting up keeps the pairs balanced and gives each row a new window
        // and an empty model.
        TearDown();
        SetUp();
        QElapsedTimer sinceLastPress;
        for (Event event : row.events) {
            switch (event) {
                case Event::Press:
                    OnMinimizeLabelPressed();
                    // Restarted on each press, since the balloon time counts from the last one. In
                    // the row with a 3 s wait, a timer left running from the first press would
                    // fire about 2000 ms after the second, well short of the 4700 checked below.
                    sinceLastPress.start();
                    break;
                case Event::Click:
                    // The icon id travels in the first parameter and the mouse message in the
                    // second, the way the notification area reports to a window.
                    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseLeftDown);
                    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseLeftUp);
                    break;
                case Event::RightClick:
                    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseRightDown);
                    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseRightUp);
                    break;
                case Event::DoubleClick:
                    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId,
                                          platform::kMouseLeftDoubleClick);
                    // The release that ends a double-click comes after the icon has been removed.
                    // The expected lists stop at "delete", so it must not cause another shell
                    // call.
                    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseLeftUp);
                    break;
                case Event::TaskbarRestart:
                    // The model forgets its icons before the message is sent. With the old entry
                    // still in the set, the repeated add would fail.
                    Shell.icons.clear();
                    platform::sendMessage(handle, App.taskbarCreatedMessage, 0, 0);
                    break;
                case Event::RestoreByWindowSystem:
                    // Brings the window back without going through the icon, so icon and hook
                    // remain and the next press finds them in place, which gives "modify 7"
                    // instead of "add 7".
                    MainWindow->showNormal();
                    break;
                case Event::Wait3s:
                    testsupport::processEventsFor(3000);
                    break;
                case Event::BalloonTimer: {
                    const std::size_t before = Shell.calls.size();
                    QElapsedTimer waited;
                    waited.start();
                    // Waits for the next shell call of any kind, as the blanking is visible only
                    // there. The 10 s limit is twice the balloon time and ends the wait if nothing
                    // comes.
                    while (Shell.calls.size() == before && waited.elapsed() < 10000) {
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    }
                    ASSERT_GT(Shell.calls.size(), before) << "the balloon timer never fired";
                    // A coarse timer may fire up to 5% early, never earlier.
                    EXPECT_GE(sinceLastPress.elapsed(), 4700) << "fired before 5000 ms after the last press";
                    // It fires once.
                    testsupport::processEventsFor(200);
                    break;
                }
            }
        }
        // The lists must match exactly, so a surplus or repeated call fails the row just as a
        // missing one does.
        EXPECT_EQ(Described(), row.calls);
        EXPECT_EQ(Shell.icons.size(), row.icons);
        EXPECT_EQ(TraySavedProc != nullptr, row.hooked);
        EXPECT_EQ(MainWindow->windowPlacement(), row.placement);
    }
}

// Minimizing to the tray and restoring, again and again, leaves no icon behind: the icon made for each
// add is released with its removal.
TEST_F(TrayTest, RepeatedAddAndRemoveLeakNoIcons) {
    const std::size_t before = platform::liveIconCount();
    for (int cycle = 0; cycle < 200; ++cycle) {
        TrayAdd(handle, media::tray_icon, TrayUse::Given, "Kalindo", TrayUse::Given, OnTrayMouse,
                TrayUse::Given);
        ASSERT_EQ(platform::liveIconCount(), before + 1) << "cycle " << cycle;
        if (cycle % 2 == 1) TrayChangeIcon(media::tray_icon);
        TrayRemove();
    }
    EXPECT_EQ(platform::liveIconCount(), before);
}

TEST_F(TrayTest, ATaskbarRestartAddsTheSameIconTipAndCallback) {
    OnMinimizeLabelPressed();
    // This must be a copy: the restart appends to `calls`, and a reference into the vector could
    // be left dangling when it grows.
    const Block first = Shell.calls[0].second;
    Shell.icons.clear();
    platform::sendMessage(handle, App.taskbarCreatedMessage, 0, 0);
    ASSERT_EQ(Shell.calls.size(), 3u);
    const Block& again = Shell.calls[2].second;
    EXPECT_EQ(Shell.calls[2].first, platform::kNotifyAdd);
    // Size, window, icon id, callback message and icon handle must equal those of the first add.
    // The flags at offset 12 are checked separately, against 7.
    for (int offset : {0, 4, 8, 16, 20}) EXPECT_EQ(U32At(again, offset), U32At(first, offset)) << offset;
    EXPECT_EQ(U32At(again, 12), 7u);
    EXPECT_EQ(TextAt(again, TrayOffsetTip, kTrayTipBytes), "Kalindo");
    // Still hooked: a double-click restores the window.
    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseLeftDoubleClick);
    EXPECT_EQ(MainWindow->windowPlacement(), 0);
    EXPECT_TRUE(Shell.icons.empty());
}

TEST_F(TrayTest, OtherMessagesPassToTheWindowsOwnProcedureWhileHooked) {
    // Static because the procedure below has to convert to a plain function pointer, which a
    // lambda with captures cannot do. It is cleared since statics keep their contents if the test
    // is repeated.
    static std::vector<std::uint32_t> seen;
    seen.clear();
    static platform::WindowProc previous = nullptr;
    // Installed before the press, so the module hooks on top of it and saves it as the procedure
    // to pass messages to. It therefore sees just what the module lets through.
    previous = platform::setWindowProc(
        handle,
        [](platform::NativeHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
            seen.push_back(m);
            // The value 99 has to travel back through the module's hook to sendMessage, which
            // shows that the result is passed on along with the message.
            return m == 0x4321 ? 99 : platform::callWindowProc(previous, w, m, wp, lp);
        });
    OnMinimizeLabelPressed();
    EXPECT_EQ(platform::sendMessage(handle, 0x4321, 0, 0), 99);
    platform::sendMessage(handle, TrayCallbackMessage, TrayIconId, platform::kMouseLeftDown);
    platform::sendMessage(handle, App.taskbarCreatedMessage, 0, 0);
    // The icon message is the module's; the taskbar message is handled and passed on.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x4321, App.taskbarCreatedMessage}));
    // The hooks come off in reverse order: the module's first, which was installed last, then the
    // test's own.
    TrayRemove();
    platform::setWindowProc(handle, previous);
}

TEST_F(TrayTest, WithoutIconBytesAWindowWithoutASmallIconIsNotHooked) {
    // With no icon bytes and no small icon on the window there is nothing to show, so the call
    // must leave no trace: no shell call, no hook and no handler.
    TrayAdd(handle, {}, TrayUse::Omitted, "Kalindo", TrayUse::Given, OnTrayMouse, TrayUse::Given);
    EXPECT_TRUE(Shell.calls.empty());
    EXPECT_EQ(TraySavedProc, nullptr);
    EXPECT_EQ(TrayHandler, nullptr);
}

TEST_F(TrayTest, UndecodableIconBytesAddANullImageAndChangeNothing) {
    const std::uint8_t junk[40] = {1, 0, 0, 0, 1, 0, 0, 0,  0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0, 1, 2};
    TrayAdd(handle, junk, TrayUse::Given, "Kalindo", TrayUse::Given, OnTrayMouse, TrayUse::Given);
    ASSERT_EQ(Described(), (std::vector<std::string>{"add 7"}));
    // The add still goes out with flags 7, but its icon field is 0 because no image could be made
    // from the bytes.
    EXPECT_EQ(U32At(Shell.calls[0].second, 20), 0u);
    EXPECT_FALSE(TrayChangeIcon(junk));
    // The failed change returned false before reaching the shell, so the add is still the one
    // recorded call.
    EXPECT_EQ(Shell.calls.size(), 1u);
    EXPECT_TRUE(TrayChangeIcon(media::tray_icon));
    EXPECT_NE(App.trayRecord->icon, 0u);
}

TEST_F(TrayTest, TheBlockIsCopiedBackAfterEveryCall) {
    // Stands in for a shell that writes into the block. TrayChangeTip sends "Kalindo", and both
    // altered bytes, the 0x55 and the small k, must then be found in the record.
    TrayShellCall = [](std::uint32_t, std::uint8_t* block) {
        block[152] = 0x55;  // the state field
        block[TrayOffsetTip] = 'k';
        return true;
    };
    EXPECT_TRUE(TrayChangeTip("Kalindo"));
    EXPECT_EQ(App.trayRecord->state, 0x55u);
    EXPECT_EQ(std::string(App.trayRecord->tip), "kalindo");
}

// The main window destroyed while the icon shows: the icon goes, the window's own handling runs, and
// the program ends with exit code 0. Runs in a child process because the program really ends there.
void DestroyWhileIconShows() {
    ResetTrayModule();
    // Reports on stderr because that is the stream a gtest death test matches. The window number
    // is built from the low two bytes of the handle at offset 4, enough to show that it is not
    // zero.
    TrayShellCall = [](std::uint32_t command, std::uint8_t* block) {
        std::fprintf(stderr, "shell %u window %u\n", command, block[4] | block[5] << 8);
        return true;
    };
    MainWindow = new platform::Window(kMainWindowDefinition);
    platform::Window::setMainWindow(MainWindow);
    MainWindow->setDestroyedHandler([] { std::fprintf(stderr, "own destroy handling\n"); });
    platform::setEndOfProgramHook([] { std::fprintf(stderr, "end of program\n"); });
    MainWindow->load(platform::Modality::NotModal);
    OnMinimizeLabelPressed();
    MainWindow->requestClose();
    // Gives the close time to be carried out. The program is expected to end inside this call, so
    // the lines after it are reached only on failure.
    testsupport::processEventsFor(2000);
    std::fprintf(stderr, "still running\n");
    // Code 3 differs from the expected 0, so a program that survives the close fails on its exit
    // code as well as on its output.
    std::exit(3);
}

TEST(TrayDeathTest, DestroyingTheMainWindowRemovesTheIconAndEndsWithCodeZero) {
    // In this style gtest starts the test binary afresh for the child instead of only forking, so
    // the child does not inherit a half-used GUI process with its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern fixes the order: add, balloon and delete, then the window's own handler, then
    // the end hook. The closing `$` rejects any output after that, such as "still running".
    EXPECT_EXIT(DestroyWhileIconShows(), ::testing::ExitedWithCode(0),
                "shell 0 window [1-9][0-9]*\nshell 1 window [1-9][0-9]*\nshell 2 window [1-9][0-9]*\n"
                "own destroy handling\nend of program\n$");
}

}  // namespace
