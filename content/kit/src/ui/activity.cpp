// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/activity.h"

#include <malloc.h>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <cstdio>
#include <exception>

#include <kit/art.h>
#include "kit/sound.h"
#include "kit/style.h"
#include "kit/widgets.h"
#include "pictures/warm.h"
#include "ui/feedback.h"
#include "ui/warmup.h"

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

// The round buttons of the header: listen again, back and exit.
class HeaderButton : public QWidget {
public:
    enum class Kind { Listen, Back, Exit };
    HeaderButton(Kind kind, QWidget* parent, std::function<void()> action)
        : QWidget(parent), m_kind(kind), m_action(std::move(action)) {
        setFixedSize(kHeaderButton, kHeaderButton);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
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
        playCue(Cue::Tap);
        if (m_action) m_action();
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

void paintHeader(QPainter& p, const ActivityInfo& info, const Progress& progress, int rightEdge) {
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
    style::drawRuby(p, QPointF(kHeaderMargin + kHeaderButton + 22, 10), title, syllables, 40);

    // Level and stars in a pill to the left of the header buttons.
    const QString level = QStringLiteral("第%1关").arg(progress.level());
    const QString stars = QString::number(progress.stars());
    const QFont levelFont = style::font(26, true);
    const QFont starsFont = style::latinFont(28, true);
    const qreal levelWidth = QFontMetricsF(levelFont).horizontalAdvance(level);
    const qreal starsWidth = QFontMetricsF(starsFont).horizontalAdvance(stars);
    const qreal pillWidth = levelWidth + starsWidth + 110;
    const QRectF pill(rightEdge - 16 - pillWidth, 22, pillWidth, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(pill, 26, 26);
    p.setFont(levelFont);
    p.setPen(style::kInk);
    p.drawText(QRectF(pill.left() + 20, pill.top(), levelWidth + 4, pill.height()), Qt::AlignVCenter, level);
    art::drawStar(p, QPointF(pill.left() + levelWidth + 58, pill.center().y()), 19);
    p.setFont(starsFont);
    p.drawText(QRectF(pill.left() + levelWidth + 82, pill.top(), starsWidth + 4, pill.height()),
               Qt::AlignVCenter, stars);
}

// Takes the keyboard when the window shows, so Escape works at once even where no window manager
// hands out the focus.
class FocusOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            window->raise();
            window->activateWindow();
        }
        return false;
    }
};

}  // namespace

class ActivityWindowPrivate {
public:
    ActivityWindowPrivate(const ActivityInfo& i) : info(i), progress(QString::fromUtf8(i.id)) {}
    ActivityInfo info;
    Progress progress;
    QWidget* stage = nullptr;
    QPointer<QWidget> page;
    HeaderButton* listen = nullptr;
    HeaderButton* back = nullptr;
    HeaderButton* exit = nullptr;
    std::function<void()> backAction;
    Speech instruction;
};

Activity::Activity(const ActivityInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      d(std::make_unique<ActivityWindowPrivate>(info)) {
    warmup::start();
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
        // The action may replace the page and clear itself: run a copy.
        if (auto action = d->backAction) action();
    });
    d->back->move(d->exit->x() - 10 - kHeaderButton, d->exit->y());
    d->back->hide();

    // Centred on the screen the subject window is on (the subject windows are centred too).
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(kWindowWidth / 2, kWindowHeight / 2) + QPoint(1, 1));
    }
}

Activity::~Activity() {
    // Nothing this activity started may go on speaking or playing once it is gone.
    voice().stop();
    if (tunePlayer().playing()) tunePlayer().stop();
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

void Activity::setBackAction(std::function<void()> back) {
    d->backAction = std::move(back);
    d->back->setVisible(static_cast<bool>(d->backAction));
    update();
}

void Activity::instruct(const Speech& speech) {
    d->instruction = speech;
    voice().say(speech);
}

void Activity::listenAgain() {
    if (!d->instruction.empty()) voice().say(d->instruction);
}

Progress& Activity::progress() { return d->progress; }

void Activity::setLevel(int level) {
    d->progress.setLevel(level);
    d->progress.save();
    update(0, 0, kWindowWidth, kHeaderHeight + 8);
}

void Activity::addStars(int stars) {
    d->progress.addStars(stars);
    d->progress.save();
    update(0, 0, kWindowWidth, kHeaderHeight + 8);
}

void Activity::refreshHeader() { update(0, 0, kWindowWidth, kHeaderHeight + 8); }

void Activity::celebrate(QWidget* around) {
    QPointF centre(kWindowWidth / 2.0, kHeaderHeight + kStageSize.height() / 2.0);
    if (around && isAncestorOf(around)) centre = QPointF(around->mapTo(this, around->rect().center()));
    feedback::starBurst(this, centre);
    playCue(Cue::Success);
    // The praise follows the chime rather than talking over it.
    QTimer::singleShot(350, this, [] { voice().say(feedback::praise()); });
}

void Activity::encourage(QWidget* item) {
    playCue(Cue::Wrong);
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

void Activity::roundFinished(int starsEarned, std::function<void()> then) {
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
    voice().say(words);
    playCue(starsEarned > 0 ? Cue::LevelUp : Cue::Pop);
    feedback::showRoundBoard(d->stage, starsEarned, std::move(then));
}

void Activity::fail(const QString& message) {
    std::fprintf(stderr, "kalindo activity %s: %s\n", d->info.id, message.toUtf8().constData());
    setBackAction({});
    setPage(feedback::failPage(message, [this] { reject(); }));
    voice().say(
        zh(QStringLiteral("请爸爸妈妈来看一看。"), QStringLiteral("qǐng bà ba mā ma lái kàn yi kàn.")));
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
    paintHeader(p, d->info, d->progress, rightEdge);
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
// toolkit's pixmaps, and heap pages the allocator keeps for the next request. The launcher lives on
// for hours between activities; it gets them back. The voice and the dictionary stay: every
// activity shares them, and the first word of the next one must not wait for them.
void releaseClosedActivity() noexcept {
    pictures::trim();
    QPixmapCache::clear();
    malloc_trim(0);
}

}  // namespace

void runActivity(const ActivityInfo& info, const std::function<void(Activity&)>& setup) noexcept {
    try {
        // The subject window pressed is the active one; the activity is modal over it.
        QWidget* parent = QApplication::activeWindow();
        if (!parent) parent = QApplication::activeModalWidget();
        Activity activity(info, parent);
        try {
            if (setup) setup(activity);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kalindo activity %s: setup failed: %s\n", info.id, e.what());
            activity.fail(QStringLiteral("这个活动暂时打不开。"));
        } catch (...) {
            std::fprintf(stderr, "kalindo activity %s: setup failed\n", info.id);
            activity.fail(QStringLiteral("这个活动暂时打不开。"));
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
