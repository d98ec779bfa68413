// SPDX-License-Identifier: GPL-3.0-or-later
// 学习音标: the 48 phonetic symbols as Chinese schools teach them, in their groups; each sounded, with
// two example words shown and spoken; and a listening game: hear a sound, pick its symbol.
#include <kit/kit.h>
#include <QPainter>
#include <QTimer>

#include "activity_info.h"
#include "english.h"
#include "pick_game.h"
#include "rules.h"

namespace {

using Groups = std::shared_ptr<const std::vector<yyxxs::SymbolGroup>>;

void showGroup(kit::Activity& a, const Groups& groups, int group);
void showGame(kit::Activity& a, const Groups& groups);

QString slashed(const QString& ipa) { return "/" + ipa + "/"; }

void saySymbol(const yyxxs::Symbol& s) {
    kit::Utterance sound = kit::en(yyxxs::phonemeText(s.phonemes));
    sound.pauseAfterMs = 500;
    kit::voice().say({sound, sound, kit::en(s.examples[0].word), kit::en(s.examples[1].word)});
}

// A group's symbols as big buttons over the group tabs; touching a symbol sounds it and shows its
// two words with their pictures.
class GroupPage : public QWidget {
public:
    GroupPage(kit::Activity& a, Groups groups, int group)
        : m_activity(a), m_groups(std::move(groups)), m_group(group) {
        for (int i = 0; i < int(m_groups->size()); ++i) {
            auto* b = new kit::PictureButton(QString(), (*m_groups)[i].title, this);
            b->setColor(kit::style::bright(i));
            b->setSelected(i == group);
            connect(b, &kit::PictureButton::clicked, this, [this, i] { showGroup(m_activity, m_groups, i); });
            m_tabs.push_back(b);
        }
        const auto& symbols = (*m_groups)[group].symbols;
        for (int i = 0; i < int(symbols.size()); ++i) {
            auto* b = new kit::PictureButton(QString(), slashed(symbols[i].ipa), this);
            b->setColor(QColor(0xFF, 0xFF, 0xFF));
            connect(b, &kit::PictureButton::clicked, this, [this, i] { choose(i); });
            m_symbols.push_back(b);
        }
        m_game = new kit::PictureButton("ear", "听音游戏", this);
        connect(m_game, &kit::PictureButton::clicked, this, [this] { showGame(m_activity, m_groups); });
        for (int k = 0; k < 2; ++k) {
            auto* b = new kit::PictureButton(QString(), QString(), this);
            connect(b, &kit::PictureButton::clicked, this, [this, k] {
                if (m_chosen < 0) return;
                const auto& e = (*m_groups)[m_group].symbols[m_chosen].examples[k];
                kit::voice().say({kit::en(e.word), kit::zh(e.zh)});
            });
            b->hide();
            m_examples.push_back(b);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int n = int(m_tabs.size()), tw = (width() - 48) / n;
        for (int i = 0; i < n; ++i) m_tabs[i]->setGeometry(24 + i * tw, 6, tw, 64);
        const int s = int(m_symbols.size()), columns = 5, w = 104, h = 88, gap = 8;
        for (int i = 0; i < s; ++i)
            m_symbols[i]->setGeometry(40 + (i % columns) * (w + gap), 90 + (i / columns) * (h + gap), w, h);
        m_game->setGeometry(40, height() - 112, 170, 100);
        for (int k = 0; k < 2; ++k) m_examples[k]->setGeometry(620 + k * 130, 300, 124, 150);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card(610, 84, 270, 380);
        kit::style::drawPanel(p, card, kit::style::kSoft, 24);
        p.setPen(kit::style::kInk);
        if (m_chosen < 0) {
            p.setFont(kit::style::font(22));
            p.drawText(card.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                       "点一个音标，听一听它怎么读。");
            return;
        }
        const auto& s = (*m_groups)[m_group].symbols[m_chosen];
        p.setFont(kit::style::latinFont(84, true));
        p.drawText(QRectF(card.left(), card.top() + 10, card.width(), 130), Qt::AlignCenter, slashed(s.ipa));
        p.setFont(kit::style::font(20));
        p.drawText(QRectF(card.left(), card.top() + 140, card.width(), 40), Qt::AlignCenter,
                   (*m_groups)[m_group].title);
    }

private:
    void choose(int i) {
        m_chosen = i;
        for (int k = 0; k < int(m_symbols.size()); ++k) m_symbols[k]->setSelected(k == i);
        const auto& s = (*m_groups)[m_group].symbols[i];
        for (int k = 0; k < 2; ++k) {
            m_examples[k]->setPicture(s.examples[k].picture);
            m_examples[k]->setCaption(s.examples[k].word);
            m_examples[k]->show();
        }
        saySymbol(s);
        update();
    }

    kit::Activity& m_activity;
    Groups m_groups;
    int m_group;
    int m_chosen = -1;
    std::vector<kit::PictureButton*> m_tabs, m_symbols, m_examples;
    kit::PictureButton* m_game;
};

// The listening game: a sound and its first example word are heard; three symbols of the same kind
// (vowels with vowels) are offered. Ten a round; the level adds choices.
class GamePage : public yyxxs::PickGame {
public:
    GamePage(kit::Activity& a, Groups groups)
        : PickGame(
              a, [&a, groups] { showGame(a, groups); }, 1800),
          m_groups(std::move(groups)) {
        for (const auto& g : *m_groups)
            for (const auto& s : g.symbols) {
                m_all.push_back({&s, g.kind});
                m_keys << slashed(s.ipa);
            }
        begin();
    }

private:
    struct Entry {
        const yyxxs::Symbol* symbol;
        QString kind;
    };
    void ask() override {
        m_level = yyxxs::symbolQuizAtLevel(level());
        const int count = m_level.choices;
        // The sounds the child misses come back sooner (the record's mastery).
        m_answer = nextItem(m_keys);
        std::vector<int> same;
        for (int i = 0; i < int(m_all.size()); ++i)
            if (i != m_answer && m_all[i].kind == m_all[m_answer].kind) same.push_back(i);
        std::shuffle(same.begin(), same.end(), rng());
        m_choices = {m_answer};
        for (int i = 0; i < count - 1 && i < int(same.size()); ++i) m_choices.push_back(same[i]);
        std::shuffle(m_choices.begin(), m_choices.end(), rng());
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (int i : m_choices) choices.push_back({QString(), slashed(m_all[i].symbol->ipa), {}});
        grid()->setChoices(choices);
        setQuestion(int(std::find(m_choices.begin(), m_choices.end(), m_answer) - m_choices.begin()),
                    m_keys[m_answer]);
    }
    void say() override {
        const yyxxs::Symbol& s = *m_all[m_answer].symbol;
        kit::Utterance sound = kit::en(yyxxs::phonemeText(s.phonemes));
        sound.pauseAfterMs = 500;
        kit::Speech speech = {kit::zh("听一听，是哪个音标？", "tīng yi tīng shì nǎ ge yīn biāo"), sound};
        if (m_level.sayExample) speech.push_back(kit::en(s.examples[0].word));
        kit::voice().say(speech);
    }
    kit::Speech hint() const override { return yyxxs::symbolHint(*m_all[m_answer].symbol); }

    Groups m_groups;
    std::vector<Entry> m_all;
    QStringList m_keys;
    std::vector<int> m_choices;
    int m_answer = 0;
    yyxxs::SymbolQuizLevel m_level = yyxxs::symbolQuizAtLevel(1);
};

void showGroup(kit::Activity& a, const Groups& groups, int group) {
    a.setPage(new GroupPage(a, groups, group));
    a.setBackAction(nullptr);
}

void showGame(kit::Activity& a, const Groups& groups) {
    a.setPage(new GamePage(a, groups));
    a.setBackAction([&a, groups] { showGroup(a, groups, 0); });
}

}  // namespace

KALINDO_ENTRY(yyxxs_xxyb) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto groups = yyxxs::loadSymbols(&error);
        if (!groups) return a.fail(error);
        showGroup(a, std::make_shared<const std::vector<yyxxs::SymbolGroup>>(std::move(*groups)), 0);
        a.instruct(
            {kit::zh("我们来学音标。点一个音标，听它的读音和两个单词。",
                     "wǒ men lái xué yīn biāo diǎn yí gè yīn biāo tīng tā de dú yīn hé liǎng gè dān cí")});
    });
}
