// SPDX-License-Identifier: GPL-3.0-or-later
// The resource library's entries. Each takes nothing and returns the address of one subject's picture;
// the four bytes before that address hold the picture's byte count. Their exported names are the
// subjects' words in GBK, so they are given as assembler labels in byte escapes.
extern const unsigned char dtsj_picture_0[], dtsj_picture_1[], dtsj_picture_2[], dtsj_picture_3[],
    dtsj_picture_4[], dtsj_picture_5[], dtsj_picture_6[];

#define SUBJECT(symbol, gbk, picture)      \
    const void* symbol(void) __asm__(gbk); \
    const void* symbol(void) { return picture; }

SUBJECT(subject_objects, "\xca\xb6\xce\xef", dtsj_picture_0)  // 识物
SUBJECT(subject_chinese, "\xd3\xef\xce\xc4", dtsj_picture_1)  // 语文
SUBJECT(subject_math, "\xca\xfd\xd1\xa7", dtsj_picture_2)     // 数学
SUBJECT(subject_english, "\xd3\xa2\xd3\xef", dtsj_picture_3)  // 英语
SUBJECT(subject_puzzles, "\xd6\xc7\xc1\xa6", dtsj_picture_4)  // 智力
SUBJECT(subject_reading, "\xcb\xd0\xb6\xc1", dtsj_picture_5)  // 诵读
SUBJECT(subject_fun, "\xd3\xe9\xc0\xd6", dtsj_picture_6)      // 娱乐
