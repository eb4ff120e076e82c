#pragma once
// The whole-run drivers' measure: a real click on a button, timed to the end of its handler
// (for a search, its final status), while a 5 ms timer records the longest stall of the event
// loop.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>

inline double timedClick(QWidget* button, qint64* worstGap)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    *worstGap = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        *worstGap = std::max(*worstGap, now - last);
        last = now;
    });
    probe.start();
    QTest::mouseClick(button, Qt::LeftButton);
    *worstGap = std::max(*worstGap, clock.elapsed() - last);
    return double(clock.nsecsElapsed()) / 1e6;
}
