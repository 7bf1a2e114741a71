#pragma once
// The process's memory figures, for benchmarks that report them.

#include <QByteArray>
#include <QFile>
#include <QString>

// Resets the peak, so that each run reports its own.
inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// One of the process's memory figures ("VmHWM", "VmSize"…) in kilobytes (0 where the system does not tell).
inline double processKilobytes(const QByteArray& figure)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(figure + ':'))
            return line.mid(figure.size() + 1).trimmed().split(' ').first().toDouble();
    return 0;
}

// The peak since the last reset, in megabytes.
inline double peakMegabytes() { return processKilobytes("VmHWM") / 1024; }
