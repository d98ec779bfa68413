// SPDX-License-Identifier: GPL-3.0-or-later
#include "deck.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include <kit/data.h>

namespace ktrws {
namespace {

bool isHan(QChar c) { return c.script() == QChar::Script_Han; }

int hanCount(const QString& text) { return static_cast<int>(std::count_if(text.begin(), text.end(), isHan)); }

// One tone-marked syllable per character: the voice reads the pinyin, the screen shows both.
bool pinyinMatches(const QString& hanzi, const QString& pinyin) {
    const QStringList syllables = pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return !syllables.isEmpty() && syllables.size() == hanCount(hanzi);
}

std::optional<Thing> parseThing(const QJsonObject& o) {
    Thing t{o.value(QStringLiteral("picture")).toString(), o.value(QStringLiteral("hanzi")).toString(),
            o.value(QStringLiteral("pinyin")).toString(), o.value(QStringLiteral("english")).toString()};
    if (t.picture.isEmpty() || t.hanzi.isEmpty() || !pinyinMatches(t.hanzi, t.pinyin)) return std::nullopt;
    return t;
}

}  // namespace

std::optional<Deck> parseDeck(const QJsonDocument& doc, QString* why) {
    auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!doc.isObject()) return fail(QStringLiteral("not an object"));
    const QJsonArray cards = doc.object().value(QStringLiteral("cards")).toArray();
    if (cards.size() < 2) return fail(QStringLiteral("fewer than two cards"));
    Deck deck;
    for (int i = 0; i < cards.size(); ++i) {
        const QJsonObject o = cards[i].toObject();
        Card card;
        card.picture = o.value(QStringLiteral("picture")).toString();
        card.shape = o.value(QStringLiteral("shape")).toString();
        card.drawing = o.value(QStringLiteral("drawing")).toString();
        const QString colour = o.value(QStringLiteral("colour")).toString();
        if (!colour.isEmpty()) card.colour = QColor::fromString(colour);
        card.hanzi = o.value(QStringLiteral("hanzi")).toString();
        card.pinyin = o.value(QStringLiteral("pinyin")).toString();
        card.english = o.value(QStringLiteral("english")).toString();
        const int faces =
            !card.picture.isEmpty() + !card.shape.isEmpty() + !card.drawing.isEmpty() + card.colour.isValid();
        if (faces != 1)
            return fail(
                QStringLiteral("card %1: needs exactly one of picture, drawing, shape, colour").arg(i));
        if (card.hanzi.isEmpty() || card.english.isEmpty())
            return fail(QStringLiteral("card %1: a word is missing").arg(i));
        if (!pinyinMatches(card.hanzi, card.pinyin))
            return fail(
                QStringLiteral("card %1 (%2): one pinyin syllable per character").arg(i).arg(card.hanzi));
        if (o.contains(QStringLiteral("thing"))) {
            auto thing = parseThing(o.value(QStringLiteral("thing")).toObject());
            if (!thing) return fail(QStringLiteral("card %1: its thing is incomplete").arg(i));
            card.things.push_back(*thing);
        }
        for (const QJsonValue& v : o.value(QStringLiteral("things")).toArray()) {
            auto thing = parseThing(v.toObject());
            if (!thing) return fail(QStringLiteral("card %1: one of its things is incomplete").arg(i));
            card.things.push_back(*thing);
        }
        deck.cards.push_back(std::move(card));
    }
    auto byName = [&deck](const QString& hanzi) {
        for (int i = 0; i < static_cast<int>(deck.cards.size()); ++i)
            if (deck.cards[i].hanzi == hanzi) return i;
        return -1;
    };
    for (const QJsonValue& v : doc.object().value(QStringLiteral("mixes")).toArray()) {
        const QJsonObject o = v.toObject();
        const Mix mix{byName(o.value(QStringLiteral("a")).toString()),
                      byName(o.value(QStringLiteral("b")).toString()),
                      byName(o.value(QStringLiteral("result")).toString())};
        if (mix.a < 0 || mix.b < 0 || mix.result < 0 || mix.a == mix.b)
            return fail(QStringLiteral("a mix names a colour the deck does not have"));
        deck.mixes.push_back(mix);
    }
    return deck;
}

std::optional<Deck> loadDeck(const QString& file, QString* error) {
    auto doc = kit::data::readJson(file, error);
    if (!doc) return std::nullopt;
    QString why;
    auto deck = parseDeck(*doc, &why);
    if (!deck && error) *error = QStringLiteral("内容文件损坏：") + file;
    if (!deck) qWarning("ktrws: %s: %s", qPrintable(file), qPrintable(why));
    return deck;
}

int choicesForLevel(int level, int deckSize) {
    return std::max(1, std::min({std::clamp(level, 1, kTopLevel) + 1, 6, deckSize}));
}

LevelStep levelAfterRound(LevelStep now, bool goodRound) {
    if (!goodRound) return {now.level, 0};
    if (now.streak + 1 < kGoodRoundsToRise) return {now.level, now.streak + 1};
    return {std::min(now.level + 1, std::max(now.level, kTopLevel)), 0};
}

QString gameKey(FindKind kind) {
    switch (kind) {
        case FindKind::English:
            return QStringLiteral("english");
        case FindKind::Name:
            return QStringLiteral("name");
        case FindKind::Picture:
            break;
    }
    return {};  // the first game kept the activity's own key, so what a child knew stays known
}

QuestionMaker::QuestionMaker(int deckSize, unsigned seed) : m_size(std::max(1, deckSize)), m_rng(seed) {}

Question QuestionMaker::next(int choices) {
    choices = std::clamp(choices, 1, m_size);
    if (m_order.empty()) {
        for (int i = 0; i < m_size; ++i) m_order.push_back(i);
        std::shuffle(m_order.begin(), m_order.end(), m_rng);
        // A fresh cycle must not start with the card that ended the last one.
        if (m_size > 1 && m_order.back() == m_last) std::swap(m_order.back(), m_order.front());
    }
    const int answer = m_order.back();
    m_order.pop_back();
    return around(answer, choices);
}

Question QuestionMaker::around(int answer, int choices) {
    choices = std::clamp(choices, 1, m_size);
    Question q;
    q.answer = std::clamp(answer, 0, m_size - 1);
    m_last = q.answer;
    std::vector<int> others;
    for (int i = 0; i < m_size; ++i)
        if (i != q.answer) others.push_back(i);
    std::shuffle(others.begin(), others.end(), m_rng);
    others.resize(choices - 1);
    q.choices = others;
    std::uniform_int_distribution<int> place(0, choices - 1);
    q.choices.insert(q.choices.begin() + place(m_rng), q.answer);
    return q;
}

Question nextQuestion(const Deck& deck, QuestionMaker& maker, kit::Mastery& mastery, int choices) {
    QStringList words;
    for (const Card& card : deck.cards) words << card.hanzi;
    return maker.around(std::max(0, mastery.pick(words)), choices);
}

int mixResult(const Deck& deck, int a, int b) {
    for (const Mix& m : deck.mixes)
        if ((m.a == a && m.b == b) || (m.a == b && m.b == a)) return m.result;
    return -1;
}

kit::Speech cardSpeech(const Card& card) { return {kit::zh(card.hanzi, card.pinyin), kit::en(card.english)}; }

QString questionText(const Card& card) { return card.hanzi + QStringLiteral("在哪里？"); }

QStringList questionPinyin(const Card& card) {
    QStringList syllables = card.pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    syllables << QStringLiteral("zài") << QStringLiteral("nǎ") << QStringLiteral("lǐ") << QString();
    return syllables;
}

kit::Utterance questionSpeech(const Card& card) {
    return kit::zh(questionText(card), card.pinyin + QStringLiteral(" zài nǎ lǐ"));
}

kit::Utterance thingSpeech(const Card& card, const Thing& thing) {
    if (!card.shape.isEmpty())
        return kit::zh(thing.hanzi + QStringLiteral("像") + card.hanzi + QStringLiteral("。"),
                       thing.pinyin + QStringLiteral(" xiàng ") + card.pinyin);
    return kit::zh(card.hanzi + QStringLiteral("的") + thing.hanzi,
                   card.pinyin + QStringLiteral(" de ") + thing.pinyin);
}

kit::Speech promptSpeech(FindKind kind, const Card& card) {
    switch (kind) {
        case FindKind::English:
            return {
                kit::zh(QStringLiteral("听英语，找一找："), QStringLiteral("tīng yīng yǔ, zhǎo yi zhǎo:")),
                kit::en(card.english)};
        case FindKind::Name:
            return {kit::zh(QStringLiteral("这是什么？找出它的名字。"),
                            QStringLiteral("zhè shì shén me? zhǎo chū tā de míng zi."))};
        case FindKind::Picture:
            break;
    }
    return {questionSpeech(card)};
}

kit::Speech answerSpeech(FindKind kind, const Card& card) {
    if (kind == FindKind::Picture) return {};
    return cardSpeech(card);
}

}  // namespace ktrws
