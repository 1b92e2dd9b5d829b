/* Opens a script, gives it the role of the AI harvester and saves it under
 * another name, through the installed shared library.
 * Usage: reroll SCRIPT SAVED */
#include <quorlc/quorlc.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: reroll SCRIPT SAVED\n", stderr);
    return 2;
  }
  quorlc_script* script = NULL;
  if (quorlc_open(argv[1], &script) != QUORLC_OK || quorlc_set_role(script, "AI harvester") != QUORLC_OK ||
      quorlc_save(script, argv[2], 0) != QUORLC_OK) {
    fprintf(stderr, "reroll: %s\n", quorlc_last_error());
    quorlc_close(script);
    return 1;
  }
  quorlc_close(script);
  printf("  library %s\n", quorlc_version());
  return 0;
}
