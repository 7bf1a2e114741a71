#pragma once
// The files of one request (a command line, a drop, an open panel, a folder
// walk) that did not open, told in one alert once the request is done rather
// than one alert per file. One file gets its own headline and its reason;
// several are listed by name with their reasons.

#include "platform/foundation/NSError.h"

#include <QString>

#include <vector>

class QWidget;

class FileOpenReport {
public:
    enum class Kind { Picture, Document };

    // name: as the user should see it (a file name, or a path below a folder
    // that was walked).
    void add(const QString& name, const QString& reason, Kind kind = Kind::Picture);
    void addDocument(const QString& name, const NSError& error);
    bool isEmpty() const { return entries_.empty(); }
    // One alert (a sheet on the window when given) for all that was added,
    // which is then forgotten; nothing when nothing was added.
    void present(QWidget* sheetWindow = nullptr);

    // Names listed in one alert; the rest are counted.
    static constexpr int kMaxListed = 12;

private:
    struct Entry {
        QString name;
        QString reason;
        Kind kind;
    };
    std::vector<Entry> entries_;
};
