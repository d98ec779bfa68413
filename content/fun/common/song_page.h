// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "中文儿歌" and "英文儿歌": a list of songs, and a song page that plays the tune through the kit's
// synthesiser with each word lit on its note (the menu music pauses meanwhile and comes back after).
#include <QWidget>
#include <vector>

#include <kit/activity.h>
#include <kit/widgets.h>

#include "song.h"

namespace ylzhs {

class SongPage : public QWidget {
    Q_OBJECT
public:
    SongPage(const Song& song, QWidget* parent = nullptr);
    ~SongPage() override;
    void play();
    int litUnit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void paintChinese(QPainter& p, const QRectF& box);
    void paintEnglish(QPainter& p, const QRectF& box);
    Song m_song;
    int m_lit = -1;
    bool m_playing = false;
    kit::PictureButton* m_play = nullptr;
    kit::PictureButton* m_stop = nullptr;
};

// Loads `file` (songs_zh.json / songs_en.json) and fills the activity with its songs.
void runSongs(kit::Activity& activity, const QString& file);
// All songs of a file, or an empty list with `error` set.
std::vector<Song> loadSongs(const QString& file, QString* error);

}  // namespace ylzhs
