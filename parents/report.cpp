// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "activity_names.h"
#include "kit/record.h"

namespace parents {
namespace {

const ActivityName* find(const QString& id) {
    const QByteArray utf8 = id.toUtf8();
    for (const ActivityName& a : kActivityNames)
        if (utf8 == a.id) return &a;
    return nullptr;
}

qint64 startOf(QDate day) { return QDateTime(day, QTime(0, 0)).toSecsSinceEpoch(); }

}  // namespace

QString activityTitle(const QString& id) {
    const ActivityName* a = find(id);
    return a ? QString::fromUtf8(a->title) : id;
}

QString activitySubject(const QString& id) {
    const ActivityName* a = find(id);
    return a ? QString::fromUtf8(a->subject) : QStringLiteral("其他");
}

double axisStep(double largest) {
    double step = 1;
    for (int k = 0; std::ceil(largest / step) > 5 && step < 1e12; ++k) step *= k % 3 == 1 ? 2.5 : 2;
    return step;
}

QChart* makeBarChart(const QString& title, const QStringList& categories,
                     const std::vector<std::pair<QString, std::vector<double>>>& sets, const QString& unit) {
    auto* series = new QBarSeries;
    double most = 1;
    for (const auto& [name, values] : sets) {
        auto* set = new QBarSet(name);
        for (double v : values) {
            *set << v;
            most = std::max(most, v);
        }
        series->append(set);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    // The unit beside the title rather than up the axis: Chinese turned on its side is hard to read.
    chart->setTitle(unit.isEmpty() ? title : title + QStringLiteral("（") + unit + QStringLiteral("）"));
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // Whole numbers at a round step: a "nice" range of 0–2 minutes put marks at 0.5 and printed them
    // as 0, 0, 1, 1, 2.
    const double step = axisStep(most);
    auto* y = new QValueAxis;
    y->setRange(0, step * std::max(1.0, std::ceil(most / step)));
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(sets.size() > 1);
    return chart;
}

QString duration(qint64 seconds) {
    // A day without play reads as none, not as "less than a minute".
    if (seconds <= 0) return QStringLiteral("0 分");
    const qint64 minutes = seconds / 60;
    if (minutes == 0) return QStringLiteral("不到 1 分");
    if (minutes < 60) return QStringLiteral("%1 分").arg(minutes);
    return QStringLiteral("%1 小时 %2 分").arg(minutes / 60).arg(minutes % 60);
}

Summary summarize(const kit::Record& record, QDate from, QDate to) {
    Summary s;
    s.from = from;
    s.to = to;
    std::map<QString, ActivityLine> lines;
    auto line = [&](const QString& id) -> ActivityLine& {
        ActivityLine& l = lines[id];
        if (l.id.isEmpty()) {
            l.id = id;
            l.title = activityTitle(id);
            l.subject = activitySubject(id);
        }
        return l;
    };
    std::map<QDate, qint64> byDay;
    for (const kit::DayTime& d : record.days(from, to)) {
        line(d.activity).seconds += d.seconds;
        s.secondsBySubject[activitySubject(d.activity)] += d.seconds;
        byDay[d.day] += d.seconds;
        s.seconds += d.seconds;
    }
    for (QDate d = from; d <= to; d = d.addDays(1)) s.secondsByDay.emplace_back(d, byDay[d]);
    const qint64 begin = startOf(from), end = startOf(to.addDays(1));
    std::map<QString, std::map<QString, GameLine>> games;  // activity -> game -> line
    for (const kit::RoundRow& r : record.rounds(begin, end)) {
        ActivityLine& l = line(r.activity);
        GameLine* g = nullptr;
        if (!r.game.isEmpty()) {
            g = &games[r.activity][r.game];
            g->name = r.game;
            g->seconds += std::max<qint64>(0, r.ended - r.started);
        }
        if (r.finished) {
            l.rounds += 1;
            s.rounds += 1;
            if (g) g->rounds += 1;
        }
        l.stars += r.stars;
        l.right += r.right;
        l.wrong += r.wrong;
        s.stars += r.stars;
        if (g) {
            g->stars += r.stars;
            g->right += r.right;
            g->wrong += r.wrong;
        }
    }
    for (auto& [id, byName] : games) {
        ActivityLine& l = line(id);
        for (auto& [name, g] : byName) {
            if (record.hasStanding(id, name)) g.highest = record.standing(id, name).highest;
            l.games.push_back(g);
        }
        std::stable_sort(l.games.begin(), l.games.end(),
                         [](const GameLine& a, const GameLine& b) { return a.seconds > b.seconds; });
    }
    for (const QString& id : record.activities()) {
        QStringList kept{QString()};
        kept += record.games(id);
        for (const QString& game : kept) {
            const QString where =
                game.isEmpty() ? activityTitle(id) : activityTitle(id) + QStringLiteral("·") + game;
            for (const kit::ItemStats& item : record.itemStats(id, game)) {
                if (item.last < begin || item.last >= end) continue;
                const QString label = QStringLiteral("%1（%2）").arg(item.item, where);
                if (item.mastered()) s.mastered << label;
                if (item.oftenMissed()) s.oftenMissed << label;
            }
        }
    }
    for (auto& [id, l] : lines) s.activities.push_back(l);
    std::stable_sort(s.activities.begin(), s.activities.end(),
                     [](const ActivityLine& a, const ActivityLine& b) { return a.seconds > b.seconds; });
    s.saveFailed = record.lastFailedSave() > 0 || record.saveFailed();
    s.setAside = record.meta(QStringLiteral("set_aside"));
    return s;
}

QString activityTableHtml(const Summary& s) {
    QString h = QStringLiteral("<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">");
    h += QStringLiteral(
        "<tr><th>活动</th><th>科目</th><th>时间</th><th>轮数</th><th>星星</th><th>答对</th>"
        "<th>答错</th><th>最高关</th></tr>");
    // An activity and each game inside it (indented under it) take the same columns.
    const auto row = [](const QString& name, const QString& subject, qint64 seconds, int rounds, int stars,
                        int right, int wrong, const QString& highest) {
        return QStringLiteral(
                   "<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td><td>%8</"
                   "td>"
                   "</tr>")
            .arg(name, subject, duration(seconds))
            .arg(rounds)
            .arg(stars)
            .arg(right)
            .arg(wrong)
            .arg(highest);
    };
    for (const ActivityLine& a : s.activities) {
        h += row(a.title.toHtmlEscaped(), a.subject.toHtmlEscaped(), a.seconds, a.rounds, a.stars, a.right,
                 a.wrong, QString());
        for (const GameLine& g : a.games)
            h += row(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;· ") + g.name.toHtmlEscaped(), QString(),
                     g.seconds, g.rounds, g.stars, g.right, g.wrong,
                     g.highest > 0 ? QStringLiteral("第 %1 关").arg(g.highest) : QString());
    }
    return h + QStringLiteral("</table>");
}

QString reportHtml(const Summary& s) {
    const QString span = s.from == s.to
                             ? s.from.toString(QStringLiteral("yyyy年M月d日"))
                             : s.from.toString(QStringLiteral("yyyy年M月d日")) + QStringLiteral(" 至 ") +
                                   s.to.toString(QStringLiteral("yyyy年M月d日"));
    QString h;
    h += QStringLiteral("<html><head><meta charset=\"utf-8\"><title>学习报告</title></head><body>");
    h += QStringLiteral("<h1>学习报告</h1><p>%1</p>").arg(span.toHtmlEscaped());
    h += QStringLiteral("<p>一共玩了 <b>%1</b>，完成 <b>%2</b> 轮，得到 <b>%3</b> 颗星。</p>")
             .arg(duration(s.seconds))
             .arg(s.rounds)
             .arg(s.stars);
    if (s.saveFailed)
        h += QStringLiteral(
            "<p><i>注意：有一次学习记录没能保存（可能是磁盘满了），那段时间的记录可能不全。</i></p>");
    h += QStringLiteral("<h2>各科时间</h2><table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">");
    h += QStringLiteral("<tr><th>科目</th><th>时间</th></tr>");
    for (const auto& [subject, seconds] : s.secondsBySubject)
        h +=
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(subject.toHtmlEscaped(), duration(seconds));
    h +=
        QStringLiteral("</table><h2>每天的时间</h2><table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">");
    h += QStringLiteral("<tr><th>日期</th><th>时间</th></tr>");
    for (const auto& [day, seconds] : s.secondsByDay)
        h += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                 .arg(day.toString(QStringLiteral("M月d日")), duration(seconds));
    h += QStringLiteral("</table><h2>各个活动</h2>");
    h += activityTableHtml(s);
    auto list = [&h](const QString& title, const QStringList& items, const QString& none) {
        h += QStringLiteral("<h2>%1</h2><p>").arg(title);
        h += items.isEmpty() ? none : items.join(QStringLiteral("、")).toHtmlEscaped();
        h += QStringLiteral("</p>");
    };
    list(QStringLiteral("已经掌握"), s.mastered, QStringLiteral("（还没有）"));
    list(QStringLiteral("常常答错，可以多练练"), s.oftenMissed, QStringLiteral("（没有）"));
    h += QStringLiteral("</body></html>");
    return h;
}

std::vector<QChart*> overviewCharts(const Summary& s) {
    std::vector<QChart*> out;
    if (!s.secondsBySubject.empty()) {
        QStringList subjects;
        std::vector<double> minutes;
        for (const auto& [subject, seconds] : s.secondsBySubject) {
            subjects << subject;
            minutes.push_back(double(seconds) / 60.0);
        }
        out.push_back(makeBarChart(QStringLiteral("各科时间"), subjects, {{QStringLiteral("分钟"), minutes}},
                                   QStringLiteral("分钟")));
        if (s.secondsByDay.size() > 1 && s.secondsByDay.size() <= 31) {
            const QStringList week{"一", "二", "三", "四", "五", "六", "日"};
            QStringList days;
            std::vector<double> perDay;
            for (const auto& [day, seconds] : s.secondsByDay) {
                days << (s.secondsByDay.size() == 7 ? QStringLiteral("周") + week[day.dayOfWeek() - 1]
                                                    : day.toString(QStringLiteral("M/d")));
                perDay.push_back(double(seconds) / 60.0);
            }
            out.push_back(makeBarChart(QStringLiteral("每天的时间"), days, {{QStringLiteral("分钟"), perDay}},
                                       QStringLiteral("分钟")));
        }
    }
    if (!s.activities.empty()) {
        QStringList names;
        std::vector<double> rounds, stars;
        for (size_t i = 0; i < s.activities.size() && i < 10; ++i) {
            names << s.activities[i].title;
            rounds.push_back(s.activities[i].rounds);
            stars.push_back(s.activities[i].stars);
        }
        out.push_back(makeBarChart(QStringLiteral("各个活动的轮数和星星"), names,
                                   {{QStringLiteral("轮数"), rounds}, {QStringLiteral("星星"), stars}},
                                   QString()));
    }
    return out;
}

bool writeHtml(const Summary& summary, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = reportHtml(summary).toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

namespace {

// A chart drawn into an image at twice its size, so its words print sharp.
QImage chartImage(QChart* chart, QSizeF size) {
    QGraphicsScene scene;
    scene.addItem(chart);  // the scene owns it from here
    chart->resize(size);
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    scene.render(&p, QRectF(QPointF(), size), QRectF(QPointF(), size));
    return image;
}

// The window's charts for the report.
std::vector<QImage> reportCharts(const Summary& s) {
    std::vector<QImage> out;
    for (QChart* chart : overviewCharts(s)) out.push_back(chartImage(chart, QSizeF(560, 230)));
    return out;
}

}  // namespace

bool writePdf(const Summary& summary, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("学习报告"));
    writer.setCreator(QStringLiteral("家长中心"));
    QTextDocument doc;
    // The same report as the file for a browser, with the window's charts after the totals (the
    // images are handed over once the text is set, which would clear them).
    QString html = reportHtml(summary);
    QString charts;
    const std::vector<QImage> images = reportCharts(summary);
    for (size_t i = 0; i < images.size(); ++i)
        charts += QStringLiteral("<p><img src=\"kalindo-chart:%1\" width=\"%2\"></p>")
                      .arg(i)
                      .arg(writer.width() * 3 / 4);
    html.insert(std::max<qsizetype>(0, html.indexOf(QStringLiteral("<h2>"))), charts);
    doc.setHtml(html);
    for (size_t i = 0; i < images.size(); ++i)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kalindo-chart:%1").arg(i)),
                        images[i]);
    doc.setPageSize(QSizeF(writer.width(), writer.height()));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // 11 points on paper: the document lays out in the writer's device pixels.
    font.setPixelSize(writer.resolution() * 11 / 72);
    doc.setDefaultFont(font);
    doc.print(&writer);
    return QFile(path).size() > 0;
}

}  // namespace parents
