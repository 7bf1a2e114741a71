#pragma once
// The Flickr sign-in and privacy level that the upload command reads and
// changes. The application keeps them in its preferences record and hands its
// keeper down at start-up; until then they live in memory for the session.

#include "platform/core/MacTypes.h"

#include <QString>

#include <memory>

struct FlickrAccount {
    bool authorized = false;
    QString token;
    QString userName;
    // The privacy level last chosen for an upload.
    SInt16 view = 1;
};

class FlickrAccountKeeper {
public:
    virtual ~FlickrAccountKeeper() = default;
    virtual FlickrAccount account() const = 0;
    // Takes the account in memory and, with save, makes it last.
    virtual void keep(const FlickrAccount& account, bool save) = 0;

    static FlickrAccountKeeper& current();
    // Replaces the keeper; returns the one it replaced.
    static std::unique_ptr<FlickrAccountKeeper> install(std::unique_ptr<FlickrAccountKeeper> keeper);
};
