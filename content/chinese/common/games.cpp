// SPDX-License-Identifier: GPL-3.0-or-later
#include "games.h"

#include <QPainter>
#include <algorithm>

#include <kit/style.h>

#include "rules.h"

namespace yw {
namespace {

Paint hanziTile(const QString& hanzi) {
    return [hanzi](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 12, 12);
        kit::style::drawTianGrid(p, r.adjusted(6, 6, -6, -6));
        drawHanzi(p, r, hanzi, kit::style::kInk);
    };
}

Paint strokeTile(const QPainterPath& outline) {
    return [outline](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 12, 12);
        drawStrokeAlone(
            p, r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12),
            outline, kit::style::kInk);
    };
}

// 横 and 提 drawn alone, as large as their tiles allow, differ only in slant: never side by side.
QString lookalike(const QString& name) { return name == QStringLiteral("提") ? QStringLiteral("横") : name; }

}  // namespace

int characterChoices(int lessonSize) { return std::clamp(lessonSize, 1, 4); }

kit::Speech characterPrompt(const HanziCard& c) {
    return {kit::zh(QStringLiteral("找一找："), QStringLiteral("zhǎo yi zhǎo:")), kit::zh(c.hanzi, c.pinyin),
            kit::zh(c.words[0] + QStringLiteral("的") + c.hanzi,
                    c.wordPinyin[0] + QStringLiteral(" de ") + c.pinyin)};
}

Question characterQuestion(const std::vector<HanziCard>& lesson, kit::Mastery& mastery, std::mt19937& rng) {
    QStringList hanzi;
    for (const HanziCard& c : lesson) hanzi << c.hanzi;
    const int answer = std::max(0, mastery.pick(hanzi));
    const std::vector<int> shown =
        pickChoices(answer, int(lesson.size()), characterChoices(int(lesson.size())), rng,
                    [&](int k) { return lesson[size_t(k)].hanzi; });
    const HanziCard& c = lesson[size_t(answer)];
    Question q;
    q.prompt = characterPrompt(c);
    for (int k : shown) {
        q.choices.push_back({{}, {}, hanziTile(lesson[size_t(k)].hanzi)});
        q.names << lesson[size_t(k)].hanzi;
    }
    q.answer = int(std::find(shown.begin(), shown.end(), answer) - shown.begin());
    q.afterRight = {kit::zh(c.hanzi, c.pinyin), kit::zh(c.words[0], c.wordPinyin[0])};
    q.item = c.hanzi;
    return q;
}

QString pictureFamily(const QString& picture) {
    // Pictures a child could fairly read as another card's character: a maple leaf is a 叶 as well as
    // 秋, a ladybird a 虫 as well as 瓢, a rain cloud a 云, a lotus a 花, a snowman 雪 as well as 冬, a
    // teacup a 杯, a closed book a 本. Each family answers for all of its pictures.
    static const std::vector<QStringList> families{
        {QStringLiteral("maple-leaf"), QStringLiteral("leaf-fluttering-in-wind"), QStringLiteral("herb"),
         QStringLiteral("leafy-green")},
        {QStringLiteral("evergreen-tree"), QStringLiteral("deciduous-tree"), QStringLiteral("wood")},
        {QStringLiteral("bug"), QStringLiteral("lady-beetle"), QStringLiteral("ant"),
         QStringLiteral("honeybee"), QStringLiteral("mosquito"), QStringLiteral("butterfly"),
         QStringLiteral("spider")},
        {QStringLiteral("cloud"), QStringLiteral("cloud-with-rain")},
        {QStringLiteral("snowflake"), QStringLiteral("snowman"), QStringLiteral("ice")},
        {QStringLiteral("hibiscus"), QStringLiteral("lotus")},
        {QStringLiteral("sheaf-of-rice"), QStringLiteral("cooked-rice")},
        {QStringLiteral("droplet"), QStringLiteral("water-wave")},
        {QStringLiteral("cup-with-straw"), QStringLiteral("teacup-without-handle"),
         QStringLiteral("glass-of-milk")},
        {QStringLiteral("closed-book"), QStringLiteral("notebook")},
    };
    for (const QStringList& family : families)
        if (family.contains(picture)) return family.first();
    return picture;
}

std::vector<int> pictureChoices(const std::vector<const HanziCard*>& cards, int answer, int count,
                                std::mt19937& rng) {
    const HanziCard& shown = *cards[size_t(answer)];
    std::vector<int> pool{answer};
    for (int k = 0; k < int(cards.size()); ++k) {
        const QString& hanzi = cards[size_t(k)]->hanzi;
        if (k != answer && !shown.words[0].contains(hanzi) && !shown.words[1].contains(hanzi))
            pool.push_back(k);
    }
    const std::vector<int> picked = pickChoices(0, int(pool.size()), count, rng, [&](int i) {
        return pictureFamily(cards[size_t(pool[size_t(i)])]->picture);
    });
    std::vector<int> out;
    for (int i : picked) out.push_back(pool[size_t(i)]);
    return out;
}

int strokeKindsForLevel(int level, int kinds) { return std::min(kinds, level <= 1 ? 6 : kinds); }

int strokeChoices(int level) { return level >= 3 ? 4 : 3; }

Question strokeQuestion(const std::vector<StrokeKind>& kinds, const std::vector<Character>& examples,
                        int level, kit::Mastery& mastery, std::mt19937& rng) {
    const int pool = strokeKindsForLevel(level, int(std::min(kinds.size(), examples.size())));
    QStringList names;
    for (int k = 0; k < pool; ++k) names << kinds[size_t(k)].name;
    const int answer = std::max(0, mastery.pick(names));
    const std::vector<int> shown = pickChoices(answer, pool, std::min(pool, strokeChoices(level)), rng,
                                               [&](int k) { return lookalike(kinds[size_t(k)].name); });
    const StrokeKind& kind = kinds[size_t(answer)];
    Question q;
    q.prompt = {kit::zh(QStringLiteral("哪一个是") + kind.name + QStringLiteral("？"),
                        QStringLiteral("nǎ yí gè shì ") + kind.pinyin)};
    for (int k : shown) {
        const StrokeKind& s = kinds[size_t(k)];
        q.choices.push_back({{}, {}, strokeTile(examples[size_t(k)].outlines[size_t(s.stroke)])});
        q.names << s.name;
    }
    q.answer = int(std::find(shown.begin(), shown.end(), answer) - shown.begin());
    q.afterRight = {kit::zh(kind.name, kind.pinyin)};
    q.item = kind.name;
    return q;
}

}  // namespace yw
