// SPDX-License-Identifier: GPL-3.0-or-later
// 百家姓: all its lines with pinyin, read aloud with the lit line, and "find my surname": pick one of the
// common surnames or type any, and see and hear where it stands; and 填一填, the missing character.
#include <kit/kit.h>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>

#include "activity_info.h"
#include "classic.h"
#include "classic_page.h"
#include "gap_page.h"
#include "grid.h"
#include "numbers.h"
#include "surnames.h"

namespace {

constexpr int kShown = 40;  // common surnames offered as buttons

struct Book {
    jdsds::Text text;
    std::vector<jdsds::SurnamePlace> surnames;
    QStringList common;
};

void showReading(kit::Activity& a, const std::shared_ptr<Book>& book, const jdsds::SurnamePlace* found);

// The finder: big buttons of common surnames, and a box to type any other.
class FinderPage : public QWidget {
public:
    FinderPage(kit::Activity& a, std::shared_ptr<Book> book) : m_activity(a), m_book(std::move(book)) {
        for (int i = 0; i < std::min<int>(kShown, m_book->common.size()); ++i) {
            auto* b = new kit::PictureButton(QString(), m_book->common[i], this);
            b->setColor(kit::style::bright(i));
            connect(b, &kit::PictureButton::clicked, this, [this, i] { find(m_book->common[i]); });
            m_buttons.push_back(b);
        }
        m_edit = new QLineEdit(this);
        m_edit->setPlaceholderText("输入姓氏");
        m_edit->setFont(kit::style::font(30));
        m_edit->setMaxLength(2);
        m_edit->setAlignment(Qt::AlignCenter);
        connect(m_edit, &QLineEdit::returnPressed, this, [this] { find(m_edit->text()); });
        m_go = new kit::PictureButton("magnifying-glass-tilted-left", "找一找", this);
        connect(m_go, &kit::PictureButton::clicked, this, [this] { find(m_edit->text()); });
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        jdsds::layoutGrid(m_buttons, QRect(48, 56, width() - 96, 380), 10);
        m_edit->setGeometry(width() / 2 - 170, 452, 200, 72);
        m_go->setGeometry(width() / 2 + 50, 446, 130, 84);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::font(24, true));
        p.drawText(QRect(0, 8, width(), 44), Qt::AlignCenter, "你姓什么？点一点，或者请爸爸妈妈帮你输入。");
    }

private:
    void find(const QString& surname) {
        const QString s = surname.trimmed();
        if (s.isEmpty()) return;
        const jdsds::SurnamePlace place = jdsds::findSurname(m_book->surnames, s);
        if (place.line < 0) {
            m_activity.encourage(m_go);
            m_activity.instruct({kit::zh(QString("百家姓里没有找到“%1”这个姓，换一个试试吧。").arg(s))});
            return;
        }
        showReading(m_activity, m_book, &place);
    }

    kit::Activity& m_activity;
    std::shared_ptr<Book> m_book;
    std::vector<kit::PictureButton*> m_buttons;
    QLineEdit* m_edit;
    kit::PictureButton* m_go;
};

void showReading(kit::Activity& a, const std::shared_ptr<Book>& book, const jdsds::SurnamePlace* found) {
    jdsds::ClassicPage::Extra finder{
        "magnifying-glass-tilted-left", "找姓氏", [&a, book] {
            a.setPage(new FinderPage(a, book));
            a.setBackAction([&a, book] { showReading(a, book, nullptr); });
            a.instruct({kit::zh("你姓什么？点一点你的姓，我们在百家姓里找一找。")});
        }};
    jdsds::ClassicPage::Extra game{
        "puzzle-piece", "填一填", [&a, book] {
            a.setPage(new jdsds::GapPage(a, book->text, [&a, book] { showReading(a, book, nullptr); }));
        }};
    auto* page = new jdsds::ClassicPage(a, book->text, 6, false, finder, game);
    a.setPage(page);
    a.setBackAction(nullptr);
    if (!found) return;
    page->point(found->line, found->start, found->length);
    const jdsds::Line& line = book->text.sections[0].lines[found->line];
    const QString syllables = line.pinyin.mid(found->start, found->length).join(' ');
    a.instruct({kit::zh(found->surname, syllables), kit::zh(QString("在百家姓的第%1句，是第%2个姓。")
                                                                .arg(jdsds::chineseNumber(found->line + 1),
                                                                     jdsds::chineseNumber(found->order)))});
    kit::playCue(kit::Cue::Success);
}

}  // namespace

KALINDO_ENTRY(jdsds_bjx) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto text = jdsds::loadClassic(jdsds::Classic::Baijiaxing, &error);
        if (!text) return a.fail(error);
        const auto ours = kit::data::readJson("jdsds/bjx.json", &error);
        if (!ours) return a.fail(error);
        auto book = std::make_shared<Book>();
        book->text = *text;
        QStringList compound;
        for (const QJsonValue& v : ours->object().value("compound").toArray()) compound << v.toString();
        for (const QJsonValue& v : ours->object().value("common").toArray()) book->common << v.toString();
        book->surnames = jdsds::surnamesOf(book->text.sections[0].lines, compound);
        showReading(a, book, nullptr);
        a.instruct({kit::zh(
            "我们来读百家姓。按“朗读”听一听，按“找姓氏”找一找你的姓。",
            "wǒ men lái dú bǎi jiā xìng àn lǎng dú tīng yi tīng àn zhǎo xìng shì zhǎo yi zhǎo nǐ de xìng")});
    });
}
