// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/record.h"

#include <signal.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/files/bounded_read.h"

namespace kit {
namespace {

// "KLND": tells our database from any other SQLite file that happens to sit at the same path.
constexpr int kApplicationId = 0x4B4C4E44;
constexpr int kSchemaVersion = 1;
constexpr qint64 kLegacyFileLimit = 1 << 20;

std::function<qint64()>& clockFunction() {
    static std::function<qint64()> clock;
    return clock;
}

QString dataBase() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/kalindo");
}

QString stamp() {
    return QDateTime::fromSecsSinceEpoch(Record::now()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString dayOf(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds).date().toString(Qt::ISODate); }

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_stmt != nullptr; }
    Statement& bind(int i, const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_bind_text(m_stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, qint64 v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement& bind(int i, int v) { return bind(i, static_cast<qint64>(v)); }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    QString text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS standing(activity TEXT NOT NULL, game TEXT NOT NULL, level INTEGER NOT NULL,
  highest INTEGER NOT NULL, stars INTEGER NOT NULL, extra TEXT NOT NULL DEFAULT '{}',
  updated INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(activity, game));
CREATE TABLE IF NOT EXISTS rounds(id INTEGER PRIMARY KEY, activity TEXT NOT NULL, game TEXT NOT NULL,
  started INTEGER NOT NULL, ended INTEGER NOT NULL, level INTEGER NOT NULL, right INTEGER NOT NULL,
  wrong INTEGER NOT NULL, stars INTEGER NOT NULL, finished INTEGER NOT NULL DEFAULT 1);
CREATE INDEX IF NOT EXISTS rounds_by_time ON rounds(ended);
CREATE TABLE IF NOT EXISTS items(id INTEGER PRIMARY KEY, round INTEGER, activity TEXT NOT NULL,
  game TEXT NOT NULL, item TEXT NOT NULL, right INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS mastery(activity TEXT NOT NULL, game TEXT NOT NULL, item TEXT NOT NULL,
  seen INTEGER NOT NULL, wrong INTEGER NOT NULL, misses INTEGER NOT NULL, streak INTEGER NOT NULL,
  last INTEGER NOT NULL, PRIMARY KEY(activity, game, item));
CREATE TABLE IF NOT EXISTS days(day TEXT NOT NULL, activity TEXT NOT NULL, seconds INTEGER NOT NULL,
  PRIMARY KEY(day, activity));
)";

// Each step takes the schema from version i to i + 1; a database is brought up to date in order.
// (Version 1 is the first; later versions append their ALTER/CREATE statements here.)
const char* const kMigrations[] = {kSchema};
static_assert(sizeof(kMigrations) / sizeof(kMigrations[0]) == kSchemaVersion);

// Games that kept their level under an id of their own, "<activity>_<suffix>", before the record held
// games inside an activity; their standing is moved under the activity with the game's name (as the
// activity's declaration lists it) at every opening, which finds nothing to do once they are moved.
struct SeparateGame {
    const char* oldId;
    const char* activity;
    const char* game;
};
constexpr SeparateGame kSeparateGames[] = {
    {"sxxxs_sxly_clock", "sxxxs_sxly", "认钟表"},   {"sxxxs_sxly_money", "sxxxs_sxly", "认钱币"},
    {"sxxxs_sxly_pattern", "sxxxs_sxly", "找规律"}, {"yyxxs_yyly_listen", "yyxxs_yyly", "听音选图"},
    {"yyxxs_yyly_spell", "yyxxs_yyly", "看图拼词"},
};

bool processGone(const QString& tmpName) {
    static const QRegularExpression pidPattern(QStringLiteral("\\.tmp-(\\d+)$"));
    const auto m = pidPattern.match(tmpName);
    if (!m.hasMatch()) return false;
    const long pid = m.captured(1).toLong();
    if (pid <= 0) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

struct Record::Pending {
    QString activity;
    QString game;
    int level = 1;        // the level the round is played at
    qint64 started = 0;   // when the round began (the first answer after the last round)
    qint64 timeMark = 0;  // time up to here is written into days
    int right = 0, wrong = 0;
    struct Item {
        QString game, item;
        bool right;
        qint64 at;
    };
    std::vector<Item> items;
};

void Record::setClock(std::function<qint64()> clock) { clockFunction() = std::move(clock); }

qint64 Record::now() {
    if (const auto& clock = clockFunction()) return clock();
    return QDateTime::currentSecsSinceEpoch();
}

QString Record::defaultPath() { return dataBase() + QStringLiteral("/learning.db"); }

QString Record::legacyDirectory() { return dataBase() + QStringLiteral("/progress"); }

Record& Record::shared() {
    static std::unique_ptr<Record> record;
    const QString path = defaultPath();
    if (!record || record->path() != path) {
        record.reset();
        record = std::make_unique<Record>(path);
    }
    return *record;
}

Record::Record(const QString& path) : m_path(path) {
    open();
    // Kept for the parents' program, which tells a grown-up where the earlier record went.
    if (m_db && !m_setAside.isEmpty()) setMeta(QStringLiteral("set_aside"), m_setAside);
    if (m_db && m_path == defaultPath()) migrateLegacyFiles();
    // After the old files: a game's own old file becomes a standing row first, then moves with it.
    if (m_db) moveSeparateGames();
}

Record::~Record() {
    while (!m_pending.empty()) closeActivity(m_pending.front()->activity);
    if (m_db) sqlite3_close_v2(m_db);
}

bool Record::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "kalindo: learning record: %s (%s)\n", message ? message : sqlite3_errstr(rc),
                     sql);
        sqlite3_free(message);
        return false;
    }
    return true;
}

void Record::open() {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray file = QFile::encodeName(m_path);
    // Two tries: the second one after setting a bad file aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString problem;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            m_db = db;
            qint64 appId = 0, schema = 0, tableCount = 0;
            QString damage;
            bool read = false;
            {
                Statement app(db, "PRAGMA application_id");
                Statement version(db, "PRAGMA user_version");
                Statement tables(db, "SELECT count(*) FROM sqlite_master");
                // Reading the header and the table list is where a damaged or non-database file shows.
                read = app.ok() && version.ok() && tables.ok() && app.step() == SQLITE_ROW &&
                       version.step() == SQLITE_ROW && tables.step() == SQLITE_ROW;
                if (read && app.integer(0) == kApplicationId) {
                    // Damage inside the pages shows only when they are read: one quick pass over the
                    // file, once a run, rather than a failure in the middle of a round.
                    Statement check(db, "PRAGMA quick_check(1)");
                    const int rc = check.step();
                    read = rc == SQLITE_ROW && check.text(0) == QLatin1String("ok");
                    if (!read)
                        damage = rc == SQLITE_ROW ? check.text(0) : QString::fromUtf8(sqlite3_errmsg(db));
                }
                if (read) {
                    appId = app.integer(0);
                    schema = version.integer(0);
                    tableCount = tables.integer(0);
                }
            }
            if (!read) {
                problem = damage.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : damage;
            } else if (appId == kApplicationId && schema > kSchemaVersion) {
                std::fprintf(stderr,
                             "kalindo: learning record %s was made by a newer Kalindo (schema %lld); it is "
                             "left as it is and this run is kept in memory only\n",
                             file.constData(), static_cast<long long>(schema));
                m_db = nullptr;
                sqlite3_close_v2(db);
                return;
            } else if (appId != kApplicationId && tableCount > 0) {
                problem = QStringLiteral("it belongs to another program");
            } else {
                const int from = appId == kApplicationId ? static_cast<int>(schema) : 0;
                bool good = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL");
                if (good && from < kSchemaVersion) {
                    good = exec("BEGIN IMMEDIATE");
                    for (int v = from; good && v < kSchemaVersion; ++v) good = exec(kMigrations[v]);
                    const QByteArray setVersion =
                        QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2")
                            .arg(kApplicationId)
                            .arg(kSchemaVersion)
                            .toUtf8();
                    good = good && exec(setVersion.constData()) && exec("COMMIT");
                    if (!good) exec("ROLLBACK");
                }
                if (good) return;
                problem = QString::fromUtf8(sqlite3_errmsg(db));
                const int code = sqlite3_errcode(db) & 0xff;
                if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
                    // Not the file's fault (a full disk, a read-only folder): keep it, play from memory.
                    std::fprintf(stderr,
                                 "kalindo: learning record %s cannot be used now (%s); this run is kept "
                                 "in memory only\n",
                                 file.constData(), qPrintable(problem));
                    m_db = nullptr;
                    sqlite3_close_v2(db);
                    return;
                }
            }
        } else {
            problem = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        }
        m_db = nullptr;
        sqlite3_close_v2(db);
        if (attempt == 1 || !QFileInfo::exists(m_path)) break;
        // Set the file aside, never delete it: what the child earned may still be read from it.
        QString aside = m_path + QStringLiteral(".set-aside-") + stamp();
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = m_path + QStringLiteral(".set-aside-") + stamp() + QLatin1Char('-') + QString::number(n);
        const bool moved = QFile::rename(m_path, aside);
        for (const char* side : {"-wal", "-shm"}) {
            const QString extra = m_path + QLatin1String(side);
            if (QFileInfo::exists(extra)) QFile::rename(extra, aside + QLatin1String(side));
        }
        std::fprintf(
            stderr, "kalindo: learning record %s could not be used (%s); %s, a fresh record is started\n",
            file.constData(), qPrintable(problem),
            moved ? qPrintable(QStringLiteral("set aside as ") + aside) : "it could not be set aside");
        if (!moved) return;
        m_setAside = aside;
    }
    std::fprintf(stderr,
                 "kalindo: no learning record could be opened at %s; this run is kept in memory only\n",
                 file.constData());
}

void Record::failed(const char* what) {
    if (!m_saveFailed)
        std::fprintf(stderr, "kalindo: the learning record could not be saved (%s: %s); the child plays on\n",
                     what, m_db ? sqlite3_errmsg(m_db) : "not open");
    m_saveFailed = true;
    m_failureUnnoted = true;
}

bool Record::migrateLegacyFiles() {
    const QString dir = legacyDirectory();
    QDir folder(dir);
    if (!folder.exists()) return true;
    // Temporary files of writers killed mid-save: only those whose process is gone.
    for (const QString& name : folder.entryList({QStringLiteral("*.json.tmp-*")}, QDir::Files | QDir::Hidden))
        if (processGone(name)) QFile::remove(folder.filePath(name));

    const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
    if (files.isEmpty()) return true;
    struct Moved {
        QString name;
        bool good;
    };
    std::vector<Moved> moves;
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const QString& name : files) {
        const QString activity = name.chopped(5);
        // The one bounded reader: a FIFO or a huge file in place of an old progress file cannot hold
        // the GUI thread, it is only set aside.
        platform::ReadResult read = platform::ReadResult::Refused;
        const QByteArray bytes = platform::readBounded(folder.filePath(name), kLegacyFileLimit, true, &read);
        QString problem;
        QJsonObject root;
        if (read != platform::ReadResult::Read) {
            problem = QStringLiteral("not a readable regular file of at most 1 MB");
        } else {
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
            if (error.error != QJsonParseError::NoError)
                problem = error.errorString();
            else if (!doc.isObject())
                problem = QStringLiteral("not a JSON object");
            else
                root = doc.object();
        }
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "kalindo: progress file %s cannot be read (%s); set aside in %s/set-aside\n",
                         qPrintable(folder.filePath(name)), qPrintable(problem), qPrintable(dir));
            moves.push_back({name, false});
            continue;
        }
        Standing s = standing(activity);
        const bool known = hasStanding(activity);
        const int level = std::clamp(root.value(QStringLiteral("level")).toInt(1), 1, 1000);
        const int stars = std::clamp(root.value(QStringLiteral("stars")).toInt(0), 0, 1000000);
        // Nothing earned is lost: a record that already has this activity keeps the larger values.
        s.level = known ? std::max(s.level, level) : level;
        s.highest = std::max(s.highest, level);
        s.stars = known ? std::max(s.stars, stars) : stars;
        const QJsonObject extra = root.value(QStringLiteral("extra")).toObject();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            if (!s.extra.contains(it.key())) s.extra.insert(it.key(), it.value());
        if (!saveStanding(activity, QString(), s)) {
            ok = false;
            break;
        }
        moves.push_back({name, true});
    }
    if (!ok || !exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    // Only after the record holds them are the files moved away, so a crash here reads them again
    // (harmlessly: the larger values are kept).
    folder.mkpath(QStringLiteral("moved"));
    folder.mkpath(QStringLiteral("set-aside"));
    for (const Moved& m : moves) {
        const QString to =
            folder.filePath((m.good ? QStringLiteral("moved/") : QStringLiteral("set-aside/")) + m.name);
        QFile::remove(to);
        if (!QFile::rename(folder.filePath(m.name), to))
            std::fprintf(stderr, "kalindo: progress file %s could not be moved to %s\n", qPrintable(m.name),
                         qPrintable(to));
    }
    return true;
}

bool Record::moveSeparateGames() {
    bool any = false;
    for (const SeparateGame& g : kSeparateGames) any = any || hasStanding(QString::fromUtf8(g.oldId));
    if (!any) return true;
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const SeparateGame& g : kSeparateGames) {
        const QString oldId = QString::fromUtf8(g.oldId), activity = QString::fromUtf8(g.activity),
                      game = QString::fromUtf8(g.game);
        if (!ok || !hasStanding(oldId)) continue;
        const Standing old = standing(oldId);
        Standing s = old;
        if (hasStanding(activity, game)) {
            // Both exist only if an older Kalindo played the game again after a move: nothing earned
            // is lost, so the larger of each is kept (as for old files read twice).
            s = standing(activity, game);
            s.level = std::max(s.level, old.level);
            s.highest = std::max(s.highest, old.highest);
            s.stars = std::max(s.stars, old.stars);
            for (auto it = old.extra.begin(); it != old.extra.end(); ++it)
                if (!s.extra.contains(it.key())) s.extra.insert(it.key(), it.value());
        }
        ok = saveStanding(activity, game, s);
        Statement drop(m_db, "DELETE FROM standing WHERE activity=? AND game=''");
        drop.bind(1, oldId);
        ok = ok && drop.step() == SQLITE_DONE;
    }
    if (ok && exec("COMMIT")) return true;
    exec("ROLLBACK");
    return false;
}

QStringList Record::games(const QString& activity) const {
    QStringList out;
    Statement q(m_db,
                "SELECT game FROM standing WHERE activity=?1 AND game<>'' UNION SELECT DISTINCT game FROM "
                "rounds WHERE activity=?1 AND game<>'' UNION SELECT DISTINCT game FROM mastery WHERE "
                "activity=?1 AND game<>''");
    if (!q.ok()) return out;
    q.bind(1, activity);
    while (q.step() == SQLITE_ROW) out << q.text(0);
    return out;
}

qint64 Record::lastFailedSave() const {
    Statement q(m_db, "SELECT value FROM meta WHERE key='failed_save'");
    return q.step() == SQLITE_ROW ? q.text(0).toLongLong() : 0;
}

QString Record::meta(const QString& key) const {
    Statement q(m_db, "SELECT value FROM meta WHERE key=?");
    if (!q.ok()) return {};
    q.bind(1, key);
    return q.step() == SQLITE_ROW ? q.text(0) : QString();
}

bool Record::setMeta(const QString& key, const QString& value) {
    Statement q(m_db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    if (!q.ok()) return false;
    q.bind(1, key).bind(2, value);
    if (q.step() == SQLITE_DONE) return true;
    failed("meta");
    return false;
}

bool Record::hasStanding(const QString& activity, const QString& game) const {
    Statement q(m_db, "SELECT 1 FROM standing WHERE activity=? AND game=?");
    if (!q.ok()) return false;
    q.bind(1, activity).bind(2, game);
    return q.step() == SQLITE_ROW;
}

Standing Record::standing(const QString& activity, const QString& game) const {
    Standing s;
    Statement q(m_db, "SELECT level, highest, stars, extra FROM standing WHERE activity=? AND game=?");
    if (!q.ok()) return s;
    q.bind(1, activity).bind(2, game);
    if (q.step() != SQLITE_ROW) return s;
    s.level = std::clamp(static_cast<int>(q.integer(0)), 1, 1000);
    s.highest = std::clamp(static_cast<int>(q.integer(1)), s.level, 1000);
    s.stars = std::clamp(static_cast<int>(std::min<qint64>(q.integer(2), 1000000)), 0, 1000000);
    const QJsonDocument doc = QJsonDocument::fromJson(q.text(3).toUtf8());
    if (doc.isObject()) s.extra = doc.object();
    return s;
}

bool Record::saveStanding(const QString& activity, const QString& game, const Standing& s) {
    if (!m_db) return false;
    Statement q(
        m_db,
        "INSERT INTO standing(activity, game, level, highest, stars, extra, updated) VALUES(?,?,?,?,?,?,?) "
        "ON CONFLICT(activity, game) DO UPDATE SET level=excluded.level, "
        "highest=max(highest, excluded.highest), stars=max(stars, excluded.stars), extra=excluded.extra, "
        "updated=excluded.updated");
    const int level = std::clamp(s.level, 1, 1000);
    q.bind(1, activity).bind(2, game).bind(3, level).bind(4, std::max(level, std::clamp(s.highest, 1, 1000)));
    q.bind(5, std::clamp(s.stars, 0, 1000000));
    q.bind(6, QString::fromUtf8(QJsonDocument(s.extra).toJson(QJsonDocument::Compact)));
    q.bind(7, now());
    if (q.step() != SQLITE_DONE) {
        failed("standing");
        return false;
    }
    return true;
}

Record::Pending& Record::pending(const QString& activity) {
    for (const auto& p : m_pending)
        if (p->activity == activity) return *p;
    auto p = std::make_unique<Pending>();
    p->activity = activity;
    p->started = p->timeMark = now();
    m_pending.push_back(std::move(p));
    return *m_pending.back();
}

void Record::openActivity(const QString& activity) {
    Pending& p = pending(activity);
    p.started = p.timeMark = now();
}

void Record::setGame(const QString& activity, const QString& game) { pending(activity).game = game; }

void Record::playLevel(const QString& activity, int level) {
    pending(activity).level = std::clamp(level, 1, 1000);
}

void Record::answer(const QString& activity, bool right) {
    Pending& p = pending(activity);
    (right ? p.right : p.wrong) += 1;
}

void Record::itemResult(const QString& activity, const QString& game, const QString& item, bool right) {
    Pending& p = pending(activity);
    // A long session is written in pieces, so the memory kept for an unwritten round stays small.
    if (p.items.size() >= 2000) p.items.erase(p.items.begin(), p.items.begin() + 1000);
    p.items.push_back({game, item, right, now()});
}

bool Record::writeRound(const RoundRow& round, const std::vector<std::pair<QString, bool>>& items) {
    Pending p;
    for (const auto& [item, right] : items) p.items.push_back({round.game, item, right, round.ended});
    return write(round, p);
}

bool Record::write(const RoundRow& round, const Pending& p) {
    if (!m_db) {
        failed("round");
        return false;
    }
    if (!exec("BEGIN IMMEDIATE")) {
        failed("round");
        return false;
    }
    bool ok = true;
    {
        Statement r(
            m_db,
            "INSERT INTO rounds(activity, game, started, ended, level, right, wrong, stars, finished) "
            "VALUES(?,?,?,?,?,?,?,?,?)");
        r.bind(1, round.activity).bind(2, round.game).bind(3, round.started).bind(4, round.ended);
        r.bind(5, round.level).bind(6, round.right).bind(7, round.wrong).bind(8, round.stars);
        r.bind(9, round.finished ? 1 : 0);
        // A window opened and closed without a single answer adds only its time.
        const bool row = round.finished || round.right + round.wrong > 0 || !p.items.empty();
        ok = !row || r.step() == SQLITE_DONE;
        const qint64 id = sqlite3_last_insert_rowid(m_db);
        Statement i(m_db, "INSERT INTO items(round, activity, game, item, right, at) VALUES(?,?,?,?,?,?)");
        Statement m(m_db,
                    "INSERT INTO mastery(activity, game, item, seen, wrong, misses, streak, last) "
                    "VALUES(?1,?2,?3,1,?4,?4,?5,?6) ON CONFLICT(activity, game, item) DO UPDATE SET "
                    "seen=seen+1, wrong=wrong+?4, misses=max(0, misses+(CASE WHEN ?4 THEN 1 ELSE -1 END)), "
                    "streak=(CASE WHEN ?4 THEN 0 ELSE streak+1 END), last=?6");
        for (const auto& it : p.items) {
            if (!ok) break;
            i.bind(1, id).bind(2, round.activity).bind(3, it.game).bind(4, it.item).bind(5, it.right ? 1 : 0);
            i.bind(6, it.at);
            ok = i.step() == SQLITE_DONE;
            i.reset();
            m.bind(1, round.activity).bind(2, it.game).bind(3, it.item).bind(4, it.right ? 0 : 1);
            m.bind(5, it.right ? 1 : 0).bind(6, it.at);
            ok = ok && m.step() == SQLITE_DONE;
            m.reset();
        }
        // The time runs from the round's start (or the last time written) to its end, per day.
        qint64 from = round.started;
        Statement d(m_db,
                    "INSERT INTO days(day, activity, seconds) VALUES(?,?,?) "
                    "ON CONFLICT(day, activity) DO UPDATE SET seconds=seconds+excluded.seconds");
        while (ok && from < round.ended) {
            const QDateTime start = QDateTime::fromSecsSinceEpoch(from);
            const qint64 midnight = QDateTime(start.date().addDays(1), QTime(0, 0)).toSecsSinceEpoch();
            const qint64 to = std::min(round.ended, std::max(midnight, from + 1));
            d.bind(1, dayOf(from)).bind(2, round.activity).bind(3, to - from);
            ok = d.step() == SQLITE_DONE;
            d.reset();
            from = to;
        }
        if (ok && m_failureUnnoted) {
            Statement f(m_db, "INSERT OR REPLACE INTO meta(key, value) VALUES('failed_save', ?)");
            f.bind(1, QString::number(now()));
            ok = f.step() == SQLITE_DONE;
            if (ok) m_failureUnnoted = false;
        }
    }
    if (ok && exec("COMMIT")) return true;
    exec("ROLLBACK");
    failed("round");
    return false;
}

bool Record::finishRound(const QString& activity, int level, int stars) {
    Pending& p = pending(activity);
    RoundRow round;
    round.activity = activity;
    round.game = p.game;
    round.started = p.started;
    round.ended = std::max(now(), p.started);
    round.level = level;
    round.right = p.right;
    round.wrong = p.wrong;
    round.stars = stars;
    // The days' time counts from the last mark (time between rounds is play too).
    RoundRow timed = round;
    timed.started = p.timeMark;
    const bool ok = write(timed, p);
    // Whether written or not, the next round starts now: a failed write is not retried forever.
    p.items.clear();
    p.right = p.wrong = 0;
    p.started = p.timeMark = round.ended;
    return ok;
}

bool Record::closeActivity(const QString& activity) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const auto& p) { return p->activity == activity; });
    if (it == m_pending.end()) return true;
    Pending& p = **it;
    bool ok = true;
    if (m_db && (p.right + p.wrong > 0 || !p.items.empty() || now() > p.timeMark)) {
        RoundRow round;
        round.activity = activity;
        round.game = p.game;
        round.started = p.timeMark;
        round.ended = std::max(now(), p.timeMark);
        round.level = p.level;
        round.right = p.right;
        round.wrong = p.wrong;
        round.finished = false;
        ok = write(round, p);
    }
    m_pending.erase(it);
    return ok;
}

qint64 Record::secondsToday() const {
    const qint64 t = now();
    const QString today = dayOf(t);
    qint64 total = 0;
    Statement q(m_db, "SELECT coalesce(sum(seconds), 0) FROM days WHERE day=?");
    if (q.ok()) {
        q.bind(1, today);
        if (q.step() == SQLITE_ROW) total = q.integer(0);
    }
    const qint64 midnight =
        QDateTime(QDateTime::fromSecsSinceEpoch(t).date(), QTime(0, 0)).toSecsSinceEpoch();
    for (const auto& p : m_pending) total += std::max<qint64>(0, t - std::max(p->timeMark, midnight));
    return total;
}

std::vector<ItemStats> Record::itemStats(const QString& activity, const QString& game) const {
    std::vector<ItemStats> out;
    Statement q(m_db,
                "SELECT item, seen, wrong, misses, streak, last FROM mastery WHERE activity=? AND game=?");
    if (!q.ok()) return out;
    q.bind(1, activity).bind(2, game);
    while (q.step() == SQLITE_ROW)
        out.push_back({q.text(0), static_cast<int>(q.integer(1)), static_cast<int>(q.integer(2)),
                       static_cast<int>(q.integer(3)), static_cast<int>(q.integer(4)), q.integer(5)});
    return out;
}

std::vector<RoundRow> Record::rounds(qint64 from, qint64 to) const {
    std::vector<RoundRow> out;
    Statement q(m_db,
                "SELECT activity, game, started, ended, level, right, wrong, stars, finished FROM rounds "
                "WHERE ended >= ? AND ended < ? ORDER BY ended");
    if (!q.ok()) return out;
    q.bind(1, from).bind(2, to);
    while (q.step() == SQLITE_ROW) {
        RoundRow r;
        r.activity = q.text(0);
        r.game = q.text(1);
        r.started = q.integer(2);
        r.ended = q.integer(3);
        r.level = static_cast<int>(q.integer(4));
        r.right = static_cast<int>(q.integer(5));
        r.wrong = static_cast<int>(q.integer(6));
        r.stars = static_cast<int>(q.integer(7));
        r.finished = q.integer(8) != 0;
        out.push_back(r);
    }
    return out;
}

std::vector<DayTime> Record::days(QDate from, QDate to) const {
    std::vector<DayTime> out;
    Statement q(m_db, "SELECT day, activity, seconds FROM days WHERE day >= ? AND day <= ? ORDER BY day");
    if (!q.ok()) return out;
    q.bind(1, from.toString(Qt::ISODate)).bind(2, to.toString(Qt::ISODate));
    while (q.step() == SQLITE_ROW)
        out.push_back({QDate::fromString(q.text(0), Qt::ISODate), q.text(1), q.integer(2)});
    return out;
}

QStringList Record::activities() const {
    QStringList out;
    Statement q(
        m_db,
        "SELECT activity FROM standing UNION SELECT activity FROM mastery UNION SELECT activity FROM days");
    while (q.ok() && q.step() == SQLITE_ROW) out << q.text(0);
    return out;
}

qint64 Record::itemRowCount() const {
    Statement q(m_db, "SELECT count(*) FROM items");
    return q.ok() && q.step() == SQLITE_ROW ? q.integer(0) : 0;
}

bool Record::exportTo(const QString& file, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!m_db) return fail(QStringLiteral("没有可导出的记录"));
    QFile::remove(file);
    // VACUUM INTO writes one consistent, self-contained copy (no -wal beside it).
    Statement q(m_db, "VACUUM INTO ?");
    q.bind(1, file);
    if (q.step() != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return true;
}

bool Record::importFrom(const QString& file, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Checked first, read only: it must be a whole Kalindo record this version can read.
    {
        sqlite3* other = nullptr;
        const QByteArray name = QFile::encodeName(file);
        if (sqlite3_open_v2(name.constData(), &other, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(other);
            return fail(QStringLiteral("文件打不开"));
        }
        bool ours = false, whole = false;
        {
            Statement app(other, "PRAGMA application_id");
            Statement version(other, "PRAGMA user_version");
            Statement check(other, "PRAGMA quick_check");
            ours = app.step() == SQLITE_ROW && app.integer(0) == kApplicationId &&
                   version.step() == SQLITE_ROW && version.integer(0) >= 1 &&
                   version.integer(0) <= kSchemaVersion;
            whole = check.step() == SQLITE_ROW && check.text(0) == QLatin1String("ok");
        }
        sqlite3_close_v2(other);
        if (!ours) return fail(QStringLiteral("这不是卡林多的学习记录"));
        if (!whole) return fail(QStringLiteral("这份学习记录已损坏"));
    }
    while (!m_pending.empty()) closeActivity(m_pending.front()->activity);
    if (m_db) {
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    const QString keep = m_path + QStringLiteral(".before-import-") + stamp();
    if (QFileInfo::exists(m_path) && !QFile::rename(m_path, keep)) {
        open();
        return fail(QStringLiteral("现有的记录无法保存"));
    }
    QFile::remove(m_path + QStringLiteral("-wal"));
    QFile::remove(m_path + QStringLiteral("-shm"));
    if (!QFile::copy(file, m_path)) {
        QFile::rename(keep, m_path);
        open();
        return fail(QStringLiteral("无法复制记录文件"));
    }
    QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    open();
    return m_db != nullptr || fail(QStringLiteral("导入的记录无法打开"));
}

}  // namespace kit
