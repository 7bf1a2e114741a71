#pragma once
// The options of the job drivers, given before the job:
//
//   --no-sync  end the write without fdatasync, as the peer tools do
//   --png      write the job's pixels as PNG, flattened as for JPEG, so that
//              they can be compared without the JPEG encoder's rounding

#include "fileSyncSwitch.h"

#include <QStringList>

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
