#pragma once
// The options of the job drivers, given before the job:
//
//   --no-sync  end the write without fdatasync, as the peer tools do
//   --png      write the job's pixels as PNG, flattened as for JPEG, so that
//              they can be compared without the JPEG encoder's rounding

#include "fileSyncSwitch.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

struct JobOptions {
    bool png = false;
};

// Takes the options out of the arguments (the program's name first); an
// unknown one stays, for the usage check to refuse.
inline JobOptions takeJobOptions(QStringList& arguments)
{
    JobOptions options;
    for (;;) {
        const QString next = arguments.value(1);
        if (next == QLatin1String("--no-sync"))
            skipFileSyncs();
        else if (next == QLatin1String("--png"))
            options.png = true;
        else
            return options;
        arguments.removeAt(1);
    }
}

// Ends the job's process once its file is written, with its status, without
// tearing down the application: on its way out Qt's offscreen font database
// loads the whole font configuration, which no job needs and which took
// 0.1-0.7 s on a busy machine.
[[noreturn]] inline void endJob(bool written)
{
    std::fflush(nullptr);
    std::_Exit(written ? 0 : 1);
}
