// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A poem's picture: its sky (day, dusk, night, snow or rain) with Noto pictures placed on it.
#include <QWidget>

#include "poems.h"

namespace jdsds {

class PoemPicture : public QWidget {
public:
    explicit PoemPicture(const Poem& poem, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_sky;
    std::vector<ScenePicture> m_scene;
};

}  // namespace jdsds
