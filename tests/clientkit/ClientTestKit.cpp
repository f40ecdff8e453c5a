/*
 * Lets window tests drive the client's real forms inside the test process. DialogRecorder copies
 * the client's dialog hook, swaps in lambdas that log each text and answer from values the test
 * sets, and puts the copy back when destroyed, so recorders must end in reverse order of creation.
 * The other helpers stop form timers and reset globals between tests, step the event loop, fire
 * timers early and deliver input synchronously. main creates the one QApplication on the offscreen
 * platform before any test runs.
 */
#include "tests/clientkit/ClientTestKit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "client/StringGrid.h"
#include "client/Unit1.h"
#include "client/Unit3.h"
#include "client/Unit7.h"
#include "client/Unit8.h"

// saved_ copies the hook in the member initializer, before the body replaces its callbacks, so the
// destructor gets back the hook exactly as it was found.
DialogRecorder::DialogRecorder() : saved_(dialogHook())
{
    DialogHook& hook = dialogHook();
    hook.showMessage = [this](const UnicodeString& text) { messages.push_back(text.ToUtf8()); };
    hook.askYesNo = [this](const UnicodeString& text, const UnicodeString& caption) {
        questions.push_back(text.ToUtf8());
        questionCaptions.push_back(caption.ToUtf8());
        // An empty queue answers Yes: with answers {false}, the first question gets No and every
        // later one Yes.
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    };
    hook.showModal = [this](QDialog& dialog) {
        modalTitles.push_back(dialog.windowTitle().toStdString());
        // Only the title is recorded and onModal decides the result; this lambda never runs the
        // dialog itself.
        return onModal ? onModal(dialog) : int(QDialog::Rejected);
    };
    hook.openUrl = [this](const UnicodeString& target) { opened.push_back(target.ToUtf8()); };
}

DialogRecorder::~DialogRecorder()
{
    dialogHook() = saved_;
}

void resetClientWindows()
{
    // Each form is checked for null, since a test may run before that form was created.
    if (Form1) {
        Form1->Timer1->stop();
        Form1->StringGrid1->setCurrentCell(-1, -1);
    }
    if (Form3) {
        Form3->Timer1->stop();
        Form3->Timer2->stop();
    }
    if (Form7)
        Form7->StringGrid1->setCurrentCell(-1, -1);
    if (Form8) {
        Form8->Timer1->stop();
        Form8->N2->setChecked(true);
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();

    Source = UnicodeString();
    Table = UnicodeString();
    CurEditForm = UnicodeString();
    VIDEO_OK = false;
    VIEW_ID = -1;
    VideoInfo = TVideoInfo{};
}

// done is checked before any waiting, so a condition that already holds returns true even for a
// zero timeout; each round handles events for at most 20 ms and sleeps 2 ms, so the real wait can
// run past timeout by some tens of milliseconds.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

void pumpEvents(std::chrono::milliseconds duration)
{
    // The predicate never holds, so this always runs out the full duration.
    waitUntil([] { return false; }, duration);
}

void fireTimer(QTimer& timer)
{
    if (!timer.isActive())
        return;
    // The signal is private to QTimer; its meta-object delivers it as the timer's own expiry would.
    if (!QMetaObject::invokeMethod(&timer, "timeout"))
        ADD_FAILURE() << "the timer cannot be fired";
    // Emitting the signal does not stop the timer, so a running timer stays active unless its
    // handler stops it; processEvents then runs what the handler posted.
    QApplication::processEvents();
}

void fireStartupTimers()
{
    // Both forms must exist here, as neither pointer is checked.
    fireTimer(*Form1->Timer1);
    fireTimer(*Form3->Timer1);
}

namespace {

void sendMouse(QWidget& target, QEvent::Type type, const QPoint& at)
{
    // A release reports no held buttons, while a press or double-click reports the left button
    // held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

}  // namespace

void sendClick(QWidget& target, const QPoint& at)
{
    sendMouse(target, QEvent::MouseButtonPress, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

void sendDoubleClick(QWidget& target, const QPoint& at)
{
    sendClick(target, at);
    sendMouse(target, QEvent::MouseButtonDblClick, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

void sendKey(QWidget& target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

int main(int argc, char** argv)
{
    // Set before the QApplication is constructed, since the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvello Desk");
    // Tests close and hide windows all the time; the last one closing must not make the application quit, as a
    // quit left pending would end the next test's event loop at once.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's file dialog keeps its history in the user's settings; the tests' dialogs keep theirs in a folder of
    // their own.
    const QTemporaryDir settings;
    // settings lives until main returns, so its folder outlasts every test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
