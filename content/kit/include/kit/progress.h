// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a child has reached in one activity (and, where an activity has several games, in one game of
// it), remembered between runs in the learning record (record.h). A choice of a lower level never
// lowers the highest level reached. Saving writes one short transaction; a failed save (a full disk)
// keeps everything in memory, so the child plays on.
#include <QJsonObject>
#include <QString>

namespace kit {

class Progress {
public:
    // `game` names one game of an activity with several, by its name in the activity's declaration
    // (activity.json's "games", e.g. "认钟表"; the parents' program shows it so). A game seen for the
    // first time starts at the level the activity as a whole had reached (older versions kept one
    // level per activity). Pair it with Activity::setGame so the game's rounds are recorded under it.
    explicit Progress(const QString& activityId, const QString& game = {});

    int level() const { return m_level; }  // 1-based, the level being played
    void setLevel(int level);
    int highest() const { return m_highest; }  // the highest level ever reached
    int stars() const { return m_stars; }      // all stars ever earned here
    void addStars(int stars);
    // Activity-specific remembered data (e.g. the chant lines a child still misses).
    QJsonObject& extra() { return m_extra; }

    bool save() const;
    // The folder of older versions' progress files (read once into the record); other remembered
    // things (the colouring pictures) still live beside it.
    static QString directory();
    // Where an older version kept this activity's progress file.
    QString path() const;
    const QString& id() const { return m_id; }
    const QString& game() const { return m_game; }

private:
    QString m_id;
    QString m_game;
    int m_level = 1;
    int m_highest = 1;
    int m_stars = 0;
    QJsonObject m_extra;
};

}  // namespace kit
