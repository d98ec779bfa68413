// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/progress.h"

#include "kit/record.h"
#include "platform/files/atomic_write.h"
#include "platform/files/bounded_read.h"

#include <QDir>
#include <algorithm>

namespace kit {
namespace {

// Only letters, digits, '_' and '-' reach the file name, so an id can never point elsewhere.
QString safeName(const QString& id) {
    QString name;
    for (const QChar c : id) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'_' || c == u'-';
        name += plain ? c : QChar(u'_');
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

}  // namespace

Progress::Progress(const QString& activityId, const QString& game) : m_id(activityId), m_game(game) {
    Record& record = Record::shared();
    Standing s;
    if (!game.isEmpty() && !record.hasStanding(m_id, game)) {
        const Standing whole = record.standing(m_id);
        s.level = whole.level;
        s.highest = whole.highest;
    } else {
        s = record.standing(m_id, game);
    }
    m_level = s.level;
    m_highest = std::max(s.level, s.highest);
    m_stars = s.stars;
    m_extra = s.extra;
}

void Progress::setLevel(int level) {
    m_level = std::clamp(level, 1, 1000);
    m_highest = std::max(m_highest, m_level);
}

void Progress::addStars(int stars) { m_stars = std::clamp(m_stars + stars, 0, 1000000); }

QString Progress::directory() { return Record::legacyDirectory(); }

QString Progress::path() const {
    return directory() + QLatin1Char('/') + safeName(m_id) + QStringLiteral(".json");
}

bool Progress::save() const {
    Standing s;
    s.level = m_level;
    s.highest = m_highest;
    s.stars = m_stars;
    s.extra = m_extra;
    return Record::shared().saveStanding(m_id, m_game, s);
}

}  // namespace kit
