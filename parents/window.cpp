// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "app/preferences.h"
#include "kit/record.h"
#include "kit/time_limit.h"
#include "report.h"

namespace parents {
Window::Window(std::function<bool()> gate, QDate today, QWidget* parent)
    : QWidget(parent), m_gate(std::move(gate)), m_today(today) {
    setWindowTitle(QStringLiteral("家长中心"));
    resize(980, 720);
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* earlier = new QPushButton(QStringLiteral("◀ 前一段"));
    auto* later = new QPushButton(QStringLiteral("后一段 ▶"));
    auto* day = new QPushButton(QStringLiteral("今天"));
    auto* week = new QPushButton(QStringLiteral("本周"));
    m_span = new QLabel;
    QFont big = m_span->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_span->setFont(big);
    bar->addWidget(earlier);
    bar->addWidget(m_span, 1, Qt::AlignCenter);
    bar->addWidget(later);
    bar->addSpacing(20);
    bar->addWidget(day);
    bar->addWidget(week);
    root->addLayout(bar);
    connect(day, &QPushButton::clicked, this, [this] { showDay(m_today); });
    connect(week, &QPushButton::clicked, this, [this] { showWeek(m_today); });
    connect(earlier, &QPushButton::clicked, this,
            [this] { m_week ? showWeek(m_from.addDays(-7)) : showDay(m_from.addDays(-1)); });
    connect(later, &QPushButton::clicked, this,
            [this] { m_week ? showWeek(m_from.addDays(7)) : showDay(m_from.addDays(1)); });

    m_note = new QLabel;
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #a04000;"));
    m_note->hide();
    root->addWidget(m_note);

    auto* tabs = new QTabWidget;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    m_overview = new QWidget;
    m_overviewLayout = new QVBoxLayout(m_overview);
    scroll->setWidget(m_overview);
    tabs->addTab(scroll, QStringLiteral("概览"));

    auto* items = new QWidget;
    auto* itemsLayout = new QVBoxLayout(items);
    m_mastered = new QLabel;
    m_missed = new QLabel;
    for (QLabel* l : {m_mastered, m_missed}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::RichText);
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        itemsLayout->addWidget(l);
    }
    itemsLayout->addStretch(1);
    tabs->addTab(items, QStringLiteral("掌握情况"));
    tabs->addTab(recordPage(), QStringLiteral("报告与记录"));
    tabs->addTab(settingsPage(), QStringLiteral("设置"));
    root->addWidget(tabs, 1);
    showWeek(m_today);
}

void Window::showDay(QDate day) {
    m_week = false;
    m_from = m_to = day;
    rebuild();
}

void Window::showWeek(QDate anyDay) {
    m_week = true;
    m_from = anyDay.addDays(1 - anyDay.dayOfWeek());  // Monday
    m_to = m_from.addDays(6);
    rebuild();
}

void Window::rebuild() {
    const Summary s = summarize(kit::Record::shared(), m_from, m_to);
    m_span->setText(m_from == m_to ? m_from.toString(QStringLiteral("yyyy年M月d日"))
                                   : m_from.toString(QStringLiteral("M月d日")) + QStringLiteral(" – ") +
                                         m_to.toString(QStringLiteral("M月d日")));
    m_note->setVisible(s.saveFailed);
    m_note->setText(
        QStringLiteral("注意：孩子的程序有一次没能保存学习记录（可能是磁盘满了）。孩子可以照常玩，但那段时间"
                       "的记录可能不全。"));

    while (QLayoutItem* item = m_overviewLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* total = new QLabel(QStringLiteral("一共玩了 <b>%1</b>，完成 <b>%2</b> 轮，得到 <b>%3</b> 颗星。")
                                 .arg(duration(s.seconds))
                                 .arg(s.rounds)
                                 .arg(s.stars));
    m_overviewLayout->addWidget(total);

    if (s.secondsBySubject.empty())
        m_overviewLayout->addWidget(new QLabel(QStringLiteral("这段时间还没有玩过。")));
    // The same charts the PDF report draws.
    for (QChart* chart : overviewCharts(s)) {
        auto* view = new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(260);
        m_overviewLayout->addWidget(view);
    }
    if (!s.activities.empty()) {
        // Every activity, and inside it the games that keep their own level.
        auto* table = new QLabel(QStringLiteral("<h3>各个活动</h3>") + activityTableHtml(s));
        table->setTextFormat(Qt::RichText);
        table->setObjectName(QStringLiteral("activities"));
        m_overviewLayout->addWidget(table);
    }
    m_overviewLayout->addStretch(1);

    auto listText = [](const QString& title, const QStringList& items, const QString& none) {
        return QStringLiteral("<h3>%1</h3><p style=\"font-size: large\">%2</p>")
            .arg(title, items.isEmpty() ? none : items.join(QStringLiteral("、")).toHtmlEscaped());
    };
    m_mastered->setText(
        listText(QStringLiteral("已经掌握（连续答对三次以上）"), s.mastered, QStringLiteral("（还没有）")));
    m_missed->setText(
        listText(QStringLiteral("常常答错，可以多练练"), s.oftenMissed, QStringLiteral("（没有）")));
}

QWidget* Window::recordPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* pdf = new QPushButton(QStringLiteral("把这段时间的报告存成 PDF…"));
    auto* html = new QPushButton(QStringLiteral("把这段时间的报告存成网页（HTML）…"));
    auto* exportButton = new QPushButton(QStringLiteral("导出孩子的学习记录（换电脑时用）…"));
    auto* importButton = new QPushButton(QStringLiteral("导入学习记录…"));
    for (QPushButton* b : {pdf, html, exportButton, importButton}) layout->addWidget(b);
    layout->addStretch(1);
    // The documents folder where there is one, else the home folder (never the folder the program
    // happened to be started from).
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(docs).isDir()) docs = QDir::homePath();
    connect(pdf, &QPushButton::clicked, this, [this, docs] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("存成 PDF"),
                                                          docs + QStringLiteral("/学习报告.pdf"),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) return;
        if (!writePdf(summarize(kit::Record::shared(), m_from, m_to), path))
            QMessageBox::warning(this, windowTitle(), QStringLiteral("报告没能保存。"));
    });
    connect(html, &QPushButton::clicked, this, [this, docs] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("存成网页"),
                                                          docs + QStringLiteral("/学习报告.html"),
                                                          QStringLiteral("HTML (*.html)"));
        if (path.isEmpty()) return;
        if (!writeHtml(summarize(kit::Record::shared(), m_from, m_to), path))
            QMessageBox::warning(this, windowTitle(), QStringLiteral("报告没能保存。"));
    });
    connect(exportButton, &QPushButton::clicked, this, [this, docs] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出学习记录"),
                                                          docs + QStringLiteral("/学习记录.kalindo-record"),
                                                          QStringLiteral("学习记录 (*.kalindo-record)"));
        if (path.isEmpty()) return;
        QString error;
        if (!kit::Record::shared().exportTo(path, &error))
            QMessageBox::warning(this, windowTitle(), QStringLiteral("导出没有成功：") + error);
    });
    connect(importButton, &QPushButton::clicked, this, [this, docs] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入学习记录"), docs,
                                                          QStringLiteral("学习记录 (*.kalindo-record)"));
        if (path.isEmpty() || !m_gate()) return;
        QString error;
        if (!kit::Record::shared().importFrom(path, &error))
            QMessageBox::warning(this, windowTitle(), QStringLiteral("导入没有成功：") + error);
        rebuild();
    });
    return page;
}

QWidget* Window::settingsPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const Preferences prefs = ReadPreferencesFiles();
    m_music = new QCheckBox(QStringLiteral("启动时播放音乐"));
    m_remember = new QCheckBox(QStringLiteral("记住音乐开关"));
    m_fullScreen = new QCheckBox(QStringLiteral("全屏"));
    m_kiosk = new QCheckBox(QStringLiteral("儿童锁定模式（退出要家长答题）"));
    m_music->setChecked(prefs.musicAtStart);
    m_remember->setChecked(prefs.rememberMusic);
    m_fullScreen->setChecked(prefs.fullScreen);
    m_kiosk->setChecked(prefs.kiosk);
    m_musicVolume = new QSpinBox;
    m_effectsVolume = new QSpinBox;
    for (QSpinBox* s : {m_musicVolume, m_effectsVolume}) {
        s->setRange(0, 100);
        s->setSuffix(QStringLiteral(" %"));
    }
    m_musicVolume->setValue(prefs.musicVolume);
    m_effectsVolume->setValue(prefs.effectsVolume);
    m_limit = new QSpinBox;
    m_limit->setRange(0, 24 * 60);
    m_limit->setSingleStep(5);
    m_limit->setSuffix(QStringLiteral(" 分钟"));
    m_limit->setSpecialValueText(QStringLiteral("不限"));
    m_limit->setValue(prefs.dailyLimitMinutes);
    form->addRow(m_music);
    form->addRow(m_remember);
    form->addRow(QStringLiteral("音乐音量"), m_musicVolume);
    form->addRow(QStringLiteral("音效音量"), m_effectsVolume);
    form->addRow(m_fullScreen);
    form->addRow(m_kiosk);
    form->addRow(QStringLiteral("每天最多玩"), m_limit);
    auto* save = new QPushButton(QStringLiteral("保存设置"));
    auto* extend = new QPushButton(QStringLiteral("今天再玩 15 分钟"));
    form->addRow(save);
    form->addRow(extend);
    m_settingsNote = new QLabel;
    m_settingsNote->setWordWrap(true);
    form->addRow(m_settingsNote);
    connect(save, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(extend, &QPushButton::clicked, this, [this] { addTimeToday(15); });
    return page;
}

bool Window::saveSettings() {
    if (!m_gate()) return false;
    Preferences prefs = ReadPreferencesFiles();
    prefs.musicAtStart = m_music->isChecked();
    prefs.rememberMusic = m_remember->isChecked();
    prefs.fullScreen = m_fullScreen->isChecked() || m_kiosk->isChecked();
    prefs.kiosk = m_kiosk->isChecked();
    prefs.musicVolume = m_musicVolume->value();
    prefs.effectsVolume = m_effectsVolume->value();
    prefs.dailyLimitMinutes = m_limit->value();
    const bool ok = WriteUserPreferences(prefs);
    m_settingsNote->setText(ok ? QStringLiteral("已保存。孩子的程序下次启动时生效。")
                               : QStringLiteral("设置没能保存。"));
    return ok;
}

bool Window::addTimeToday(int minutes) {
    if (!m_gate()) return false;
    const bool ok = kit::extendToday(minutes);
    m_settingsNote->setText(ok ? QStringLiteral("今天多了 %1 分钟。").arg(minutes)
                               : QStringLiteral("没能加上时间。"));
    return ok;
}

}  // namespace parents
