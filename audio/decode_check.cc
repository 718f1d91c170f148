#include "audio/decode_check.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/audio_facts.h"
#include "audio/file_source.h"
#include "audio/stream_problems.h"
#include "model/errors.h"

// The names first, so that the declarations take them.
// clang-format off
#include "audio/tremor_names.h"
#include <tremor/ivorbiscodec.h>
// clang-format on

namespace imagegen::audio {

namespace {

// How many bytes one read takes, and how often progress is told.
constexpr long kReadBytes = 65536;
constexpr int64_t kProgressEveryBytes = int64_t{1} << 20;

// Tremor's decoder for one logical stream of a chain: its three headers, then its audio. The
// packets go to Tremor one by one, as a player hands them over; vorbisfile's reading on top
// would only convert and copy the sound that is thrown away here.
class LinkDecoder {
 public:
  LinkDecoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~LinkDecoder() {
    if (ready()) {
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  LinkDecoder(const LinkDecoder&) = delete;
  LinkDecoder& operator=(const LinkDecoder&) = delete;

  bool ready() const { return headers_ == 3; }
  long rate() const { return info_.rate; }

  // Takes the next header; false when the packet is not the header that must come.
  bool TakeHeader(ogg_packet& packet) {
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet) != 0) return false;
    if (headers_ == 2) {
      // The decoder is made from the three headers; with headers it cannot use, none is made.
      if (vorbis_synthesis_init(&dsp_, &info_) != 0) return false;
      vorbis_block_init(&dsp_, &block_);
    }
    ++headers_;
    return true;
  }

  // Decodes an audio packet and gives the samples per channel it completes. A packet that is
  // not audio is passed over, as vorbisfile does.
  int64_t TakeAudio(ogg_packet& packet) {
    if (vorbis_synthesis(&block_, &packet) != 0) return 0;
    vorbis_synthesis_blockin(&dsp_, &block_);
    int64_t samples = 0;
    for (int got; (got = vorbis_synthesis_pcmout(&dsp_, nullptr)) > 0;) {
      samples += got;
      vorbis_synthesis_read(&dsp_, got);
    }
    return samples;
  }

 private:
  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  int headers_ = 0;
};

// libogg's page and packet state, cleared however the decode ends.
struct OggState {
  OggState() { ogg_sync_init(&sync); }
  ~OggState() {
    if (streaming) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  OggState(const OggState&) = delete;
  OggState& operator=(const OggState&) = delete;

  ogg_sync_state sync;
  ogg_stream_state stream;
  bool streaming = false;
};

// Decodes every link of the chain in source until the end or the first break; check gets the
// problem, if any, and how far it decoded.
void DecodeLinks(ByteSource& source, const std::function<void(int64_t, int64_t)>& progress,
                 DecodeCheck& check) {
  OggState ogg;
  auto link = std::make_unique<LinkDecoder>();
  bool firstLink = true;
  int64_t linkSamples = 0, earlierMs = 0;
  auto decodedMs = [&] { return earlierMs + MsOfSamples(linkSamples, link->rate()); };
  std::vector<int> besides;  // the streams laid in beside the one decoded
  bool linkEnded = false;    // the link's last page so far is its end
  int64_t at = 0, told = 0;
  ogg_page page;
  ogg_packet packet;
  while (check.problem.empty()) {
    const int paged = ogg_sync_pageout(&ogg.sync, &page);
    if (paged == 0) {
      char* room = ogg_sync_buffer(&ogg.sync, kReadBytes);
      const size_t got = source.ReadAt(at, room, size_t(kReadBytes));
      if (got == 0) break;
      ogg_sync_wrote(&ogg.sync, long(got));
      at += int64_t(got);
      if (progress && at - told >= kProgressEveryBytes) {
        told = at;
        progress(told, source.size());
      }
      continue;
    }
    // Bytes skipped to find the next page: a lost page shows as a gap in the page numbers.
    if (paged < 0) continue;
    const int serial = ogg_page_serialno(&page);
    if (!ogg.streaming) {
      ogg_stream_init(&ogg.stream, serial);
      ogg.streaming = true;
    } else if (ogg_page_bos(&page)) {
      // A stream that begins among this one's headers is laid in beside it, and passed over;
      // one that begins after them is the next link of a chain.
      if (!link->ready()) {
        besides.push_back(serial);
        continue;
      }
      // The link before must have ended: a lost last page shows only here.
      if (!linkEnded) {
        check.problem = kHoleProblem;
        continue;
      }
      earlierMs = decodedMs();
      linkSamples = 0;
      link = std::make_unique<LinkDecoder>();
      firstLink = false;
      ogg_stream_reset_serialno(&ogg.stream, serial);
    } else if (serial != ogg.stream.serialno) {
      // A page of a stream whose beginning never came: that beginning was lost.
      if (std::find(besides.begin(), besides.end(), serial) == besides.end())
        check.problem = kHoleProblem;
      continue;
    }
    ogg_stream_pagein(&ogg.stream, &page);
    linkEnded = ogg_page_eos(&page) != 0;
    for (int got;
         check.problem.empty() && (got = ogg_stream_packetout(&ogg.stream, &packet)) != 0;) {
      if (got < 0) {
        check.problem = link->ready() || !firstLink ? kHoleProblem : kHeadersProblem;
      } else if (!link->ready()) {
        if (!link->TakeHeader(packet)) check.problem = firstLink ? kHeadersProblem : kPacketProblem;
      } else {
        linkSamples += link->TakeAudio(packet);
      }
    }
  }
  if (check.problem.empty() && !link->ready())
    check.problem = firstLink ? kHeadersProblem : kPacketProblem;
  check.decodedMs = decodedMs();
}

}  // namespace

DecodeCheck DecodeToEnd(const std::string& path,
                        const std::function<void(int64_t, int64_t)>& progress) {
  FileSource source;
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
  return DecodeToEnd(source, path, progress);
}

DecodeCheck DecodeToEnd(ByteSource& source, const std::string& name,
                        const std::function<void(int64_t, int64_t)>& progress) {
  DecodeCheck check;
  // A stream cut short decodes to its cut without an error, and bytes that are no page or time
  // that goes back pass the decoder: the page check says so, and where.
  const AudioFacts facts = ReadAudioFacts(source, name);
  if (facts.kind != AudioKind::oggVorbis && facts.kind != AudioKind::damagedOggVorbis) {
    check.problem = "it " + WhyItWillNotPlay(facts);
    return check;
  }
  DecodeLinks(source, progress, check);
  if (source.error()) throw FileError(source.error(), name);
  if (check.problem.empty() && facts.kind == AudioKind::damagedOggVorbis) {
    check.problem = facts.damage;
    check.decodedMs = std::min(check.decodedMs, facts.breakMs);
  }
  check.plays = check.problem.empty();
  return check;
}

}  // namespace imagegen::audio
