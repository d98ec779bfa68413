// SPDX-License-Identifier: GPL-3.0-or-later
#include "poems.h"

#include <kit/data.h>
#include <QJsonArray>

namespace jdsds {

std::optional<std::vector<Poem>> buildPoems(const QJsonObject& data, const QJsonObject& ours,
                                            const QHash<QString, QString>& pinyin, QString* error) {
    static const QStringList skies{"day", "dusk", "night", "snow", "rain"};
    const QJsonObject extra = ours.value("poems").toObject();
    std::vector<Poem> poems;
    auto line = [&](const QString& text, Line* out) {
        auto l = makeLine(text, pinyin);
        if (!l) {
            *error = QString("拼音和原文对不上：%1").arg(text);
            return false;
        }
        *out = *l;
        return true;
    };
    for (const QJsonValue& v : data.value("poems").toArray()) {
        const QJsonObject o = v.toObject();
        Poem p;
        p.id = o.value("id").toString();
        const QJsonObject mine = extra.value(p.id).toObject();
        if (mine.isEmpty()) {
            *error = QString("这首诗没有讲解：%1").arg(o.value("title").toString());
            return std::nullopt;
        }
        if (!line(o.value("title").toString(), &p.title) || !line(o.value("author").toString(), &p.author))
            return std::nullopt;
        for (const QJsonValue& l : o.value("lines").toArray()) {
            Line parsed;
            if (!line(l.toString(), &parsed)) return std::nullopt;
            p.lines.push_back(parsed);
        }
        p.explanation = mine.value("explain").toString();
        p.sky = mine.value("sky").toString();
        if (p.lines.empty() || p.explanation.isEmpty() || !skies.contains(p.sky)) {
            *error = QString("这首诗的内容不完整：%1").arg(p.title.text);
            return std::nullopt;
        }
        for (const QJsonValue& s : mine.value("scene").toArray()) {
            const QJsonArray a = s.toArray();
            p.scene.push_back({a.at(0).toString(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()});
        }
        poems.push_back(p);
    }
    if (poems.empty()) {
        *error = "内容文件损坏：classics/tangshi.json";
        return std::nullopt;
    }
    return poems;
}

std::optional<std::vector<Poem>> loadPoems(QString* error) {
    const auto data = kit::data::readJson("classics/tangshi.json", error);
    if (!data) return std::nullopt;
    const auto ours = kit::data::readJson("jdsds/xts.json", error);
    if (!ours) return std::nullopt;
    const auto tsv = kit::data::read("jdsds/pinyin/tangshi.tsv", error);
    if (!tsv) return std::nullopt;
    const auto table = parsePinyinTable(*tsv);
    if (!table) {
        *error = "内容文件损坏：jdsds/pinyin/tangshi.tsv";
        return std::nullopt;
    }
    return buildPoems(data->object(), ours->object(), *table, error);
}

namespace {

QString withoutBracket(const QString& title) {
    const int bracket = title.indexOf(QChar(0xFF08));
    return bracket < 0 ? title : title.left(bracket);
}

}  // namespace

QString listTitle(const std::vector<Poem>& poems, int index) {
    const QString title = poems.at(index).title.text;
    const QString shortTitle = withoutBracket(title);
    int same = 0;
    for (const Poem& p : poems) same += withoutBracket(p.title.text) == shortTitle ? 1 : 0;
    if (same < 2 || shortTitle == title) return shortTitle;
    QString number = title.mid(shortTitle.size() + 1);
    number.chop(number.endsWith(QChar(0xFF09)) ? 1 : 0);
    return shortTitle + QChar(0x00B7) + number;
}

const QStringList& ourDrawings() {
    static const QStringList names = {QStringLiteral("ours:tower"), QStringLiteral("ours:temple")};
    return names;
}

}  // namespace jdsds
