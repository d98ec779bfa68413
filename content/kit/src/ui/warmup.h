// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the first activity window of a run would otherwise pay for on the GUI thread, inside the
// child's click: the picture index, the SVG renderer's own start-up and the pinyin dictionary are
// read on a thread of their own, and the voice starts its synthesiser on its worker. Started by the
// first activity window (never at program start: nothing of the kit is loaded before a button is
// pressed); later calls do nothing, until again() says what was read has been let go of.
namespace kit::warmup {

void start();
// The dictionary and the synthesiser were let go of (the child is at the menu): the next start()
// reads them ahead again.
void again();

}  // namespace kit::warmup
