#pragma once
// The seam to the desktop portal's wallpaper service
// (org.freedesktop.portal.Wallpaper on the session bus). Tests install one that
// records the files and answers as scripted, so they never reach a real bus.

#include <QString>

#include <memory>

class WallpaperPortal {
public:
    enum class Answer {
        Done,      // the portal set the picture
        Cancelled, // the user declined in the portal's own dialog
        Failed,    // no portal, no answer, or an error
        NoAnswer,  // what the desktop's tools go through did not answer in time (never the portal's answer)
    };

    virtual ~WallpaperPortal() = default;
    // Asks for the file to become the background of every desktop and waits for
    // the portal's answer.
    virtual Answer setWallpaperFile(const QString& path) = 0;

    static WallpaperPortal& current();
    static std::unique_ptr<WallpaperPortal> install(std::unique_ptr<WallpaperPortal> portal);
};

// Over the session bus, on a connection of its own made by the bus's address:
// the file goes over as an open descriptor, and the answer is the Response
// signal of the portal's request object.
class DBusWallpaperPortal : public WallpaperPortal {
public:
    Answer setWallpaperFile(const QString& path) override;
};
