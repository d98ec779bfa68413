// SPDX-License-Identifier: GPL-3.0-or-later
// Every activity opens, and closes again, over a progress file that is not what it wrote: values out
// of range (negative, the ends of int, 1e300), values of the wrong type, deep nesting, a 100 MB file,
// garbage, a FIFO. A progress file can be edited, damaged or planted, and since a module only rewrites it
// after a round, a value that crashed the module would crash it at every press of its button.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <climits>
#include <random>

#include "kit/progress.h"

namespace {

struct Module {
    QString file, entry;
};

std::vector<Module> modules() {
    std::vector<Module> all;
    QDirIterator it(qEnvironmentVariable("KALINDO_SOURCE_DIR") + QStringLiteral("/content"),
                    {QStringLiteral("activity.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        all.push_back(
            {o.value(QStringLiteral("file")).toString(), o.value(QStringLiteral("entry")).toString()});
    }
    std::sort(all.begin(), all.end(), [](const Module& a, const Module& b) { return a.entry < b.entry; });
    return all;
}

// Every key a module keeps in its extra data, each given the same hostile value.
QByteArray everyKey(const QJsonValue& v) {
    QJsonObject table;
    for (int line = 0; line < 40; ++line) table.insert(QString::number(line), v);
    QJsonObject extra;
    for (const char* key : {"picture", "next", "twister", "last", "bestLines", "doneAtLevel", "written"})
        extra.insert(QLatin1String(key), v);
    extra.insert(QStringLiteral("misses"), table);
    QJsonObject root;
    root.insert(QStringLiteral("level"), v);
    root.insert(QStringLiteral("stars"), v);
    root.insert(QStringLiteral("extra"), extra);
    return QJsonDocument(root).toJson();
}

struct Case {
    const char* name;
    QByteArray bytes;
    qint64 sparseSize = 0;  // > 0: the file is this long (a hole after the bytes)
    bool fifo = false;      // a FIFO in place of the file (a plain open() of it waits for ever)
};

std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back({"minus one", everyKey(-1)});
    all.push_back({"int min", everyKey(static_cast<double>(INT_MIN))});
    all.push_back({"int max", everyKey(static_cast<double>(INT_MAX))});
    all.push_back({"huge double", everyKey(1e300)});
    all.push_back({"fraction", everyKey(-0.5)});
    all.push_back({"string", everyKey(QStringLiteral("-1"))});
    all.push_back({"array", everyKey(QJsonArray{-1, INT_MAX, QStringLiteral("x")})});
    all.push_back({"object", everyKey(QJsonObject{{QStringLiteral("0"), -1}})});
    all.push_back({"deep nesting", QByteArray(200000, '[')});
    all.push_back({"extra is an array", QByteArray("{\"level\":2,\"extra\":[1,2,3]}")});
    all.push_back({"100 MB", everyKey(-1), 100LL << 20});
    std::mt19937 rng(27);
    QByteArray garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());
    all.push_back({"garbage", garbage});
    all.push_back({"fifo", QByteArray(), 0, true});
    return all;
}

class HostileProgress : public ::testing::TestWithParam<size_t> {};

void write(const QString& path, const Case& c) {
    QFile::remove(path);
    if (c.fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(c.bytes), c.bytes.size());
    if (c.sparseSize > 0) ASSERT_TRUE(f.resize(c.sparseSize));
}

// Opens one activity through its entry and closes it once it has shown itself.
void open(const Module& m) {
    const QString path = qEnvironmentVariable("KALINDO_RUN_DIR") + QLatin1Char('/') + m.file;
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, m.entry.toLatin1().constData()));
    ASSERT_NE(entry, nullptr) << m.entry.toStdString();
    QTimer closer;
    int ticks = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (++ticks < 4) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
    closer.start(40);
    entry();
    closer.stop();
    dlclose(library);
}

TEST_P(HostileProgress, EveryActivityOpensAndCloses) {
    const Case c = cases()[GetParam()];
    const std::vector<Module> all = modules();
    ASSERT_GE(all.size(), 40u);
    QDir().mkpath(kit::Progress::directory());
    for (const Module& m : all) {
        SCOPED_TRACE(m.entry.toStdString() + " over " + c.name);
        const QString path = kit::Progress(m.entry).path();
        write(path, c);
        open(m);
        // Whatever the activity kept, it is a progress file again that reads back within range.
        const kit::Progress after(m.entry);
        EXPECT_GE(after.level(), 1);
        EXPECT_GE(after.stars(), 0);
        QFile::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileProgress, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = cases()[info.param].name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A home of its own: the progress files written here are nobody's.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    // The painting reads the desktop's folder names: a FIFO there too.
    const QString config = home.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    if (::mkfifo(QFile::encodeName(config + QStringLiteral("/user-dirs.dirs")).constData(), 0600) != 0)
        return 1;
    // A read that waits on a FIFO never returns: the whole run ends instead of waiting for ctest.
    ::alarm(800);
    return RUN_ALL_TESTS();
}
