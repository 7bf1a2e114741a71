#pragma once
// A stand-in for the Flickr service on 127.0.0.1: it reads each HTTP request
// (GET or multipart POST), recomputes its signature with the shared secret,
// records it and answers as the service does. Every method has a usable answer
// unless a test gives another one.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>

class QTcpSocket;

struct FlickrRequest {
    QByteArray raw;  // request line, headers and body as they came
    QByteArray head; // request line and headers
    QByteArray body;
    QString method;                // "flickr.auth.getFrob", ..., or "upload"
    QMap<QString, QString> fields; // query or form fields, decoded
    QString fileName;              // the photo part's file name as sent
    QByteArray photo;
    bool signatureValid = false;
    QByteArray header(const QByteArray& name) const;
};

class FakeFlickrService {
public:
    explicit FakeFlickrService(QString secret);
    quint16 port() const { return server_.serverPort(); }

    // The service's answer body for a method; methods without one get the
    // defaults below. A method in held is never answered.
    QMap<QString, QByteArray> replies;
    QSet<QString> held;
    // Called with each request once it is recorded.
    std::function<void(const FlickrRequest&)> onRequest;
    QList<FlickrRequest> requests;
    QStringList methods() const;

    // The signature check the service applies to a set of fields.
    bool signatureValid(QMap<QString, QString> fields) const;

    static QByteArray ok(const QByteArray& content);
    static QByteArray fail(int code);

private:
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, FlickrRequest request);

    QString secret_;
    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> pending_;
};
