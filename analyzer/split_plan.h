#pragma once
#include <vector>

#include <opencv2/core/types.hpp>

#include "analyzer/key_frames.h"

// How the main pass is split: the captures, and the decoder threads of each capture after the first.
struct Split {
    int captures = 1;
    int laterDecoderThreads = 0;  // 0: the library's choice, one a core
    bool trial = false;           // whether the memory budget holds a trial capture besides
};

// The split that the machine of the given cores runs fastest within the memory budget, for a video of frameCount
// frames of frameSize whose decoded pictures take decodedBytesPerPixel, joined over joinFrames frames. Captures on
// one decoder thread each give the most frames a second over all cores, but only as many as the cores keep them all
// busy; so where the video holds a capture for every core, the first one decodes on the library's threads (it reads
// on alone where a join fails) and the others on one thread each. Elsewhere half the cores' captures decode on the
// library's threads. Each capture must read enough frames to pay for its join.
Split ChooseSplit(cv::Size frameSize, double decodedBytesPerPixel, int frameCount, int joinFrames, int cores);

// Where the captures after the first start, and what joins them.
struct SplitPlan {
    int joinFrames = 0;   // agreeing frames that join two captures
    int checkFrames = 0;  // the frames of a capture's start that may join it
    int laterDecoderThreads = 0;
    std::vector<int> starts;  // of the captures after the first, in frame order; none where one capture reads alone
    int trialStart = 0;
    int trialFrames = 0;  // agreeing frames that pass the trial capture; 0 where there is none
};

// The plan for a video of frameCount frames of frameSize with the given key frames, on a machine of the given
// cores: the split that ChooseSplit gives, or the one that forced asks for where it holds captures (the test
// setting). A video that may hold a stretch twice with the same time stamps is read by one capture.
SplitPlan PlanSplit(const KeyFrames& keys, cv::Size frameSize, int frameCount, int cores, const Split& forced);
