// A disk that fails where a test says, on either system, with the system's own error codes, so
// that the program shows the messages a real failure gives. It also counts the files it holds
// open. Everything it does not fail it hands on to the system's disk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "os/disk.h"

namespace imagegen::test {

class FaultyDisk : public os::Disk {
 public:
  // Writing: every file made on the disk, and the disk as a whole, take so many bytes; the
  // write that would go past them writes what fits and fails, as the system's write does.
  int64_t fileSizeLimit = INT64_MAX;  // fails with DiskFailure::fileTooLarge
  int64_t freeBytes = INT64_MAX;      // fails with DiskFailure::full
  // Giving an output its own name fails (DiskFailure::accessDenied) when the name is this.
  std::string renameFailsTo;

  // Reading the file at faultyPath (as it was opened): the byte at unreadableAt cannot be read
  // (DiskFailure::unreadable), and the file holds holdsBytes bytes whatever its size says:
  // fewer end it early, more follow its last byte as 0x5A. Both may be set while it is read.
  std::string faultyPath;
  int64_t unreadableAt = -1;
  int64_t holdsBytes = -1;

  int openFiles() const { return int(open_.size()); }
  // How many times each path was opened for reading.
  std::map<std::string, int> readingOpens;
  int64_t bytesWritten() const { return written_; }

  std::error_code OpenForReading(os::File& file, const std::string& path) override {
    open_.erase(&file);
    ++readingOpens[path];
    const std::error_code error = Disk::OpenForReading(file, path);
    if (!error) open_[&file] = {path, 0, 0};
    return error;
  }
  std::error_code CreateNewFile(const os::Folder& folder, const std::string& name,
                                os::File& file) override {
    open_.erase(&file);
    const std::error_code error = Disk::CreateNewFile(folder, name, file);
    if (!error) open_[&file] = {name, 0, 0};
    return error;
  }
  std::error_code Close(os::File& file) override {
    open_.erase(&file);
    return Disk::Close(file);
  }

  std::error_code ReadEnough(os::File& file, void* buffer, size_t enough, size_t count,
                             size_t& got) override {
    OpenFile* open = Faulty(file);
    if (!open) return Disk::ReadEnough(file, buffer, enough, count, got);
    const std::error_code error = ReadFaulty(file, open->position, buffer, count, got);
    open->position += int64_t(got);
    return error;
  }
  std::error_code ReadAt(const os::File& file, int64_t offset, void* buffer, size_t count,
                         size_t& got) override {
    if (!Faulty(file)) return Disk::ReadAt(file, offset, buffer, count, got);
    return ReadFaulty(file, offset, buffer, count, got);
  }
  // The faulty file is read by the calls above alone, so that no byte escapes its faults.
  int64_t ReadThroughInSystem(os::File& file, int64_t count) override {
    if (Faulty(file)) return 0;
    const int64_t read = Disk::ReadThroughInSystem(file, count);
    if (auto found = open_.find(&file); found != open_.end()) found->second.position += read;
    return read;
  }

  std::error_code Write(os::File& file, const void* data, size_t count) override {
    const auto found = open_.find(&file);
    if (found == open_.end()) return Disk::Write(file, data, count);
    int64_t& fileBytes = found->second.written;
    const int64_t room = std::min(fileSizeLimit - fileBytes, freeBytes - written_);
    const size_t fits = size_t(std::clamp<int64_t>(room, 0, int64_t(count)));
    if (fits > 0) {
      if (const std::error_code error = Disk::Write(file, data, fits)) return error;
      fileBytes += int64_t(fits);
      written_ += int64_t(fits);
    }
    if (fits == count) return {};
    return os::SystemError(fileSizeLimit - fileBytes <= freeBytes - written_
                               ? os::DiskFailure::fileTooLarge
                               : os::DiskFailure::full);
  }
  std::error_code Rename(const os::Folder& folder, const std::string& from, const std::string& to,
                         bool replace) override {
    if (!renameFailsTo.empty() && to == renameFailsTo)
      return os::SystemError(os::DiskFailure::accessDenied);
    return Disk::Rename(folder, from, to, replace);
  }

 private:
  struct OpenFile {
    std::string path;
    int64_t position = 0;  // of the next byte read, for the faulty file
    int64_t written = 0;
  };

  OpenFile* Faulty(const os::File& file) {
    const auto found = open_.find(&file);
    if (found == open_.end() || faultyPath.empty() || found->second.path != faultyPath)
      return nullptr;
    return &found->second;
  }

  std::error_code ReadFaulty(const os::File& file, int64_t offset, void* buffer, size_t count,
                             size_t& got) {
    got = 0;
    os::PathFacts facts;
    if (const std::error_code error = file.Facts(facts)) return error;
    const int64_t holds = holdsBytes >= 0 ? holdsBytes : facts.size;
    const bool reachesFault = unreadableAt >= 0 && offset + int64_t(count) > unreadableAt;
    const int64_t readable = reachesFault ? std::max<int64_t>(0, unreadableAt - offset) : count;
    const size_t wanted = size_t(std::clamp<int64_t>(holds - offset, 0, readable));
    if (const std::error_code error = file.ReadAt(offset, buffer, wanted, got)) return error;
    std::fill(static_cast<char*>(buffer) + got, static_cast<char*>(buffer) + wanted, 0x5A);
    got = wanted;
    if (reachesFault && offset + int64_t(got) == unreadableAt)
      return os::SystemError(os::DiskFailure::unreadable);
    return {};
  }

  std::map<const os::File*, OpenFile> open_;
  int64_t written_ = 0;
};

}  // namespace imagegen::test
