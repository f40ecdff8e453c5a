/*
 * Decides on each curl progress report whether a transfer goes on. It checks the overall deadline,
 * then a stall, then the average speed over the low-speed window. The first check that fails sets
 * failure_ and ends the transfer.
 */
#include "client/http/TransferWatch.h"

std::chrono::milliseconds TransferWatch::Deadline(std::chrono::milliseconds replyTime, std::size_t uploadBytes)
{
    // For example, a 300000 ms reply time and a 1048576-byte upload give 1048576 * 1000 / 16384 =
    // 64000 ms more, 364000 ms in all.
    return replyTime + std::chrono::milliseconds(uploadBytes * 1000 / UploadBytesPerSecondOfDeadline);
}

TransferWatch::TransferWatch(std::chrono::milliseconds stallTimeout, std::chrono::milliseconds lowSpeedWindow,
                             std::chrono::milliseconds deadline, Clock::time_point start)
    : stall_(stallTimeout),
      window_(lowSpeedWindow),
      deadline_(deadline),
      start_(start),
      lastMove_(start),
      samples_{{start, 0}}
{
}

bool TransferWatch::KeepsGoing(Clock::time_point now, std::int64_t moved)
{
    if (now - start_ >= deadline_) {
        failure_ = "the whole reply has not arrived within " + std::to_string(deadline_.count()) + " ms";
        return false;
    }
    if (moved != lastMoved_) {
        lastMoved_ = moved;
        lastMove_ = now;
    } else if (now - lastMove_ >= stall_) {
        failure_ = "no data moved for " + std::to_string(stall_.count()) + " ms";
        return false;
    }
    // A new sample is kept at most every window/64; with a 60000 ms window that is every 937 ms.
    if (now - samples_.back().at >= window_ / 64)
        samples_.push_back({now, moved});
    while (samples_.size() > 1 && now - samples_[1].at >= window_)
        samples_.pop_front();
    // The average over the span since the last sample a whole window back, once the transfer is that old.
    const Sample& start = samples_.front();
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(now - start.at);
    // Multiplying by 1000 compares bytes per second without dividing. For example, 5000 bytes over
    // 60000 ms gives 5000000 < 6000000, so the transfer ends.
    if (span >= window_ && (moved - start.moved) * 1000 < LowSpeedBytesPerSecond * span.count()) {
        failure_ = "fewer than " + std::to_string(LowSpeedBytesPerSecond) + " bytes a second over " +
                   std::to_string(window_.count()) + " ms";
        return false;
    }
    return true;
}
