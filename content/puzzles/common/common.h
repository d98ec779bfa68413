// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What several of the ten games share: the named pictures they show and speak, the drawn backdrops
// and scenes, the pictures cut for the jigsaws, and small helpers for speech and frame timing.
#include <kit/kit.h>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace zlkfs {

// A Noto picture with its Chinese name and proofread pinyin (data/zlkfs/pictures.json).
struct Named {
    QString picture;
    QString hanzi;
    QString pinyin;
};

// The picture table; on a missing or broken file the activity shows the kit's message and nullopt
// comes back.
std::optional<std::vector<Named>> loadPictures(kit::Activity& activity);

// `count` different entries of `pictures` (indices), drawn one after another by the child's mastery
// (kit/mastery.h, keyed by the picture's name): pairs the child missed come back, mastered ones
// rest. Fewer when there are fewer pictures.
std::vector<int> pickPictures(kit::Mastery& mastery, const std::vector<Named>& pictures, int count);

// Ends a round for the level: the level rises only after two good rounds in a row (rules/levels.h);
// the streak is kept with the progress, so it carries over to the next visit. `top` is the highest
// level (0: none).
void countRound(kit::Activity& activity, bool good, int top);
// The same for one game of an activity whose games keep their own level: the streak and level are the
// game's (saved with it), the stars go to the game and to the activity, and the activity's header shows
// the highest level of any of its games.
void countRound(kit::Activity& activity, kit::Progress& game, int stars, bool good, int top);
// Each game's own standing, taken from the activity's one level the first time it opens with its games
// kept apart, all at once: a game first played later would otherwise start at what another game had
// reached since.
void moveInGames(kit::Activity& activity, const char* const* games, size_t count);
// A game whose content is new (nothing the child did before was played in it) starts at level 1, not
// at the level the activity's other games had reached.
void startGameFresh(kit::Activity& activity, const char* game);

// Speech of one or more clauses, each with its proofread pinyin (no punctuation in the pinyin).
kit::Speech say(std::initializer_list<std::pair<const char*, const char*>> clauses);

// Painted backgrounds: 0 sky and meadow, 1 under the sea, 2 night sky, 3 a sunny room.
inline constexpr int kBackdrops = 4;
// `clouds` false leaves the sky bare, for a page that lays the backdrop partly out of sight and puts
// its clouds where they are seen whole (drawCloud(), `s` about its half-width).
void drawBackdrop(QPainter& p, const QRectF& r, int backdrop, bool clouds = true);
void drawCloud(QPainter& p, QPointF centre, double s);

// The jigsaw and 图片九宫 pictures: scenes drawn for the purpose (scenes.cpp), a painted place with
// detail all over it and Noto pictures set in. Picture `index` rendered to `pixels` (device pixels,
// 4:3); a null image and `error` set when the pictures file is missing.
int jigsawPictureCount();
QString jigsawPictureName(int index);  // spoken and shown: "农场", …
// The Noto pictures set into scene `index`, in the order they are drawn.
QStringList jigsawPictureParts(int index);
QString jigsawPicturePinyin(int index);
QImage jigsawPicture(int index, QSize pixels, QString* error);

// One of the scenes' painted places (farm, sea, park, beach, forest, night) with its drawn detail,
// the same for the same `seed`: a backdrop for games that lay their own pictures over it.
inline constexpr int kScenePlaces = 6;
void drawScenePlace(QPainter& p, const QRectF& r, int which, unsigned seed);

// A faint paper texture used behind boards.
void drawTable(QPainter& p, const QRectF& r);

}  // namespace zlkfs
