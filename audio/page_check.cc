#include "audio/page_check.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/stream_problems.h"

namespace imagegen::audio {

namespace {

// Enough of a file's start to tell the formats apart by the marks they begin with.
constexpr size_t kSniffBytes = 12;

// What a file that is no Ogg stream looks like, by the marks its formats begin with.
AudioKind KindByLeadingBytes(const uint8_t* b, size_t got) {
  auto starts = [&](const char* mark, size_t at = 0) {
    const size_t length = std::strlen(mark);
    return got >= at + length && std::memcmp(b + at, mark, length) == 0;
  };
  if ((starts("RIFF") || starts("RF64")) && starts("WAVE", 8)) return AudioKind::wav;
  if (starts("FORM") && (starts("AIFF", 8) || starts("AIFC", 8))) return AudioKind::aiff;
  if (starts("fLaC")) return AudioKind::flac;
  // An ID3 tag, or the sync bits of an MPEG audio frame header.
  if (starts("ID3") || (got >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return AudioKind::mp3;
  return AudioKind::notAudio;
}

// The codec of an Ogg stream that is not Vorbis, from its first packet.
AudioKind OtherOggKind(const ogg_packet& packet) {
  auto starts = [&](const char* mark, size_t length) {
    return packet.bytes >= long(length) && std::memcmp(packet.packet, mark, length) == 0;
  };
  if (starts("OpusHead", 8)) return AudioKind::oggOpus;
  if (starts("\x7f"
             "FLAC",
             5))
    return AudioKind::oggFlac;
  return AudioKind::otherOgg;
}

// A logical stream of the link being read: the page number that must come next, and whether
// its last page came.
struct LinkStream {
  int serial = 0;
  long nextPage = 0;
  bool ended = false;
};

}  // namespace

struct PageCheck::State {
  State() {
    ogg_sync_init(&sync);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~State() {
    EndSound();
    ogg_sync_clear(&sync);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  ogg_sync_state sync;
  char* room = nullptr;  // where the bytes of Wrote lie
  uint8_t lead[kSniffBytes] = {};
  size_t leadBytes = 0;
  bool isOgg = false, kindKnown = false, done = false;
  int64_t fed = 0;       // bytes taken
  int64_t passed = 0;    // bytes libogg has passed over: whole pages and bytes skipped
  int64_t pagesEnd = 0;  // the byte after the last whole page
  bool skipped = false;  // bytes that are no page came since the last page
  bool anyPage = false;
  AudioFacts facts;

  // The link being read, and the stream of it that sounds: its first.
  std::vector<LinkStream> streams;
  bool linkData = false;  // a page that begins no stream came in this link
  bool firstLink = true;
  int soundSerial = 0;
  ogg_stream_state sound;
  bool soundOpen = false;
  vorbis_info info;
  vorbis_comment comment;
  int headers = 0;
  // Where the link's sound starts on its granule scale, found as vorbisfile finds it: the first
  // granule position after the headers less the samples of the packets before it.
  int64_t startOffset = -1;
  long lastBlock = -1;
  int64_t accumulated = 0;
  int64_t lastGranule = 0;
  int64_t earlierMs = 0, earlierSamples = 0;  // of the links before this one

  std::string problem;
  int64_t problemMs = 0;

  int64_t LinkSamples() const {
    return std::max<int64_t>(0, lastGranule - std::max<int64_t>(0, startOffset));
  }
  int64_t NowMs() const { return Sum(earlierMs, MsOfSamples(LinkSamples(), info.rate)); }
  // Times and lengths add up to the largest a stream can claim, and no further.
  static int64_t Sum(int64_t a, int64_t b) {
    int64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
  }

  void Break(const char* what) {
    if (!problem.empty()) return;
    problem = what;
    problemMs = NowMs();
    done = true;
  }
  const char* HoleProblem() const {
    return firstLink && headers < 3 ? kHeadersProblem : kHoleProblem;
  }

  void EndSound() {
    if (soundOpen) ogg_stream_clear(&sound);
    soundOpen = false;
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }

  void Sniff(const char* bytes, size_t count) {
    const size_t take = std::min(count, kSniffBytes - leadBytes);
    std::memcpy(lead + leadBytes, bytes, take);
    leadBytes += take;
    if (leadBytes >= 4 && std::memcmp(lead, "OggS", 4) == 0) {
      isOgg = kindKnown = true;
      facts.kind = AudioKind::otherOgg;  // until its first packet says more
    } else if (leadBytes == kSniffBytes) {
      Unsniffed();
    }
  }
  // What a file that does not begin an Ogg page is, by what came of its start.
  void Unsniffed() {
    facts.kind = KindByLeadingBytes(lead, leadBytes);
    kindKnown = done = true;
  }

  void Pages() {
    ogg_page page;
    while (!done) {
      const long step = ogg_sync_pageseek(&sync, &page);
      if (step == 0) return;
      if (step < 0) {
        skipped = true;
        passed -= step;
        continue;
      }
      passed += step;
      pagesEnd = passed;
      OnPage(page);
    }
  }

  void OnPage(ogg_page& page) {
    const int serial = ogg_page_serialno(&page);
    const long pageNumber = ogg_page_pageno(&page);
    if (!anyPage) {
      anyPage = true;
      skipped = false;
      // A stream must begin with its first page; without it, what it is cannot be told.
      if (!ogg_page_bos(&page)) {
        done = true;
        return;
      }
    }
    if (skipped) return Break(HoleProblem());
    LinkStream* stream = nullptr;
    if (ogg_page_bos(&page)) {
      stream = BeginStream(serial);
      if (!stream) return;
    } else {
      for (LinkStream& s : streams) {
        if (s.serial == serial) stream = &s;
      }
      // A page of a stream whose beginning never came, one after its end, or one after a gap.
      if (!stream || stream->ended || pageNumber != stream->nextPage) return Break(HoleProblem());
      linkData = true;
    }
    stream->nextPage = pageNumber + 1;
    stream->ended = ogg_page_eos(&page) != 0;
    if (serial == soundSerial) SoundPage(page);
  }

  // A stream that begins: another of this link's, laid in beside the first, or the first of
  // the next link, which the link before must have ended for. Null after a break.
  LinkStream* BeginStream(int serial) {
    const bool allEnded =
        std::all_of(streams.begin(), streams.end(), [](const LinkStream& s) { return s.ended; });
    if (!streams.empty() && (linkData || allEnded)) {
      // The link before must have ended: a lost last page shows only here.
      if (!allEnded) {
        Break(kHoleProblem);
        return nullptr;
      }
      if (headers < 3) {
        Break(firstLink ? kHeadersProblem : kPacketProblem);
        return nullptr;
      }
      earlierMs = NowMs();
      earlierSamples = Sum(earlierSamples, LinkSamples());
      streams.clear();
      linkData = false;
      firstLink = false;
      EndSound();
      vorbis_info_init(&info);
      vorbis_comment_init(&comment);
      headers = 0;
      startOffset = lastBlock = -1;
      accumulated = lastGranule = 0;
    }
    for (const LinkStream& s : streams) {
      if (s.serial == serial) {
        Break(kHoleProblem);
        return nullptr;
      }
    }
    streams.push_back({serial, 0, false});
    if (streams.size() == 1) {
      soundSerial = serial;
      ogg_stream_init(&sound, serial);
      soundOpen = true;
    }
    return &streams.back();
  }

  // A page of the stream that sounds: its headers decoded, the packets of its first audio page
  // measured, then only its granule positions followed.
  void SoundPage(ogg_page& page) {
    const int64_t granule = ogg_page_granulepos(&page);
    if (headers < 3 || startOffset < 0) {
      ogg_stream_pagein(&sound, &page);
      ogg_packet packet;
      for (int got; !done && (got = ogg_stream_packetout(&sound, &packet)) != 0;) {
        if (got < 0) return Break(HoleProblem());
        if (headers < 3) {
          TakeHeader(packet);
          continue;
        }
        const long block = vorbis_packet_blocksize(&info, &packet);
        if (block < 0) continue;
        if (lastBlock >= 0) accumulated += (lastBlock + block) >> 2;
        lastBlock = block;
      }
      if (done) return;
      // Samples trimmed off the start are a normal occurrence: then the link starts at 0.
      if (lastBlock >= 0 && granule != -1) {
        startOffset = std::max<int64_t>(0, granule - accumulated);
        ogg_stream_clear(&sound);
        soundOpen = false;
      }
    }
    if (granule == -1) return;
    if (granule < lastGranule) return Break(kTimeBackProblem);
    lastGranule = granule;
  }

  void TakeHeader(ogg_packet& packet) {
    if (headers == 0 && firstLink && facts.kind == AudioKind::otherOgg) {
      if (!vorbis_synthesis_idheader(&packet)) {
        facts.kind = OtherOggKind(packet);
        done = true;
        return;
      }
      facts.kind = AudioKind::oggVorbis;
    }
    if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0)
      return Break(firstLink ? kHeadersProblem : kPacketProblem);
    if (++headers == 1 && firstLink) {
      facts.channels = info.channels;
      facts.sampleRate = info.rate;
      facts.nominalBitrate = std::max<long>(0, info.bitrate_nominal);
    }
  }

  // Where a stream that reached the file's end without a break stops short of being whole.
  void CheckEnd() {
    if (pagesEnd < fed) {
      problem = "it is cut short: its last whole page ends at byte " + std::to_string(pagesEnd) +
                " of " + std::to_string(fed);
    } else if (std::any_of(streams.begin(), streams.end(),
                           [](const LinkStream& s) { return !s.ended; })) {
      problem = "it is cut short: its last page, ending at byte " + std::to_string(pagesEnd) +
                ", is not the stream's last";
    } else if (headers < 3) {
      problem = firstLink ? kHeadersProblem : kPacketProblem;
    }
    problemMs = NowMs();
  }
};

PageCheck::PageCheck() : state_(std::make_unique<State>()) {}
PageCheck::~PageCheck() = default;

char* PageCheck::Room(size_t count) {
  state_->room = ogg_sync_buffer(&state_->sync, long(count));
  return state_->room;
}

void PageCheck::Wrote(size_t count) {
  State& s = *state_;
  s.fed += int64_t(count);
  if (s.done || count == 0) return;
  if (!s.kindKnown) {
    s.Sniff(s.room, count);
    if (s.done) return;
  }
  ogg_sync_wrote(&s.sync, long(count));
  if (s.isOgg) s.Pages();
}

void PageCheck::Take(const void* bytes, size_t count) {
  if (state_->done) {
    state_->fed += int64_t(count);
    return;
  }
  std::memcpy(Room(count), bytes, count);
  Wrote(count);
}

void PageCheck::Restart() {
  auto next = std::make_unique<State>();
  ogg_sync_reset(&state_->sync);
  std::swap(next->sync, state_->sync);
  state_ = std::move(next);
}

bool PageCheck::wantsMore() const { return !state_->done; }

AudioFacts PageCheck::Finish() {
  State& s = *state_;
  if (!s.kindKnown) s.Unsniffed();
  AudioFacts facts = s.facts;
  facts.bytes = s.fed;
  if (facts.kind != AudioKind::oggVorbis) return facts;
  if (s.problem.empty()) s.CheckEnd();
  facts.samples = State::Sum(s.earlierSamples, s.LinkSamples());
  facts.playingMs = s.NowMs();
  if (!s.problem.empty()) {
    facts.kind = AudioKind::damagedOggVorbis;
    facts.damage = s.problem;
    facts.breakMs = s.problemMs;
    facts.playingMs = s.problemMs;
  }
  return facts;
}

}  // namespace imagegen::audio
