// SPDX-License-Identifier: GPL-3.0-or-later
// 趣味英语: everyday phrases and little dialogues, each a small scene with two speakers; the English is
// spoken with the speaking bubble lit, and the Chinese meaning is shown under it (and can be heard);
// 玩一玩, a sentence heard and its picture found.
#include <kit/kit.h>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "activity_info.h"
#include "english.h"
#include "pick_game.h"
#include "rules.h"
#include "scene_art.h"

namespace {

// A scene on a button: the button gives a square for a picture; a scene is wider, so it takes the
// square's height and as much of the face's width as it wants (the face is the button less its rim).
void drawSceneOnButton(QPainter& p, const QRectF& square, const QString& picture) {
    const qreal faceWidth = p.device() ? p.device()->width() - 40 : square.width();
    const qreal width = std::max(square.width(), std::min(faceWidth, square.height() * 4 / 3 * 1.2));
    yyxxs::drawScene(p,
                     QRectF(square.center().x() - width / 2, square.top() - square.height() * 0.1, width,
                            square.height() * 1.2),
                     picture);
}

// A phrase's picture on a button: a Noto picture, or one of our scenes drawn in its face.
void showPicture(kit::PictureButton* b, const QString& picture) {
    if (!yyxxs::hasScene(picture)) return b->setPicture(picture);
    b->setPainter([picture](QPainter& p, const QRectF& r) { drawSceneOnButton(p, r, picture); });
}

using Groups = std::shared_ptr<const std::vector<yyxxs::PhraseGroup>>;

void showGroup(kit::Activity& a, const Groups& groups, int group);
void showScene(kit::Activity& a, const Groups& groups, int group, int item);
void showGame(kit::Activity& a, const Groups& groups, int group);

class GroupPage : public QWidget {
public:
    GroupPage(kit::Activity& a, Groups groups, int group) : m_activity(a), m_groups(std::move(groups)) {
        for (int i = 0; i < int(m_groups->size()); ++i) {
            auto* b = new kit::PictureButton((*m_groups)[i].picture, (*m_groups)[i].title, this);
            b->setColor(kit::style::bright(i));
            b->setSelected(i == group);
            connect(b, &kit::PictureButton::clicked, this, [this, i] { showGroup(m_activity, m_groups, i); });
            m_tabs.push_back(b);
        }
        // The last tab is the game over this group's sentences.
        auto* game = new kit::PictureButton("ear", "玩一玩", this);
        game->setColor(QColor(0xFF, 0xFF, 0xFF));
        connect(game, &kit::PictureButton::clicked, this,
                [this, group] { showGame(m_activity, m_groups, group); });
        m_tabs.push_back(game);
        const auto& phrases = (*m_groups)[group].phrases;
        for (int i = 0; i < int(phrases.size()); ++i) {
            auto* b = new kit::PictureButton(QString(), phrases[i].en, this);
            showPicture(b, phrases[i].props.value(0));
            b->setColor(QColor(0xFF, 0xFF, 0xFF));
            connect(b, &kit::PictureButton::clicked, this,
                    [this, group, i] { showScene(m_activity, m_groups, group, i); });
            m_items.push_back(b);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Each tab as wide as its caption needs, so that 天气和时间 is as large as 问候.
        QStringList captions;
        for (int i = 0; i < int(m_groups->size()); ++i) captions << (*m_groups)[i].title;
        captions << QString::fromUtf8("玩一玩");
        const std::vector<int> widths = yyxxs::tabWidths(captions, width() - 48, kTabHeight);
        for (int i = 0, x = 24; i < int(m_tabs.size()); x += widths[size_t(i)], ++i)
            m_tabs[i]->setGeometry(x, 6, widths[size_t(i)], kTabHeight);
        const int columns = 3, gap = 12, w = (width() - 96 - (columns - 1) * gap) / columns, h = 130;
        for (int i = 0; i < int(m_items.size()); ++i)
            m_items[i]->setGeometry(48 + (i % columns) * (w + gap), 120 + (i / columns) * (h + gap), w, h);
    }

private:
    static constexpr int kTabHeight = 100;
    kit::Activity& m_activity;
    Groups m_groups;
    std::vector<kit::PictureButton*> m_tabs, m_items;
};

// The scene: speakers at the bottom left and right, the things they talk about between them, and a
// bubble per line with the English above its Chinese meaning. The line being said is lit.
class ScenePage : public QWidget {
public:
    ScenePage(kit::Activity& a, Groups groups, int group, int item)
        : m_activity(a), m_groups(std::move(groups)), m_group(group), m_item(item) {
        auto control = [this](const QString& picture, const QString& caption, std::function<void()> action) {
            auto* b = new kit::PictureButton(picture, caption, this);
            connect(b, &kit::PictureButton::clicked, this, std::move(action));
            m_controls.push_back(b);
        };
        const int count = int((*m_groups)[group].phrases.size());
        control("left-arrow", "上一个",
                [this, count] { showScene(m_activity, m_groups, m_group, (m_item + count - 1) % count); });
        control("speaker-high-volume", "听英语", [this] { sayEnglish(); });
        control("speaking-head", "听中文", [this] { sayChinese(); });
        control("right-arrow", "下一个",
                [this, count] { showScene(m_activity, m_groups, m_group, (m_item + 1) % count); });
    }
    void sayEnglish() {
        kit::Speech speech;
        for (const auto& l : phrase().lines) {
            kit::Utterance u = kit::en(l.en);
            u.rate = 0.85;
            u.pauseAfterMs = 600;
            speech.push_back(u);
        }
        speak(speech);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int n = int(m_controls.size()), w = 130, left = (width() - n * w) / 2;
        for (int i = 0; i < n; ++i) m_controls[i]->setGeometry(left + i * w, height() - 104, w, 96);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF stage(24, 8, width() - 48, height() - 124);
        kit::style::drawPanel(p, stage, QColor(0xE8, 0xF6, 0xFD), 24);
        const yyxxs::Phrase& ph = phrase();
        const int size = 150;
        p.drawPixmap(QPointF(stage.left() + 20, stage.bottom() - size - 10), kit::picture(ph.left, size));
        p.drawPixmap(QPointF(stage.right() - size - 20, stage.bottom() - size - 10),
                     kit::picture(ph.right, size));
        const int propSize = 96, n = int(ph.props.size());
        if (n == 1 && yyxxs::hasScene(ph.props[0])) {
            // A scene is wider and has people in it: larger than a thing, between the two speakers.
            const QSizeF scene(240, 180);
            yyxxs::drawScene(
                p,
                QRectF(QPointF(stage.center().x() - scene.width() / 2, stage.bottom() - scene.height() - 12),
                       scene),
                ph.props[0]);
        }
        for (int i = 0; i < n && !yyxxs::hasScene(ph.props[i]); ++i)
            p.drawPixmap(
                QPointF(stage.center().x() - (n * propSize + (n - 1) * 16) / 2.0 + i * (propSize + 16),
                        stage.bottom() - propSize - 24),
                kit::picture(ph.props[i], propSize));
        // Bubbles, one under the other, each pointing at its speaker.
        for (int i = 0; i < int(ph.lines.size()); ++i) {
            const auto& line = ph.lines[i];
            const bool left = line.speaker == 0;
            const QRectF bubble(left ? stage.left() + 30 : stage.center().x() - 110,
                                stage.top() + 16 + i * 118, stage.width() / 2 + 50, 104);
            QPainterPath path;
            path.addRoundedRect(bubble, 22, 22);
            const qreal tipX = left ? bubble.left() + 60 : bubble.right() - 60;
            QPolygonF tip({QPointF(tipX - 14, bubble.bottom() - 2), QPointF(tipX + 14, bubble.bottom() - 2),
                           QPointF(tipX + (left ? -10 : 10), bubble.bottom() + 18)});
            QPainterPath pointer;
            pointer.addPolygon(tip);
            path = path.united(pointer);
            p.setPen(QPen(i == m_lit ? kit::style::kAccent : QColor(0xB0, 0xC4, 0xD0), i == m_lit ? 4 : 2));
            p.setBrush(i == m_lit ? QColor(0xFF, 0xF3, 0xC4) : QColor(0xFF, 0xFF, 0xFF));
            p.drawPath(path);
            p.setPen(kit::style::kInk);
            const QRectF english = bubble.adjusted(18, 6, -18, -50);
            p.setFont(yyxxs::bubbleFont(line.en, english.width()));
            p.drawText(english, Qt::AlignCenter | Qt::TextWordWrap, line.en);
            p.setFont(kit::style::font(22));
            p.drawText(bubble.adjusted(18, 56, -18, -8), Qt::AlignCenter, line.zh);
        }
    }

private:
    const yyxxs::Phrase& phrase() const { return (*m_groups)[m_group].phrases[m_item]; }
    void sayChinese() {
        kit::Speech speech;
        for (const auto& l : phrase().lines) {
            kit::Utterance u = kit::zh(l.zh);
            u.pauseAfterMs = 500;
            speech.push_back(u);
        }
        speak(speech);
    }
    // The bubbles follow this page's own speech only. Saying it cuts the speech before, which clears
    // the flag; this one speaks now.
    void speak(const kit::Speech& speech) {
        m_lit = -1;
        kit::SpeechJob* job = kit::voice().say(speech, this);
        m_speaking = true;
        connect(job, &kit::SpeechJob::unitStarted, this, [this](int utterance, int) {
            if (m_speaking && utterance != m_lit) {
                m_lit = utterance;
                update();
            }
        });
        const auto ended = [this] {
            m_speaking = false;
            m_lit = -1;
            update();
        };
        connect(job, &kit::SpeechJob::finished, this, ended);
        connect(job, &kit::SpeechJob::cut, this, ended);
    }

    kit::Activity& m_activity;
    Groups m_groups;
    int m_group, m_item;
    std::vector<kit::PictureButton*> m_controls;
    bool m_speaking = false;
    int m_lit = -1;
};

// 玩一玩: a sentence of the group is heard in English, the child picks the picture it is about (more
// pictures with the level).
class GamePage : public yyxxs::PickGame {
public:
    GamePage(kit::Activity& a, Groups groups, int group)
        : PickGame(a, [&a, groups, group] { showGroup(a, groups, group); }),
          m_groups(std::move(groups)),
          m_group(group) {
        for (const yyxxs::Phrase& p : phrases()) m_keys << p.lines.front().en;
        begin();
    }

protected:
    void ask() override {
        m_answer = nextItem(m_keys);
        m_choices = yyxxs::phraseChoices(phrases(), m_answer, cards(), rng());
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (int c : m_choices) {
            const QString picture = phrases()[c].props.value(0);
            if (yyxxs::hasScene(picture))
                choices.push_back(
                    {QString(), QString(),
                     [picture](QPainter& p, const QRectF& r) { drawSceneOnButton(p, r, picture); },
                     yyxxs::sceneName(picture)});
            else
                choices.push_back({picture, QString(), {}});
        }
        grid()->setChoices(choices);
        setQuestion(int(std::find(m_choices.begin(), m_choices.end(), m_answer) - m_choices.begin()),
                    m_keys[m_answer]);
        for (int i = 0; i < grid()->count(); ++i) grid()->button(i)->setColor(QColor(0xFF, 0xFF, 0xFF));
    }
    void say() override {
        kit::Utterance line = kit::en(phrases()[m_answer].lines.front().en);
        line.rate = 0.85;
        kit::voice().say({kit::zh("听一听，说的是哪一个？", "tīng yi tīng shuō de shì nǎ yí gè"), line});
    }
    kit::Speech hint() const override { return yyxxs::phraseHint(phrases()[m_answer].lines.front().en); }
    void solved(int choice) override {
        grid()->button(choice)->setCaption(phrases()[m_answer].lines.front().zh);
    }

private:
    const std::vector<yyxxs::Phrase>& phrases() const { return (*m_groups)[m_group].phrases; }
    Groups m_groups;
    int m_group;
    QStringList m_keys;
    std::vector<int> m_choices;
    int m_answer = 0;
};

void showGame(kit::Activity& a, const Groups& groups, int group) {
    a.setPage(new GamePage(a, groups, group));
    a.setBackAction([&a, groups, group] { showGroup(a, groups, group); });
}

void showGroup(kit::Activity& a, const Groups& groups, int group) {
    a.setPage(new GroupPage(a, groups, group));
    a.setBackAction(nullptr);
}

void showScene(kit::Activity& a, const Groups& groups, int group, int item) {
    auto* page = new ScenePage(a, groups, group, item);
    a.setPage(page);
    a.setBackAction([&a, groups, group] { showGroup(a, groups, group); });
    page->sayEnglish();
}

}  // namespace

KALINDO_ENTRY(yyxxs_qwyy) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto groups = yyxxs::loadPhrases(&error);
        if (!groups) return a.fail(error);
        showGroup(a, std::make_shared<const std::vector<yyxxs::PhraseGroup>>(std::move(*groups)), 0);
        a.instruct(
            {kit::zh("我们来说英语。点一句话，看一看，听一听，再跟着说。",
                     "wǒ men lái shuō yīng yǔ diǎn yí jù huà kàn yi kàn tīng yi tīng zài gēn zhe shuō")});
    });
}
