// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/activity.h"

#include <QtGui/private/qfont_p.h>
#include <malloc.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include <kit/art.h>
#include "kit/pinyin.h"
#include "kit/record.h"
#include "kit/sound.h"
#include "kit/style.h"
#include "kit/time_limit.h"
#include "kit/widgets.h"
#include "pictures/warm.h"
#include "ui/feedback.h"
#include "ui/idle_release.h"
#include "ui/keyboard.h"
#include "ui/warmup.h"
#include "voice/engine.h"

namespace kit {
namespace {

// Kalindo's windows round their corners with a 58-pixel ellipse.
constexpr int kCornerDiameter = 58;
constexpr int kHeaderButton = 68;
constexpr int kHeaderMargin = 14;

QRegion roundedRegion(int width, int height) {
    const double r = kCornerDiameter / 2.0;
    QRegion region;
    int runStart = 0;
    int runInset = -1;
    auto flush = [&](int end) {
        if (runInset >= 0 && end > runStart)
            region += QRect(runInset, runStart, width - 2 * runInset, end - runStart);
    };
    for (int row = 0; row < height; ++row) {
        const double fromEdge = std::min(row, height - 1 - row) + 0.5;
        int inset = 0;
        if (fromEdge < r)
            inset = static_cast<int>(std::lround(r - std::sqrt(r * r - (r - fromEdge) * (r - fromEdge))));
        if (inset != runInset) {
            flush(row);
            runStart = row;
            runInset = inset;
        }
    }
    flush(height);
    return region;
}

// The round buttons of the header: listen again, back and exit. The keys reach them after the page's
// choices (Activity::focusNextPrevChild); the ring and the keys that press them are the picture
// buttons' (ui/keyboard.h).
class HeaderButton : public QWidget {
public:
    enum class Kind { Listen, Back, Exit };
    HeaderButton(Kind kind, QWidget* parent, std::function<void()> action)
        : QWidget(parent), m_kind(kind), m_action(std::move(action)) {
        setFixedSize(kHeaderButton, kHeaderButton);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        keyboard::watchInput();
        setAccessibleName(kind == Kind::Exit   ? QStringLiteral("退出")
                          : kind == Kind::Back ? QStringLiteral("返回")
                                               : QStringLiteral("再听一遍"));
    }
    void press() {
        playCue(Cue::Tap);
        // The action may close the window or replace the page under this button: run a copy.
        if (auto action = m_action) action();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(rect()).adjusted(4, 3, -4, -5);
        QColor fill = m_kind == Kind::Exit   ? QColor(0xEF, 0x53, 0x50)
                      : m_kind == Kind::Back ? QColor(0xFF, 0xB7, 0x4D)
                                             : QColor(0xFF, 0xFF, 0xFF);
        if (m_hover) fill = fill.lighter(112);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(face.translated(0, 3));
        p.setBrush(fill);
        p.setPen(QPen(QColor(255, 255, 255), 3));
        p.drawEllipse(face);
        if (keyboard::ringShown(this)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 7));
            p.drawEllipse(face.adjusted(1, 1, -1, -1));
            p.setPen(QPen(keyboard::kRing, 4));
            p.drawEllipse(face.adjusted(1, 1, -1, -1));
        }
        const QRectF glyph = face.adjusted(12, 12, -12, -12);
        switch (m_kind) {
            case Kind::Exit:
                art::drawCross(p, glyph, Qt::white);
                break;
            case Kind::Back:
                art::drawArrow(p, glyph, Qt::white, true);
                break;
            case Kind::Listen:
                art::drawSpeaker(p, glyph.adjusted(-2, 0, 2, 0), style::kHeader.darker(150));
                break;
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        press();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!keyboard::pressKey(event, [this] { press(); })) QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        keyboard::focusIn(this, event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    void enterEvent(QEnterEvent*) override {
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        m_hover = false;
        update();
    }

private:
    Kind m_kind;
    std::function<void()> m_action;
    bool m_hover = false;
};

// A header button as assistive tools see it: a push button with its name, pressed by their "press"
// action as by a click (later, from the event loop: the tool waits for the answer to its call, and the
// press may close the window).
class HeaderButtonAccessible : public QAccessibleWidget {
public:
    explicit HeaderButtonAccessible(HeaderButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            QMetaObject::invokeMethod(
                widget(),
                [button = QPointer<QWidget>(widget())] {
                    if (button) static_cast<HeaderButton*>(button.data())->press();
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* headerButtonAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
    if (auto* button = dynamic_cast<HeaderButton*>(object)) return new HeaderButtonAccessible(button);
    return nullptr;
}

// What Tab goes through, in order: the choices of the page (and of a board over it) as the focus
// chain holds them, then the header's buttons left to right. Only what is shown and enabled.
std::vector<QWidget*> keyboardOrder(QWidget* window, std::initializer_list<QWidget*> header) {
    std::vector<QWidget*> order;
    const auto takesTab = [window](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window);
    };
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (std::find(header.begin(), header.end(), w) == header.end() && takesTab(w)) order.push_back(w);
    }
    for (QWidget* w : header)
        if (w && takesTab(w)) order.push_back(w);
    return order;
}

void paintHeader(QPainter& p, const ActivityInfo& info, const Progress& progress, int shownLevel,
                 int rightEdge, int asked, int questions) {
    const QRectF band(0, 0, kWindowWidth, kHeaderHeight);
    QLinearGradient sky(band.topLeft(), band.bottomLeft());
    sky.setColorAt(0, style::kHeader.lighter(118));
    sky.setColorAt(1, style::kHeader);
    p.fillRect(band, sky);
    // A gentle scalloped edge under the header, like a shop awning.
    p.setPen(Qt::NoPen);
    p.setBrush(style::kHeader);
    for (int x = 0; x < kWindowWidth + 30; x += 30) p.drawEllipse(QPointF(x + 15, kHeaderHeight), 15, 7);

    // The title in characters with pinyin over each one.
    const QString title = QString::fromUtf8(info.title);
    const QStringList syllables =
        QString::fromUtf8(info.titlePinyin).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    const std::vector<QRectF> glyphs =
        style::drawRuby(p, QPointF(kHeaderMargin + kHeaderButton + 22, 10), title, syllables, 40);
    const qreal titleRight = glyphs.empty() ? kHeaderMargin + kHeaderButton + 22 : glyphs.back().right();

    // Level and stars in a pill to the left of the header buttons; the stars alone where the activity
    // has no levels.
    const QString level = info.hasLevels ? QStringLiteral("第%1关").arg(shownLevel) : QString();
    const QString stars = QString::number(progress.stars());
    const QFont levelFont = style::font(26, true);
    const QFont starsFont = style::latinFont(28, true);
    const qreal levelWidth = level.isEmpty() ? -24 : QFontMetricsF(levelFont).horizontalAdvance(level);
    const qreal starsWidth = QFontMetricsF(starsFont).horizontalAdvance(stars);
    const qreal pillWidth = levelWidth + starsWidth + 110;
    const QRectF pill(rightEdge - 16 - pillWidth, 22, pillWidth, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(pill, 26, 26);
    p.setFont(levelFont);
    p.setPen(style::kInk);
    if (!level.isEmpty())
        p.drawText(QRectF(pill.left() + 20, pill.top(), levelWidth + 4, pill.height()), Qt::AlignVCenter,
                   level);
    art::drawStar(p, QPointF(pill.left() + levelWidth + 58, pill.center().y()), 19);
    p.setFont(starsFont);
    p.drawText(QRectF(pill.left() + levelWidth + 82, pill.top(), starsWidth + 4, pill.height()),
               Qt::AlignVCenter, stars);

    // The round's dots between the title and the pill, as big as the room allows.
    if (questions > 0) {
        const qreal left = titleRight + 24, right = pill.left() - 20;
        const qreal step = std::min<qreal>(26, (right - left) / questions);
        if (step >= 8) {
            const qreal radius = std::min<qreal>(9, step * 0.38);
            const qreal start = left + (right - left - step * questions) / 2 + step / 2;
            for (int i = 0; i < questions; ++i) {
                const bool answered = i < asked;
                art::drawDot(p, QPointF(start + i * step, pill.center().y()), radius,
                             answered ? style::kGood : QColor(255, 255, 255, 70), QColor(255, 255, 255), 2);
            }
        }
    }
}

// Pinyin-ready Chinese numbers for the level announcement: 1 … 99.
QString numberHanzi(int n) {
    static const char* const kDigits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (n < 10) return QString::fromUtf8(kDigits[n]);
    return QString::fromUtf8(n / 10 > 1 ? kDigits[n / 10] : "") + QStringLiteral("十") +
           QString::fromUtf8(kDigits[n % 10]);
}
QString numberPinyin(int n) {
    static const char* const kDigits[] = {"", "yī", "èr", "sān", "sì", "wǔ", "liù", "qī", "bā", "jiǔ"};
    QStringList parts;
    if (n >= 10) {
        if (n / 10 > 1) parts << QString::fromUtf8(kDigits[n / 10]);
        parts << QStringLiteral("shí");
    }
    if (n % 10) parts << QString::fromUtf8(kDigits[n % 10]);
    return parts.join(QLatin1Char(' '));
}

// The activities alive now, newest last.
std::vector<Activity*>& liveActivities() {
    static std::vector<Activity*> live;
    return live;
}

// The activity a receiver of an event belongs to: itself or a widget or object inside it. Qt's own
// helpers with no parent (the timer of a QTimer::singleShot with a page as its context, an
// animation) count as the newest activity's while one is open: it is the activity's code they run.
Activity* activityOf(QObject* receiver) {
    if (liveActivities().empty()) return nullptr;
    for (QObject* o = receiver; o; o = o->parent()) {
        if (auto* activity = qobject_cast<Activity*>(o)) return activity;
    }
    return liveActivities().back();
}

// Every event bound for an activity is delivered inside a try block, so that a handler that throws
// (a click, a timer, a key, a queued call of a page) shows the failure page instead of running the
// exception through Qt's own frames, which are not built to pass it on. A library cannot override
// the application's notify(); Qt's event-notify hook lets the kit deliver the event itself.
bool containFaults(void** data) {
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    auto* result = static_cast<bool*>(data[2]);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !receiver || QThread::currentThread() != app->thread()) return false;
    Activity* activity = activityOf(receiver);
    if (!activity) return false;
    QPointer<Activity> guard(activity);
    try {
        *result = app->notify(receiver, event);
    } catch (const std::exception& e) {
        if (guard) guard->handlerFailed(e.what());
        *result = true;
    } catch (...) {
        if (guard) guard->handlerFailed("unknown exception");
        *result = true;
    }
    return true;
}

// Takes the keyboard when the window shows, so Escape works at once even where no window manager
// hands out the focus.
class FocusOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            // The keyboard's place starts on the page, never on the header: the window's first key
            // then moves among the choices, as before the header took keys. (Given for the window's
            // activation, so no ring is drawn until a key is pressed.)
            QWidget* focus = window->focusWidget();
            if (!focus || dynamic_cast<HeaderButton*>(focus)) {
                const std::vector<QWidget*> order = keyboardOrder(window, {});
                const auto first = std::find_if(order.begin(), order.end(),
                                                [](QWidget* w) { return !dynamic_cast<HeaderButton*>(w); });
                if (first != order.end()) (*first)->setFocus(Qt::ActiveWindowFocusReason);
            }
            window->raise();
            window->activateWindow();
        }
        return false;
    }
};

// The day's time is up: said kindly, shown big, and after a moment the program closes.
void restNow(Activity& a) {
    auto* page = new QLabel(QStringLiteral("今天玩得真开心！\n该让眼睛休息一下啦，\n我们明天再玩吧。"));
    page->setAlignment(Qt::AlignCenter);
    page->setFont(style::font(44, true));
    QPalette palette = page->palette();
    palette.setColor(QPalette::WindowText, style::kInk);
    page->setPalette(palette);
    a.setBackAction({});
    a.setPage(page);
    a.instruct({zh(QStringLiteral("今天玩得真开心！该让眼睛休息一下啦，我们明天再玩吧。"),
                   QStringLiteral("jīn tiān wán de zhēn kāi xīn! gāi ràng yǎn jing xiū xi yí xià la, wǒ men "
                                  "míng tiān zài wán ba."))});
    QTimer::singleShot(6000, &a, [&a] {
        a.done(QDialog::Rejected);
        runRestAction();
    });
}

}  // namespace

class ActivityWindowPrivate {
public:
    ActivityWindowPrivate(const ActivityInfo& i) : info(i), progress(QString::fromUtf8(i.id)) {}
    ActivityInfo info;
    Progress progress;
    std::vector<std::unique_ptr<Mastery>> mastery;  // one per game key asked for
    QWidget* stage = nullptr;
    QPointer<QWidget> page;
    HeaderButton* listen = nullptr;
    HeaderButton* back = nullptr;
    HeaderButton* exit = nullptr;
    std::function<void()> backAction;
    QMetaObject::Connection backOwner;
    Speech instruction;
    QPointer<SpeechJob> praise;  // a praise still being said: a second one would only queue up
    QPointer<SpeechJob> hint;
    int asked = 0;
    int questions = 0;
    bool failed = false;
    QString game;         // the game now played ("" the activity as a whole)
    int gameShown = 1;    // its level as the header shows it (read when it may have changed)
    int playedLevel = 1;  // the level the round under way is played at

    // The level of the game now played, as its record holds it: where the next round starts.
    int gameLevel() const {
        return game.isEmpty() ? progress.level() : Progress(QString::fromUtf8(info.id), game).level();
    }
    void play(int level) {
        playedLevel = std::clamp(level, 1, 1000);
        Record::shared().playLevel(QString::fromUtf8(info.id), playedLevel);
    }
};

Activity::Activity(const ActivityInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      d(std::make_unique<ActivityWindowPrivate>(info)) {
    warmup::start();
    Record::shared().openActivity(QString::fromUtf8(info.id));
    d->play(d->progress.level());
    static const bool hooked = QInternal::registerCallback(QInternal::EventNotifyCallback, containFaults);
    Q_UNUSED(hooked);
    liveActivities().push_back(this);
    setWindowTitle(QString::fromUtf8(info.title));
    setFixedSize(kWindowWidth, kWindowHeight);
    setModal(true);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMask(roundedRegion(kWindowWidth, kWindowHeight));
    installEventFilter(new FocusOnShow(this));

    d->stage = new QWidget(this);
    d->stage->setGeometry(0, kHeaderHeight, kStageSize.width(), kStageSize.height());
    d->listen = new HeaderButton(HeaderButton::Kind::Listen, this, [this] { listenAgain(); });
    d->listen->move(kHeaderMargin, (kHeaderHeight - kHeaderButton) / 2);
    d->exit = new HeaderButton(HeaderButton::Kind::Exit, this, [this] { reject(); });
    d->exit->move(kWindowWidth - kHeaderMargin - 4 - kHeaderButton, (kHeaderHeight - kHeaderButton) / 2);
    d->back = new HeaderButton(HeaderButton::Kind::Back, this, [this] {
        // Back leaves the game, and its round with it.
        d->questions = 0;
        refreshHeader();
        // The action may replace the page and clear itself: run a copy.
        if (auto action = d->backAction) action();
    });
    d->back->move(d->exit->x() - 10 - kHeaderButton, d->exit->y());
    d->back->hide();
    static const bool accessible = [] {
        QAccessible::installFactory(headerButtonAccessible);
        return true;
    }();
    Q_UNUSED(accessible);

    // Centred on the screen the subject window is on (the subject windows are centred too).
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(kWindowWidth / 2, kWindowHeight / 2) + QPoint(1, 1));
    }
}

Activity::~Activity() {
    // The page that owns the back arrow is deleted with the window's children, after this; its going
    // must not call back into parts already gone.
    disconnect(d->backOwner);
    auto& live = liveActivities();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Nothing this activity started may go on speaking or playing once it is gone.
    voice().stop();
    // Asked first without making the player: closing an activity must not load the sound font.
    if (tunePlaying()) tunePlayer().stop();
    // A round left halfway and the time played are written as the window goes.
    Record::shared().closeActivity(QString::fromUtf8(d->info.id));
}

const ActivityInfo& Activity::info() const { return d->info; }

void Activity::setPage(QWidget* page) {
    if (d->page && d->page != page) {
        d->page->hide();
        d->page->deleteLater();
    }
    d->page = page;
    if (!page) return;
    page->setParent(d->stage);
    page->setGeometry(0, 0, kStageSize.width(), kStageSize.height());
    page->show();
    // Overlays (the end-of-round board) stay above a page that replaces the one under them.
    for (QObject* child : d->stage->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && w != page && w->isVisible()) w->raise();
    }
}

QWidget* Activity::page() const { return d->page; }

void Activity::setBackAction(std::function<void()> back, QObject* owner) {
    disconnect(d->backOwner);
    d->backAction = std::move(back);
    if (owner && d->backAction)
        d->backOwner = connect(owner, &QObject::destroyed, this, [this] { setBackAction({}); });
    d->back->setVisible(static_cast<bool>(d->backAction));
    update();
}

void Activity::showRound(int asked, int questions) {
    d->questions = std::clamp(questions, 0, 30);
    d->asked = std::clamp(asked, 0, d->questions);
    refreshHeader();
}

SpeechJob* Activity::instruct(const Speech& speech) {
    d->instruction = speech;
    return voice().say(speech, this);
}

void Activity::listenAgain() {
    if (!d->instruction.empty()) voice().say(d->instruction, this, Voice::Turn::Now);
}

Progress& Activity::progress() { return d->progress; }

Mastery& Activity::mastery(const QString& game) {
    for (const auto& m : d->mastery)
        if (m->game() == game) return *m;
    d->mastery.push_back(std::make_unique<Mastery>(QString::fromUtf8(d->info.id), game));
    return *d->mastery.back();
}

void Activity::setGame(const QString& game) {
    Record::shared().setGame(QString::fromUtf8(d->info.id), game);
    d->game = game;
    d->gameShown = d->gameLevel();
    d->play(d->gameShown);
    refreshHeader();
}

void Activity::playLevel(int level) { d->play(level); }

int Activity::playedLevel() const { return d->playedLevel; }

void Activity::setLevel(int level) {
    const int before = d->progress.level();
    d->progress.setLevel(level);
    d->progress.save();
    refreshHeader();
    const int now = d->progress.level();
    if (now > before && now < 100) {
        feedback::starBurst(this, QPointF(kWindowWidth / 2.0, kHeaderHeight + kStageSize.height() / 2.0));
        playCue(Cue::LevelUp);
        voice().say(zh(QStringLiteral("升级啦！第%1关！").arg(numberHanzi(now)),
                       QStringLiteral("shēng jí la! dì %1 guān!").arg(numberPinyin(now))),
                    this, Voice::Turn::Whole);
    }
}

void Activity::addStars(int stars) {
    d->progress.addStars(stars);
    d->progress.save();
    update(0, 0, kWindowWidth, kHeaderHeight + 8);
}

void Activity::refreshHeader() {
    // While a game of several is played the header shows that game's level, not the highest of them.
    if (!d->game.isEmpty()) d->gameShown = d->gameLevel();
    update(0, 0, kWindowWidth, kHeaderHeight + 8);
}

void Activity::celebrate(QWidget* around) {
    Record::shared().answer(QString::fromUtf8(d->info.id), true);
    QPointF centre(kWindowWidth / 2.0, kHeaderHeight + kStageSize.height() / 2.0);
    if (around && isAncestorOf(around)) centre = QPointF(around->mapTo(this, around->rect().center()));
    feedback::starBurst(this, centre);
    playCue(Cue::Success);
    // The praise follows the chime rather than talking over it, and is heard whole: the answer's
    // name, the star phrase and the next question wait for it.
    if (!d->praise) d->praise = voice().say(feedback::praise(), this, Voice::Turn::Whole, 350);
}

void Activity::encourage(QWidget* item) {
    Record::shared().answer(QString::fromUtf8(d->info.id), false);
    playCue(Cue::Wrong);
    if (!d->hint && !d->praise) d->hint = voice().say(feedback::hint(), this, Voice::Turn::Whole, 250);
    if (!item) return;
    if (auto* button = qobject_cast<PictureButton*>(item)) {
        button->wiggle();
        return;
    }
    // Any other widget shakes by moving it; it ends exactly where it started.
    auto* animation = new QVariantAnimation(item);
    const QPoint home = item->pos();
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(520);
    QObject::connect(animation, &QVariantAnimation::valueChanged, item, [item, home](const QVariant& v) {
        const qreal t = v.toReal();
        item->move(home + QPoint(static_cast<int>(std::lround(std::sin(t * 6 * M_PI) * (1 - t) * 14)), 0));
    });
    QObject::connect(animation, &QVariantAnimation::finished, item, [item, home] { item->move(home); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Activity::roundFinished(int starsEarned, QObject* owner, std::function<void()> then) {
    // Recorded at the level it was played at; a level it earned (set just before) is the next one's.
    Record::shared().finishRound(QString::fromUtf8(d->info.id), d->playedLevel, starsEarned);
    d->play(d->gameLevel());
    refreshHeader();
    // The day's time is up: the round just ended is the last one.
    if (timeForARest()) then = [this] { restNow(*this); };
    Speech words;
    if (starsEarned >= 3)
        words.push_back(zh(QStringLiteral("太棒了！三颗星！"), QStringLiteral("tài bàng le! sān kē xīng!")));
    else if (starsEarned == 2)
        words.push_back(
            zh(QStringLiteral("真不错！两颗星！"), QStringLiteral("zhēn bú cuò! liǎng kē xīng!")));
    else if (starsEarned == 1)
        words.push_back(zh(QStringLiteral("很好！一颗星！"), QStringLiteral("hěn hǎo! yì kē xīng!")));
    else
        words.push_back(zh(QStringLiteral("我们再试一次吧！"), QStringLiteral("wǒ men zài shì yí cì ba!")));
    voice().say(words, this, Voice::Turn::Whole);
    playCue(starsEarned > 0 ? Cue::LevelUp : Cue::Pop);
    std::function<void()> touched;
    if (then) {
        // The board may outlive the page that finished the round (back pressed while it shows):
        // then the page is never called.
        touched = [guard = QPointer<QObject>(owner), owned = owner != nullptr, then = std::move(then)] {
            if (!owned || guard) then();
        };
    }
    feedback::showRoundBoard(d->stage, starsEarned, std::move(touched));
}

void Activity::handlerFailed(const char* what) {
    std::fprintf(stderr, "kalindo activity %s: a handler failed: %s\n", d->info.id, what ? what : "");
    if (d->failed) return;
    d->failed = true;
    // Not from inside the failing handler: its widget may be half way through something.
    QTimer::singleShot(0, this, [this] { fail(QStringLiteral("这里出了点小问题。")); });
}

void Activity::fail(const QString& message) {
    std::fprintf(stderr, "kalindo activity %s: %s\n", d->info.id, message.toUtf8().constData());
    setBackAction({});
    d->questions = 0;
    refreshHeader();
    setPage(feedback::failPage(message, [this] { reject(); }));
    voice().say(
        zh(QStringLiteral("请爸爸妈妈来看一看。"), QStringLiteral("qǐng bà ba mā ma lái kàn yi kàn.")), this,
        Voice::Turn::Now);
}

bool Activity::focusNextPrevChild(bool next) {
    QWidget* current = focusWidget();
    // The focus leaves a page that is being hidden: it goes to the next page's choices when they are
    // there, never to the header (which would light a ring nobody asked for).
    const bool leavingAPage = current && !current->isVisibleTo(this);
    std::vector<QWidget*> order = keyboardOrder(this, {d->listen, d->back, d->exit});
    if (leavingAPage) {
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [](QWidget* w) { return dynamic_cast<HeaderButton*>(w) != nullptr; }),
                    order.end());
    }
    if (order.empty()) return false;
    const auto at = std::find(order.begin(), order.end(), current);
    QWidget* target = nullptr;
    if (at == order.end())
        target = next ? order.front() : order.back();
    else if (next)
        target = std::next(at) == order.end() ? order.front() : *std::next(at);
    else
        target = at == order.begin() ? order.back() : *std::prev(at);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Activity::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Activity::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), style::kPaper);
    const int rightEdge = d->back->isVisible() ? d->back->x() : d->exit->x();
    paintHeader(p, d->info, d->progress, d->game.isEmpty() ? d->progress.level() : d->gameShown, rightEdge,
                d->asked, d->questions);
    // A thin rim along the rounded outline, so the window's edge reads cleanly on any background.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 50), 2));
    const qreal r = kCornerDiameter / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r - 1, r - 1);
}

void Activity::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    setMask(roundedRegion(width(), height()));
}

namespace {

// What a closed activity drew stays in caches made for a page that is gone: the kit's pictures, the
// toolkit's pixmaps and font engines, and heap pages the allocator keeps for the next request. The
// launcher lives on for hours between activities; it gets them back. The voice and the dictionary
// stay a while longer (see idle_release.h): every activity shares them, and the first word of the next
// one must not wait for them.
void releaseClosedActivity() noexcept {
    pictures::trim();
    QPixmapCache::clear();
    idle::scheduleIdleRelease();
    malloc_trim(0);
}

}  // namespace

void idle::scheduleIdleRelease() {
    if (!QCoreApplication::instance()) return;
    // One timer for the life of the process: each close starts the wait again.
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, t, [] { idle::releaseIdle(); });
        return t;
    }();
    timer->start(idle::kFontsAfterMs);
}

bool idle::releaseVoice() {
    if (!liveActivities().empty()) return true;
    // Nothing should be speaking at the menu; if the worker is still at a synthesis, it keeps it.
    if (!voice_engine::release()) return false;
    pinyin::release();
    // The next activity window reads ahead again what was let go of.
    warmup::again();
    malloc_trim(0);
    return true;
}

void idle::releaseIdle() {
    releaseFonts();
    if (!releaseVoice()) {
        scheduleIdleRelease();
        return;
    }
    if (liveActivities().empty()) releaseCodePages();
}

void idle::releaseFonts() {
    if (!liveActivities().empty()) return;
    // The toolkit keeps every font engine it made, with its glyph images, for the life of the thread,
    // and each keeps its font file mapped: the CJK faces alone leave ~17 MB of touched pages resident.
    // Engines no window uses any more are let go; the next activity makes its own again.
    QFontCache::instance()->clear();
    malloc_trim(0);
}

void runActivity(const ActivityInfo& info, const std::function<void(Activity&)>& setup) noexcept {
    try {
        // The subject window pressed is the active one; the activity is modal over it.
        QWidget* parent = QApplication::activeWindow();
        if (!parent) parent = QApplication::activeModalWidget();
        Activity activity(info, parent);
        // Its name first: the instruction the setup gives waits for it.
        voice().say(zh(QString::fromUtf8(info.title), QString::fromUtf8(info.titlePinyin)), &activity,
                    Voice::Turn::Whole);
        try {
            if (setup) setup(activity);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kalindo activity %s: setup failed: %s\n", info.id, e.what());
            activity.fail(QStringLiteral("这个活动暂时打不开。"));
        } catch (...) {
            std::fprintf(stderr, "kalindo activity %s: setup failed\n", info.id);
            activity.fail(QStringLiteral("这个活动暂时打不开。"));
        }
        if (timeForARest()) restNow(activity);
        // A Wayland compositor places windows itself: over a window that covers the screen it puts
        // this one below its panel and, at the full-screen scale, cuts it off. Full screen too, it
        // stays over the scene (centred by the compositor).
        // (The program's windows are all full screen or none: the one pressed may not yet be the
        // active one, since the compositor hands out activation when it pleases.)
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            if (std::any_of(windows.begin(), windows.end(), [&activity](QWidget* w) {
                    return w != &activity && w->isVisible() && (w->windowState() & Qt::WindowFullScreen);
                }))
                activity.setWindowState(activity.windowState() | Qt::WindowFullScreen);
        }
        activity.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalindo activity %s: %s\n", info.id, e.what());
    } catch (...) {
        std::fprintf(stderr, "kalindo activity %s: unknown error\n", info.id);
    }
    releaseClosedActivity();
}

}  // namespace kit
