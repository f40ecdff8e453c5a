#include "analyzer/main_pass.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <opencv2/imgproc.hpp>

#include "analyzer/content_rows.h"
#include "analyzer/frame_reader.h"
#include "analyzer/join_steps.h"
#include "analyzer/key_frames.h"

namespace {

// The test setting that asks for a split of N captures on any video and reports the joins on standard error:
// "N" splits as the longest videos are split, the captures after the first on one decoder thread each; "N:library"
// as the shorter ones, every capture on the library's decoder threads. No captures where it is not set.
Split ForcedSplit()
{
    const char* forced = std::getenv("TARVELLO_SCAN_SEGMENTS");
    if (!forced)
        return {0, 0};
    const int decoderThreads = std::string_view(forced).ends_with(":library") ? 0 : 1;
    return {std::max(1, std::atoi(forced)), decoderThreads, decoderThreads == 1};
}

}  // namespace

FrameOutput FrameStages::Work(const cv::Mat& read, int frame, StageClock& clock)
{
    FrameOutput output;
    output.frame = frame;
    if (plan_.corrected) {
        cv::resize(read, working_, plan_.workingSize, 0, 0, cv::INTER_LINEAR);
        clock.Lap(StageClock::kScale);
    }
    // Every stage reads the content where it lies, in the working frame; nothing copies it.
    const cv::Mat content = (plan_.corrected ? working_ : read)(plan_.content);
    clock.Lap(StageClock::kCopyTo);
    // "VH.count" holds the pass over the content rows that both records share. The RGB sums go first: they read
    // each row whole and in order, which the processor streams in; the hashes then find the parts of the row
    // they need in the cache.
    VHSums hashSums(content.cols, content.rows);
    RGBFlowSums flowSums(content.cols, content.rows);
    AddContentRows(content, flowSums, hashSums);
    output.hashes = hashSums.Record();
    clock.Lap(StageClock::kHashes);
    output.flow = flowSums.Record();
    clock.Lap(StageClock::kRGBFlow);
    if (std::find(plan_.screenshots.begin(), plan_.screenshots.end(), frame) != plan_.screenshots.end())
        output.shot = content.clone();
    clock.Lap(StageClock::kSave);
    // Read in order, the pass fills a cell at the first frame that the list names; with cell frames that never
    // decrease that is the cell of the frame's first entry.
    const std::vector<int>& cells = plan_.table.cellFrames;
    const auto cell = std::lower_bound(cells.begin(), cells.end(), frame);
    if (cell != cells.end() && *cell == frame) {
        output.cell = static_cast<int>(cell - cells.begin());
        output.cellPicture = TableViewCellPicture(plan_.table, content);
    }
    clock.Lap(StageClock::kTable);
    return output;
}

struct MainPass::Segment {
    // Segment 0: it reads from the first frame and works every frame it reads.
    Segment() = default;
    // A later segment, or a trial, made once the join bounds are known.
    Segment(std::size_t number_, int first, int threads, int comparedOnlyUntil, bool isTrial)
        : number(number_),
          start(first),
          decoderThreads(threads),
          comparedUntil(comparedOnlyUntil),
          trial(isTrial)
    {
    }

    const std::size_t number = 0;  // in the join rule
    const int start = 0;           // the frame that the capture is sought to
    const int decoderThreads = 0;  // of its capture; 0 for the library's choice
    // The frames from start up to this one are only compared: the capture before hands them out.
    const int comparedUntil = 0;
    const bool trial = false;  // only compared with the first capture, never handing out a frame
    cv::VideoCapture capture;  // its reading thread's alone

    // Guarded by mutex_:
    std::deque<FrameOutput> outputs;  // not yet handed out, in frame order
    std::exception_ptr error;         // what ended the reading, after the frames in outputs
};

MainPass::MainPass(std::string path, int frameCount, cv::Size frameSize)
    : path_(std::move(path)),
      frameCount_(frameCount)
{
    const Split forced = ForcedSplit();
    forcedSplit_ = forced.captures > 0;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());

    // The first capture opens at once; the key frames that the others start from are sought meanwhile, where the
    // video could be split even with the shortest joins. The least that a decoder holds counts here: the pixel
    // format is known once the key frames are sought.
    segments_.push_back(std::make_unique<Segment>());
    threads_.emplace_back(&MainPass::Read, this, std::ref(*segments_.front()));
    if (forced.captures > 1 || ChooseSplit(frameSize, 1.5, frameCount, 1, cores).captures > 1) {
        launched_ = false;
        launcher_ = std::thread(&MainPass::StartLaterCaptures, this, frameSize, forced, cores);
    }
}

// Finds the key frames and starts a capture from each start chosen among them.
void MainPass::StartLaterCaptures(cv::Size frameSize, Split forced, int cores)
{
    const KeyFrames keys = ScanKeyFrames(path_.c_str());
    {
        const std::lock_guard lock(mutex_);
        if (!stopping_) {
            const SplitPlan plan = PlanSplit(keys, frameSize, frameCount_, cores, forced);
            rule_.SetBounds(plan.joinFrames, plan.checkFrames);
            // Up to a whole join's frames past a later segment's start, the capture before it hands out the
            // frames. A trial's frames are all compared before they would be.
            if (plan.trialFrames > 0)
                AddCapture(rule_.AddTrial(plan.trialStart, plan.trialFrames), plan.laterDecoderThreads,
                           plan.checkFrames);
            for (const int start : plan.starts)
                AddCapture(rule_.AddSegment(start), plan.laterDecoderThreads, plan.joinFrames);
        }
        launched_ = true;
    }
    changed_.notify_all();
}

// Starts the capture of a segment that the rule has just added, whose first comparedFrames frames are only
// compared.
void MainPass::AddCapture(std::size_t number, int decoderThreads, int comparedFrames)
{
    const int start = rule_.Start(number);
    segments_.push_back(std::make_unique<Segment>(number, start, decoderThreads,
                                                  std::min(start + comparedFrames, frameCount_), rule_.Trial(number)));
    threads_.emplace_back(&MainPass::Read, this, std::ref(*segments_.back()));
}

MainPass::~MainPass()
{
    Finish();
}

void MainPass::Start(const MainPassPlan& plan)
{
    {
        const std::lock_guard lock(mutex_);
        plan_ = plan;
    }
    changed_.notify_all();
}

StageClock MainPass::Finish()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The captures are all started once the launcher is done.
    if (launcher_.joinable())
        launcher_.join();
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
    return clock_;
}

const FrameOutput* MainPass::Next()
{
    std::unique_lock lock(mutex_);
    const auto outputsOf = [this](std::size_t segment) -> std::deque<FrameOutput>& {
        return segments_[segment]->outputs;
    };
    for (;;) {
        switch (HandOutNext(rule_, outputsOf, output_)) {
        case HandOutStep::kFrame:
            return &output_;
        case HandOutStep::kEnd:
            if (const std::exception_ptr error = segments_[rule_.Current()]->error)
                std::rethrow_exception(error);
            return nullptr;
        case HandOutStep::kWait:
            changed_.wait(lock);
            break;
        }
    }
}

void MainPass::Read(Segment& segment)
{
    StageClock clock;
    std::exception_ptr error;
    try {
        ReadFrames(segment, clock);
    } catch (...) {
        error = std::current_exception();
    }
    segment.capture.release();
    {
        const std::lock_guard lock(mutex_);
        segment.error = error;
        rule_.End(segment.number);
        clock_ += clock;
    }
    changed_.notify_all();
}

// Reads until the segment's frames end, it joins its successor, it is dropped or the pass stops.
void MainPass::ReadFrames(Segment& segment, StageClock& clock)
{
    // A capture that does not open, or whose seek fails, reads no frame.
    if (OpenVideo(segment.capture, path_.c_str(), segment.decoderThreads) && segment.start > 0)
        segment.capture.set(cv::CAP_PROP_POS_FRAMES, segment.start);
    int frame = segment.start;
    for (cv::Mat read; frame < segment.comparedUntil; ++frame) {
        if (!segment.capture.read(read))
            return;
        bool compared = false;
        {
            const std::lock_guard lock(mutex_);
            compared = rule_.Compares(segment.number, frame);
        }
        const FrameDigest digest =
            DigestFrame(read, segment.capture.get(cv::CAP_PROP_POS_MSEC), frame == segment.start);
        if (!Deliver(segment, frame, nullptr, compared, digest))
            return;
    }
    if (segment.trial)
        return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return (plan_ && (launched_ || !forcedSplit_)) || stopping_ || rule_.Dropped(segment.number);
        });
        if (stopping_ || rule_.Dropped(segment.number))
            return;
    }
    // A capture on the library's decoder threads reads ahead on a thread of its own, as one capture alone reads
    // fastest; one on a single decoder thread runs the stages between its reads, each capture on a core.
    std::optional<FrameReader> reader;
    if (segment.decoderThreads != 1)
        reader.emplace(segment.capture, frame, frameCount_, plan_->frameSize);
    FrameStages stages(*plan_);
    cv::Mat picture;
    double timestamp = 0;
    for (;; ++frame) {
        clock.Start();
        const cv::Mat* read = nullptr;
        if (reader) {
            read = reader->Next();
            timestamp = read ? reader->Timestamp() : 0;
        } else if (frame < frameCount_ && ReadFrame(segment.capture, frame, plan_->frameSize, picture, timestamp)) {
            read = &picture;
        }
        if (!read)
            return;
        clock.Lap(StageClock::kRead);
        FrameOutput output = stages.Work(*read, frame, clock);
        bool kept = false;
        bool compared = false;
        {
            const std::lock_guard lock(mutex_);
            kept = rule_.KeepsDigest(segment.number, frame);
            compared = rule_.Compares(segment.number, frame);
        }
        FrameDigest digest;
        if (kept || compared)
            digest = DigestFrame(*read, timestamp, frame == segment.start);
        if (!Deliver(segment, frame, &output, compared, digest))
            return;
    }
}

// Adds the frame's output (where it has one) and digest (where the rule keeps it) to the segment and, where the
// rule compares the frame, compares it with the successor's frame; false where the segment reads no further.
bool MainPass::Deliver(Segment& segment, int frame, FrameOutput* output, bool compared, const FrameDigest& digest)
{
    std::unique_lock lock(mutex_);
    if (rule_.Dropped(segment.number) || stopping_)
        return false;
    if (output)
        segment.outputs.push_back(std::move(*output));
    rule_.AddDigest(segment.number, frame, digest);
    changed_.notify_all();
    return !(compared && JoinSuccessor(segment, frame, digest, lock));
}

// Asks the rule about the frame until it can answer; true once the segment has joined its successor, is dropped
// or the pass stops, which ends the segment's reading.
bool MainPass::JoinSuccessor(Segment& segment, int frame, const FrameDigest& digest, std::unique_lock<std::mutex>& lock)
{
    const auto changed = [&](const JoinRule::Answer& answer) {
        switch (answer.step) {
        case JoinRule::Step::kJoined:
            Report("joined at frame", answer.other, rule_.JoinedAt(segment.number));
            break;
        case JoinRule::Step::kDroppedSuccessor:
            segments_[answer.other]->outputs.clear();
            // A trial whose reading failed tells nothing.
            if (!rule_.Trial(answer.other))
                Report("dropped at frame", answer.other, frame);
            break;
        case JoinRule::Step::kAlone:
            // The others end now; this capture reads the video at the speed of one.
            for (const auto& other : segments_)
                if (other.get() != &segment)
                    other->outputs.clear();
            Report("disagrees: one capture reads on from frame", answer.other, frame);
            break;
        default:
            break;
        }
        changed_.notify_all();
    };
    for (;;) {
        if (stopping_)
            return true;
        switch (CompareWithSuccessor(rule_, segment.number, frame, digest, changed)) {
        case JoinStep::kReadOn:
            return false;
        case JoinStep::kStop:
            return true;
        case JoinStep::kWait:
            changed_.wait(lock);
            break;
        }
    }
}

void MainPass::Report(const char* event, std::size_t segment, int frame) const
{
    if (forcedSplit_)
        std::fprintf(stderr, "Segment from frame %i %s %i\n", rule_.Start(segment), event, frame);
}
