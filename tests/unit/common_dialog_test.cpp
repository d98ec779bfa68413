// SPDX-License-Identifier: GPL-3.0-or-later
// The open-file dialog, driven through the real Qt dialog it shows: its configuration, what OK and
// cancel leave in the file name, files that must exist, and the current directory left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/dialog/common_dialog.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const char* const kPictureFilter = "JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|TIFF(*.tiff)|*.tiff";

// Runs `action` on the open dialog as soon as it is shown. Boxes that the action itself raises are
// answered by `onBox`, from a timer of their own: a timer does not fire again inside its own handler.
void WhenDialogShown(std::function<void(QFileDialog*)> action,
                     std::function<void(QMessageBox*)> onBox = nullptr) {
    QTimer* boxes = nullptr;
    if (onBox) {
        boxes = new QTimer;
        boxes->setInterval(5);
        QObject::connect(boxes, &QTimer::timeout, [onBox] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) onBox(box);
        });
        boxes->start();
    }
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, boxes, action] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
        if (boxes) boxes->deleteLater();
    });
    timer->start();
}

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::makeTempDir();
        fs::create_directory(m_dir + "/photos");
        std::ofstream(m_dir + "/photos/cat.jpg") << "x";
        std::ofstream(m_dir + "/photos/dog.gif") << "x";
        m_dialog.setTitle("加载图片");
        m_dialog.setFilter(kPictureFilter);
    }
    std::string m_dir;
    platform::CommonDialog m_dialog;
};

TEST_F(CommonDialogTest, ShowsQtsOwnOpenDialogWithTitleAndFiltersFirstPreselected) {
    QString title;
    QStringList filters;
    QString selected;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptSave;
    bool ownDialog = false;
    bool modal = false;
    WhenDialogShown([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        mode = dialog->fileMode();
        accept = dialog->acceptMode();
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        modal = dialog->isModal();
        dialog->reject();
    });
    EXPECT_FALSE(m_dialog.showOpen());
    EXPECT_EQ(title.toStdString(), "加载图片");
    EXPECT_EQ(filters, QStringList({"JPGE(*.jpg)", "BMP(*.bmp)", "GIF(*.gif)", "TIFF(*.tiff)"}));
    EXPECT_EQ(selected, "JPGE(*.jpg)");
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(accept, QFileDialog::AcceptOpen);
    EXPECT_TRUE(ownDialog);
    EXPECT_TRUE(modal);
}

TEST_F(CommonDialogTest, FiltersOfOtherShapesBecomeQtFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Pictures|*.jpg;*.bmp", {"Pictures (*.jpg *.bmp)"}},
        {"All(*.*)|*.*|Text|*.txt", {"All(*.*)", "Text (*.txt)"}},
        {"|*.png", {"(*.png)"}},
        {"Dangling label only", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        platform::CommonDialog dialog;
        dialog.setFilter(c.filter);
        QStringList filters;
        WhenDialogShown([&](QFileDialog* shown) {
            filters = shown->nameFilters();
            shown->reject();
        });
        dialog.showOpen();
        // Qt shows "All Files (*)" when it was given no filter at all.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(filters.size(), 1);
        } else {
            EXPECT_EQ(filters, c.expected);
        }
    }
}

TEST_F(CommonDialogTest, OkGivesTheFullPathAndCancelKeepsIt) {
    EXPECT_EQ(m_dialog.fileName(), "");
    const std::string cat = m_dir + "/photos/cat.jpg";

    // A name typed relative to the folder the dialog shows becomes a full path.
    WhenDialogShown([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(m_dir + "/photos"));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("cat.jpg");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(m_dialog.showOpen());
    EXPECT_EQ(m_dialog.fileName(), cat);

    // The next opening starts at the earlier choice; cancel keeps it.
    QString directory;
    WhenDialogShown([&](QFileDialog* dialog) {
        directory = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_FALSE(m_dialog.showOpen());
    EXPECT_EQ(directory.toStdString(), m_dir + "/photos");
    EXPECT_EQ(m_dialog.fileName(), cat);
}

TEST_F(CommonDialogTest, AFileThatDoesNotExistIsNotAccepted) {
    int warnings = 0;
    bool stillOpen = false;
    WhenDialogShown(
        [&](QFileDialog* dialog) {
            dialog->findChild<QLineEdit*>("fileNameEdit")
                ->setText(QString::fromStdString(m_dir + "/photos/none.jpg"));
            static_cast<QDialog*>(dialog)->accept();  // refused with a warning box, answered below
            stillOpen = dialog->isVisible();
            dialog->reject();
        },
        [&](QMessageBox* box) {
            ++warnings;
            box->reject();
        });
    EXPECT_FALSE(m_dialog.showOpen());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(m_dialog.fileName(), "");
}

TEST_F(CommonDialogTest, AFirstOpeningStartsInThePicturesFolder) {
    // The program's folder (the current directory) is no place to look for a child's photo.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const std::string home = testsupport::makeTempDir();
    qputenv("HOME", QByteArray::fromStdString(home));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/.config"));
    const struct {
        bool picturesExists;
        std::string expected;
    } cases[] = {{true, home + "/Pictures"}, {false, home}};
    for (const auto& c : cases) {
        if (c.picturesExists)
            fs::create_directory(home + "/Pictures");
        else
            fs::remove_all(home + "/Pictures");
        platform::CommonDialog fresh;
        fresh.setTitle("加载图片");
        QString directory;
        WhenDialogShown([&](QFileDialog* dialog) {
            directory = dialog->directory().absolutePath();
            dialog->reject();
        });
        EXPECT_FALSE(fresh.showOpen());
        EXPECT_EQ(directory.toStdString(), c.expected);
    }
    qputenv("HOME", savedHome);
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST_F(CommonDialogTest, TheCurrentDirectoryStaysWhereItWas) {
    const std::string before = fs::current_path().string();
    WhenDialogShown([&](QFileDialog* dialog) {
        // Whatever happens inside, even a change of the process's directory, is undone.
        QDir::setCurrent(QString::fromStdString(m_dir + "/photos"));
        // Typed into the name box: selectFile() leaves a focused name box as it is, so it would depend
        // on whether the box has the focus yet.
        dialog->findChild<QLineEdit*>("fileNameEdit")
            ->setText(QString::fromStdString(m_dir + "/photos/dog.gif"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(m_dialog.showOpen());
    EXPECT_EQ(m_dialog.fileName(), m_dir + "/photos/dog.gif");
    EXPECT_EQ(fs::current_path().string(), before);
}

}  // namespace
