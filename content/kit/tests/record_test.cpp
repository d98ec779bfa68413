// SPDX-License-Identifier: GPL-3.0-or-later
// The learning record: old progress files moved in (damaged ones set aside), a round written and read
// back, a damaged or foreign database set aside, a writer killed at any moment leaving a whole
// database, and a full disk that never stops the child.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <csignal>

#include "kit/progress.h"
#include "kit/record.h"

namespace {

// 2026-03-02 10:00 local time: a fixed clock, so days and rounds fall where the test says.
qint64 tenOClock() { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)).toSecsSinceEpoch(); }

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        m_now = tenOClock();
        kit::Record::setClock([this] { return m_now; });
    }
    void TearDown() override { kit::Record::setClock({}); }
    QString legacy(const QString& name) const { return kit::Record::legacyDirectory() + "/" + name; }
    void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The database's own check, read only, beside whatever else has it open.
    static QString integrity(const QString& path) {
        sqlite3* db = nullptr;
        QString answer = "cannot open";
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(db);
        return answer;
    }
    QTemporaryDir m_home;
    qint64 m_now = 0;
};

TEST_F(RecordTest, EveryKindOfOldProgressFileIsMovedInOrSetAside) {
    const struct {
        const char* name;
        QByteArray bytes;
        bool readable;
        int level, stars;
    } cases[] = {
        {"good", R"({"level": 3, "stars": 14, "extra": {"missed": [1, 2]}})", true, 3, 14},
        {"no_extra", R"({"level": 2, "stars": 5})", true, 2, 5},
        {"out_of_range", R"({"level": -4, "stars": 99999999})", true, 1, 1000000},
        {"wrong_types", R"({"level": "high", "stars": [], "extra": 5})", true, 1, 0},
        {"empty", QByteArray(), false, 1, 0},
        {"truncated", R"({"level": 3, "sta)", false, 1, 0},
        {"garbage", QByteArray("\x00\xff\xfe garbage \x01", 14), false, 1, 0},
        {"an_array", "[1, 2, 3]", false, 1, 0},
        {"too_big", "{\"level\": 2, \"pad\": \"" + QByteArray(1100000, 'x') + "\"}", false, 1, 0},
    };
    for (const auto& c : cases) writeFile(legacy(QString(c.name) + ".json"), c.bytes);
    // Left-overs of killed writers: one whose process is gone, and one of a process still running.
    writeFile(legacy("good.json.tmp-999999999"), "{");
    const QString live = legacy(QString("good.json.tmp-%1").arg(getpid()));
    writeFile(live, "{");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Progress p(c.name);
        EXPECT_EQ(p.level(), c.level);
        EXPECT_EQ(p.stars(), c.stars);
        const QString moved = legacy(QString(c.readable ? "moved/" : "set-aside/") + c.name + ".json");
        EXPECT_TRUE(QFileInfo::exists(moved)) << qPrintable(moved);
        EXPECT_FALSE(QFileInfo::exists(legacy(QString(c.name) + ".json")));
    }
    EXPECT_EQ(kit::Progress("good").extra().value("missed").toArray().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(legacy("good.json.tmp-999999999")));
    EXPECT_TRUE(QFileInfo::exists(live));

    // Read once: a file put back later does not overwrite what the record holds now.
    kit::Progress good("good");
    good.addStars(1);
    ASSERT_TRUE(good.save());
    writeFile(legacy("other.json"), R"({"level": 2, "stars": 1})");
    kit::Record again(kit::Record::defaultPath());
    EXPECT_EQ(again.standing("good").stars, 15);
}

TEST_F(RecordTest, AFileThatCannotBeReadKeepsTheEarlierRecord) {
    {
        kit::Progress p("sample");
        p.setLevel(4);
        p.addStars(4);
        ASSERT_TRUE(p.save());
    }
    // An older version left a damaged file beside a record that already knows the activity.
    writeFile(legacy("sample.json"), "{ not json");
    kit::Record reopened(kit::Record::defaultPath());
    EXPECT_EQ(reopened.standing("sample").stars, 4);
    EXPECT_EQ(reopened.standing("sample").level, 4);
    EXPECT_TRUE(QFileInfo::exists(legacy("set-aside/sample.json")));
}

TEST_F(RecordTest, GamesKeptUnderIdsOfTheirOwnMoveIntoTheirActivity) {
    // As older versions left them: a game's own progress file, games' rows under their own ids, and
    // one such row beside a row the game already has inside its activity (an older version run again).
    writeFile(legacy("sxxxs_sxly_clock.json"), R"({"level": 3, "stars": 12, "extra": {"seen": 4}})");
    auto keep = [](const QString& activity, const QString& game, int level, int stars) {
        kit::Progress p(activity, game);
        p.setLevel(level);
        p.addStars(stars);
        ASSERT_TRUE(p.save());
    };
    keep("yyxxs_yyly_spell", {}, 2, 7);
    keep("sxxxs_sxly_money", {}, 2, 4);
    keep("sxxxs_sxly", "认钱币", 3, 2);
    keep("sxxxs_sxly", {}, 1, 30);       // the activity as a whole: left as it is
    keep("sxxxs_sxly_other", {}, 2, 1);  // not a game of an older version: left as it is

    const struct {
        const char* oldId;
        const char* game;
        int level, highest, stars;
    } cases[] = {
        {"sxxxs_sxly_clock", "认钟表", 3, 3, 12},
        {"sxxxs_sxly_money", "认钱币", 3, 3, 4},
        {"yyxxs_yyly_spell", "看图拼词", 2, 2, 7},
    };
    // Opened twice: the second opening finds nothing left to move and changes nothing.
    for (int opening = 0; opening < 2; ++opening) {
        kit::Record r(kit::Record::defaultPath());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.oldId) + " opening " + std::to_string(opening));
            const QString activity = QString(c.oldId).section('_', 0, 1);
            ASSERT_TRUE(r.hasStanding(activity, c.game));
            const kit::Standing s = r.standing(activity, c.game);
            EXPECT_EQ(s.level, c.level);
            EXPECT_EQ(s.highest, c.highest);
            EXPECT_EQ(s.stars, c.stars);
            EXPECT_FALSE(r.hasStanding(c.oldId)) << "the old id's row is gone";
            EXPECT_TRUE(r.games(activity).contains(c.game));
        }
        EXPECT_EQ(r.standing("sxxxs_sxly_clock").level, 1);
        EXPECT_EQ(r.standing("sxxxs_sxly", "认钟表").extra.value("seen").toInt(), 4);
        EXPECT_EQ(r.standing("sxxxs_sxly").stars, 30);
        EXPECT_EQ(r.standing("sxxxs_sxly_other").stars, 1);
        EXPECT_EQ(r.games("sxxxs_sxly"), (QStringList{"认钟表", "认钱币"}));
    }
    // What the games read now, through the form they use.
    EXPECT_EQ(kit::Progress("sxxxs_sxly", "认钟表").stars(), 12);
    EXPECT_EQ(kit::Progress("yyxxs_yyly", "看图拼词").level(), 2);
    EXPECT_TRUE(QFileInfo::exists(legacy("moved/sxxxs_sxly_clock.json")));
}

TEST_F(RecordTest, ChoosingALowerLevelNeverLowersTheHighest) {
    kit::Progress p("levels");
    p.setLevel(5);
    ASSERT_TRUE(p.save());
    p.setLevel(2);
    ASSERT_TRUE(p.save());
    kit::Progress again("levels");
    EXPECT_EQ(again.level(), 2);
    EXPECT_EQ(again.highest(), 5);
    // A game of the activity seen the first time starts from the activity's level; then it is its own.
    kit::Progress game("levels", "add");
    EXPECT_EQ(game.level(), 2);
    game.setLevel(3);
    ASSERT_TRUE(game.save());
    EXPECT_EQ(kit::Progress("levels", "add").level(), 3);
    EXPECT_EQ(kit::Progress("levels", "take").level(), 2);
}

// Two readers of one activity's standing (the window's and a game page's, say), each saving what it
// read plus its own: the later save never takes away the stars or the highest level the other wrote.
TEST_F(RecordTest, ASaveFromAnEarlierReadNeverLowersStarsOrHighest) {
    kit::Progress early("stale");
    kit::Progress late("stale");
    late.setLevel(4);
    late.addStars(9);
    ASSERT_TRUE(late.save());
    early.addStars(1);
    ASSERT_TRUE(early.save());
    const kit::Standing s = kit::Record::shared().standing("stale");
    EXPECT_EQ(s.stars, 9);
    EXPECT_EQ(s.highest, 4);
    EXPECT_EQ(s.level, 1) << "the level played is the one saved last";
}

TEST_F(RecordTest, ARoundIsRecordedAndReadBack) {
    kit::Record& r = kit::Record::shared();
    r.openActivity("sums");
    r.setGame("sums", "add");
    m_now += 30;
    r.answer("sums", true);
    r.itemResult("sums", "add", "2+3", true);
    m_now += 20;
    r.answer("sums", false);
    r.itemResult("sums", "add", "4+5", false);
    r.answer("sums", true);
    r.itemResult("sums", "add", "4+5", true);
    m_now += 10;
    ASSERT_TRUE(r.finishRound("sums", 2, 1));

    kit::Record reader(kit::Record::defaultPath());
    const auto rounds = reader.rounds(tenOClock(), tenOClock() + 3600);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].activity, "sums");
    EXPECT_EQ(rounds[0].game, "add");
    EXPECT_EQ(rounds[0].started, tenOClock());
    EXPECT_EQ(rounds[0].ended, tenOClock() + 60);
    EXPECT_EQ(rounds[0].level, 2);
    EXPECT_EQ(rounds[0].right, 2);
    EXPECT_EQ(rounds[0].wrong, 1);
    EXPECT_EQ(rounds[0].stars, 1);
    EXPECT_TRUE(rounds[0].finished);
    EXPECT_EQ(reader.itemRowCount(), 3);
    const auto stats = reader.itemStats("sums", "add");
    ASSERT_EQ(stats.size(), 2u);
    for (const auto& s : stats) {
        if (s.item == "4+5") {
            EXPECT_EQ(s.seen, 2);
            EXPECT_EQ(s.wrong, 1);
            EXPECT_EQ(s.misses, 0);
            EXPECT_EQ(s.streak, 1);
        } else {
            EXPECT_EQ(s.item, "2+3");
            EXPECT_EQ(s.seen, 1);
            EXPECT_EQ(s.streak, 1);
        }
    }
    const auto days = reader.days(QDate(2026, 3, 2), QDate(2026, 3, 2));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].seconds, 60);

    // Closing halfway through the next round keeps its answers and time, marked unfinished.
    m_now += 15;
    r.answer("sums", false);
    r.itemResult("sums", "add", "2+3", false);
    ASSERT_TRUE(r.closeActivity("sums"));
    const auto after = reader.rounds(tenOClock(), tenOClock() + 3600);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(after[1].finished);
    EXPECT_EQ(after[1].wrong, 1);
    EXPECT_EQ(reader.days(QDate(2026, 3, 2), QDate(2026, 3, 2))[0].seconds, 75);
    EXPECT_EQ(reader.secondsToday(), 75);
}

TEST_F(RecordTest, TimeAcrossMidnightIsSplitBetweenTheDays) {
    m_now = QDateTime(QDate(2026, 3, 2), QTime(23, 59)).toSecsSinceEpoch();
    kit::Record& r = kit::Record::shared();
    r.openActivity("late");
    m_now += 180;
    r.answer("late", true);
    ASSERT_TRUE(r.finishRound("late", 1, 1));
    const auto days = r.days(QDate(2026, 3, 2), QDate(2026, 3, 3));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].seconds, 60);
    EXPECT_EQ(days[1].seconds, 120);
    EXPECT_EQ(r.secondsToday(), 120);
}

TEST_F(RecordTest, ADamagedOrForeignDatabaseIsSetAsideAndAFreshOneMade) {
    // A real record cut short, to damage it in a way SQLite itself notices.
    QByteArray real;
    {
        kit::Record r(m_home.path() + "/real.db");
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(
                r.writeRound({"a", "", m_now, m_now + 1, 1, 1, 0, 1, true}, {{QString::number(i), true}}));
        ASSERT_TRUE(r.exportTo(m_home.path() + "/copy.db"));
        QFile f(m_home.path() + "/copy.db");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        real = f.readAll();
    }
    QByteArray scrambled = real;
    for (qsizetype i = 4096; i < scrambled.size(); i += 7) scrambled[i] = char(0x5a);
    QByteArray foreign;
    {
        const QString path = m_home.path() + "/foreign.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE photos(name TEXT); INSERT INTO photos VALUES('cat')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        foreign = f.readAll();
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray(5000, '\x07')},
        {"a text file", "just some words\n"},
        {"another program's database", foreign},
        {"scrambled pages", scrambled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m_home.path() + "/learning-" + QString::number(&c - cases) + ".db";
        writeFile(path, c.bytes);
        kit::Record r(path);
        ASSERT_TRUE(r.isOpen());
        ASSERT_FALSE(r.setAside().isEmpty());
        QFile aside(r.setAside());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes);
        EXPECT_TRUE(r.writeRound({"a", "", m_now, m_now + 5, 1, 1, 0, 1, true}, {{"x", true}}));
        EXPECT_EQ(r.rounds(0, m_now + 10).size(), 1u);
        EXPECT_EQ(integrity(path), "ok");
    }
    // A whole record of ours is opened as it is.
    writeFile(m_home.path() + "/ours.db", real);
    kit::Record ours(m_home.path() + "/ours.db");
    EXPECT_TRUE(ours.setAside().isEmpty());
    EXPECT_EQ(ours.itemRowCount(), 200);
}

// A child plays in a tight loop, a round and a save after the other; it is killed at a different
// moment each time. Whatever moment the kill hits, the database is whole and each round has all its
// items, and the standing's level and payload belong to the same save.
TEST_F(RecordTest, AWriterKilledAtAnyMomentLeavesAWholeDatabase) {
    const QString path = kit::Record::defaultPath();
    const QString big(20000, QChar(u'星'));
    for (int attempt = 0; attempt < 16; ++attempt) {
        SCOPED_TRACE(attempt);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            kit::Record r(path);
            for (int i = 0;; ++i) {
                std::vector<std::pair<QString, bool>> items;
                for (int k = 0; k < 5; ++k) items.emplace_back(QString::number(k), (i + k) % 3 != 0);
                r.writeRound({"loop", "", i, i + 1, 1, 4, 1, 2, true}, items);
                kit::Standing s;
                s.level = 2 + i % 2;
                s.extra.insert("payload", i % 2 ? big : QString());
                r.saveStanding("loop", "", s);
            }
        }
        usleep(20000 + attempt * 7000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_EQ(integrity(path), "ok");
        kit::Record r(path);
        ASSERT_TRUE(r.isOpen());
        EXPECT_TRUE(r.setAside().isEmpty());
        EXPECT_EQ(r.itemRowCount(), 5 * static_cast<qint64>(r.rounds(0, 1LL << 40).size()));
        if (r.hasStanding("loop")) {
            const kit::Standing s = r.standing("loop");
            EXPECT_EQ(s.extra.value("payload").toString().size(), s.level == 3 ? big.size() : 0);
        }
    }
}

// The disk fills up (a file size limit stands in for it): saves fail, the child plays on from memory
// and is told nothing; a parent finds the failure noted once a write succeeds again.
TEST_F(RecordTest, AFullDiskNeverStopsTheChild) {
    const QString path = kit::Record::defaultPath();
    { kit::Record make(path); }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit original = limit;
        limit.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        {
            kit::Progress p("full");
            for (int i = 0; i < 400; ++i) {
                std::vector<std::pair<QString, bool>> items;
                for (int k = 0; k < 20; ++k)
                    items.emplace_back(QString(200, QChar(u'字')) + QString::number(i * 20 + k), true);
                if (!kit::Record::shared().writeRound({"full", "", i, i + 1, 1, 20, 0, 3, true}, items))
                    ++failures;
                p.addStars(3);
                p.save();
            }
            // The child's stars are all there in memory.
            if (p.stars() != 1200) _exit(3);
        }
        if (failures == 0 || !kit::Record::shared().saveFailed()) _exit(4);
        setrlimit(RLIMIT_FSIZE, &original);
        if (!kit::Record::shared().writeRound({"full", "", 500, 501, 1, 1, 0, 1, true}, {})) _exit(5);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(integrity(path), "ok");
    kit::Record after(path);
    EXPECT_TRUE(after.setAside().isEmpty());
    EXPECT_GT(after.lastFailedSave(), 0);
}

TEST_F(RecordTest, ExportAndImportMoveOneChildsRecord) {
    const QString file = m_home.path() + "/child.kalindo-record";
    {
        kit::Record& r = kit::Record::shared();
        ASSERT_TRUE(r.writeRound({"cards", "", m_now, m_now + 40, 2, 8, 2, 2, true},
                                 {{"苹果", true}, {"香蕉", false}}));
        kit::Progress p("cards");
        p.setLevel(3);
        p.addStars(9);
        ASSERT_TRUE(p.save());
        QString error;
        ASSERT_TRUE(r.exportTo(file, &error)) << qPrintable(error);
    }
    // A new computer: another home.
    QTemporaryDir other;
    qputenv("XDG_DATA_HOME", QFile::encodeName(other.path()));
    kit::Record& fresh = kit::Record::shared();
    EXPECT_EQ(fresh.itemRowCount(), 0);
    QString error;
    ASSERT_TRUE(fresh.importFrom(file, &error)) << qPrintable(error);
    EXPECT_EQ(fresh.itemRowCount(), 2);
    EXPECT_EQ(kit::Progress("cards").stars(), 9);
    EXPECT_EQ(fresh.rounds(0, m_now + 100).size(), 1u);
    // Not a record of ours: refused, and the present record stays.
    writeFile(m_home.path() + "/notes.txt", "hello");
    EXPECT_FALSE(fresh.importFrom(m_home.path() + "/notes.txt", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fresh.itemRowCount(), 2);
}

}  // namespace
