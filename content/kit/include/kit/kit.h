// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The content kit: everything an activity module needs. A module is its entry plus its data:
//
//   #include <kit/kit.h>
//   static const kit::ActivityInfo kInfo{"ktrws_rsdw", "认识动物", "rèn shi dòng wù"};
//   KALINDO_ENTRY(ktrws_rsdw) {
//       kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(new MyFirstPage(a)); });
//   }
//
// and in its CMakeLists.txt:  kalindo_content_module(rsdw ktrws_rsdw SOURCES rsdw.cpp)
#include "kit/activity.h"
#include "kit/art.h"
#include "kit/canvas.h"
#include "kit/data.h"
#include "kit/entry.h"
#include "kit/pictures.h"
#include "kit/pinyin.h"
#include "kit/progress.h"
#include "kit/round.h"
#include "kit/sound.h"
#include "kit/style.h"
#include "kit/voice.h"
#include "kit/widgets.h"
