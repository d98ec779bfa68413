// SPDX-License-Identifier: GPL-3.0-or-later
// kalindo-parents (家长中心): started by a grown-up, beside the child's program, never inside it.
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "menu/kiosk.h"
#include "window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalindo-parents"));
    QApplication::setApplicationDisplayName(QStringLiteral("家长中心"));
    // The toolkit's own words (the file dialog's 保存, 文件名) in the system's language; where it has
    // none (a plain C or English system), in Chinese like every other word of this window.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), folder))
        QApplication::installTranslator(translator);
    // The same sans-serif Chinese face as the child's windows, where it is installed.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(11);
    QApplication::setFont(font);
    // The same sum as the kiosk gate, before anything is changed.
    parents::Window window([] { return AskParentGate(); });
    window.show();
    return QApplication::exec();
}
