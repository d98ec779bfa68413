// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/module_table.h"

#include <cstring>

namespace {

constexpr ModuleRow ContentRow(const char* window, const char* caption, const char* libraryFile,
                               const char* entryName) {
    return ModuleRow{ModuleKind::Content, window, caption, libraryFile, entryName, entryName};
}

constexpr ModuleRow ResourceRow(const char* window, const char* entryName, const char* entryText) {
    return ModuleRow{ModuleKind::Resource, window, "", "dtsj.dll", entryName, entryText};
}

bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

// A content row's entry name is its window's prefix, "_", and the file name without ".dll".
constinit std::array<ModuleRow, ContentRowCount + ResourceRowCount> ModuleTable = {
    ContentRow("看图识物", "认识形状", "rsxz.dll", "ktrws_rsxz"),
    ContentRow("看图识物", "认识颜色", "rsys.dll", "ktrws_rsys"),
    ContentRow("看图识物", "认识动物", "rsdw.dll", "ktrws_rsdw"),
    ContentRow("看图识物", "认识鸟虫", "rsnc.dll", "ktrws_rsnc"),
    ContentRow("看图识物", "认识水果", "rssg.dll", "ktrws_rssg"),
    ContentRow("看图识物", "认识蔬菜", "rssc.dll", "ktrws_rssc"),
    ContentRow("看图识物", "交通工具", "jtgj.dll", "ktrws_jtgj"),
    ContentRow("看图识物", "认识人物", "rsrw.dll", "ktrws_rsrw"),
    ContentRow("语文学习", "初学声母", "cxsm.dll", "ywxxs_cxsm"),
    ContentRow("语文学习", "初学韵母", "cxym.dll", "ywxxs_cxym"),
    ContentRow("语文学习", "认识笔画", "rsbh.dll", "ywxxs_rsbh"),
    ContentRow("语文学习", "快乐拼音", "klpy.dll", "ywxxs_klpy"),
    ContentRow("语文学习", "学汉字上", "xhzs.dll", "ywxxs_xhzs"),
    ContentRow("语文学习", "趣味语文", "qwyw.dll", "ywxxs_qwyw"),
    ContentRow("数学学习", "认识数字", "rssz.dll", "sxxxs_rssz"),
    ContentRow("数学学习", "加法口诀", "jfkj.dll", "sxxxs_jfkj"),
    ContentRow("数学学习", "乘法口诀", "cfkj.dll", "sxxxs_cfkj"),
    ContentRow("数学学习", "初级算数", "cjss.dll", "sxxxs_cjss"),
    ContentRow("数学学习", "趣味数学", "qwsx.dll", "sxxxs_qwsx"),
    ContentRow("英语学习", "英文字母", "ywzm.dll", "yyxxs_ywzm"),
    ContentRow("英语学习", "趣味英语", "qwyy.dll", "yyxxs_qwyy"),
    ContentRow("智力开发", "初级拼图", "cjpt.dll", "zlkfs_cjpt"),
    ContentRow("智力开发", "打地鼠", "dds.dll", "zlkfs_dds"),
    ContentRow("智力开发", "连连看", "llk.dll", "zlkfs_llk"),
    ContentRow("智力开发", "少儿涂色", "sets.dll", "zlkfs_sets"),
    ContentRow("智力开发", "少儿绘画", "sehh.dll", "zlkfs_sehh"),
    ContentRow("智力开发", "找出不同", "zcbt.dll", "zlkfs_zcbt"),
    ContentRow("智力开发", "超级方块", "cjfk.dll", "zlkfs_cjfk"),
    ContentRow("智力开发", "趣味九宫", "qwjg.dll", "zlkfs_qwjg"),
    ContentRow("智力开发", "益智游戏", "yzyx.dll", "zlkfs_yzyx"),
    ContentRow("经典诵读", "学唐诗", "xts.dll", "jdsds_xts"),
    ContentRow("经典诵读", "百家姓", "bjx.dll", "jdsds_bjx"),
    ContentRow("经典诵读", "三字经", "szj.dll", "jdsds_szj"),
    ContentRow("经典诵读", "弟子规", "dzg.dll", "jdsds_dzg"),
    ContentRow("娱乐综合", "中文儿歌", "zweg.dll", "ylzhs_zweg"),
    ContentRow("娱乐综合", "英文儿歌", "yweg.dll", "ylzhs_yweg"),
    ContentRow("娱乐综合", "幼儿谜语", "yemy.dll", "ylzhs_yemy"),
    ContentRow("娱乐综合", "学绕口令", "xrkl.dll", "ylzhs_xrkl"),
    ContentRow("娱乐综合", "儿童折纸", "etzz.dll", "ylzhs_etzz"),
    ContentRow("娱乐综合", "百科故事", "bkgs.dll", "ylzhs_bkgs"),
    ContentRow("娱乐综合", "成语故事", "cygs.dll", "ylzhs_cygs"),
    ContentRow("娱乐综合", "经典故事", "jdgs.dll", "ylzhs_jdgs"),
    ContentRow("娱乐综合", "童话故事", "thgs.dll", "ylzhs_thgs"),
    ContentRow("娱乐综合", "寓言故事", "yygs.dll", "ylzhs_yygs"),
    // The eight buttons the table above leaves open, named in the same pattern.
    ContentRow("语文学习", "成语词典", "cyzd.dll", "ywxxs_cyzd"),
    ContentRow("语文学习", "学汉字下", "xhzx.dll", "ywxxs_xhzx"),
    ContentRow("数学学习", "识别数字", "sbsz.dll", "sxxxs_sbsz"),
    ContentRow("数学学习", "高级算数", "gjss.dll", "sxxxs_gjss"),
    ContentRow("数学学习", "数学乐园", "sxly.dll", "sxxxs_sxly"),
    ContentRow("英语学习", "学习音标", "xxyb.dll", "yyxxs_xxyb"),
    ContentRow("英语学习", "英语乐园", "yyly.dll", "yyxxs_yyly"),
    ContentRow("智力开发", "高级拼图", "gjpt.dll", "zlkfs_gjpt"),
    ResourceRow("看图识物", "\xca\xb6\xce\xef", "识物"),
    ResourceRow("语文学习", "\xd3\xef\xce\xc4", "语文"),
    ResourceRow("数学学习", "\xca\xfd\xd1\xa7", "数学"),
    ResourceRow("英语学习", "\xd3\xa2\xd3\xef", "英语"),
    ResourceRow("智力开发", "\xd6\xc7\xc1\xa6", "智力"),
    ResourceRow("经典诵读", "\xcb\xd0\xb6\xc1", "诵读"),
    ResourceRow("娱乐综合", "\xd3\xe9\xc0\xd6", "娱乐"),
};

ModuleRow* ContentRowFor(const char* libraryFile) {
    for (ModuleRow& row : ModuleTable) {
        if (row.kind == ModuleKind::Content && Same(row.libraryFile, libraryFile)) return &row;
    }
    return nullptr;
}

ModuleRow* ContentRowForButton(const char* windowTitle, const char* caption) {
    for (ModuleRow& row : ModuleTable) {
        if (row.kind == ModuleKind::Content && Same(row.window, windowTitle) && Same(row.caption, caption))
            return &row;
    }
    return nullptr;
}

ModuleRow* ResourceRowFor(const char* windowTitle) {
    for (ModuleRow& row : ModuleTable) {
        if (row.kind == ModuleKind::Resource && Same(row.window, windowTitle)) return &row;
    }
    return nullptr;
}
