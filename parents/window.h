// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parents' program's one window: a day or a week of the child's play in charts and lists, the
// report, export and import of the record, and the parents' settings. Anything that changes
// something (the settings, extra time today, an import) first asks the same sum as the kiosk gate.
#include <QDate>
#include <QWidget>
#include <functional>

class QLabel;
class QTabWidget;
class QVBoxLayout;
class QCheckBox;
class QSpinBox;

namespace parents {

class Window : public QWidget {
    Q_OBJECT
public:
    // `gate` asks the grown-up's sum; true when answered. Tests pass their own.
    explicit Window(std::function<bool()> gate, QDate today = QDate::currentDate(),
                    QWidget* parent = nullptr);

    void showDay(QDate day);
    void showWeek(QDate anyDay);
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }
    // The settings as the form shows them, and saving them (after the gate).
    bool saveSettings();
    bool addTimeToday(int minutes);

private:
    void rebuild();
    QWidget* settingsPage();
    QWidget* recordPage();

    std::function<bool()> m_gate;
    QDate m_today, m_from, m_to;
    bool m_week = true;
    QLabel* m_span = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_overview = nullptr;
    QVBoxLayout* m_overviewLayout = nullptr;
    QLabel* m_mastered = nullptr;
    QLabel* m_missed = nullptr;
    QCheckBox* m_music = nullptr;
    QCheckBox* m_fullScreen = nullptr;
    QCheckBox* m_kiosk = nullptr;
    QCheckBox* m_remember = nullptr;
    QSpinBox* m_musicVolume = nullptr;
    QSpinBox* m_effectsVolume = nullptr;
    QSpinBox* m_limit = nullptr;
    QLabel* m_settingsNote = nullptr;
};

}  // namespace parents
