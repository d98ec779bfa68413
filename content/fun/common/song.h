// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A song as we write it: the melody in numbered notation (1–7 over a key, ' and , for octaves, _ for
// halves, - for added beats, . for dotted, ~ for a note that carries on the previous syllable, 0 for a
// rest, | between bars), one bass root per bar, and the lyrics whose syllables fall one per note.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include <kit/sound.h>

namespace ylzhs {

struct Song {
    QString title;
    QString titlePinyin;  // Chinese songs only
    QString picture;
    int meter = 4;      // beats in a bar
    double pickup = 0;  // beats before the first full bar
    kit::Tune tune;     // melody notes carry the index of their lyric unit
    // The lyric units (a Chinese character or an English syllable) as shown, with what follows each
    // one on the page (punctuation, a space, nothing inside a word), and their pinyin (Chinese).
    QStringList units;
    QStringList tails;
    QStringList unitPinyin;
    std::vector<std::pair<int, int>> lines;  // unit ranges shown as one line
    bool chinese = false;
    std::vector<double> barBeats;  // the length of every bar as written, for checking the score
    double beats() const;          // the whole melody
};

// Reads one song of songs_zh.json / songs_en.json. nullopt with `error` naming what is wrong.
// A word of several sung syllables ("twin-kle") said whole, cut into its `parts`: each cut falls at the
// quietest moment near that part's share of the word's letters, where one syllable gives way to the
// next. Said alone, a fragment such as "kle" is no word and sounds like none; cut from the whole word
// it keeps its real sound and the word its flow. The silence around the word is left off.
std::vector<std::vector<std::int16_t>> splitWord(const std::vector<std::int16_t>& whole, int sampleRate,
                                                 const QStringList& parts);

std::optional<Song> parseSong(const QJsonObject& object, QString* error);
// What is wrong with a parsed song's score: bars of the wrong length, lyric units without a note or
// notes without a unit, a bass root count that is not one per bar. Empty when it is right.
QStringList scoreProblems(const Song& song);

// The song sung (kit/sing.h): every lyric syllable said by the voice (Chinese from its proofread
// pinyin) and sung on its note, an octave below the melody, for the tune to play under it.
kit::Pcm singSong(const Song& song);
inline constexpr int kSingTranspose = -12;

}  // namespace ylzhs
