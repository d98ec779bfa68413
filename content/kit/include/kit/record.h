// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The learning record: everything a child has done, in one SQLite database per user,
// $XDG_DATA_HOME/kalindo/learning.db (default ~/.local/share/kalindo/).
//
//   standing  per activity and game: current level, highest level, stars, the activity's own data
//             (game "" is the activity as a whole; an activity of several games that keeps a level
//             per game names each by its caption in the activity's declaration, "认钟表")
//   rounds    every round: start, end, level, right and wrong answers, stars
//   items     every item asked (a character, a sum, a card) with its result, tied to its round
//   mastery   per item a summary of the items rows (seen, misses, streak, last seen), so that
//             opening an activity reads a few rows however long the history is
//   days      seconds spent per day and activity
//
// The database runs in WAL mode and is written in one short transaction per round, so a kill at any
// moment leaves it whole. A file that is not a database, is damaged, or belongs to something else is
// renamed to learning.db.set-aside-<time> with a log line and a fresh record is started; a record
// made by a newer Kalindo is left untouched and this run plays on from memory. A failed write (a full
// disk) never stops the child: it is logged once, kept in memory, and noted in the record for the
// parents' program when a later write succeeds.
//
// The progress files of older versions ($XDG_DATA_HOME/kalindo/progress/<id>.json) are read once and
// moved in; each moved file goes to progress/moved/, a file that cannot be read (unreadable, not
// JSON, over 1 MB) goes to progress/set-aside/ with a log line, and left-over temporary files of
// killed writers (*.json.tmp-<pid> whose process is gone) are removed. Games that older versions kept
// under an id of their own ("<activity>_clock") are moved under their activity with the game's name.
//
// One Record per process (shared()), used from the GUI thread.
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace kit {

struct Standing {
    int level = 1;    // the level the child plays now (a choice may set it lower)
    int highest = 1;  // the highest level ever reached; never goes down
    int stars = 0;
    QJsonObject extra;
};

struct RoundRow {
    QString activity, game;
    qint64 started = 0, ended = 0;  // seconds since the epoch
    int level = 1, right = 0, wrong = 0, stars = 0;
    bool finished = true;  // false: the window closed in the middle of the round
};

struct ItemStats {
    QString item;
    int seen = 0;     // times asked
    int wrong = 0;    // wrong first answers, ever
    int misses = 0;   // still owed: +1 for a wrong first answer, -1 for a right one, never below 0
    int streak = 0;   // right first answers since the last wrong one
    qint64 last = 0;  // when last asked (seconds since the epoch)
    bool mastered() const { return streak >= 3; }
    bool oftenMissed() const { return wrong >= 2 && wrong * 3 >= seen; }
};

struct DayTime {
    QDate day;
    QString activity;
    qint64 seconds = 0;
};

class Record {
public:
    // Opens (or starts) the record at `path`; never throws. isOpen() says whether it is in use.
    explicit Record(const QString& path);
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    static QString defaultPath();
    // The process's record at defaultPath(), opened on first use (and again if XDG_DATA_HOME has
    // changed, which only tests do).
    static Record& shared();
    // Where older versions kept their progress files.
    static QString legacyDirectory();

    // The clock every timestamp of the record reads (seconds since the epoch); tests set a fake one.
    // An empty function restores the real clock.
    static void setClock(std::function<qint64()> clock);
    static qint64 now();

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // Where a damaged or foreign database was moved at opening (empty when none was).
    QString setAside() const { return m_setAside; }
    // A write failed in this run (the child played on from memory).
    bool saveFailed() const { return m_saveFailed; }
    // When a write last failed in any run (0: never), for the parents' program.
    qint64 lastFailedSave() const;

    Standing standing(const QString& activity, const QString& game = {}) const;
    bool hasStanding(const QString& activity, const QString& game = {}) const;
    // Stores level, stars and extra. The highest level and the stars kept are the larger of the stored
    // and given ones: a lower choice, or a Progress read before another one saved, never takes away
    // what the child reached.
    bool saveStanding(const QString& activity, const QString& game, const Standing& s);

    // The round now being played in `activity`: answers and items gather in memory and are written
    // with the round, in one transaction, by finishRound (or closeActivity, for a round left halfway).
    void openActivity(const QString& activity);
    void setGame(const QString& activity, const QString& game);
    // The level the round now being played is played at; a round left halfway is written with it
    // (finishRound is told its level).
    void playLevel(const QString& activity, int level);
    void answer(const QString& activity, bool right);
    void itemResult(const QString& activity, const QString& game, const QString& item, bool right);
    bool finishRound(const QString& activity, int level, int stars);
    bool closeActivity(const QString& activity);
    // Seconds played today: what is written plus the open activities' time not yet written.
    qint64 secondsToday() const;

    // Small named values: "extend:<yyyy-MM-dd>" (minutes a parent added to today's limit) and the like.
    QString meta(const QString& key) const;
    bool setMeta(const QString& key, const QString& value);

    std::vector<ItemStats> itemStats(const QString& activity, const QString& game = {}) const;
    std::vector<RoundRow> rounds(qint64 from, qint64 to) const;
    std::vector<DayTime> days(QDate from, QDate to) const;
    QStringList activities() const;
    // The games of `activity` the record knows (standing, rounds or items), without "".
    QStringList games(const QString& activity) const;
    qint64 itemRowCount() const;

    // Writes a round and its items as the activity would (scripts, tests and benchmarks fill a record
    // this way); `items` pairs an item with its result.
    bool writeRound(const RoundRow& round, const std::vector<std::pair<QString, bool>>& items);

    // Export and import of one child's record: a consistent copy of the whole database, and the
    // reverse (the file is checked to be a Kalindo record first; the present record is kept as
    // learning.db.before-import-<time>).
    bool exportTo(const QString& file, QString* error = nullptr);
    bool importFrom(const QString& file, QString* error = nullptr);

private:
    struct Pending;
    void open();
    bool check(int rc, const char* what);
    bool exec(const char* sql);
    bool migrateLegacyFiles();
    bool moveSeparateGames();
    bool write(const RoundRow& round, const Pending& items);
    void failed(const char* what);
    Pending& pending(const QString& activity);

    QString m_path;
    QString m_setAside;
    sqlite3* m_db = nullptr;
    bool m_saveFailed = false;
    bool m_failureUnnoted = false;
    std::vector<std::unique_ptr<Pending>> m_pending;
};

}  // namespace kit
