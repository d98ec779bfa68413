// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A story collection (data/ylzhs/stories/<collection>.json): stories of a few pages, each page a
// picture (background and Noto pictures) and a short text with its proofread pinyin.
#include <QString>
#include <QStringList>
#include <vector>

namespace ylzhs {

struct StoryPage {
    QString background;
    QStringList pictures;
    QString text;
    QString pinyin;
};

struct Story {
    QString title;
    QString titlePinyin;
    QString coverBackground;
    QStringList cover;
    std::vector<StoryPage> pages;
};

// All stories of a collection, or an empty list with `error` set to the kit's message.
std::vector<Story> loadStories(const QString& file, QString* error);

}  // namespace ylzhs
