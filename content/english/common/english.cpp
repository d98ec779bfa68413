// SPDX-License-Identifier: GPL-3.0-or-later
#include "english.h"

#include <kit/data.h>
#include <kit/style.h>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLineF>
#include <QtMath>

namespace yyxxs {

std::optional<Stroke> strokeFromSegments(const QJsonArray& segments) {
    Stroke points;
    auto add = [&](QPointF p) {
        if (points.empty() || QLineF(points.back(), p).length() > 1e-6) points.push_back(p);
    };
    for (const QJsonValue& v : segments) {
        const QJsonArray s = v.toArray();
        const QString kind = s.at(0).toString();
        if (kind == "L") {
            if (s.size() < 5 || s.size() % 2 == 0) return std::nullopt;
            for (int i = 1; i + 1 < s.size(); i += 2) add({s.at(i).toDouble(), s.at(i + 1).toDouble()});
        } else if (kind == "A") {
            if (s.size() != 7) return std::nullopt;
            const qreal cx = s.at(1).toDouble(), cy = s.at(2).toDouble(), rx = s.at(3).toDouble(),
                        ry = s.at(4).toDouble(), a0 = s.at(5).toDouble(), a1 = s.at(6).toDouble();
            const int steps = std::max(2, int(std::abs(a1 - a0) / 6));
            for (int k = 0; k <= steps; ++k) {
                const qreal a = qDegreesToRadians(a0 + (a1 - a0) * k / steps);
                add({cx + rx * std::cos(a), cy + ry * std::sin(a)});
            }
        } else {
            return std::nullopt;
        }
    }
    if (points.empty()) return std::nullopt;
    return points;
}

namespace {

bool fail(QString* error, const QString& what) {
    *error = "内容文件损坏：" + what;
    return false;
}

std::optional<LetterForm> form(const QJsonObject& o) {
    LetterForm f;
    f.width = o.value("width").toDouble(1);
    for (const QJsonValue& s : o.value("strokes").toArray()) {
        auto stroke = strokeFromSegments(s.toArray());
        if (!stroke) return std::nullopt;
        f.strokes.push_back(*stroke);
    }
    if (f.strokes.empty()) return std::nullopt;
    return f;
}

}  // namespace

std::optional<std::vector<Letter>> parseLetters(const QJsonObject& data, QString* error) {
    std::vector<Letter> out;
    for (const QJsonValue& v : data.value("letters").toArray()) {
        const QJsonObject o = v.toObject();
        Letter l{o.value("upper").toString(),
                 o.value("lower").toString(),
                 o.value("word").toString(),
                 o.value("zh").toString(),
                 o.value("picture").toString(),
                 o.value("sound").toString(),
                 {},
                 {}};
        const QJsonObject strokes = o.value("strokes").toObject();
        auto up = form(strokes.value(l.upper).toObject());
        auto low = form(strokes.value(l.lower).toObject());
        if (!up || !low || l.word.isEmpty() || l.sound.isEmpty()) {
            fail(error, "yyxxs/letters.json (" + l.upper + ")");
            return std::nullopt;
        }
        l.upperForm = *up;
        l.lowerForm = *low;
        out.push_back(l);
    }
    if (out.size() != 26) {
        fail(error, "yyxxs/letters.json");
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<SymbolGroup>> parseSymbols(const QJsonObject& data, QString* error) {
    std::vector<SymbolGroup> out;
    for (const QJsonValue& g : data.value("groups").toArray()) {
        SymbolGroup group{g["title"].toString(), g["kind"].toString(), {}};
        for (const QJsonValue& s : g["symbols"].toArray()) {
            Symbol symbol{s["ipa"].toString(), s["phonemes"].toString(), {}};
            for (const QJsonValue& e : s["examples"].toArray())
                symbol.examples.push_back(
                    {e["word"].toString(), e["zh"].toString(), e["picture"].toString()});
            if (symbol.ipa.isEmpty() || symbol.phonemes.isEmpty() || symbol.examples.size() != 2) {
                fail(error, "yyxxs/ipa.json (" + symbol.ipa + ")");
                return std::nullopt;
            }
            group.symbols.push_back(symbol);
        }
        out.push_back(group);
    }
    if (out.empty()) {
        fail(error, "yyxxs/ipa.json");
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<Topic>> parseTopics(const QJsonObject& data, QString* error) {
    std::vector<Topic> out;
    for (const QJsonValue& t : data.value("topics").toArray()) {
        Topic topic{t["id"].toString(), t["en"].toString(), t["zh"].toString(), t["picture"].toString(), {}};
        for (const QJsonValue& w : t["words"].toArray())
            topic.words.push_back({w["en"].toString(), w["zh"].toString(), w["picture"].toString()});
        if (topic.words.size() < 6) {
            fail(error, "yyxxs/words.json (" + topic.id + ")");
            return std::nullopt;
        }
        out.push_back(topic);
    }
    if (out.empty()) {
        fail(error, "yyxxs/words.json");
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<PhraseGroup>> parsePhrases(const QJsonObject& data, QString* error) {
    std::vector<PhraseGroup> out;
    for (const QJsonValue& c : data.value("categories").toArray()) {
        PhraseGroup group{c["title"].toString(), c["picture"].toString(), {}};
        for (const QJsonValue& i : c["items"].toArray()) {
            Phrase p{
                i["en"].toString(), i["zh"].toString(), i["left"].toString(), i["right"].toString(), {}, {}};
            for (const QJsonValue& prop : i["props"].toArray()) p.props << prop.toString();
            for (const QJsonValue& l : i["lines"].toArray()) {
                const QJsonArray a = l.toArray();
                p.lines.push_back({a.at(0).toInt(), a.at(1).toString(), a.at(2).toString()});
            }
            if (p.lines.empty()) {
                fail(error, "yyxxs/phrases.json (" + p.en + ")");
                return std::nullopt;
            }
            group.phrases.push_back(p);
        }
        out.push_back(group);
    }
    if (out.empty()) {
        fail(error, "yyxxs/phrases.json");
        return std::nullopt;
    }
    return out;
}

namespace {
template <typename T, typename Parse>
std::optional<T> load(const char* name, Parse parse, QString* error) {
    const auto doc = kit::data::readJson(name, error);
    if (!doc) return std::nullopt;
    return parse(doc->object(), error);
}
}  // namespace

std::optional<std::vector<Letter>> loadLetters(QString* error) {
    return load<std::vector<Letter>>("yyxxs/letters.json", parseLetters, error);
}
std::optional<std::vector<SymbolGroup>> loadSymbols(QString* error) {
    return load<std::vector<SymbolGroup>>("yyxxs/ipa.json", parseSymbols, error);
}
std::optional<std::vector<Topic>> loadTopics(QString* error) {
    return load<std::vector<Topic>>("yyxxs/words.json", parseTopics, error);
}
std::optional<std::vector<PhraseGroup>> loadPhrases(QString* error) {
    return load<std::vector<PhraseGroup>>("yyxxs/phrases.json", parsePhrases, error);
}

QString phonemeText(const QString& phonemes) { return "[[" + phonemes + "]]"; }

QFont bubbleFont(const QString& text, qreal width) {
    for (int px = kBubbleMaxPixels;; --px) {
        const QFont font = kit::style::latinFont(px, true);
        if (px == kBubbleMinPixels || QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    }
}

}  // namespace yyxxs
