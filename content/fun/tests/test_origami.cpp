// SPDX-License-Identifier: GPL-3.0-or-later
// Paper folding: every model loads, every fold moves paper, and each step's diagram differs from the
// one before it (rendered to images and compared), so no step shows the child nothing new.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>

#include <kit/data.h>

#include "origami.h"

using namespace ylzhs::origami;

namespace {

QImage render(const Model& m, const std::vector<Paper>& all, int state, const Step* next = nullptr,
              double t = 0) {
    QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    const auto marks = marksBefore(m, state);
    paint(p, QRectF(0, 0, 320, 320), m, all[state], next, t, &marks);
    p.end();
    return image;
}

int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

qreal area(const Paper& paper) {
    qreal total = 0;
    for (const auto& piece : paper) {
        qreal a = 0;
        for (size_t i = 0; i < piece.points.size(); ++i) {
            const QPointF& p = piece.points[i];
            const QPointF& q = piece.points[(i + 1) % piece.points.size()];
            a += p.x() * q.y() - q.x() * p.y();
        }
        total += std::abs(a) / 2;
    }
    return total;
}

}  // namespace

TEST(Origami, EveryModelLoadsAndEveryStepShowsSomethingNew) {
    QString error;
    const auto models = loadModels(QStringLiteral("ylzhs/origami.json"), &error);
    ASSERT_GE(models.size(), 12u) << error.toStdString();
    const QString artefacts = qEnvironmentVariable("YLZHS_ARTEFACTS");
    for (size_t mi = 0; mi < models.size(); ++mi) {
        const Model& m = models[mi];
        SCOPED_TRACE(m.title.toStdString());
        const auto all = states(m);
        ASSERT_EQ(all.size(), m.steps.size() + 1);
        QImage before = render(m, all, 0);
        if (!artefacts.isEmpty()) {
            QDir().mkpath(artefacts);
            before.save(QStringLiteral("%1/%2_0.png").arg(artefacts).arg(mi));
        }
        for (size_t s = 0; s < m.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s + 1) + ": " + m.steps[s].text.toStdString());
            // Folding never makes or loses paper: the pieces' area is the square's, counted per layer.
            EXPECT_NEAR(area(all[s + 1]), area(all[0]), 1) << "paper appeared or vanished";
            const QImage after = render(m, all, static_cast<int>(s + 1));
            const int changed = differing(before, after);
            EXPECT_GT(changed, 150) << "the diagram after this step looks like the one before";
            // Half way through the fold the picture differs from both ends.
            if (m.steps[s].kind != Step::Kind::Draw) {
                const QImage middle = render(m, all, static_cast<int>(s), &m.steps[s], 0.5);
                EXPECT_GT(differing(middle, after), 150);
            }
            if (!artefacts.isEmpty())
                after.save(QStringLiteral("%1/%2_%3.png").arg(artefacts).arg(mi).arg(s + 1));
            before = after;
        }
    }
}

TEST(Origami, AValleyFoldLandsTheCornerOnTheOtherSideAndTurnsItOver) {
    Model m;
    m.title = QStringLiteral("t");
    m.colour = Qt::red;
    m.start[0] = {100, 0};
    m.start[1] = {200, 100};
    m.start[2] = {100, 200};
    m.start[3] = {0, 100};
    Step fold;
    fold.line = QLineF(0, 100, 200, 100);
    fold.moving = QPointF(100, 20);
    const Paper after = applyStep(startPaper(m), fold);
    ASSERT_EQ(after.size(), 2u);
    // The moved half lies on top, shows the other side, and its corner is now at the bottom corner.
    EXPECT_FALSE(after.back().white);
    EXPECT_TRUE(after.front().white);
    bool corner = false;
    for (const auto& p : after.back().points) corner |= QLineF(p, QPointF(100, 200)).length() < 1e-6;
    EXPECT_TRUE(corner);
    // A mountain fold puts the flap behind instead.
    fold.behind = true;
    EXPECT_FALSE(applyStep(startPaper(m), fold).front().white);
}

// The finished model's thumbnail holds its drawings too: the tulip's stem reaches far below the
// folded flower and used to run out of its tile.
TEST(Origami, ThumbnailsHoldEveryDrawing) {
    QString error;
    const auto models = loadModels(QStringLiteral("ylzhs/origami.json"), &error);
    ASSERT_FALSE(models.empty()) << error.toStdString();
    bool reachesOut = false;
    for (const Model& m : models) {
        SCOPED_TRACE(m.title.toStdString());
        const auto all = states(m);
        const std::vector<Mark> marks = marksBefore(m, static_cast<int>(all.size()) - 1);
        const QRectF shown = extent(all.back(), &marks);
        for (const Mark& mark : marks)
            for (const QPointF& pt : mark.points) {
                EXPECT_TRUE(shown.contains(pt)) << pt.x() << "," << pt.y();
                if (!extent(all.back(), nullptr).contains(pt)) reachesOut = true;
            }
    }
    EXPECT_TRUE(reachesOut)
        << "some model draws beyond its paper (the tulip's stem), which this test is about";
}

bool convex(const std::vector<QPointF>& pts) {
    int sign = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const QPointF a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
        const qreal cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        if (std::abs(cross) < 1e-6) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

QRectF box(const Paper& paper) { return extent(paper, nullptr); }

// The crane's squash, petal and inside-reverse folds are stated as the paper after them. Whatever
// can be checked without eyes is: no paper made or lost, every piece flat and convex, a narrowing
// that stays inside what it narrows, and a finished bird with a neck, a tail and two wings. Its
// pictures (each state at scale 1 and 2) are written out for looking at with YLZHS_ARTEFACTS set.
TEST(Origami, TheCraneFoldsFromTheSquareIntoABird) {
    QString error;
    const auto models = loadModels(QStringLiteral("ylzhs/origami.json"), &error, true);
    const auto it = std::find_if(models.begin(), models.end(),
                                 [](const Model& m) { return m.title == QStringLiteral("千纸鹤"); });
    ASSERT_NE(it, models.end()) << error.toStdString();
    const Model& crane = *it;
    const auto all = states(crane);
    int shaped = 0;
    for (size_t s = 0; s < crane.steps.size(); ++s) {
        SCOPED_TRACE("step " + std::to_string(s + 1));
        EXPECT_NEAR(area(all[s + 1]), area(all[0]), 2) << "paper appeared or vanished";
        for (const Piece& piece : all[s + 1]) EXPECT_TRUE(convex(piece.points)) << piece.tag.toStdString();
        if (crane.steps[s].kind == Step::Kind::Shape) {
            ++shaped;
            EXPECT_FALSE(crane.steps[s].creases.empty()) << "a shaped step shows where to fold";
        }
    }
    EXPECT_GE(shaped, 6);
    // The square base is the diamond of half the diagonal: 100 across and 100 high, its top the
    // paper's middle.
    const auto squareBase = std::find_if(all.begin(), all.end(), [](const Paper& p) {
        const QRectF b = box(p);
        return std::abs(b.width() - 100) < 0.5 && std::abs(b.height() - 100) < 0.5;
    });
    ASSERT_NE(squareBase, all.end());
    EXPECT_NEAR(box(*squareBase).top(), 100, 0.5);
    // Narrowing the legs keeps the paper inside the bird base it narrows.
    for (size_t s = 0; s < crane.steps.size(); ++s)
        if (crane.steps[s].text.contains(QStringLiteral("中线"))) {
            const QRectF before = box(all[s]).adjusted(-0.01, -0.01, 0.01, 0.01);
            EXPECT_TRUE(before.contains(box(all[s + 1]))) << "step " << s + 1;
        }
    // The bird: a neck up and out to the left with a head turned down, a tail up to the right, a
    // wing hanging on each side of the body, in front and behind.
    const Paper& bird = all.back();
    auto reaches = [&](auto&& test) {
        for (const Piece& piece : bird)
            for (const QPointF& pt : piece.points)
                if (test(pt)) return true;
        return false;
    };
    EXPECT_TRUE(reaches([](const QPointF& p) { return p.x() < 65 && p.y() < 110; })) << "no neck";
    EXPECT_TRUE(reaches([](const QPointF& p) { return p.x() > 135 && p.y() < 110; })) << "no tail";
    int wings = 0;
    for (const Piece& piece : bird)
        wings += piece.tag.endsWith(QStringLiteral("wing")) && box({piece}).top() >= 129 &&
                 box({piece}).bottom() > 150;
    EXPECT_GE(wings, 4) << "both wings hang down";
    // Every face that shows is the coloured side, as a real crane folded from one-sided paper.
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paint(p, QRectF(0, 0, 400, 400), crane, bird);
    }
    const QString artefacts = qEnvironmentVariable("YLZHS_ARTEFACTS");
    if (!artefacts.isEmpty()) {
        QDir().mkpath(artefacts);
        for (int scale : {1, 2})
            for (size_t s = 0; s < all.size(); ++s) {
                QImage shot(320 * scale, 320 * scale, QImage::Format_ARGB32_Premultiplied);
                shot.fill(Qt::white);
                QPainter p(&shot);
                const Step* next = s < crane.steps.size() ? &crane.steps[s] : nullptr;
                paint(p, QRectF(0, 0, shot.width(), shot.height()), crane, all[s], next);
                p.end();
                shot.save(QStringLiteral("%1/crane_x%2_%3.png")
                              .arg(artefacts)
                              .arg(scale)
                              .arg(s, 2, 10, QChar('0')));
            }
    }
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) white += image.pixel(x, y) == QColor(0xFA, 0xFA, 0xF5).rgb();
    EXPECT_EQ(white, 0) << "the white side shows on the finished crane";
}

// A model marked as a draft is never offered to a child, but can still be loaded to be checked.
TEST(Origami, ADraftModelIsLeftOut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QJsonObject step{{QStringLiteral("turn"), true},
                           {QStringLiteral("text"), QStringLiteral("翻过来")}};
    auto model = [&](const QString& title, bool draft) {
        return QJsonObject{{QStringLiteral("title"), title},
                           {QStringLiteral("colour"), QStringLiteral("#ff0000")},
                           {QStringLiteral("draft"), draft},
                           {QStringLiteral("steps"), QJsonArray{step}}};
    };
    QFile file(dir.filePath(QStringLiteral("models.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(
                   QJsonObject{{QStringLiteral("models"), QJsonArray{model(QStringLiteral("好"), false),
                                                                     model(QStringLiteral("草稿"), true)}}})
                   .toJson());
    file.close();
    const QByteArray before = qgetenv("KALINDO_DATA_DIR");
    qputenv("KALINDO_DATA_DIR", dir.path().toUtf8());
    QString error;
    const auto shown = loadModels(QStringLiteral("models.json"), &error);
    const auto all = loadModels(QStringLiteral("models.json"), &error, true);
    if (before.isEmpty())
        qunsetenv("KALINDO_DATA_DIR");
    else
        qputenv("KALINDO_DATA_DIR", before);
    ASSERT_EQ(shown.size(), 1u) << error.toStdString();
    EXPECT_EQ(shown[0].title, QStringLiteral("好"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].title, QStringLiteral("草稿"));
}

TEST(Origami, AMissingOrBrokenFileIsReported) {
    QString error;
    EXPECT_TRUE(loadModels(QStringLiteral("ylzhs/no-such-file.json"), &error).empty());
    EXPECT_TRUE(error.contains(QStringLiteral("内容文件缺失"))) << error.toStdString();
    QString why;
    EXPECT_FALSE(
        parseModel(QJsonObject{{QStringLiteral("title"), QStringLiteral("x")},
                               {QStringLiteral("colour"), QStringLiteral("#ff0000")},
                               {QStringLiteral("steps"),
                                QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("嗯")}}}}},
                   &why));
    EXPECT_FALSE(why.isEmpty());
    // A shaped step must say what the paper becomes, in pieces of three corners or more.
    const QJsonObject text{{QStringLiteral("text"), QStringLiteral("压平")}};
    for (const QJsonArray& shape :
         {QJsonArray{}, QJsonArray{QJsonObject{{QStringLiteral("at"), QJsonArray{0, 0, 10, 0}}}}}) {
        QJsonObject step = text;
        step.insert(QStringLiteral("shape"), shape);
        QString problem;
        EXPECT_FALSE(parseModel(QJsonObject{{QStringLiteral("title"), QStringLiteral("x")},
                                            {QStringLiteral("colour"), QStringLiteral("#ff0000")},
                                            {QStringLiteral("steps"), QJsonArray{step}}},
                                &problem));
        EXPECT_FALSE(problem.isEmpty());
    }
    QJsonObject good = text;
    good.insert(QStringLiteral("shape"),
                QJsonArray{QJsonObject{{QStringLiteral("at"), QJsonArray{0, 0, 10, 0, 0, 10}}}});
    good.insert(QStringLiteral("creases"), QJsonArray{0, 0, 10, 10});
    const auto model = parseModel(QJsonObject{{QStringLiteral("title"), QStringLiteral("x")},
                                              {QStringLiteral("colour"), QStringLiteral("#ff0000")},
                                              {QStringLiteral("steps"), QJsonArray{good}}},
                                  &why);
    ASSERT_TRUE(model);
    EXPECT_EQ(states(*model).back().size(), 1u);
    EXPECT_EQ(model->steps[0].creases.size(), 1u);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
