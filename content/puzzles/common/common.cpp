// SPDX-License-Identifier: GPL-3.0-or-later
#include "common.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

#include "kit/record.h"
#include "kit/remembered.h"
#include "levels.h"

namespace zlkfs {

void countRound(kit::Activity& activity, bool good, int top) {
    auto& extra = activity.progress().extra();
    const levels::Standing now{
        activity.progress().level(),
        kit::rememberedInt(extra.value(QStringLiteral("streak")), 0, levels::kMastery)};
    const levels::Standing after = levels::afterRound(now, good, top);
    extra[QStringLiteral("streak")] = after.streak;
    // setLevel saves; a streak alone must be saved too, or a good round before closing is forgotten.
    if (after.level != now.level)
        activity.setLevel(after.level);
    else
        activity.progress().save();
}

void countRound(kit::Activity& activity, kit::Progress& game, int stars, bool good, int top) {
    auto& extra = game.extra();
    const levels::Standing now{
        game.level(), kit::rememberedInt(extra.value(QStringLiteral("streak")), 0, levels::kMastery)};
    const levels::Standing after = levels::afterRound(now, good, top);
    extra[QStringLiteral("streak")] = after.streak;
    game.setLevel(after.level);
    game.addStars(stars);
    game.save();
    activity.addStars(stars);
    if (game.level() > activity.progress().level()) {
        activity.setLevel(game.level());  // announced there
    } else if (after.level > now.level && after.level <= 10) {
        // A game below another's level: its own new level is heard all the same, as the header's is.
        static constexpr std::pair<const char*, const char*> kNumbers[] = {
            {"一", "yī"},  {"二", "èr"}, {"三", "sān"}, {"四", "sì"},  {"五", "wǔ"},
            {"六", "liù"}, {"七", "qī"}, {"八", "bā"},  {"九", "jiǔ"}, {"十", "shí"}};
        const auto& n = kNumbers[after.level - 1];
        kit::playCue(kit::Cue::LevelUp);
        kit::voice().say(kit::zh(QStringLiteral("升级啦！第%1关！").arg(QString::fromUtf8(n.first)),
                                 QStringLiteral("shēng jí la! dì %1 guān!").arg(QString::fromUtf8(n.second))),
                         &activity, kit::Voice::Turn::Whole);
    }
}

void moveInGames(kit::Activity& activity, const char* const* games, size_t count) {
    for (size_t i = 0; i < count; ++i)
        kit::Progress(QString::fromUtf8(activity.info().id), QString::fromUtf8(games[i])).save();
}

void startGameFresh(kit::Activity& activity, const char* game) {
    const QString id = QString::fromUtf8(activity.info().id);
    if (!kit::Record::shared().hasStanding(id, QString::fromUtf8(game)))
        kit::Record::shared().saveStanding(id, QString::fromUtf8(game), kit::Standing{});
}

std::vector<int> pickPictures(kit::Mastery& mastery, const std::vector<Named>& pictures, int count) {
    QStringList left;
    std::vector<int> at;
    for (size_t i = 0; i < pictures.size(); ++i) {
        left << pictures[i].picture;
        at.push_back(static_cast<int>(i));
    }
    std::vector<int> out;
    while (static_cast<int>(out.size()) < count && !left.isEmpty()) {
        const int k = mastery.pick(left);
        out.push_back(at[static_cast<size_t>(k)]);
        left.removeAt(k);
        at.erase(at.begin() + k);
    }
    return out;
}

std::optional<std::vector<Named>> loadPictures(kit::Activity& activity) {
    QString error;
    const auto doc = kit::data::readJson(QStringLiteral("zlkfs/pictures.json"), &error);
    if (!doc) {
        activity.fail(error);
        return std::nullopt;
    }
    std::vector<Named> out;
    for (const QJsonValue& v : doc->object().value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject o = v.toObject();
        Named n{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("hanzi")).toString(),
                o.value(QStringLiteral("pinyin")).toString()};
        if (!n.picture.isEmpty() && !n.hanzi.isEmpty() && kit::hasPicture(n.picture)) out.push_back(n);
    }
    if (out.size() < 24) {
        activity.fail(QStringLiteral("内容文件损坏：zlkfs/pictures.json"));
        return std::nullopt;
    }
    return out;
}

kit::Speech say(std::initializer_list<std::pair<const char*, const char*>> clauses) {
    kit::Speech speech;
    for (const auto& [hanzi, pinyin] : clauses)
        speech.push_back(kit::zh(QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)));
    return speech;
}

namespace {}  // namespace

void drawCloud(QPainter& p, QPointF c, double s) {
    p.save();
    p.setPen(Qt::NoPen);  // soft edges, whatever pen the caller left set
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(c, s * 0.9, s * 0.55);
    p.drawEllipse(c + QPointF(-s * 0.7, s * 0.15), s * 0.55, s * 0.4);
    p.drawEllipse(c + QPointF(s * 0.75, s * 0.12), s * 0.6, s * 0.42);
    p.restore();
}

void drawBackdrop(QPainter& p, const QRectF& r, int backdrop, bool clouds) {
    p.save();
    p.setPen(Qt::NoPen);
    const double w = r.width(), h = r.height();
    auto at = [&](double x, double y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    switch (backdrop % kBackdrops) {
        case 0: {  // sky and meadow
            QLinearGradient sky(r.topLeft(), r.bottomLeft());
            sky.setColorAt(0, QColor(0x8E, 0xD4, 0xF8));
            sky.setColorAt(0.6, QColor(0xD8, 0xF1, 0xFF));
            p.fillRect(r, sky);
            if (clouds) {
                drawCloud(p, at(0.25, 0.16), w * 0.07);
                drawCloud(p, at(0.72, 0.1), w * 0.06);
            }
            QPainterPath hill;
            hill.moveTo(at(0, 0.62));
            hill.cubicTo(at(0.3, 0.5), at(0.6, 0.7), at(1, 0.56));
            hill.lineTo(at(1, 1));
            hill.lineTo(at(0, 1));
            QLinearGradient grass(at(0, 0.55), at(0, 1));
            grass.setColorAt(0, QColor(0x9C, 0xDB, 0x6A));
            grass.setColorAt(1, QColor(0x5E, 0xB3, 0x45));
            p.setBrush(grass);
            p.drawPath(hill);
            break;
        }
        case 1: {  // under the sea
            QLinearGradient sea(r.topLeft(), r.bottomLeft());
            sea.setColorAt(0, QColor(0x4F, 0xC3, 0xF7));
            sea.setColorAt(1, QColor(0x15, 0x65, 0xC0));
            p.fillRect(r, sea);
            p.setBrush(QColor(255, 255, 255, 60));
            for (int i = 0; i < 9; ++i)
                p.drawEllipse(at(0.08 + i * 0.11, 0.2 + (i % 3) * 0.12), w * 0.012, w * 0.012);
            QPainterPath sand;
            sand.moveTo(at(0, 0.86));
            sand.cubicTo(at(0.35, 0.8), at(0.65, 0.92), at(1, 0.84));
            sand.lineTo(at(1, 1));
            sand.lineTo(at(0, 1));
            p.setBrush(QColor(0xF3, 0xD9, 0x9B));
            p.drawPath(sand);
            break;
        }
        case 2: {  // night sky
            QLinearGradient night(r.topLeft(), r.bottomLeft());
            night.setColorAt(0, QColor(0x1A, 0x23, 0x7E));
            night.setColorAt(1, QColor(0x5C, 0x6B, 0xC0));
            p.fillRect(r, night);
            p.setBrush(QColor(255, 250, 200));
            const std::array<QPointF, 12> stars = {QPointF(0.1, 0.1), {0.3, 0.2},  {0.5, 0.08}, {0.7, 0.25},
                                                   {0.9, 0.12},       {0.2, 0.4},  {0.8, 0.45}, {0.6, 0.35},
                                                   {0.05, 0.6},       {0.4, 0.55}, {0.95, 0.7}, {0.15, 0.8}};
            for (QPointF s : stars) p.drawEllipse(at(s.x(), s.y()), w * 0.006, w * 0.006);
            p.setBrush(QColor(0x3E, 0x4A, 0x9E));
            p.drawEllipse(at(0.5, 1.25), w * 0.9, h * 0.42);
            break;
        }
        default: {  // a sunny room: wall and floor
            p.fillRect(QRectF(r.topLeft(), QSizeF(w, h * 0.7)), QColor(0xFF, 0xEE, 0xC8));
            p.fillRect(QRectF(at(0, 0.7), QSizeF(w, h * 0.3)), QColor(0xD7, 0xA8, 0x6E));
            p.setBrush(QColor(0xFF, 0xF8, 0xE1));
            p.drawRoundedRect(QRectF(at(0.62, 0.08), QSizeF(w * 0.28, h * 0.32)), 8, 8);
            p.setBrush(QColor(0x9C, 0xD8, 0xF5));
            p.drawRoundedRect(QRectF(at(0.64, 0.11), QSizeF(w * 0.24, h * 0.26)), 6, 6);
            break;
        }
    }
    p.restore();
}

void drawTable(QPainter& p, const QRectF& r) {
    p.save();
    QLinearGradient wood(r.topLeft(), r.bottomRight());
    wood.setColorAt(0, QColor(0xF6, 0xE3, 0xC0));
    wood.setColorAt(1, QColor(0xEC, 0xD2, 0xA6));
    p.fillRect(r, wood);
    p.restore();
}

}  // namespace zlkfs
