#include "analyzer/key_frames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Key-frame packets in decode order, one letter a packet: equal letters, equal packets.
std::vector<PacketDigest> Packets(const std::string& letters)
{
    std::vector<PacketDigest> packets;
    for (char letter : letters)
        packets.push_back({static_cast<std::uint64_t>(letter), 0});
    return packets;
}

TEST(KeyFrames, StretchHeldTwiceIsFoundFromItsKeyFramesPackets)
{
    struct Case {
        const char* name;
        const char* packets;
        bool repeats;
    };
    const Case cases[] = {
        {"every key frame its own", "abcdefgh", false},
        {"recorded, cut and recorded again from its start", "abcdabcdefgh", true},
        {"segment of two key frames fetched twice", "abcdcdefg", true},
        {"stretch held twice at its end", "abcdefgcdef", true},
        // One key frame that comes again cannot hold a join's agreeing frames, which span a whole interval.
        {"one key frame coded alike at two places", "abxcdexfg", false},
        {"black stretches of key frames coded alike at two places", "axxxbcxxxd", false},
        {"still stretch", "abcxxxxxxdef", false},
        // Key frames in turn two by two, as a still picture's may come, are taken for a stretch held twice.
        {"two key frames in turn", "abab", true},
        {"no key frame", "", false},
        {"one key frame", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepeatsAStretch(Packets(c.packets)), c.repeats) << c.name;
}

}  // namespace
