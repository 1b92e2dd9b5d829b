/* Gives the script SCRIPT the role of the AI harvester and saves it as
 * SAVED, through the static library linked into this program written in C;
 * the message of a failure on standard error.
 * Usage: reroll-static SCRIPT SAVED */
#include <stdio.h>

#include <quorlc/quorlc.h>

int main(int argc, char** argv) {
  quorlc_script* script = NULL;
  int status = 0;
  if (argc != 3) {
    fputs("usage: reroll-static SCRIPT SAVED\n", stderr);
    return 2;
  }
  if (quorlc_open(argv[1], &script) != QUORLC_OK || quorlc_set_role(script, "AI harvester") != QUORLC_OK ||
      quorlc_save(script, argv[2], 0) != QUORLC_OK) {
    fprintf(stderr, "reroll-static: %s (%s)\n", quorlc_last_error(), quorlc_cause_code(quorlc_last_cause()));
    status = 1;
  }
  quorlc_close(script);
  return status;
}
