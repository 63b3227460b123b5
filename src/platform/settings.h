// The program's built-in settings, handed to the main window as one value so tests can replace it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <chrono>

struct Settings {
    // HTTPS address of the download folder of the bridge files; a file's address is this plus its
    // name.
    QString base_url;
    // Expected SHA-256 of each bridge file, by file name, as lower-case hex.
    QMap<QString, QByteArray> bridge_digests;
    // HTTPS address of the placeholder icon and of the public app store.
    QString default_url;
    QString store_url;
    // Tests only: CA certificates (PEM file) trusted in place of the system's roots; empty in the
    // program, which then trusts the system's roots. Verification is never turned off.
    QString ca_file;
    // Pause after each phone listing.
    std::chrono::milliseconds poll_interval{3000};

    // The values built in when the program was configured.
    static Settings built_in();
};

// Parses "name=hex;name=hex" into a digest map; blank entries are skipped.
QMap<QString, QByteArray> parse_digest_list(const QString& list);
