// Per-test folders, waiting on the event loop, and files: the helpers of every test. Those of tests
// that build widgets are in fixtures_gui.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/settings.h"
#include "support/qt_print.h"

class HttpsServer;

// A fresh program folder (its path holds a space) and a fresh per-user folder for each test,
// handed to a main window as folders(). XDG_CONFIG_HOME and APPDATA point into them for the test's
// duration, for the program's own start-up in a child process.
class FreshFolders : public ::testing::Test {
  protected:
    void SetUp() override;

    QString program_dir() const { return m_program_dir; }
    QString bin_dir() const;
    // The placeholder picture beside the program, default.png.
    QString placeholder_file() const;
    QString config_dir() const { return m_config_dir; }
    QString root() const { return m_root.path(); }
    // The per-user folder: quorvel_fonwick under the configuration folder, made by the first
    // save into it. The blocked list and the icon cache lie in it.
    QString user_data_dir() const { return user_data_dir_under(m_config_dir); }
    QString blocked_list_file() const;
    QString icon_cache_dir() const;
    QString cached_icon_file(const QString& package) const;
    // The program folder and the per-user folder.
    Folders folders() const;
    // The per-user folder the program forms under the configuration folder `config_home`.
    static QString user_data_dir_under(const QString& config_home);

    // Settings pointing nowhere: an unreachable download folder and no digests.
    static Settings offline_settings();

  private:
    QTemporaryDir m_root;
    QString m_program_dir;
    QString m_config_dir;
};

// Runs the event loop until `done` holds or `limit` passes; returns whether it holds.
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

// Lets the event loop run the hand-offs already queued.
void drain_events();

// Writes `data` to `path`, creating folders; fails the test when that is impossible.
void write_file(const QString& path, const QByteArray& data);

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray read_file(const QString& path);

// The path of every request `server` received, in order.
QStringList requested_paths(const HttpsServer& server);
