// SPDX-License-Identifier: GPL-3.0-or-later
#include "origami_page.h"

#include <QPainter>
#include <QVariantAnimation>
#include <memory>

#include <kit/sound.h>
#include <kit/style.h>
#include <kit/voice.h>

#include "list_page.h"

namespace ylzhs {

namespace {
const QRectF kDiagram(24, 14, 520, 470);
const QRectF kWords(566, 60, 310, 330);
}  // namespace

FoldingPage::FoldingPage(kit::Activity& a, const origami::Model& model, QWidget* parent)
    : QWidget(parent), m_a(a), m_model(model), m_states(origami::states(model)) {
    resize(kit::kStageSize);
    m_prev = new kit::PictureButton(QString(), QString(), this);
    m_prev->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, false); });
    m_next = new kit::PictureButton(QString(), QString(), this);
    m_next->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, true); });
    auto* again = new kit::PictureButton(QStringLiteral("speaker-high-volume"), QString(), this);
    m_prev->setGeometry(580, 420, 92, 88);
    again->setGeometry(676, 420, 92, 88);
    m_next->setGeometry(772, 420, 92, 88);
    connect(m_prev, &kit::PictureButton::clicked, this, &FoldingPage::previous);
    connect(m_next, &kit::PictureButton::clicked, this, &FoldingPage::next);
    connect(again, &kit::PictureButton::clicked, this, &FoldingPage::say);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1300);
    m_animation->setEasingCurve(QEasingCurve::InOutSine);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_t = 0;
        ++m_current;
        m_prev->setVisible(true);
        update();
        if (m_current == static_cast<int>(m_model.steps.size())) m_a.celebrate(this);
        say();
    });
    m_prev->setVisible(false);
    say();
}

void FoldingPage::say() {
    const int n = static_cast<int>(m_model.steps.size());
    if (m_current < n) {
        const auto& step = m_model.steps[m_current];
        m_a.instruct({kit::zh(step.text, step.textPinyin)});
    } else {
        m_a.instruct({kit::zh(QStringLiteral("%1折好啦！").arg(m_model.title),
                              QStringLiteral("%1 zhé hǎo la").arg(m_model.titlePinyin))});
    }
}

void FoldingPage::next() {
    if (m_animation->state() == QAbstractAnimation::Running) return;
    const int n = static_cast<int>(m_model.steps.size());
    if (m_current >= n) return;
    const auto kind = m_model.steps[m_current].kind;
    if (kind == origami::Step::Kind::Draw) {
        ++m_current;
        m_prev->setVisible(true);
        kit::playCue(kit::Cue::Pop);
        update();
        if (m_current == n) m_a.celebrate(this);
        say();
        return;
    }
    kit::playCue(kit::Cue::Whoosh);
    // A shaped step cross-fades: shorter than a fold turning, which the child can follow.
    m_animation->setDuration(kind == origami::Step::Kind::Shape ? 700 : 1300);
    m_animation->start();
}

void FoldingPage::previous() {
    if (m_animation->state() == QAbstractAnimation::Running || m_current == 0) return;
    --m_current;
    m_prev->setVisible(m_current > 0);
    update();
    say();
}

void FoldingPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kit::style::kPaper);
    kit::style::drawPanel(p, kDiagram, Qt::white, 24);
    const int n = static_cast<int>(m_model.steps.size());
    const origami::Step* next = m_current < n ? &m_model.steps[m_current] : nullptr;
    const auto marks = origami::marksBefore(m_model, m_current);
    origami::paint(p, kDiagram.adjusted(20, 20, -20, -20), m_model, m_states[m_current], next, m_t, &marks);

    // Which step, and its words with pinyin.
    p.setPen(kit::style::kInk);
    p.setFont(kit::style::font(26, true));
    const QString counter = m_current < n ? QStringLiteral("第 %1 步 / 共 %2 步").arg(m_current + 1).arg(n)
                                          : QStringLiteral("折好啦！");
    p.drawText(QRectF(kWords.left(), 10, kWords.width(), 44), Qt::AlignCenter, counter);
    kit::style::drawPanel(p, kWords, QColor(0xFF, 0xFD, 0xF5), 20);
    const QRectF box = kWords.adjusted(14, 14, -14, -14);
    const QString text =
        m_current < n ? m_model.steps[m_current].text : QStringLiteral("%1折好啦！").arg(m_model.title);
    const QString pinyin = m_current < n ? m_model.steps[m_current].textPinyin
                                         : QStringLiteral("%1 zhé hǎo la").arg(m_model.titlePinyin);
    const auto g = glyphs(text, pinyin);
    int size = 30;
    RubyLayout layout;
    for (; size > 18; size -= 2) {
        layout = layoutRuby(g, size, true, box.width());
        if (layout.height <= box.height()) break;
    }
    drawRubyText(
        p, QRectF(box.left(), box.top() + (box.height() - layout.height) / 2, box.width(), layout.height), g,
        layout, size, true);
}

void runFolding(kit::Activity& a, const QString& file) {
    QString error;
    auto models = std::make_shared<std::vector<origami::Model>>(origami::loadModels(file, &error));
    if (models->empty()) {
        a.fail(error);
        return;
    }
    auto showList = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = showList;
    *showList = [&a, models, weak] {
        std::vector<ListItem> items;
        for (const auto& m : *models) {
            auto model = std::make_shared<origami::Model>(m);
            auto finished = std::make_shared<origami::Paper>(origami::states(m).back());
            items.push_back({QString(), m.title, [model, finished](QPainter& p, const QRectF& r) {
                                 const auto marks =
                                     origami::marksBefore(*model, static_cast<int>(model->steps.size()));
                                 origami::paint(p, r, *model, *finished, nullptr, 0, &marks, true);
                             }});
        }
        a.setBackAction(nullptr);
        a.setPage(new ListPage(items, [&a, models, weak](int i) {
            a.setPage(new FoldingPage(a, (*models)[i]));
            a.setBackAction([weak] {
                if (auto list = weak.lock()) (*list)();
            });
        }));
        a.instruct(
            {kit::zh(QStringLiteral("准备一张正方形的纸。你想折什么？"),
                     QStringLiteral("zhǔn bèi yī zhāng zhèng fāng xíng de zhǐ nǐ xiǎng zhé shén me"))});
    };
    keepAlive(&a, showList);
    (*showList)();
}

}  // namespace ylzhs
