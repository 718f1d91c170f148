#include "os/folder.h"

#include <aclapi.h>

#include <vector>

#include "os/system_error.h"
#include "os/win32/windows_text.h"

namespace imagegen::os {

namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Whether sid is the user this program runs as, or the owner it gives the files it makes (the
// Administrators group for an elevated run).
bool IsThisUser(PSID sid) {
  HANDLE token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  bool same = false;
  for (const TOKEN_INFORMATION_CLASS which : {TokenUser, TokenOwner}) {
    DWORD bytes = 0;
    ::GetTokenInformation(token, which, nullptr, 0, &bytes);
    std::vector<BYTE> buffer(bytes);
    if (bytes == 0 || !::GetTokenInformation(token, which, buffer.data(), bytes, &bytes)) continue;
    // TOKEN_USER and TOKEN_OWNER both begin with the SID's pointer.
    const PSID own = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                        : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    same = same || ::EqualSid(own, sid);
  }
  ::CloseHandle(token);
  return same;
}

bool MeansTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

}  // namespace

Folder::~Folder() {
  if (isOpen()) ::CloseHandle(Handle(handle_));
}

// Held open without sharing deletion, so that Windows refuses to rename or remove the folder,
// or a folder above it, while files are made in it by name.
std::error_code Folder::Open(const std::string& path) {
  if (isOpen()) ::CloseHandle(Handle(handle_));
  handle_ = kClosed;
  const std::string folder = path.empty() ? "." : path;
  const HANDLE handle = ::CreateFileW(SystemPath(folder).c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastWindowsError();
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(handle);
    return SystemErrorFor(std::errc::not_a_directory);
  }
  handle_ = reinterpret_cast<intptr_t>(handle);
  const char last = folder.back();
  path_ = last == '\\' || last == '/' || last == ':' ? folder : folder + "\\";
  return {};
}

std::error_code Folder::CreateNewFile(const std::string& name, File& file) const {
  file.Close();
  // CREATE_NEW fails on anything at the name; a reparse point there is never followed.
  const HANDLE handle = ::CreateFileW(
      SystemPath(path_ + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A folder at the name answers "access denied" rather than "exists".
    NameKind kind = NameKind::missing;
    if (MeansTaken(error) || (!KindOf(name, kind) && kind != NameKind::missing))
      return SystemErrorFor(std::errc::file_exists);
    return WindowsError(error);
  }
  file.handle_ = reinterpret_cast<intptr_t>(handle);
  return {};
}

std::error_code Folder::Rename(const std::string& from, const std::string& to, bool replace) const {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (::MoveFileExW(SystemPath(path_ + from).c_str(), SystemPath(path_ + to).c_str(), flags))
    return {};
  const DWORD error = ::GetLastError();
  if (MeansTaken(error)) return SystemErrorFor(std::errc::file_exists);
  return WindowsError(error);
}

std::error_code Folder::Remove(const std::string& name) const {
  return ::DeleteFileW(SystemPath(path_ + name).c_str()) ? std::error_code() : LastWindowsError();
}

std::error_code Folder::KindOf(const std::string& name, NameKind& kind) const {
  kind = NameKind::missing;
  // The attributes of the name itself: a link answers as a reparse point.
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path_ + name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return WindowsError(error);
  }
  kind = attributes & FILE_ATTRIBUTE_REPARSE_POINT ? NameKind::link
         : attributes & FILE_ATTRIBUTE_DIRECTORY   ? NameKind::directory
                                                   : NameKind::regular;
  return {};
}

std::error_code Folder::IsOwnPlainFile(const std::string& name, bool& own) const {
  own = false;
  // The name itself, never what a reparse point there leads to; a folder does not open.
  const HANDLE handle =
      ::CreateFileW(SystemPath(path_ + name).c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_ACCESS_DENIED)
      return {};
    return WindowsError(error);
  }
  BY_HANDLE_FILE_INFORMATION info;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  own = ::GetFileInformationByHandle(handle, &info) &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
        info.nNumberOfLinks == 1 &&
        ::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
        IsThisUser(owner);
  if (descriptor) ::LocalFree(descriptor);
  ::CloseHandle(handle);
  return {};
}

}  // namespace imagegen::os
