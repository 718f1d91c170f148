// Sound made by the tests: tones encoded with the library, and files of other kinds with the
// marks their formats begin with.
#pragma once

#include <ogg/ogg.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/vorbis_encoder.h"

namespace imagegen::test {

constexpr double kPi = 3.14159265358979323846;

// A tone of frequency hertz (a different one on each channel), encoded as Ogg Vorbis in a
// stream of the serial number given.
inline std::vector<uint8_t> OggVorbisTone(int channels, int64_t rate, double seconds,
                                          double hertz = 440, int serialNumber = 1) {
  const int64_t frames = int64_t(seconds * double(rate) + 0.5);
  std::vector<float> samples(size_t(frames * channels));
  for (int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c)
      samples[size_t(f * channels + c)] =
          float(0.5 * std::sin(2 * kPi * hertz * (c + 1) * double(f) / double(rate)));
  }
  audio::EncodeSettings settings;
  settings.channels = channels;
  settings.sampleRate = rate;
  settings.serialNumber = serialNumber;
  return audio::EncodeOggVorbis(samples, settings);
}

// A chain of two links: 1 s of mono at 22050 Hz, then 2 s of stereo at 44100 Hz; secondLink
// gets where the second begins.
inline std::vector<uint8_t> TwoLinkChain(size_t& secondLink) {
  std::vector<uint8_t> chain = OggVorbisTone(1, 22050, 1.0, 440, 1);
  secondLink = chain.size();
  const std::vector<uint8_t> second = OggVorbisTone(2, 44100, 2.0, 330, 2);
  chain.insert(chain.end(), second.begin(), second.end());
  return chain;
}

// The whole pages of an Ogg stream, each as its bytes, read with libogg.
inline std::vector<std::vector<uint8_t>> OggPages(const std::vector<uint8_t>& bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* room = ogg_sync_buffer(&sync, long(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), room);
  ogg_sync_wrote(&sync, long(bytes.size()));
  std::vector<std::vector<uint8_t>> pages;
  for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
    std::vector<uint8_t> one(page.header, page.header + page.header_len);
    one.insert(one.end(), page.body, page.body + page.body_len);
    pages.push_back(std::move(one));
  }
  ogg_sync_clear(&sync);
  return pages;
}

// The stream with its pages changed by change (given each page's index in the file and its
// header and body, whose checksum is set again afterwards): a page it empties is left out.
inline std::vector<uint8_t> WithPagesChanged(const std::vector<uint8_t>& bytes,
                                             const std::function<void(size_t, ogg_page&)>& change) {
  std::vector<uint8_t> out;
  std::vector<std::vector<uint8_t>> pages = OggPages(bytes);
  for (size_t i = 0; i < pages.size(); ++i) {
    std::vector<uint8_t>& one = pages[i];
    ogg_page page;
    page.header = one.data();
    page.header_len = 27 + one[26];
    page.body = one.data() + page.header_len;
    page.body_len = long(one.size()) - page.header_len;
    change(i, page);
    if (page.header_len == 0) continue;
    ogg_page_checksum_set(&page);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

// The stream without its page at index.
inline std::vector<uint8_t> WithoutPage(const std::vector<uint8_t>& bytes, size_t index) {
  return WithPagesChanged(bytes, [index](size_t i, ogg_page& page) {
    if (i == index) page.header_len = 0;
  });
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace imagegen::test
