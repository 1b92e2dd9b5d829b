/* Loads each quorlc.dll named on the command line by its full path and calls
 * quorlc_version_number, as a program of a Windows user would.
 * Usage: load-dll.exe DLL... */
#include <stdio.h>
#include <windows.h>

typedef unsigned (*version_number_function)(void);

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    HMODULE library = LoadLibraryA(argv[i]);
    FARPROC function = library ? GetProcAddress(library, "quorlc_version_number") : NULL;
    if (!function) {
      fprintf(stderr, "load-dll: %s: error %lu\n", argv[i], GetLastError());
      status = 1;
      continue;
    }
    printf("  %s: quorlc_version_number() = %u\n", argv[i], ((version_number_function)(void (*)(void))function)());
  }
  return status;
}
