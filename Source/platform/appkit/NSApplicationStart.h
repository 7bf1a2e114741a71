#pragma once
// Making the application object. Without a desktop session Qt ends the
// process with an abort and a message about its platform plugins; here the
// user reads one line saying what is needed instead, and the exit status is 1.

#include <QApplication>

#include <memory>

std::unique_ptr<QApplication> NSApplicationCreate(int& argc, char** argv);

// What the process needs before anything is written, done first by
// NSApplicationCreate: a write past a file-size limit (ulimit -f) fails with
// its reason, "File too large", rather than ending the program by SIGXFSZ.
void NSApplicationPrepareProcess();
