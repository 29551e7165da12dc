// Loads the plugin, runs it and unloads it. The plugin's output is still in
// its copy of the console buffer when it returns: it has to come out when the
// plugin is unloaded or, at the latest, when the program exits.
#include <dlfcn.h>

#include <cstdio>

int main() {
  void* plugin = ::dlopen(VTSEQ_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
    return 1;
  }
  auto* run = reinterpret_cast<void (*)()>(::dlsym(plugin, "vtseq_plugin_run"));
  if (run == nullptr) {
    std::fprintf(stderr, "dlsym: %s\n", ::dlerror());
    return 1;
  }
  run();
  ::dlclose(plugin);
  return 0;
}
