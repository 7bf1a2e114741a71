#pragma once
// A program started for a hand-off and watched for a while, without the
// calling thread ever waiting for it. It runs in the user's environment, in a
// session of its own (a terminal's hang-up or interrupt meant for this program
// does not reach it), reading nothing, its standard error kept in a file of
// its own. When it cannot start, `failed` is told at once; when it ends with a
// failure before the watch is over, `failed` is told on the calling thread's
// event loop, the reason taken from the last lines it wrote. One still running
// then is left to run: what it writes from then on goes to that file, which no
// one reads and nothing can fill, and it is reaped when it ends. Nothing here
// ever kills it. Called on a thread with an event loop (the main thread).

#include "platform/services/Launcher.h"

#include <QString>
#include <QStringList>

#include <chrono>

void startWatched(const QString& program, const QStringList& arguments, std::chrono::milliseconds watch,
                  const LaunchFailed& failed);

// How many programs started so are still watched.
int watchedStarts();
