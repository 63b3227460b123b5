// One blocking HTTPS GET on libcurl: the whole body in memory, or an error that says why not.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

// The request did not give a body: no connection, TLS refused, a non-https redirect, a status
// outside 200-299, a body cut short, stalled, past the deadline or longer than the bound. The
// text describes the cause for the log.
class HttpsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HttpsOptions {
    // PEM file of the CA certificates to trust instead of the system's roots; empty: the system's.
    QString ca_file;
    // Longest wait for the connection (TCP and TLS), and for each further byte of the answer,
    // timed from the last byte received.
    std::chrono::milliseconds connect_timeout{5000};
    std::chrono::milliseconds read_timeout{5000};
    // Longest time for the whole request, redirects included; none: only the waits bound it.
    std::optional<std::chrono::milliseconds> deadline;
    // Largest body accepted, in bytes; a longer answer is stopped and fails. 0: no bound.
    qsizetype max_body = 0;
};

// GETs `url` (https only, for the request and for every redirect it follows), verifying the
// server's certificate and host name, with "User-Agent: Mozilla/5.0" as the one added header.
// Connections stay open for later requests of any thread that trust the same CA file.
QByteArray https_get(const QString& url, const HttpsOptions& options = {});
