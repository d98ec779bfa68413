// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kit::pictures {

// Reads the picture index and renders one picture small and throws it away, so that the renderer's
// own start-up is behind us. Safe on any thread (no pixmaps are made); what it reads is kept.
void warm();

// Lets go of every rendered picture; the index stays. For an activity that closed: the next one
// renders what it shows again, in well under a millisecond a picture.
void trim();

}  // namespace kit::pictures
