// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include <kit/art.h>
#include <kit/pictures.h>
#include <kit/remembered.h>
#include <kit/sound.h>
#include <kit/style.h>
#include <kit/voice.h>

#include "art.h"

namespace ktrws {
namespace {

// A widget that only paints (the card being sorted); the page under it takes the pointer.
class Painted : public QWidget {
public:
    Painted(QWidget* parent, std::function<void(QPainter&, const QRectF&)> paint)
        : QWidget(parent), m_paint(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

QStringList syllablesOf(const QString& pinyin) { return pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Width of a ruby line, measured by laying it out on a recording that is thrown away: the kit's layout
// stays the one truth.
qreal rubyWidth(const QString& hanzi, const QStringList& pinyin, int charSize) {
    QPicture scratch;
    QPainter p(&scratch);
    const std::vector<QRectF> cells = kit::style::drawRuby(p, QPointF(0, 0), hanzi, pinyin, charSize);
    return cells.empty() ? 0 : cells.back().right() - cells.front().left();
}

void drawRubyCentred(QPainter& p, qreal centreX, qreal top, const QString& hanzi, const QStringList& pinyin,
                     int charSize) {
    kit::style::drawRuby(p, QPointF(centreX - rubyWidth(hanzi, pinyin, charSize) / 2, top), hanzi, pinyin,
                         charSize);
}

// A menu button's face: a picture with its caption in characters and pinyin below.
std::function<void(QPainter&, const QRectF&)> menuFace(const QString& picture, const QString& hanzi,
                                                       const QString& pinyin) {
    return [picture, hanzi, pinyin](QPainter& p, const QRectF& r) {
        const qreal side = r.height() * 0.58;
        const QPixmap pixmap = kit::picture(picture, static_cast<int>(side), p.device()->devicePixelRatioF());
        p.drawPixmap(QPointF(r.center().x() - side / 2, r.top()), pixmap);
        p.setPen(kit::style::kInk);
        drawRubyCentred(p, r.center().x(), r.top() + side + 8, hanzi, syllablesOf(pinyin), 46);
    };
}

// Older versions kept one streak of good rounds for the whole activity: the first game played since
// takes it over, so the round that earned it still counts, once.
void takeOverStreak(kit::Activity& activity, kit::Progress& record) {
    QJsonObject& whole = activity.progress().extra();
    const QString key = QStringLiteral("streak");
    if (!whole.contains(key)) return;
    if (!record.extra().contains(key)) {
        record.extra()[key] = whole.value(key);
        record.save();
    }
    whole.remove(key);
    activity.progress().save();
}

// The end of a round of one of the games: two good rounds in a row raise the game's level (one lucky
// round does not); the activity's record keeps all the stars and the highest level of its games.
void finishGameRound(kit::Activity& activity, kit::Progress& record, const kit::Round& round) {
    const int stars = round.stars();
    QJsonObject& extra = record.extra();
    const LevelStep step = levelAfterRound(
        {record.level(), kit::rememberedInt(extra.value(QStringLiteral("streak")), 0, kGoodRoundsToRise)},
        round.levelUp());
    extra[QStringLiteral("streak")] = step.streak;
    const bool rose = step.level > record.level();
    record.setLevel(step.level);
    record.addStars(stars);
    record.save();
    activity.addStars(stars);
    if (rose && step.level > activity.progress().level())
        activity.setLevel(step.level);  // announced and celebrated by the kit
    else if (rose)
        kit::playCue(kit::Cue::LevelUp);  // a level another game had reached before
}

kit::PictureButton* arrowButton(QWidget* parent, bool left) {
    auto* button = new kit::PictureButton(QString(), QString(), parent);
    button->setColor(QColor(0xFF, 0xD5, 0x4F));
    button->setPainter([left](QPainter& p, const QRectF& r) {
        const QRectF box(r.center().x() - r.width() * 0.42, r.center().y() - r.width() * 0.42,
                         r.width() * 0.84, r.width() * 0.84);
        kit::art::drawArrow(p, box, QColor(0xFF, 0x70, 0x43), left,
                            {.tail = 0.14, .head = 0.14, .rim = 0.05, .outline = QColor(0xE6, 0x51, 0x00)});
    });
    return button;
}

class MenuPage : public QWidget {
public:
    MenuPage(kit::Activity& activity, const DeckPtr& deck) {
        struct Entry {
            const char* picture;
            const char* hanzi;
            const char* pinyin;
            void (*open)(kit::Activity&, const DeckPtr&);
        };
        std::vector<Entry> entries{
            {"eyes", "看一看", "kàn yi kàn", &showBrowse},
            {"magnifying-glass-tilted-left", "找一找", "zhǎo yi zhǎo",
             [](kit::Activity& a, const DeckPtr& d) { showFind(a, d, FindKind::Picture); }},
            {"ear", "听英语", "tīng yīng yǔ",
             [](kit::Activity& a, const DeckPtr& d) { showFind(a, d, FindKind::English); }},
            {"open-book", "认一认", "rèn yi rèn",
             [](kit::Activity& a, const DeckPtr& d) { showFind(a, d, FindKind::Name); }}};
        if (deck->sorting) entries.push_back({"basket", "分一分", "fēn yi fēn", &showSort});
        if (!deck->mixes.empty()) entries.push_back({"artist-palette", "调一调", "tiáo yi tiáo", &showMix});
        // Up to three to a row; a second row below when there are more.
        const int n = static_cast<int>(entries.size());
        const int perRow = n <= 3 ? n : (n + 1) / 2, rows = (n + perRow - 1) / perRow;
        const int width = rows == 1 ? 250 : 240, height = rows == 1 ? 330 : 236, gap = 30;
        for (int i = 0; i < n; ++i) {
            const Entry e = entries[i];
            const int row = i / perRow, inRow = std::min(perRow, n - row * perRow);
            const int x = (kit::kStageSize.width() - inRow * width - (inRow - 1) * gap) / 2 +
                          (i % perRow) * (width + gap);
            const int y = rows == 1 ? 110 : 24 + row * (height + 26);
            auto* button = new kit::PictureButton(QString(), QString(), this);
            button->setColor(kit::style::bright(i * 3 + 2).lighter(150));
            button->setPainter(menuFace(QString::fromUtf8(e.picture), QString::fromUtf8(e.hanzi),
                                        QString::fromUtf8(e.pinyin)));
            button->setGeometry(x, y, width, height);
            // Drawn faces have no caption: the screen reader says the words drawn on them.
            button->setAccessibleName(QString::fromUtf8(e.hanzi));
            connect(button, &kit::PictureButton::clicked, this,
                    [&activity, deck, open = e.open] { open(activity, deck); });
        }
    }
};

}  // namespace

CardView::CardView(const DeckPtr& deck, QWidget* parent) : QWidget(parent), m_deck(deck) {
    setFocusPolicy(Qt::StrongFocus);
    nameFocusedPart();
}

void CardView::setCard(int index) {
    const int n = static_cast<int>(m_deck->cards.size());
    m_index = ((index % n) + n) % n;
    m_part = 0;
    nameFocusedPart();
    update();
}

void CardView::speak() { sayPart(0); }

int CardView::parts() const { return 1 + static_cast<int>(m_deck->cards[m_index].things.size()); }

QRectF CardView::partRect(int part) const { return part == 0 ? faceRect() : thingRect(part - 1); }

void CardView::sayPart(int part) {
    const Card& card = m_deck->cards[m_index];
    m_said = part == 0 ? cardSpeech(card) : kit::Speech{thingSpeech(card, card.things[part - 1])};
    kit::voice().say(m_said);
}

// A screen reader hears the part in the ring by its words.
void CardView::nameFocusedPart() {
    const Card& card = m_deck->cards[m_index];
    setAccessibleName(m_part == 0 ? card.hanzi : thingSpeech(card, card.things[m_part - 1]).text);
}

void CardView::keyPressEvent(QKeyEvent* event) {
    m_ringShown = true;
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) {
                kit::playCue(m_part == 0 ? kit::Cue::Pop : kit::Cue::Tap);
                sayPart(m_part);
            }
            update();
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Past the last thing the ring leaves the card, as it leaves any other button.
            if (m_part + 1 >= parts()) {
                focusNextChild();
                return;
            }
            ++m_part;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            if (m_part == 0) {
                focusPreviousChild();
                return;
            }
            --m_part;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    nameFocusedPart();
    update();
}

void CardView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Coming back from the left (Shift+Tab, Left) lands on the last thing; from the right, the card.
    if (event->reason() == Qt::BacktabFocusReason) m_part = parts() - 1;
    if (event->reason() == Qt::TabFocusReason) m_part = 0;
    m_ringShown = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::MouseFocusReason;
    nameFocusedPart();
    update();
}

void CardView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

QRectF CardView::thingRect(int i) const {
    const Card& card = m_deck->cards[m_index];
    const int n = static_cast<int>(card.things.size());
    if (n == 1) return QRectF(width() - 150, 24, 124, 124);
    const qreal side = 96;
    return QRectF(width() - 24 - side, 24 + i * (side + 10), side, side);
}

QRectF CardView::faceRect() const {
    const QRectF panel = QRectF(rect()).adjusted(6, 6, -6, -10);
    QRectF face(panel.center().x() - 150, panel.top() + 22, 300, 300);
    // Centred, unless that would put a wide shape (五角星, 扇形) under the things' tiles on the right.
    if (!m_deck->cards[m_index].things.empty())
        face.moveRight(std::min(face.right(), thingRect(0).left() - 12));
    return face;
}

void CardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Card& card = m_deck->cards[m_index];
    const QRectF panel = QRectF(rect()).adjusted(6, 6, -6, -10);
    kit::style::drawPanel(p, panel, Qt::white, 34);
    const QRectF face = faceRect();
    drawCardFace(p, face, card, m_index);
    for (int i = 0; i < static_cast<int>(card.things.size()); ++i) {
        const QRectF r = thingRect(i);
        kit::style::drawPanel(p, r, kit::style::kSoft, 18);
        const int side = static_cast<int>(r.width() * (card.things.size() == 1 ? 0.62 : 0.7));
        const QPixmap pixmap = kit::picture(card.things[i].picture, side, devicePixelRatioF());
        const qreal top = card.things.size() == 1 ? r.top() + 10 : r.top() + (r.height() - side) / 2;
        p.drawPixmap(QPointF(r.center().x() - side / 2.0, top), pixmap);
        if (card.things.size() == 1) {
            p.setPen(kit::style::kInk);
            p.setFont(kit::style::font(22, true));
            p.drawText(QRectF(r.left(), r.bottom() - 38, r.width(), 32), Qt::AlignCenter,
                       card.things[i].hanzi);
        }
    }
    p.setPen(kit::style::kInk);
    drawRubyCentred(p, panel.center().x(), face.bottom() + 8, card.hanzi, syllablesOf(card.pinyin), 60);
    p.setFont(kit::style::latinFont(30));
    p.setPen(QColor(0x6D, 0x5D, 0x52));
    p.drawText(QRectF(panel.left(), panel.bottom() - 56, panel.width(), 44), Qt::AlignCenter, card.english);
    if (hasFocus() && m_ringShown) {
        // The kit's keyboard ring: blue with a white rim, around the part that Space would say.
        const QRectF ring = partRect(m_part).adjusted(-6, -6, 6, 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 8));
        p.drawRoundedRect(ring, 20, 20);
        p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 5));
        p.drawRoundedRect(ring, 20, 20);
    }
}

void CardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Card& card = m_deck->cards[m_index];
    for (int i = 0; i < static_cast<int>(card.things.size()); ++i) {
        if (thingRect(i).contains(event->position())) {
            kit::playCue(kit::Cue::Tap);
            sayPart(i + 1);
            return;
        }
    }
    kit::playCue(kit::Cue::Pop);
    speak();
}

void showMenu(kit::Activity& activity, const DeckPtr& deck) {
    activity.setBackAction({});
    activity.setPage(new MenuPage(activity, deck));
    activity.instruct({kit::zh(QStringLiteral("看一看，还是找一找？"),
                               QStringLiteral("kàn yi kàn, hái shì zhǎo yi zhǎo?"))});
}

void showBrowse(kit::Activity& activity, const DeckPtr& deck) {
    auto* page = new QWidget;
    auto* card = new CardView(deck, page);
    card->setGeometry(190, 16, 520, 520);
    auto* previous = arrowButton(page, true);
    previous->setGeometry(44, 200, 128, 150);
    auto* next = arrowButton(page, false);
    next->setGeometry(728, 200, 128, 150);
    // Each new card is said at once, and "listen again" says it again.
    auto turn = [&activity, deck, card](int step) {
        card->setCard(card->card() + step);
        activity.instruct(cardSpeech(deck->cards[card->card()]));
    };
    QObject::connect(previous, &kit::PictureButton::clicked, card, [turn] { turn(-1); });
    QObject::connect(next, &kit::PictureButton::clicked, card, [turn] { turn(1); });
    activity.setPage(page);
    activity.setBackAction([&activity, deck] { showMenu(activity, deck); });
    activity.instruct({kit::zh(QStringLiteral("点一点卡片，听一听。"),
                               QStringLiteral("diǎn yi diǎn kǎ piàn, tīng yi tīng."))});
}

void showFind(kit::Activity& activity, const DeckPtr& deck, FindKind kind) {
    auto* page = new FindPage(activity, deck, std::random_device{}(), kind);
    activity.setPage(page);
    activity.setBackAction([&activity, deck] { showMenu(activity, deck); });
    page->startRound();
}

FindPage::FindPage(kit::Activity& activity, const DeckPtr& deck, unsigned seed, FindKind kind)
    : m_activity(activity),
      m_deck(deck),
      m_kind(kind),
      m_record(QString::fromUtf8(activity.info().id), gameName(kind)),
      m_maker(static_cast<int>(deck->cards.size()), seed) {
    // Each game keeps its own level (a game played for the first time starts where the activity as a
    // whole was): its rounds are recorded under it.
    activity.setGame(m_record.game());
    takeOverStreak(activity, m_record);
    if (kind != FindKind::Picture)
        m_gameMastery =
            std::make_unique<kit::Mastery>(QString::fromUtf8(activity.info().id), gameKey(kind), seed);
    m_grid = new kit::ChoiceGrid(this);
    // 认一认 shows the picture above the names; the others a line of words.
    m_grid->setGeometry(40, kind == FindKind::Name ? 200 : 92, 820, kind == FindKind::Name ? 322 : 430);
    connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) { chosen(i); });
}

kit::Mastery& FindPage::mastery() { return m_gameMastery ? *m_gameMastery : m_activity.mastery(); }

// A card's written name on a choice tile, as large as fits.
static void drawNameTile(QPainter& p, const QRectF& r, const QString& hanzi) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 14, 14);
    p.setPen(kit::style::kInk);
    int size = static_cast<int>(std::min(r.height() * 0.5, 64.0));
    for (; size > 14; size -= 2) {
        p.setFont(kit::style::font(size, true));
        if (p.fontMetrics().horizontalAdvance(hanzi) <= r.width() * 0.86) break;
    }
    p.drawText(r, Qt::AlignCenter, hanzi);
}

int FindPage::answerChoice() const {
    const auto at = std::find(m_question.choices.begin(), m_question.choices.end(), m_question.answer);
    return at == m_question.choices.end() ? -1 : static_cast<int>(at - m_question.choices.begin());
}

void FindPage::startRound() {
    ++m_serial;
    m_round = kit::Round(10);
    m_marks.assign(m_round.questions(), 0);
    m_busy = false;
    ask();
}

void FindPage::ask() {
    const int choices = choicesForLevel(m_record.level(), static_cast<int>(m_deck->cards.size()));
    // The card to find: the ones the child misses come back more often (mastery.h).
    m_question = nextQuestion(*m_deck, m_maker, mastery(), choices);
    m_missed = false;
    std::vector<kit::ChoiceGrid::Choice> faces;
    for (int index : m_question.choices) {
        const Card& card = m_deck->cards[index];
        kit::ChoiceGrid::Choice choice;
        if (m_kind == FindKind::Name)
            choice.paint = [hanzi = card.hanzi](QPainter& p, const QRectF& r) { drawNameTile(p, r, hanzi); };
        else if (!card.picture.isEmpty())
            choice.picture = card.picture;
        else
            choice.paint = [deck = m_deck, index](QPainter& p, const QRectF& r) {
                drawCardFace(p, r, deck->cards[index], index);
            };
        faces.push_back(choice);
    }
    m_grid->setChoices(faces);
    // A screen reader names each card by its word, as the child hears it.
    for (int i = 0; i < m_grid->count(); ++i)
        m_grid->button(i)->setAccessibleName(m_deck->cards[m_question.choices[i]].hanzi);
    m_activity.instruct(promptSpeech(m_kind, m_deck->cards[m_question.answer]));
    update();
}

void FindPage::chosen(int choice) {
    if (m_busy || choice < 0 || choice >= static_cast<int>(m_question.choices.size())) return;
    kit::PictureButton* button = m_grid->button(choice);
    if (m_question.choices[choice] != m_question.answer) {
        m_round.answer(false);
        if (!m_missed) mastery().record(m_deck->cards[m_question.answer].hanzi, false);
        m_missed = true;
        m_activity.encourage(button);
        // After the wiggle, the question again: the child hears the word once more.
        const int serial = m_serial;
        QTimer::singleShot(900, this, [this, serial] {
            if (serial == m_serial && !m_busy)
                kit::voice().say(promptSpeech(m_kind, m_deck->cards[m_question.answer]));
        });
        return;
    }
    m_marks[m_round.asked()] = m_missed ? 1 : 2;
    if (!m_missed) mastery().record(m_deck->cards[m_question.answer].hanzi, true);
    m_round.answer(true);
    m_busy = true;
    button->setSelected(true);
    m_activity.celebrate(button);
    // The word heard whole after the praise (the voice queues it), before the next question.
    const kit::Speech answer = answerSpeech(m_kind, m_deck->cards[m_question.answer]);
    if (!answer.empty()) kit::voice().say(answer, this, kit::Voice::Turn::Whole);
    update();
    const int serial = m_serial;
    QTimer::singleShot(1700, this, [this, serial] {
        if (serial != m_serial) return;
        if (!m_round.done()) {
            m_busy = false;
            ask();
            return;
        }
        const int stars = m_round.stars();
        finishGameRound(m_activity, m_record, m_round);
        m_activity.roundFinished(stars, this, [this] { startRound(); });
    });
}

void FindPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Card& card = m_deck->cards[m_question.answer];
    p.setPen(kit::style::kInk);
    switch (m_kind) {
        case FindKind::Picture:
            drawRubyCentred(p, width() / 2.0, 10, questionText(card), questionPinyin(card), 44);
            break;
        case FindKind::Sort:  // a page of its own (SortPage)
            break;
        case FindKind::English:
            p.setFont(kit::style::latinFont(52, true));
            p.drawText(QRectF(0, 8, width(), 76), Qt::AlignCenter, card.english);
            break;
        case FindKind::Name: {
            const QRectF box(width() / 2.0 - 90, 8, 180, 180);
            kit::style::drawPanel(p, box, kit::style::kSoft, 24);
            const QRectF face = box.adjusted(14, 14, -14, -14);
            if (!card.picture.isEmpty())
                p.drawPixmap(face.topLeft(),
                             kit::picture(card.picture, static_cast<int>(face.width()), devicePixelRatioF()));
            else
                drawCardFace(p, face, card, m_question.answer);
            break;
        }
    }
    drawRoundMarks(p, *this, m_marks);
}

void drawRoundMarks(QPainter& p, const QWidget& page, const std::vector<int>& marks) {
    const int n = static_cast<int>(marks.size());
    const qreal step = 40, y = page.height() - 36;
    const qreal x0 = page.width() / 2.0 - step * (n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        const QPointF c(x0 + i * step, y);
        if (marks[i] == 2) {
            const QPainterPath star = kit::art::star(c, 15, 6.5);
            p.setPen(QPen(QColor(0xE0, 0x82, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xFF, 0xCA, 0x28));
            p.drawPath(star);
        } else {
            kit::art::drawDot(p, c, 9, marks[i] == 1 ? kit::style::kGood : QColor(255, 255, 255),
                              QColor(0xC8, 0xB8, 0xA0), 2);
        }
    }
}

void showSort(kit::Activity& activity, const DeckPtr& deck) {
    if (!deck->sorting) return;
    auto* page = new SortPage(activity, deck, std::random_device{}());
    activity.setPage(page);
    activity.setBackAction([&activity, deck] { showMenu(activity, deck); });
    page->startRound();
}

SortPage::SortPage(kit::Activity& activity, const DeckPtr& deck, unsigned seed)
    : m_activity(activity),
      m_deck(deck),
      m_record(QString::fromUtf8(activity.info().id), gameName(FindKind::Sort)),
      m_mastery(QString::fromUtf8(activity.info().id), gameKey(FindKind::Sort), seed) {
    activity.setGame(m_record.game());
    takeOverStreak(activity, m_record);
    const Sorting& sorting = *deck->sorting;
    for (int g = 0; g < 2; ++g) {
        auto* basket = new kit::PictureButton(QString(), QString(), this);
        basket->setColor(g == 0 ? QColor(0xB3, 0xE5, 0xFC) : QColor(0xFF, 0xE0, 0xB2));
        basket->setGeometry(g == 0 ? 40 : 480, 268, 380, 222);
        basket->setPainter([this, g](QPainter& p, const QRectF& r) {
            const SortGroup& group = m_deck->sorting->groups[g];
            const qreal side = 76;
            p.drawPixmap(
                QPointF(r.center().x() - side / 2, r.top() + 2),
                kit::picture(group.picture, static_cast<int>(side), p.device()->devicePixelRatioF()));
            p.setPen(kit::style::kInk);
            drawRubyCentred(p, r.center().x(), r.top() + side + 6, group.hanzi, syllablesOf(group.pinyin),
                            36);
            // The cards already put in, small, along the basket's bottom.
            const int n = static_cast<int>(m_sorted[g].size());
            const qreal small = std::min<qreal>(34, (r.width() - 8) / std::max(1, n) - 4);
            for (int i = 0; i < n; ++i)
                drawItem(p,
                         QRectF(r.center().x() - n * (small + 4) / 2 + i * (small + 4), r.bottom() - small,
                                small, small),
                         m_sorted[g][i]);
        });
        basket->setAccessibleName(sorting.groups[g].hanzi);
        connect(basket, &kit::PictureButton::clicked, this, [this, g] { put(g); });
        m_baskets[g] = basket;
    }
    m_chip = new Painted(this, [this](QPainter& p, const QRectF& r) {
        if (m_current >= static_cast<int>(m_items.size()) || m_busy) return;
        kit::style::drawPanel(p, r.adjusted(2, 2, -2, -2), Qt::white, 26);
        drawItem(p, r.adjusted(24, 24, -24, -24), m_items[m_current]);
    });
}

QRectF SortPage::cardRect() const { return QRectF(kit::kStageSize.width() / 2.0 - 100, 8, 200, 200); }

void SortPage::drawItem(QPainter& p, const QRectF& r, int item) const {
    const SortItem& it = m_deck->sorting->items[item];
    if (!it.picture.isEmpty())
        p.drawPixmap(r.topLeft(),
                     kit::picture(it.picture, static_cast<int>(r.width()), p.device()->devicePixelRatioF()));
    else if (it.card >= 0)
        drawCardFace(p, r, m_deck->cards[it.card], it.card);
}

void SortPage::startRound() {
    ++m_serial;
    const Sorting& sorting = *m_deck->sorting;
    m_items = sortRound(sorting, sortCardsForLevel(m_record.level(), static_cast<int>(sorting.items.size())),
                        m_mastery);
    m_round = kit::Round(static_cast<int>(m_items.size()));
    // The round may be cut short (KALINDO_ROUND_LENGTH): only the cards it asks are shown.
    m_items.resize(m_round.questions());
    m_marks.assign(m_round.questions(), 0);
    m_sorted[0].clear();
    m_sorted[1].clear();
    m_current = 0;
    m_busy = false;
    ask();
}

void SortPage::ask() {
    m_missed = false;
    m_dragging = false;
    const SortItem& it = m_deck->sorting->items[m_items[m_current]];
    setAccessibleName(it.hanzi);
    m_activity.instruct(sortPrompt(*m_deck->sorting, it));
    m_chip->setGeometry(cardRect().toRect());
    m_chip->raise();
    m_chip->update();
    update();
    m_baskets[0]->update();
    m_baskets[1]->update();
}

void SortPage::put(int group) {
    if (m_busy || m_current >= static_cast<int>(m_items.size())) return;
    const Sorting& sorting = *m_deck->sorting;
    const int index = m_items[m_current];
    const SortItem& it = sorting.items[index];
    m_dragging = false;
    m_chip->move(cardRect().topLeft().toPoint());
    if (it.group != group) {
        m_round.answer(false);
        if (!m_missed) m_mastery.record(it.hanzi, false);
        m_missed = true;
        m_activity.encourage(m_baskets[group]);
        // What the card is not, after the kind word: with two baskets, the child then finds the other.
        kit::voice().say(sortHint(sorting, it, group), this);
        update();
        return;
    }
    m_marks[m_round.asked()] = m_missed ? 1 : 2;
    if (!m_missed) m_mastery.record(it.hanzi, true);
    m_round.answer(true);
    m_busy = true;
    m_chip->update();
    m_sorted[group].push_back(index);
    m_baskets[group]->update();
    m_activity.celebrate(m_baskets[group]);
    kit::voice().say(sortAnswer(sorting, it), this, kit::Voice::Turn::Whole);
    update();
    const int serial = m_serial;
    QTimer::singleShot(1700, this, [this, serial] {
        if (serial != m_serial) return;
        if (!m_round.done()) {
            ++m_current;
            m_busy = false;
            ask();
            return;
        }
        const int stars = m_round.stars();
        finishGameRound(m_activity, m_record, m_round);
        m_activity.roundFinished(stars, this, [this] { startRound(); });
    });
}

void SortPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_busy || !cardRect().contains(event->position())) return;
    m_dragging = true;
    m_grab = event->position() - cardRect().topLeft();
    m_at = cardRect().topLeft();
}

void SortPage::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    m_at = event->position() - m_grab;
    m_chip->move(m_at.toPoint());
}

void SortPage::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    const QPointF centre = m_at + QPointF(cardRect().width() / 2, cardRect().height() / 2);
    for (int g = 0; g < 2; ++g) {
        // Dropped with its middle over a basket, or with the pointer on one.
        if (m_baskets[g]->geometry().contains(centre.toPoint()) ||
            m_baskets[g]->geometry().contains(event->position().toPoint())) {
            put(g);
            return;
        }
    }
    // Not dropped in a basket: a touch without a move says the question again.
    if ((m_at - cardRect().topLeft()).manhattanLength() < 12) {
        kit::playCue(kit::Cue::Pop);
        kit::voice().say(sortPrompt(*m_deck->sorting, m_deck->sorting->items[m_items[m_current]]), this);
    }
    m_chip->move(cardRect().topLeft().toPoint());
}

void SortPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_current < static_cast<int>(m_items.size()) && !m_busy) {
        // The name under the card's place stays while the card is dragged.
        const SortItem& it = m_deck->sorting->items[m_items[m_current]];
        p.setPen(kit::style::kInk);
        drawRubyCentred(p, cardRect().center().x(), cardRect().bottom() + 4, it.hanzi, syllablesOf(it.pinyin),
                        30);
    }
    drawRoundMarks(p, *this, m_marks);
}

}  // namespace ktrws
