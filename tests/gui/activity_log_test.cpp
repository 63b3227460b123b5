// The activity log: order across threads, lines before the event loop, verbatim text, read-only,
// its fixed-pitch font.
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "gui/main_window.h"
#include "support/fixtures_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class ActivityLog : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        m_app = make_app(offline_settings(), folders());
    }
    // The log's lines that start with `prefix`, in order.
    QStringList lines_with(const QString& prefix) const {
        QStringList out;
        for (const QString& l : log_lines(*m_app))
            if (l.startsWith(prefix)) out << l;
        return out;
    }
    QPlainTextEdit* box() const { return find_widget<QPlainTextEdit>(*m_app, "log_textbox"); }
    FonwickToolApp* m_app = nullptr;
};

TEST_F(ActivityLog, LinesLoggedBeforeTheLoopRunsAreShownInOrderOnceItRuns) {
    m_app->log(u"early 1"_s);
    m_app->log(u"early 2"_s);
    // Nothing is shown until the event loop runs the queued steps.
    EXPECT_THAT(lines_with(u"early"_s), ::testing::IsEmpty());
    drain_events();
    EXPECT_THAT(lines_with(u"early"_s), ::testing::ElementsAre("early 1", "early 2"));
    EXPECT_EQ(log_lines(*m_app).first(), u"Checking ADB drivers..."_s);
}

TEST_F(ActivityLog, LinesOfSeveralThreadsAllAppearEachInItsOwnOrder) {
    constexpr int per_thread = 300;
    auto worker = [this](const QString& tag) {
        for (int i = 0; i < per_thread; ++i) m_app->log(u"%1 %2"_s.arg(tag).arg(i));
    };
    std::thread a(worker, u"A"_s), b(worker, u"B"_s);
    for (int i = 0; i < per_thread; ++i) m_app->log(u"U %1"_s.arg(i));
    a.join();
    b.join();
    ASSERT_TRUE(wait_until([&] {
        return lines_with(u"A "_s).size() == per_thread &&
               lines_with(u"B "_s).size() == per_thread && lines_with(u"U "_s).size() == per_thread;
    }));
    for (const char* tag : {"A ", "B ", "U "}) {
        const QStringList lines = lines_with(QString::fromLatin1(tag));
        for (int i = 0; i < per_thread; ++i)
            ASSERT_EQ(lines[i], QString::fromLatin1(tag) + QString::number(i));
    }
}

TEST_F(ActivityLog, MessagesAreShownVerbatimWithOneNewlineAdded) {
    drain_events();
    const QString before = box()->toPlainText();
    m_app->log(QString());
    m_app->log(u"\n[CONNECTED] Phone detected!"_s);
    m_app->log(u"first\nsecond"_s);
    drain_events();
    EXPECT_EQ(box()->toPlainText().mid(before.size()),
              u"\n\n[CONNECTED] Phone detected!\nfirst\nsecond\n"_s);
}

TEST_F(ActivityLog, UserCannotTypeOrDelete) {
    m_app->log(u"keep me"_s);
    drain_events();
    const QString before = box()->toPlainText();
    box()->setFocus();
    QTest::keyClicks(box(), u"typed"_s);
    QTest::keyClick(box(), Qt::Key_Backspace);
    QTest::keyClick(box(), Qt::Key_Delete);
    EXPECT_EQ(box()->toPlainText(), before);
}

TEST_F(ActivityLog, ShowsTheEndAfterEachLineEvenWhenScrolledUp) {
    for (int i = 0; i < 200; ++i) m_app->log(u"line %1"_s.arg(i));
    drain_events();
    QScrollBar* bar = box()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    m_app->log(u"newest"_s);
    drain_events();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The box of painted pixels in `image`: those at least half-way from the box's background to
// the text color, so that a glyph's faint anti-aliased fringe does not count.
QRect painted(const QImage& image) {
    const int ground = qGray(image.pixel(image.width() - 1, image.height() - 1));
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) - ground > 90) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ActivityLog, TextStartsSixPixelsInFromTheBoxEdges) {
    drain_events();
    // A full block fills its character cell, so its first painted pixel is where the text starts.
    box()->setPlainText(u"\u2588\u2588"_s);
    const QRect text = painted(box()->grab().toImage());
    EXPECT_EQ(text.left(), 6);
    EXPECT_NEAR(text.top(), 6, 1);
}

TEST_F(ActivityLog, TextIsInAFixedPitchFontOfTwelvePixels) {
    const QFontInfo shown(box()->font());
    EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
    EXPECT_EQ(shown.pixelSize(), 12);
}

TEST_F(ActivityLog, LongLinesWrapAtAnyCharacter) {
    const QString line = u"ab "_s + QString(400, u'c');
    m_app->log(line);
    drain_events();
    QTextBlock block = box()->document()->firstBlock();
    while (block.isValid() && block.text() != line) block = block.next();
    ASSERT_TRUE(block.isValid());
    ASSERT_GT(block.layout()->lineCount(), 1);
    // A break at the space would leave "ab " alone on the first line.
    EXPECT_GT(block.layout()->lineAt(0).textLength(), 3);
}

}  // namespace
