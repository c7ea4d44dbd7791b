#pragma once
// A server on 127.0.0.1 that records whatever a page sends it: every TCP connection (with
// the first line of what came, if anything came) and every UDP datagram, on free ports
// chosen when it starts. HTTP requests are answered "200 ok" (with CORS allowed), so that
// a page that may reach it sees its loads succeed.

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace fw::shell::test {

class RecordingServer {
public:
    RecordingServer() {
        tcp_.listen(QHostAddress::LocalHost);
        QObject::connect(&tcp_, &QTcpServer::newConnection, &tcp_, [this] { Accept(); });
        udp_.bind(QHostAddress::LocalHost);
        QObject::connect(&udp_, &QUdpSocket::readyRead, &udp_, [this] {
            while (udp_.hasPendingDatagrams()) {
                udp_.receiveDatagram();
                ++datagrams;
            }
        });
    }

    bool Listening() const { return tcp_.isListening() && udp_.state() == QUdpSocket::BoundState; }
    quint16 Port() const { return tcp_.serverPort(); }
    quint16 UdpPort() const { return udp_.localPort(); }
    // "http://127.0.0.1:PORT"
    QString Origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

    // Nothing came at all: no connection, no datagram.
    bool Untouched() const { return connections == 0 && datagrams == 0; }
    // A request whose first line holds `what` came.
    bool Saw(const QString& what) const {
        for (const QString& line : requests)
            if (line.contains(what)) return true;
        return false;
    }
    // Every connection that sent something sent an HTTP request (a TURN server would get
    // its binary messages).
    bool OnlyHttp() const {
        for (const QString& line : requests)
            if (!line.startsWith("GET ") && !line.startsWith("POST ") &&
                !line.startsWith("HEAD ") && !line.startsWith("OPTIONS "))
                return false;
        return true;
    }
    void Clear() {
        connections = datagrams = 0;
        requests.clear();
    }

    int connections = 0;
    int datagrams = 0;
    QStringList requests; // the first line of each connection that sent one

private:
    void Accept() {
        while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
            ++connections;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray seen = socket->readAll();
                if (socket->property("seen").toBool()) return;
                socket->setProperty("seen", true);
                const qsizetype end = seen.indexOf('\n');
                requests.append(QString::fromLatin1(seen.left(end < 0 ? 200 : end)).trimmed());
                if (seen.startsWith("GET ") || seen.startsWith("POST ") ||
                    seen.startsWith("HEAD ") || seen.startsWith("OPTIONS "))
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                  "Access-Control-Allow-Origin: *\r\nContent-Length: 2\r\n"
                                  "Connection: close\r\n\r\nok");
            });
        }
    }

    QTcpServer tcp_;
    QUdpSocket udp_;
};

} // namespace fw::shell::test
