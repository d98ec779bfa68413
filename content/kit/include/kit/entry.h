// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a content module declares the one entry Kalindo calls.
//
//   #include <kit/kit.h>
//   KALINDO_ENTRY(ktrws_rsdw) { kit::runActivity(kInfo, [](kit::Activity& a) { ... }); }
//
// The entry runs on the GUI thread inside the button's click and returns when the child closes the
// activity. kit::runActivity catches every exception, so nothing escapes into the program.
#define KALINDO_ENTRY(name) extern "C" __attribute__((visibility("default"))) void name(void)
