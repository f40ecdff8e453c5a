/*
 * The analysis thread's body and the form-side steps it calls. run holds running_ around Execute,
 * which clears the work folder and the earlier measurements, then checks the file, measures it,
 * hashes it, asks check.php, runs the analyzer and rereads the measurements. It moves the progress
 * band before each step. Every failure goes through Stop, which clears VIDEO_OK and runs one of
 * the Show* methods on the user-interface thread. The status panels, check.php and the final
 * message also run there through Synchronize, and they share VideoInfo, VIDEO_OK and VIEW_ID with
 * the form.
 */
#include "client/AnalyzeVideo.h"

#include <atomic>
#include <exception>
#include <mutex>

#include <QEventLoop>
#include <QTimer>

#include "client/ClientState.h"
#include "client/Dialogs.h"
#include "client/ServerReplies.h"
#include "client/ToolRunners.h"
#include "client/WorkFolder.h"
#include "client/http/HttpClient.h"
#include "client/http/WireText.h"
#include "platform/Files.h"
#include "utils/FileOperations.h"
#include "utils/Formatting.h"

AnalyzeVideo::AnalyzeVideo(bool createSuspended, AnalysisReport* report) : source_(Source), report_(report)
{
    // A suspended thread is never started, so isRunning stays false and WaitUntilEnded returns
    // true at once.
    if (createSuspended)
        return;
    // Here, on the user-interface thread and with no analysis running, the work folder may still change.
    KeepWorkFolder();
    start();
}

AnalyzeVideo::~AnalyzeVideo()
{
    // The event-loop wait comes first: a bare wait() here, while the thread waits in Synchronize
    // for this thread, would never return.
    WaitUntilEnded();
    wait();
}

bool AnalyzeVideo::WaitUntilEnded()
{
    if (isRunning()) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (!isRunning())
                loop.quit();
        });
        // Each 20 ms tick checks isRunning and leaves the loop once the thread has stopped.
        poll.start(20);
        loop.exec();  // also left, or not entered, once the application quits
        // Still running here means the loop was left because the application is quitting.
        if (isRunning())
            return false;
    }
    const std::lock_guard ended(running_);
    return true;
}

void AnalyzeVideo::run()
{
    // The lock covers the catch below too, so it is released only after the last synchronised
    // message has run.
    const std::lock_guard running(running_);
    // An exception would otherwise end the thread silently and leave the form with its buttons disabled.
    try {
        Execute();
    } catch (...) {
        // Stop can throw as well, since Synchronize passes back the message's exception; nothing
        // above run could take it.
        try {
            Stop(&AnalyzeVideo::ShowAnalyzeVideoError);
        } catch (...) {
        }
    }
}

void AnalyzeVideo::Synchronize(void (AnalyzeVideo::*method)())
{
    // The member pointer is bound to this object, so the relay runs, for example, ShowFileNotFound
    // on this analysis.
    relay_.Synchronize([this, method] { (this->*method)(); });
}

void AnalyzeVideo::Stop(void (AnalyzeVideo::*message)())
{
    // VIDEO_OK is already false by the time the form reacts to the message.
    VIDEO_OK = false;
    Synchronize(message);
}

void AnalyzeVideo::SetProgressBand(int lo, int hi)
{
    // The bounds are stored one at a time, so a reader may briefly see a mixed pair, such as lo 10
    // with the old hi 10 between bands (0, 10) and (10, 20).
    std::atomic_ref(VideoInfo.progress_lo).store(lo, std::memory_order_relaxed);
    std::atomic_ref(VideoInfo.progress_hi).store(hi, std::memory_order_relaxed);
}

ProgressBand CurrentProgressBand()
{
    return {std::atomic_ref(VideoInfo.progress_lo).load(std::memory_order_relaxed),
            std::atomic_ref(VideoInfo.progress_hi).load(std::memory_order_relaxed)};
}

namespace {

// Every measurement of an earlier video, so that no save can upload it for this one. The progress band, which the
// ticker reads meanwhile, is set apart.
void clearMeasurements()
{
    VideoInfo.width = VideoInfo.height = VideoInfo.frames = VideoInfo.used_width = VideoInfo.used_height = 0;
    VideoInfo.fps = VideoInfo.duration = VideoInfo.video_dar = VideoInfo.video_sar = 0;
    VideoInfo.size = 0;
    VideoInfo.md5 = UnicodeString();
}

}  // namespace

void AnalyzeVideo::Execute()
{
    const VideoEntries video(source_);
    // The work folder is cleared of an earlier run's files before any tool writes there, and
    // video.Hold decides for each entry.
    DeleteFilesFromDirectory(WorkFolder(), [&video](const UnicodeString& entry) { return video.Hold(entry); });
    VIDEO_OK = true;
    clearMeasurements();
    // The bands run 0–10 measuring, 10–20 hashing, 20–30 the check, 30–80 the analyzer and 80–100
    // the final measurements.
    SetProgressBand(0, 10);
    // Only a regular file is a video: a FIFO or a device would keep the outside programs waiting or reading for ever.
    if (KindOf(source_, true) != EntryKind::kRegularFile)
        return Stop(&AnalyzeVideo::ShowFileNotFound);
    VideoInfo.size = getFileSize(source_);
    if (!GetDARInfo(source_))
        return Stop(&AnalyzeVideo::ShowVideoPropertiesError);
    SetProgressBand(10, 20);
    if (!GetMD5Hash(source_))
        return Stop(&AnalyzeVideo::ShowHashNotCounted);
    // This first report already shows the size and MD5 before the slower analysis starts.
    Synchronize(&AnalyzeVideo::ShowVideoInfo);
    SetProgressBand(20, 30);
    // CheckHash leaves VIDEO_OK true only for "OK". Any other outcome has already reset the form
    // and shown its own message, so Execute returns without Stop.
    Synchronize(&AnalyzeVideo::CheckHash);
    if (!VIDEO_OK)
        return;
    SetProgressBand(30, 80);
    if (!GetVideoAnalysis(source_))
        return Stop(&AnalyzeVideo::ShowAnalyzeVideoError);
    SetProgressBand(80, 100);
    if (!GetVideoInfo())
        return Stop(&AnalyzeVideo::ShowVideoPropertiesError);
    Synchronize(&AnalyzeVideo::ShowVideoInfo);
    Synchronize(&AnalyzeVideo::ShowResult);
}

void AnalyzeVideo::ShowVideoInfo()
{
    // Zero frames means no measurements (clearMeasurements zeroes them), so panels 0–3 are blanked
    // rather than showing "0x0@0".
    if (VideoInfo.frames != 0) {
        report_->SetStatusPanel(0, Format("%ix%i@", VideoInfo.width, VideoInfo.height) + FloatToStr(VideoInfo.fps));
        // The cast truncates, so a duration of 125.9 is shown as 125.
        report_->SetStatusPanel(1, GetTimeForMovieRus(static_cast<int>(VideoInfo.duration)));
        report_->SetStatusPanel(2, UnicodeString("Фреймов: ") + NiceNumberView(VideoInfo.frames));
        report_->SetStatusPanel(3, UnicodeString("Размер: ") + NiceNumberView(VideoInfo.size));
    } else {
        for (int panel = 0; panel <= 3; ++panel)
            report_->SetStatusPanel(panel, UnicodeString());
    }
    // Panel 4 depends only on the hash, so it can show an MD5 even when the measurements are
    // blank.
    report_->SetStatusPanel(4, VideoInfo.md5.IsEmpty() ? UnicodeString() : UnicodeString("MD5: ") + VideoInfo.md5);
}

void AnalyzeVideo::CheckHash()
{
    HttpClient http;  // a fresh client: the request carries no cookie of earlier ones
    // Cleared first, so an exception or an unknown reply leaves the analysis stopped.
    VIDEO_OK = false;
    try {
        // The values are percent-encoded, so a password with "&", "#", "+" or a blank arrives whole.
        const UnicodeString url = Work_URL + "check.php?user=" + PercentEncode(UserName) +
                                  "&password=" + PercentEncode(Password) + "&size=" + IntToStr(VideoInfo.size) +
                                  "&md5=" + PercentEncode(VideoInfo.md5);
        const UnicodeString reply = http.Get(url);
        if (reply == UnicodeString("OK")) {
            VIDEO_OK = true;
        } else if (reply == UnicodeString("User not found")) {
            ShowMessage("Пользователь не найден! Проверьте Ваш E-mail.");
            report_->ResetAfterAnalysis();
        } else if (reply == UnicodeString("Wrong password")) {
            ShowMessage("Неверный пароль! Проверьте Ваш пароль.");
            report_->ResetAfterAnalysis();
        } else if (reply == UnicodeString("User blocked")) {
            ShowMessage("Пользователь заблокирован.");
            report_->ResetAfterAnalysis();
        } else if (reply.SubString(1, 9) == UnicodeString("Duplicate")) {
            report_->ResetAfterAnalysis();
            // VIEW_ID is set before ShowDuplicateRecord, which shows the record it names.
            VIEW_ID = reply.SubString(11, reply.Length()).ToIntDef(0);
            ShowMessage(UnicodeString("Это видео уже есть в нашей базе данных! ") + Format("%i", VIEW_ID));
            report_->ShowDuplicateRecord();
        } else {
            report_->ResetAfterAnalysis();
        }
    } catch (const std::exception&) {
        ShowMessage(ServerUnavailableMessage);
        report_->ResetAfterAnalysis();
    }
}

void AnalyzeVideo::ShowResult()
{
    // The form reaches its final state before the message, which waits for the user.
    report_->ShowAnalysisComplete();
    ShowMessage("Обработка видео успешно завершена!");
}

void AnalyzeVideo::ShowAnalyzeVideoError()
{
    // Each error report resets the form first, then waits on its message.
    report_->ResetAfterAnalysis();
    ShowMessage("В процессе обработки видео произошла ошибка!");
}

void AnalyzeVideo::ShowFileNotFound()
{
    report_->ResetAfterAnalysis();
    ShowMessage("Файл не найден!");
}

void AnalyzeVideo::ShowVideoPropertiesError()
{
    report_->ResetAfterAnalysis();
    ShowMessage("Ошибка получения характеристик видео!");
}

void AnalyzeVideo::ShowHashNotCounted()
{
    report_->ResetAfterAnalysis();
    ShowMessage("Ошибка вычисления хэша файла!");
}

void AnalyzeVideo::ShowMakeTableError()
{
    report_->ResetAfterAnalysis();
    ShowMessage("Создание табличного изображения завершилось с ошибкой!");
}
