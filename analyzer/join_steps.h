#pragma once
#include <cstddef>
#include <utility>

#include "analyzer/frame_digest.h"
#include "analyzer/join_rule.h"

// What the main pass does with the join rule's answers, without its threads: the pass runs these steps under its
// lock and waits where they say kWait; a test plays scripted captures against the same steps in an order of its
// choosing.

enum class JoinStep {
    kReadOn,  // the segment reads its next frame
    kWait,    // ask again once another segment has read on, ended or been dropped
    kStop,    // the segment reads no further: it joined its successor or was dropped
};

// Compares the segment's frame, which the rule compares, with its successor's, and asks again as long as the
// answer leaves the same frame to compare (a successor dropped, a trial agreed). changed(answer) is called for each
// answer that changes another segment (kJoined, kDroppedSuccessor, kTrialAgreed, kAlone), as it comes.
template <typename Changed>
JoinStep CompareWithSuccessor(JoinRule& rule, std::size_t segment, int frame, const FrameDigest& digest,
                              Changed&& changed)
{
    for (;;) {
        const JoinRule::Answer answer = rule.Compare(segment, frame, digest);
        switch (answer.step) {
        case JoinRule::Step::kReadOn:
            return JoinStep::kReadOn;
        case JoinRule::Step::kWait:
            return JoinStep::kWait;
        case JoinRule::Step::kJoined:
            changed(answer);
            return JoinStep::kStop;
        case JoinRule::Step::kDroppedSuccessor:
        case JoinRule::Step::kTrialAgreed:
            changed(answer);
            break;
        case JoinRule::Step::kAlone:
            // The others end now; this segment reads the video alone.
            changed(answer);
            return JoinStep::kReadOn;
        case JoinRule::Step::kDropped:
            return JoinStep::kStop;
        }
    }
}

enum class HandOutStep {
    kFrame,  // the next frame's output is out
    kWait,   // the current segment has not read the next frame yet
    kEnd,    // the current segment's reading has ended without a join: the pass ends here
};

// Moves the output of the frame due next into out: from the front of the rule's current segment's outputs
// (outputsOf(segment), a deque of outputs with their frame in frame order), throwing away the outputs of frames
// that the segment before handed out, and handing over to the successor where the current segment has joined it.
template <typename OutputsOf, typename Output>
HandOutStep HandOutNext(JoinRule& rule, OutputsOf&& outputsOf, Output& out)
{
    for (;;) {
        auto& outputs = outputsOf(rule.Current());
        if (!outputs.empty()) {
            if (rule.HandsOut(outputs.front().frame)) {
                out = std::move(outputs.front());
                outputs.pop_front();
                return HandOutStep::kFrame;
            }
            outputs.pop_front();
            continue;
        }
        if (rule.HandOver())
            continue;
        return rule.Ended(rule.Current()) ? HandOutStep::kEnd : HandOutStep::kWait;
    }
}
