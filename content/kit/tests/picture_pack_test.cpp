// SPDX-License-Identifier: GPL-3.0-or-later
// The picture pack read from outside: a missing pack is "缺失", a zero-filled or cut one "损坏", and an
// entry whose size header claims gigabytes is refused before anything is unpacked (qUncompress would
// otherwise try to allocate what the header says). The pack is read once per process, so each case
// runs in a child process of its own. The drawings are read from the file opened when they are drawn.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <functional>

#include "kit/pictures.h"

namespace {

std::atomic<int> g_unpackWarnings{0};

void countUnpackWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QStringLiteral("qUncompress"))) ++g_unpackWarnings;
}

// A pack of `entries` (name, stored body) in the kit's format.
QByteArray pack(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    QByteArray index, bodies;
    for (const auto& [name, body] : entries) {
        index +=
            name + '\t' + QByteArray::number(bodies.size()) + '\t' + QByteArray::number(body.size()) + '\n';
        bodies += body;
    }
    return "KALINDO-PICTURES 1 128 128 " + QByteArray::number(index.size()) + '\n' + index + bodies;
}

// Runs `check` in a child whose data folder holds `bytes` as the pack (no pack when null).
void inChild(const QByteArray& bytes, const std::function<bool()>& check) {
    EXPECT_EXIT(
        {
            QTemporaryDir dir;
            QDir().mkpath(dir.filePath(QStringLiteral("noto")));
            if (!bytes.isNull()) {
                QFile f(dir.filePath(QStringLiteral("noto/pictures.dat")));
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) _exit(3);
            }
            qputenv("KALINDO_DATA_DIR", QFile::encodeName(dir.path()));
            _exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PicturePack, MissingIsMissing) {
    inChild(QByteArray(), [] {
        return kit::pictures::state() == kit::pictures::State::Missing &&
               kit::pictures::problem() == QStringLiteral("内容文件缺失：noto/pictures.dat");
    });
}

TEST(PicturePack, ZeroFilledOrCutIsDamaged) {
    const QByteArray good = pack({{"dot", qCompress("<circle cx='64' cy='64' r='60' fill='red'/>")}});
    for (const QByteArray& bytes : {QByteArray(65536, '\0'), QByteArray(""), good.left(good.size() - 3),
                                    QByteArray("KALINDO-PICTURES 1 128 128 99999999999\ndot\t0\t9\n")}) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        inChild(bytes, [] {
            return kit::pictures::state() == kit::pictures::State::Damaged &&
                   kit::pictures::problem() == QStringLiteral("内容文件损坏：noto/pictures.dat") &&
                   kit::picture(QStringLiteral("dot"), 32, 1).isNull();
        });
    }
}

TEST(PicturePack, AGiantSizeHeaderIsRefusedUnopened) {
    // A real drawing, and one whose header claims 3.7 GB unpacked.
    QByteArray giant = qCompress(QByteArray(1000, ' '));
    qToBigEndian<quint32>(0xDDDDDDDDu, giant.data());
    const QByteArray bytes =
        pack({{"dot", qCompress("<circle cx='64' cy='64' r='60' fill='red'/>")}, {"giant", giant}});
    inChild(bytes, [] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // Room for the program, not for what the header asks: an allocation of it would fail and warn.
        // (The sanitizers reserve vast shadow memory of their own: no limit under them.)
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t{3} << 30;
        setrlimit(RLIMIT_AS, &limit);
#endif
        qInstallMessageHandler(countUnpackWarnings);
        const bool ready = kit::pictures::state() == kit::pictures::State::Ready;
        const bool drawn = !kit::picture(QStringLiteral("dot"), 32, 1).isNull();
        const bool refused = kit::picture(QStringLiteral("giant"), 32, 1).isNull();
        return ready && drawn && refused && g_unpackWarnings == 0;
    });
}

// Drawings are read from the pack when drawn, not kept in memory. What happens to the file afterwards:
// a new pack renamed over it (as a package upgrade does) leaves the one opened drawing as before; one
// cut in place draws nothing, never another picture's bytes or past the end.
TEST(PicturePack, DrawingsComeFromThePackOpened) {
    const QByteArray good = pack({{"dot", qCompress("<circle cx='64' cy='64' r='60' fill='red'/>")},
                                  {"box", qCompress("<rect width='128' height='128' fill='blue'/>")}});
    struct Case {
        const char* what;
        bool renamedOver;  // else cut in place
        bool drawn;
    };
    for (const Case& c : {Case{"renamed over", true, true}, Case{"cut in place", false, false}}) {
        SCOPED_TRACE(c.what);
        inChild(good, [&] {
            const QString path = QFile::decodeName(qgetenv("KALINDO_DATA_DIR")) + "/noto/pictures.dat";
            if (kit::picture(QStringLiteral("dot"), 32, 1).isNull()) return false;
            if (c.renamedOver) {
                // Another pack, with other drawings at the same offsets.
                QFile other(path + ".new");
                const QByteArray replaced =
                    pack({{"dot", QByteArray(40, 'x')}, {"box", QByteArray(40, 'y')}});
                if (!other.open(QIODevice::WriteOnly) || other.write(replaced) != replaced.size())
                    return false;
                other.close();
                if (::rename(QFile::encodeName(path + ".new").constData(),
                             QFile::encodeName(path).constData()))
                    return false;
            } else if (::truncate(QFile::encodeName(path).constData(), good.size() - 20) != 0) {
                return false;
            }
            // "box" was never drawn, so nothing of it is cached: it is read now.
            const QImage box = kit::picture(QStringLiteral("box"), 32, 1).toImage();
            if (box.isNull() != !c.drawn) return false;
            return box.isNull() || box.pixelColor(16, 16) == QColor(Qt::blue);
        });
    }
}

}  // namespace
