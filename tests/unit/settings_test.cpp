// SPDX-License-Identifier: GPL-3.0-or-later
// The frame picture settings window on the real main window (Qt offscreen): what it shows at opening,
// choosing a picture through the real file dialog, storing it as "xkt.bmp", resetting it, and the
// frames of the main menu and a subject window that follow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/menu.h"
#include "platform/files/files.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"
#include "settings/frame_photo.h"
#include "settings/settings_window.h"
#include "subjects/category_window.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotoWidth = 250;
constexpr int kPhotoHeight = 188;
constexpr int kRowBytes = 752;
constexpr std::size_t kStoredSize = 54 + 141376;
// Inside the overlay's window the overlay is fully transparent: this part of a frame photo (photo
// pixels, relative to the photo's corner) shows the photo itself.
const QRect kClearPart(50, 44, 150, 100);
// The plain background of a picture box without a picture.
const QColor kPlain(240, 240, 240);

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB888); }

QImage decoded(platform::Bytes bytes) {
    return rgb(QImage::fromData(bytes.data(), static_cast<int>(bytes.size())));
}

// Runs `action` on the first modal widget of type T that shows up (a dialog opened with exec()).
template <class T>
void WhenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        }
    });
    timer->start();
}

void AnswerResetBox(QMessageBox::StandardButton answer) {
    WhenModal<QMessageBox>([answer](QMessageBox* box) { box->button(answer)->click(); });
}

// The dialog lists its folder on a thread of its own and may refuse a file it has not listed yet, so
// the choice is made again on every tick until that dialog has really closed.
void ChooseInDialog(const std::string& path) {
    struct State {
        QPointer<QFileDialog> dialog;
        bool seen = false;
    };
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto state = std::make_shared<State>();
    QObject::connect(timer, &QTimer::timeout, [timer, path, state] {
        if (!state->seen) {
            state->dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!state->dialog) return;
            state->seen = true;
        }
        if (!state->dialog || !state->dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // A choice made before the listing is ready is refused with a "not found" box of the dialog's
        // own: close it and choose again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->close();
            return;
        }
        // selectFile() leaves the name box alone while it has the keyboard focus, as a shown dialog's
        // name box has: type the path there as a person would.
        const QString chosen = QString::fromStdString(path);
        state->dialog->selectFile(chosen);
        if (auto* name = state->dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(chosen);
        static_cast<QDialog*>(state->dialog.data())->accept();
    });
    timer->start();
}

// Answers the next message box with OK and hands back its text.
std::shared_ptr<std::string> ReportedText() {
    auto text = std::make_shared<std::string>();
    WhenModal<QMessageBox>([text](QMessageBox* box) {
        *text = box->text().toStdString();
        box->button(QMessageBox::Ok)->click();
    });
    return text;
}

void CancelDialog() {
    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

bool IsPlain(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kPlain) return false;
        }
    }
    return true;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_runDir = testsupport::makeTempDir();
        platform::setRunDirectoryForTests(m_runDir);
        // The per-user place of the photo, never the real home of whoever runs the tests.
        m_dataHome = testsupport::makeTempDir();
        setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
        auto recorder = std::make_unique<platform::RecordingSoundOutput>();
        m_sound = recorder.get();
        platform::installSoundOutput(std::move(recorder));
        App = AppState{};
        InitAppState();
    }
    void TearDown() override {
        if (SettingsWindow) SettingsWindow->requestClose();
        testsupport::processEventsFor(20);
        if (MainWindow) MainWindow->requestClose();
        testsupport::processEventsFor(30);
        ReleaseAppState();
    }
    void loadMenu() {
        ASSERT_TRUE(LoadMainWindow());
        testsupport::processEventsFor(30);
    }
    // Opens the window without the nested loop of a modal load, so the test can act in it.
    void openSettings() {
        CreateSettingsWindow()->load(platform::Modality::NotModal);
        testsupport::processEventsFor(20);
        ASSERT_NE(SettingsWindow, nullptr);
    }
    void closeSettings() {
        OnExitButtonClicked();
        testsupport::processEventsFor(20);
        ASSERT_EQ(SettingsWindow, nullptr);
    }
    std::string photoPath() const { return m_runDir + "/xkt.bmp"; }
    platform::ByteVector storedPhoto() const { return platform::readFile(photoPath()); }

    static QImage preview() { return rgb(PreviewBox->grab().toImage()); }
    // The clear part of a frame photo as a scene draws it.
    static QImage framePart(platform::AnimationBox* scene, std::int32_t id) {
        const QRect part = kClearPart.translated(scene->spriteLeft(id), scene->spriteTop(id));
        return rgb(scene->grab(part).toImage());
    }
    int hoverCues() const {
        const platform::ByteVector hover(media::sound_hover.begin(), media::sound_hover.end());
        int n = 0;
        for (const auto& e : m_sound->events)
            n += e.kind == platform::RecordingSoundOutput::Event::Kind::Wave && e.bytes == hover;
        return n;
    }
    void clickButton(platform::SuperButton* button) {
        const QPoint centre = button->geometry().center();
        QTest::mouseMove(SettingsWindow->windowHandle(), centre);
        QTest::mouseClick(SettingsWindow->windowHandle(), Qt::LeftButton, {}, centre);
    }

    std::string userPhotoPath() const { return m_dataHome + "/kalindo/xkt.bmp"; }

    std::string m_runDir;
    std::string m_dataHome;
    platform::RecordingSoundOutput* m_sound = nullptr;
};

// The bytes of "xkt.bmp" as they must be: the fixed headers, then the preview's pixels bottom row first.
void ExpectStoredAsPreview(const platform::ByteVector& stored, const QImage& shown) {
    ASSERT_EQ(stored.size(), kStoredSize);
    ASSERT_EQ(shown.size(), QSize(kPhotoWidth, kPhotoHeight));
    const std::uint8_t headers[54] = {
        'B', 'M', 0x76, 0x28, 0x02, 0x00, 0,    0,    0,   0, 54, 0, 0, 0,  // size 141430, pixels at 54
        40,  0,   0,    0,    250,  0,    0,    0,    188, 0, 0,  0, 1, 0,
        24,  0,                                        // 250x188, 1 plane, 24 bits
        0,   0,   0,    0,    0x40, 0x28, 0x02, 0x00,  // uncompressed, 141376 bytes
        0,   0,   0,    0,    0,    0,    0,    0,    0,   0, 0,  0, 0, 0,
        0,   0};
    for (int i = 0; i < 54; ++i) EXPECT_EQ(stored[i], headers[i]) << "header byte " << i;

    int wrong = 0;
    for (int row = 0; row < kPhotoHeight && wrong < 5; ++row) {
        const std::uint8_t* line = stored.data() + 54 + row * kRowBytes;
        const std::uint8_t* expected = shown.constScanLine(kPhotoHeight - 1 - row);
        for (int x = 0; x < kPhotoWidth; ++x) {
            const bool same = line[3 * x] == expected[3 * x + 2] && line[3 * x + 1] == expected[3 * x + 1] &&
                              line[3 * x + 2] == expected[3 * x];
            if (!same && ++wrong < 5) ADD_FAILURE() << "pixel " << x << "," << (kPhotoHeight - 1 - row);
        }
        EXPECT_EQ(line[750], 0) << "padding of row " << row;
        EXPECT_EQ(line[751], 0) << "padding of row " << row;
    }
}

TEST_F(SettingsTest, FirstOpeningShowsTheDefaultPhotoWithConfirmDisabled) {
    loadMenu();
    openSettings();

    EXPECT_EQ(SettingsWindow->windowTitle().toStdString(), "设置");
    EXPECT_EQ(SettingsWindow->size(), QSize(625, 418));
    struct Part {
        const char* name;
        QWidget* widget;
        QRect geometry;
    };
    const Part parts[] = {
        {"SettingsScene", SettingsScene, {0, 0, 625, 418}},
        {"PreviewBox", PreviewBox, {42, 88, 250, 188}},
        {"LoadButton", LoadButton, {45, 296, 115, 27}},
        {"ConfirmButton", ConfirmButton, {176, 296, 115, 27}},
        {"DefaultButton", DefaultButton, {46, 336, 115, 27}},
        {"ExitButton", ExitButton, {176, 336, 115, 27}},
        {"PathBox", PathBox, {304, 360, 56, 24}},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.widget->geometry(), part.geometry);
        EXPECT_EQ(part.widget->isVisible(), part.widget != PathBox);
    }
    EXPECT_TRUE(PreviewBox->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the preview takes no input";

    EXPECT_EQ(SettingsPhotoId, 1);
    EXPECT_EQ(SettingsOverlayId, 2);
    EXPECT_EQ(QRect(SettingsScene->spriteLeft(1), SettingsScene->spriteTop(1), SettingsScene->spriteWidth(1),
                    SettingsScene->spriteHeight(1)),
              QRect(325, 120, 250, 188));
    EXPECT_EQ(QRect(SettingsScene->spriteLeft(2), SettingsScene->spriteTop(2), SettingsScene->spriteWidth(2),
                    SettingsScene->spriteHeight(2)),
              QRect(320, 34, 263, 282));

    const QImage defaultPhoto = decoded(media::frame_default);
    EXPECT_EQ(preview(), defaultPhoto);
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), defaultPhoto.copy(kClearPart));
    EXPECT_FALSE(ConfirmButton->isButtonEnabled());
    EXPECT_TRUE(LoadButton->isButtonEnabled());
    EXPECT_EQ(PathBox->text(), "");
    EXPECT_FALSE(fs::exists(photoPath()));
}

TEST_F(SettingsTest, OpeningShowsTheStoredPhotoWhateverTheFileHolds) {
    loadMenu();
    struct Case {
        const char* name;
        const char* fixture;  // copied to xkt.bmp; null: an empty file
        int spriteWidth, spriteHeight;
    };
    // Every stored picture is shown fitted to the frame, the small one as well.
    const Case cases[] = {{"a picture", "settings/stripes_40x30.bmp", 250, 188},
                          {"an empty file", nullptr, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(photoPath());
        if (c.fixture) {
            fs::copy_file(testsupport::fixturePath(c.fixture), photoPath());
        } else {
            std::ofstream(photoPath(), std::ios::binary);
        }
        openSettings();
        EXPECT_EQ(SettingsScene->spriteWidth(SettingsPhotoId), c.spriteWidth);
        EXPECT_EQ(SettingsScene->spriteHeight(SettingsPhotoId), c.spriteHeight);
        const QImage shown = preview();
        EXPECT_EQ(IsPlain(shown), c.fixture == nullptr) << "no picture leaves the plain background";
        if (c.fixture) {
            // The 40x30 stripes stretched over the box: a magenta stripe at the left, white beside it.
            EXPECT_EQ(shown.pixelColor(10, 94), QColor(200, 0, 120));
            EXPECT_EQ(shown.pixelColor(40, 94), QColor(255, 255, 255));
        }
        EXPECT_FALSE(ConfirmButton->isButtonEnabled());
        closeSettings();
    }
}

// A camera picture copied in by hand is larger than the frame: every frame shows it scaled to cover
// the 250x188 frame and centred, never at its own size over the scene's items.
TEST_F(SettingsTest, ALargeStoredPhotoIsFittedToTheFrame) {
    QImage camera(1600, 1200, QImage::Format_RGB32);
    camera.fill(QColor(40, 160, 220));
    ASSERT_TRUE(camera.save(QString::fromStdString(photoPath()), "BMP"));
    loadMenu();
    EXPECT_EQ(MenuScene->spriteWidth(App.MainFramePhotoId), 250);
    EXPECT_EQ(MenuScene->spriteHeight(App.MainFramePhotoId), 188);
    openSettings();
    EXPECT_EQ(SettingsScene->spriteWidth(SettingsPhotoId), 250);
    EXPECT_EQ(SettingsScene->spriteHeight(SettingsPhotoId), 188);
    const QImage shown = framePart(SettingsScene, SettingsPhotoId);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(40, 160, 220));
    platform::AnimationBox scene(nullptr, 0, 0, 300, 200);
    const std::int32_t id = scene.createSprite(0, 0);
    SetFramePhotoFromFile(scene, id);
    EXPECT_EQ(scene.spriteWidth(id), 250);
    EXPECT_EQ(scene.spriteHeight(id), 188);
    closeSettings();
}

TEST_F(SettingsTest, ConfirmStoresTheStretchedPreviewAndEveryFrameShowsIt) {
    loadMenu();
    openSettings();
    PathBox->setText(testsupport::fixturePath("settings/quadrants_1024x768.gif"));
    EXPECT_TRUE(ConfirmButton->isButtonEnabled());
    const QImage shown = preview();

    // Stretched, not cropped: each quarter of the box shows its own quarter of the 1024x768 picture.
    struct Probe {
        int x, y;
        QColor colour;
    };
    for (const Probe& p :
         {Probe{5, 5, Qt::red}, Probe{244, 5, QColor(0, 255, 0)}, Probe{5, 182, Qt::blue},
          Probe{244, 182, Qt::yellow}, Probe{62, 47, Qt::red}, Probe{187, 141, Qt::yellow}}) {
        EXPECT_EQ(shown.pixelColor(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }

    clickButton(ConfirmButton);
    const platform::ByteVector stored = storedPhoto();
    ExpectStoredAsPreview(stored, shown);

    // The settings frame and the main menu's frame already show the stored photo.
    const QImage storedImage = decoded(stored);
    EXPECT_EQ(SettingsScene->spriteWidth(SettingsPhotoId), 250);
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), storedImage.copy(kClearPart));
    EXPECT_EQ(MenuScene->spriteWidth(App.MainFramePhotoId), 250);
    EXPECT_EQ(MenuScene->spriteHeight(App.MainFramePhotoId), 188);
    EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), storedImage.copy(kClearPart));

    // Confirm stays enabled; confirming again rewrites the same picture.
    EXPECT_TRUE(ConfirmButton->isButtonEnabled());
    fs::remove(photoPath());
    OnConfirmButtonClicked();
    EXPECT_EQ(storedPhoto(), stored);
    closeSettings();

    // Later scenes read the file when they are built.
    platform::AnimationBox scene(nullptr, 0, 0, 300, 200);
    const std::int32_t id = scene.createSprite(0, 0);
    SetFramePhotoFromFile(scene, id);
    EXPECT_EQ(rgb(scene.grab(QRect(0, 0, 250, 188)).toImage()), storedImage);
}

TEST_F(SettingsTest, NextSubjectWindowShowsTheConfirmedPhoto) {
    // The subject window fetches its background from the resource library of the run directory.
    const char* shippedRunDir = std::getenv("KALINDO_RUN_DIR");
    ASSERT_NE(shippedRunDir, nullptr);
    ASSERT_TRUE(fs::exists(std::string(shippedRunDir) + "/dtsj.dll")) << "build the resource library first";
    fs::copy_file(std::string(shippedRunDir) + "/dtsj.dll", m_runDir + "/dtsj.dll");
    loadMenu();
    openSettings();
    PathBox->setText(testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));
    OnConfirmButtonClicked();
    closeSettings();
    const QImage storedImage = decoded(storedPhoto());
    ASSERT_FALSE(storedImage.isNull());

    QImage seen;
    QTimer::singleShot(50, [&] {
        if (CategoryScene) seen = framePart(CategoryScene, CategoryPhotoId);
        if (CategoryWindow) CategoryWindow->requestClose();
    });
    LoadCategoryWindowModal("看图识物");
    EXPECT_EQ(seen, storedImage.copy(kClearPart));
}

TEST_F(SettingsTest, ResetAfterOkRemovesThePhotoEverywhereAndCancelChangesNothing) {
    loadMenu();
    openSettings();
    PathBox->setText(testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));
    OnConfirmButtonClicked();
    const platform::ByteVector stored = storedPhoto();
    const QImage shown = preview();
    const QImage storedPart = decoded(stored).copy(kClearPart);

    // Cancel, or closing the box: the file and all three pictures stay.
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Cancel)->click();
    });
    clickButton(DefaultButton);
    EXPECT_EQ(text.toStdString(), "真的要恢复默认图片吗？恢复后将清除当前图片！");
    EXPECT_EQ(title.toStdString(), "提示");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    WhenModal<QMessageBox>([](QMessageBox* box) { box->close(); });
    OnDefaultButtonClicked();
    EXPECT_EQ(storedPhoto(), stored);
    EXPECT_EQ(preview(), shown);
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), storedPart);
    EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), storedPart);

    // OK: the file goes, the three places show the built-in photo; path and confirm stay as they were.
    AnswerResetBox(QMessageBox::Ok);
    OnDefaultButtonClicked();
    EXPECT_FALSE(fs::exists(photoPath()));
    const QImage defaultPhoto = decoded(media::frame_default);
    EXPECT_EQ(preview(), defaultPhoto);
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), defaultPhoto.copy(kClearPart));
    EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), defaultPhoto.copy(kClearPart));
    EXPECT_TRUE(ConfirmButton->isButtonEnabled());
    EXPECT_EQ(PathBox->text(), testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));

    // A reset with no file left is just as quiet.
    AnswerResetBox(QMessageBox::Ok);
    OnDefaultButtonClicked();
    EXPECT_FALSE(fs::exists(photoPath()));

    // Confirming now stores the built-in photo's pixels.
    OnConfirmButtonClicked();
    ExpectStoredAsPreview(storedPhoto(), defaultPhoto);
}

TEST_F(SettingsTest, TheFileDialogFeedsThePreviewAndCancelKeepsTheEarlierChoice) {
    loadMenu();
    openSettings();
    const QImage defaultPhoto = decoded(media::frame_default);

    // A fresh opening: cancel changes nothing.
    CancelDialog();
    clickButton(LoadButton);
    EXPECT_EQ(PathBox->text(), "");
    EXPECT_EQ(preview(), defaultPhoto);
    EXPECT_FALSE(ConfirmButton->isButtonEnabled());

    // A choice: the full path goes to the path box and the picture to the preview.
    const std::string chosen = m_runDir + "/my picture.bmp";
    fs::copy_file(testsupport::fixturePath("settings/stripes_40x30.bmp"), chosen);
    ChooseInDialog(chosen);
    OnLoadButtonClicked();
    EXPECT_EQ(PathBox->text(), chosen);
    EXPECT_EQ(OpenPictureDialog->fileName(), chosen);
    EXPECT_EQ(preview().pixelColor(10, 94), QColor(200, 0, 120));
    EXPECT_TRUE(ConfirmButton->isButtonEnabled());

    // Cancel after a choice reads that same file again: its new content shows.
    fs::copy_file(testsupport::fixturePath("settings/teal_20x10.tiff"), chosen,
                  fs::copy_options::overwrite_existing);
    CancelDialog();
    OnLoadButtonClicked();
    EXPECT_EQ(PathBox->text(), chosen);
    EXPECT_EQ(preview().pixelColor(125, 94), QColor(0, 128, 128));
    EXPECT_FALSE(fs::exists(photoPath())) << "choosing stores nothing";
}

TEST_F(SettingsTest, PicturesThatCannotBeShownLeaveThePlainPreviewAndConfirmKeepsTheStoredPhoto) {
    loadMenu();
    openSettings();
    PathBox->setText(testsupport::fixturePath("settings/stripes_40x30.bmp"));
    OnConfirmButtonClicked();
    const platform::ByteVector good = storedPhoto();
    ASSERT_EQ(good.size(), kStoredSize);
    const QImage goodPart = decoded(good).copy(kClearPart);
    closeSettings();
    struct Case {
        const char* name;
        std::string path;
        bool shown;
    };
    const Case cases[] = {
        {"JPEG", testsupport::fixturePath("settings/sunny_hill_400x300.jpg"), true},
        {"BMP", testsupport::fixturePath("settings/stripes_40x30.bmp"), true},
        {"GIF", testsupport::fixturePath("settings/quadrants_1024x768.gif"), true},
        {"TIFF", testsupport::fixturePath("settings/teal_20x10.tiff"), true},
        {"PNG", testsupport::fixturePath("pictures/rgba_4x3.png"), true},
        {"text named .jpg", testsupport::fixturePath("settings/not_a_picture.jpg"), false},
        {"missing file", m_runDir + "/nowhere.jpg", false},
        {"a folder", m_runDir, false},
        // Headers declaring 60000x60000 or more pixels over a few bytes: never decoded.
        {"JPEG bomb", testsupport::fixturePath("settings/bomb_60000.jpg"), false},
        {"TIFF bomb", testsupport::fixturePath("settings/bomb_60000.tiff"), false},
        {"BMP bomb", testsupport::fixturePath("pictures/huge.bmp"), false},
        {"GIF bomb", testsupport::fixturePath("pictures/huge.gif"), false},
        {"PNG bomb", testsupport::fixturePath("pictures/huge_header.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSettings();
        PathBox->setText(c.path);
        EXPECT_TRUE(ConfirmButton->isButtonEnabled());
        const QImage shown = preview();
        EXPECT_EQ(IsPlain(shown), !c.shown);
        if (!c.shown) {
            // Confirming says the picture did not open and leaves the good photo everywhere.
            const auto reported = ReportedText();
            OnConfirmButtonClicked();
            EXPECT_NE(reported->find("这张图片打不开"), std::string::npos) << *reported;
            EXPECT_EQ(storedPhoto(), good);
            EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), goodPart);
            EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), goodPart);
        }
        closeSettings();
    }
}

TEST_F(SettingsTest, AReadOnlyRunDirectoryKeepsThePhotoPerUser) {
    // A run directory below a regular file: nothing can be created in it, and no photo exists there.
    const std::string blocker = m_runDir + "/plain-file";
    std::ofstream(blocker) << "not a directory";
    m_runDir = blocker + "/run";
    platform::setRunDirectoryForTests(m_runDir);
    loadMenu();
    openSettings();
    PathBox->setText(testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));
    OnConfirmButtonClicked();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing to report";
    const platform::ByteVector stored = platform::readFile(userPhotoPath());
    ExpectStoredAsPreview(stored, preview());
    const QImage storedPart = decoded(stored).copy(kClearPart);
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), storedPart);
    EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), storedPart);
    closeSettings();

    // Opened again, the window shows the per-user photo; a reset removes it.
    openSettings();
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), storedPart);
    EXPECT_EQ(preview(), decoded(stored));
    AnswerResetBox(QMessageBox::Ok);
    OnDefaultButtonClicked();
    EXPECT_FALSE(fs::exists(userPhotoPath()));
    closeSettings();
}

TEST_F(SettingsTest, ThePerUserPhotoWinsOverTheOneBesideTheProgram) {
    fs::copy_file(testsupport::fixturePath("settings/stripes_40x30.bmp"), photoPath());
    fs::create_directories(m_dataHome + "/kalindo");
    fs::copy_file(testsupport::fixturePath("settings/teal_20x10.tiff"), userPhotoPath());
    const platform::ByteVector besideProgram = storedPhoto();
    loadMenu();
    openSettings();
    EXPECT_EQ(preview().pixelColor(125, 94), QColor(0, 128, 128)) << "the per-user teal photo is shown";

    // Confirm replaces the copy that is shown, not the hidden one beside the program.
    PathBox->setText(testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));
    OnConfirmButtonClicked();
    ExpectStoredAsPreview(platform::readFile(userPhotoPath()), preview());
    EXPECT_EQ(storedPhoto(), besideProgram);

    // The reset removes both, so the built-in photo is what comes back.
    AnswerResetBox(QMessageBox::Ok);
    OnDefaultButtonClicked();
    EXPECT_FALSE(fs::exists(userPhotoPath()));
    EXPECT_FALSE(fs::exists(photoPath()));
    closeSettings();
}

TEST_F(SettingsTest, APhotoThatCannotBeStoredIsExplainedAndTheOldPhotoStays) {
    // Neither the run directory nor the per-user place can hold a file: both lie below a regular file.
    const std::string blocker = m_runDir + "/plain-file";
    std::ofstream(blocker) << "not a directory";
    platform::setRunDirectoryForTests(blocker + "/run");
    setenv("XDG_DATA_HOME", (blocker + "/data").c_str(), 1);
    loadMenu();
    openSettings();
    const QImage before = framePart(SettingsScene, SettingsPhotoId);
    const QImage defaultPart = decoded(media::frame_default).copy(kClearPart);
    ASSERT_EQ(before, defaultPart);
    PathBox->setText(testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));
    const auto reported = ReportedText();
    OnConfirmButtonClicked();
    EXPECT_NE(reported->find("照片没有保存"), std::string::npos) << *reported;
    EXPECT_NE(reported->find(blocker + "/data/kalindo/xkt.bmp"), std::string::npos) << *reported;
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), defaultPart);
    EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), defaultPart);
    closeSettings();
}

TEST_F(SettingsTest, AWriteThatFailsHalfwayKeepsTheOlderPhotoWhole) {
    loadMenu();
    openSettings();
    PathBox->setText(testsupport::fixturePath("settings/stripes_40x30.bmp"));
    OnConfirmButtonClicked();
    const platform::ByteVector older = storedPhoto();
    ASSERT_EQ(older.size(), kStoredSize);
    const QImage olderPart = decoded(older).copy(kClearPart);

    // A disk that fills up during the write: files may grow to 100000 bytes, less than a whole photo.
    PathBox->setText(testsupport::fixturePath("settings/sunny_hill_400x300.jpg"));
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto reported = ReportedText();
    OnConfirmButtonClicked();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_NE(reported->find("文件超出了系统允许的大小"), std::string::npos) << *reported;
    EXPECT_EQ(storedPhoto(), older);
    EXPECT_EQ(framePart(SettingsScene, SettingsPhotoId), olderPart);
    EXPECT_EQ(framePart(MenuScene, App.MainFramePhotoId), olderPart);
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(m_runDir))
        leftovers += entry.path().filename() != "xkt.bmp";
    EXPECT_EQ(leftovers, 0) << "no half-written file is left beside the photo";
    closeSettings();
}

TEST_F(SettingsTest, EnabledButtonsPlayTheHoverCueOnEntry) {
    loadMenu();
    openSettings();
    struct Case {
        const char* name;
        platform::SuperButton* const* button;
        int cues;
    };
    const Case cases[] = {{"LoadButton", &LoadButton, 1},
                          {"ConfirmButton while disabled", &ConfirmButton, 0},
                          {"DefaultButton", &DefaultButton, 1},
                          {"ExitButton", &ExitButton, 1}};
    QWindow* window = SettingsWindow->windowHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseMove(window, QPoint(600, 400));
        const int before = hoverCues();
        QTest::mouseMove(window, (*c.button)->geometry().center());
        QTest::mouseMove(window, (*c.button)->geometry().center() + QPoint(3, 1));
        EXPECT_EQ(hoverCues() - before, c.cues);
    }
    PathBox->setText(testsupport::fixturePath("settings/stripes_40x30.bmp"));
    QTest::mouseMove(window, QPoint(600, 400));
    const int before = hoverCues();
    QTest::mouseMove(window, ConfirmButton->geometry().center());
    EXPECT_EQ(hoverCues() - before, 1) << "once enabled, the confirm button plays its cue";
}

TEST_F(SettingsTest, TheMenuOpensTheWindowModallyAndItsExitButtonClosesIt) {
    loadMenu();
    bool seen = false;
    QTimer::singleShot(30, [&] {
        seen = SettingsWindow && SettingsWindow->isVisible();
        if (SettingsWindow) clickButton(ExitButton);
    });
    OnObjectLeftReleased(App.ItemSettingsId, App.ItemSettingsId);
    EXPECT_TRUE(seen);
    EXPECT_EQ(SettingsWindow, nullptr) << "the load returns once the window is gone";
    EXPECT_EQ(PreviewBox, nullptr);
}

}  // namespace
