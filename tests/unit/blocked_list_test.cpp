/*
 * Tests the blocked list, a JSON array of package names in the per-user folder. save_blocked_list
 * rewrites it under a lock file and load_blocked_list reads it back as a set. The tests check the
 * exact bytes: sorted, without repeats, escaped to ASCII. Broken content, FIFOs, links, folders
 * and an unknown folder read as empty, and saves to them fail without changing them. Saves from
 * several threads, or from separate copies of the program started with QProcess, lose no name, and
 * an ended copy's lock is taken over.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/blocked_list.h"
#include "platform/platform.h"
#include "support/fixtures.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A per-user folder that does not exist yet, inside fresh folders.
class BlockedList : public FreshFolders {
  protected:
    // The lock file sits beside the list, named after it with .lock added.
    QString lock_file() const { return blocked_list_file() + u".lock"_s; }
};

// The text of the error that saving `pkg` ends with; empty when the save succeeds.
std::string save_error(const QString& data_dir, const QString& pkg,
                       std::chrono::milliseconds lock_wait = BLOCKED_LIST_LOCK_WAIT) {
    try {
        save_blocked_list(data_dir, pkg, lock_wait);
    } catch (const BlockedListError& e) {
        // save_blocked_list reports failure by throwing BlockedListError; this turns that into its
        // text.
        return e.what();
    }
    return {};
}

TEST_F(BlockedList, ReadingWithoutFolderGivesNothingAndCreatesNothing) {
    EXPECT_TRUE(load_blocked_list(user_data_dir()).isEmpty());
    // Reading must not create the per-user folder.
    EXPECT_FALSE(QFileInfo::exists(user_data_dir()));
}

TEST_F(BlockedList, FirstSaveCreatesFolderAndExactBytes) {
    save_blocked_list(user_data_dir(), u"com.example.one"_s);
    // A single name is written with no spaces and no trailing newline.
    EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.example.one"])"));
    EXPECT_EQ(load_blocked_list(user_data_dir()), QSet<QString>{u"com.example.one"_s});
}

TEST_F(BlockedList, ThreeSavesGiveOneLineOfThreeNamesAndRepeatsChangeNothing) {
    for (const char* name : {"com.b", "com.c", "com.a", "com.b"})
        save_blocked_list(user_data_dir(), QString::fromLatin1(name));
    // Four saves, one of them a repeat, give three names sorted and joined by ", ".
    EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.a", "com.b", "com.c"])"));
}

TEST_F(BlockedList, ZeroBytesOrNonJsonReadAsEmptyAndAreReplacedBySave) {
    for (const QByteArray& content :
         {QByteArray(), QByteArray("not json ["), QByteArray("\xff\xfe")}) {
        write_file(blocked_list_file(), content);
        EXPECT_TRUE(load_blocked_list(user_data_dir()).isEmpty());
        save_blocked_list(user_data_dir(), u"com.new"_s);
        EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.new"])"));
    }
}

TEST_F(BlockedList, JsonValuesOtherThanAnArrayOfStrings) {
    using Names = QSet<QString>;
    // Values that are not strings are dropped and the repeated "a" is merged. An object is valid
    // JSON of the wrong shape and gives an empty set, while truncated JSON gives nullopt;
    // surrounding whitespace is allowed.
    EXPECT_EQ(decode_blocked_list(R"(["a", 5, null, "b", "a"])"), Names({"a", "b"}));
    EXPECT_EQ(decode_blocked_list(R"({"a": 1})"), Names());
    EXPECT_EQ(decode_blocked_list(" [\"a\"]\n"), Names({"a"}));
    EXPECT_EQ(decode_blocked_list("[\"a\""), std::nullopt);
}

TEST_F(BlockedList, JsonEscapesGiveAsciiAndReadBack) {
    const QString odd =
        u"q\"b\\s\b\f\n\r\t\x01\x7f"_s + QChar(0xe9) + QString::fromUcs4(U"\U0001F600");
    const QByteArray bytes = encode_blocked_list({odd});
    EXPECT_EQ(bytes, QByteArray(R"(["q\"b\\s\b\f\n\r\t\u0001\u007f\u00e9\ud83d\ude00"])"));
    EXPECT_EQ(decode_blocked_list(bytes), QSet<QString>{odd});
}

TEST_F(BlockedList, FileThatCannotBeReadIsNotReplaced) {
    // A file that exists but cannot be read makes the save throw rather than replace it. An
    // invalid file is replaced by a list of just the new name.
    StoredList busy{StoredList::State::unreadable, {}, u"held by another program"_s};
    EXPECT_THROW(names_to_save(busy, u"com.x"_s), BlockedListError);
    StoredList broken{StoredList::State::invalid, {}, {}};
    EXPECT_EQ(names_to_save(broken, u"com.x"_s), QSet<QString>{"com.x"});
}

#ifdef Q_OS_UNIX
// Whether `work` ends within 20 s. If not, a writer opens the FIFO at `fifo`, so that a reader
// stuck in open() goes on and the test ends with a failure rather than a hang.
template <typename T>
bool ends_without_waiting_on(const QByteArray& fifo, std::future<T>& work) {
    // If the work is done within 20 s, no writer is opened.
    if (work.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    // O_NONBLOCK keeps this open from waiting itself; if a reader is stuck in open() on the FIFO,
    // it lets that reader go on.
    const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    return false;
}

bool is_fifo(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO cannot be read as a list by anyone, root included: opening it would wait for a writer.
TEST_F(BlockedList, FifoInPlaceOfTheListReadsEmptyWithoutWaitingAndSaveFailsAndKeepsIt) {
    ASSERT_TRUE(QDir().mkpath(user_data_dir()));
    const QByteArray fifo = QFile::encodeName(blocked_list_file());
    // A FIFO readable and writable by the owner only takes the list's place.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    auto read =
        std::async(std::launch::async, [this] { return load_blocked_list(user_data_dir()); });
    ASSERT_TRUE(ends_without_waiting_on(fifo, read)) << "reading the list waited on the FIFO";
    EXPECT_TRUE(read.get().isEmpty());

    EXPECT_THAT(save_error(user_data_dir(), u"com.new"_s),
                testing::HasSubstr("it is not a regular file"));
    // The failed save leaves the FIFO in place.
    EXPECT_TRUE(is_fifo(fifo));
}

// QLockFile reads a lock file that it finds, to see whether its process still runs.
TEST_F(BlockedList, FifoInPlaceOfTheLockFileFailsTheSaveWithoutWaiting) {
    write_file(blocked_list_file(), R"(["com.old"])");
    const QByteArray fifo = QFile::encodeName(lock_file());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    auto save = std::async(std::launch::async,
                           [this] { return save_error(user_data_dir(), u"com.new"_s); });
    ASSERT_TRUE(ends_without_waiting_on(fifo, save)) << "the save waited on the FIFO";
    // The error names the lock file's full path.
    EXPECT_THAT(save.get(), testing::HasSubstr("lock file " + lock_file().toStdString() +
                                               " cannot be used: it is not a regular file"));
    // The list is left as it was.
    EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.old"])"));
    EXPECT_TRUE(is_fifo(fifo));
}

// A link in place of the list, whether to a file elsewhere or to nothing, is neither followed
// by a save nor replaced by one.
TEST_F(BlockedList, LinkInPlaceOfTheListReadsEmptyAndSaveFailsAndChangesNothing) {
    ASSERT_TRUE(QDir().mkpath(user_data_dir()));
    const QString outside = QDir(root()).filePath(u"notes.txt"_s);
    // One pass with a link to an existing file and one with a dangling link.
    for (const bool target_exists : {true, false}) {
        SCOPED_TRACE(target_exists ? "link to a regular file" : "dangling link");
        QFile::remove(blocked_list_file());
        QFile::remove(outside);
        if (target_exists) write_file(outside, "unrelated notes\n");
        // QFile::link takes the target first and the link's own path second.
        ASSERT_TRUE(QFile::link(outside, blocked_list_file()));

        EXPECT_TRUE(load_blocked_list(user_data_dir()).isEmpty());
        EXPECT_THAT(save_error(user_data_dir(), u"com.block.one"_s),
                    testing::HasSubstr("it is not a regular file"));

        const QFileInfo link(blocked_list_file());
        EXPECT_TRUE(link.isSymLink());
        // The link still points outside, and the file there keeps its content, or stays absent.
        EXPECT_EQ(link.symLinkTarget(), outside);
        EXPECT_EQ(QFileInfo::exists(outside), target_exists);
        if (target_exists) {
            EXPECT_EQ(read_file(outside), QByteArray("unrelated notes\n"));
        }
    }
}
#endif

TEST_F(BlockedList, PathThatIsAFolderReadsEmptyAndSaveFails) {
    // A folder at the list's path.
    ASSERT_TRUE(QDir().mkpath(blocked_list_file()));
    EXPECT_TRUE(load_blocked_list(user_data_dir()).isEmpty());
    EXPECT_THROW(save_blocked_list(user_data_dir(), u"com.new"_s), BlockedListError);
    EXPECT_TRUE(QFileInfo(blocked_list_file()).isDir());
}

TEST_F(BlockedList, UnknownFolderReadsEmptyAndSaveFails) {
    // nullopt stands for a per-user folder that could not be worked out.
    EXPECT_TRUE(load_blocked_list(std::nullopt).isEmpty());
    EXPECT_THROW(save_blocked_list(std::nullopt, u"com.x"_s), BlockedListError);
}

TEST_F(BlockedList, ConcurrentSavesLoseNoNameAndReadersSeeWholeFiles) {
    // Six threads of 25 saves each must leave 150 names.
    constexpr int savers = 6, names_each = 25;
    std::atomic<bool> done{false};
    std::atomic<int> bad_reads{0}, shrunk{0};
    std::thread reader([&] {
        qsizetype seen = 0;
        while (!done) {
            // Straight from the file, without the lock: a rewrite must never show half-done.
            if (QFileInfo::exists(blocked_list_file()) &&
                !decode_blocked_list(read_file(blocked_list_file())))
                ++bad_reads;
            const qsizetype now = load_blocked_list(user_data_dir()).size();
            if (now < seen) ++shrunk;
            seen = now;
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < savers; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < names_each; ++i)
                save_blocked_list(user_data_dir(), u"com.t%1.n%2"_s.arg(t).arg(i));
        });
    }
    for (std::thread& t : threads) t.join();
    done = true;
    reader.join();

    EXPECT_EQ(load_blocked_list(user_data_dir()).size(), savers * names_each);
    EXPECT_EQ(bad_reads.load(), 0);
    EXPECT_EQ(shrunk.load(), 0);
}

// Another copy of the program (tests/support/blocked_list_copy.cpp) with `arguments`.
void start_copy(QProcess& copy, const QStringList& arguments) {
    // FONWICK_BLOCKED_LIST_COPY names the copy's executable; 20 s is allowed for it to start.
    copy.start(QStringLiteral(FONWICK_BLOCKED_LIST_COPY), arguments);
    ASSERT_TRUE(copy.waitForStarted(20'000)) << copy.errorString().toStdString();
}

TEST_F(BlockedList, TwoCopiesSavingAtOnceLoseNoName) {
    // Two copies of 200 saves each must leave 400 names, com.copy0.0 to com.copy1.199.
    constexpr int names_each = 200;
    std::array<QProcess, 2> copies;
    for (std::size_t c = 0; c < copies.size(); ++c) {
        start_copy(copies[c], {u"save"_s, user_data_dir(), u"com.copy%1"_s.arg(c),
                               QString::number(names_each)});
    }
    for (QProcess& copy : copies) {
        // Up to 240 s for each copy's 200 locked saves.
        ASSERT_TRUE(copy.waitForFinished(240'000));
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    }

    QSet<QString> want;
    for (std::size_t c = 0; c < copies.size(); ++c) {
        for (int i = 0; i < names_each; ++i) want.insert(u"com.copy%1.%2"_s.arg(c).arg(i));
    }
    const QSet<QString> saved = load_blocked_list(user_data_dir());
    EXPECT_EQ((want - saved).size(), 0) << "names lost";
    EXPECT_EQ(saved.size(), want.size());
    // The lock file is removed once the saves are done.
    EXPECT_FALSE(QFileInfo::exists(lock_file()));
}

// A copy that is alive but stuck keeps its lock, and a save gives up after its wait; once that
// copy has ended (killed, its lock file left behind) the next save takes the lock over.
TEST_F(BlockedList, LockOfAStuckCopyFailsTheSaveAndOneOfAnEndedCopyIsTakenOver) {
    write_file(blocked_list_file(), R"(["com.old"])");
    QProcess holder;
    start_copy(holder, {u"hold-lock"_s, user_data_dir()});
    // The save is tried only after the holder prints "locked", so the lock is surely held.
    ASSERT_TRUE(holder.waitForReadyRead(20'000));
    ASSERT_EQ(holder.readAllStandardOutput(), QByteArray("locked\n"));

    const auto started = std::chrono::steady_clock::now();
    const std::string error =
        save_error(user_data_dir(), u"com.new"_s, std::chrono::milliseconds(300));
    // The save waited at least the 300 ms it was given before failing.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_THAT(error, testing::HasSubstr("another copy of the program has held its lock file"));
    // The 300 ms wait appears in the message as 0.3 s.
    EXPECT_THAT(error, testing::HasSubstr(lock_file().toStdString() + " for over 0.3 s"));
    EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.old"])"));

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(20'000));
    // Killed, the holder could not remove its lock file.
    ASSERT_TRUE(QFileInfo::exists(lock_file()));
    EXPECT_EQ(save_error(user_data_dir(), u"com.new"_s), "");
    // The taken-over save merges the new name with the old one, sorted.
    EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.new", "com.old"])"));
    EXPECT_FALSE(QFileInfo::exists(lock_file()));
}

// The folder the program forms from the environment is the per-user folder.
TEST_F(BlockedList, SaveGoesToThePerUserFolder) {
    // The fixture's blocked_list_file must lie in the folder platform::user_data_dir() forms, so
    // this save must show up there.
    save_blocked_list(platform::user_data_dir(), u"com.example.one"_s);
    EXPECT_EQ(read_file(blocked_list_file()), QByteArray(R"(["com.example.one"])"));
}

}  // namespace
