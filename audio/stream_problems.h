// Where a song's sound stops, in the words that both the page check and the decode check use,
// so that a break reads the same wherever it is found.
#pragma once

namespace imagegen::audio {

constexpr const char* kHeadersProblem = "its Vorbis headers cannot be decoded";
constexpr const char* kHoleProblem = "a page is missing or damaged there";
constexpr const char* kPacketProblem = "a packet cannot be decoded there";
constexpr const char* kTimeBackProblem = "its time goes back there";

}  // namespace imagegen::audio
