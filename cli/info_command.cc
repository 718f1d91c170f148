// imagegen-cli info: what each file is to the player, and how long the songs play.
#include <cstdio>

#include "audio/audio_facts.h"
#include "audio/sound_facts.h"
#include "cli/commands.h"
#include "cli/printing.h"
#include "cli/song_check.h"
#include "model/directory_listing.h"
#include "model/image_list.h"
#include "model/path_text.h"
#include "model/source_file.h"
#include "os/directory.h"

namespace imagegen::cli {

namespace {

// "Ogg Vorbis, 2 channels, 44100 Hz, 128 kbit/s, 3:05.250, 2954321 bytes"; a damaged stream
// says where it stops in place of its playing time.
std::string Describe(const audio::AudioFacts& facts) {
  std::string text = audio::KindName(facts.kind);
  const bool damaged = facts.kind == audio::AudioKind::damagedOggVorbis;
  if (damaged) text += " (" + audio::BreakText(facts) + ")";
  if (facts.sampleRate > 0) {
    text += ", " + std::to_string(facts.channels) +
            (facts.channels == 1 ? " channel, " : " channels, ") +
            std::to_string(facts.sampleRate) + " Hz";
    if (facts.kind == audio::AudioKind::oggVorbis || damaged)
      text += facts.nominalBitrate > 0
                  ? ", " + std::to_string((facts.nominalBitrate + 500) / 1000) + " kbit/s"
                  : ", bit rate not given";
    if (!damaged)
      text +=
          (facts.playingEstimated ? ", about " : ", ") + audio::PlayingTimeText(facts.playingMs);
  }
  if (!facts.plays()) text += ", will not play";
  return text + ", " + std::to_string(facts.bytes) + " bytes";
}

// The facts of the file at path; of a sound file the player does not play, its format too.
audio::AudioFacts ReadFacts(const std::string& path) {
  audio::AudioFacts facts = audio::ReadAudioFacts(path);
  if (audio::IsConvertibleSound(facts.kind)) audio::AddSoundFormat(path, facts);
  return facts;
}

}  // namespace

int RunInfo(ArgumentReader& args) {
  std::vector<std::string> paths;
  bool optionsEnded = false;
  while (!args.done()) {
    const std::string word = args.Take();
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && !word.empty() && word[0] == '-') {
      throw UsageError("unknown option '" + word + "' for info");
    } else if (KindOfFile(word) == FileKind::directory) {
      for (const std::string& name : ListImageFiles(word))
        paths.push_back(os::JoinPath(word, name));
    } else {
      paths.push_back(word);
    }
  }
  if (paths.empty()) throw UsageError("info takes the files to look at: info PATH...");
  audio::SongTotals totals;
  bool unread = false;
  for (const std::string& path : paths) {
    try {
      const audio::AudioFacts facts = ReadFacts(path);
      audio::Count(facts, totals);
      Print("%s: %s\n", PrintablePath(path).c_str(), Describe(facts).c_str());
    } catch (const FileError& e) {
      PrintError(e.what());
      unread = true;
    }
  }
  Print("%s\n", audio::PlayingTimeLine(totals).c_str());
  return unread || totals.notPlaying > 0 ? 1 : 0;
}

}  // namespace imagegen::cli
