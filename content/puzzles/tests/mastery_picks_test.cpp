// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a memory or 连连看 game deals are drawn by the child's mastery: always different
// pictures, a pair the child forgot dealt again far more often than a new one, a mastered one rarely,
// and what was missed remembered into the next session.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>

#include <kit/mastery.h>
#include <kit/record.h>

#include "common.h"

namespace {

std::vector<zlkfs::Named> pictures(int n) {
    std::vector<zlkfs::Named> out;
    for (int i = 0; i < n; ++i) out.push_back({QStringLiteral("pic-%1").arg(i), QStringLiteral("图"), "tú"});
    return out;
}

TEST(MasteryPicks, DealsAreDistinctAndFewerWhenPicturesRunShort) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    kit::Mastery m(QStringLiteral("zlkfs_yzyx"), {}, 5);
    const struct {
        int have, want, dealt;
    } cases[] = {{24, 4, 4}, {24, 12, 12}, {24, 24, 24}, {5, 8, 5}, {0, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.have * 100 + c.want);
        const auto deck = pictures(c.have);
        const std::vector<int> dealt = zlkfs::pickPictures(m, deck, c.want);
        EXPECT_EQ(static_cast<int>(dealt.size()), c.dealt);
        EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()).size(), dealt.size()) << "a picture twice";
        for (int i : dealt) EXPECT_TRUE(i >= 0 && i < c.have);
    }
}

TEST(MasteryPicks, AForgottenPairComesBackOftenAMasteredOneRarely) {
    const auto deck = pictures(24);
    for (unsigned seed : {1u, 42u, 977u}) {
        SCOPED_TRACE(seed);
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        kit::Record::setClock([] { return qint64(1'800'000'000); });
        {
            // One game as the memory page records it: pic-0 forgotten, pic-1 found four games running.
            kit::Mastery m(QStringLiteral("zlkfs_yzyx"), {}, seed);
            m.record(QStringLiteral("pic-0"), false);
            m.record(QStringLiteral("pic-0"), false);
            for (int i = 0; i < 4; ++i) m.record(QStringLiteral("pic-1"), true);
            ASSERT_TRUE(kit::Record::shared().finishRound(QStringLiteral("zlkfs_yzyx"), 1, 1));
        }
        kit::Mastery m(QStringLiteral("zlkfs_yzyx"), {}, seed);  // the next session
        std::map<int, int> dealtIn;
        const int deals = 400;
        for (int d = 0; d < deals; ++d)
            for (int i : zlkfs::pickPictures(m, deck, 4)) ++dealtIn[i];
        double fresh = 0;
        for (int i = 2; i < 24; ++i) fresh += dealtIn[i];
        fresh /= 22;
        EXPECT_GT(dealtIn[0], 2 * fresh) << "the forgotten pair is not dealt more often";
        EXPECT_LT(dealtIn[1], fresh / 4) << "the mastered pair is dealt as often as a new one";
        kit::Record::setClock({});
    }
}

}  // namespace
