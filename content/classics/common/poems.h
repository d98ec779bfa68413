// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Tang poems of 学唐诗: the text from classics/tangshi.json with our proofread pinyin, and our
// explanation and picture from jdsds/xts.json.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "classic.h"

namespace jdsds {

struct ScenePicture {
    QString name;  // a Noto picture, or one of ours drawn in code ("ours:tower", "ours:temple")
    int x, y;      // centre in a 300x300 box
    int size;
};

struct Poem {
    QString id;
    Line title;
    Line author;
    std::vector<Line> lines;  // one per clause: "床前明月光，"
    QString explanation;
    QString sky;  // day, dusk, night, snow, rain
    std::vector<ScenePicture> scene;
};

std::optional<std::vector<Poem>> buildPoems(const QJsonObject& data, const QJsonObject& ours,
                                            const QHash<QString, QString>& pinyin, QString* error);
std::optional<std::vector<Poem>> loadPoems(QString* error);

// Chinese buildings Noto has no picture for, drawn in code: a tower of three storeys with upturned
// eaves (黄鹤楼, 鹳雀楼) and a temple hall behind its wall (大林寺, 江南春's temples).
const QStringList& ourDrawings();

// The title on the poem's button in the list: the school title without its bracket ("悯农（其一）" ->
// "悯农"), unless another poem has that short title too: then both keep their number ("悯农·其一").
QString listTitle(const std::vector<Poem>& poems, int index);

}  // namespace jdsds
