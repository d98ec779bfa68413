// SPDX-License-Identifier: GPL-3.0-or-later
#include "story.h"

#include <QJsonArray>
#include <QJsonObject>

#include <kit/data.h>

namespace ylzhs {

namespace {
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const auto& s : v.toArray()) out << s.toString();
    return out;
}
}  // namespace

std::vector<Story> loadStories(const QString& file, QString* error) {
    std::vector<Story> stories;
    const auto doc = kit::data::readJson(file, error);
    if (!doc) return stories;
    for (const auto& v : doc->object().value(QStringLiteral("stories")).toArray()) {
        const QJsonObject o = v.toObject();
        Story s;
        s.title = o.value(QStringLiteral("title")).toString();
        s.titlePinyin = o.value(QStringLiteral("titlePy")).toString();
        s.coverBackground = o.value(QStringLiteral("bg")).toString();
        s.cover = strings(o.value(QStringLiteral("cover")));
        for (const auto& pv : o.value(QStringLiteral("pages")).toArray()) {
            const QJsonObject po = pv.toObject();
            s.pages.push_back(
                {po.value(QStringLiteral("bg")).toString(), strings(po.value(QStringLiteral("pics"))),
                 po.value(QStringLiteral("text")).toString(), po.value(QStringLiteral("textPy")).toString()});
        }
        if (s.title.isEmpty() || s.pages.empty()) {
            if (error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
            return {};
        }
        stories.push_back(s);
    }
    if (stories.empty() && error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
    return stories;
}

}  // namespace ylzhs
