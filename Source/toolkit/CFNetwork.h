#pragma once
// A small HTTP/1.1 client: one hand-built request per operation, sent over a
// socket on the main event loop while the application-modal window
// "networkdialog" shows what it does. One operation at a time.
//
// Settings (the preferences store), which the Flickr client keeps as well:
//   "network/timeoutMilliseconds"  how long the wait goes on without the server
//                                  accepting or sending a byte; 60000 by default.
//   "network/deadlineMilliseconds" how long a whole request may take, however
//                                  busy the server keeps it; 600000 by default.
//   "network/maximumReplyBytes"    the largest reply taken; beyond it the transfer
//                                  fails. 16 MiB by default.
//
// Replies are every byte the server sent, status line and headers included; a
// chunked body is handed out decoded. Null buffers stand for "no reply".

#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <QByteArray>
#include <QHostInfo>
#include <QString>

inline constexpr const char* kNetworkTimeoutKey = "network/timeoutMilliseconds";
inline constexpr const char* kNetworkDeadlineKey = "network/deadlineMilliseconds";
inline constexpr const char* kNetworkMaximumReplyKey = "network/maximumReplyBytes";

inline constexpr qint64 kNetworkDefaultTimeoutMs = 60000;
inline constexpr qint64 kNetworkDefaultDeadlineMs = 600000;
inline constexpr qint64 kNetworkDefaultMaximumReply = 16 * 1024 * 1024;

// A positive number from the settings, else the default.
qint64 CFNetworkSetting(const char* key, qint64 fallback);

// TLS with the peer's certificate verified, or plain TCP for a host the caller
// names as trusted without it (such as a local server).
enum class CFNetworkTransport { Tls, Plain };

// A host or path holding a control character (CR, LF, ...) makes no request.
QByteArray CFNETWORK_DOHTTPGET(const Str255& host, SInt16 port, const Str255& path,
                               CFNetworkTransport transport = CFNetworkTransport::Tls);
QByteArray CFNETWORK_DOHTTPPOST(const Str255& host, SInt16 port, const Str255& path, const QByteArray& body,
                                const Str255& boundary, CFNetworkTransport transport = CFNetworkTransport::Tls);
// The reply is null on failure; every failure but a missing stream has told the user.
void CFNETWORK_DOHTTPOPERATION(const Str255& host, SInt16 port, const QByteArray& request, QByteArray& reply,
                               CFNetworkTransport transport = CFNetworkTransport::Tls);
bool CFNETWORK_RESOLVEHOST(const QString& name, QHostInfo& host, bool ownWindow);
// From the first "<?xml" (any case) to the end; null when there is none.
QByteArray CFNETWORK_GETXMLFROMRESPONSE(const QByteArray& reply);

// The progress window.
void CFNETWORK_INITNETWORKDIALOG(const Str255& status);
void CFNETWORK_INITNETWORKDIALOGWITHMETER(const Str255& status, SInt32 maximum);
// An empty status leaves the shown one.
void CFNETWORK_WAITFORNETWORK(const Str255& status);
void CFNETWORK_UPDATENETWORKDIALOG(SInt32 value);
void CFNETWORK_SETNETWORKSTATUS(const Str255& status, bool showBar);
void CFNETWORK_CLOSENETWORKDIALOG();
// Runs a modal wait on the window "contacting"; the status is not shown.
void CFNETWORK_SHOWNETWORKDIALOG(const Str255& status);

// The last item hit of the progress window: 0 while waiting, 1 "ok  ", 2 "not!", -1 another command.
SInt16 CFNETWORK_ITEMHIT();
