// SPDX-License-Identifier: GPL-3.0-or-later
// The notification-icon service of the platform: icons from icon-file images, GBK texts, and the service
// itself on QSystemTrayIcon (headless here, so no tray host: the icon is kept for a host to come).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QSystemTrayIcon>

#include "media/catalogue.h"
#include "platform/tray/notify_icon.h"
#include "platform/tray/notify_icon_internal.h"
#include "platform/window/window.h"
#include "support/test_support.h"

using namespace platform;

namespace {

template <typename Bytes>
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> Entry0Image() {
    const std::uint8_t* file = media::tray_icon.data();
    const std::uint32_t size = notify::readU32(file + 6 + 8);
    const std::uint32_t offset = notify::readU32(file + 6 + 12);
    return {file + offset, file + offset + size};
}

QImage IconImage(IconHandle handle, int size) {
    return notify::iconForHandle(handle).pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// ----- texts -----

TEST(AnsiText, Utf8AndGbkBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"ASCII", "Kalindo", "Kalindo"},
        {"balloon title", "我到这里来了！", "\xCE\xD2\xB5\xBD\xD5\xE2\xC0\xEF\xC0\xB4\xC1\xCB\xA3\xA1"},
        {"label tip", "最小化", "\xD7\xEE\xD0\xA1\xBB\xAF"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ansiFromUtf8(c.utf8), c.gbk);
        EXPECT_EQ(utf8FromAnsi(c.gbk), c.utf8);
    }
    // What GBK cannot hold, and bytes that are not GBK, are replaced, the rest kept.
    EXPECT_EQ(ansiFromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
              "a?b");
    EXPECT_EQ(ansiFromUtf8("a\xFF"
                           "b"),
              "a?b");
    EXPECT_EQ(utf8FromAnsi("a\xD6"), "a\xEF\xBF\xBD");
}

// ----- icons -----

TEST(IconFromImage, Entry0OfTheTrayIconDecodesLikeTheWholeFile) {
    const IconHandle icon = createIconFromImage(Entry0Image());
    ASSERT_NE(icon, 0u);
    // Independent decode: Qt's reader on the whole icon file, whose first image is entry 0.
    QByteArray file(reinterpret_cast<const char*>(media::tray_icon.data()),
                    static_cast<int>(media::tray_icon.size()));
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "ICO");
    const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(expected.size(), QSize(16, 16));
    const QImage made = IconImage(icon, 16);
    ASSERT_EQ(made.size(), QSize(16, 16));
    EXPECT_EQ(made, expected);
    // Not a blank picture: some pixels are opaque, some are not.
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) opaque += qAlpha(made.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 0);
    destroyIcon(icon);
    EXPECT_TRUE(notify::iconForHandle(icon).isNull());
}

// A 2x2, 24-bit DIB whose AND mask makes its top-left pixel transparent.
std::vector<std::uint8_t> MaskedDib() {
    const int xorRow = 8;  // 2 pixels x 3 bytes, padded to 4
    const int andRow = 4;  // 2 bits, padded to 4 bytes
    std::vector<std::uint8_t> dib(40 + 2 * xorRow + 2 * andRow, 0);
    PutU32(dib, 0, 40);
    PutU32(dib, 4, 2);
    PutU32(dib, 8, 4);  // colour rows and mask rows
    dib[12] = 1;        // planes
    dib[14] = 24;       // bits per pixel
    // Rows are stored bottom-up, pixels as blue, green, red.
    const std::uint8_t bottom[6] = {0, 0, 255, 0, 255, 0};   // red, green
    const std::uint8_t top[6] = {255, 0, 0, 255, 255, 255};  // blue, white
    std::memcpy(&dib[40], bottom, 6);
    std::memcpy(&dib[40 + xorRow], top, 6);
    dib[40 + 2 * xorRow + andRow] = 0x80;  // top row, first pixel: transparent
    return dib;
}

TEST(IconFromImage, TheAndMaskMakesPixelsTransparent) {
    const IconHandle icon = createIconFromImage(MaskedDib());
    ASSERT_NE(icon, 0u);
    const QImage image = IconImage(icon, 2);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(0, 255, 0, 255));
    destroyIcon(icon);
}

TEST(IconFromImage, PngEntriesAndBadBytes) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const IconHandle fromPng = createIconFromImage(
        {reinterpret_cast<const std::uint8_t*>(png.constData()), static_cast<std::size_t>(png.size())});
    ASSERT_NE(fromPng, 0u);
    EXPECT_EQ(IconImage(fromPng, 4).pixel(2, 2), qRgba(10, 20, 30, 255));
    destroyIcon(fromPng);

    std::vector<std::uint8_t> headerOnly = Entry0Image();
    headerOnly.resize(40);
    std::vector<std::uint8_t> zeroWidth = Entry0Image();
    PutU32(zeroWidth, 4, 0);
    const std::vector<std::uint8_t> junk(64, 0x5A);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}}, {"header without pixels", headerOnly}, {"zero width", zeroWidth}, {"junk", junk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createIconFromImage(c.bytes), 0u);
    }
}

// ----- the service -----

std::vector<std::pair<std::uint32_t, std::intptr_t>> Received;
WindowProc Previous = nullptr;

std::intptr_t Recorder(NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
    if (message >= 0x8000) Received.emplace_back(message, lParam);
    (void)wParam;
    return callWindowProc(Previous, window, message, wParam, lParam);
}

class NotifyServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDefinition definition;
        definition.title = "tray";
        definition.width = 100;
        definition.height = 100;
        m_window = new Window(definition);
        handle = m_window->nativeHandle();
        Previous = setWindowProc(handle, Recorder);
        Received.clear();
        icon = createIconFromImage(Entry0Image());
    }
    void TearDown() override {
        auto block = Block(0);
        shellNotifyIcon(kNotifyDelete, block.data());
        destroyIcon(icon);
        if (m_window) m_window->requestClose();
        testsupport::processEventsFor(30);
    }
    // A record for this window's icon 1 with the given flags, tip and balloon.
    std::array<std::uint8_t, kNotifyBlockSize> Block(std::uint32_t flags, const std::string& tip = "",
                                                     const std::string& title = "",
                                                     const std::string& text = "") {
        std::array<std::uint8_t, kNotifyBlockSize> block{};
        PutU32(block, 0, kNotifyBlockSize);
        PutU32(block, 4, handle);
        PutU32(block, 8, 1);
        PutU32(block, 12, flags);
        PutU32(block, 16, 0x1E240);
        PutU32(block, 20, icon);
        const std::string gbkTip = ansiFromUtf8(tip), gbkTitle = ansiFromUtf8(title),
                          gbkText = ansiFromUtf8(text);
        std::memcpy(block.data() + 24, gbkTip.data(), gbkTip.size());
        std::memcpy(block.data() + 160, gbkText.data(), gbkText.size());
        std::memcpy(block.data() + 420, gbkTitle.data(), gbkTitle.size());
        return block;
    }
    static QList<QSystemTrayIcon*> Icons() {
        return qApp->findChildren<QSystemTrayIcon*>(Qt::FindDirectChildrenOnly);
    }
    QPointer<Window> m_window;
    NativeHandle handle = 0;
    IconHandle icon = 0;
};

TEST_F(NotifyServiceTest, AddModifyDeleteKeepOneIconPerWindowAndId) {
    ASSERT_TRUE(Icons().empty());
    auto add = Block(7, "Kalindo");
    shellNotifyIcon(kNotifyAdd, add.data());  // no tray host here: the icon is kept for one to come
    ASSERT_EQ(Icons().size(), 1u);
    QSystemTrayIcon* shown = Icons().front();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->toolTip(), QStringLiteral("Kalindo"));
    EXPECT_FALSE(shown->icon().isNull());

    auto tip = Block(7, "最小化");
    EXPECT_TRUE(shellNotifyIcon(kNotifyModify, tip.data()));
    EXPECT_EQ(shown->toolTip(), QStringLiteral("最小化"));
    auto balloon = Block(16, "", "我到这里来了！", "Kalindo");
    EXPECT_TRUE(shellNotifyIcon(kNotifyModify, balloon.data()));
    EXPECT_EQ(shown->toolTip(), QStringLiteral("最小化")) << "a balloon leaves the tip alone";

    // Adding again (a host restarted) docks the same icon: still one.
    shellNotifyIcon(kNotifyAdd, add.data());
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_EQ(Icons().front(), shown);
    EXPECT_EQ(shown->toolTip(), QStringLiteral("Kalindo"));
    EXPECT_TRUE(shown->isVisible());

    auto remove = Block(0);
    EXPECT_TRUE(shellNotifyIcon(kNotifyDelete, remove.data()));
    testsupport::processEventsFor(20);
    EXPECT_TRUE(Icons().empty());
    EXPECT_FALSE(shellNotifyIcon(kNotifyModify, tip.data())) << "no icon to modify";
    EXPECT_FALSE(shellNotifyIcon(kNotifyDelete, remove.data())) << "no icon to delete";

    // Only the 488-byte form of the record is known.
    auto small = Block(7, "Kalindo");
    small[0] = 88;
    EXPECT_FALSE(shellNotifyIcon(kNotifyAdd, small.data()));
    EXPECT_TRUE(Icons().empty());
}

TEST_F(NotifyServiceTest, AnIconWithANullImageStillTakesItsPlace) {
    auto add = Block(7, "Kalindo");
    std::memset(add.data() + 20, 0, 4);
    shellNotifyIcon(kNotifyAdd, add.data());
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_FALSE(Icons().front()->icon().isNull()) << "Qt shows no icon without a picture";
    EXPECT_TRUE(Icons().front()->isVisible());
}

TEST_F(NotifyServiceTest, HostEventsArriveAsPostedMouseMessages) {
    auto add = Block(7, "Kalindo");
    shellNotifyIcon(kNotifyAdd, add.data());
    ASSERT_EQ(Icons().size(), 1u);
    QSystemTrayIcon* shown = Icons().front();
    const bool activations = notify::usesStatusNotifierHost();
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        std::vector<std::intptr_t> messages;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger,
         activations ? std::vector<std::intptr_t>{515} : std::vector<std::intptr_t>{513, 514}},
        {QSystemTrayIcon::DoubleClick, {515, 514}},
        {QSystemTrayIcon::Context, {516, 517}},
        {QSystemTrayIcon::MiddleClick, {519, 520}},
        {QSystemTrayIcon::Unknown, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        Received.clear();
        emit shown->activated(c.reason);
        EXPECT_TRUE(Received.empty()) << "posted, not sent from inside the host's event";
        testsupport::processEventsFor(30);
        std::vector<std::intptr_t> got;
        for (const auto& [message, lParam] : Received) {
            EXPECT_EQ(message, 0x1E240u);
            got.push_back(lParam);
        }
        EXPECT_EQ(got, c.messages);
    }
    // Once deleted, the icon's late events reach nobody.
    auto remove = Block(0);
    shellNotifyIcon(kNotifyDelete, remove.data());
    Received.clear();
    if (!Icons().empty()) emit Icons().front()->activated(QSystemTrayIcon::DoubleClick);
    testsupport::processEventsFor(30);
    EXPECT_TRUE(Received.empty());
}

}  // namespace
