// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture book: one page at a time, a picture above and the text below, read aloud with the
// sentence being read lit; the page turns when the voice ends or by touch. Pinyin on request.
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>

#include <kit/activity.h>
#include <kit/widgets.h>

#include "story.h"
#include "text.h"

class QTimer;

namespace ylzhs {

// The text box of a book page and the sizes its text may take, biggest first: a page is laid out at
// the first size at which it fits. A page that fits none of them is too long (the tests catch that).
QRectF bookTextBox();
const std::vector<int>& bookTextSizes(bool withPinyin);
// The size a page's text is shown at, or 0 when it does not fit the box at any size.
int bookTextSize(const std::vector<Glyph>& glyphs, bool withPinyin);

class BookPage : public QWidget {
    Q_OBJECT
public:
    BookPage(const Story& story, std::function<void()> done, QWidget* parent = nullptr);
    ~BookPage() override;
    void showPage(int index);
    int pageIndex() const { return m_page; }
    int litSentence() const { return m_lit; }
    void setPinyin(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void read();
    Story m_story;
    std::function<void()> m_done;
    int m_page = 0;
    int m_lit = -1;
    bool m_pinyin = false;
    bool m_reading = false;
    QPointer<kit::SpeechJob> m_job;
    int m_titleOffset = 0;  // the first page's speech starts with the title
    std::vector<Glyph> m_glyphs;
    std::vector<std::pair<int, int>> m_sentences;
    kit::PictureButton* m_prev = nullptr;
    kit::PictureButton* m_next = nullptr;
    kit::PictureButton* m_pinyinButton = nullptr;
    kit::PictureButton* m_again = nullptr;
    QTimer* m_turn = nullptr;
};

// Fills the activity with a collection: the list of covers, and each story as a book.
void runStories(kit::Activity& activity, const QString& file, const kit::Utterance& welcome);

}  // namespace ylzhs
