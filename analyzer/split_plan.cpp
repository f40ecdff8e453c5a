#include "analyzer/split_plan.h"

#include <algorithm>

#include "analyzer/capture_memory.h"

namespace {

// A segment starts this many frames after its key frame: the capture's seek goes back 16 frames from its target
// and then to the key frame at or before, which then lies past the leading frames that a key frame of an open
// GOP is shown after.
constexpr int kSeekLead = 24;
// Frames that a decoder may reorder around a key frame: the agreeing frames must hold a whole key-frame
// interval wherever the key frames land in display order.
constexpr int kReorderFrames = 16;
// A split pays only where each capture reads at least this many frames, and at least this many times the
// frames that a join reads twice.
constexpr int kMinSegmentFrames = 1500;
constexpr int kMinSegmentJoins = 4;
// Besides the captures the process holds its libraries and the table view picture; the whole keeps to the budget.
constexpr double kProcessBytes = 100 << 20;
constexpr double kMemoryBudget = 1 << 30;
constexpr double kLargeFrameMemoryBudget = 2.0 * (1 << 30);
// How much faster the first capture, on the library's decoder threads, reads than one on a single thread while
// all the captures share the cores.
constexpr double kFirstCaptureSpeed = 1.3;
// The frames that an early trial compares, at most, and at least: where the captures after the first decode
// otherwise than it does, a trial capture like theirs starts at the first key frame, so that the first capture finds
// out within its first key-frame interval whether such captures can agree with it at all.
constexpr int kTrialFrames = 64;
constexpr int kLeastTrialFrames = kReorderFrames + 1;

// The frames that the captures after the first start from, each a key frame's lead past one: nearest to where
// the captures share the frames they read once the plan is made in proportion to their speed, the first one
// firstSpeed times as fast as the others. The first capture reads up to the join after the second one's start;
// each later one reads from its first join's frames, which it has read meanwhile, to the next join; the last
// one to the end.
std::vector<int> SegmentStarts(const KeyFrames& keys, int frameCount, int captures, int joinFrames, double firstSpeed)
{
    std::vector<int> candidates;
    for (int key : keys.positions)
        if (key > 0 && key + kSeekLead < frameCount)
            candidates.push_back(key + kSeekLead);
    const double share = frameCount / (firstSpeed + captures - 1);
    std::vector<int> starts;
    for (int s = 1; s < captures; ++s) {
        const double ideal = (firstSpeed + s - 1) * share - joinFrames;
        // Of the candidates after the start before, the one nearest the ideal.
        const auto after =
            starts.empty() ? candidates.begin() : std::upper_bound(candidates.begin(), candidates.end(), starts.back());
        if (after == candidates.end())
            break;
        auto nearest = std::lower_bound(after, candidates.end(), ideal);
        if (nearest == candidates.end() || (nearest != after && ideal - *(nearest - 1) < *nearest - ideal))
            --nearest;
        starts.push_back(*nearest);
    }
    return starts;
}

// Whether the video may hold a stretch twice with the same time stamps in both copies: its key frames repeat in a
// row, and it holds more frames than its time span, which gives the frame count, by more than a key-frame interval,
// so that its clock went back over at least as many frames as a join compares. Copies whose time stamps go on, as
// where a clip is joined to itself, tell one copy from the other by them.
bool MayHoldAStretchTwice(const KeyFrames& keys, int frameCount)
{
    return keys.repeatsAStretch && keys.packets - frameCount > keys.longestInterval;
}

}  // namespace

Split ChooseSplit(cv::Size frameSize, double decodedBytesPerPixel, int frameCount, int joinFrames, int cores)
{
    const CaptureMemory capture = MemoryOfACapture(frameSize, decodedBytesPerPixel, cores);
    const double budget = (frameSize.area() > 1920 * 1080 ? kLargeFrameMemoryBudget : kMemoryBudget) - kProcessBytes;
    const int paying = std::min(frameCount / kMinSegmentFrames, frameCount / (kMinSegmentJoins * joinFrames));
    const int oneThread = 1 + static_cast<int>((budget - capture.libraryThreads) / capture.oneThread);
    if (cores > 1 && std::min(paying, oneThread) >= cores)
        return {cores, 1, oneThread > cores};
    return {std::max(1, std::min({cores / 2, paying, static_cast<int>(budget / capture.libraryThreads)})), 0};
}

SplitPlan PlanSplit(const KeyFrames& keys, cv::Size frameSize, int frameCount, int cores, const Split& forced)
{
    SplitPlan plan;
    plan.joinFrames = keys.longestInterval + kReorderFrames + 1;
    // Broken frames up to the next key frame where a seek lands off one, then the agreeing frames.
    plan.checkFrames = keys.longestInterval + plan.joinFrames;
    // A capture sought into one copy of the stretch may land in the other and agree there with the capture before
    // it over a whole join; what it reads on past the stretch's end is then not what one capture reads.
    if (MayHoldAStretchTwice(keys, frameCount))
        return plan;
    const Split split = forced.captures > 0
                            ? forced
                            : ChooseSplit(frameSize, keys.decodedBytesPerPixel, frameCount, plan.joinFrames, cores);
    plan.laterDecoderThreads = split.laterDecoderThreads;
    const double firstSpeed = split.laterDecoderThreads == 1 ? kFirstCaptureSpeed : 1.0;
    plan.starts = SegmentStarts(keys, frameCount, split.captures, plan.joinFrames, firstSpeed);
    // The trial ends before the first capture reaches the next start, which its joins then compare from, and like
    // a join it passes over broken frames where the seek lands off a key frame.
    if (split.trial && !plan.starts.empty() && keys.positions.size() > 1) {
        const int trialStart = keys.positions[1] + kSeekLead;
        const int trialFrames = std::min({kTrialFrames, plan.joinFrames, plan.starts.front() - trialStart});
        if (trialFrames >= kLeastTrialFrames) {
            plan.trialStart = trialStart;
            plan.trialFrames = trialFrames;
        }
    }
    return plan;
}
