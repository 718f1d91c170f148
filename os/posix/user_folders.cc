/*
 * Takes the user's folders from environment variables, with HOME as the fallback, and the
 * program's folder from the /proc/self/exe link. An XDG variable counts only when it holds an
 * absolute path. Where nothing usable is found the answer is an empty string, not an error.
 */
#include "os/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace imagegen::os {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string UserConfigBase() {
  // A relative $XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  const std::string config = EnvironmentValue("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return config;
  const std::string home = EnvironmentValue("HOME");
  return home.empty() ? "" : home + "/.config";
}

std::string UserDocumentsFolder() {
  const std::string documents = EnvironmentValue("XDG_DOCUMENTS_DIR");
  if (!documents.empty() && documents[0] == '/') return documents;
  const std::string home = EnvironmentValue("HOME");
  if (home.empty()) return "";
  struct stat status {};
  const std::string named = home + "/Documents";
  return ::stat(named.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? named : home;
}

std::string ProgramFolder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  // readlink writes no ending zero, so the length it returned must bound the string.
  const std::string program(path, size_t(length));
  return program.substr(0, program.find_last_of('/'));
}

std::vector<std::string> InstalledFirmwareFolders() { return {"/usr/share/imagegen/firmware"}; }

}  // namespace imagegen::os
