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
    const QJsonValue sort = doc.object().value(QStringLiteral("sort"));
    if (!sort.isUndefined()) {
        const QJsonArray groups = sort.toObject().value(QStringLiteral("groups")).toArray();
        if (groups.size() != 2) return fail(QStringLiteral("a sort needs two groups"));
        Sorting sorting;
        for (int g = 0; g < 2; ++g) {
            const QJsonObject o = groups[g].toObject();
            sorting.groups[g] = {o.value(QStringLiteral("hanzi")).toString(),
                                 o.value(QStringLiteral("pinyin")).toString(),
                                 o.value(QStringLiteral("picture")).toString()};
            if (sorting.groups[g].picture.isEmpty() ||
                !pinyinMatches(sorting.groups[g].hanzi, sorting.groups[g].pinyin))
                return fail(QStringLiteral("sort group %1 is incomplete").arg(g));
        }
        int inGroup[2] = {0, 0};
        QStringList seen;
        for (const QJsonValue& v : sort.toObject().value(QStringLiteral("items")).toArray()) {
            const QJsonObject o = v.toObject();
            SortItem item;
            const QJsonValue group = o.value(QStringLiteral("group"));
            item.group = group.isDouble() ? group.toInt(-1) : -1;
            if (o.contains(QStringLiteral("card"))) {
                item.card = byName(o.value(QStringLiteral("card")).toString());
                if (item.card < 0)
                    return fail(QStringLiteral("a sort item names a card the deck does not have"));
                const Card& card = deck.cards[item.card];
                // A drawn card (a shape) keeps its face; the item's picture is the Noto one, if any.
                item.picture = card.picture;
                item.hanzi = card.hanzi;
                item.pinyin = card.pinyin;
            } else {
                item.picture = o.value(QStringLiteral("picture")).toString();
                item.hanzi = o.value(QStringLiteral("hanzi")).toString();
                item.pinyin = o.value(QStringLiteral("pinyin")).toString();
                if (item.picture.isEmpty() || !pinyinMatches(item.hanzi, item.pinyin))
                    return fail(QStringLiteral("sort item %1 is incomplete").arg(item.hanzi));
            }
            if (item.group != 0 && item.group != 1)
                return fail(QStringLiteral("sort item %1: its group is 0 or 1").arg(item.hanzi));
            if (seen.contains(item.hanzi)) return fail(QStringLiteral("sort item %1 twice").arg(item.hanzi));
            seen << item.hanzi;
            ++inGroup[item.group];
            sorting.items.push_back(item);
        }
        if (inGroup[0] < 3 || inGroup[1] < 3)
            return fail(QStringLiteral("a sort group has fewer than three items"));
        deck.sorting = std::move(sorting);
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
        case FindKind::Sort:
            return QStringLiteral("sort");
        case FindKind::Picture:
            break;
    }
    return {};  // the first game kept the activity's own key, so what a child knew stays known
}

QString gameName(FindKind kind) {
    switch (kind) {
        case FindKind::English:
            return QStringLiteral("听英语");
        case FindKind::Name:
            return QStringLiteral("认一认");
        case FindKind::Sort:
            return QStringLiteral("分一分");
        case FindKind::Picture:
            break;
    }
    return QStringLiteral("找一找");
}

int sortCardsForLevel(int level, int items) {
    return std::max(1, std::min({std::clamp(level, 1, kTopLevel) + 5, 10, items}));
}

std::vector<int> sortRound(const Sorting& sorting, int count, kit::Mastery& mastery) {
    const int n = static_cast<int>(sorting.items.size());
    count = std::clamp(count, 1, n);
    std::vector<int> chosen;
    std::vector<bool> taken(n, false);
    // One item from the group given, picked by mastery among those not yet in the round.
    auto take = [&](int group) {
        QStringList keys;
        std::vector<int> index;
        for (int i = 0; i < n; ++i)
            if (!taken[i] && (group < 0 || sorting.items[i].group == group)) {
                keys << sorting.items[i].hanzi;
                index.push_back(i);
            }
        const int at = mastery.pick(keys);
        if (at < 0) return;
        taken[index[at]] = true;
        chosen.push_back(index[at]);
    };
    // Both baskets get cards: two of each first (where the round has room), then any.
    for (int g = 0; g < 2 && static_cast<int>(chosen.size()) + 2 <= count; ++g) {
        take(g);
        take(g);
    }
    while (static_cast<int>(chosen.size()) < count) take(-1);
    std::shuffle(chosen.begin(), chosen.end(), mastery.rng());
    return chosen;
}

kit::Speech sortPrompt(const Sorting& sorting, const SortItem& item) {
    const SortGroup& a = sorting.groups[0];
    const SortGroup& b = sorting.groups[1];
    return {kit::zh(item.hanzi + QStringLiteral("是") + a.hanzi + QStringLiteral("，还是") + b.hanzi +
                        QStringLiteral("？"),
                    item.pinyin + QStringLiteral(" shì ") + a.pinyin + QStringLiteral(", hái shì ") +
                        b.pinyin + QStringLiteral("?"))};
}

kit::Speech sortAnswer(const Sorting& sorting, const SortItem& item) {
    const SortGroup& g = sorting.groups[item.group];
    return {kit::zh(item.hanzi + QStringLiteral("是") + g.hanzi + QStringLiteral("。"),
                    item.pinyin + QStringLiteral(" shì ") + g.pinyin + QStringLiteral("."))};
}

kit::Speech sortHint(const Sorting& sorting, const SortItem& item, int wrongGroup) {
    const SortGroup& g = sorting.groups[std::clamp(wrongGroup, 0, 1)];
    // A basket that is itself a "not" (不会飞的) must not become a double negative for a small child
    // (飞机不是不会飞的): say what the card is, the other basket, instead.
    if (g.hanzi.startsWith(QStringLiteral("不")) &&
        (g.pinyin.startsWith(QStringLiteral("bú ")) || g.pinyin.startsWith(QStringLiteral("bù "))))
        return {kit::zh(item.hanzi + QStringLiteral("是") + g.hanzi.mid(1) + QStringLiteral("。"),
                        item.pinyin + QStringLiteral(" shì ") + g.pinyin.mid(3) + QStringLiteral("."))};
    return {kit::zh(item.hanzi + QStringLiteral("不是") + g.hanzi + QStringLiteral("。"),
                    item.pinyin + QStringLiteral(" bú shì ") + g.pinyin + QStringLiteral("."))};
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
        case FindKind::Sort:  // the sorting game says its own (sortPrompt)
            break;
    }
    return {questionSpeech(card)};
}

kit::Speech answerSpeech(FindKind kind, const Card& card) {
    if (kind == FindKind::Picture) return {};
    return cardSpeech(card);
}

}  // namespace ktrws
