// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_page.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <memory>

#include <kit/art.h>
#include <kit/style.h>
#include <kit/voice.h>

#include "list_page.h"
#include "scene.h"

namespace ylzhs {

namespace {

const QRectF kPicture(20, 10, 860, 252);

// Smaller in its button than the kit's own, and without an outline.
void paintSpeaker(QPainter& p, const QRectF& r) {
    const qreal s = std::min(r.width(), r.height());
    kit::art::drawSpeaker(
        p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), kit::style::kInk,
        {.back = 0.08, .cone = 0.2, .rim = 0, .waves = {{0.53, 0.2}, {0.58, 0.35}}, .waveWidth = 0.06});
}

}  // namespace

QRectF bookTextBox() { return QRectF(50, 276, 800, 206); }

const std::vector<int>& bookTextSizes(bool withPinyin) {
    static const std::vector<int> with{30, 28, 26, 24};
    static const std::vector<int> without{36, 34, 32, 30, 28};
    return withPinyin ? with : without;
}

int bookTextSize(const std::vector<Glyph>& glyphs, bool withPinyin) {
    const QRectF box = bookTextBox();
    for (int size : bookTextSizes(withPinyin)) {
        const RubyLayout layout = layoutRuby(glyphs, size, withPinyin, box.width());
        if (layout.height <= box.height() && layout.widest <= box.width()) return size;
    }
    return 0;
}

BookPage::BookPage(const Story& story, std::function<void()> done, QWidget* parent)
    : QWidget(parent), m_story(story), m_done(std::move(done)) {
    resize(kit::kStageSize);
    m_prev = new kit::PictureButton(QString(), QString(), this);
    m_prev->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, false); });
    m_next = new kit::PictureButton(QString(), QString(), this);
    m_next->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, true); });
    m_pinyinButton = new kit::PictureButton(QString(), QStringLiteral("拼音"), this);
    m_again = new kit::PictureButton(QString(), QString(), this);
    m_again->setPainter(paintSpeaker);
    m_turn = new QTimer(this);
    m_turn->setSingleShot(true);
    connect(m_turn, &QTimer::timeout, this, [this] {
        if (m_page + 1 < static_cast<int>(m_story.pages.size()))
            showPage(m_page + 1);
        else if (m_done)
            m_done();
    });
    connect(m_prev, &kit::PictureButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &kit::PictureButton::clicked, this, [this] {
        if (m_page + 1 < static_cast<int>(m_story.pages.size()))
            showPage(m_page + 1);
        else if (m_done)
            m_done();
    });
    connect(m_pinyinButton, &kit::PictureButton::clicked, this, [this] { setPinyin(!m_pinyin); });
    connect(m_again, &kit::PictureButton::clicked, this, [this] { read(); });
    resizeEvent(nullptr);
}

// The page's reading is its own job: it is cut when the page goes, and only its own end turns the
// page (not praise or another page's speech ending).
BookPage::~BookPage() = default;

void BookPage::setPinyin(bool on) {
    m_pinyin = on;
    m_pinyinButton->setSelected(on);
    update();
}

void BookPage::showPage(int index) {
    m_turn->stop();
    m_page = std::clamp(index, 0, static_cast<int>(m_story.pages.size()) - 1);
    const StoryPage& page = m_story.pages[m_page];
    m_glyphs = glyphs(page.text, page.pinyin);
    m_sentences = pieces(m_glyphs, false);
    m_prev->setVisible(m_page > 0);
    read();
}

void BookPage::read() {
    m_turn->stop();
    m_lit = 0;
    m_reading = true;
    kit::Speech speech;
    if (m_page == 0) {
        // The first page begins with the story's title.
        kit::Utterance title = kit::zh(m_story.title, m_story.titlePinyin);
        title.pauseAfterMs = 600;
        speech.push_back(title);
        m_lit = -1;
    }
    const kit::Speech body = speechOf(m_glyphs, m_sentences, 0.9, 350);
    speech.insert(speech.end(), body.begin(), body.end());
    // unitStarted counts utterances from the title when there is one.
    m_titleOffset = m_page == 0 ? 1 : 0;
    m_job = nullptr;  // the reading this one cuts is no longer the page's
    kit::SpeechJob* job = kit::voice().say(speech, this);
    connect(job, &kit::SpeechJob::unitStarted, this, [this](int utterance, int) {
        if (!m_reading || utterance == m_lit) return;
        m_lit = utterance;
        update();
    });
    connect(job, &kit::SpeechJob::finished, this, [this] {
        if (!m_reading) return;
        m_reading = false;
        m_lit = -1;
        update();
        // A short breath, then the next page (or, after the last, back to the covers).
        m_turn->start(1500);
    });
    connect(job, &kit::SpeechJob::cut, this, [this, job] {
        // Cut by a newer reading of this page (which set m_reading again) or by something else.
        if (m_job != job) return;
        m_reading = false;
        m_lit = -1;
        update();
    });
    m_job = job;
    update();
}

void BookPage::resizeEvent(QResizeEvent*) {
    const int y = height() - 88;
    m_prev->setGeometry(56, y, 96, 80);
    m_next->setGeometry(width() - 152, y, 96, 80);
    m_pinyinButton->setGeometry(width() / 2 - 170, y, 150, 80);
    m_again->setGeometry(width() / 2 + 20, y, 150, 80);
}

void BookPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kit::style::kPaper);
    const StoryPage& page = m_story.pages[m_page];
    QPainterPath frame;
    frame.addRoundedRect(kPicture, 22, 22);
    p.save();
    p.setClipPath(frame);
    paintScene(p, kPicture, page.background, page.pictures);
    p.restore();
    p.setPen(QPen(QColor(0xE0, 0xC9, 0x9A), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);

    const QRectF box = bookTextBox();
    const int size = std::max(bookTextSize(m_glyphs, m_pinyin), bookTextSizes(m_pinyin).back());
    const RubyLayout layout = layoutRuby(m_glyphs, size, m_pinyin, box.width());
    const int sentence = m_lit - m_titleOffset;
    const bool lit = m_reading && sentence >= 0 && sentence < static_cast<int>(m_sentences.size());
    const qreal top = box.top() + std::max<qreal>(0, (box.height() - layout.height) / 2);
    drawRubyText(p, QRectF(box.left(), top, box.width(), layout.height), m_glyphs, layout, size, m_pinyin,
                 lit ? m_sentences[sentence].first : -1, lit ? m_sentences[sentence].second : -1);

    // Which page of how many, between the buttons.
    p.setFont(kit::style::latinFont(20, true));
    p.setPen(kit::style::kInk);
    p.drawText(QRectF(160, height() - 88, 120, 80), Qt::AlignCenter,
               QStringLiteral("%1 / %2").arg(m_page + 1).arg(m_story.pages.size()));
}

void BookPage::mousePressEvent(QMouseEvent* event) {
    // A touch on the picture turns the page, as in a real book.
    if (kPicture.contains(event->position()) && m_next) emit m_next->clicked();
}

void runStories(kit::Activity& a, const QString& file, const kit::Utterance& welcome) {
    QString error;
    auto stories = std::make_shared<std::vector<Story>>(loadStories(file, &error));
    if (stories->empty()) {
        a.fail(error);
        return;
    }
    auto showList = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> weak = showList;
    *showList = [&a, stories, welcome, weak](int screen) {
        std::vector<ListItem> items;
        for (const Story& s : *stories) {
            const QString bg = s.coverBackground;
            const QStringList cover = s.cover;
            items.push_back({QString(), s.title, [bg, cover](QPainter& p, const QRectF& r) {
                                 QPainterPath clip;
                                 clip.addRoundedRect(r, 12, 12);
                                 p.setClipPath(clip);
                                 paintScene(p, r, bg, cover);
                             }});
        }
        a.setBackAction(nullptr);
        a.setPage(new ListPage(
            items,
            [&a, stories, weak](int i) {
                auto list = weak.lock();
                if (!list) return;
                const int screen = i / 12;
                auto back = [list, screen] { (*list)(screen); };
                auto* book = new BookPage((*stories)[i], back);
                a.setPage(book);
                a.setBackAction(back);
                book->showPage(0);
            },
            screen));
        a.instruct({welcome});
    };
    keepAlive(&a, showList);
    (*showList)(0);
}

}  // namespace ylzhs
