// convert: sound files of each kind made into the player's Ogg Vorbis at the asked rate and
// channels, keeping their length and tags; the same bytes every time; nothing replaced without
// --force and nothing half-written; the fit's quality the highest step that fits.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <tuple>

#include "audio/audio_facts.h"
#include "audio/file_source.h"
#include "audio/sound_decoder.h"
#include "audio_media.h"
#include "cli_runner.h"
#include "os/directory.h"
#include "sound_media.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::Sound;

// One generated input and the shape it is made in. Where a run asks for no other rate or channel
// count, these same channels and rate are what the converted song must have.
struct InputCase {
  const char* name;
  // A libsndfile major type combined with a subtype by or; masking with SF_FORMAT_TYPEMASK gives
  // back the major type alone.
  int format;
  Sound sound;
  int channels, rate;
  // Multiplied by rate and cut to whole frames: 1.25 at 48000 makes 60000 frames.
  double seconds;
};

// Other tests take rows by position, [0] for tone.wav and [2] for tone.flac, and name those files
// in their commands, so new rows belong at the end. Several rows share a stem (tone, clicks) and
// therefore an output name, which matters to any test that converts them into one folder.
const InputCase kInputs[] = {
    {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Sound::tone, 2, 44100, 2.0},
    {"clicks.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, Sound::clicks, 1, 22050, 1.5},
    {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Sound::tone, 2, 48000, 1.25},
    {"silence.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, Sound::silence, 1, 32000, 1.0},
    {"clicks.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, Sound::clicks, 2, 48000, 1.0},
    {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, Sound::tone, 2, 44100, 1.5},
};

// Written into each input that MakeInput makes, and compared with the Vorbis comments of the
// converted song.
const test::SoundTags kTags = {"A Tone", "The Testers", "Sounds of Tests"};

// Makes the input in folder; false when this libsndfile cannot write its format.
bool MakeInput(const test::ScratchFolder& folder, const InputCase& input) {
  const int64_t frames = int64_t(input.seconds * input.rate);
  return test::WriteSoundFile(folder / input.name, input.format,
                              test::MakeSound(input.sound, input.channels, input.rate, frames),
                              input.channels, input.rate, kTags);
}

// The input's frames and rate as decoding it gives them: an MP3's length is not its header's.
std::pair<int64_t, int64_t> DecodedLength(const std::string& path) {
  // Open gives a value that tests false on success. The check is an EXPECT because gtest's ASSERT
  // macros return without a value and cannot be used in a function that returns one.
  audio::FileSource source;
  EXPECT_FALSE(source.Open(path));
  const audio::DecodedSound sound = audio::DecodeSound(source, path);
  return {sound.frames(), sound.sampleRate};
}

std::string Comment(OggVorbis_File& file, const char* field) {
  // The query returns a pointer into memory that the open file owns, or null when the tag is
  // absent. Returning a std::string copies the text, so it outlives ov_clear, and a missing tag
  // compares as empty text. Link -1 means the current logical stream, index 0 the first comment
  // with that name.
  const char* value = vorbis_comment_query(ov_comment(&file, -1), field, 0);
  return value ? value : "";
}

TEST(Convert, EachKindToTheAskedRateAndChannelsKeepingLengthAndTags) {
  test::ScratchFolder dir;
  std::filesystem::create_directory(dir / "out");
  for (const InputCase& input : kInputs) {
    SCOPED_TRACE(input.name);
    // Only MP3 may be skipped for want of an encoder. Failing to write any other type ends the
    // test, so a libsndfile without FLAC or Opus cannot pass unnoticed.
    if (!MakeInput(dir, input)) {
      ASSERT_EQ(SF_FORMAT_MPEG, input.format & SF_FORMAT_TYPEMASK) << "cannot make the input";
      continue;  // no MP3 encoder in this build of libsndfile
    }
    // Measured from the written file and not taken from input.seconds, since a lossy encoder may
    // add or drop frames before convert ever sees the sound.
    const auto [inFrames, inRate] = DecodedLength(dir / input.name);
    // Each input both to another rate and channel count, and to its own.
    for (const auto& [rate, channels] : {std::pair{22050, 1}, {44100, 2}, {0, 0}}) {
      // Needed because the rounds of one input write the same output name, and so do tone.wav,
      // tone.flac and tone.mp3: without it every run after the first would be refused.
      std::string options = " --force";
      // Zero stands for an option left out, and the checks below then expect the input's own
      // value. For clicks.aiff the round {0, 0} must give 22050 Hz and 1 channel.
      if (rate) options += " --rate " + std::to_string(rate);
      if (channels) options += " --channels " + std::to_string(channels);
      const auto run = test::RunImagegenCli("convert " + Quoted(dir / input.name) + " -o " +
                                            Quoted(dir / "out") + options);
      ASSERT_EQ(0, run.status) << run.output;
      const std::string stem = std::string(input.name).substr(0, std::string(input.name).find('.'));
      const std::string out = os::JoinPath(dir / "out", stem + ".ogg");
      EXPECT_NE(std::string::npos, run.output.find(" -> " + out + ": ")) << run.output;
      const audio::AudioFacts facts = audio::ReadAudioFacts(out);
      EXPECT_EQ(audio::AudioKind::oggVorbis, facts.kind);
      EXPECT_EQ(channels ? channels : input.channels, facts.channels);
      EXPECT_EQ(rate ? rate : input.rate, facts.sampleRate);
      // Compared in seconds because the rates may differ and the frame counts need not divide
      // evenly: 60000 frames at 48000 Hz are 1.25 s, which would be 27562.5 frames at 22050 Hz.
      // One millisecond is about 22 frames at that rate.
      EXPECT_NEAR(double(inFrames) / double(inRate), double(facts.samples) / facts.sampleRate,
                  0.001);
      OggVorbis_File file;
      ASSERT_EQ(0, ov_fopen(out.c_str(), &file));
      // The exact type and subtype of the one AIFF row; a further AIFF row with another subtype
      // would not be skipped here.
      if (input.format != (SF_FORMAT_AIFF | SF_FORMAT_PCM_24)) {  // AIFF keeps no album
        EXPECT_EQ(kTags.title, Comment(file, "TITLE"));
        EXPECT_EQ(kTags.artist, Comment(file, "ARTIST"));
      }
      // Also closes the file that ov_fopen opened. The tag checks above are EXPECTs, so a wrong
      // tag still reaches this line.
      ov_clear(&file);
    }
  }
}

TEST(Convert, SameBytesEveryTimeAndAStreamOfItsOwnForOtherSettings) {
  test::ScratchFolder dir;
  ASSERT_TRUE(MakeInput(dir, kInputs[0]));
  const std::string in = Quoted(dir / "tone.wav");
  // A folder for each run, since all three outputs are named tone.ogg and none of the runs passes
  // --force.
  for (const char* folder : {"a", "b", "c"}) std::filesystem::create_directory(dir / folder);
  // Two cores or one make the same bytes.
  ASSERT_EQ(0, test::RunImagegenCli("convert " + in + " -o " + Quoted(dir / "a")).status);
  // The run into folder a leaves the number of cores to the program; this one fixes it at one, so
  // comparing a with b shows that sharing out the work does not change the result.
  ASSERT_EQ(0, test::RunImagegenCli("convert --jobs 1 " + in + " -o " + Quoted(dir / "b")).status);
  ASSERT_EQ(
      0, test::RunImagegenCli("convert --quality 3.5 " + in + " -o " + Quoted(dir / "c")).status);
  const auto a = test::ReadFileBytes(dir / "a/tone.ogg"),
             b = test::ReadFileBytes(dir / "b/tone.ogg"),
             c = test::ReadFileBytes(dir / "c/tone.ogg");
  EXPECT_EQ(a, b);
  // The iterators below reach 18 bytes in, which would be undefined on a shorter file, so these
  // checks must stop the test and not merely record a failure.
  ASSERT_GT(a.size(), 18u);
  ASSERT_GT(c.size(), 18u);
  // The serial number, bytes 14 to 17 of every page, differs with the quality.
  EXPECT_NE(std::vector<uint8_t>(a.begin() + 14, a.begin() + 18),
            std::vector<uint8_t>(c.begin() + 14, c.begin() + 18));
}

TEST(Convert, NothingReplacedWithoutForceAndABadInputNamedWhileTheOthersConvert) {
  test::ScratchFolder dir;
  ASSERT_TRUE(MakeInput(dir, kInputs[0]));
  ASSERT_TRUE(MakeInput(dir, kInputs[2]));
  // Under its own name it would become tone.ogg just as tone.wav does, and the whole command would
  // be refused for that clash before the cases meant here were reached.
  std::filesystem::rename(dir / "tone.flac", dir / "other.flac");
  test::WriteFileBytes(dir / "notes.txt", test::Bytes("no sound in here"));
  std::filesystem::create_directory(dir / "out");
  // Plain text under a song's name: convert must leave it alone whatever it holds, and its exact
  // bytes show later whether it was touched.
  test::WriteFileBytes(dir / "out/tone.ogg", test::Bytes("an earlier file"));
  // Kept without --force so that the same command can be run again with it at the end of the test.
  const std::string convert = "convert " + Quoted(dir / "tone.wav") + " " +
                              Quoted(dir / "notes.txt") + " " + Quoted(dir / "missing.wav") + " " +
                              Quoted(dir / "other.flac") + " -o " + Quoted(dir / "out");
  auto run = test::RunImagegenCli(convert);
  // Status 1 means the command was understood but some file failed; status 2, further down, means
  // that the command itself was refused.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: " + os::JoinPath(dir / "out", "tone.ogg") +
                            " exists already; add --force to replace it\n"))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("imagegen-cli: " + dir / "notes.txt" +
                                               " is not a sound file that can be converted ("))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find(dir / "missing.wav")) << run.output;
  // The three are tone.wav, whose output exists, notes.txt, which holds no sound, and missing.wav,
  // which is not there. Only other.flac is converted, although it comes last, so an earlier
  // failure must not end the run.
  EXPECT_NE(std::string::npos, run.output.find("imagegen-cli: 3 of 4 files not converted\n"))
      << run.output;
  EXPECT_EQ(test::Bytes("an earlier file"), test::ReadFileBytes(dir / "out/tone.ogg"));
  // Two inputs with one name would make one song; the input itself is never replaced.
  run = test::RunImagegenCli("convert " + Quoted(dir / "tone.wav") + " " +
                             Quoted(dir / "out/tone.ogg") + " -o " + Quoted(dir / "out"));
  // Both tone.wav and out/tone.ogg map to out/tone.ogg. The clash counts as a mistake in the
  // command, hence 2 and not 1.
  EXPECT_EQ(2, run.status);
  EXPECT_NE(std::string::npos, run.output.find(" would both become ")) << run.output;
  run = test::RunImagegenCli("convert --force " + Quoted(dir / "out/tone.ogg") + " -o " +
                             Quoted(dir / "out"));
  // Refused even with --force. At this point out/tone.ogg is still the plain text written above,
  // yet the message is about the output path and not about a file that holds no sound, so the path
  // is judged first.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find(dir / "out/tone.ogg" +
                            " would be replaced by its own conversion; convert it into another "
                            "folder\n"))
      << run.output;

  // Now tone.wav replaces the text file, but notes.txt and missing.wav still fail, so the status
  // stays 1.
  run = test::RunImagegenCli(convert + " --force");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(audio::AudioKind::oggVorbis, audio::ReadAudioFacts(dir / "out/tone.ogg").kind);
  // Only finished songs in the folder, no file at a temporary name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no set order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"other.ogg", "tone.ogg"}), names);
}

// Bytes of the files as a device would hold them: layout --list's free sectors for a list of
// the folder's songs on the device.
int64_t FreeSectorsWith(const test::ScratchFolder& dir, const std::string& folder,
                        const std::string& device, std::string* smallest = nullptr) {
  // The device's lines come first, then one song path a line. The device text passed in has no
  // newline at its end, so it is added here.
  std::string list = device + "\n";
  for (const auto& entry : std::filesystem::directory_iterator(dir / folder))
    list += entry.path().generic_string() + "\n";
  // The list lies beside the folder, as fit.list next to fit, and so does not show up among the
  // songs when the folder is read.
  test::WriteFileBytes(dir / (folder + ".list"), test::Bytes(list));
  const auto run = test::RunImagegenCli("layout --list " + Quoted(dir / (folder + ".list")));
  // Layout is expected to succeed even when the songs are too large; the excess shows as a
  // negative count of free sectors and not as a failed run.
  EXPECT_EQ(0, run.status) << run.output;
  std::smatch match;
  // The dot does not match a newline, so the capture ends with its line. The match points into
  // run.output, and assigning through smallest copies the text out before run goes away.
  if (smallest && std::regex_search(run.output, match, std::regex("smallestSize=(.*)\n")))
    *smallest = match[1];
  // The optional minus sign is essential: the caller tells songs that do not fit by a count below
  // zero. Output without the field gives 0.
  if (!std::regex_search(run.output, match, std::regex("freeSectors=(-?[0-9]+)"))) return 0;
  return std::stoll(match[1]);
}

TEST(Convert, FitChoosesTheHighestQualityStepThatFits) {
  // Short songs on a small device, and three 20-second songs on a 1 MByte one, where a search
  // of three encodes at most stopped at 5 while 5.5 fitted.
  const struct {
    int seconds[3];
    // Put into the device text as its size, while the two fields below are the sizes that layout
    // is expected to name: smallest for the songs at the chosen quality, nextSmallest for them
    // half a step higher.
    const char* size;
    const char* smallest;
    const char* nextSmallest;
  } cases[] = {
      {{3, 4, 5}, "512K", "512 KB", "1 MByte"},
      {{20, 20, 20}, "1M", "1 MByte", "2 MBytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    test::ScratchFolder dir;
    std::filesystem::create_directory(dir / "in");
    for (int i = 0; i < 3; ++i) {
      // Two channels at 44100 Hz, so a 20-second song has 882000 frames.
      ASSERT_TRUE(test::WriteSoundFile(
          dir / ("in/song" + std::to_string(i) + ".flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
          test::MakeSound(Sound::noisyTone, 2, 44100, 44100 * c.seconds[i]), 2, 44100));
    }
    // Several lines in one string without a last newline; both this test's device.list and
    // FreeSectorsWith add their own.
    const std::string device =
        std::string("memory = spi\nsize = ") + c.size + "\nblock = 4 KBytes\nboot = empty";
    for (const char* folder : {"fit", "next"}) std::filesystem::create_directory(dir / folder);
    // Holds only the device, as the songs come from the folder named on the command line. It is
    // kept out of that folder so that it is not taken for an input.
    test::WriteFileBytes(dir / "device.list", test::Bytes(device + "\n"));
    auto run = test::RunImagegenCli("convert --fit --list " + Quoted(dir / "device.list") + " " +
                                    Quoted(dir / "in") + " -o " + Quoted(dir / "fit"));
    ASSERT_EQ(0, run.status) << run.output;
    std::smatch match;
    // The groups used below are 1, the chosen quality, 3, the bytes left free, and 4 and 5, the
    // step above as each line names it. They point into run.output, so they must be read before
    // run is assigned again.
    ASSERT_TRUE(std::regex_search(
        run.output, match,
        std::regex("Fit: quality ([-0-9.]+), ([0-9]+) bytes in 3 files, "
                   "([0-9]+) bytes free on the device; quality ([-0-9.]+) does not fit\n"
                   "Quality ([-0-9.]+) (takes|would take about) ([0-9]+) bytes")))
        << run.output;
    const double quality = std::stod(match[1]);
    // Strictly between the limits, because the test needs a step above that exists: at 10 there
    // would be nothing higher to name as not fitting.
    EXPECT_GT(quality, -1);
    EXPECT_LT(quality, 10);
    // Exact comparison of doubles is sound here, since multiples of 0.5 have an exact binary form.
    EXPECT_EQ(std::stod(match[4]), quality + 0.5);
    EXPECT_EQ(std::stod(match[5]), quality + 0.5);
    // The whole list encoded once at the step predicted, twice when the step above is too close
    // to call by its prediction.
    const std::regex encodeLine("(^|\n)Quality [-0-9.]+: [0-9]+ bytes, ");
    // Counts the report lines of whole encodes, such as "Quality 5: N bytes, ". The line on the
    // step above has "takes" or "would take about" where these have a colon, so it is not counted.
    EXPECT_LE(std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), encodeLine),
                            std::sregex_iterator()),
              2)
        << run.output;
    std::string smallest;
    // A second opinion: layout measures the finished files itself, and its result must agree with
    // what convert reported.
    const int64_t left = FreeSectorsWith(dir, "fit", device, &smallest);
    EXPECT_GE(left, 0);
    // Convert reports bytes and layout sectors of 512 bytes, so 3 free sectors must appear as 1536
    // bytes.
    EXPECT_EQ(std::stoll(match[3]), left * 512);
    EXPECT_EQ(c.smallest, smallest);
    // No file left at a temporary name.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "fit"))
      EXPECT_EQ(".ogg", entry.path().extension().string());

    // The next step up, converted on its own, does not fit, and needs the next size.
    char next[16];
    // The %g format drops needless zeros, giving "5.5" for 5.5 and "5" for 5.0. In this range it
    // never writes an exponent, which --quality would refuse.
    std::snprintf(next, sizeof next, "%g", quality + 0.5);
    run = test::RunImagegenCli("convert --quality " + std::string(next) + " " + Quoted(dir / "in") +
                               " -o " + Quoted(dir / "next"));
    ASSERT_EQ(0, run.status) << run.output;
    // Shows that the chosen step is the highest: the same songs half a step up overrun the same
    // device.
    EXPECT_LT(FreeSectorsWith(dir, "next", device, &smallest), 0);
    EXPECT_EQ(c.nextSmallest, smallest);
    // The too-small device is tried once, with the short songs, as its outcome does not depend on
    // the case.
    if (c.seconds[0] != 3) continue;

    // A device too small at the lowest quality: said so, and no song written.
    std::filesystem::create_directory(dir / "none");
    // The device is given by options here and by a list file above, so both ways of describing it
    // are covered.
    run = test::RunImagegenCli("convert --fit --memory spi --size 16K --block 4K --boot empty " +
                               Quoted(dir / "in") + " -o " + Quoted(dir / "none"));
    EXPECT_EQ(1, run.status);
    EXPECT_NE(
        std::string::npos,
        run.output.find("imagegen-cli: the songs do not fit the device even at quality -1, the "
                        "lowest; choose a larger size or fewer songs\n"))
        << run.output;
    // The failure must come before any song is put in the folder, even one that would fit by
    // itself.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "none"));
  }
}

TEST(Convert, ALongSongStreamsThroughKeepingItsLengthToTheFrame) {
  test::ScratchFolder dir;
  // The 123 frames keep the length from being a whole number of seconds, so an output rounded to
  // full seconds or padded would miss the check below.
  constexpr int64_t kFrames = 44100 * 100 + 123;
  ASSERT_TRUE(test::WriteSoundFile(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                   test::MakeSound(Sound::noisyTone, 2, 44100, kFrames), 2, 44100));
  for (const auto& [options, channels, rate] :
       {std::tuple{"--channels 1", 1, 44100}, {"--rate 22050", 2, 22050}}) {
    SCOPED_TRACE(options);
    // The folder out is not created beforehand; the first run makes it. The second writes the same
    // long.ogg, hence --force.
    const auto run =
        test::RunImagegenCli("convert --force --quality 0 " + std::string(options) + " " +
                             Quoted(dir / "long.wav") + " -o " + Quoted(dir / "out"));
    ASSERT_EQ(0, run.status) << run.output;
    const audio::AudioFacts facts = audio::ReadAudioFacts(dir / "out/long.ogg");
    EXPECT_EQ(audio::AudioKind::oggVorbis, facts.kind);
    EXPECT_EQ(channels, facts.channels);
    EXPECT_EQ(rate, facts.sampleRate);
    // 4410123 frames at 44100 Hz become 2205061.5 at 22050 Hz, which no output can match exactly,
    // so one frame either way is allowed.
    EXPECT_NEAR(double(kFrames) * rate / 44100, double(facts.samples), 1.0);
  }
}

// The input with bytes overwritten at its middle, or cut off there.
void Damage(const std::string& path, bool cut) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  const size_t middle = bytes.size() / 2;
  if (cut) {
    // The front half stays, header included, so a cut WAV still claims its full length.
    bytes.resize(middle);
  } else {
    // Needs a file of at least 128 bytes, or the loop would run past the end; the 20-second sounds
    // passed in are far larger.
    for (size_t i = middle; i < middle + 64; ++i) bytes[i] = 'X';
  }
  test::WriteFileBytes(path, bytes);
}

TEST(Convert, ADamagedOrCutInputIsConvertedAsFarAsItPlaysAndSaysWhereItStops) {
  test::ScratchFolder dir;
  test::WriteFileBytes(dir / "overwritten.ogg", test::OggVorbisTone(2, 44100, 20));
  Damage(dir / "overwritten.ogg", false);
  test::WriteFileBytes(dir / "cut.ogg", test::OggVorbisTone(2, 44100, 20));
  Damage(dir / "cut.ogg", true);
  ASSERT_TRUE(test::WriteSoundFile(dir / "cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                   test::MakeSound(Sound::tone, 2, 44100, 44100 * 20), 2, 44100));
  Damage(dir / "cut.wav", true);
  ASSERT_TRUE(test::WriteSoundFile(dir / "cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                   test::MakeSound(Sound::noisyTone, 2, 44100, 44100 * 20), 2,
                                   44100));
  Damage(dir / "cut.flac", true);
  std::filesystem::create_directory(dir / "out");
  const struct {
    // The input's name, and with its extension changed to .ogg the output's too. In why below,
    // empty text means that the wording of the reason is not checked.
    const char* name;
    const char* why;
  } cases[] = {
      {"overwritten.ogg", "a page is missing or damaged there"},
      {"cut.ogg", ""},
      {"cut.wav", "the file ends there, before the end its header gives"},
      {"cut.flac", ""},  // libsndfile's FLAC decoder loses its sync there, or ends early
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir / c.name;
    // Without --keep-what-plays first, then with it. Both runs must write the shortened song; the
    // option changes the exit status and whether the stop is reported as an error or a warning.
    for (const bool keep : {false, true}) {
      const auto run =
          test::RunImagegenCli("convert --force " + Quoted(in) + " -o " + Quoted(dir / "out") +
                               (keep ? " --keep-what-plays" : ""));
      EXPECT_EQ(keep ? 0 : 1, run.status) << run.output;
      std::smatch match;
      // The path goes into the pattern, so its special characters are escaped first; otherwise the
      // dot in cut.ogg would match any character. The groups are seconds, milliseconds and the
      // reason up to the semicolon, and the leading newline makes the message start its own line.
      ASSERT_TRUE(std::regex_search(
          run.output, match,
          std::regex(std::string(keep ? "\nwarning: " : "\nimagegen-cli: ") +
                     std::regex_replace(in, std::regex("[\\^$.|?*+()\\[\\]{}]"), "\\$&") +
                     " stops at 0:([0-9]{2})\\.([0-9]{3}): ([^;]*); converted as far as it "
                     "plays\n")))
          << run.output;
      if (*c.why) {
        EXPECT_EQ(c.why, match[3]);
      }
      // Joins the two parts of the printed time: 0:09.874 gives 9 + 874 / 1000 = 9.874 seconds.
      const double stops = std::stod(match[1]) + std::stod(match[2]) / 1000;
      // The damage is at half the bytes of a 20-second sound, so near 10 seconds. The range is
      // wide because in compressed files the middle byte is not exactly the middle of the playing
      // time.
      EXPECT_GT(stops, 5);
      EXPECT_LT(stops, 15);
      // The song plays as far as the input did.
      const std::string stem = std::string(c.name).substr(0, std::string(c.name).find('.'));
      const audio::AudioFacts facts = audio::ReadAudioFacts(dir / ("out/" + stem + ".ogg"));
      EXPECT_EQ(audio::AudioKind::oggVorbis, facts.kind);
      // Ties the message to the result: the time named as the stop must be the length of the song
      // written, within a tenth of a second.
      EXPECT_NEAR(stops, double(facts.playingMs) / 1000, 0.1);
      if (!keep) {
        EXPECT_NE(std::string::npos,
                  run.output.find("imagegen-cli: 1 of 1 files converted only as far as they "
                                  "play; add --keep-what-plays to take what plays\n"))
            << run.output;
      }
    }
  }
}

TEST(Convert, OggVorbisAtTheAskedShapeIsKeptAsItIs) {
  test::ScratchFolder dir;
  const std::vector<uint8_t> song = test::OggVorbisTone(2, 44100, 4);
  test::WriteFileBytes(dir / "song.ogg", song);
  for (const char* folder : {"same", "rate", "fit"})
    std::filesystem::create_directory(dir / folder);
  // A quality is asked for on purpose: with rate and channels already right, --quality alone must
  // not cause a second lossy encoding.
  auto run = test::RunImagegenCli("convert --quality 10 " + Quoted(dir / "song.ogg") + " -o " +
                                  Quoted(dir / "same"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("kept as it is (Ogg Vorbis already)")) << run.output;
  // Compares whole files, so even a rewrite of the headers alone would fail.
  EXPECT_EQ(song, test::ReadFileBytes(dir / "same/song.ogg"));
  // Another rate is a conversion.
  run = test::RunImagegenCli("convert --rate 22050 " + Quoted(dir / "song.ogg") + " -o " +
                             Quoted(dir / "rate"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(22050, audio::ReadAudioFacts(dir / "rate/song.ogg").sampleRate);
  // A roomy device keeps it as it is, never encoded again to a higher quality.
  run = test::RunImagegenCli("convert --fit --memory spi --size 16M --block 4K --boot empty " +
                             Quoted(dir / "song.ogg") + " -o " + Quoted(dir / "fit"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(song, test::ReadFileBytes(dir / "fit/song.ogg"));
}

TEST(Convert, TheOutputFolderIsMadeWhenItsParentIsThere) {
  test::ScratchFolder dir;
  ASSERT_TRUE(MakeInput(dir, kInputs[0]));
  // The folder new does not exist yet, and its parent, the scratch folder, does.
  auto run =
      test::RunImagegenCli("convert " + Quoted(dir / "tone.wav") + " -o " + Quoted(dir / "new"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "new/tone.ogg"));
  run = test::RunImagegenCli("convert " + Quoted(dir / "tone.wav") + " -o " +
                             Quoted(dir / "missing/new"));
  // Here two levels are absent, and convert makes at most the last one, so a mistyped path does
  // not grow a tree of folders.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: The output folder " + dir / "missing/new" +
                            " does not exist, and neither does the folder it would be made in, " +
                            dir / "missing" + "; make it first or name another with -o\n"))
      << run.output;
  // The refusal must leave nothing behind, not even the parent.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(Convert, CommandLineMistakes) {
  // Each row is a whole command line and a text that its output must contain. The rows for layout
  // hold its numbers to the same strictness as those of convert.
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"convert a.wav", "convert needs the folder for the songs: -o DIR"},
      {"convert -o .", "convert takes the sound files to convert: convert IN... -o DIR"},
      {"convert a.wav -o . --quality 11",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not '11'"},
      {"convert a.wav -o . --quality 4,5",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not '4,5'"},
      {"convert a.wav -o . --channels 3", "--channels takes 1 or 2, not '3'"},
      {"convert a.wav -o . --rate 4000",
       "--rate takes a sample rate from 8000 to 192000 Hz, not '4000'"},
      {"convert a.wav -o . --fit --quality 3",
       "--fit chooses the quality itself; leave out --quality"},
      {"convert a.wav -o . --size 1M",
       "device options and --list are for --fit; add --fit or leave them out"},
      // Numbers: no NaN, no infinity, no text after them, whatever the option.
      {"convert a.wav -o . --quality nan",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not 'nan'"},
      {"convert a.wav -o . --quality=-inf",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not '-inf'"},
      {"convert a.wav -o . --quality 4.5x",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not '4.5x'"},
      {"convert a.wav -o . --quality 4e0",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not '4e0'"},
      {"convert a.wav -o . --quality=",
       "--quality takes a number from -1 to 10 (as 4 or 4.5), not ''"},
      {"convert a.wav -o . --rate 44100.5",
       "--rate takes a sample rate from 8000 to 192000 Hz, not '44100.5'"},
      {"convert a.wav -o . --rate inf",
       "--rate takes a sample rate from 8000 to 192000 Hz, not 'inf'"},
      {"convert a.wav -o . --jobs 2cores", "--jobs takes a number of cores, not '2cores'"},
      {"convert a.wav -o . --jobs nan", "--jobs takes a number of cores, not 'nan'"},
      {"layout --files 3x", "--files takes a number of files, not '3x'"},
      {"layout --files nan", "--files takes a number of files, not 'nan'"},
      {"layout --size nan", "unknown nominal size 'nan'"},
      {"layout --size 16Mx", "unknown nominal size '16Mx'"},
  };
  for (const auto& c : cases) {
    const auto run = test::RunImagegenCli(c.arguments);
    // Status 2 marks a mistake in the command, unlike the 1 of a conversion that failed. As a.wav
    // is not created by this test, the mistake must be reported ahead of any complaint about that
    // file.
    EXPECT_EQ(2, run.status) << c.arguments;
    EXPECT_NE(std::string::npos, run.output.find(c.message)) << run.output;
    // Position 0 means that the output opens with the program's name, so nothing else may be
    // printed before the error.
    EXPECT_EQ(0u, run.output.find("imagegen-cli: ")) << run.output;
  }
}

}  // namespace
}  // namespace imagegen
