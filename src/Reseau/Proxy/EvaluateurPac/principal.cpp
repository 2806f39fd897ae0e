// The evaluator of automatic proxy configuration scripts: reads the script on its standard input, evaluates
// FindProxyForURL(url, host) for the address and host given as arguments, and writes the answer on its standard
// output. It runs as a process of its own, which the console ends when it takes too long.
//
//   orq-evaluateur-pac <url> <host>   < script.pac
// Exit 0 with the answer; 1 when the script does not parse or the call fails (a reason on standard error); 2 for
// bad arguments.

#include <pacparser.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int ImprimerErreur(const char* format, va_list arguments) { return std::vfprintf(stderr, format, arguments); }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage : orq-evaluateur-pac <url> <hote> < script\n", stderr);
    return 2;
  }
  constexpr std::size_t TailleMax = 4 * 1024 * 1024;
  std::string script;
  char bloc[65536];
  std::size_t lus = 0;
  while ((lus = std::fread(bloc, 1, sizeof bloc, stdin)) > 0) {
    script.append(bloc, lus);
    if (script.size() > TailleMax) {
      std::fputs("script trop long\n", stderr);
      return 1;
    }
  }
  pacparser_set_error_printer(ImprimerErreur);
  if (!pacparser_init()) return 1;
  // The host's own address is never looked up on the network: the script sees the loopback address.
  pacparser_setmyip("127.0.0.1");
  if (!pacparser_parse_pac_string(script.c_str())) {
    pacparser_cleanup();
    return 1;
  }
  const char* reponse = pacparser_find_proxy(argv[1], argv[2]);
  if (!reponse) {
    pacparser_cleanup();
    return 1;
  }
  std::fputs(reponse, stdout);
  std::fflush(stdout);
  pacparser_cleanup();
  return 0;
}
