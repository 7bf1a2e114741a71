#pragma once
// A device under an encoder library that writes and seeks through callbacks.
// After the first failure nothing touches the device again: a later seek that
// worked would clear the device's error, which says why the write failed.

#include "platform/core/WriteFailure.h"

#include <QIODevice>

struct DeviceSink {
    QIODevice& device;
    bool failed = false;

    bool write(const char* data, qint64 size)
    {
        failed = failed || !writeWhole(device, data, size);
        return !failed;
    }
    bool seek(qint64 position)
    {
        failed = failed || !device.seek(position);
        return !failed;
    }
};
