// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a child has reached in one activity, remembered between runs in
// $XDG_DATA_HOME/kalindo/progress/<id>.json (default ~/.local/share/kalindo/). Written atomically
// (temporary file, fsync, rename): a crash or power cut leaves the old file. An unreadable file
// means a fresh start.
#include <QJsonObject>
#include <QString>

namespace kit {

class Progress {
public:
    explicit Progress(const QString& activityId);

    int level() const { return m_level; }  // 1-based
    void setLevel(int level);
    int stars() const { return m_stars; }  // all stars ever earned here
    void addStars(int stars);
    // Activity-specific remembered data (e.g. the chant lines a child still misses).
    QJsonObject& extra() { return m_extra; }

    bool save() const;
    static QString directory();
    QString path() const;

private:
    QString m_id;
    int m_level = 1;
    int m_stars = 0;
    QJsonObject m_extra;
};

}  // namespace kit
