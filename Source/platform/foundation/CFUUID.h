#pragma once
// New UUIDs, from the installed source (random ones unless a source is installed).

#include <QUuid>

#include <functional>

QUuid CFUUIDCreate();
using CFUUIDSource = std::function<QUuid()>;
// Replaces the source; a null source puts the random one back. Returns the one replaced.
CFUUIDSource CFUUIDInstallSource(CFUUIDSource source);
