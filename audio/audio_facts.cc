#include "audio/audio_facts.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/file_source.h"
#include "model/errors.h"

namespace imagegen::audio {

namespace {

// The largest Ogg page: a header of 27 bytes, 255 lacing values and 255 segments of 255 bytes.
constexpr int64_t kLargestPage = 27 + 255 + 255 * 255;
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

// The codec of the stream that begins the file, from its first packet.
AudioKind OggCodec(ByteSource& source) {
  std::vector<uint8_t> head(size_t(std::min<int64_t>(source.size(), kLargestPage)));
  head.resize(source.ReadAt(0, head.data(), head.size()));
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* room = ogg_sync_buffer(&sync, long(head.size()));
  std::memcpy(room, head.data(), head.size());
  ogg_sync_wrote(&sync, long(head.size()));
  ogg_page page;
  AudioKind kind = AudioKind::otherOgg;
  if (ogg_sync_pageout(&sync, &page) == 1) {
    ogg_stream_state stream;
    ogg_stream_init(&stream, ogg_page_serialno(&page));
    ogg_packet packet;
    if (ogg_stream_pagein(&stream, &page) == 0 && ogg_stream_packetout(&stream, &packet) == 1) {
      auto starts = [&](const char* mark, size_t length) {
        return packet.bytes >= long(length) && std::memcmp(packet.packet, mark, length) == 0;
      };
      if (vorbis_synthesis_idheader(&packet)) {
        kind = AudioKind::oggVorbis;
      } else if (starts("OpusHead", 8)) {
        kind = AudioKind::oggOpus;
      } else if (starts("\x7f"
                        "FLAC",
                        5)) {
        kind = AudioKind::oggFlac;
      }
    }
    ogg_stream_clear(&stream);
  }
  ogg_sync_clear(&sync);
  return kind;
}

// Where a stream that does not end as a whole stream ends, or empty: its last page must be
// complete, reach the file's end and carry the end-of-stream flag. vorbisfile alone reads a
// file cut in half as a shorter, sound song.
std::string DamageAtTheEnd(ByteSource& source) {
  const int64_t start = std::max<int64_t>(0, source.size() - kLargestPage);
  std::vector<uint8_t> tail(size_t(source.size() - start));
  tail.resize(source.ReadAt(start, tail.data(), tail.size()));
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* room = ogg_sync_buffer(&sync, long(tail.size()));
  std::memcpy(room, tail.data(), tail.size());
  ogg_sync_wrote(&sync, long(tail.size()));
  int64_t at = start, lastEnd = -1;
  bool lastEnds = false;
  ogg_page page;
  for (long step; (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
    if (step > 0) {
      lastEnd = at + step;
      lastEnds = ogg_page_eos(&page) != 0;
    }
    at += step > 0 ? step : -step;
  }
  ogg_sync_clear(&sync);
  if (lastEnd < 0)
    return "no whole Ogg page lies in its last " + std::to_string(tail.size()) + " bytes";
  if (lastEnd < source.size())
    return "it is cut short: its last whole page ends at byte " + std::to_string(lastEnd) + " of " +
           std::to_string(source.size());
  if (!lastEnds)
    return "it is cut short: its last page, ending at byte " + std::to_string(lastEnd) +
           ", is not the stream's last";
  return "";
}

// The playing time, rounded to the millisecond. The links of a chain each play at their own
// rate: their times add, not their samples.
int64_t PlayingMs(OggVorbis_File& file) {
  const int links = int(ov_streams(&file));
  int64_t playingUs = 0;
  for (int link = 0; link < links; ++link) {
    const int64_t rate = ov_info(&file, link)->rate;
    const int64_t samples = std::max<ogg_int64_t>(0, ov_pcm_total(&file, link));
    if (rate <= 0) continue;
    // One link rounds once, from its samples.
    if (links == 1) return (samples * 1000 + rate / 2) / rate;
    playingUs += (samples * 1000000 + rate / 2) / rate;
  }
  return (playingUs + 500) / 1000;
}

const char* OpenProblem(int code) {
  switch (code) {
    case OV_EREAD:
      return "its headers cannot be read";
    case OV_EVERSION:
      return "its Vorbis version is not one the player knows";
    case OV_EBADHEADER:
      return "its Vorbis headers are damaged";
    default:
      return "its Vorbis headers cannot be decoded";
  }
}

}  // namespace

const char* KindName(AudioKind kind) {
  switch (kind) {
    case AudioKind::oggVorbis:
      return "Ogg Vorbis";
    case AudioKind::damagedOggVorbis:
      return "damaged Ogg Vorbis";
    case AudioKind::wav:
      return "WAV";
    case AudioKind::aiff:
      return "AIFF";
    case AudioKind::flac:
      return "FLAC";
    case AudioKind::mp3:
      return "MP3";
    case AudioKind::oggOpus:
      return "Ogg Opus";
    case AudioKind::oggFlac:
      return "Ogg FLAC";
    case AudioKind::otherOgg:
      return "Ogg, not Vorbis";
    case AudioKind::notAudio:
      break;
  }
  return "not audio";
}

AudioFacts ReadAudioFacts(const std::string& path) {
  FileSource source;
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
  return ReadAudioFacts(source, path);
}

AudioFacts ReadAudioFacts(ByteSource& source, const std::string& path) {
  AudioFacts facts;
  facts.bytes = source.size();
  uint8_t lead[kSniffBytes] = {};
  const size_t got = source.ReadAt(0, lead, sizeof lead);
  if (source.error()) throw FileError(source.error(), path);
  if (got < 4 || std::memcmp(lead, "OggS", 4) != 0) {
    facts.kind = KindByLeadingBytes(lead, got);
    return facts;
  }
  facts.kind = OggCodec(source);
  if (facts.kind != AudioKind::oggVorbis) return facts;

  OggVorbis_File file;
  const ov_callbacks callbacks = {CursorRead, CursorSeek<ogg_int64_t>, nullptr, CursorTell};
  SourceCursor cursor(source);
  const int opened = ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks);
  if (source.error()) {
    if (opened == 0) ov_clear(&file);
    throw FileError(source.error(), path);
  }
  if (opened != 0) {
    facts.kind = AudioKind::damagedOggVorbis;
    facts.damage = OpenProblem(opened);
    return facts;
  }
  const vorbis_info* info = ov_info(&file, -1);
  facts.channels = info->channels;
  facts.sampleRate = info->rate;
  facts.nominalBitrate = std::max<long>(0, info->bitrate_nominal);
  facts.samples = std::max<ogg_int64_t>(0, ov_pcm_total(&file, -1));
  facts.playingMs = PlayingMs(file);
  ov_clear(&file);
  facts.damage = DamageAtTheEnd(source);
  if (source.error()) throw FileError(source.error(), path);
  if (!facts.damage.empty()) facts.kind = AudioKind::damagedOggVorbis;
  return facts;
}

std::string WhyItWillNotPlay(const AudioFacts& facts) {
  switch (facts.kind) {
    case AudioKind::oggVorbis:
      return "";
    case AudioKind::damagedOggVorbis:
      return "is a damaged Ogg Vorbis stream (" + facts.damage + ")";
    case AudioKind::notAudio:
      return "is not Ogg Vorbis (it does not look like audio)";
    default:
      return std::string("is not Ogg Vorbis (it looks like ") + KindName(facts.kind) + ")";
  }
}

std::string PlayingTimeText(int64_t ms) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

}  // namespace imagegen::audio
