// SPDX-License-Identifier: GPL-3.0-or-later
// A word's picture on a button: a Noto picture, or drawn for colours ("colour:#rrggbb") and numbers
// ("number:N").
#pragma once
#include <kit/widgets.h>

#include "english.h"

namespace yyxxs {
void showWordPicture(kit::PictureButton* button, const Word& word);
}  // namespace yyxxs
