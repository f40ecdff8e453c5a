#include "analyzer/split_plan.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

const cv::Size k1080p(1920, 1080);

TEST(SplitPlan, SplitFitsTheMemoryBudgetTheCoresAndTheCostOfTheJoins)
{
    struct Case {
        const char* name;
        cv::Size size;
        double bytesPerPixel;
        int frameCount;
        int joinFrames;
        int cores;
        int captures;
        int laterDecoderThreads;
        bool trial;
    };
    const Case cases[] = {
        // A capture a core, the later ones on one decoder thread each; nine fit into the budget, so a trial too.
        {"1080p 4:2:0, key frames every 250", k1080p, 1.5, 30000, 267, 8, 8, 1, true},
        // A capture for every core fits, and no more: no trial besides.
        {"2560 x 1800 4:2:0, key frames every 250", {2560, 1800}, 1.5, 30000, 267, 8, 8, 1, false},
        // Each capture must read four times the frames that its join reads twice: seven pay, fewer than a core each.
        {"1080p 4:2:0, key frames every 1000", k1080p, 1.5, 30000, 1017, 8, 4, 0, false},
        // Up to 1920 x 1080 the budget is 1 GB, above it 2 GB: two captures on the library's threads fit, or five.
        {"1920 x 1080 at 6 bytes a pixel", k1080p, 6, 30000, 267, 8, 2, 0, false},
        {"1920 x 1081 at 6 bytes a pixel", {1920, 1081}, 6, 30000, 267, 8, 4, 0, false},
        // One capture on the library's 16 threads takes nearly all of 2 GB: none besides it, whatever the cores.
        {"4K at 6 bytes a pixel on 16 cores", {3840, 2160}, 6, 60000, 267, 16, 1, 0, false},
        {"too short to pay for a join", {320, 240}, 1.5, 2999, 267, 8, 1, 0, false},
        {"just long enough for two captures", {320, 240}, 1.5, 3000, 267, 8, 2, 0, false},
        {"one core", {320, 240}, 1.5, 30000, 267, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        const Split split = ChooseSplit(c.size, c.bytesPerPixel, c.frameCount, c.joinFrames, c.cores);
        EXPECT_EQ(split.captures, c.captures) << c.name;
        EXPECT_EQ(split.laterDecoderThreads, c.laterDecoderThreads) << c.name;
        EXPECT_EQ(split.trial, c.trial) << c.name;
    }
}

// Key frames at the given positions among the packets, the last one's interval running to the last packet.
KeyFrames Keys(const std::vector<int>& positions, int packets, bool repeatsAStretch = false)
{
    KeyFrames keys;
    keys.positions = positions;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int next = i + 1 < positions.size() ? positions[i + 1] : packets;
        keys.longestInterval = std::max(keys.longestInterval, next - positions[i]);
    }
    keys.decodedBytesPerPixel = 1.5;
    keys.packets = packets;
    keys.repeatsAStretch = repeatsAStretch;
    return keys;
}

// Key frames every interval packets from the first.
KeyFrames EveryInterval(int interval, int packets, bool repeatsAStretch = false)
{
    std::vector<int> positions;
    for (int key = 0; key < packets; key += interval)
        positions.push_back(key);
    return Keys(positions, packets, repeatsAStretch);
}

TEST(SplitPlan, CapturesStartPastKeyFramesWithATrialWhereItCanCompareEnoughFrames)
{
    const Split machine{0, 0, false};
    const Split twoOnOneThread{2, 1, true};
    struct Case {
        const char* name;
        KeyFrames keys;
        int frameCount;
        Split forced;
        int captures;
        std::vector<int> starts;  // not checked where empty
        int trialStart;
        int trialFrames;
    };
    // Over 455 frames with key frames 100 apart, the second capture starts nearest frame 140, after the key frame
    // at 116, 117 or 118; the trial starts after the one at 100.
    const Case cases[] = {
        {"16 trial frames are too few", Keys({0, 100, 116, 216, 316, 416}, 455), 455, twoOnOneThread, 2, {140}, 0, 0},
        {"17 trial frames", Keys({0, 100, 117, 217, 317, 417}, 455), 455, twoOnOneThread, 2, {141}, 124, 17},
        {"18 trial frames", Keys({0, 100, 118, 218, 318, 418}, 455), 455, twoOnOneThread, 2, {142}, 124, 18},
        // Nearest an even share each, the first capture reading 1.3 times as fast as those on one thread.
        {"three on one decoder thread", EveryInterval(100, 3000), 3000, {3, 1, false}, 3, {1024, 1924}, 0, 0},
        {"three on the library's threads", EveryInterval(100, 3000), 3000, {3, 0, false}, 3, {924, 1924}, 0, 0},
        {"long video on 8 cores", EveryInterval(250, 30000), 30000, machine, 8, {}, 274, 64},
        // Key frames that repeat in a row and 5000 frames more than the time span holds, or 251: the clock went back
        // over a stretch held twice, longer than a key-frame interval.
        {"stretch held twice", EveryInterval(250, 35000, true), 30000, machine, 1, {}, 0, 0},
        {"stretch held twice, split forced", EveryInterval(100, 3500, true), 3000, {3, 1, true}, 1, {}, 0, 0},
        {"stretch held twice, a key-frame interval and a frame long",
         EveryInterval(250, 30251, true),
         30000,
         machine,
         1,
         {},
         0,
         0},
        // Copies joined with their time stamps going on; a clock going back over other pictures.
        {"key frames repeat, time stamps go on", EveryInterval(250, 30000, true), 30000, machine, 8, {}, 274, 64},
        {"time stamps go back, no key frame repeats", EveryInterval(250, 35000), 30000, machine, 8, {}, 274, 64},
        {"key frames repeat, time stamps go back over a key-frame interval",
         EveryInterval(250, 30250, true),
         30000,
         machine,
         8,
         {},
         274,
         64},
    };
    for (const Case& c : cases) {
        const SplitPlan plan = PlanSplit(c.keys, k1080p, c.frameCount, 8, c.forced);
        EXPECT_EQ(plan.starts.size() + 1, static_cast<std::size_t>(c.captures)) << c.name;
        if (!c.starts.empty()) {
            EXPECT_EQ(plan.starts, c.starts) << c.name;
        }
        EXPECT_EQ(plan.trialStart, c.trialStart) << c.name;
        EXPECT_EQ(plan.trialFrames, c.trialFrames) << c.name;
    }
}

}  // namespace
